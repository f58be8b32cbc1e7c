/*
 * Builds up what the finished tricks of a hand reveal and answers questions about void seats from
 * it. ResetCardMemory starts a hand, RememberTrick folds in each finished trick, and
 * PushCardMemory and PopCardMemory save and restore the whole record in last-in, first-out order.
 * The stack covers gCardMemory alone: the last tactics and the Telepathy flags are not restored by
 * a pop.
 */
#include "rules/CardMemory.h"

#include <algorithm>

#include "rules/GameState.h"
#include "rules/Rules.h"
#include "rules/Telepathy.h"

namespace pallow {

namespace {

bool IsSuit(int suit) { return suit >= 0 && suit <= 3; }

// The starting ranks, -1 for highest and 13 for lowest, lie outside 0..12, so the first card seen
// in a suit replaces both.
CardMemory NewHandMemory() {
    CardMemory m;
    for (auto& row : m.voidInSuit) row.fill(0);
    m.lastOffSuitCard.fill(kNoCard);
    for (auto& row : m.nonBidderOffSuitRank) row.fill(-1);
    m.highestRankSeen.fill(-1);
    m.lowestRankSeen.fill(kRankAboveAll);
    m.cardsSeen.fill(0);
    return m;
}

}  // namespace

CardMemory gCardMemory = NewHandMemory();
std::array<CardMemory, kCardMemoryStackSize> gCardMemoryStack;
std::int16_t gCardMemoryDepth = 0;
PlayTactic gLastTactic[5];
std::uint8_t gTelepathyPlayed[5];

void ResetCardMemory() {
    gCardMemory = NewHandMemory();
    // Setting the depth to 0 is enough to empty the stack; old records stay in the array but
    // cannot be popped.
    gCardMemoryDepth = 0;
    ClearTelepathyFlags();
}

void RememberTrick(const Trick& trick, int leader) {
    ClearTelepathyFlags();
    if (!IsValidSeat(leader)) return;
    const int ledSuit = CardSuit(trick[leader]);
    if (ledSuit < 0) return;  // nothing was led

    for (int seat = 1; seat <= 4; ++seat) {
        const int card = trick[seat];
        const int suit = CardSuit(card);
        if (suit < 0) continue;  // a seat that has not played shows nothing
        const int rank = CardRank(card);
        ++gCardMemory.cardsSeen[suit];
        // Trumping is allowed while holding the led suit, so only a plain throw-off shows a void.
        if (seat != leader && suit != ledSuit && !IsTrump(card)) {
            gCardMemory.voidInSuit[seat][ledSuit] = 1;
            gCardMemory.lastOffSuitCard[seat] = static_cast<Card>(card);
            // Below 1 takes in a pass (0) and also kBidNotYet (-2). If spades are led and such a
            // seat throws a non-trump club, the void is marked under spades but the rank is kept
            // under clubs.
            if (gBids[seat] < 1)
                gCardMemory.nonBidderOffSuitRank[seat][suit] = static_cast<std::int8_t>(rank);
        }
        // Stored every time (max and min rather than a test): no branch on the card to guess.
        gCardMemory.highestRankSeen[suit] =
            static_cast<std::int8_t>(std::max<int>(rank, gCardMemory.highestRankSeen[suit]));
        gCardMemory.lowestRankSeen[suit] =
            static_cast<std::int8_t>(std::min<int>(rank, gCardMemory.lowestRankSeen[suit]));
    }
}

bool PushCardMemory() {
    // Checked before the write, so the index stays within 0..6; at depth 7 the push is refused.
    if (gCardMemoryDepth < 0 || gCardMemoryDepth >= kCardMemoryStackSize) return false;
    gCardMemoryStack[gCardMemoryDepth] = gCardMemory;
    ++gCardMemoryDepth;
    return true;
}

bool PopCardMemory() {
    if (gCardMemoryDepth <= 0 || gCardMemoryDepth > kCardMemoryStackSize) return false;
    --gCardMemoryDepth;
    gCardMemory = gCardMemoryStack[gCardMemoryDepth];
    return true;
}

bool IsSeatVoid(int seat, int suit) {
    if (!IsValidSeat(seat) || !IsSuit(suit)) return false;
    return gCardMemory.voidInSuit[seat][suit] != 0;
}

bool AreOpponentsVoid(int seat, int suit) {
    if (!IsValidSeat(seat) || !IsSuit(suit)) return false;
    if (!IsSeatVoid(NextSeat(seat), suit) || !IsSeatVoid(PreviousSeat(seat), suit)) return false;
    return gRules.partners || IsSeatVoid(PartnerSeat(seat), suit);
}

}  // namespace pallow
