#pragma once
// What the menu refresh sets on the menu bar, worked out from the game state alone so that the
// rules can be checked without a window.

#include <string>

namespace pallow {

struct MainMenuState {
    std::string undoCaption = "Can't Undo";
    bool undoEnabled = false;
    bool showLastTrickEnabled = false;
    bool tutorChecked = false;
    bool tutorEnabled = true;
    bool telepathyChecked = false;
    bool telepathyEnabled = true;
    // The Network menu exists only with a network layer; this program has none yet.
    bool networkEnabled = false;
};

// The state for the current globals and the engine's undo depth.
MainMenuState ComputeMainMenuState(int undoCount);

}  // namespace pallow
