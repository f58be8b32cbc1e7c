#include "rules/Rules.h"

#include <bit>

#include "rules/GameState.h"
#include "rules/Random.h"

namespace pallow {

GameRules gOwnRules;
GameRules gRules;

namespace {

void PutInt32(GameRulesBytes& bytes, int at, std::int32_t value, bool bigEndian) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        bytes[at + i] = static_cast<std::uint8_t>(u >> shift);
    }
}

std::int32_t GetInt32(const GameRulesBytes& bytes, int at, bool bigEndian) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        u |= static_cast<std::uint32_t>(bytes[at + i]) << shift;
    }
    return static_cast<std::int32_t>(u);
}

std::uint8_t AsFlag(std::uint8_t byte) { return byte != 0 ? 1 : 0; }

// The flags in their stored order, so packing and unpacking cannot disagree about it.
template <typename Rules, typename Visit>
void ForEachFlag(Rules& rules, Visit visit) {
    visit(rules.partners);
    visit(rules.smudgeAllowed);
    visit(rules.needFourForSmudge);
    visit(rules.offleading);
    visit(rules.makeBidToWin);
    visit(rules.dealerSteal);
    visit(rules.smudgeWinGame);
    visit(rules.positiveScoreForSmudge);
    visit(rules.showPoints);
    visit(rules.showGamePoints);
}

constexpr int kFlagsOffset = 12;

}  // namespace

void PackGameRules(const GameRules& rules, GameRulesBytes& bytes, bool bigEndian) {
    // The reserved word travels as stored; only gameTo and handicap change byte order on the wire.
    PutInt32(bytes, 0, rules.reserved, false);
    PutInt32(bytes, 4, rules.gameTo, bigEndian);
    PutInt32(bytes, 8, rules.handicap, bigEndian);
    int at = kFlagsOffset;
    ForEachFlag(rules, [&](std::uint8_t flag) { bytes[at++] = flag; });
}

void UnpackGameRules(const GameRulesBytes& bytes, GameRules& rules, bool bigEndian) {
    rules.reserved = GetInt32(bytes, 0, false);
    rules.gameTo = GetInt32(bytes, 4, bigEndian);
    rules.handicap = GetInt32(bytes, 8, bigEndian);
    int at = kFlagsOffset;
    ForEachFlag(rules, [&](std::uint8_t& flag) { flag = AsFlag(bytes[at++]); });
}

void CopyRules(const GameRules& source, GameRules& destination) {
    // The rules proper first...
    destination.reserved = source.reserved;
    destination.gameTo = source.gameTo;
    destination.handicap = source.handicap;
    destination.partners = source.partners;
    destination.smudgeAllowed = source.smudgeAllowed;
    destination.needFourForSmudge = source.needFourForSmudge;
    destination.offleading = source.offleading;
    destination.makeBidToWin = source.makeBidToWin;
    destination.dealerSteal = source.dealerSteal;
    destination.smudgeWinGame = source.smudgeWinGame;
    destination.positiveScoreForSmudge = source.positiveScoreForSmudge;
    // ...then the display flags.
    destination.showPoints = source.showPoints;
    destination.showGamePoints = source.showGamePoints;
}

void ResetRules() {
    gOwnRules = GameRules{};
    CopyRules(gOwnRules, gRules);
}

bool IsLegalBid(int seat, int bid) {
    if (!IsValidSeat(seat)) return false;
    // Only pass, two, three, four and smudge are bids at all.
    if (bid != kBidPass && (bid < kBidTwo || bid > kBidSmudge)) return false;

    int high = kBidNotYet;
    for (int s = 1; s <= 4; ++s)
        if (gBids[s] > high) high = gBids[s];

    if (seat == gDealer) {
        if (bid == kBidPass && high == kBidPass) return false;  // everyone passed: stuck
        if (gRules.dealerSteal && bid == high) return true;     // before any smudge test
    }

    if (bid == kBidSmudge) {
        if (!gRules.smudgeAllowed) return false;
        if (gRules.needFourForSmudge && high < kBidFour) return false;
        if (gRules.positiveScoreForSmudge) {
            const int score = gRules.partners ? gScores[TeamOfSeat(seat)] : gScores[seat];
            if (score <= 0) return false;
        }
    }

    if (bid == kBidPass) return true;
    return bid > high;
}

PlayRule CurrentPlayRule() {
    if (gTrickNumber < 0 || gTrickNumber >= kTrickRecords) return {PlayRule::kNothing, -1};
    const Seat leader = TrickLeader();
    if (CurrentPlayer() == leader) {
        if (!IsFirstTrick() || gTrump == kTrumpNone || gRules.offleading) {
            return {PlayRule::kAnyCard, -1};
        }
        return {PlayRule::kTrumpOnly, -1};
    }
    const Trick& trick = gTricks[gTrickNumber];
    return {PlayRule::kFollowSuit, CardSuit(IsValidSeat(leader) ? trick[leader] : kNoCard)};
}

bool IsLegalPlay(const Hand& hand, int slot) {
    if (slot < 0 || slot >= kHandSize || !IsHandValid(hand)) return false;
    // The suits the rule allows this hand, as for collecting its playable cards: one mask test
    // instead of a branch on the rule and a count of the led suit.
    unsigned heldSuits = 0;
    for (Card c : hand) heldSuits |= SuitBitOf(c);
    return (SuitBitOf(hand[slot]) & SuitsPlayRuleAllows(CurrentPlayRule(), heldSuits)) != 0;
}

Seat TrickWinner(const Trick& trick, int leader) {
    // A seat outside 1..4 has no card; the scan below can still find a real winner.
    auto cardOf = [&](int seat) -> int { return IsValidSeat(seat) ? trick[seat] : kNoCard; };

    // The seats holding trump, as bits: with any, the first of them is the card to beat and trump
    // the suit; else the leader's card and suit.
    const unsigned trumpBit = TrumpSuitBit();
    unsigned trumpSeats = 0;
    for (int s = 1; s <= 4; ++s)
        trumpSeats |= ((SuitBitOf(trick[s]) & trumpBit) != 0 ? 1u : 0u) << s;
    int best = trumpSeats != 0 ? std::countr_zero(trumpSeats) : leader;
    const unsigned suitToBeat = trumpSeats != 0 ? trumpBit : SuitBitOf(cardOf(leader));
    int bestCard = cardOf(best);
    for (int s = 1; s <= 4; ++s) {
        // A card of another suit counts as -1 (all bits set by the mask), below every card, so the
        // comparison alone decides and the compiler need not branch on the suit.
        const int card = trick[s] | OffSuitMask(trick[s], suitToBeat);
        const bool beats = card > bestCard;
        best = beats ? s : best;
        bestCard = beats ? card : bestCard;
    }
    return static_cast<Seat>(best);
}

Card WinningCard(const Trick& trick, int leader) {
    const int winner = TrickWinner(trick, leader);
    return IsValidSeat(winner) ? trick[winner] : kNoCard;
}

void ShuffleDeck(Deck& deck) {
    for (int i = 0; i < kDeckSize; ++i) deck[i] = static_cast<Card>(i);
    for (int swap = 0; swap < 1000; ++swap) {
        const int a = RandomRange(0, kDeckSize - 1);
        int b = RandomRange(0, kDeckSize - 1);
        while (b == a) b = RandomRange(0, kDeckSize - 1);
        const Card held = deck[a];
        deck[a] = deck[b];
        deck[b] = held;
    }
}

void DealHands(const Deck& deck, Hand& seat1, Hand& seat2, Hand& seat3, Hand& seat4) {
    Hand* hands[4] = {&seat1, &seat2, &seat3, &seat4};
    for (int i = 0; i < kHandSize; ++i)
        for (int s = 0; s < 4; ++s) (*hands[s])[i] = deck[4 * i + s];
    for (Hand* hand : hands) SortHand(*hand);
}

}  // namespace pallow
