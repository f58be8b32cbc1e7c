#include "prefs/Preferences.h"

namespace pallow {

std::int16_t gGameDelay = 2;
std::uint8_t gWaitForClickAfterTrick = 1;
std::uint8_t gFlashScoreboard = 1;
std::uint8_t gTalkingPuppets = 1;
std::uint8_t gSoundEffects = 1;
std::uint8_t gClearScorePadEachGame = 0;
std::int16_t gBubbleDuration = 270;

std::uint32_t gSoloWon = 0;
std::uint32_t gSoloLost = 0;
std::uint32_t gSoloPlayed = 0;
std::uint32_t gSoloStreak = 0;
std::uint8_t gSoloStreakIsWins = 0;

void ResetPreferences() {
    gGameDelay = 2;
    gWaitForClickAfterTrick = 1;
    gFlashScoreboard = 1;
    gTalkingPuppets = 1;
    gSoundEffects = 1;
    gClearScorePadEachGame = 0;
    gBubbleDuration = 270;
    gSoloWon = 0;
    gSoloLost = 0;
    gSoloPlayed = 0;
    gSoloStreak = 0;
    gSoloStreakIsWins = 0;
}

}  // namespace pallow
