// Profiles against our server: a member's, a guest's after it and one's own, filled anew each
// time; OK sends the player's own texts in order and the next reply carries them; a reply that
// does not come gives its text after its wait while the lobby goes on, and wrong, doubled and late
// replies are ignored; moderation does what the rights allow, and the server refuses the rest.
#include <gtest/gtest.h>

#include "lobby/ProfileForm.h"
#include "support/LobbyClientFixture.h"

namespace pallow {
namespace {

// Runs the client against a server process on this machine and checks both ends: what the player
// is shown, and what the server logged as received, sent or decided. The tests create bots through
// control commands, sign on and ask for a profile; the reply lands in ui_.profiles, and
// ProfileForm turns it into the view that is compared. The form changes its own view at once, but
// the client's groups, rows and chat follow the server's messages, so those are waited for while
// the client idles. The server's log grows through a whole test, so expected counts include
// earlier steps.
class LobbyProfilesTest : public LobbyClientFixture {
  protected:
    // The base SetUp has to run first because the file goes into its folder_. The stream closes at
    // the end of this function, so the accounts are complete on disk before a test calls Server().
    void SetUp() override {
        LobbyClientFixture::SetUp();
        // Bob with a full profile, Cap a captain, Ada an admiral.
        std::ofstream out(folder_ + "/accounts.json");
        // The pieces join into one JSON object. Passwords are stored as hashes, while the tests
        // sign on with the plain text.
        out << R"({"members": [)"
            << R"({"name": "Bob", "password": ")" << Hash(kBobPassword)
            << R"(", "rank": 3, "points": 1200, "email": "bob@example.org",)"
            << R"( "web": "https://example.org/bob", "notes": "Plays on Sundays.",)"
            << R"( "stats": [{"rank": 3, "points": 1200, "wins": 10, "losses": 4}]},)"
            << R"({"name": "Cap", "password": ")" << Hash("sea") << R"(", "role": "captain"},)"
            << R"({"name": "Ada", "password": ")" << Hash("deck") << R"(", "role": "admiral"}]})";
    }
    // Port 0 lets the system pick a free port, so the client can be pointed at the server only
    // once it has started. Call this before signing on.
    LobbyServerProcess& Server() {
        LobbyServerProcess& server = StartServer("127.0.0.1", 0);
        PointAt("127.0.0.1", server.Port());
        return server;
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If the
    // command fails, the missing id reads as 0 and the test goes on with that.
    NSpPlayerID Bot(LobbyServerProcess& server, const std::string& json) {
        QJsonObject reply;
        EXPECT_TRUE(server.Control(json, &reply)) << json;
        return reply.value("id").toInt();
    }
    // Asks for the player's profile and waits for its window.
    bool ProfileOf(NSpPlayerID player) {
        // The wait is for one more window than before, so a profile left from an earlier request
        // cannot satisfy it. Callers assert the result because they read ui_.profiles.back() next.
        const std::size_t shown = ui_.profiles.size();
        const NSpPlayerID selected[] = {player};
        client_->RequestProfile(selected);
        return IdleUntil([&] { return ui_.profiles.size() > shown; }, std::chrono::seconds(5));
    }
    // The returned function keeps the pointer and not the text, so action must outlive it; the
    // callers pass literals.
    static std::function<bool(const QJsonObject&)> Moderation(const char* action, bool allowed) {
        return [=](const QJsonObject& line) {
            return line.value("event").toString() == "moderation" &&
                   line.value("action").toString() == action &&
                   line.value("allowed").toBool() == allowed;
        };
    }
    // The whole line must match, with its name brackets or asterisks.
    bool Chatted(const std::string& line) const {
        return std::find(ui_.chat.begin(), ui_.chat.end(), line) != ui_.chat.end();
    }
};

TEST_F(LobbyProfilesTest, AMemberAGuestAfterItAndOnesOwnAreEachFilledAnew) {
    LobbyServerProcess& server = Server();
    const NSpPlayerID ann =
        Bot(server, R"({"cmd":"bot","name":"Ann","role":"member","rank":5,"points":900,)"
                    R"("wins":7,"losses":2,"email":"ann@example.org",)"
                    R"("web":"https://ann.example","notes":"Hi, I am Ann.","room":0})");
    // Gus accepts pages and Ann is created without that flag, which is what makes the Page Me
    // button differ between them.
    const NSpPlayerID gus =
        Bot(server, R"({"cmd":"bot","name":"Gus","room":0,"acceptpages":true})");
    const NSpPlayerID mia = Bot(server, R"({"cmd":"bot","name":"Mia","role":"member","room":0})");
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    // One form serves every profile in this test, so anything left over from the previous player
    // would show up in the next view.
    ProfileForm form(*client_);

    ASSERT_TRUE(ProfileOf(ann));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    // The view is a copy: it has to be fetched again after each FormShow or it still describes the
    // player before.
    ProfileView view = form.View();
    EXPECT_EQ(view.name, "Ann");
    EXPECT_EQ(view.games, std::vector<std::string>{"Pallow"});
    EXPECT_EQ(view.selectedGame, 0);
    EXPECT_EQ(view.icon, 0);
    EXPECT_EQ(view.rank, "5");
    EXPECT_EQ(view.points, "900");
    EXPECT_EQ(view.wins, "7");
    EXPECT_EQ(view.losses, "2");
    EXPECT_FALSE(view.editable);
    EXPECT_TRUE(view.emailIsLink);
    EXPECT_EQ(view.email, "ann@example.org");
    EXPECT_TRUE(view.webIsLink);
    EXPECT_EQ(view.web, "https://ann.example");
    EXPECT_EQ(view.notes, "Hi, I am Ann.");
    // The pair is visible, then enabled: the button is shown but greyed, and its caption gives the
    // reason.
    EXPECT_EQ(view.pageMe, (ProfileButton{true, false}));
    EXPECT_EQ(view.pageMeCaption, kCannotPageText);
    EXPECT_FALSE(view.acceptPage.visible);
    EXPECT_TRUE(view.ignoreEnabled);
    // Only an admiral is told the address.
    EXPECT_EQ(view.ip, "IP Address: ");
    // Bob is a plain member, so the rights stay at their defaults and no moderation is offered.
    EXPECT_EQ(view.rights, ProfileRights{});
    // The e-mail click puts mailto: before the address, while the web click passes the address on
    // unchanged.
    form.EmailClick();
    form.WebClick();
    EXPECT_EQ(ui_.documents,
              (std::vector<std::string>{"mailto:ann@example.org", "https://ann.example"}));

    // A guest after her: nothing of Ann's stays.
    ASSERT_TRUE(ProfileOf(gus));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    view = form.View();
    EXPECT_EQ(view.name, "Gus");
    EXPECT_EQ(view.rights.type, kGuestText);
    EXPECT_EQ(view.rank, kGuestText);
    EXPECT_EQ(view.points, "");
    EXPECT_EQ(view.wins, "");
    EXPECT_EQ(view.losses, "");
    EXPECT_FALSE(view.emailIsLink);
    EXPECT_EQ(view.email, kNotForGuestText);
    EXPECT_FALSE(view.webIsLink);
    EXPECT_EQ(view.web, kNotForGuestText);
    EXPECT_EQ(view.notes, kNotForGuestText);
    EXPECT_EQ(view.pageMe, (ProfileButton{true, true}));
    EXPECT_EQ(view.pageMeCaption, kPageMeText);
    // Neither text is a link now, so the clicks must open nothing and the count stays at Ann's
    // two.
    form.EmailClick();
    form.WebClick();
    EXPECT_EQ(ui_.documents.size(), 2u);
    form.PageMeClick();
    // The line carries the bot's name, so it shows that the page got as far as Gus and not just to
    // the server.
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("bot").toString() == "Gus" && line.value("code").toInt() == kPageMessage;
    }));

    // A member who never played: "Unplayed", no figures.
    ASSERT_TRUE(ProfileOf(mia));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    EXPECT_EQ(form.View().rank, kUnplayedText);
    EXPECT_EQ(form.View().points, "");
    EXPECT_EQ(form.View().rights.type, "");
    // A member without an address gets another text than a guest, who cannot have one.
    EXPECT_EQ(form.View().email, kNotSuppliedText);
    EXPECT_FALSE(form.View().emailIsLink);

    // One's own: the edits, paging on or off, no ignoring oneself.
    ASSERT_TRUE(ProfileOf(client_->MyId()));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    view = form.View();
    EXPECT_TRUE(view.editable);
    EXPECT_EQ(view.email, "bob@example.org");
    EXPECT_EQ(view.web, "https://example.org/bob");
    EXPECT_EQ(view.notes, "Plays on Sundays.");
    // On one's own profile this check box takes the place of the Page Me button, which is hidden.
    EXPECT_EQ(view.acceptPage, (ProfileButton{true, true}));
    EXPECT_TRUE(view.acceptPageChecked);
    EXPECT_FALSE(view.pageMe.visible);
    EXPECT_FALSE(view.ignoreEnabled);
    EXPECT_EQ(view.rank, "3");
    EXPECT_EQ(view.wins, "10");

    ProfileAnswers answers;
    answers.email = "robert@example.org";
    answers.web = "https://example.org/robert";
    answers.notes = "Plays on Mondays now.";
    answers.acceptPage = false;
    form.OkClick(answers);
    // All three texts must be logged before the log is read, or the order below would be compared
    // with a shorter list.
    ASSERT_TRUE(server.WaitFor(LoggedEvent("profile-text"), 3));
    std::vector<int> order;
    for (const QJsonObject& line : server.Log()) {
        if (line.value("event").toString() == "profile-text")
            order.push_back(line.value("code").toInt());
    }
    // The order is e-mail, notes, web, which is not the order in which the answers were set above.
    EXPECT_EQ(order,
              (std::vector<int>{kProfileEmailMessage, kProfileNotesMessage, kProfileWebMessage}));
    // The setting changes at once; leaving the group needs the server's answer, hence the wait
    // after it.
    EXPECT_FALSE(client_->settings.acceptPages);
    ASSERT_TRUE(
        IdleUntil([&] { return !client_->IsPlayerInGroup(client_->MyId(), kAcceptPagesGroupId); }));
    // The next reply carries them.
    ASSERT_TRUE(ProfileOf(client_->MyId()));
    // Showing a new reply proves that the server stored the texts, since the form's own copy could
    // have kept them anyway.
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    EXPECT_EQ(form.View().email, "robert@example.org");
    EXPECT_EQ(form.View().web, "https://example.org/robert");
    EXPECT_EQ(form.View().notes, "Plays on Mondays now.");
    EXPECT_FALSE(form.View().acceptPageChecked);

    // Ignoring Ann from her profile mutes her.
    ASSERT_TRUE(ProfileOf(ann));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    ProfileAnswers ignore;
    ignore.ignore = true;
    form.OkClick(ignore);
    EXPECT_TRUE(client_->IsMuted(ann));
    // Still the three from Bob's own profile: OK on somebody else's sends no texts, though the
    // answers hold empty ones.
    EXPECT_EQ(server.Count(LoggedEvent("profile-text")), 3u);
}

TEST_F(LobbyProfilesTest, AMissingReplyGivesUpAfterItsWaitAndWrongDoubledAndLateOnesAreIgnored) {
    LobbyServerProcess& server = Server();
    const NSpPlayerID ann = Bot(
        server, R"({"cmd":"bot","name":"Ann","role":"member","email":"ann@example.org","room":0})");
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    const NSpPlayerID selected[] = {ann};

    // No reply: after more than 14 units, while the lobby goes on.
    ASSERT_TRUE(server.Control(R"({"cmd":"profile","mode":"silent"})"));
    client_->RequestProfile(selected);
    // The request has to be under way before the clock moves, so that the wait is measured from
    // it.
    ASSERT_TRUE(server.WaitFor(LoggedMessage("in", kProfileRequestMessage)));
    clock_.Advance(14);
    ASSERT_TRUE(server.Control(R"({"cmd":"botchat","name":"Ann","text":"still waiting?"})"));
    // Ann's line arriving shows that the client still handles messages while a request is open,
    // and that 14 units alone bring no box.
    ASSERT_TRUE(IdleUntil([&] { return Chatted("<Ann> still waiting?"); }));
    EXPECT_TRUE(ui_.boxes.empty());
    // 14 + 1 = 15 is the first value past the limit.
    clock_.Advance(1);
    EXPECT_EQ(NextBox(), kNoProfileReplyText);
    EXPECT_TRUE(ui_.profiles.empty());

    // A reply that comes after the wait is ignored.
    ASSERT_TRUE(server.Control(R"({"cmd":"profile","mode":"late","ms":400})"));
    client_->RequestProfile(selected);
    // The test clock jumps past the wait at once while the server holds its reply for 400 ms, so
    // the box comes first.
    clock_.Advance(15);
    EXPECT_EQ(NextBox(), kNoProfileReplyText);
    ASSERT_TRUE(server.WaitFor(LoggedMessage("out", kMemberProfileMessage)));
    // The server has sent the reply by now; idling gives the client time to receive it and, if it
    // were wrong, to open a window.
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(ui_.profiles.empty());

    // A reply about somebody else is not the one asked for.
    ASSERT_TRUE(server.Control(R"({"cmd":"profile","mode":"wrongid"})"));
    client_->RequestProfile(selected);
    // Two in all: the late reply from before and this one.
    ASSERT_TRUE(server.WaitFor(LoggedMessage("out", kMemberProfileMessage), 2));
    IdleFor(std::chrono::milliseconds(200));
    // The wrong reply must not end the wait, so the request still runs out and gives its text.
    clock_.Advance(15);
    EXPECT_EQ(NextBox(), kNoProfileReplyText);
    EXPECT_TRUE(ui_.profiles.empty());

    // Of two replies only the first counts.
    ASSERT_TRUE(server.Control(R"({"cmd":"profile","mode":"duplicate"})"));
    client_->RequestProfile(selected);
    // Four in all: one late, one wrong and the two sent now.
    ASSERT_TRUE(server.WaitFor(LoggedMessage("out", kMemberProfileMessage), 4));
    ASSERT_TRUE(IdleUntil([&] { return !ui_.profiles.empty(); }));
    // The second reply needs time to arrive, or the count of one would prove nothing.
    IdleFor(std::chrono::milliseconds(200));
    ASSERT_EQ(ui_.profiles.size(), 1u);
    EXPECT_EQ(ui_.profiles[0].email, "ann@example.org");

    // Nobody selected, or more than one.
    client_->RequestProfile({});
    EXPECT_EQ(NextBox(), kNoPlayerSelectedText);
    const NSpPlayerID two[] = {ann, client_->MyId()};
    // Exactly one player must be selected; two give the same text as none.
    client_->RequestProfile(two);
    EXPECT_EQ(NextBox(), kNoPlayerSelectedText);
}

TEST_F(LobbyProfilesTest, AnAdmiralsKickRemovesTheBotAndPromotionsMoveAlongTheLadder) {
    LobbyServerProcess& server = Server();
    const NSpPlayerID rex = Bot(server, R"({"cmd":"bot","name":"Rex","role":"member","room":0})");
    const NSpPlayerID val = Bot(server, R"({"cmd":"bot","name":"Val","role":"member","room":0})");
    const NSpPlayerID cal = Bot(server, R"({"cmd":"bot","name":"Cal","role":"captain","room":0})");
    ASSERT_TRUE(SignedOnAs("Ada", "deck"));
    ProfileForm form(*client_);

    ASSERT_TRUE(ProfileOf(rex));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    // The bots connect from this machine, so the address an admiral sees is the local one.
    EXPECT_EQ(form.View().ip, "IP Address: 127.0.0.1");
    EXPECT_TRUE(form.View().rights.ipVisible);
    ASSERT_EQ(form.View().rights.kick, (ProfileButton{true, true}));
    form.KickClick();
    EXPECT_TRUE(server.WaitFor(Moderation("kick", true)));
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("bot").toString() == "Rex" &&
               line.value("code").toInt() == kDisconnectNoticeMessage;
    }));
    // The row is looked up after this line has come, because the client learns of the departure
    // from the server and not from its own click.
    EXPECT_TRUE(IdleUntil([&] { return Chatted("*** Rex has disconnected. ***"); }));
    EXPECT_EQ(client_->lists.FindPlayerRow(rex), nullptr);
    // After a kick nothing more is offered.
    for (const ProfileButton& button :
         {form.View().rights.promote, form.View().rights.demote, form.View().rights.kick,
          form.View().rights.ban, form.View().pageMe})
        EXPECT_FALSE(button.enabled);

    // A banned guest goes the same way and cannot come back.
    const NSpPlayerID gus = Bot(server, R"({"cmd":"bot","name":"Gus","room":0})");
    // Gus joined after the sign-on, so the client must have heard of him before his profile is
    // requested.
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.FindPlayerRow(gus) != nullptr; }));
    ASSERT_TRUE(ProfileOf(gus));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    // A guest has no place on the ladder, so the button is hidden and not just greyed.
    EXPECT_FALSE(form.View().rights.promote.visible);
    form.BanClick();
    EXPECT_TRUE(server.WaitFor(Moderation("ban", true)));
    EXPECT_TRUE(IdleUntil([&] { return Chatted("*** Gus has disconnected. ***"); }));
    // Rex's departure was the first. Waiting for Gus's as well means he is gone before he tries to
    // return, and the logged reason then shows that the ban keeps him out.
    ASSERT_TRUE(server.WaitFor(LoggedEvent("bot-gone"), 2));
    // Control is called directly because Bot() would count the expected refusal as a failure.
    EXPECT_FALSE(server.Control(R"({"cmd":"bot","name":"Gus","room":0})"));
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("event").toString() == "join" &&
               line.value("reason").toString() == "Gus is banned from this server.";
    }));

    // Val: member -> captain -> admiral.
    ASSERT_TRUE(ProfileOf(val));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    form.PromoteClick();
    // The form moves the type on by itself, before the server's group change has arrived.
    EXPECT_EQ(form.View().rights.type, kCaptainText);
    EXPECT_EQ(form.View().rights.demote, (ProfileButton{true, true}));
    // The second promotion starts from captain, so the first must have reached the client's
    // groups.
    ASSERT_TRUE(IdleUntil([&] { return client_->IsPlayerInGroup(val, kCaptainsGroupId); }));
    form.PromoteClick();
    EXPECT_EQ(form.View().rights.type, kAdmiralText);
    // At the top of the ladder the buttons stay visible but greyed: one admiral cannot promote,
    // demote or kick another.
    EXPECT_EQ(form.View().rights.promote, (ProfileButton{true, false}));
    EXPECT_EQ(form.View().rights.demote, (ProfileButton{true, false}));
    EXPECT_EQ(form.View().rights.kick, (ProfileButton{true, false}));
    // Joining the admirals and leaving the captains are both required, so the wait ends only when
    // both hold.
    ASSERT_TRUE(IdleUntil([&] {
        return client_->IsPlayerInGroup(val, kAdmiralsGroupId) &&
               !client_->IsPlayerInGroup(val, kCaptainsGroupId);
    }));
    ASSERT_TRUE(ProfileOf(val));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    EXPECT_EQ(form.View().rights.type, kAdmiralText);

    // Cal: a captain demoted is a member again, and shown as one.
    ASSERT_TRUE(ProfileOf(cal));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    form.DemoteClick();
    EXPECT_EQ(form.View().rights.type, "");
    EXPECT_FALSE(form.TargetIsCaptain());
    EXPECT_FALSE(form.TargetIsAdmiral());
    // A plain member is the lowest step, so there is nothing further to demote to.
    EXPECT_EQ(form.View().rights.demote, (ProfileButton{true, false}));
    EXPECT_TRUE(IdleUntil([&] { return !client_->IsPlayerInGroup(cal, kCaptainsGroupId); }));
    // Both promotions are Val's, and the one demotion is Cal's.
    EXPECT_EQ(server.Count(Moderation("promote", true)), 2u);
    EXPECT_EQ(server.Count(Moderation("demote", true)), 1u);

    // An admiral's text goes to everybody.
    client_->HandleChatLine("/admin Closing at ten.");
    // The text is taken from right after the command word, so its leading space stays.
    EXPECT_TRUE(IdleUntil([&] { return client_->adminText == " Closing at ten."; }));
}

TEST_F(LobbyProfilesTest, ACaptainCannotKickAnAdmiralAndTheServerRefusesWhatTheRightsDoNotAllow) {
    LobbyServerProcess& server = Server();
    const NSpPlayerID top = Bot(server, R"({"cmd":"bot","name":"Top","role":"admiral","room":0})");
    const NSpPlayerID gus = Bot(server, R"({"cmd":"bot","name":"Gus","room":0})");
    ASSERT_TRUE(SignedOnAs("Cap", "sea"));
    ProfileForm form(*client_);
    ASSERT_TRUE(ProfileOf(top));
    ASSERT_TRUE(form.FormShow(ui_.profiles.back()));
    EXPECT_EQ(form.View().rights.type, kAdmiralText);
    EXPECT_EQ(form.View().rights.kick, (ProfileButton{true, false}));
    EXPECT_FALSE(form.View().rights.ipVisible);
    // The button is disabled, so this click must send nothing; the count of refused kicks below
    // checks it.
    form.KickClick();
    // The client's buttons are not the only guard: a kick sent all the same is refused.
    client_->SendModerationMessage("Top", kKickAction);
    client_->SendModerationMessage("Top", kPromoteAction);
    EXPECT_TRUE(server.WaitFor(Moderation("kick", false)));
    EXPECT_TRUE(server.WaitFor(Moderation("promote", false)));
    IdleFor(std::chrono::milliseconds(500));
    // One refusal belongs to the kick sent directly. A second would mean that the click on the
    // disabled button had gone out too.
    EXPECT_EQ(server.Count(Moderation("kick", false)), 1u);
    EXPECT_NE(client_->lists.FindPlayerRow(top), nullptr);

    // A plain member's forged kick of a guest is refused too.
    client_->SignOff();
    // The same client signs on again as Bob, so the server must have seen Cap leave first.
    ASSERT_TRUE(server.WaitFor(LoggedEvent("left")));
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    client_->SendModerationMessage("Gus", kKickAction);
    client_->SendModerationMessage("Gus", kBanAction);
    // Cap's refused kick is already in the log, so the name of the sender has to match as well. No
    // ban was tried before, so the check for that needs no name.
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return Moderation("kick", false)(line) && line.value("by").toString() == "Bob";
    }));
    EXPECT_TRUE(server.WaitFor(Moderation("ban", false)));
    IdleFor(std::chrono::milliseconds(500));
    EXPECT_NE(client_->lists.FindPlayerRow(gus), nullptr);
    // The client's row could merely be out of date, so the server's log is asked too: Gus was
    // never sent a disconnect notice.
    EXPECT_EQ(server.Count([](const QJsonObject& line) {
        return line.value("bot").toString() == "Gus" &&
               line.value("code").toInt() == kDisconnectNoticeMessage;
    }),
              0u);
}

}  // namespace
}  // namespace pallow
