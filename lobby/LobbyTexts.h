#pragma once
// The lobby client's own texts: the boxes of signing on and of the connection, and what it shows
// for each NetSprocket error the layer reports on the lobby game.

#include <optional>
#include <string>
#include <string_view>

#include "platform/NetSprocket.h"

namespace pallow {

// "Connection Failed.  ..." with the support address.
std::string ConnectionFailedText(std::string_view supportAddress);
// "This program's networking is too old ..." with the support address.
std::string ProgramTooOldText(std::string_view supportAddress);

inline constexpr std::string_view kLogonTimedOutText =
    "The logon attempt timed out for unknown reasons.";
inline constexpr std::string_view kAlternateServerText =
    "You are connected to an alternate server, and your Premier account is unavailable.  You "
    "might try leaving and connecting again as space may open up on the primary VordaWorld at "
    "any time.  Our apologies for the inconvenience.";
inline constexpr std::string_view kNetworkUnavailableText =
    "The Quenbrook network has become temporarily unavailable.  You may continue any current "
    "games you may be playing.";
inline constexpr std::string_view kUnexpectedDisconnectText =
    "You have unexpectedly disconnected from VordaWorld.";
inline constexpr std::string_view kNoStartingRoomText = "Failed to find valid starting room.";
inline constexpr std::string_view kFirstRoomFailedText = "Failed to enter first room.";
inline constexpr std::string_view kSetBusyFailedText =
    "Failed to set player busy.  Your network connection may have been interrupted.";
inline constexpr std::string_view kSetNotBusyFailedText =
    "Failed to set player not busy.  Your network connection may have been interrupted.";
inline constexpr std::string_view kGhostCheckText = "*** The captain thinks you are a ghost! ***";

// The rooms and their notices. Names are put into the notices as text, never read as a format.
inline constexpr std::string_view kPremierRoomText =
    "Sorry, that room is reserved for premier members.";
inline constexpr std::string_view kFullRoomText =
    "Sorry, that room is full right now.  Try back later.";
inline constexpr std::string_view kNeverShouldHappenText =
    "Something that never should happen, happened.  Please inform Quenbrook about this message.";
// before + text + after: a name or a received text is put into a line as text, never read as a
// format.
std::string WrappedText(std::string_view before, std::string_view text, std::string_view after);
std::string EnteredRoomText(std::string_view name);   // "*** %s has entered the room. ***"
std::string LeftRoomText(std::string_view name);      // "*** %s has left the room. ***"
std::string DisconnectedText(std::string_view name);  // "*** %s has disconnected. ***"
std::string BroadcastText(std::string_view text);     // "**** %s ****"

// The icons and banners.
std::string OpeningFileErrorText(std::string_view path);  // "An error occurred opening the file %s"
std::string PictureWriteErrorText(int id);                // "Error writing game server icon: %d"
inline constexpr std::string_view kCouldNotAccessUrlText = "Sorry, couldn't access URL.";

// The sign-on dialog and the new password.
inline constexpr std::string_view kSupplyUserNameText = "Please supply a user name.";
// The help text with the support address in double quotes.
std::string SignOnHelpText(std::string_view supportAddress);
inline constexpr std::string_view kEmptyNewPasswordText = "Your new password can not be empty.";
inline constexpr std::string_view kSameNewPasswordText =
    "Your new password must be different from your old one.";
// A logon password travels in a field of 31 characters.
inline constexpr std::string_view kLongNewPasswordText =
    "Your new password can be at most 31 characters long.";

// A sign-on that the servers keep sending elsewhere is stopped after this many redirects.
inline constexpr int kMaxRedirectsPerSignOn = 3;
inline constexpr std::string_view kTooManyRedirectsText =
    "The lobby server kept sending this program on to other servers, so it stopped trying.  "
    "Please try again in a short while.";
// A redirect to something that is not a dotted IPv4 address is not followed.
std::string BadRedirectText(std::string_view reason);

// What ReportNetSprocketError shows for a code, and whether the lobby connection must end.
struct NetSprocketErrorReport {
    std::optional<std::string> text;  // none: nothing is shown
    bool endsConnection = false;
};
NetSprocketErrorReport NetSprocketErrorText(OSStatus code);

}  // namespace pallow
