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

// No game, not hosting (tests call this).
void ResetNetGameState();

}  // namespace pallow
