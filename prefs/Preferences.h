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

// The first start: the welcome question is asked until the preferences are first saved.
extern std::uint8_t gFirstRun;
// Kept by a hidden check box of the Preferences dialog; nothing depends on it.
extern std::uint8_t gShowNilAnimation;
// "Show informational messages during games".
extern std::uint8_t gShowStatusMessages;
// The word sent in the Location message; no dialog sets it.
extern std::int16_t gLocationMessageWord;
// The "Play music" check box; nothing else reads it.
extern std::uint8_t gPlayMusic;
// Kept between runs; nothing sets or reads it.
extern std::uint8_t gUnusedFlag122;
// "Play chat bubble sound effects".
extern std::uint8_t gBubbleSounds;
// Other players' chat lines go into speech bubbles now ("Show other's chats in talk bubbles").
extern std::uint8_t gChatInBubbles;
// The chat window is shown instead of the chat bar.
extern std::uint8_t gChatWindowShown;
// The player's choice that gChatInBubbles follows while the chat window is shown.
extern std::uint8_t gChatInBubblesPref;
// Hide the lobby window when a network game starts.
extern std::uint8_t gHideLobbyForNewGames;
// Show the table in a full-screen 800 x 600 window while the program is active.
extern std::uint8_t gFullScreen;
// Play the opening movie.
extern std::uint8_t gPlayIntroMovie;
// "Allow host to change game's location".
extern std::uint8_t gAllowHostLocation;
// "Show rules when joining games".
extern std::uint8_t gShowRulesWhenJoining;
// The player's gender in network games: 1 female, 2 male.
extern std::uint8_t gPlayerGender;

// Puts every global above back to its first-start value (tests call this).
void ResetPreferences();

}  // namespace pallow
