#pragma once
// Who the player is in network games and the lobby.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pallow {

// Bytes each field may hold (32, 32 and 16 less their terminators): Windows-1252 bytes for the
// name and the initials, UTF-8 bytes for the password.
constexpr std::size_t kPlayerNameMax = 31;
constexpr std::size_t kLobbyPasswordMax = 31;
constexpr std::size_t kPlayerInitialsMax = 15;

struct PlayerIdentity {
    std::string name = "YourName";
    // The password of the last lobby logon, in clear while the program runs; kept between runs
    // only in its protected form.
    std::string lobbyPassword;
    std::string initials = "ABC";
    std::uint8_t personaOffered = 0;  // the offer to customise the network persona was made
};

extern PlayerIdentity gPlayerIdentity;

// Each stores the text cut to its field, or at an embedded NUL, and never inside a character: the
// name and the initials to what their Windows-1252 form holds (one byte a character), the
// password to its bytes of UTF-8.
void SetPlayerName(std::string_view name);
void SetLobbyPassword(std::string_view password);
void SetPlayerInitials(std::string_view initials);

// Puts the identity back to its first-start value (tests call this).
void ResetPlayerIdentity();

}  // namespace pallow
