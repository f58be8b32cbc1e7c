/*
 * Fills the profile window's view from one server reply and answers its clicks against that same
 * state. FormShow starts the cycle by replacing shown_ whole; the click handlers then read the
 * target, the flags and the button states it left there. The free functions at the top touch no
 * state, so rights and link checks depend on their arguments alone. Anything that reaches the
 * network, the settings or the desktop goes through client_.
 */
#include "lobby/ProfileForm.h"

#include <cstring>

#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"
#include "table/ShellFunctions.h"

namespace pallow {

// The type text and the buttons are worked out separately. A viewer who is both admiral and
// captain gets the admiral's set, because that branch is tested first. For an admiral looking at a
// plain member, promote comes out as {true, true} and demote as {true, false}: shown but greyed. A
// viewer in neither group keeps the defaults, with nothing visible.
ProfileRights ProfileRightsFor(bool viewerIsCaptain, bool viewerIsAdmiral, bool targetIsCaptain,
                               bool targetIsAdmiral, bool targetIsMember) {
    ProfileRights rights;
    if (targetIsCaptain) {
        rights.type = kCaptainText;
    } else if (targetIsAdmiral) {
        rights.type = kAdmiralText;
    } else if (!targetIsMember) {
        rights.type = kGuestText;
    }
    if (viewerIsAdmiral) {
        rights.ipVisible = true;
        if (targetIsMember) {
            rights.promote = {true, !targetIsAdmiral};
            rights.demote = {true, targetIsCaptain};
        }
        rights.kick = rights.ban = {true, !targetIsAdmiral};
    } else if (viewerIsCaptain) {
        // The captain's buttons stay visible for a captain or admiral target and are merely
        // disabled, which also covers captains looking at their own profile.
        rights.kick = rights.ban = {true, !targetIsCaptain && !targetIsAdmiral};
    }
    return rights;
}

std::int32_t ModerationCode(int action) {
    switch (action) {
        case kPromoteAction:
            return kPromotePlayerMessage;
        case kDemoteAction:
            return kDemotePlayerMessage;
        case kKickAction:
            return kKickPlayerMessage;
        case kBanAction:
            return kBanPlayerMessage;
        default:
            return 0;
    }
}

std::optional<std::string> MailtoLink(std::string_view email) {
    const std::size_t at = email.find('@');
    // The search for npos comes before the arithmetic on at. "a@b" passes with at = 1; "@b" fails
    // on at == 0, "a@" on at + 1 == size, and "a@b@c" on the second search.
    if (email.size() > kMaxProfileTextLength || at == std::string_view::npos || at == 0 ||
        at + 1 == email.size() || email.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    for (const char c : email) {
        const auto byte = static_cast<unsigned char>(c);
        // The range test runs before strchr, which would otherwise match a zero byte against the
        // list's own terminator. Bytes from 0x7F up are refused too, so an address with accented
        // Windows-1252 letters gives no link.
        if (byte <= 0x20 || byte >= 0x7F || std::strchr("?#&%<>\"\\,;:()[]", c) != nullptr)
            return std::nullopt;
    }
    return "mailto:" + std::string(email);
}

bool IsHomePageLink(std::string_view address) {
    const std::string lower = LowerWindows1252(address.substr(0, 8));
    return (lower.starts_with("http://") || lower.starts_with("https://")) && IsWebAddress(address);
}

std::string ProfileAddressText(std::string_view address) {
    return "IP Address: " + std::string(address);
}

// --- Showing -------------------------------------------------------------------------------------

bool ProfileForm::FormShow(const LobbyProfileRecord& profile) {
    // Every field is filled anew: nothing of the player shown before may stay.
    shown_ = Shown{};
    shown_.profile = profile;
    shown_.targetId = static_cast<NSpPlayerID>(profile.playerId);
    // Each early return leaves shown_.view at its defaults, with buttons disabled, no links and no
    // games, so a click after a failed show does nothing.
    if (shown_.targetId <= kLobbyServerId) {
        client_.ShowServerMessage(kProfileIdErrorText);
        return false;
    }
    const std::optional<ApplicationCode> code = client_.GetPlayerApplication(shown_.targetId);
    if (!code) {
        client_.ShowServerMessage(kProfileCodeErrorText);
        return false;
    }
    const std::optional<std::size_t> application = client_.FindApplication(*code);
    shown_.viewerId = client_.MyId();
    NSpPlayerInfoPtr info;
    if (client_.lobbyGame == nullptr ||
        client_.net.NSpPlayer_GetInfo(client_.lobbyGame, shown_.targetId, info) != 0 || !info) {
        client_.ShowServerMessage(kNoPlayerInfoText);
        return false;
    }
    // The name and the type are taken out before the info is released; info must not be read after
    // that call.
    shown_.targetName = LobbyPlayerName(*info);
    shown_.targetIsMember = info->type != kGuestPlayerType;
    client_.net.NSpPlayer_ReleaseInfo(client_.lobbyGame, info);
    // These flags are a snapshot taken at show time. PromoteClick and DemoteClick change the
    // target's two flags themselves instead of asking the groups again.
    shown_.viewerIsCaptain = client_.IsPlayerInGroup(shown_.viewerId, kCaptainsGroupId);
    shown_.viewerIsAdmiral = client_.IsPlayerInGroup(shown_.viewerId, kAdmiralsGroupId);
    shown_.targetIsCaptain = client_.IsPlayerInGroup(shown_.targetId, kCaptainsGroupId);
    shown_.targetIsAdmiral = client_.IsPlayerInGroup(shown_.targetId, kAdmiralsGroupId);
    shown_.targetAcceptsPages = client_.IsPlayerInGroup(shown_.targetId, kAcceptPagesGroupId);

    // The games by their places; a place the server left out shows nothing.
    const LobbyGameNameTable& names = client_.gameNames;
    // Places count from 1. The two tables have to agree: if byPosition[3] is 7 but position[7] is
    // 5, place 3 is skipped.
    for (std::uint32_t place = 1; place <= kMaxLobbyListCount; ++place) {
        const std::int32_t i = names.byPosition[place];
        if (i < 0 || static_cast<std::uint32_t>(i) >= names.count ||
            names.position[static_cast<std::size_t>(i)] != place)
            continue;
        // The two vectors grow together, so item n of the list belongs to gameApplications[n].
        // Skipped places make the item number differ from the place.
        shown_.view.games.push_back(names.names[static_cast<std::size_t>(i)]);
        shown_.gameApplications.push_back(static_cast<std::size_t>(i));
        if (application && *application == static_cast<std::size_t>(i))
            shown_.view.selectedGame = static_cast<int>(shown_.view.games.size() - 1);
    }
    shown_.view.name = shown_.targetName;
    shown_.view.ignoreChecked = client_.IsMuted(shown_.targetId);
    shown_.view.ignoreEnabled = !IsOwnProfile();
    ShowGameStats();

    // A guest's own profile takes the other branch and gets labels, not edits. Notes are
    // recognised as missing by their text, where mail and home page have a flag.
    if (IsOwnProfile() && client_.IsMember()) {
        // The edits start empty where nothing was supplied, so OK does not store the stand-in.
        shown_.view.editable = true;
        shown_.view.email = profile.emailSupplied != 0 ? profile.email : std::string();
        shown_.view.web = profile.homePageSupplied != 0 ? profile.homePage : std::string();
        shown_.view.notes = profile.notes == kNotSuppliedText ? std::string() : profile.notes;
    } else {
        shown_.view.emailIsLink = profile.emailSupplied != 0;
        shown_.view.email = profile.email;
        shown_.view.webIsLink = profile.homePageSupplied != 0;
        shown_.view.web = profile.homePage;
        shown_.view.notes = profile.notes;
    }
    // One of the two paging controls becomes visible: the switch on the player's own profile, the
    // page button on another's.
    if (IsOwnProfile()) {
        shown_.view.acceptPage = {true, true};
        shown_.view.acceptPageChecked =
            client_.IsPlayerInGroup(shown_.viewerId, kAcceptPagesGroupId);
    } else {
        shown_.view.pageMe = {true, shown_.targetAcceptsPages};
        shown_.view.pageMeCaption = shown_.targetAcceptsPages ? kPageMeText : kCannotPageText;
    }
    shown_.view.ip = ProfileAddressText(profile.address);
    ShowProfileRights();
    return true;
}

void ProfileForm::GameListChange(int item) {
    // The sign is tested before the cast, since -1 as size_t would be huge. An item out of range
    // becomes -1, which blanks the figures.
    shown_.view.selectedGame =
        item >= 0 && static_cast<std::size_t>(item) < shown_.view.games.size() ? item : -1;
    ShowGameStats();
}

void ProfileForm::ShowGameStats() {
    // Everything is blanked first, so the early returns below leave no figures of the game chosen
    // before.
    shown_.view.icon = -1;
    shown_.view.rank.clear();
    shown_.view.points.clear();
    shown_.view.wins.clear();
    shown_.view.losses.clear();
    if (shown_.view.selectedGame < 0) return;
    // The record's arrays are indexed by application, not by list item: if item 0 stands for
    // application 7, wins[7] is read.
    const std::size_t g =
        shown_.gameApplications[static_cast<std::size_t>(shown_.view.selectedGame)];
    shown_.view.icon = static_cast<int>(g);
    const auto number = [](std::uint32_t value) {
        return std::to_string(static_cast<std::int32_t>(value));
    };
    // The sum is made in 64 bits because 4294967295 wins and 1 loss would wrap to 0 in 32 and read
    // as unplayed. The icon stays for an unplayed game.
    if (std::uint64_t{shown_.profile.wins[g]} + shown_.profile.losses[g] == 0) {
        shown_.view.rank = shown_.targetIsMember ? kUnplayedText : kGuestText;
        return;
    }
    shown_.view.rank = number(shown_.profile.rank[g]);
    shown_.view.points = number(shown_.profile.points[g]);
    shown_.view.wins = number(shown_.profile.wins[g]);
    shown_.view.losses = number(shown_.profile.losses[g]);
}

void ProfileForm::ShowProfileRights() {
    // This overwrites all the button states, including ones Remove switched off. That does not
    // bring them back, because Remove also disables promote and demote, whose handlers are the
    // ones that call here later.
    shown_.view.rights =
        ProfileRightsFor(shown_.viewerIsCaptain, shown_.viewerIsAdmiral, shown_.targetIsCaptain,
                         shown_.targetIsAdmiral, shown_.targetIsMember);
}

// --- Moderation ----------------------------------------------------------------------------------

void ProfileForm::Moderate(int action) { client_.SendModerationMessage(shown_.targetName, action); }

void ProfileForm::KickClick() { Remove(kKickAction, shown_.view.rights.kick); }

void ProfileForm::BanClick() { Remove(kBanAction, shown_.view.rights.ban); }

// After a kick or a ban the player is on the way out: nothing more is offered.
void ProfileForm::Remove(int action, const ProfileButton& button) {
    // button refers to an entry inside shown_.view that the loop below disables, so it has to be
    // tested before that. A second click then stops here.
    if (!button.enabled) return;
    Moderate(action);
    ProfileView& view = shown_.view;
    for (ProfileButton* off : {&view.rights.promote, &view.rights.demote, &view.rights.kick,
                               &view.rights.ban, &view.pageMe})
        off->enabled = false;
}

// One step along member -> captain -> admiral, and back.
void ProfileForm::PromoteClick() {
    if (!shown_.view.rights.promote.enabled) return;
    Moderate(kPromoteAction);
    // The order matters: admiral takes the old captain flag before that flag changes. A member
    // (captain false, admiral false) becomes a captain; a captain becomes an admiral, after which
    // ShowProfileRights disables all four buttons. The server's answer is not awaited.
    shown_.targetIsAdmiral = shown_.targetIsCaptain;
    shown_.targetIsCaptain = !shown_.targetIsAdmiral;
    ShowProfileRights();
}

void ProfileForm::DemoteClick() {
    if (!shown_.view.rights.demote.enabled) return;
    Moderate(kDemoteAction);
    // Captain takes the old admiral flag before it is cleared, so a captain falls to plain member,
    // and a target in both groups stays captain.
    shown_.targetIsCaptain = shown_.targetIsAdmiral;
    shown_.targetIsAdmiral = false;
    ShowProfileRights();
}

// --- The other buttons ---------------------------------------------------------------------------

void ProfileForm::OkClick(const ProfileAnswers& answers) {
    // A mute that cannot be stored adds a chat line, and the rest of OK still goes ahead.
    if (shown_.view.ignoreEnabled && !client_.SetMuted(shown_.targetId, answers.ignore))
        client_.AddChatText(kMuteListFullText, false);
    if (shown_.view.editable) {
        // Longer text is cut without notice: of 300 characters the first 250 go out. All three
        // texts are sent even if unchanged or empty.
        const auto edit = [](std::string_view text) {
            return text.substr(0, kMaxProfileEditLength);
        };
        client_.SendTextMessage(edit(answers.email), kProfileEmailMessage, kHostOnlyId);
        client_.SendTextMessage(edit(answers.notes), kProfileNotesMessage, kHostOnlyId);
        client_.SendTextMessage(edit(answers.web), kProfileWebMessage, kHostOnlyId);
    }
    // The answer is compared with the group as it is now, not as it was when the window opened, so
    // a choice already in force sends and saves nothing. Without a game the setting is still
    // saved.
    if (shown_.view.acceptPage.visible && shown_.view.acceptPage.enabled &&
        answers.acceptPage != client_.IsPlayerInGroup(shown_.viewerId, kAcceptPagesGroupId)) {
        if (client_.lobbyGame != nullptr) {
            if (answers.acceptPage) {
                client_.net.NSpGroup_AddPlayer(client_.lobbyGame, kAcceptPagesGroupId,
                                               shown_.viewerId);
            } else {
                client_.net.NSpGroup_RemovePlayer(client_.lobbyGame, kAcceptPagesGroupId,
                                                  shown_.viewerId);
            }
        }
        client_.settings.SaveAcceptPages(answers.acceptPage);
    }
}

void ProfileForm::EmailClick() {
    if (!shown_.view.emailIsLink) return;
    const std::optional<std::string> link = MailtoLink(shown_.view.email);
    // The test of link guards the dereference. A refused address and a failed opening give the
    // same message, whereas WebClick ignores a bad address silently.
    if (!link || client_.OpenDocument(*link) != 0)
        client_.ShowServerMessage(kCouldNotAccessUrlText);
}

void ProfileForm::WebClick() {
    if (shown_.view.webIsLink && IsHomePageLink(shown_.view.web))
        client_.OpenDocument(shown_.view.web);
}

void ProfileForm::PageMeClick() {
    // While the client counts as flooding, the click is dropped with neither page nor sound.
    if (!shown_.view.pageMe.visible || !shown_.view.pageMe.enabled || client_.IsFlooding()) return;
    client_.SendPageMessage(shown_.targetId);
    client_.PlayLobbySound(kLobbySoundPage);
}

}  // namespace pallow
