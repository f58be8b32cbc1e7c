#pragma once
// Who the player is in network games and the lobby.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pallow {

// Bytes each text may hold (the fields of 32, 32 and 16 characters less their terminators).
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

// Each stores the text cut to its field (at a whole UTF-8 character, or at an embedded NUL).
void SetPlayerName(std::string_view name);
void SetLobbyPassword(std::string_view password);
void SetPlayerInitials(std::string_view initials);

// Puts the identity back to its first-start value (tests call this).
void ResetPlayerIdentity();

}  // namespace pallow
