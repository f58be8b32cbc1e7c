#pragma once
// The code of a way of choosing a card (1..69); the choosers name it, the tactic interpreter
// turns it into a card, and Telepathy shows its text.

#include <cstdint>

namespace pallow {

using PlayTactic = std::uint8_t;

}  // namespace pallow
