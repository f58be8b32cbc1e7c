#include "rules/TrumpChoice.h"

#include <algorithm>
#include <array>

#include "rules/Random.h"

namespace pallow {

namespace {

int HighestCardValue(int rank) {
    switch (rank) {
        case kRankAce:
            return 35;
        case kRankKing:
            return 20;
        case kRankQueen:
            return 10;
        case kRankJack:
            return 4;
        case kRankTen:
            return 1;
        default:
            return 0;
    }
}

// A run from the two or three in a long suit is worth keeping for the Low point.
int LowestCardValue(int lowest, int second) {
    if (lowest == 0) return second == 1 ? 20 : second == 2 ? 18 : 10;
    if (lowest == 1) return second == 2 ? 12 : 6;
    if (lowest == 2) return 1;
    return 0;
}

int SupportCardValue(int rank) {
    switch (rank) {
        case kRankKing:
            return 30;
        case kRankJack:
            return 24;
        case kRankTen:
            return 12;
        default:
            return 10;
    }
}

}  // namespace

int SuitStrength(const Hand& hand, int suit) {
    if (suit < 0 || suit > 3) return -1;
    // The ranks are gathered and ordered here, so the result does not depend on the hand's order.
    std::array<int, kHandSize> ranks{};
    int n = 0;
    for (Card c : hand)
        if (IsCardOfSuit(c, suit)) ranks[n++] = CardRank(c);
    if (n == 0) return -1;
    std::sort(ranks.begin(), ranks.begin() + n);

    int strength = HighestCardValue(ranks[n - 1]);
    if (n >= 3) strength += LowestCardValue(ranks[0], ranks[1]);
    for (int i = 0; i < n - 1; ++i) strength += SupportCardValue(ranks[i]);
    return strength;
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
