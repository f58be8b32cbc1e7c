#pragma once
// What the network game asks of the windows around it: modal boxes, the Rules and Preferences
// dialogs, the direct connection dialog, the menu bar and the chat's windows. The main window
// answers with Qt; the headless peer (tools/pallow-peer) by a fixed policy. Texts are UTF-8 at this
// edge.

#include <string>
#include <vector>

namespace pallow {

// The Preferences dialog's page of the network persona.
constexpr int kIdentityPreferencesPage = 2;

class NetGameUi {
  public:
    virtual ~NetGameUi() = default;

    // A modal box with an OK button, centred on the main window.
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal question with buttons of these captions, centred on the main window: the index of
    // the button pressed, or -1 when the box was closed otherwise.
    virtual int AskQuestion(const std::string& text, const std::vector<std::string>& buttons,
                            int defaultButton) = 0;

    // "Caution: A network game is in progress, do you want to <verb>?" while one is under way;
    // false when the player cancels.
    virtual bool ConfirmLeaveNetworkGame(const std::string& verb) = 0;

    // The chat of a network game: its window when the player keeps it shown, else the chat bar
    // below the table; at the game's end the bar goes back and the window is hidden. A new game
    // starts with an empty history.
    virtual void ShowNetworkChat() = 0;
    virtual void EndNetworkChat() = 0;
    virtual void ClearChatHistory() = 0;
    // A chat line (UTF-8) into the histories of the chat bar and the chat window.
    virtual void AddChatHistoryLine(const std::string& line) = 0;

    // The Rules dialog: refreshed in place when it is open, else shown modally.
    virtual void ShowRulesDialog() = 0;
    // Whether the Preferences dialog's OK may apply (a joiner waits for its first player list).
    virtual void AllowApply(bool allow) = 0;
    // The Preferences dialog opened on one of its pages (0 General .. 3 Network).
    virtual void ShowPreferences(int page) = 0;
    // The Puppets dialog follows the network player table while it exists: a human joined (its
    // row), a player's profile came, a player left, and the host's seating arrived.
    virtual void NetPlayerJoined(int row) = 0;
    virtual void NetPlayerInfoChanged(int row) = 0;
    virtual void NetPlayerLeft(int row) = 0;
    virtual void NetSeatingChanged() = 0;
    // Hosting on a port or joining an address, where no lobby can be signed on to.
    virtual void ShowDirectConnection() = 0;
    // The main window shown and raised (a game came through the lobby).
    virtual void ShowMainWindow() = 0;
    virtual void UpdateMainMenu() = 0;
    // The display name of the table's location (UTF-8), which the host tells a new joiner.
    virtual std::string LocationName() = 0;
};

// No window: a question is answered "No" (or "Nope!") where it has such a button, else by its
// default button; no dialog opens. Headless players and tests derive from it and keep what they
// want.
class NullNetGameUi : public NetGameUi {
  public:
    void ShowMessage(const std::string&) override {}
    int AskQuestion(const std::string&, const std::vector<std::string>& buttons,
                    int defaultButton) override {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == "No" || buttons[i] == "Nope!") return static_cast<int>(i);
        return defaultButton;
    }
    bool ConfirmLeaveNetworkGame(const std::string&) override { return true; }
    void ShowNetworkChat() override {}
    void EndNetworkChat() override {}
    void ClearChatHistory() override {}
    void AddChatHistoryLine(const std::string&) override {}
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
    std::string LocationName() override { return {}; }
};

}  // namespace pallow
