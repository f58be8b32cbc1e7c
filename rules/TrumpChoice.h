#pragma once
// The suit a computer seat would name as trump: the strongest suit of its hand, ties broken by a
// random starting suit.

#include "rules/Cards.h"

namespace pallow {

// Strength of the suit in the hand; -1 when the hand holds no card of it (or the suit is not 0..3).
int SuitStrength(const Hand& hand, int suit);

// The strongest suit 0..3; -1 only for a hand without cards. Draws one random number.
int ChooseTrumpSuit(const Hand& hand);

}  // namespace pallow
