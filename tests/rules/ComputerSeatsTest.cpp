/*
 * Checks the bid, trump and card that each computer seat chooses from the global game state. The
 * bid and play tests work by comparison: they fill the globals at random, seed the generator, call
 * the underlying chooser with arguments worked out here, then seed again with the same number and
 * expect the per-seat function to answer alike. The other tests set up states whose answer is
 * known beforehand.
 */
#include <gtest/gtest.h>

#include "rules/Bidding.h"
#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/PlayChoice.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/Telepathy.h"
#include "rules/TrumpChoice.h"

namespace pallow {
namespace {

using hand_text::HandOf;

class ComputerSeatsTest : public ::testing::Test {
  protected:
    // Hands, scores, rules and card memory are globals that outlive a test, so without these
    // resets one test's values would leak into the next.
    void SetUp() override {
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        SeedRandom(5);
    }

    static void DealRandomHands() {
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    }
};

BidValue SeatBid(int seat) {
    switch (seat) {
        case 1:
            return ComputerBidSeat1();
        case 2:
            return ComputerBidSeat2();
        case 3:
            return ComputerBidSeat3();
        case 4:
            return ComputerBidSeat4();
        default:
            return ComputerBid(seat);
    }
}

// The bid is ComputeBid of the seat's own view: left is the next seat clockwise, right the one
// before; with partners the scores are its team's total and the other team's.
TEST_F(ComputerSeatsTest, BidsSeeTheOthersFromTheSeat) {
    for (int round = 0; round < 400; ++round) {
        SeedRandom(round + 100);
        gRules.partners = round % 2;
        DealRandomHands();
        for (int s = 1; s <= 4; ++s) {
            gBids[s] = static_cast<BidValue>(RandomRange(-2, 5));
            gScores[s] = static_cast<std::int16_t>(RandomRange(-5, 10));
            gSkills[s] = static_cast<std::uint8_t>(RandomRange(1, 4));
            gStyles[s] = static_cast<std::uint8_t>(RandomRange(1, 3));
        }
        // The loop above starts at seat 1, but with partners element 0 holds the total of seats 1
        // and 3, so it needs a value too.
        gScores[0] = static_cast<std::int16_t>(RandomRange(-5, 10));
        const int seat = RandomRange(1, 4);
        // Steps of one, two and three seats clockwise, wrapping from 4 to 1: seat 3 gets left 4,
        // across 1 and right 2.
        const int left = seat % 4 + 1, across = (seat + 1) % 4 + 1, right = (seat + 2) % 4 + 1;
        int own, l, a, r;
        if (gRules.partners) {
            const int team = (seat == 1 || seat == 3) ? 0 : 1;
            own = a = gScores[team];
            l = r = gScores[1 - team];
        } else {
            own = gScores[seat], l = gScores[left], a = gScores[across], r = gScores[right];
        }
        SeedRandom(round);
        const BidValue expected =
            ComputeBid(gHands[seat], gSkills[seat], gStyles[seat], gBids[left], gBids[across],
                       gBids[right], own, l, a, r);
        // The choice may draw random numbers, so each call must start from the same seed;
        // otherwise the second would continue the sequence and could differ although both see the
        // same state.
        SeedRandom(round);
        EXPECT_EQ(SeatBid(seat), expected) << "round " << round << " seat " << seat;
        SeedRandom(round);
        EXPECT_EQ(ComputerBid(seat), expected);
    }
}

TEST_F(ComputerSeatsTest, SmudgeNeedsThePositiveScoreOfTheSeatsOwnSide) {
    gRules.positiveScoreForSmudge = 1;
    for (int s = 1; s <= 4; ++s) {
        gHands[s] = HandOf("AS KS QS JS TS 2S");
        gStyles[s] = 3;
        gSkills[s] = 4;
    }
    // With partners seats 1 and 3 play on team 0's total, 2 and 4 on team 1's; elements 3 and 4
    // are not scores then and must not be read.
    gRules.partners = 1;
    gScores[0] = 0;
    gScores[1] = 5;
    // Values that would turn the answer round if a seat read its own element: seat 3 would see 7
    // and smudge, seat 4 would see -4 and stop at four.
    gScores[3] = 7;
    gScores[4] = -4;
    EXPECT_EQ(ComputerBid(1), kBidFour);
    EXPECT_EQ(ComputerBid(3), kBidFour);
    EXPECT_EQ(ComputerBid(2), kBidSmudge);
    EXPECT_EQ(ComputerBid(4), kBidSmudge);
    // Alone every seat plays on its own score.
    gRules.partners = 0;
    gScores[1] = 0;
    gScores[2] = 3;
    gScores[3] = 7;
    gScores[4] = 0;
    EXPECT_EQ(ComputerBid(1), kBidFour);
    EXPECT_EQ(ComputerBid(2), kBidSmudge);
    EXPECT_EQ(ComputerBid(3), kBidSmudge);
    EXPECT_EQ(ComputerBid(4), kBidFour);
}

TEST_F(ComputerSeatsTest, TheDealerSeesTheOthersBids) {
    // Seat 2 deals; seats 3, 4 and 1 have bid. Seat 3 is seat 2's left, seat 1 its right.
    gHands[2] = HandOf("2H 5H 8C 9D 3S 4S");
    gBids[3] = kBidPass;
    gBids[4] = kBidPass;
    gBids[1] = kBidPass;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(ComputerBidSeat2(), kBidTwo);  // stuck
    }
    // With a bid of three on the table the dealer is no longer forced to take the contract, and
    // the same weak hand passes.
    gBids[1] = kBidThree;
    EXPECT_EQ(ComputerBidSeat2(), kBidPass);
}

TEST_F(ComputerSeatsTest, TrumpIsTheSeatsOwnStrongestSuit) {
    gHands[1] = HandOf("AS KS QS 2H 3C 4D");
    gHands[2] = HandOf("AH KH QH 2S 3C 4D");
    gHands[3] = HandOf("AC KC QC 2H 3S 4D");
    gHands[4] = HandOf("AD KD QD 2H 3C 4S");
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(ComputerTrumpSeat1(), kSpades);
        EXPECT_EQ(ComputerTrumpSeat2(), kHearts);
        EXPECT_EQ(ComputerTrumpSeat3(), kClubs);
        EXPECT_EQ(ComputerTrumpSeat4(), kDiamonds);
    }
    ClearHand(gHands[3]);
    EXPECT_EQ(ComputerTrump(3), -1);
}

TEST_F(ComputerSeatsTest, SeatsOutOfRangeGiveNothing) {
    // Index 0 exists in this array, so a stray write for seat 0 would pass unnoticed; the known
    // value lets the check after the loop catch it.
    gLastTactic[0] = 0;
    for (int seat : {0, 5, -1, 255}) {
        EXPECT_EQ(ComputerBid(seat), kBidNotYet) << seat;
        EXPECT_EQ(ComputerTrump(seat), -1) << seat;
        EXPECT_EQ(ComputerPlay(seat), -1) << seat;
    }
    EXPECT_EQ(gLastTactic[0], 0);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(gTelepathyPlayed[s], 0);
}

int SeatPlay(int seat) {
    switch (seat) {
        case 1:
            return ComputerPlaySeat1();
        case 2:
            return ComputerPlaySeat2();
        case 3:
            return ComputerPlaySeat3();
        default:
            return ComputerPlaySeat4();
    }
}

TEST_F(ComputerSeatsTest, PlaysKeepTheTacticAndMarkTheComputerSeatsForTelepathy) {
    for (int round = 0; round < 200; ++round) {
        SeedRandom(round + 5000);
        ResetGameState();
        ResetCardMemory();
        DealRandomHands();
        gTrump = static_cast<std::uint8_t>(RandomRange(0, 3));
        gLeader = static_cast<Seat>(RandomRange(1, 4));
        gSeatToPlay = gLeader;
        gTrickNumber = 1;  // past the first lead, so any card leads
        // Up to three seats have already played their lowest card, then the next seat plays.
        const int played = RandomRange(0, 3);
        for (int i = 0; i < played; ++i) {
            Hand playable;
            CollectPlayableCards(gHands[gSeatToPlay], playable);
            // Hands are sorted, so the first slot of a suit holds its lowest card. The suit is
            // that of the last playable card, and the slot fits the real hand because playable
            // keeps each card in its own slot.
            const int slot = FirstSlotOfSuit(playable, CardSuit(playable[LastCardSlot(playable)]));
            gTricks[gTrickNumber][gSeatToPlay] = gHands[gSeatToPlay][slot];
            gHands[gSeatToPlay][slot] = kNoCard;
            gSeatToPlay = NextSeat(gSeatToPlay);
        }
        const int seat = gSeatToPlay;
        for (int s = 1; s <= 4; ++s) gSkills[s] = static_cast<std::uint8_t>(RandomRange(1, 4));

        SeedRandom(round);
        PlayTactic expectedTactic = 0;
        const int expected = ChoosePlay(seat, expectedTactic);
        // Cleared after the direct ChoosePlay call, so the flags below show only what the seat
        // function sets.
        ClearTelepathyFlags();
        SeedRandom(round);
        const int slot = SeatPlay(seat);
        EXPECT_EQ(slot, expected) << "round " << round;
        EXPECT_TRUE(IsLegalPlay(gHands[seat], slot));
        EXPECT_EQ(gLastTactic[seat], expectedTactic);
        // Only the seat that just played is marked, and seat 1 never is: after seat 3 plays, the
        // flags of seats 1 to 4 read 0, 0, 1, 0; after seat 1 plays, all four are 0.
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(gTelepathyPlayed[s], s == seat && seat != 1 ? 1 : 0);
    }
}

}  // namespace
}  // namespace pallow
