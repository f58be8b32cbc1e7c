/*
 * Defines the preference globals with their first-start values and a reset that assigns the same
 * values again. Flags are bytes holding 0 or 1. The defaults that LoadPreferences passes for
 * missing values repeat these numbers, so a changed default has to be changed in all three places.
 */
#include "prefs/Preferences.h"

namespace pallow {

std::int16_t gGameDelay = 2;
std::uint8_t gWaitForClickAfterTrick = 1;
std::uint8_t gFlashScoreboard = 1;
std::uint8_t gTalkingPuppets = 1;
std::uint8_t gSoundEffects = 1;
std::uint8_t gClearScorePadEachGame = 0;
// At 60 ticks a second, 270 ticks keep a bubble up for 4.5 seconds.
std::int16_t gBubbleDuration = 270;

std::uint32_t gSoloWon = 0;
std::uint32_t gSoloLost = 0;
std::uint32_t gSoloPlayed = 0;
std::uint32_t gSoloStreak = 0;
std::uint8_t gSoloStreakIsWins = 0;

std::uint8_t gFirstRun = 1;
std::uint8_t gShowNilAnimation = 0;
std::uint8_t gShowStatusMessages = 1;
std::int16_t gLocationMessageWord = 3;
std::uint8_t gPlayMusic = 1;
std::uint8_t gUnusedFlag122 = 0;
std::uint8_t gBubbleSounds = 1;
std::uint8_t gChatInBubbles = 1;
std::uint8_t gChatWindowShown = 0;
std::uint8_t gChatInBubblesPref = 1;
std::uint8_t gHideLobbyForNewGames = 0;
std::uint8_t gFullScreen = 1;
std::uint8_t gPlayIntroMovie = 1;
std::uint8_t gAllowHostLocation = 1;
std::uint8_t gShowRulesWhenJoining = 1;
std::uint8_t gPlayerGender = 1;

// Assigns global by global, so a new preference needs its own line here or its value carries over
// from one test to the next.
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
    gFirstRun = 1;
    gShowNilAnimation = 0;
    gShowStatusMessages = 1;
    gLocationMessageWord = 3;
    gPlayMusic = 1;
    gUnusedFlag122 = 0;
    gBubbleSounds = 1;
    gChatInBubbles = 1;
    gChatWindowShown = 0;
    gChatInBubblesPref = 1;
    gHideLobbyForNewGames = 0;
    gFullScreen = 1;
    gPlayIntroMovie = 1;
    gAllowHostLocation = 1;
    gShowRulesWhenJoining = 1;
    gPlayerGender = 1;
}

}  // namespace pallow
