#pragma once
// The tactic interpreter: turns a play tactic code into one card of a computer seat's playable
// cards, and reports the code whose text best describes the card it took (what Telepathy shows).
// The codes form a fixed vocabulary of 69 entries; in families of four the first code is Spades,
// then Hearts, Clubs and Diamonds.

#include <cstdint>

#include "rules/Cards.h"
#include "rules/PlayTactic.h"

namespace pallow {

constexpr int kTacticCount = 69;

// Families of four, indexed by suit: code = family + suit.
constexpr PlayTactic kTacticHighestOfSuit = 1;         // 1..4 highest card of the suit
constexpr PlayTactic kTacticBiggerOfSuit = 8;          // 8..11 lowest card above the trick's best
constexpr PlayTactic kTacticMiddleOfSuit = 13;         // 13..16 a middle card of the suit
constexpr PlayTactic kTacticLowestOfSuit = 19;         // 19..22 lowest card of the suit
constexpr PlayTactic kTacticSureWinnerOfSuit = 31;     // 31..34 highest card, when it wins
constexpr PlayTactic kTacticHighestLosingOfSuit = 41;  // 41..44 highest card below the trick's best
constexpr PlayTactic kTacticJackOfSuit = 53;           // 53..56 the jack of the suit
constexpr PlayTactic kTacticTenOfSuit = 65;            // 65..68 the ten of the suit
// Protecting the partner exists for Hearts, Clubs and Diamonds only: 37..39.
constexpr PlayTactic kTacticProtectPartnerHearts = 37;

// Single codes.
constexpr PlayTactic kTacticHighestAnySuit = 5;
constexpr PlayTactic kTacticHighestNonSpade = 6;
constexpr PlayTactic kTacticHighestLeadSuit = 7;
constexpr PlayTactic kTacticBiggerLeadSuit = 12;
constexpr PlayTactic kTacticMiddleTrump = 17;
constexpr PlayTactic kTacticMiddleLeadSuit = 18;
constexpr PlayTactic kTacticLowestAnySuit = 23;
constexpr PlayTactic kTacticLowestNonSpade = 24;
constexpr PlayTactic kTacticLowestLeadSuit = 25;
constexpr PlayTactic kTacticSureWinnerAnySuit = 35;
constexpr PlayTactic kTacticProtectPartnerNonSpade = 40;
constexpr PlayTactic kTacticHighestLosingLeadSuit = 45;
constexpr PlayTactic kTacticWeakNonSpade = 47;
constexpr PlayTactic kTacticRandomCard = 50;  // chosen by ChoosePlay itself for a Stupid seat
constexpr PlayTactic kTacticHighestTrump = 51;
constexpr PlayTactic kTacticJackOfTrump = 52;
constexpr PlayTactic kTacticLowestTrump = 57;
constexpr PlayTactic kTacticHighestNonTrump = 58;
constexpr PlayTactic kTacticLowestNonTrump = 59;
constexpr PlayTactic kTacticMiddleNonTrump = 60;
constexpr PlayTactic kTacticSureWinnerTrump = 61;
constexpr PlayTactic kTacticSureWinnerNonTrump = 62;
constexpr PlayTactic kTacticTenAnySuit = 63;
constexpr PlayTactic kTacticTenLeadSuit = 64;
constexpr PlayTactic kTacticWorthlessCard = 69;

// Slot 0..5 of the card the tactic picks from `cards` (a hand holding only the seat's playable
// cards, the other slots empty), -1 when it finds none. `reported` receives the code whose text
// describes the card taken; codes 37..39 and the default selection (0, 26..30, 36, 46, 48..50 and
// anything above 69: the highest card value held) leave it alone. Reads the current trick, its
// leader, the trump, the card memory and, through CanCardWin, the skill. While trump is unnamed,
// the suit the seat would name stands in for it during the call.
int RunPlayTactic(int seat, const Hand& cards, int tactic, int skill, PlayTactic& reported);

// Slot of the highest card of the suit ranked below the trick's highest card of that suit (below
// rank 13 when the trick holds none of it), -1 when none.
int HighestCardBelowTrick(const Hand& cards, const Trick& trick, int suit);
// Slot of the lowest card of the suit ranked above the trick's highest card of that suit (the
// lowest card of the suit when the trick holds none of it), -1 when none.
int LowestCardAboveTrick(const Hand& cards, const Trick& trick, int suit);

// Rank of the card in the slot; -1 (SlotRank) or 13 (SlotRankOrTop) for slot -1 or an empty slot.
int SlotRank(const Hand& cards, int slot);
int SlotRankOrTop(const Hand& cards, int slot);

// n * n * n swaps of two different positions, each drawn with RandomRange (0, n - 1). Fewer than
// two positions are left as they are.
void ShufflePositions(std::int16_t* positions, int n);

}  // namespace pallow
