#include "prefs/SoloStatistics.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "prefs/Preferences.h"

namespace pallow {

namespace {

// The texts show counts with %d; a record larger than that (only a damaged registry value can
// make one) shows the largest count rather than a negative one.
int ShownCount(std::uint32_t count) {
    return count > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

}  // namespace

std::string SoloStatsText() {
    if (gSoloPlayed == 0) {
        return "Because you have not yet finished \r a solo game, there are no results.";
    }
    const double wonPercent = static_cast<double>(gSoloWon) * 100.0 / gSoloPlayed;
    const char* streakWord = gSoloStreakIsWins ? "Won" : "Lost";
    // Four counts of at most 10 digits and a percentage of at most 14 characters fit.
    char text[160];
    std::snprintf(text, sizeof text,
                  "Solo Games Played: %d\rWon: %d (%3.1f%%)\rLost: %d\rCurrent Streak: %s %d",
                  ShownCount(gSoloPlayed), ShownCount(gSoloWon), wonPercent, ShownCount(gSoloLost),
                  streakWord, ShownCount(gSoloStreak));
    return text;
}

void ClearSoloRecord() {
    gSoloWon = 0;
    gSoloLost = 0;
    gSoloPlayed = 0;
    gSoloStreak = 0;
    gSoloStreakIsWins = 1;
}

void ApplySoloStatsResult(int modalResult) {
    if (modalResult == kSoloStatsResultReset) ClearSoloRecord();
}

}  // namespace pallow
