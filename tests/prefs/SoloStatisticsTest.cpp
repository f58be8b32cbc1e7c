/*
 * Checks the text that sums up the player's solo games and what the result of its box does to the
 * record. The record lives in global counters, which each test fills through SetRecord and the
 * fixture resets around it. SoloStatsText turns the counters into lines separated by \r, and
 * ApplySoloStatsResult clears them or leaves them alone.
 */
#include <gtest/gtest.h>

#include "prefs/Preferences.h"
#include "prefs/SoloStatistics.h"

namespace pallow {
namespace {

class SoloStatisticsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetPreferences(); }
    void TearDown() override { ResetPreferences(); }

    static void SetRecord(std::uint32_t played, std::uint32_t won, std::uint32_t lost,
                          std::uint32_t streak, std::uint8_t streakIsWins) {
        gSoloPlayed = played;
        gSoloWon = won;
        gSoloLost = lost;
        gSoloStreak = streak;
        gSoloStreakIsWins = streakIsWins;
    }
};

// The games played decide alone; with none, the percentage would have to divide by zero.
TEST_F(SoloStatisticsTest, NoGameFinishedShowsOnlyTheNoResultsText) {
    SetRecord(0, 3, 2, 4, 1);  // counts without games played still give the no-results text
    EXPECT_EQ(SoloStatsText(),
              "Because you have not yet finished \r a solo game, there are no results.");
}

// The percentage is won over played, rounded to one decimal: 7 of 11 gives 63.6 and 2 of 3 gives
// 66.7. The third row shows that a streak flag of 7 reads as Won just like 1.
TEST_F(SoloStatisticsTest, RecordTextWithPercentageAndStreakWord) {
    struct Case {
        std::uint32_t played, won, lost, streak;
        std::uint8_t streakIsWins;
        const char* text;
    };
    const Case cases[] = {
        {11, 7, 4, 2, 1, "Solo Games Played: 11\rWon: 7 (63.6%)\rLost: 4\rCurrent Streak: Won 2"},
        {3, 0, 3, 3, 0, "Solo Games Played: 3\rWon: 0 (0.0%)\rLost: 3\rCurrent Streak: Lost 3"},
        {1, 1, 0, 1, 7, "Solo Games Played: 1\rWon: 1 (100.0%)\rLost: 0\rCurrent Streak: Won 1"},
        {3, 2, 1, 1, 1, "Solo Games Played: 3\rWon: 2 (66.7%)\rLost: 1\rCurrent Streak: Won 1"},
    };
    for (const Case& c : cases) {
        SetRecord(c.played, c.won, c.lost, c.streak, c.streakIsWins);
        EXPECT_EQ(SoloStatsText(), c.text) << c.played << " played, " << c.won << " won";
    }
}

// Counts above 2147483647, the largest signed 32-bit number, are shown as that number.
TEST_F(SoloStatisticsTest, CountsBeyondTheFormatShowTheLargestCountNotANegativeOne) {
    SetRecord(4294967295u, 4294967295u, 0, 3000000000u, 1);
    EXPECT_EQ(SoloStatsText(),
              "Solo Games Played: 2147483647\rWon: 2147483647 (100.0%)\rLost: 0"
              "\rCurrent Streak: Won 2147483647");
}

// The streak flag starts at 0, so the 1 afterwards must come from the reset.
TEST_F(SoloStatisticsTest, ResetClearsTheRecordAndStartsAWinningStreak) {
    for (std::uint32_t played : {0u, 11u}) {
        SetRecord(played, 7, 4, 2, 0);
        ApplySoloStatsResult(kSoloStatsResultReset);
        EXPECT_EQ(gSoloPlayed, 0u);
        EXPECT_EQ(gSoloWon, 0u);
        EXPECT_EQ(gSoloLost, 0u);
        EXPECT_EQ(gSoloStreak, 0u);
        EXPECT_EQ(gSoloStreakIsWins, 1);
    }
}

// Results other than the reset must change nothing, even an unexpected -1.
TEST_F(SoloStatisticsTest, OkOrClosingTheBoxKeepsTheRecord) {
    for (int result : {kSoloStatsResultOk, 0, 3, -1}) {
        SetRecord(11, 7, 4, 2, 0);
        ApplySoloStatsResult(result);
        EXPECT_EQ(gSoloPlayed, 11u) << result;
        EXPECT_EQ(gSoloWon, 7u) << result;
        EXPECT_EQ(gSoloLost, 4u) << result;
        EXPECT_EQ(gSoloStreak, 2u) << result;
        EXPECT_EQ(gSoloStreakIsWins, 0) << result;
    }
}

}  // namespace
}  // namespace pallow
