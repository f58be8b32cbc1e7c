// Thousands of seeded hands between four computer players under varied rules: every bid, trump and
// card they choose must be legal, and every hand must score as the points taken say.

#include <gtest/gtest.h>

#include <array>

#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"

namespace pallow {
namespace {

constexpr int kHands = 3000;

// A small stand-in for the hand engine: it keeps the game state the way the engine does, with
// every seat played by the computer.
class HandDriver {
  public:
    // Draws the rules, skills, scores and dealer from the seeded random stream. Adding, removing
    // or reordering a draw shifts later ones, so a hand number from an earlier failure will no
    // longer give the same hand.
    void StartGame() {
        gRules.partners = RandomRange(0, 1);
        gRules.smudgeAllowed = RandomRange(0, 1);
        gRules.needFourForSmudge = RandomRange(0, 1);
        gRules.offleading = RandomRange(0, 1);
        gRules.makeBidToWin = RandomRange(0, 1);
        gRules.dealerSteal = RandomRange(0, 1);
        gRules.smudgeWinGame = RandomRange(0, 1);
        gRules.positiveScoreForSmudge = RandomRange(0, 1);
        static const int kGameTo[] = {11, 15, 21};
        gRules.gameTo = kGameTo[RandomRange(0, 2)];
        for (int s = 1; s <= 4; ++s) {
            gSkills[s] = static_cast<std::uint8_t>(RandomRange(1, 4));
            gStyles[s] = static_cast<std::uint8_t>(RandomRange(1, 3));
        }
        // Clears all entries because the meaning of an index changes with the mode: teams use 0
        // and 1, single players use 1 to 4. A score left from the other mode would count in the
        // new game.
        for (auto& score : gScores) score = 0;
        // The handicap stays within 5 either way, below the smallest target of 11, so a new game
        // can't be over before its first hand.
        gScores[gRules.partners ? 0 : 1] =
            static_cast<std::int16_t>(RandomRange(-5, 5));  // handicap
        gDealer = static_cast<Seat>(RandomRange(1, 4));
    }

    // A game ends at either extreme. With a target of 11, a score of 11 or of -11 stops it, and
    // only the entries used in the current mode are looked at.
    bool IsGameOver() const {
        const int first = gRules.partners ? 0 : 1, last = gRules.partners ? 1 : 4;
        for (int i = first; i <= last; ++i)
            if (gScores[i] >= gRules.gameTo || gScores[i] <= -gRules.gameTo) return true;
        return false;
    }

    // Runs one hand in its fixed order and then passes the deal on. A failed ASSERT leaves only
    // the helper it is in, so failures are checked between steps to keep a broken state from
    // reaching the next one.
    void PlayHand() {
        ResetHand();
        Deal();
        if (HasFailure()) return;
        Bid();
        if (HasFailure()) return;
        NameTrump();
        for (int t = 0; t < 6 && !HasFailure(); ++t) PlayTrick(t);
        if (HasFailure()) return;
        Score();
        UnwindMemory();
        gDealer = NextSeat(gDealer);
    }

  private:
    // Also true after a failed EXPECT, so a soft failure stops the hand at the next check as well.
    static bool HasFailure() { return ::testing::Test::HasFailure(); }

    void ResetHand() {
        for (int s = 0; s < 5; ++s) {
            gBids[s] = kBidNotYet;
            gTricksWon[s] = 0;
            ClearHand(gHands[s]);
        }
        for (Trick& t : gTricks) ClearTrick(t);
        ClearDeck(gDeck);
        gTrickNumber = 0;
        gBidder = NextSeat(gDealer);
        gTrump = kTrumpNone;
        gTrumpNamed = 0;
        ResetCardMemory();
        // Must follow the reset, because UnwindMemory compares the fully popped memory with this
        // copy.
        fresh_ = gCardMemory;
    }

    void Deal() {
        gGamePhase = kPhaseDeal;
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
        std::array<int, kDeckSize> dealt{};
        for (int s = 1; s <= 4; ++s) {
            for (int i = 0; i < kHandSize; ++i) {
                const int card = gHands[s][i];
                // The range is asserted before the card is used as an index into dealt.
                ASSERT_GE(card, 0);
                ASSERT_LE(card, 51);
                ++dealt[card];
                if (i > 0) {
                    // Strictly rising order also rules out the same card twice within one hand.
                    // The tally below covers repeats between hands.
                    EXPECT_LT(gHands[s][i - 1], card);  // sorted
                }
            }
        }
        int distinct = 0;
        for (int n : dealt) {
            EXPECT_LE(n, 1);
            distinct += n;
        }
        // Four hands of six cards, all different.
        EXPECT_EQ(distinct, 24);
    }

    void Bid() {
        gGamePhase = kPhaseBidding;
        for (int i = 0; i < 4; ++i) {
            const int seat = gBidder;
            // True when the dealer speaks last and the other three have passed. It is worked out
            // before the bid is asked for, and the dealer must then bid at least two.
            const bool stuck = seat == gDealer && gBids[NextSeat(seat)] == kBidPass &&
                               gBids[PartnerSeat(seat)] == kBidPass &&
                               gBids[PreviousSeat(seat)] == kBidPass;
            const BidValue bid = ComputerBid(seat);
            ASSERT_TRUE(IsLegalBid(seat, bid)) << "seat " << seat << " bid " << bid;
            if (stuck) {
                EXPECT_GE(bid, kBidTwo);
            }
            // Stored only after the legality check and before the next seat is asked, so that
            // check sees the table as it stood when the seat chose.
            gBids[seat] = bid;
            gBidder = NextSeat(gBidder);
        }
        // The high bidder; equal bids go to the later bidder, the dealer last.
        BidValue best = kBidNotYet;
        gDeclarer = 1;
        // Starts to the left of the dealer so that the dealer is compared last. Were the first
        // bidder and the dealer both to bid two, the >= would make the dealer the declarer.
        for (int i = 1, seat = NextSeat(gDealer); i <= 4; ++i, seat = NextSeat(seat)) {
            if (gBids[seat] >= best) {
                best = gBids[seat];
                gDeclarer = static_cast<Seat>(seat);
            }
        }
        ASSERT_GE(best, kBidTwo);  // the dealer never passes when everyone else did
        // The declarer leads the first trick. PlayTrick counts on this when the first card names
        // trump.
        gLeader = gSeatToPlay = gDeclarer;
    }

    void NameTrump() {
        if (!gRules.offleading) return;  // the first card led names it
        gGamePhase = kPhaseTrump;
        const int suit = ComputerTrump(gDeclarer);
        ASSERT_GE(suit, 0);
        ASSERT_LE(suit, 3);
        // The declarer must hold a card of the suit named. Score depends on it when it expects
        // High and Low to be won in each hand.
        EXPECT_GT(CountCardsOfSuit(gHands[gDeclarer], suit), 0);
        gTrump = static_cast<std::uint8_t>(suit);
        gTrumpNamed = 1;
    }

    void PlayTrick(int t) {
        gGamePhase = kPhasePlay;
        gTrickNumber = static_cast<std::int16_t>(t);
        // A reference into the global tricks, so a card laid here is on the table when the next
        // seat chooses.
        Trick& trick = gTricks[t];
        for (int i = 0; i < 4; ++i) {
            const int seat = gSeatToPlay;
            // Saved so that the check below can tell whether ComputerPlay altered trump while
            // weighing its cards and failed to put it back.
            const std::uint8_t trumpBefore = gTrump;
            const int slot = ComputerPlay(seat);
            ASSERT_EQ(gTrump, trumpBefore) << "choosing a card changed trump";
            ASSERT_GE(slot, 0);
            ASSERT_LT(slot, kHandSize);
            ASSERT_TRUE(IsLegalPlay(gHands[seat], slot))
                << "seat " << seat << " trick " << t << " card " << int(gHands[seat][slot]);
            // Choosing a card sets the flag for seats 2 to 4, while for seat 1 it stays 0.
            EXPECT_EQ(gTelepathyPlayed[seat], seat == 1 ? 0 : 1);
            // Copy the card before emptying its slot. The slot becomes empty instead of closing
            // up, so the other cards keep their slot numbers.
            trick[seat] = gHands[seat][slot];
            gHands[seat][slot] = kNoCard;
            // Reached only when NameTrump left trump open: the first card of the hand names it.
            // The asserts confirm that this is the declarer's lead to trick 0.
            if (gTrump == kTrumpNone) {
                ASSERT_EQ(t, 0);
                ASSERT_EQ(seat, gDeclarer);
                gTrump = static_cast<std::uint8_t>(CardSuit(trick[seat]));
            }
            gSeatToPlay = NextSeat(gSeatToPlay);
        }
        ASSERT_TRUE(IsTrickComplete(trick));
        // Saves the memory as it was before this trick. The push must come before RememberTrick,
        // or the sixth pop in UnwindMemory would not lead back to the start of the hand.
        ASSERT_TRUE(PushCardMemory());
        const Seat winner = TrickWinner(trick, gLeader);
        RememberTrick(trick, gLeader);
        for (int s = 0; s < 5; ++s) EXPECT_EQ(gTelepathyPlayed[s], 0);
        // The winner leads the next trick, and both variables must move together because the loop
        // deals out turns from gSeatToPlay.
        gLeader = gSeatToPlay = winner;
        ++gTricksWon[winner];
        gTrickWinners[t] = winner;
        // Moves on to the number of finished tricks, which is 6 after the last one.
        gTrickNumber = static_cast<std::int16_t>(t + 1);
    }

    void Score() {
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(CountCards(gHands[s]), 0);
        EXPECT_EQ(gTricksWon[1] + gTricksWon[2] + gTricksWon[3] + gTricksWon[4], 6);
        EXPECT_EQ(CompletedTrickCount(), 6);
        // A trump is always played (the declarer holds the suit), so High and Low always go.
        bool isFinal = false;
        EXPECT_NE(SeatWithHigh(isFinal), -1);
        EXPECT_NE(SeatWithLow(isFinal), -1);
        const bool jackDealt = IsCardPlayed(MakeCard(kRankJack, gTrump));
        // Only 24 of the 52 cards are dealt, so the jack of trump may be missing. Someone must win
        // it exactly when it was played.
        EXPECT_EQ(SeatWithJack(isFinal) != -1, jackDealt);
        const BidValue bid = gBids[gDeclarer];
        // With partners the tricks of the pair are added, so 4 and 2 count as all six. Without
        // partners the declarer must take them alone.
        const bool tookAll =
            gTricksWon[gDeclarer] == 6 ||
            (gRules.partners && gTricksWon[gDeclarer] + gTricksWon[PartnerSeat(gDeclarer)] == 6);

        if (gRules.partners) {
            int points[2], finals[2];
            points[0] = TeamPointsWon(1, 3, finals[0]);
            points[1] = TeamPointsWon(2, 4, finals[1]);
            EXPECT_LE(points[0] + points[1], 5);
            // High and Low go to somebody in each hand, which gives the floor of two points.
            EXPECT_GE(points[0] + points[1], 2);
            EXPECT_EQ(TeamWithSmudge(isFinal) != -1, bid == kBidSmudge && tookAll);
            const int declaringTeam = TeamOfSeat(gDeclarer);
            const int scores[2] = {TeamHandScore(1, 3), TeamHandScore(2, 4)};
            for (int team = 0; team < 2; ++team) {
                // Only the declaring side can be set back: with a bid of 3 and 2 points taken it
                // scores -3, while the other side keeps what it took. Points above the bid count
                // in full.
                const int expected =
                    team == declaringTeam && points[team] < bid ? -bid : points[team];
                EXPECT_EQ(scores[team], expected) << "team " << team << " bid " << bid;
                // Carries the result into the next hand. Both hand scores were worked out above,
                // before either total changes.
                gScores[team] = static_cast<std::int16_t>(gScores[team] + scores[team]);
            }
        } else {
            int total = 0;
            int scores[5] = {};
            for (int s = 1; s <= 4; ++s) {
                int finals = 0;
                const int points = PlayerPointsWon(s, finals);
                total += points;
                scores[s] = PlayerHandScore(s);
                const int expected = s == gDeclarer && points < bid ? -bid : points;
                EXPECT_EQ(scores[s], expected) << "seat " << s << " bid " << bid;
            }
            EXPECT_LE(total, 5);
            EXPECT_GE(total, 2);
            EXPECT_EQ(SeatWithSmudge(isFinal) != -1, bid == kBidSmudge && tookAll);
            // Added in a second loop so that the four hand scores are all computed while the
            // totals are still those from before the hand.
            for (int s = 1; s <= 4; ++s)
                gScores[s] = static_cast<std::int16_t>(gScores[s] + scores[s]);
        }
    }

    // The memory of a whole hand: 24 cards seen, and the six saved copies lead back to the start.
    void UnwindMemory() {
        // Counted before the pops below, which put back older counts.
        int seen = 0;
        for (int suit = 0; suit < 4; ++suit) seen += gCardMemory.cardsSeen[suit];
        EXPECT_EQ(seen, 24);
        EXPECT_EQ(gCardMemoryDepth, 6);
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(PopCardMemory());
        // Six tricks made six pushes, so a seventh pop must find the stack empty.
        EXPECT_FALSE(PopCardMemory());
        EXPECT_EQ(gCardMemory, fresh_);
    }

    // The card memory as it was right after the reset at the start of the current hand.
    CardMemory fresh_;
};

TEST(ComputerPlayersPropertyTest, SeededHandsStayLegalAndScoreAsTaken) {
    ResetGameState();
    ResetRules();
    // The fixed seed repeats the same hands on each run, so the hand number in the trace is enough
    // to find a failure again.
    SeedRandom(20240601);
    HandDriver driver;
    driver.StartGame();
    for (int hand = 0; hand < kHands; ++hand) {
        SCOPED_TRACE(::testing::Message() << "hand " << hand);
        // Checked before the hand, so a finished game gives way to one with newly drawn rules
        // while the hand count runs on.
        if (driver.IsGameOver()) driver.StartGame();
        driver.PlayHand();
        if (::testing::Test::HasFailure()) break;  // one broken hand says enough
    }
    // The rules are global and were changed at random, so defaults are put back for tests that run
    // later in the same process.
    ResetRules();
}

}  // namespace
}  // namespace pallow
