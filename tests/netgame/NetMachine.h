#pragma once
// This test process as one machine of a network game: the network game control on the program's
// NetSprocket instance, the hand engine on the headless forms of pallow-sim, the real puppet
// plug-ins of the program folder, and a window that answers by a script.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/HandEngine.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "net/game/NetGameUi.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"
#include "tools/pallow-sim/SimForms.h"

namespace pallow::netgame {

class ScriptedUi final : public NullNetGameUi {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int AskQuestion(const std::string& text, const std::vector<std::string>& buttons,
                    int defaultButton) override {
        questions.push_back(text);
        if (onQuestion) onQuestion();
        return NullNetGameUi::AskQuestion(text, buttons, defaultButton);
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::function<void()> onQuestion;  // runs while a question is open
};

class NetMachine {
  public:
    NetMachine();
    ~NetMachine();

    // Polls the network (and steps the engine) until the condition holds; false at the limit.
    bool PollUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

    sim::SimGameHelpers helpers;
    sim::SimLocation location;
    sim::SimMorwickLocation panels;
    sim::SimPlayers seats;
    sim::SimStatistics pad;
    sim::SimMessageBoxes boxes;
    PlayersForm players;
    TfrmPlugIns plugIns;
    HandEngine engine;
    ScriptedUi ui;
    NullLobby lobby;
    TfrmNetCommon net;
};

}  // namespace pallow::netgame
