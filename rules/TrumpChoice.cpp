#include "rules/TrumpChoice.h"

#include <algorithm>
#include <array>

#include "rules/Random.h"

namespace pallow {

namespace {

// The suit's highest card: ace 35, king 20, queen 10, jack 4, ten 1, lower nothing.
int HighestCardValue(int rank) {
    constexpr int kHighestValue[13] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 10, 20, 35};
    return kHighestValue[rank];
}

// A run from the two or three in a long suit is worth keeping for the Low point.
int LowestCardValue(int lowest, int second) {
    if (lowest == 0) return second == 1 ? 20 : second == 2 ? 18 : 10;
    if (lowest == 1) return second == 2 ? 12 : 6;
    if (lowest == 2) return 1;
    return 0;
}

// A card below the suit's highest: a king, jack or ten is worth more than the rest. Read from a
// table, as the strength sums it over every card of the suit.
int SupportCardValue(int rank) {
    constexpr int kSupportValue[13] = {10, 10, 10, 10, 10, 10, 10, 10, 12, 24, 10, 30, 10};
    return kSupportValue[rank];
}

}  // namespace

int SuitStrength(const Hand& hand, int suit) {
    if (suit < 0 || suit > 3) return -1;
    // One pass over the hand without a branch per card: the suit's count, highest rank, two lowest
    // ranks and the support of all its cards (the highest's own support is taken off below). The
    // lowest ranks are searched as the highest of the ranks mirrored. The result does not depend
    // on the hand's order.
    const unsigned suitBit = SuitBit(suit);
    int n = 0;
    int highest = -1;
    int lowestMirrored = -1;
    int secondMirrored = -1;
    int support = 0;
    for (Card c : hand) {
        const int keep = ~OffSuitMask(c, suitBit);  // all bits for a card of the suit, else 0
        const int rank = (c % 13) & keep;           // 0 for any other card, read only through keep
        const int mirrored = (kRankAce - rank) | ~keep;
        n += keep & 1;
        highest = std::max(highest, rank | ~keep);
        secondMirrored = std::max(secondMirrored, std::min(lowestMirrored, mirrored));
        lowestMirrored = std::max(lowestMirrored, mirrored);
        support += SupportCardValue(rank) & keep;
    }
    if (n == 0) return -1;

    int strength = HighestCardValue(highest);
    if (n >= 3) strength += LowestCardValue(kRankAce - lowestMirrored, kRankAce - secondMirrored);
    return strength + support - SupportCardValue(highest);
}

int ChooseTrumpSuit(const Hand& hand) {
    const int start = RandomRange(1, 4) - 1;
    int best = -1;
    int bestSuit = -1;
    for (int i = 0; i < 4; ++i) {
        const int suit = (start + i) % 4;
        const int strength = SuitStrength(hand, suit);
        if (strength > best) {
            best = strength;
            bestSuit = suit;
        }
    }
    return bestSuit;
}

}  // namespace pallow
