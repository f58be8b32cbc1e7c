/*
 * Turns six cards into a bid in stages. ComputeBid picks one trump suit, rates the chance of each
 * of the four points in it, and sets these ratings against a threshold built from style, table
 * position and scores, then shifted at random. SelectBid counts how many ratings reach that
 * threshold, or a fixed offset from it, and lets IsAdmissibleBid veto what the rules forbid. The
 * partners setting in gRules selects the column of the chance tables and also moves the threshold.
 */
#include "rules/Bidding.h"

#include <algorithm>

#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TrumpChoice.h"

namespace pallow {

namespace {

// One entry of a chance table: the value with partners and the value without.
struct Pair {
    int withPartners;
    int alone;
};

int Pick(const Pair& p) { return gRules.partners ? p.withPartners : p.alone; }

bool IsSuit(int suit) { return suit >= 0 && suit <= 3; }

int HighestRankOfSuit(const Hand& hand, int suit) {
    // Stays -1 when the suit is absent; ChanceOfHigh then falls to its default case and rates 0,
    // as it does for ranks below the ten.
    int best = -1;
    for (Card c : hand)
        if (IsCardOfSuit(c, suit)) best = std::max(best, CardRank(c));
    return best;
}

// Counts only real cards of the suit, whatever the hand's order.
int TrumpsHeld(const Hand& hand, int suit) {
    int n = 0;
    for (Card c : hand)
        if (IsCardOfSuit(c, suit)) ++n;
    return n;
}

bool Holds(const Hand& hand, int rank, int suit) {
    const int card = MakeCard(rank, suit);
    // Without this exit a suit outside 0..3 would give -1, the value of kNoCard, and match an
    // empty slot.
    if (card < 0) return false;
    for (Card c : hand)
        if (c == card) return true;
    return false;
}

bool IsBidValue(int bid) { return bid == kBidPass || (bid >= kBidTwo && bid <= kBidSmudge); }

int StyleOf(int style) { return std::clamp(style, 1, 3); }

bool IsNearGame(int score) { return gRules.gameTo - score <= 3; }

// The high bid among the others: the right seat when above both others, else the seat across when
// above the left seat, else the left seat. Holder 0 = left, 1 = across, 2 = right.
struct HighBid {
    BidValue bid;
    int holder;
};

// Both comparisons are strict, so three passes give holder 0. When the dealer asks, holder 1
// therefore means the seat across made a real bid, not a pass.
HighBid FindHighBid(BidValue leftBid, BidValue acrossBid, BidValue rightBid) {
    if (rightBid > acrossBid && rightBid > leftBid) return {rightBid, 2};
    if (acrossBid > leftBid) return {acrossBid, 1};
    return {leftBid, 0};
}

}  // namespace

int ChanceOfHigh(const Hand& hand, int trump) {
    if (!IsSuit(trump)) return 0;
    switch (HighestRankOfSuit(hand, trump)) {
        case kRankAce:
            return 100;
        case kRankKing:
            return Pick({74, 67});
        case kRankQueen:
            return Pick({55, 41});
        case kRankJack:
            return Pick({41, 25});
        case kRankTen:
            return Pick({30, 15});
        default:
            return 0;
    }
}

// The base grows with the number of trumps, and each trump then adds its own share, the lowest and
// highest ranks the most. With partners, the two and the five of trump give 40 + 15 + 3 = 58.
int ChanceOfLow(const Hand& hand, int trump) {
    if (!IsSuit(trump)) return 0;
    static const Pair kBase[7] = {{0, 0},   {25, 13}, {40, 24}, {60, 50},
                                  {85, 75}, {99, 99}, {99, 99}};
    // By rank two .. ace; the six to the ten add nothing.
    static const Pair kByRank[13] = {{15, 12}, {10, 8}, {5, 4}, {3, 1}, {0, 0},  {0, 0},  {0, 0},
                                     {0, 0},   {0, 0},  {3, 2}, {6, 4}, {10, 6}, {15, 10}};
    int chance = Pick(kBase[TrumpsHeld(hand, trump)]);
    for (Card c : hand)
        if (IsCardOfSuit(c, trump)) chance += Pick(kByRank[CardRank(c)]);
    return chance;
}

// With the jack in hand, the number of higher trumps alone sets the rating. Without it, each top
// card adds its share and two or three together earn a bonus: with partners, king and ace give 12
// + 8 + 4 = 24, all three 12 + 8 + 6 + 10 = 36.
int ChanceOfJack(const Hand& hand, int trump) {
    if (!IsSuit(trump)) return 0;
    const bool queen = Holds(hand, kRankQueen, trump);
    const bool king = Holds(hand, kRankKing, trump);
    const bool ace = Holds(hand, kRankAce, trump);
    const int tops = int(queen) + int(king) + int(ace);
    if (Holds(hand, kRankJack, trump)) {
        static const Pair kWithJack[4] = {{40, 14}, {77, 69}, {95, 93}, {100, 100}};
        return Pick(kWithJack[tops]);
    }
    int chance = 0;
    if (ace) chance += 12;
    if (king) chance += Pick({8, 7});
    if (queen) chance += Pick({6, 4});
    if (tops == 2) chance += 4;
    if (tops == 3) chance += 10;
    return chance;
}

// Side-suit cards count too, at lower values, and a side jack adds nothing. With partners, ace and
// ten of trump plus one side ace give 35 + 15 + 8 + 10 = 68.
int ChanceOfGame(const Hand& hand, int trump) {
    if (!IsSuit(trump)) return 0;
    static const Pair kBase[7] = {{0, 0},   {20, 10}, {35, 22}, {50, 40},
                                  {75, 60}, {90, 85}, {95, 92}};
    int chance = Pick(kBase[TrumpsHeld(hand, trump)]);
    for (Card c : hand) {
        if (c == kNoCard) continue;
        const int rank = CardRank(c);
        if (IsCardOfSuit(c, trump)) {
            switch (rank) {
                case kRankTen:
                    chance += Pick({8, 5});
                    break;
                case kRankJack:
                    chance += Pick({3, 2});
                    break;
                case kRankQueen:
                    chance += Pick({6, 4});
                    break;
                case kRankKing:
                    chance += Pick({10, 6});
                    break;
                case kRankAce:
                    chance += Pick({15, 10});
                    break;
                default:
                    break;
            }
        } else {
            switch (rank) {
                case kRankTen:
                    chance += Pick({6, 4});
                    break;
                case kRankQueen:
                    chance += Pick({3, 2});
                    break;
                case kRankKing:
                    chance += Pick({6, 4});
                    break;
                case kRankAce:
                    chance += Pick({10, 6});
                    break;
                default:
                    break;
            }
        }
    }
    return chance;
}

int CountChancesAbove(int threshold, int high, int low, int jack, int game) {
    return int(high >= threshold) + int(low >= threshold) + int(jack >= threshold) +
           int(game >= threshold);
}

// The order of the tests matters: the first bidder sees kBidNotYet in all three places, so the
// right seat, which bids just before this one, has to be tested first.
int BiddingPosition(BidValue leftBid, BidValue acrossBid, BidValue rightBid) {
    if (rightBid == kBidNotYet) return 1;
    if (acrossBid == kBidNotYet) return 2;
    if (leftBid == kBidNotYet) return 3;
    return 4;
}

bool IsAdmissibleBid(int bid, BidValue leftBid, BidValue acrossBid, BidValue rightBid,
                     int ownScore) {
    if (!IsBidValue(bid)) return false;
    if (bid == kBidSmudge) {
        if (!gRules.smudgeAllowed) return false;
        if (gRules.needFourForSmudge && leftBid != kBidFour && acrossBid != kBidFour &&
            rightBid != kBidFour)
            return false;
        if (gRules.positiveScoreForSmudge && ownScore <= 0) return false;
    }
    // kBidNotYet is -2, below a pass, so a first bidder finds high at -2 and a two clears it;
    // after a pass, high is 0 and a two still does.
    const int high = std::max({leftBid, acrossBid, rightBid});
    if (leftBid != kBidNotYet) {  // everyone else has bid: this seat is the dealer
        const bool allPassed = leftBid == kBidPass && acrossBid == kBidPass && rightBid == kBidPass;
        if (bid == kBidPass && allPassed) return false;
        // Stealing lets the dealer match the high bid: against a three, a three is enough here,
        // while the last line would demand more.
        if (gRules.dealerSteal) return bid == kBidPass || bid >= high;
    }
    return bid == kBidPass || bid > high;
}

int BidThreshold(int style, BidValue leftBid, BidValue acrossBid, BidValue rightBid, int ownScore,
                 int leftScore, int acrossScore, int rightScore) {
    style = StyleOf(style);
    const bool partners = gRules.partners != 0;
    const HighBid high = FindHighBid(leftBid, acrossBid, rightBid);
    const int position = BiddingPosition(leftBid, acrossBid, rightBid);
    const bool partnerHoldsHigh = partners && high.holder == 1;

    int threshold = style == 1 ? 80 : style == 2 ? 70 : 60;

    bool danger =
        IsNearGame(leftScore) || IsNearGame(rightScore) || (!partners && IsNearGame(acrossScore));
    if (position == 4 && partnerHoldsHigh) danger = false;
    // Style 1 ignores danger, style 2 reacts only while its own score is more than 3 short of the
    // goal, and style 3 reacts regardless.
    if (danger && style >= 2 && (style == 3 || gRules.gameTo - ownScore > 3)) threshold -= 8;

    if (position == 2 && high.bid == kBidPass) threshold -= 6;
    if (position == 3 && high.bid == kBidPass) threshold -= 8;
    // The adjustments add up. A style 2 dealer whose partner holds the high bid with a two gets 70
    // + 15 - 6 = 79; without partners, facing a two and no danger, 70 - 6 + 5 = 69.
    if (position == 4) {
        if (partnerHoldsHigh) threshold += 15;
        if (high.bid == kBidPass) threshold -= 10;
        if (high.bid == kBidTwo) threshold -= 6;
    }
    if (!partners) threshold += 5;
    return threshold;
}

BidValue SelectBid(int position, int threshold, bool strong, int high, int low, int jack, int game,
                   BidValue leftBid, BidValue acrossBid, BidValue rightBid, int ownScore) {
    const auto n = [&](int x) { return CountChancesAbove(x, high, low, jack, game); };
    const auto admissible = [&](int bid) {
        return IsAdmissibleBid(bid, leftBid, acrossBid, rightBid, ownScore);
    };
    // At threshold 70, a two needs two chances of 65 or three of 57, a three needs three of 70,
    // and a smudge all four at 85. ChanceOfHigh and ChanceOfJack stop at 100, so a threshold above
    // 85 rules a smudge out.
    const bool supportsTwo = n(threshold - 5) >= 2 || n(threshold - 13) >= 3;
    const bool supportsThree = n(threshold) >= 3;
    const bool supportsFour = strong && n(threshold) == 4;
    const bool supportsSmudge = strong && n(threshold + 15) == 4;

    if (position == 4) {  // the dealer only has to reach the others
        if (admissible(kBidTwo) && supportsTwo) return kBidTwo;
        if (admissible(kBidThree) && supportsThree) return kBidThree;
        if (admissible(kBidFour) && supportsFour) return kBidFour;
        if (admissible(kBidSmudge) && supportsSmudge) return kBidSmudge;
        // The dealer is refused a pass just when the other three passed, so this two is forced and
        // needs no support from the chances.
        return admissible(kBidPass) ? kBidPass : kBidTwo;  // stuck: everyone else passed
    }
    if (admissible(kBidSmudge) && supportsSmudge) return kBidSmudge;
    if (admissible(kBidFour) && supportsFour) return kBidFour;
    if (admissible(kBidThree) && supportsThree) return kBidThree;
    if (admissible(kBidTwo) && supportsTwo) return kBidTwo;
    return kBidPass;
}

BidValue ComputeBid(const Hand& hand, int skill, int style, BidValue leftBid, BidValue acrossBid,
                    BidValue rightBid, int ownScore, int leftScore, int acrossScore,
                    int rightScore) {
    const int trump = ChooseTrumpSuit(hand);
    const int high = ChanceOfHigh(hand, trump);
    const int low = ChanceOfLow(hand, trump);
    const int jack = ChanceOfJack(hand, trump);
    const int game = ChanceOfGame(hand, trump);

    int threshold = BidThreshold(style, leftBid, acrossBid, rightBid, ownScore, leftScore,
                                 acrossScore, rightScore);
    // Low skill blurs the judgement more: a threshold of 70 can land between 60 and 80, but only
    // between 67 and 73 from skill 3 up.
    threshold += skill <= 2 ? RandomRange(-10, 10) : RandomRange(-3, 3);

    const bool strong = Holds(hand, kRankAce, trump) || StyleOf(style) == 3;
    return SelectBid(BiddingPosition(leftBid, acrossBid, rightBid), threshold, strong, high, low,
                     jack, game, leftBid, acrossBid, rightBid, ownScore);
}

}  // namespace pallow
