#pragma once
// What the profile window ("Player Profile") does, apart from its widgets: it fills every control
// from the server's reply and the lobby's groups on every show (so nothing of the player shown
// before stays), shows the figures of the chosen game, decides the moderation rights, and acts on
// the buttons: kick, ban, promote and demote (sent to the server, which checks the rights again),
// page, the mail and home-page links (only a mailto: of a plain address and http(s) pages open)
// and OK, which mutes, sends the player's own texts and switches paging.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/LobbyAsyncHandler.h"
#include "platform/NetSprocket.h"

namespace pallow {

class TfrmQuenbrook;

// A profile button: shown, and taking clicks.
struct ProfileButton {
    bool visible = false;
    bool enabled = false;
    bool operator==(const ProfileButton&) const = default;
};

// The type text and the moderation controls for a viewer and a target.
struct ProfileRights {
    std::string type;  // "Captain", "Admiral", "Guest" or empty
    bool ipVisible = false;
    ProfileButton promote;
    ProfileButton demote;
    ProfileButton kick;
    ProfileButton ban;
    bool operator==(const ProfileRights&) const = default;
};

// An admiral sees the address, may promote a member or captain, demote a captain (not a guest:
// neither is shown) and kick or ban anyone but an admiral; a captain may kick or ban members and
// guests; others see none of it.
ProfileRights ProfileRightsFor(bool viewerIsCaptain, bool viewerIsAdmiral, bool targetIsCaptain,
                               bool targetIsAdmiral, bool targetIsMember);

// The moderation actions as the window numbers them.
constexpr int kPromoteAction = 16;
constexpr int kDemoteAction = 17;
constexpr int kKickAction = 18;
constexpr int kBanAction = 19;
// The code each action is sent as; 0 for another number.
std::int32_t ModerationCode(int action);

// "mailto:" and a plain address (one "@", no blanks, controls or "?#&%"); none for anything else,
// so a player's text can add no headers or attachments to the mail.
std::optional<std::string> MailtoLink(std::string_view email);
// An http or https address with a host.
bool IsHomePageLink(std::string_view address);

// Everything the window shows.
struct ProfileView {
    std::string name;
    bool ignoreChecked = false;
    bool ignoreEnabled = false;
    std::vector<std::string> games;  // the game list, in the order of the places
    int selectedGame = -1;           // -1: none
    int icon = -1;                   // the application whose icon shows beside it; -1: none
    std::string rank;
    std::string points;
    std::string wins;
    std::string losses;
    // The player's own member profile: the three edits (with these texts) instead of the labels.
    bool editable = false;
    bool emailIsLink = false;  // Email (a link) shown, else NoEmail
    std::string email;
    bool webIsLink = false;
    std::string web;
    std::string notes;
    ProfileButton acceptPage;
    bool acceptPageChecked = false;
    ProfileButton pageMe;
    std::string pageMeCaption;
    std::string ip;
    ProfileRights rights;
};

// What OK takes from the controls.
struct ProfileAnswers {
    bool ignore = false;
    bool acceptPage = false;
    std::string email;  // Windows-1252, as typed
    std::string web;
    std::string notes;
};

class ProfileForm {
  public:
    explicit ProfileForm(TfrmQuenbrook& client) : client_(client) {}
    ProfileForm(const ProfileForm&) = delete;
    ProfileForm& operator=(const ProfileForm&) = delete;

    // Fills the view for the reply; false, with its text in the server's box, when the window
    // does not open (the player's information or game cannot be read).
    bool FormShow(const LobbyProfileRecord& profile);
    // The game list's item was chosen.
    void GameListChange(int item);
    void ShowGameStats();
    void ShowProfileRights();

    void KickClick();
    void BanClick();
    void PromoteClick();
    void DemoteClick();
    void OkClick(const ProfileAnswers& answers);
    void EmailClick();
    void WebClick();
    void PageMeClick();

    const ProfileView& View() const { return shown_.view; }
    NSpPlayerID TargetId() const { return shown_.targetId; }
    const std::string& TargetName() const { return shown_.targetName; }
    bool TargetIsCaptain() const { return shown_.targetIsCaptain; }
    bool TargetIsAdmiral() const { return shown_.targetIsAdmiral; }

  private:
    bool IsOwnProfile() const { return shown_.targetId == shown_.viewerId; }
    void Moderate(int action);
    void Remove(int action, const ProfileButton& button);

    // What one show fills; all of it starts anew at the next.
    struct Shown {
        LobbyProfileRecord profile;
        ProfileView view;
        // The application of each game-list item.
        std::vector<std::size_t> gameApplications;
        bool targetIsMember = false;
        NSpPlayerID targetId = 0;
        NSpPlayerID viewerId = 0;
        std::string targetName;  // Windows-1252
        bool viewerIsAdmiral = false;
        bool targetIsAdmiral = false;
        bool viewerIsCaptain = false;
        bool targetIsCaptain = false;
        bool targetAcceptsPages = false;
    };

    TfrmQuenbrook& client_;
    Shown shown_;
};

// The profile window's texts.
inline constexpr std::string_view kProfileCaption = "Player Profile";
inline constexpr std::string_view kNoPlayerSelectedText = "No player is selected.";
inline constexpr std::string_view kBioRequestIdErrorText =
    "Error getting player's id for bio request";
inline constexpr std::string_view kProfileIdErrorText = "Error getting player id for profile";
inline constexpr std::string_view kProfileCodeErrorText =
    "Error getting player's game creator code for profile";
inline constexpr std::string_view kNoPlayerInfoText = "Couldn't find player info.";
inline constexpr std::string_view kNoProfileReplyText = "Couldn't get player info.";
inline constexpr std::string_view kUnplayedText = "Unplayed";
inline constexpr std::string_view kGuestText = "Guest";
inline constexpr std::string_view kCaptainText = "Captain";
inline constexpr std::string_view kAdmiralText = "Admiral";
inline constexpr std::string_view kPageMeText = "Page Me!";
inline constexpr std::string_view kCannotPageText = "Can't Page";
inline constexpr std::string_view kAcceptPageText = "Accept Page";
inline constexpr std::string_view kIgnoreText = "Ignore chat from this player";
inline constexpr std::string_view kNoEmailForGuestsText = "<Not available for Guests>";
inline constexpr std::string_view kEditNotSuppliedText = "<Not Supplied>";
std::string ProfileAddressText(std::string_view address);  // "IP Address: %s"

// A profile reply waits at most this many lobby-clock units; then kNoProfileReplyText.
constexpr std::uint32_t kProfileWaitUnits = 14;
// What the window's own edits take.
constexpr std::size_t kMaxProfileEditLength = 250;

}  // namespace pallow
