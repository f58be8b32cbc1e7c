#pragma once
// A whole solo game played headless on the real table forms: the hand engine runs from the first
// deal to the game over on the fake tick clock, the local seat played by the computer's seat-1
// choices handed in as keys and clicks, the way a person at the table would give them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "table/scene/Scene.h"

namespace pallow {

struct WholeGameResult {
    bool over = false;        // the game reached the game-over phase within the step limit
    Picture24 finalTable;     // the table at the end of the last hand: its piles and final score
    Picture24 gameOverTable;  // the table during the game over's show, with its banner
    bool won = false;         // the local side won the game
    std::string finalStatus;  // the status line once the game is over
    std::string failure;      // why the game could not be played to the end (empty: none)
    int hands = 0;
    int steps = 0;
    int bids = 0;
    int trumps = 0;
    int cards = 0;
};

// Plays one solo game at `location` with the puppet plug-ins `puppets` (seats 2, 3 and 4) from
// the seed. A QApplication must exist (the score pad is a window).
WholeGameResult PlayWholeSoloGame(const std::filesystem::path& location,
                                  const std::vector<std::string>& puppets, std::uint64_t seed);

}  // namespace pallow
