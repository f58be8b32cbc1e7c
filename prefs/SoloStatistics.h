#pragma once
// The text and the Reset of the solo statistics box, over the solo record of the preferences.

#include <string>

namespace pallow {

// How the box was closed.
constexpr int kSoloStatsResultOk = 1;
constexpr int kSoloStatsResultReset = 2;

// The box's text; lines are separated by carriage returns ("\r"), which the label shows as
// line breaks.
std::string SoloStatsText();

// Reset: games won, lost and played and the streak become 0, and the streak counts wins.
void ClearSoloRecord();

// Applies how the box was closed: Reset clears the record; OK, or closing it any other way
// (the title-bar button), keeps it.
void ApplySoloStatsResult(int modalResult);

}  // namespace pallow
