/*
 * Checks what the rules code learns from finished tricks: suits a seat has run out of, cards
 * thrown off, and the count and rank span seen in a suit. Tricks built from card text go to
 * RememberTrick with the leading seat, and the results are read from the global gCardMemory.
 * Pushing and popping save and restore that global through a bounded stack tracked by
 * gCardMemoryDepth. Bids, trump, rules and telepathy flags are globals too, so the fixture resets
 * them before a test changes any.
 */
#include <gtest/gtest.h>

#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/Rules.h"
#include "rules/Telepathy.h"

namespace pallow {
namespace {

using hand_text::CardOf;

class CardMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        // Spades as trump makes 2S in the sample tricks a trump card, not a throw-off. With all
        // four seats passed, a throw-off counts as a non-bidder's signal unless a test sets a bid
        // first.
        gTrump = kSpades;
        for (int s = 1; s <= 4; ++s) gBids[s] = kBidPass;
    }

    // Seats 1..4 in order.
    static Trick TrickOf(const char* s1, const char* s2, const char* s3, const char* s4) {
        // Slot 0 stays empty because tricks are indexed by seat number and seats start at 1.
        return Trick{kNoCard, CardOf(s1), CardOf(s2), CardOf(s3), CardOf(s4)};
    }
};

TEST_F(CardMemoryTest, ResetGivesNewHandValuesEmptiesTheStackAndClearsTelepathy) {
    // Dirties the memory, the stack and a flag first, so the checks below can't pass merely
    // because nothing had been set.
    RememberTrick(TrickOf("5H", "KH", "2S", "7C"), 1);
    ASSERT_TRUE(PushCardMemory());
    ASSERT_TRUE(PushCardMemory());
    SetTelepathyFlag(3);
    ResetCardMemory();

    EXPECT_EQ(gCardMemoryDepth, 0);
    EXPECT_FALSE(PopCardMemory());
    for (int seat = 0; seat < 5; ++seat) {
        EXPECT_EQ(gCardMemory.lastOffSuitCard[seat], kNoCard);
        EXPECT_EQ(gTelepathyPlayed[seat], 0) << seat;
        for (int suit = 0; suit < 4; ++suit) {
            EXPECT_EQ(gCardMemory.voidInSuit[seat][suit], 0);
            // The start values sit outside the real ranks: -1 is below a two (rank 0) and
            // kRankAboveAll is above an ace, so the first card seen in a suit replaces both ends.
            EXPECT_EQ(gCardMemory.nonBidderOffSuitRank[seat][suit], -1);
        }
    }
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_EQ(gCardMemory.highestRankSeen[suit], -1);
        EXPECT_EQ(gCardMemory.lowestRankSeen[suit], kRankAboveAll);
        EXPECT_EQ(gCardMemory.cardsSeen[suit], 0);
    }
}

TEST_F(CardMemoryTest, TrumpingDoesNotShowAVoidButThrowingOffDoes) {
    gBids[4] = kBidTwo;
    SetTelepathyFlag(2);
    // Hearts led by seat 1: seat 2 follows, seat 3 trumps, seat 4 (bid 2) throws a Club.
    RememberTrick(TrickOf("5H", "KH", "2S", "7C"), 1);

    // Remembering a trick also clears the telepathy flags, including the one just set for seat 2.
    EXPECT_EQ(gTelepathyPlayed[2], 0);
    EXPECT_FALSE(IsSeatVoid(2, kHearts));
    EXPECT_FALSE(IsSeatVoid(3, kHearts));
    EXPECT_TRUE(IsSeatVoid(4, kHearts));
    EXPECT_FALSE(IsSeatVoid(1, kHearts));  // the leader shows nothing
    EXPECT_EQ(gCardMemory.lastOffSuitCard[3], kNoCard);
    EXPECT_EQ(gCardMemory.lastOffSuitCard[4], CardOf("7C"));
    // Seat 4 bid, so its throw-off is not a non-bidder's signal.
    for (int suit = 0; suit < 4; ++suit) EXPECT_EQ(gCardMemory.nonBidderOffSuitRank[4][suit], -1);

    // 5H and KH make two Hearts, while 2S and 7C add one card each. The trumping card is counted
    // under its own suit.
    EXPECT_EQ(gCardMemory.cardsSeen[kHearts], 2);
    EXPECT_EQ(gCardMemory.cardsSeen[kSpades], 1);
    EXPECT_EQ(gCardMemory.cardsSeen[kClubs], 1);
    EXPECT_EQ(gCardMemory.cardsSeen[kDiamonds], 0);
    EXPECT_EQ(gCardMemory.highestRankSeen[kHearts], kRankKing);
    // Ranks count from 0 for a two, so the five of Hearts is rank 3. The lone 2S gives Spades 0 as
    // both highest and lowest.
    EXPECT_EQ(gCardMemory.lowestRankSeen[kHearts], 3);
    EXPECT_EQ(gCardMemory.highestRankSeen[kSpades], 0);
    EXPECT_EQ(gCardMemory.lowestRankSeen[kSpades], 0);
    EXPECT_EQ(gCardMemory.highestRankSeen[kDiamonds], -1);
    EXPECT_EQ(gCardMemory.lowestRankSeen[kDiamonds], kRankAboveAll);

    // Diamonds led by seat 4: seat 2, which passed, throws the queen of Clubs.
    RememberTrick(TrickOf("3D", "QC", "JD", "9D"), 4);
    // The 9D from seat 4 is the led card here, so QC from seat 2 shows a void in Diamonds. The
    // signal is filed under the suit thrown, Clubs, and not under the suit led.
    EXPECT_TRUE(IsSeatVoid(2, kDiamonds));
    EXPECT_EQ(gCardMemory.lastOffSuitCard[2], CardOf("QC"));
    EXPECT_EQ(gCardMemory.nonBidderOffSuitRank[2][kClubs], kRankQueen);
    EXPECT_EQ(gCardMemory.nonBidderOffSuitRank[2][kDiamonds], -1);
    EXPECT_EQ(gCardMemory.cardsSeen[kClubs], 2);
    EXPECT_EQ(gCardMemory.highestRankSeen[kClubs], kRankQueen);
    // The seven of Clubs from the first trick (rank 5) remains the lowest after the queen arrives,
    // so the span builds up across tricks.
    EXPECT_EQ(gCardMemory.lowestRankSeen[kClubs], 5);
    EXPECT_EQ(gCardMemory.lowestRankSeen[kDiamonds], 1);
    EXPECT_EQ(gCardMemory.highestRankSeen[kDiamonds], kRankJack);
}

TEST_F(CardMemoryTest, APlainCardOnATrumpLeadShowsAVoidInTrump) {
    // Seat 2 leads QS, so the 9H from seat 1 can't be a trump-in. It shows a void in Spades and,
    // as seat 1 passed, records rank 7 in Hearts.
    RememberTrick(TrickOf("9H", "QS", "3S", "AS"), 2);
    EXPECT_TRUE(IsSeatVoid(1, kSpades));
    EXPECT_FALSE(IsSeatVoid(3, kSpades));
    EXPECT_FALSE(IsSeatVoid(4, kSpades));
    EXPECT_EQ(gCardMemory.nonBidderOffSuitRank[1][kHearts], 7);
}

TEST_F(CardMemoryTest, PushRememberPopRestoresTheMemoryExactly) {
    RememberTrick(TrickOf("5H", "KH", "2S", "7C"), 1);
    const CardMemory before = gCardMemory;
    ASSERT_TRUE(PushCardMemory());
    EXPECT_EQ(gCardMemoryDepth, 1);
    RememberTrick(TrickOf("3D", "QC", "JD", "9D"), 4);
    // Proves that the second trick really altered the memory. Otherwise the equality after the pop
    // would show nothing.
    ASSERT_NE(gCardMemory, before);
    ASSERT_TRUE(PopCardMemory());
    EXPECT_EQ(gCardMemory, before);
    EXPECT_EQ(gCardMemoryDepth, 0);
}

TEST_F(CardMemoryTest, TheStackRefusesAnEighthPushAndAPopWhenEmpty) {
    CardMemory pushed[kCardMemoryStackSize];
    for (int i = 0; i < kCardMemoryStackSize; ++i) {
        // A different Clubs count at each level makes a pop that returns the wrong copy visible.
        gCardMemory.cardsSeen[kClubs] = static_cast<std::int16_t>(i);
        pushed[i] = gCardMemory;
        ASSERT_TRUE(PushCardMemory()) << i;
    }
    // Marks the live memory with a value that was never saved, so a refused push can be seen to
    // leave both memory and depth alone.
    gCardMemory.cardsSeen[kClubs] = 99;
    EXPECT_FALSE(PushCardMemory());
    EXPECT_EQ(gCardMemoryDepth, kCardMemoryStackSize);
    EXPECT_EQ(gCardMemory.cardsSeen[kClubs], 99);
    // Copies come back last in, first out. The first pop replaces the 99 with the last saved
    // count.
    for (int i = kCardMemoryStackSize - 1; i >= 0; --i) {
        ASSERT_TRUE(PopCardMemory());
        EXPECT_EQ(gCardMemory, pushed[i]);
    }
    const CardMemory last = gCardMemory;
    EXPECT_FALSE(PopCardMemory());
    EXPECT_EQ(gCardMemoryDepth, 0);
    EXPECT_EQ(gCardMemory, last);

    // A depth that is out of range in either direction is refused too.
    for (std::int16_t depth :
         {std::int16_t(-1), std::int16_t(8), std::int16_t(-32768), std::int16_t(300)}) {
        // Sets the depth directly, since pushes and pops alone can't reach these values. Both
        // calls must refuse without pulling the depth back into range.
        gCardMemoryDepth = depth;
        EXPECT_FALSE(PushCardMemory()) << depth;
        EXPECT_FALSE(PopCardMemory()) << depth;
        EXPECT_EQ(gCardMemoryDepth, depth);
    }
}

TEST_F(CardMemoryTest, OpponentsVoidCountsThePartnerOnlyWithoutPartners) {
    gCardMemory.voidInSuit[2][kHearts] = 1;
    gCardMemory.voidInSuit[4][kHearts] = 1;
    gRules.partners = 1;
    // With partners, seats 1 and 3 both face seats 2 and 4, which are marked void. Seat 2 faces 1
    // and 3, which are not.
    EXPECT_TRUE(AreOpponentsVoid(1, kHearts));
    EXPECT_TRUE(AreOpponentsVoid(3, kHearts));
    EXPECT_FALSE(AreOpponentsVoid(2, kHearts));
    gRules.partners = 0;
    // Without partners seat 3 is an opponent of seat 1 as well, so the answer stays false until
    // seat 3 is void too.
    EXPECT_FALSE(AreOpponentsVoid(1, kHearts));
    gCardMemory.voidInSuit[3][kHearts] = 1;
    EXPECT_TRUE(AreOpponentsVoid(1, kHearts));
    EXPECT_FALSE(AreOpponentsVoid(1, kClubs));
}

TEST_F(CardMemoryTest, SeatsAndSuitsOutOfRangeReadNothingAndChangeNothing) {
    // Marks the whole table void, slot 0 included, so a false answer below comes from the range
    // check and not from an empty entry.
    for (auto& row : gCardMemory.voidInSuit) row.fill(1);
    for (int seat : {0, 5, -1, 255, 1000}) {
        EXPECT_FALSE(IsSeatVoid(seat, kHearts)) << seat;
        EXPECT_FALSE(AreOpponentsVoid(seat, kHearts)) << seat;
    }
    for (int suit : {-1, 4, 255}) {
        EXPECT_FALSE(IsSeatVoid(1, suit)) << suit;
        EXPECT_FALSE(AreOpponentsVoid(1, suit)) << suit;
    }

    ResetCardMemory();
    const CardMemory fresh = gCardMemory;
    const Trick trick = TrickOf("5H", "KH", "2S", "7C");
    for (int leader : {0, 5, -1, 200}) {
        // Set again on each pass because RememberTrick clears the flag even when it rejects the
        // leader and leaves the memory unchanged.
        SetTelepathyFlag(2);
        RememberTrick(trick, leader);
        EXPECT_EQ(gCardMemory, fresh) << leader;
        EXPECT_EQ(gTelepathyPlayed[2], 0);
    }
}

TEST_F(CardMemoryTest, SeatsThatHaveNotPlayedAreLeftOut) {
    Trick partial = TrickOf("5H", "KH", "2S", "7C");
    partial[4] = kNoCard;
    RememberTrick(partial, 1);
    EXPECT_EQ(gCardMemory.cardsSeen[kHearts] + gCardMemory.cardsSeen[kSpades] +
                  gCardMemory.cardsSeen[kClubs],
              3);
    // An empty slot is no evidence of a void, though seat 4 did not follow Hearts.
    EXPECT_FALSE(IsSeatVoid(4, kHearts));
    partial[1] = kNoCard;  // nothing led: nothing to remember
    const CardMemory before = gCardMemory;
    RememberTrick(partial, 1);
    EXPECT_EQ(gCardMemory, before);
}

}  // namespace
}  // namespace pallow
