#pragma once
// The headless peer's answers to what the network game asks of a window: every box is noted (and
// told on stderr), a question gets "No" where it has one, and no dialog opens.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/game/NetGameUi.h"

namespace pallow::peer {

// JSON text of UTF-8: quotes, backslashes and control characters escaped, the rest as it is.
std::string JsonText(std::string_view text);

class PeerUi final : public NetGameUi {
  public:
    void ShowMessage(const std::string& text) override {
        if (beforeBox) beforeBox();
        boxes_.push_back(text);
        std::fprintf(stderr, "pallow-peer: box: %s\n", text.c_str());
    }
    int AskQuestion(const std::string& text, const std::vector<std::string>& buttons,
                    int defaultButton) override {
        boxes_.push_back(text);
        for (const char* no : {"No", "Nope!"}) {
            const auto it = std::find(buttons.begin(), buttons.end(), no);
            if (it != buttons.end()) return static_cast<int>(it - buttons.begin());
        }
        return defaultButton;
    }
    bool ConfirmLeaveNetworkGame(const std::string&) override { return true; }
    void ShowNetworkChat() override {}
    void EndNetworkChat() override {}
    void ClearChatHistory() override {}
    void ShowRulesDialog() override {}
    void AllowApply(bool) override {}
    void ShowPreferences(int) override {}
    void NetPlayerJoined(int) override {}
    void NetPlayerInfoChanged(int) override {}
    void NetPlayerLeft(int) override {}
    void NetSeatingChanged() override {}
    void ShowDirectConnection() override {}
    void ShowMainWindow() override {}
    void UpdateMainMenu() override {}
    // No location is loaded here: the host announces none.
    std::string LocationName() override { return {}; }

    // Runs as a box opens, while what the box tells of has not yet changed anything.
    std::function<void()> beforeBox;

    std::string LastMessage() const { return boxes_.empty() ? std::string() : boxes_.back(); }
    std::string BoxesJson() const;

  private:
    std::vector<std::string> boxes_;
};

}  // namespace pallow::peer
