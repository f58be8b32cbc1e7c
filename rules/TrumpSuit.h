#pragma once
// The trump suit of the hand in progress (0..3, kTrumpNone while unnamed). It lives with the other
// game-state globals; this declaration alone lets the card queries test for trump inline.

#include <cstdint>

namespace pallow {

extern std::uint8_t gTrump;

}  // namespace pallow
