#pragma once
// What the menu refresh sets on the menu bar, worked out from the game state alone so that the
// rules can be checked without a window.

#include <string>
#include <vector>

namespace pallow {

// What the lobby client tells the Network menu.
struct LobbyMenuFacts {
    bool active = false;         // signed on to the lobby
    bool windowVisible = false;  // the lobby window is shown
};

struct MainMenuState {
    std::string undoCaption = "Can't Undo";
    bool undoEnabled = false;
    bool showLastTrickEnabled = false;
    bool tutorChecked = false;
    bool tutorEnabled = true;
    bool telepathyChecked = false;
    bool telepathyEnabled = true;

    // The Network menu: enabled while the network layer is available.
    bool networkEnabled = false;
    std::string embarkCaption = "&Connect...";
    bool leaveEnabled = false;
    bool restartEnabled = false;
    bool addPlayerEnabled = false;
    bool removePlayerEnabled = false;
    // One Remove Player entry per seat 2 .. the player count, by the seat's player name (UTF-8).
    std::vector<std::string> removePlayerItems;
    bool showLobbyEnabled = false;
    std::string showLobbyCaption = "Show VordaWorld";
};

// The state for the current globals, the engine's undo depth and the lobby's state.
MainMenuState ComputeMainMenuState(int undoCount, const LobbyMenuFacts& lobby = {});

}  // namespace pallow
