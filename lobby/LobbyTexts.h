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
