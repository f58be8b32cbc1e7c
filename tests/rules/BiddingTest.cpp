/*
 * Checks how a computer seat bids and which bids the rules let through. ComputeBid picks a trump
 * suit, rates the hand's chances of high, low, jack and game in it, works out a threshold from
 * style, position and scores, shifts it by a random amount and hands all this to SelectBid, whose
 * bids have to pass IsAdmissibleBid. The first tests pin down these steps with tables; the later
 * ones run them together on many random deals. The rules are globals that the tests change, and
 * the random numbers come from one shared generator, so a test that needs a certain sequence seeds
 * it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "rules/Bidding.h"
#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TrumpChoice.h"

namespace pallow {
namespace {

using hand_text::HandOf;

// Marks a seat that has not bid yet, which is not the same as a pass of 0: a pass to the right
// makes the next seat second, while N leaves it first.
constexpr BidValue N = kBidNotYet;

class BiddingTest : public ::testing::Test {
  protected:
    // Each test starts from fresh scores, bids and rules. The fixed seed lets a test that draws
    // without seeding again repeat its draws.
    void SetUp() override {
        ResetGameState();
        ResetRules();
        SeedRandom(11);
    }
};

// The flags the bidding reads, apart from partners.
struct SmudgeRules {
    // The order of these fields matters: the tables below fill them by position, so {true, false,
    // true, false} means that smudge is allowed and the dealer may steal.
    bool smudgeAllowed = true;
    bool needFour = false;
    bool dealerSteal = false;
    bool positiveScore = false;
};

// Writes all four flags each time, so a table row inherits none from the row before. partners is
// left to the test.
void Apply(const SmudgeRules& r) {
    gRules.smudgeAllowed = r.smudgeAllowed;
    gRules.needFourForSmudge = r.needFour;
    gRules.dealerSteal = r.dealerSteal;
    gRules.positiveScoreForSmudge = r.positiveScore;
}

// Accepts a pass and the bids from two to five; one is not a bid in this game.
bool IsBid(int bid) { return bid == 0 || (bid >= 2 && bid <= 5); }

// Each pair holds the chance with partners first and without them second. The chances are ratings
// and may pass 100: four hearts with jack, king and ace give 128 for low with partners. In no row
// is a chance higher without partners than with them. A trump of -1 or 4 is no suit and has to
// give 0 for all four, even for a hand full of high spades.
TEST_F(BiddingTest, ChanceTablesWithAndWithoutPartners) {
    struct Case {
        const char* hand;
        int trump;
        int high[2], low[2], jack[2], game[2];  // with partners, without
    };
    const Case cases[] = {
        // Four trumps with jack, king and ace; a plain ten.
        {"AH KH JH 2H TS 5C", kHearts, {100, 100}, {128, 105}, {95, 93}, {109, 82}},
        // Ace, king, queen without the jack.
        {"QD KD AD 3D 9C TC", kDiamonds, {100, 100}, {126, 103}, {36, 33}, {112, 84}},
        // A lone king of trump.
        {"KS 2H 3H 4C 5C 6D", kSpades, {74, 67}, {35, 19}, {8, 7}, {30, 16}},
        // A lone jack with a plain nine.
        {"JC 9C 2S 3H 4D 5D", kClubs, {41, 25}, {43, 26}, {40, 14}, {38, 24}},
        // Six low trumps: the base tables' top rows.
        {"2S 3S 4S 5S 6S 7S", kSpades, {0, 0}, {132, 124}, {0, 0}, {95, 92}},
        // No trump at all: only the plain cards' game value remains.
        {"2H TH QH KD AD 5C", kSpades, {0, 0}, {0, 0}, {0, 0}, {25, 16}},
        {"QS 2H", kSpades, {55, 41}, {31, 17}, {6, 4}, {26, 14}},
        {"TS 2H", kSpades, {30, 15}, {25, 13}, {0, 0}, {28, 15}},
        {"9S 2H", kSpades, {0, 0}, {25, 13}, {0, 0}, {20, 10}},
        // Trump unnamed or not a suit.
        {"AS KS QS JS TS 2S", -1, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {"AS KS QS JS TS 2S", 4, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // alone serves both as the opposite of the partners rule and as the index into the
        // expected pairs.
        for (int alone = 0; alone < 2; ++alone) {
            SCOPED_TRACE(std::string(c.hand) + (alone ? " without partners" : " with partners"));
            gRules.partners = alone ? 0 : 1;
            const Hand h = HandOf(c.hand);
            EXPECT_EQ(ChanceOfHigh(h, c.trump), c.high[alone]);
            EXPECT_EQ(ChanceOfLow(h, c.trump), c.low[alone]);
            EXPECT_EQ(ChanceOfJack(h, c.trump), c.jack[alone]);
            EXPECT_EQ(ChanceOfGame(h, c.trump), c.game[alone]);
        }
    }
}

TEST_F(BiddingTest, CountingChancesAndPosition) {
    EXPECT_EQ(CountChancesAbove(70, 70, 69, 100, 0), 2);  // at the threshold counts
    EXPECT_EQ(CountChancesAbove(-5, 0, 0, 0, 0), 4);
    EXPECT_EQ(CountChancesAbove(101, 100, 100, 100, 100), 0);

    // The arguments are the bids to the left, across and to the right. The seats bid in the order
    // right, across, left, so the position is one more than the number of seats that have bid, and
    // a pass counts as having bid: (N, 3, 0) is third.
    EXPECT_EQ(BiddingPosition(N, N, N), 1);
    EXPECT_EQ(BiddingPosition(N, N, 0), 2);
    EXPECT_EQ(BiddingPosition(N, 3, 0), 3);
    EXPECT_EQ(BiddingPosition(2, 3, 0), 4);
    EXPECT_EQ(BiddingPosition(0, 0, 0), 4);
}

// The numbers can be followed from 70, the average first seat with partners. Conservative adds 10,
// aggressive takes 10 off and playing alone adds 5. One pass before the seat takes 6 off, two take
// 8 and three take 10. A three held by the partner raises the dealer to 85; alone, the same three
// belongs to a rival and the threshold is 75.
TEST_F(BiddingTest, ThresholdByStylePositionDangerAndPartners) {
    struct Case {
        const char* what;
        bool partners;
        int style;
        BidValue left, across, right;
        int own, leftScore, acrossScore, rightScore;
        int threshold;
    };
    // An opponent within three points of the target takes 8 off: at 8 of 11 points 70 becomes 62,
    // and at 10 of 11 the lone seat's 75 becomes 67. A conservative seat ignores this, and so does
    // an average one that is just as near itself, but an aggressive one still drops from 60 to 52.
    // With partners the seat across is no opponent and does not count.
    const Case cases[] = {
        {"average, alone, first", false, 2, N, N, N, 0, 0, 0, 0, 75},
        {"conservative, partners, first", true, 1, N, N, N, 0, 0, 0, 0, 80},
        {"aggressive, partners, first", true, 3, N, N, N, 0, 0, 0, 0, 60},
        {"second after a pass", true, 2, N, N, 0, 0, 0, 0, 0, 64},
        {"second after a bid", true, 2, N, N, 2, 0, 0, 0, 0, 70},
        {"third after passes", true, 2, N, 0, 0, 0, 0, 0, 0, 62},
        {"dealer, all passed", true, 2, 0, 0, 0, 0, 0, 0, 0, 60},
        {"dealer, high bid two", true, 2, 2, 0, 0, 0, 0, 0, 0, 64},
        {"dealer, partner holds three", true, 2, 0, 3, 0, 0, 0, 0, 0, 85},
        {"dealer, partner holds three, opponents near", true, 2, 0, 3, 0, 0, 9, 0, 9, 85},
        {"dealer alone, across holds three", false, 2, 0, 3, 0, 0, 0, 0, 0, 75},
        {"left near game", true, 2, N, N, N, 0, 8, 0, 8, 62},
        {"left near, own three short", true, 2, N, N, N, 8, 8, 0, 8, 70},
        {"left near, own three short, aggressive", true, 3, N, N, N, 8, 8, 0, 8, 52},
        {"left near, conservative", true, 1, N, N, N, 0, 8, 0, 8, 80},
        {"right near game", false, 2, N, N, N, 0, 0, 0, 10, 67},
        {"across near game, alone", false, 2, N, N, N, 0, 0, 9, 0, 67},
        {"across near game, partners", true, 2, N, N, N, 0, 0, 9, 0, 70},
        {"opponents four short", true, 2, N, N, N, 0, 7, 0, 7, 70},
        {"style out of range reads as the nearest", true, 9, N, N, N, 0, 0, 0, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gRules.partners = c.partners;
        EXPECT_EQ(BidThreshold(c.style, c.left, c.across, c.right, c.own, c.leftScore,
                               c.acrossScore, c.rightScore),
                  c.threshold);
    }
    // With a target of 21, 8 points are still far from winning and leave the 70 alone, while 18,
    // again three short, brings it down to 62.
    gRules.gameTo = 21;  // danger follows the game's target
    gRules.partners = 1;
    EXPECT_EQ(BidThreshold(2, N, N, N, 0, 8, 0, 8), 70);
    EXPECT_EQ(BidThreshold(2, N, N, N, 0, 18, 0, 18), 62);
}

// A bid must beat the highest one so far; the dealer, who bids last, may equal it under
// dealerSteal. A pass is refused when the other three have passed. A smudge must also meet its own
// conditions, and it does not escape them by equalling another smudge. own is the bidder's score.
TEST_F(BiddingTest, AdmissibleBids) {
    struct Case {
        const char* what;
        SmudgeRules rules;
        int bid;
        BidValue left, across, right;
        int own;
        bool admissible;
    };
    const SmudgeRules plain;
    const Case cases[] = {
        {"one is never a bid", plain, 1, N, N, N, 5, false},
        {"six is never a bid", plain, 6, N, N, N, 5, false},
        {"minus one", plain, -1, N, N, N, 5, false},
        {"not-yet is not a bid", plain, -2, N, N, N, 5, false},
        {"first seat passes", plain, 0, N, N, N, 0, true},
        {"first seat bids two", plain, 2, N, N, N, 0, true},
        {"first seat smudges", plain, 5, N, N, N, 0, true},
        {"must beat a three", plain, 3, N, N, 3, 0, false},
        {"four beats a three", plain, 4, N, N, 3, 0, true},
        {"dealer stuck may not pass", plain, 0, 0, 0, 0, 0, false},
        {"dealer stuck bids two", plain, 2, 0, 0, 0, 0, true},
        {"dealer may pass after a bid", plain, 0, 2, 0, 0, 0, true},
        {"dealer may not equal", plain, 3, 3, 0, 0, 0, false},
        {"dealer steals by equalling", {true, false, true, false}, 3, 3, 0, 0, 0, true},
        {"a steal still beats nothing less", {true, false, true, false}, 2, 3, 0, 0, 0, false},
        {"stuck dealer may not pass with steal", {true, false, true, false}, 0, 0, 0, 0, 0, false},
        {"smudge not allowed", {false, false, false, false}, 5, N, N, N, 3, false},
        {"smudge needs a four", {true, true, false, false}, 5, N, N, 3, 3, false},
        {"smudge after a four", {true, true, false, false}, 5, N, N, 4, 3, true},
        {"smudge needs a positive score", {true, false, false, true}, 5, N, N, N, 0, false},
        {"smudge with a positive score", {true, false, false, true}, 5, N, N, N, 1, true},
        {"equalling a smudge keeps the smudge rules",
         {true, false, true, true},
         5,
         5,
         0,
         0,
         0,
         false},
        {"equalling a smudge with a score", {true, false, true, true}, 5, 5, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.rules);
        EXPECT_EQ(IsAdmissibleBid(c.bid, c.left, c.across, c.right, c.own), c.admissible);
    }
}

// IsLegalBid takes the seat and reads the globals, while IsAdmissibleBid gets the bids and the
// score as arguments. Seat 4 has seats 1, 2 and 3 to its left, across and right, so the array
// elements have to be passed in that order. At a score of 0 only the computer's check holds the
// equalling smudge to the positive-score rule.
TEST_F(BiddingTest, ADealerEquallingASmudgeIsLegalForThePlayerButNotAdmissibleForTheComputer) {
    gRules.partners = 0;
    gRules.dealerSteal = 1;
    gRules.positiveScoreForSmudge = 1;
    gDealer = 4;
    gBids[1] = 5;  // seat 4's left
    gBids[2] = 0;
    gBids[3] = 0;
    gScores[1] = 4;
    gScores[4] = 0;
    EXPECT_TRUE(IsLegalBid(4, 5));
    EXPECT_FALSE(IsAdmissibleBid(5, gBids[1], gBids[2], gBids[3], gScores[4]));
    // Elsewhere the two agree.
    gScores[4] = 2;
    // With 2 points the score is positive, so the computer's check has nothing left to object to.
    EXPECT_TRUE(IsLegalBid(4, 5));
    EXPECT_TRUE(IsAdmissibleBid(5, gBids[1], gBids[2], gBids[3], gScores[4]));
    // Over a three the dealer may pass, steal with a three or bid four, and only the two is too
    // low. The pass is open because not all the others have passed.
    gBids[1] = 3;
    for (int bid : {0, 2, 3, 4}) {
        SCOPED_TRACE(bid);
        EXPECT_EQ(IsLegalBid(4, bid),
                  IsAdmissibleBid(bid, gBids[1], gBids[2], gBids[3], gScores[4]));
    }
}

// The chances are given directly, so the choice can be checked without finding a hand for it. The
// row called too weak sits one below each limit for a two, 64 under 65 and 56 under 57. The row
// with 84 just misses the 85 for a smudge and falls back to a four.
TEST_F(BiddingTest, SelectedBidsAgainstThreshold) {
    struct Case {
        const char* what;
        SmudgeRules rules;
        // When this is false, four and smudge are closed to the seat even with all chances at 100.
        bool strong;
        int high, low, jack, game;
        BidValue left, across, right;
        int own;
        BidValue bid;
    };
    const SmudgeRules plain;
    const SmudgeRules noSmudge{false, false, false, false};
    const SmudgeRules needFour{true, true, false, false};
    const SmudgeRules positive{true, false, false, true};
    const SmudgeRules steal{true, false, true, false};
    const SmudgeRules stealPositive{true, false, true, true};
    // The threshold is 70 throughout: smudge needs all four at 85, four all at 70, three of them at
    // 70, two at 65 or three at 57.
    const Case cases[] = {
        {"strong, all sure: smudge", plain, true, 100, 100, 100, 100, N, N, N, 0, 5},
        {"not strong: three at most", plain, false, 100, 100, 100, 100, N, N, N, 0, 3},
        {"smudge not allowed: four", noSmudge, true, 100, 100, 100, 100, N, N, N, 0, 4},
        {"no four bid yet: four", needFour, true, 100, 100, 100, 100, N, N, N, 0, 4},
        {"after a four: smudge", needFour, true, 100, 100, 100, 100, N, N, 4, 0, 5},
        {"no positive score: four", positive, true, 100, 100, 100, 100, N, N, N, 0, 4},
        {"positive score: smudge", positive, true, 100, 100, 100, 100, N, N, N, 1, 5},
        {"one chance short of smudge", plain, true, 84, 100, 100, 100, N, N, N, 0, 4},
        {"three at the threshold", plain, true, 100, 70, 70, 0, N, N, N, 0, 3},
        {"two at threshold minus 5", plain, true, 65, 65, 0, 0, N, N, N, 0, 2},
        {"three at threshold minus 13", plain, true, 57, 57, 57, 0, N, N, N, 0, 2},
        {"too weak", plain, true, 64, 56, 56, 0, N, N, N, 0, 0},
        // The chance rule for two never makes a two that is not admissible.
        {"two supported but not above a two", plain, true, 57, 57, 57, 0, N, N, 2, 0, 0},
        {"two supported, three bid: pass", plain, false, 100, 100, 100, 100, N, N, 3, 0, 0},
        {"third seat smudges over a three", plain, true, 100, 100, 100, 100, N, 0, 3, 0, 5},
        // The dealer takes the lowest bid that suffices.
        {"dealer, all passed: two", plain, true, 100, 100, 100, 100, 0, 0, 0, 0, 2},
        {"dealer stuck with nothing: two", plain, true, 0, 0, 0, 0, 0, 0, 0, 0, 2},
        {"dealer with nothing after a two: pass", plain, true, 0, 0, 0, 0, 2, 0, 0, 0, 0},
        {"dealer over a three: four", plain, true, 100, 100, 100, 100, 3, 0, 0, 0, 4},
        {"dealer steals a three", steal, true, 100, 100, 100, 100, 3, 0, 0, 0, 3},
        {"dealer not strong over a three", plain, false, 100, 100, 100, 100, 3, 0, 0, 0, 0},
        {"dealer over a four: smudge", needFour, true, 100, 100, 100, 100, 4, 0, 0, 0, 5},
        {"dealer may not steal a smudge without score", stealPositive, true, 100, 100, 100, 100, 5,
         0, 0, 0, 0},
        {"dealer steals a smudge with score", stealPositive, true, 100, 100, 100, 100, 5, 0, 0, 1,
         5},
        {"dealer stuck with steal: two", steal, true, 100, 100, 100, 100, 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.rules);
        // The position is derived from the same bids that go to SelectBid, so a row cannot
        // contradict itself.
        const int position = BiddingPosition(c.left, c.across, c.right);
        EXPECT_EQ(SelectBid(position, 70, c.strong, c.high, c.low, c.jack, c.game, c.left, c.across,
                            c.right, c.own),
                  c.bid);
    }
}

// Goes through the 16 combinations of the four flags with 400 random situations for each. It
// checks rules that must hold for whatever is drawn, not particular bids.
TEST_F(BiddingTest, EverySelectedBidIsAdmissibleAndTheStuckDealerBids) {
    const BidValue values[] = {N, 0, 2, 3, 4, 5};
    for (int flags = 0; flags < 16; ++flags) {
        Apply({(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0});
        for (int i = 0; i < 400; ++i) {
            // Bids as the bidding could have made them: the seats bid right, across, left in turn.
            const int done = RandomRange(0, 3);
            // Index 0 of values is N, so drawing from 1 to 5 gives a pass or a bid. With done at
            // 2, right and across get a value and left stays N.
            BidValue right = done >= 1 ? values[RandomRange(1, 5)] : N;
            BidValue across = done >= 2 ? values[RandomRange(1, 5)] : N;
            BidValue left = done >= 3 ? values[RandomRange(1, 5)] : N;
            const int own = RandomRange(-5, 10);
            // C++ does not fix the order in which function arguments are evaluated, so the draws
            // may land on different parameters with another compiler. The checks below do not
            // depend on it.
            const BidValue bid =
                SelectBid(BiddingPosition(left, across, right), RandomRange(40, 100),
                          RandomRange(0, 1), RandomRange(0, 130), RandomRange(0, 130),
                          RandomRange(0, 100), RandomRange(0, 130), left, across, right, own);
            ASSERT_TRUE(IsBid(bid));
            if (bid != kBidPass) {
                EXPECT_TRUE(IsAdmissibleBid(bid, left, across, right, own)) << bid;
            }
            // This is the stuck dealer. N is not 0, so seats that have yet to bid do not count as
            // passes here.
            if (left == 0 && across == 0 && right == 0) {
                EXPECT_NE(bid, kBidPass);
            }
        }
    }
}

// ComputeBid draws the trump's random start, then the jitter: a seeded run can be replayed.
TEST_F(BiddingTest, ComputedBidIsTheSelectionAtTheJitteredThreshold) {
    // Rebuilds the bid step by step and compares it with ComputeBid. Both must take the same draws
    // in the same order, so a draw added to ComputeBid or moved within it has to be repeated here.
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        // The deal and the situation use a seed of their own. The plain seed is then set twice
        // below, once for the rebuilt steps and once for ComputeBid, so that both start from the
        // same point.
        SeedRandom(seed * 977 + 3);
        gRules.partners = RandomRange(0, 1);
        Deck deck;
        // Seats count from 1, so element 0 is unused.
        Hand hands[5];
        ShuffleDeck(deck);
        DealHands(deck, hands[1], hands[2], hands[3], hands[4]);
        const Hand& hand = hands[1];
        const int skill = RandomRange(1, 4);
        const int style = RandomRange(1, 3);
        const int done = RandomRange(0, 3);
        const BidValue right = done >= 1 ? RandomRange(0, 4) : N;
        const BidValue across = done >= 2 ? RandomRange(0, 4) : N;
        const BidValue left = done >= 3 ? RandomRange(0, 4) : N;
        const int own = RandomRange(-3, 10), l = RandomRange(-3, 10), a = RandomRange(-3, 10),
                  r = RandomRange(-3, 10);

        SeedRandom(seed);
        const int trump = ChooseTrumpSuit(hand);
        const int jitter = RandomRange(skill <= 2 ? -10 : -3, skill <= 2 ? 10 : 3);
        const int threshold = BidThreshold(style, left, across, right, own, l, a, r) + jitter;
        // Either the ace of the chosen trump or the aggressive style opens the way to a four or a
        // smudge.
        const bool strong = HandHasRankOfSuit(hand, kRankAce, trump) || style == 3;
        const BidValue expected = SelectBid(BiddingPosition(left, across, right), threshold, strong,
                                            ChanceOfHigh(hand, trump), ChanceOfLow(hand, trump),
                                            ChanceOfJack(hand, trump), ChanceOfGame(hand, trump),
                                            left, across, right, own);

        SeedRandom(seed);
        EXPECT_EQ(ComputeBid(hand, skill, style, left, across, right, own, l, a, r), expected)
            << "seed " << seed;
    }
}

TEST_F(BiddingTest, JitterIsWiderForTheLowerSkills) {
    // Average style, alone, first to bid: a threshold of 75, with -3..3 at skill 3 and 4 and
    // -10..10 at skill 1 and 2. A three needs three chances at the threshold; neither hand is
    // strong.
    gRules.partners = 0;
    // At skill 1 and 2 the first hand may also fall to a two, the second to a pass (a threshold of
    // 83 or more leaves only 72 and 69 for the two's rule).
    struct Case {
        const char* hand;
        BidValue steady;
        std::set<int> wide;
    };
    // At skill 3 and 4 the threshold lies between 72 and 78. The first hand has 87, 93 and 82
    // above that and bids three; the second has at most 93 and 72 there and gets only a two. From
    // 83 up the first hand keeps just 87 and 93 and drops to two. At 69 or below the second has
    // 93, 69 and 72 at the threshold and reaches three.
    const Case cases[] = {
        {"8S JS QS KS AC KD", kBidThree, {kBidTwo, kBidThree}},          // chances 67, 87, 93, 82
        {"2S 7S JS QS 9H AH", kBidTwo, {kBidPass, kBidTwo, kBidThree}},  // chances 41, 93, 69, 72
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        const Hand hand = HandOf(c.hand);
        for (int skill = 1; skill <= 4; ++skill) {
            std::set<int> bids;
            for (std::uint64_t seed = 0; seed < 300; ++seed) {
                SeedRandom(seed);
                bids.insert(ComputeBid(hand, skill, 2, N, N, N, 0, 0, 0, 0));
            }
            // The whole set is compared, so each expected bid has to turn up at least once in the
            // 300 seeds; far fewer seeds could miss one.
            const std::set<int> expected = skill >= 3 ? std::set<int>{c.steady} : c.wide;
            EXPECT_EQ(bids, expected) << "skill " << skill;
        }
    }
}

TEST_F(BiddingTest, StuckDealerNeverPassesAndNoBidIsEverOne) {
    for (std::uint64_t seed = 0; seed < 600; ++seed) {
        SeedRandom(seed);
        gRules.partners = RandomRange(0, 1);
        gRules.smudgeAllowed = RandomRange(0, 1);
        gRules.needFourForSmudge = RandomRange(0, 1);
        gRules.dealerSteal = RandomRange(0, 1);
        gRules.positiveScoreForSmudge = RandomRange(0, 1);
        Deck deck;
        Hand hands[5];
        ShuffleDeck(deck);
        DealHands(deck, hands[1], hands[2], hands[3], hands[4]);
        const int skill = RandomRange(1, 4), style = RandomRange(1, 3);
        // Zeros for left, across and right mean that all three have passed, so a pass is not open
        // to this hand under any of the drawn rules.
        const BidValue stuck = ComputeBid(hands[1], skill, style, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_GE(stuck, kBidTwo);
        EXPECT_TRUE(IsBid(stuck));
        // As first bidder this hand may pass. Its score of 3 meets the positive-score rule
        // whenever that rule is drawn.
        const BidValue first = ComputeBid(hands[2], skill, style, N, N, N, 3, 3, 3, 3);
        EXPECT_TRUE(IsBid(first)) << first;
        EXPECT_TRUE(IsAdmissibleBid(first, N, N, N, 3));
    }
}

TEST_F(BiddingTest, ConservativeSeatWithoutTheAceOfTrumpNeverBidsFourOrSmudge) {
    // King to two of Spades: every chance high, yet no ace.
    const Hand noAce = HandOf("2S 3S TS JS QS KS");
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        SeedRandom(seed);
        const int skill = 1 + int(seed % 4);
        EXPECT_EQ(ComputeBid(noAce, skill, 1, N, N, N, 0, 0, 0, 0), kBidThree);
    }
    // The same hand played aggressively counts as strong.
    std::set<int> aggressive;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        SeedRandom(seed);
        aggressive.insert(ComputeBid(noAce, 1, 3, N, N, N, 0, 0, 0, 0));
    }
    // An aggressive seat is strong without the ace. Which of the two bids it makes depends on the
    // jitter, because a smudge asks for all four chances at a higher mark than a four does.
    EXPECT_EQ(aggressive, (std::set<int>{4, 5}));

    // Random deals: whenever the chosen trump's ace is missing, no four or smudge.
    for (std::uint64_t seed = 0; seed < 600; ++seed) {
        SeedRandom(seed + 10000);
        Deck deck;
        Hand hands[5];
        ShuffleDeck(deck);
        DealHands(deck, hands[1], hands[2], hands[3], hands[4]);
        // Seeding alike before both calls makes ChooseTrumpSuit return the suit that ComputeBid
        // will settle on, since choosing the trump is the first thing it draws for.
        SeedRandom(seed);
        const int trump = ChooseTrumpSuit(hands[1]);
        SeedRandom(seed);
        const BidValue bid = ComputeBid(hands[1], 4, 1, N, N, N, 0, 0, 0, 0);
        if (!HandHasRankOfSuit(hands[1], kRankAce, trump)) {
            EXPECT_LT(bid, kBidFour);
        }
    }
}

// Shows each smudge rule turning a sure smudge into a four. The smudge is sure because an average
// lone seat's 75 plus a jitter of 10 makes 85, and a smudge asks for 15 more, which is 100.
TEST_F(BiddingTest, SmudgeRulesHoldForComputedBids) {
    // Every chance at 100 or more: a smudge at any threshold up to 85 (Average and Aggressive).
    const Hand best = HandOf("AS KS QS JS TS 2S");
    struct Case {
        const char* what;
        SmudgeRules rules;
        BidValue right;
        int own;
        BidValue bid;
    };
    const Case cases[] = {
        {"smudge", {}, N, 0, 5},
        {"smudge not allowed", {false, false, false, false}, N, 0, 4},
        {"no four bid yet", {true, true, false, false}, N, 0, 4},
        {"no four bid, a three", {true, true, false, false}, 3, 0, 4},
        {"after a four", {true, true, false, false}, 4, 0, 5},
        {"score not positive", {true, false, false, true}, N, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.rules);
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            SeedRandom(seed);
            // The seed also varies the skill from 1 to 4 and the style between 2 and 3. Style 1 is
            // left out: its threshold of 80 with partners could rise to 90 and put the smudge mark
            // at 105.
            EXPECT_EQ(ComputeBid(best, 1 + int(seed % 4), 2 + int(seed % 2), N, N, c.right, c.own,
                                 0, 0, 0),
                      c.bid);
        }
    }
}

}  // namespace
}  // namespace pallow
