/*
 * Checks the helpers for cards, hands, tricks and seats against small tables and positions built
 * by hand. Cards are plain integers, thirteen to a suit, with -1 for no card. Some queries also
 * depend on global state such as trump and the current trick number, so the fixture resets that
 * state before each test and a test sets only what it needs. Values out of range are tried next to
 * good ones, because the helpers answer them with a fixed result.
 */
#include <gtest/gtest.h>

#include "rules/Cards.h"
#include "rules/GameState.h"

namespace pallow {
namespace {

class CardsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameState(); }
};

TEST_F(CardsTest, CardQueriesGiveNoneForEmptyAndInvalidValues) {
    struct Case {
        int card;
        int suit;
        int rank;
        bool valid;
    };
    // A card is suit * 13 + rank, so 38 = 2 * 13 + 12 is the ace of the third suit. -1 counts as
    // valid although it has no suit or rank; 52 is the first value past the deck.
    const Case cases[] = {
        {-1, -1, -1, true},   {0, 0, 0, true},       {12, 0, 12, true},   {13, 1, 0, true},
        {38, 2, 12, true},    {51, 3, 12, true},     {52, -1, -1, false}, {-2, -1, -1, false},
        {127, -1, -1, false}, {-128, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(CardSuit(c.card), c.suit);
        EXPECT_EQ(CardRank(c.card), c.rank);
        EXPECT_EQ(IsValidCard(c.card), c.valid);
    }
    EXPECT_EQ(MakeCard(kRankJack, kHearts), 22);
    EXPECT_EQ(MakeCard(kRankJack, 255), -1);  // "jack of trump" while trump is unnamed
    EXPECT_TRUE(IsDiamond(51));
    EXPECT_FALSE(IsSpade(-1));
    EXPECT_FALSE(IsClub(52));
}

TEST_F(CardsTest, TrumpTestFollowsTheNamedSuitOnly) {
    // Card 0 belongs to suit 0, so an unnamed trump must not be mistaken for that suit.
    EXPECT_FALSE(IsTrump(0));  // unnamed
    gTrump = kClubs;
    // Clubs start at 2 * 13 = 26, and 25 is the last Heart, so the pair tests the suit's lower
    // edge.
    EXPECT_TRUE(IsTrump(26));
    EXPECT_FALSE(IsTrump(25));
    EXPECT_FALSE(IsTrump(kNoCard));
}

TEST_F(CardsTest, GamePointsByRank) {
    EXPECT_EQ(CardGamePoints(MakeCard(kRankTen, kSpades)), 10);
    EXPECT_EQ(CardGamePoints(MakeCard(kRankJack, kHearts)), 1);
    EXPECT_EQ(CardGamePoints(MakeCard(kRankQueen, kClubs)), 2);
    EXPECT_EQ(CardGamePoints(MakeCard(kRankKing, kDiamonds)), 3);
    EXPECT_EQ(CardGamePoints(MakeCard(kRankAce, kSpades)), 4);
    EXPECT_EQ(CardGamePoints(MakeCard(7, kSpades)), 0);
    EXPECT_EQ(CardGamePoints(kNoCard), 0);
}

TEST_F(CardsTest, HandCountingAndSearching) {
    Hand h = {40, 3, kNoCard, 15, 12, 44};
    SortHand(h);
    // An empty slot is -1 and therefore sorts to the front, which puts the five cards in slots 1
    // to 5.
    EXPECT_EQ(h, (Hand{kNoCard, 3, 12, 15, 40, 44}));
    EXPECT_EQ(CountCards(h), 5);
    EXPECT_EQ(CountCardsOfSuit(h, kSpades), 2);
    EXPECT_EQ(CountCardsOfSuit(h, kClubs), 0);
    // Both ends of the range count: the ace, 12, is the upper limit itself and the only card
    // found.
    EXPECT_EQ(CountCardsInRange(h, MakeCard(kRankQueen, kSpades), MakeCard(kRankAce, kSpades)), 1);
    EXPECT_EQ(CountCardsOfRank(h, 2), 1);  // the four of Hearts
    EXPECT_TRUE(HandHasCard(h, 44));
    // An empty slot is not a card the hand has, though FindCardSlot below does find that slot when
    // asked for kNoCard.
    EXPECT_FALSE(HandHasCard(h, kNoCard));
    EXPECT_TRUE(HandHasRankOfSuit(h, 12, kSpades));
    EXPECT_EQ(FindCardSlot(h, 40), 4);
    // A card that is missing gives 6, the hand's size, while the searches by suit give -1. Callers
    // must test for the right one.
    EXPECT_EQ(FindCardSlot(h, 41), 6);
    EXPECT_EQ(FindCardSlot(h, kNoCard), 0);
    EXPECT_EQ(FirstSlotOfSuit(h, kSpades), 1);
    EXPECT_EQ(LastSlotOfSuit(h, kSpades), 2);
    EXPECT_EQ(FirstSlotOfSuit(h, kClubs), -1);
    EXPECT_EQ(LastCardSlot(h), 5);
}

TEST_F(CardsTest, InvalidAndEmptyHands) {
    Hand empty;
    ClearHand(empty);
    EXPECT_TRUE(IsHandValid(empty));
    EXPECT_EQ(CountCards(empty), 0);
    EXPECT_EQ(LastCardSlot(empty), -1);

    Hand bad = {1, 2, 60, 4, 5, 6};
    EXPECT_FALSE(IsHandValid(bad));
    // The single value 60 lies beyond the deck and spoils the whole hand: none of the five good
    // cards is counted.
    EXPECT_EQ(CountCards(bad), 0);
    EXPECT_EQ(FindCardSlot(bad, 1), 0);
    Hand untouched = {7, 8, 9, 10, 11, 12};
    // An invalid source is refused as a whole, so the target keeps its old cards.
    CopyHand(bad, untouched);
    EXPECT_EQ(untouched, (Hand{7, 8, 9, 10, 11, 12}));
    SortHand(bad);  // left alone
    EXPECT_EQ(bad, (Hand{1, 2, 60, 4, 5, 6}));
}

TEST_F(CardsTest, TrickQueries) {
    Trick t;
    ClearTrick(t);
    // A trick is indexed by seat, 1 to 4. Seat 1 has not played yet.
    t[2] = 40;
    t[3] = 45;
    t[4] = 5;
    EXPECT_EQ(CountCardsInTrick(t), 3);
    EXPECT_EQ(CountUnplayedInTrick(t), 1);
    EXPECT_EQ(SeatWithHighestOfSuit(t, kDiamonds), 3);
    // Seats start at 1, so 0 can mean that nobody played the suit.
    EXPECT_EQ(SeatWithHighestOfSuit(t, kHearts), 0);
    EXPECT_TRUE(TrickHasSuit(t, kSpades));
    EXPECT_TRUE(TrickHasCard(t, 45));
    EXPECT_FALSE(TrickHasCard(t, kNoCard));
    EXPECT_EQ(TrickCardOf(t, 1), kNoCard);
    EXPECT_EQ(TrickCardOf(t, 9), kNoCard);
}

TEST_F(CardsTest, PlayedCardsAreFoundUpToTheCurrentTrick) {
    gTricks[0][1] = 7;
    gTricks[2][3] = 9;
    // The current trick is included in the search and later ones are not, so card 9 in trick 2
    // counts only once the number reaches 2.
    gTrickNumber = 1;
    EXPECT_TRUE(IsCardPlayed(7));
    EXPECT_FALSE(IsCardPlayed(9));
    gTrickNumber = 2;
    EXPECT_TRUE(IsCardPlayed(9));
}

TEST_F(CardsTest, SeatArithmeticStaysInRange) {
    EXPECT_EQ(NextSeat(4), 1);
    EXPECT_EQ(NextSeat(1), 2);
    EXPECT_EQ(PreviousSeat(1), 4);
    EXPECT_EQ(PreviousSeat(3), 2);
    EXPECT_EQ(PartnerSeat(1), 3);
    EXPECT_EQ(PartnerSeat(2), 4);
    EXPECT_EQ(PartnerSeat(4), 2);
    EXPECT_EQ(TeamOfSeat(3), 0);
    EXPECT_EQ(TeamOfSeat(4), 1);
    // Unlike the seat steps, the team lookup does not fold 0 into seat 4; it gives -1.
    EXPECT_EQ(TeamOfSeat(0), -1);
    for (int s : {0, 5, 200, -3}) {
        EXPECT_TRUE(IsValidSeat(NextSeat(s)));
        EXPECT_TRUE(IsValidSeat(PreviousSeat(s)));
        EXPECT_TRUE(IsValidSeat(PartnerSeat(s)));
    }
}

TEST_F(CardsTest, SeatStepsFoldAnySeatByItsRemainderModFour) {
    // A seat outside 1..4 counts as the seat it equals modulo 4 (0 is seat 4, 5 is seat 1), also
    // below zero and at the far end of int.
    struct Row {
        int seat, folded, next, previous, partner;
    };
    // For example -6 + 8 = 2, so -6 is seat 2. The largest int is 3 modulo 4, and its next seat is
    // 4; adding 1 before folding would overflow.
    const Row rows[] = {
        {1, 1, 2, 4, 3},  {2, 2, 3, 1, 4},   {3, 3, 4, 2, 1},   {4, 4, 1, 3, 2},
        {0, 4, 1, 3, 2},  {5, 1, 2, 4, 3},   {-1, 3, 4, 2, 1},  {-3, 1, 2, 4, 3},
        {-6, 2, 3, 1, 4}, {200, 4, 1, 3, 2}, {255, 3, 4, 2, 1}, {2147483647, 3, 4, 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seat);
        EXPECT_EQ(FoldSeat(r.seat), r.folded);
        EXPECT_EQ(NextSeat(r.seat), r.next);
        EXPECT_EQ(PreviousSeat(r.seat), r.previous);
        EXPECT_EQ(PartnerSeat(r.seat), r.partner);
    }
}

TEST_F(CardsTest, GamePhaseReadsAsSignedByte) {
    // Read as signed, game over is -1 and sorts below the idle phase, while 30 for play is
    // unchanged.
    gGamePhase = kPhaseGameOver;
    EXPECT_EQ(SignedGamePhase(), -1);
    EXPECT_LT(SignedGamePhase(), static_cast<int>(kPhaseIdle));
    gGamePhase = kPhasePlay;
    EXPECT_EQ(SignedGamePhase(), 30);
}

TEST_F(CardsTest, ResetGivesStartingValues) {
    // These are moved off their starting values first, so that the reset has something to undo.
    gTrump = 2;
    gBids[3] = 4;
    gGameMode = kNetworkMode;
    ResetGameState();
    EXPECT_EQ(gTrump, kTrumpNone);
    EXPECT_EQ(gBids[3], kBidNotYet);
    EXPECT_EQ(gGameMode, kSoloMode);
    EXPECT_EQ(gTutorCard, -1);
    EXPECT_EQ(gHands[2][0], kNoCard);
}

}  // namespace
}  // namespace pallow
