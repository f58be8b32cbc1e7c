#pragma once
// What the computer players have seen in the current hand: which seats showed out of which suits,
// the off-suit cards they threw, the ranks seen and cards played per suit. A small stack of copies
// lets an undone trick take the memory back with it.

#include <array>
#include <cstdint>

#include "rules/Cards.h"
#include "rules/PlayTactic.h"

namespace pallow {

struct CardMemory {
    // The seat failed to follow the suit with a non-trump card (seat row 0 stays 0).
    std::array<std::array<std::uint8_t, 4>, 5> voidInSuit{};
    // The last non-trump card the seat played when it had none of the suit led; -1 none.
    std::array<Card, 5> lastOffSuitCard{};
    // For a seat that passed: the rank of the last off-suit card it threw, by that card's suit.
    std::array<std::array<std::int8_t, 4>, 5> nonBidderOffSuitRank{};
    // Highest and lowest rank played in the suit in completed tricks (-1 / 13 while none).
    std::array<std::int8_t, 4> highestRankSeen{};
    std::array<std::int8_t, 4> lowestRankSeen{};
    // Cards of the suit played in completed tricks.
    std::array<std::int16_t, 4> cardsSeen{};

    bool operator==(const CardMemory&) const = default;
};

constexpr int kCardMemoryStackSize = 7;

extern CardMemory gCardMemory;
extern std::array<CardMemory, kCardMemoryStackSize> gCardMemoryStack;
extern std::int16_t gCardMemoryDepth;     // records on the stack
extern PlayTactic gLastTactic[5];         // tactic of each seat's last chosen card, seats 1..4
extern std::uint8_t gTelepathyPlayed[5];  // the seat has chosen its card in this trick (2..4 used)

// New-hand values, empty stack, Telepathy flags cleared.
void ResetCardMemory();
// Updates the memory from a finished trick led by the leader, and clears the Telepathy flags.
void RememberTrick(const Trick& trick, int leader);
// Copies the memory onto the stack; false (and nothing pushed) when the stack is full.
bool PushCardMemory();
// Takes the top record back into the memory; false (and nothing changed) when the stack is empty.
bool PopCardMemory();
// The seat is marked void in the suit (false for a seat or suit out of range).
bool IsSeatVoid(int seat, int suit);
// Every opponent of the seat is marked void in the suit: the seats after and before it, and the
// seat across when playing without partners.
bool AreOpponentsVoid(int seat, int suit);

}  // namespace pallow
