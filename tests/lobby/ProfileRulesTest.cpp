// The profile window's rules that need no window: the moderation rights of every viewer over every
// target, the codes of the actions, and which mail and home-page texts may open.
#include <gtest/gtest.h>

#include "lobby/ProfileForm.h"
#include "lobby/wire/LobbyMessageLayout.h"

namespace pallow {
namespace {

TEST(ProfileRulesTest, TheRightsOfEachViewerOverEachTarget) {
    struct Role {
        const char* name;
        bool captain;
        bool admiral;
        bool member;
    };
    const Role admiral{"admiral", false, true, true};
    const Role captain{"captain", true, false, true};
    const Role member{"member", false, false, true};
    const Role guest{"guest", false, false, false};
    constexpr ProfileButton kHidden{false, false};
    constexpr ProfileButton kOff{true, false};
    constexpr ProfileButton kOn{true, true};
    struct Row {
        Role viewer;
        Role target;
        ProfileRights rights;  // type, ip, promote, demote, kick, ban
    };
    const Row rows[] = {
        {admiral, admiral, {"Admiral", true, kOff, kOff, kOff, kOff}},
        {admiral, captain, {"Captain", true, kOn, kOn, kOn, kOn}},
        {admiral, member, {"", true, kOn, kOff, kOn, kOn}},
        {admiral, guest, {"Guest", true, kHidden, kHidden, kOn, kOn}},
        {captain, admiral, {"Admiral", false, kHidden, kHidden, kOff, kOff}},
        {captain, captain, {"Captain", false, kHidden, kHidden, kOff, kOff}},
        {captain, member, {"", false, kHidden, kHidden, kOn, kOn}},
        {captain, guest, {"Guest", false, kHidden, kHidden, kOn, kOn}},
        {member, admiral, {"Admiral", false, kHidden, kHidden, kHidden, kHidden}},
        {member, captain, {"Captain", false, kHidden, kHidden, kHidden, kHidden}},
        {member, member, {"", false, kHidden, kHidden, kHidden, kHidden}},
        {guest, guest, {"Guest", false, kHidden, kHidden, kHidden, kHidden}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ProfileRightsFor(row.viewer.captain, row.viewer.admiral, row.target.captain,
                                   row.target.admiral, row.target.member),
                  row.rights)
            << row.viewer.name << " viewing " << row.target.name;
    }
}

TEST(ProfileRulesTest, EachActionHasItsCode) {
    EXPECT_EQ(ModerationCode(kPromoteAction), kPromotePlayerMessage);
    EXPECT_EQ(ModerationCode(kDemoteAction), kDemotePlayerMessage);
    EXPECT_EQ(ModerationCode(kKickAction), kKickPlayerMessage);
    EXPECT_EQ(ModerationCode(kBanAction), kBanPlayerMessage);
    EXPECT_EQ(ModerationCode(20), 0);
}

TEST(ProfileRulesTest, OnlyAPlainAddressBecomesAMailLinkAndOnlyWebPagesOpen) {
    EXPECT_EQ(MailtoLink("ann@example.org"), "mailto:ann@example.org");
    EXPECT_EQ(MailtoLink("a.b+c@mail.example.org"), "mailto:a.b+c@mail.example.org");
    for (const char* bad : {"", "ann", "@example.org", "ann@", "ann@b@c", "ann @example.org",
                            "ann@example.org?attach=/etc/passwd", "ann@example.org&cc=x@y.z",
                            "ann@example.org\nBcc: x@y.z", "ann%40x@example.org", "<Not supplied>",
                            "\xE9@example.org"}) {
        EXPECT_EQ(MailtoLink(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(MailtoLink(std::string(250, 'a') + "@example.org"), std::nullopt);

    for (const char* good :
         {"http://example.org", "https://example.org/page?x=1", "HTTPS://EX.ORG"})
        EXPECT_TRUE(IsHomePageLink(good)) << good;
    for (const char* bad :
         {"", "example.org", "file:///etc/passwd", "javascript:alert(1)", "mailto:ann@example.org",
          "ftp://example.org", "https://", "<Not supplied>"}) {
        EXPECT_FALSE(IsHomePageLink(bad)) << bad;
    }
}

}  // namespace
}  // namespace pallow
