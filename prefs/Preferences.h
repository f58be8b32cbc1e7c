#pragma once
// Preference globals the game reads while it runs. They start at the values a first start
// gives; the preferences store loads and saves them without their users changing.

#include <cstdint>

namespace pallow {

// Pacing of computer players and animations: 0 fastest .. 4 slowest.
extern std::int16_t gGameDelay;
// "Wait for mouse click after each trick".
extern std::uint8_t gWaitForClickAfterTrick;
// "Flash scoreboard after each hand".
extern std::uint8_t gFlashScoreboard;
// "Use talking puppets".
extern std::uint8_t gTalkingPuppets;
// "Play game action sound effects".
extern std::uint8_t gSoundEffects;
// "Clear score pad before each new game".
extern std::uint8_t gClearScorePadEachGame;
// How long a speech bubble stays, in ticks of 1/60 s.
extern std::int16_t gBubbleDuration;

// The solo record: games won, lost and played, and the current run of wins or losses.
extern std::uint32_t gSoloWon;
extern std::uint32_t gSoloLost;
extern std::uint32_t gSoloPlayed;
extern std::uint32_t gSoloStreak;
extern std::uint8_t gSoloStreakIsWins;

// Puts every global above back to its first-start value (tests call this).
void ResetPreferences();

}  // namespace pallow
