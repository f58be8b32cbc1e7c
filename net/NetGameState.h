#pragma once
// The state of the running network game that the whole program asks about.

#include <cstdint>

namespace pallow {

// A NetSprocket game, opaque here: the NetSprocket layer defines it. A null reference means
// no network game.
struct NSpGame;
using NSpGameReference = NSpGame*;

// The running network game; null while none runs.
extern NSpGameReference gNetGame;
// 1 = this machine hosts the running game.
extern std::uint8_t gNetHost;
// 1 = the running game was handed over by the lobby, and its end goes back through the lobby.
extern std::uint8_t gNetViaLobby;
// 1 = the network layer started; every network command does nothing while it is 0. The lobby
// client is not needed for it: a game may also be hosted or joined directly.
extern std::uint8_t gNetworkAvailable;

// No game, not hosting, no network layer (tests call this).
void ResetNetGameState();

}  // namespace pallow
