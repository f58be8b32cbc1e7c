// The end of a hand and of a game: the game end under every rule, the solo record, the result
// message of a notable hand, the rating and the conversion of the scores.

#include <gtest/gtest.h>

#include "engine/EngineFakes.h"
#include "engine/HandEngine.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace pallow::test {
namespace {

// One row of the decision table. In partner rows slots 0 and 1 of both arrays are the teams, slot
// 0 being the local side; in individual rows slots 1 to 4 are the seats. The totals already
// contain the hand's scores: a seat that "reaches 11" with 2 points in the hand is listed with 11,
// not 9.
struct EndCase {
    const char* what;
    int partners, makeBidToWin, smudgeWinGame;
    ScoreArray totals;
    ScoreArray handScores;
    Seat declarer;
    BidValue bid;
    // Compared when the game is over; in a row that goes on, such as "far over without the
    // contract", the value here has no effect.
    bool over, won;
    // A seat number in an individual game, and 0 in partner rows, where won alone tells the sides
    // apart.
    Seat winner;
};

TEST(GameEndTest, DecidesTheGameEndUnderEveryRule) {
    // The individual ties are placed to catch a scan over the seats that handles them carelessly.
    // With 12, 12, 13 the early tie must be dropped and seat 3 wins; with 13, 12, 12 the later tie
    // lies below the best and seat 1 wins; with 12, 13, 13 the tie is at the best and play goes
    // on.
    const EndCase cases[] = {
        // Partners, first to the target.
        {"team reaches 11", 1, 0, 0, {11, 5}, {3, 1}, 1, 3, true, true, 0},
        {"other team reaches 11", 1, 0, 0, {5, 11}, {0, 4}, 2, 4, true, false, 0},
        {"both over and equal: go on", 1, 0, 0, {12, 12}, {2, 2}, 1, 2, false, false, 0},
        {"both over, they lead", 1, 0, 0, {12, 13}, {2, 3}, 2, 3, true, false, 0},
        {"both below", 1, 0, 0, {10, 10}, {2, 2}, 1, 2, false, false, 0},
        // Partners, make the bid to win.
        {"far over without the contract", 1, 1, 0, {14, 3}, {1, 3}, 2, 3, false, true, 0},
        {"over with the contract made", 1, 1, 0, {11, 3}, {2, 1}, 1, 2, true, true, 0},
        {"they make it at 11", 1, 1, 0, {11, 11}, {1, 3}, 4, 3, true, false, 0},
        {"set at the target", 1, 1, 0, {11, 3}, {-2, 2}, 3, 2, false, false, 0},
        // Partners, a made smudge wins.
        {"our smudge", 1, 0, 1, {6, 3}, {5, 0}, 1, 5, true, true, 0},
        {"their smudge", 1, 0, 1, {3, 8}, {0, 5}, 2, 5, true, false, 0},
        {"smudge set", 1, 0, 1, {-4, 3}, {-5, 1}, 3, 5, false, false, 0},
        // Individual.
        {"seat 1 reaches 11", 0, 0, 0, {0, 11, 3, 4, 5}, {0, 2, 1, 1, 0}, 1, 2, true, true, 1},
        {"seat 2 reaches 12", 0, 0, 0, {0, 3, 12, 4, 5}, {0, 0, 3, 1, 0}, 2, 3, true, false, 2},
        {"two tie at the top", 0, 0, 0, {0, 12, 12, 3, 4}, {0, 1, 2, 0, 0}, 2, 2, false, false, 0},
        {"a third passes the tie",
         0,
         0,
         0,
         {0, 12, 12, 13, 4},
         {0, 1, 2, 3, 0},
         3,
         2,
         true,
         false,
         3},
        {"a later tie below the best",
         0,
         0,
         0,
         {0, 13, 12, 12, 4},
         {0, 1, 2, 3, 0},
         1,
         2,
         true,
         true,
         1},
        {"a later tie at the best",
         0,
         0,
         0,
         {0, 12, 13, 13, 2},
         {0, 1, 2, 3, 0},
         3,
         2,
         false,
         false,
         0},
        // Individual, make the bid to win.
        {"over the target without the contract",
         0,
         1,
         0,
         {0, 15, 3, 3, 3},
         {0, 1, 2, 0, 0},
         2,
         2,
         false,
         false,
         0},
        {"declarer makes it", 0, 1, 0, {0, 11, 3, 3, 3}, {0, 2, 0, 0, 0}, 1, 2, true, true, 1},
        {"another declarer makes it",
         0,
         1,
         0,
         {0, 14, 2, 11, 3},
         {0, 1, 0, 3, 0},
         3,
         3,
         true,
         false,
         3},
        // Individual, a made smudge wins.
        {"smudge of seat 4", 0, 0, 1, {0, 9, 2, 3, 6}, {0, 0, 0, 0, 5}, 4, 5, true, false, 4},
        {"smudge of seat 1", 0, 0, 1, {0, 5, 9, 2, 2}, {0, 5, 0, 0, 0}, 1, 5, true, true, 1},
        // Both rules: a made smudge wins below the target, whoever holds the contract.
        {"their smudge below the target", 1, 1, 1, {9, 8}, {0, 5}, 2, 5, true, false, 0},
        {"a smudge of seat 3 below the target",
         0,
         1,
         1,
         {0, 10, 2, 7, 1},
         {0, 0, 0, 5, 0},
         3,
         5,
         true,
         false,
         3},
        {"a four made below the target",
         0,
         1,
         1,
         {0, 12, 2, 7, 1},
         {0, 0, 0, 4, 0},
         3,
         4,
         false,
         false,
         0},
    };
    // DecideGameEnd is a free function and needs no engine; the fixture is here for the globals,
    // so that the last row's rules do not outlive the test.
    EngineFixture fx;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Default rules come first, so no switch carries over from the previous row. The target is
        // not in the table either: the rows rely on the default, under which 10 points do not end
        // a game and 11 do.
        gRules = GameRules{};
        gRules.partners = static_cast<std::uint8_t>(c.partners);
        gRules.makeBidToWin = static_cast<std::uint8_t>(c.makeBidToWin);
        gRules.smudgeWinGame = static_cast<std::uint8_t>(c.smudgeWinGame);
        const GameEndDecision d = DecideGameEnd(c.totals, c.handScores, c.declarer, c.bid);
        EXPECT_EQ(d.over, c.over);
        if (c.over) {
            EXPECT_EQ(d.won, c.won);
            EXPECT_EQ(d.winner, c.winner);
        }
    }
}

// FinishGame is told whether seat 1 won outright, yet the record depends on how many seats stand
// above seat 1. With 9, 12, 8, 5 one seat is ahead and it counts as a win; with 9, 12, 10, 5 two
// are ahead and it counts as a loss; with 9, 12, 9, 5 the tie with seat 3 does no harm.
TEST(GameEndTest, FinishingSecondInAnIndividualGameCountsAsAWin) {
    struct Case {
        std::int16_t seat1, seat2, seat3, seat4;
        Seat winner;
        bool won;
    };
    const Case cases[] = {
        {9, 12, 8, 5, 2, true},    // second behind the winner
        {9, 12, 10, 5, 2, false},  // third
        {9, 12, 9, 5, 2, true},    // tied for second
        {4, 3, 12, 2, 3, true},   {12, 3, 4, 5, 1, true},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, because the counters below are expected to hold exactly this
        // one game.
        EngineFixture fx;
        gRules.partners = 0;
        gGamePhase = kPhasePlay;
        gTrickNumber = 5;
        gScores[1] = c.seat1;
        gScores[2] = c.seat2;
        gScores[3] = c.seat3;
        gScores[4] = c.seat4;
        fx.engine.FinishGame(c.winner == 1, c.winner);
        EXPECT_EQ(gSoloWon, c.won ? 1u : 0u);
        EXPECT_EQ(gSoloLost, c.won ? 0u : 1u);
        EXPECT_EQ(gSoloPlayed, 1u);
        // The game over display must get the same corrected result as the record: the first row
        // passes false to FinishGame and still expects true here.
        EXPECT_EQ(fx.helpers.lastGameOverWon, c.won);
    }
}

TEST(GameEndTest, SoloRecordKeepsTheRun) {
    // One fixture serves all six games, since the run and the totals are meant to build up from
    // call to call.
    EngineFixture fx;
    gRules.partners = 1;
    gGamePhase = kPhasePlay;
    gTrickNumber = 5;
    const bool results[] = {true, true, false, false, false, true};
    // Length of the current run after each result. Two wins give 1, 2; the first loss starts again
    // at 1 and the run grows to 3; the last win starts at 1 once more.
    const std::uint32_t streaks[] = {1, 2, 1, 2, 3, 1};
    for (int i = 0; i < 6; ++i) {
        fx.engine.FinishGame(results[i], 0);
        EXPECT_EQ(gSoloStreak, streaks[i]);
        EXPECT_EQ(gSoloStreakIsWins, results[i] ? 1 : 0);
    }
    // A change of run restarts the streak but leaves the totals alone: 3 won and 3 lost make 6
    // played.
    EXPECT_EQ(gSoloPlayed, 6u);
    EXPECT_EQ(gSoloWon, 3u);
    EXPECT_EQ(gSoloLost, 3u);
}

TEST(HandResultTest, NotableHandsGetTheirMessageAndMoods) {
    // The moods are indexed by seat, with slots 0 and 1 unused. The side that was set back gets 2
    // and its opponents 1: with partners and declarer 2, seats 2 and 4 get 2 and seat 3 gets 1;
    // alone, declarer 3 is the one seat with 2.
    struct Case {
        int partners;
        Seat declarer;
        HandResult code;
        const char* text;
        std::uint8_t moods[5];  // seats 2..4, the speaker's mood comes with its speech
    };
    // No trick is complete: a smudge declarer holds at most the Smudge point, so it is set back.
    const Case cases[] = {
        {1, 2, kResultTheyWereSet, " They were set back!  Click to Continue...", {0, 0, 2, 1, 2}},
        {0, 1, kResultWeWereSet, " You were set back!  Click to Continue...", {0, 0, 1, 1, 1}},
        {0, 3, kResultTheyWereSet, " They were set back!  Click to Continue...", {0, 0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        EngineFixture fx;
        SeedRandom(3);
        gRules.partners = static_cast<std::uint8_t>(c.partners);
        gDeclarer = c.declarer;
        gBids[c.declarer] = kBidSmudge;
        gTrump = kHearts;
        gGamePhase = kPhasePlay;
        // The code is given from seat 1's point of view, so the same failed bid is "we" for
        // declarer 1 and "they" for declarers 2 and 3.
        EXPECT_EQ(fx.engine.ClassifyHandResult(), c.code);
        EXPECT_TRUE(fx.engine.ShowHandResult());
        EXPECT_EQ(fx.location.status, c.text);
        // Read after ShowHandResult, which leaves the speaker here. The test accepts whichever of
        // seats 2 to 4 speaks and checks the moods around it.
        const Seat speaker = fx.engine.ActingSeat;
        ASSERT_GE(speaker, 2);
        ASSERT_LE(speaker, 4);
        for (Seat seat = 2; seat <= 4; ++seat) {
            // The speaker's face must still be unchanged at this point; its mood is parked in
            // PendingExpression until the pause hands it over.
            if (seat == speaker) {
                EXPECT_EQ(fx.engine.PendingExpression, c.moods[seat]);
                EXPECT_EQ(fx.players.expressions[seat], kExpressionNone);
            } else {
                EXPECT_EQ(fx.players.expressions[seat], c.moods[seat]) << "seat " << int(seat);
            }
        }
        // The result pause gives the speaker its mood once, then waits for the click.
        fx.engine.HandStep = kPlayStepResultPause;
        // Without a click the pause goes on, but this first call already moves the pending mood to
        // the speaker and clears it, so a later call has nothing to apply again.
        EXPECT_FALSE(fx.engine.ResultPause(TableInput::None()));
        EXPECT_EQ(fx.players.expressions[speaker], c.moods[speaker]);
        EXPECT_EQ(fx.engine.PendingExpression, kExpressionNone);
        EXPECT_TRUE(fx.engine.ResultPause(TableInput::Press(kEmptyX, kEmptyY)));
        EXPECT_EQ(fx.engine.HandStep, kPlayStepScoreTally);
    }
}

// ---------------------------------------------------------------------------------------------
// Rating

TEST(RatingTest, RatingTable) {
    struct Case {
        std::int32_t rating, average;
        bool won;
        std::int32_t expected;
    };
    // The rows fit a change of 16 points, shifted by one for every 25 points between rating and
    // average, cut to a whole number and kept between 1 and 32. Winning at 1613 against 1600 gives
    // 16 - 0.52, so 15 and 1628; losing at 1600 against 1637 costs 14.52, so 14 and 1586. The
    // result does not drop below 100: even a win from 50 ends at 100, not 82.
    const Case cases[] = {
        {1600, 1600, true, 1616},  {1600, 1600, false, 1584}, {1200, 1600, true, 1232},
        {1200, 2400, true, 1232},  {1600, 1200, true, 1601},  {1600, 1200, false, 1568},
        {1600, 800, false, 1568},  {1625, 1600, true, 1640},  {1613, 1600, true, 1628},
        {1600, 1637, false, 1586}, {1600, 1975, false, 1599}, {110, 1600, false, 109},
        {100, 1600, false, 100},   {50, 1600, true, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RatingAfterGame(c.rating, c.average, c.won), c.expected)
            << c.rating << " against " << c.average << (c.won ? " won" : " lost");
    }
}

// Opponents average (1600 + 1600) / 2 = 1600, which is 100 above 1500, so the win is worth 16 + 4
// = 20. Counting the partner's 3000 or taking the unrated row as 0 would give another figure.
TEST(RatingTest, UpdateRatingSkipsThePartnerAcrossAndCountsUnratedAs1600) {
    EngineFixture fx;
    gNetPlayerCount = 4;
    gLocalNetPlayer = 0;
    SetNetPlayerRating(0, 1500);
    SetNetPlayerRating(1, 1600);
    SetNetPlayerRating(2, 3000);  // across: not an opponent
    SetNetPlayerRating(3, 0);     // unrated: 1600
    fx.engine.UpdateRating(true);
    EXPECT_EQ(GetNetPlayerRating(0), 1520);

    // With three players nobody sits across, so both other rows count: (1700 + 1500) / 2 = 1600.
    gNetPlayerCount = 3;
    gLocalNetPlayer = 1;
    SetNetPlayerRating(0, 1700);
    SetNetPlayerRating(1, 1500);
    SetNetPlayerRating(2, 1500);
    fx.engine.UpdateRating(false);  // average 1600: -12
    EXPECT_EQ(GetNetPlayerRating(1), 1488);
}

// ---------------------------------------------------------------------------------------------
// Score conversion

TEST(ConvertScoresTest, SeatScoresBecomeTeamScoresAndBack) {
    struct Case {
        std::int16_t seat1, seat2, seat3, seat4;
        std::int16_t us, them;
    };
    // A team gets the average of its two seats, cut towards zero: 7 and -2 give 5 / 2 = 2, and 3
    // and -6 give -3 / 2 = -1. Seats 1 and 3 are "us", seats 2 and 4 "them".
    const Case cases[] = {
        {7, 4, -2, 0, 2, 2}, {3, -5, -6, 1, -1, -2}, {0, 0, 0, 0, 0, 0}, {11, 10, 11, 9, 11, 9}};
    for (const Case& c : cases) {
        EngineFixture fx;
        // A running game is what makes the scores convert; outside one they start afresh, as the
        // next test shows.
        gGamePhase = kPhasePlay;
        gScores[1] = c.seat1;
        gScores[2] = c.seat2;
        gScores[3] = c.seat3;
        gScores[4] = c.seat4;
        fx.pad.history.push_back("line");
        fx.engine.ConvertScores(true);
        EXPECT_EQ(gScores[0], c.us);
        // Slot 1 changes its meaning here: seat 1's score before the conversion, the other team's
        // after it.
        EXPECT_EQ(gScores[1], c.them);
        EXPECT_EQ(fx.pad.scores[0], c.us);
        EXPECT_EQ(fx.pad.scores[1], c.them);
        ASSERT_EQ(fx.pad.history.size(), 3u);
        EXPECT_EQ(fx.pad.history[1], "mode");

        // Going back does not recover the old seat scores; both partners receive the full team
        // score, so 7 and -2 return as 2 and 2.
        fx.engine.ConvertScores(false);
        EXPECT_EQ(gScores[1], c.us);
        EXPECT_EQ(gScores[3], c.us);
        EXPECT_EQ(gScores[2], c.them);
        EXPECT_EQ(gScores[4], c.them);
        EXPECT_EQ(fx.pad.history.size(), 5u);
    }
}

TEST(ConvertScoresTest, OutsideAGameTheHandicapStartsTheLocalSide) {
    EngineFixture fx;
    gRules.handicap = -3;
    gGamePhase = kPhaseGameOver;
    gScores[1] = 9;
    gScores[2] = 4;
    // The old scores 9 and 4 are discarded instead of averaged, and nothing is written to the
    // score history.
    fx.engine.ConvertScores(true);
    EXPECT_EQ(gScores[0], -3);
    EXPECT_EQ(gScores[1], 0);
    EXPECT_TRUE(fx.pad.history.empty());
    fx.engine.ConvertScores(false);
    EXPECT_EQ(gScores[1], -3);
    EXPECT_EQ(gScores[2], 0);
    EXPECT_EQ(gScores[3], 0);
    EXPECT_EQ(gScores[4], 0);
    gGameMode = kNetworkMode;  // a network game starts everybody at 0
    gGamePhase = kPhaseIdle;
    // The handicap is still -3 here, so the 0 comes from the network mode.
    fx.engine.ConvertScores(true);
    EXPECT_EQ(gScores[0], 0);
}

}  // namespace
}  // namespace pallow::test
