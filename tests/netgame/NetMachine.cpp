/*
 * Sets up one machine of a network game inside the test process. The constructor resets the
 * process-wide state, points the global form pointers at its own members and then starts the
 * network. PollUntil drives helpers, engine and network in turn on the caller's thread. The
 * globals hold one machine, so a second one alive at the same time would take them over.
 */
#include "NetMachine.h"

#include <thread>

#include "engine/EngineForms.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow::netgame {

NetMachine::NetMachine()
    : players(PuppetFolders(PALLOW_PROGRAM_DIR, std::string(PALLOW_TEST_WORK_DIR) + "/cache")),
      plugIns(players, nullptr),
      net(engine, ui, lobby, plugIns) {
    ResetGameState();
    ResetRules();
    ResetPreferences();
    ResetNetPlayerTable();
    ResetNetGameState();
    ResetPlayerIdentity();
    SetPersonaPuppet(kDefaultPersonaPuppetFile);
    SetPlayerName("Tester");
    frmGameHelpers = &helpers;
    frmLocation = &location;
    frmMorwickLocation = &panels;
    frmPlayers = &seats;
    frmStatistics = &pad;
    gMessageBoxes = &boxes;
    frmPlugIns = &plugIns;
    net.InitNetwork();
}

NetMachine::~NetMachine() {
    // The network goes down while the form pointers are still set; cleared afterwards, they don't
    // outlive the members they point to.
    net.ShutdownNetwork();
    frmPlugIns = nullptr;
    frmGameHelpers = nullptr;
    frmLocation = nullptr;
    frmMorwickLocation = nullptr;
    frmPlayers = nullptr;
    frmStatistics = nullptr;
    gMessageBoxes = nullptr;
}

// The condition is tested before the first step, so one that already holds returns true without
// polling.
bool NetMachine::PollUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        helpers.StepSequence();
        engine.StepGame(TableInput::None());
        net.PollNetwork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace pallow::netgame
