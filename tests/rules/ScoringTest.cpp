#include <gtest/gtest.h>

#include "rules/Cards.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"

namespace pallow {
namespace {

constexpr Card S(int rank) { return static_cast<Card>(rank); }
constexpr Card H(int rank) { return static_cast<Card>(13 + rank); }
constexpr Card C(int rank) { return static_cast<Card>(26 + rank); }
constexpr Card D(int rank) { return static_cast<Card>(39 + rank); }
constexpr Card X = kNoCard;
constexpr int kTwo = 0, kTen = 8, kJack = 9, kKing = 11, kAce = 12;

// A hand in progress with Hearts as trump; tricks are played and recorded the way the hand engine
// does it: the fourth card completes the trick, and only later is its winner counted.
class ScoringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        ResetRules();
        gTrump = kHearts;
    }

    // Cards of seats 1..4; the leader is the winner of the previous trick.
    void Play(Card s1, Card s2, Card s3, Card s4) {
        gTricks[gTrickNumber] = Trick{X, s1, s2, s3, s4};
    }
    void Record() {
        const Seat winner = TrickWinner(gTricks[gTrickNumber], gLeader);
        gLeader = gSeatToPlay = winner;
        ++gTricksWon[winner];
        gTrickWinners[gTrickNumber] = winner;
        ++gTrickNumber;
    }
    void PlayAndRecord(Card s1, Card s2, Card s3, Card s4) {
        Play(s1, s2, s3, s4);
        Record();
    }

    void Declare(Seat seat, BidValue bid) {
        gDeclarer = seat;
        gBids[seat] = bid;
    }

    // Seat 2 bids smudge, leads every trick and takes all six; with the jack of trump or without.
    // The sixth trick is left complete but unrecorded.
    void PlaySmudgeToLastCard(bool jackDealt) {
        Declare(2, kBidSmudge);
        gLeader = 2;
        PlayAndRecord(S(0), H(kAce), S(1), S(2));
        PlayAndRecord(S(3), H(kKing), S(4), jackDealt ? H(kJack) : S(5));
        PlayAndRecord(S(6), H(kTwo), S(7), S(9));
        PlayAndRecord(C(0), S(kAce), C(1), C(2));
        PlayAndRecord(C(3), D(kAce), C(4), C(5));
        Play(C(6), S(kTen), C(7), C(8));
    }

    struct Point {
        int holder;
        bool isFinal;
    };
    using Query = int (*)(bool&);
    static Point Ask(Query query) {
        bool isFinal = true;
        const int holder = query(isFinal);
        return {holder, isFinal};
    }
    static void ExpectPoint(Query query, int holder, bool isFinal, const char* what) {
        const Point p = Ask(query);
        EXPECT_EQ(p.holder, holder) << what;
        EXPECT_EQ(p.isFinal, isFinal) << what;
    }
};

TEST_F(ScoringTest, NothingHeldBeforeTheFirstTrickButASmudgeLeaderInSeatOne) {
    gTricks[0] = Trick{X, H(kAce), H(kTwo), X, X};  // trick under way
    Declare(1, kBidSmudge);
    EXPECT_EQ(CompletedTrickCount(), 0);
    ExpectPoint(SeatWithHigh, -1, false, "high");
    ExpectPoint(SeatWithLow, -1, false, "low");
    ExpectPoint(SeatWithJack, -1, false, "jack");
    ExpectPoint(SeatWithGame, -1, false, "game");
    ExpectPoint(SeatWithSmudge, 1, false, "smudge by seat 1");
    ExpectPoint(TeamWithSmudge, 0, false, "smudge by team 0");

    gBids[1] = kBidNotYet;
    Declare(3, kBidSmudge);
    ExpectPoint(SeatWithSmudge, -1, false, "seat 3 shows nothing yet");
    ExpectPoint(TeamWithSmudge, 0, false, "but its team does");

    gBids[3] = kBidNotYet;
    Declare(2, kBidSmudge);
    ExpectPoint(SeatWithSmudge, -1, false, "seat 2");
    ExpectPoint(TeamWithSmudge, -1, false, "team 1");
}

TEST_F(ScoringTest, HighAndLowGoToTheTrickWinners) {
    gLeader = 1;
    PlayAndRecord(S(3), S(5), S(kAce), S(1));  // no trump: seat 3 takes it
    ExpectPoint(SeatWithHigh, -1, false, "no trump yet");
    ExpectPoint(SeatWithLow, -1, false, "no trump yet");

    PlayAndRecord(C(0), H(3), C(5), H(kKing));  // seat 3 leads; seat 4 trumps over seat 2
    ExpectPoint(SeatWithHigh, 4, false, "king of trump");
    ExpectPoint(SeatWithLow, 4, false, "the three went to seat 4's trick");

    PlayAndRecord(S(2), H(kTwo), D(0), H(kAce));  // seat 2 plays the two, seat 4 takes it
    ExpectPoint(SeatWithHigh, 4, true, "ace");
    ExpectPoint(SeatWithLow, 4, true, "two, taken by seat 4 not seat 2");
    ExpectPoint(TeamWithHigh, 1, true, "team of seat 4");
    ExpectPoint(TeamWithLow, 1, true, "team of seat 4");

    PlayAndRecord(D(1), D(2), D(3), D(4));  // no trump: changes nothing
    ExpectPoint(SeatWithHigh, 4, true, "unchanged");
    ExpectPoint(SeatWithLow, 4, true, "unchanged");
}

TEST_F(ScoringTest, LowIsTheStrictlyLowestTrumpSeenSoFar) {
    gLeader = 1;
    PlayAndRecord(H(5), S(0), S(1), S(2));  // seat 1
    PlayAndRecord(H(6), H(4), S(3), S(4));  // seat 1 wins holding the four
    ExpectPoint(SeatWithLow, 1, false, "four");
    EXPECT_EQ(LowestOfSuitInTrick(gTricks[1], kHearts), H(4));
    EXPECT_EQ(LowestOfSuitInTrick(gTricks[1], kClubs), -1);
    EXPECT_EQ(HighestOfSuitInTrick(gTricks[1], kHearts), H(6));
    EXPECT_EQ(HighestOfSuitInTrick(gTricks[1], kDiamonds), -1);
}

TEST_F(ScoringTest, JackGoesToTheTrickThatHoldsIt) {
    gLeader = 1;
    PlayAndRecord(S(0), S(1), S(2), S(3));
    ExpectPoint(SeatWithJack, -1, false, "not seen");
    PlayAndRecord(S(4), H(kJack), H(kKing), S(5));  // seat 2 plays it, seat 3 takes it
    ExpectPoint(SeatWithJack, 3, true, "taken");
    ExpectPoint(TeamWithJack, 0, true, "team of seat 3");
}

TEST_F(ScoringTest, JackNeverDealtStaysOpen) {
    PlaySmudgeToLastCard(false);
    Record();
    ExpectPoint(SeatWithJack, -1, false, "after six tricks");
    ExpectPoint(TeamWithJack, -1, false, "after six tricks");
}

TEST_F(ScoringTest, GameTiesGiveNobodyThePoint) {
    gLeader = 1;
    PlayAndRecord(S(kTen), S(0), S(1), S(2));  // seat 1: 10
    PlayAndRecord(S(3), H(kTen), S(4), S(5));  // seat 2 trumps: 10
    EXPECT_EQ(GamePointsTaken(1), 10);
    EXPECT_EQ(GamePointsTaken(2), 10);
    ExpectPoint(SeatWithGame, -1, false, "tie at the top");
    ExpectPoint(TeamWithGame, -1, false, "team tie");

    PlayAndRecord(C(0), S(6), S(kJack), S(7));  // seat 3 takes 1
    EXPECT_EQ(TeamGamePoints(1, 3), 11);
    ExpectPoint(SeatWithGame, -1, false, "still tied at the top");
    ExpectPoint(TeamWithGame, 0, false, "team 0 ahead");

    PlayAndRecord(C(1), C(2), C(kTen), C(3));  // seat 3 leads and takes 10 more
    ExpectPoint(SeatWithGame, 3, false, "seat 3 alone on top with 11");
}

TEST_F(ScoringTest, AMadeSmudgeCountsFivePoints) {
    PlaySmudgeToLastCard(true);
    Record();
    EXPECT_EQ(CompletedTrickCount(), 6);
    ExpectPoint(SeatWithSmudge, 2, true, "smudge");
    ExpectPoint(SeatWithGame, 2, true, "game");
    int finalCount = -1;
    EXPECT_EQ(PlayerPointsWon(2, finalCount), 5);
    EXPECT_EQ(finalCount, 5);
    EXPECT_EQ(PlayerHandScore(2), 5);
    EXPECT_EQ(PlayerHandScore(1), 0);
    EXPECT_EQ(TeamPointsWon(2, 4, finalCount), 5);
    EXPECT_EQ(TeamHandScore(2, 4), 5);
    EXPECT_EQ(TeamHandScore(1, 3), 0);
}

TEST_F(ScoringTest, SmudgeWithoutTheJackIsSetBack) {
    PlaySmudgeToLastCard(false);
    Record();
    int finalCount = -1;
    EXPECT_EQ(PlayerPointsWon(2, finalCount), 4);
    EXPECT_EQ(finalCount, 4);
    EXPECT_EQ(PlayerHandScore(2), -5);
    EXPECT_EQ(TeamHandScore(2, 4), -5);
}

TEST_F(ScoringTest, SmudgeMissingATrickIsSetBack) {
    Declare(2, kBidSmudge);
    gLeader = 2;
    PlayAndRecord(S(0), H(kAce), S(1), S(2));
    ExpectPoint(SeatWithSmudge, 2, false, "every trick so far");
    PlayAndRecord(S(3), S(4), S(kAce), S(5));  // seat 3 takes one
    ExpectPoint(SeatWithSmudge, -1, false, "missed one");
    ExpectPoint(TeamWithSmudge, -1, false, "missed one");
    EXPECT_EQ(PlayerHandScore(2), -5);
}

TEST_F(ScoringTest, DeclarerShortOfTheBidIsSetBack) {
    Declare(1, kBidThree);
    gLeader = 1;
    PlayAndRecord(H(kAce), S(0), S(1), S(2));               // seat 1: High
    PlayAndRecord(H(kTwo), S(3), S(4), S(5));               // seat 1: Low
    PlayAndRecord(S(6), S(kTen), S(7), S(kAce));            // seat 4: 14
    PlayAndRecord(S(kKing - 1), S(kKing), C(0), S(kJack));  // seat 2 (led by 4): 2 + 3 + 1
    PlayAndRecord(C(4), C(1), C(2), C(3));                  // seat 1 (led by 2): 0
    PlayAndRecord(C(5), C(6), C(7), C(kTen));               // seat 4 (led by 1): 10
    ASSERT_EQ(CompletedTrickCount(), 6);
    EXPECT_EQ(GamePointsTaken(1), 4);
    EXPECT_EQ(GamePointsTaken(4), 24);

    EXPECT_EQ(PlayerHandScore(1), -3);
    EXPECT_EQ(PlayerHandScore(4), 1);
    EXPECT_EQ(PlayerHandScore(2), 0);
    // With partners the other team keeps its point while the declaring team is set back.
    EXPECT_EQ(TeamHandScore(1, 3), -3);
    EXPECT_EQ(TeamHandScore(2, 4), 1);

    gBids[1] = kBidTwo;
    EXPECT_EQ(PlayerHandScore(1), 2);
    EXPECT_EQ(TeamHandScore(1, 3), 2);
}

TEST_F(ScoringTest, PauseAfterTheFourthCardCreditsTheRealWinner) {
    // Winners left over from the previous hand.
    for (Seat& w : gTrickWinners) w = 4;
    gLeader = 1;
    Play(H(kAce), S(0), H(kJack), H(kTwo));  // complete, not yet recorded: seat 1 takes it
    ASSERT_EQ(CompletedTrickCount(), 1);
    EXPECT_EQ(CompletedTrickWinner(0), 1);
    EXPECT_EQ(CompletedTricksWon(1), 1);
    ExpectPoint(SeatWithHigh, 1, true, "high");
    ExpectPoint(SeatWithLow, 1, true, "low");
    ExpectPoint(SeatWithJack, 1, true, "jack");
    EXPECT_EQ(GamePointsTaken(1), 5);
    EXPECT_EQ(GamePointsTaken(4), 0);

    Record();  // the same answers once the winner is counted
    EXPECT_EQ(CompletedTricksWon(1), 1);
    ExpectPoint(SeatWithHigh, 1, true, "high after recording");
    EXPECT_EQ(GamePointsTaken(1), 5);
}

TEST_F(ScoringTest, PauseAfterTheSixthTrickShowsAMadeSmudge) {
    PlaySmudgeToLastCard(true);
    gTrickWinners[5] = 3;  // left over from the previous hand
    EXPECT_EQ(CompletedTrickCount(), 6);
    ExpectPoint(SeatWithSmudge, 2, true, "pause");
    ExpectPoint(TeamWithSmudge, 1, true, "pause");
    EXPECT_EQ(GamePointsTaken(3), 0);
    EXPECT_EQ(PlayerHandScore(2), 5);

    Record();
    EXPECT_EQ(gTrickNumber, 6);
    EXPECT_EQ(PlayerHandScore(2), 5);
    gTrickNumber = 5;  // the scoring steps back to the last trick, already counted
    EXPECT_EQ(CompletedTricksWon(2), 6);
    ExpectPoint(SeatWithSmudge, 2, true, "after scoring");
    EXPECT_EQ(PlayerHandScore(2), 5);
    EXPECT_EQ(TeamHandScore(2, 4), 5);
}

}  // namespace
}  // namespace pallow
