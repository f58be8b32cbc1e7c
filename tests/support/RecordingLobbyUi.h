/*
 * Stands in for the real lobby windows, so that a test can drive the client and then read back
 * what it asked for. Most overrides store an argument, append it to a vector or raise a counter,
 * and the public fields hold the results. Some answers flow the other way: a test sets
 * dialogAnswer, active or bounds beforehand and the client gets them through the matching
 * override. Nothing here resets a counter or empties a list, so they cover the object's whole
 * life.
 */
#pragma once
// A lobby UI that records what the lobby client asks of its windows, for the lobby's tests: boxes
// (which stay open until the test closes them), the window's state, sounds, opened addresses and
// list operations.

#include <string>
#include <vector>

#include "lobby/LobbyUi.h"

namespace pallow {

class RecordingLobbyUi : public LobbyUi {
  public:
    // Owns its text, because OpenBox receives only a view whose characters may be gone after the
    // call.
    struct Box {
        LobbyBoxKind kind;
        std::string text;
    };

    void OpenBox(LobbyBoxKind kind, std::string_view text) override {
        boxes.push_back({kind, std::string(text)});
    }
    // Keeps a copy of the setup as it arrived and answers at once with dialogAnswer. The setup is
    // not changed, so the caller gets back the values it filled in itself.
    bool RunSignOnDialog(SignOnDialogSetup& setup) override {
        dialogSetups.push_back(setup);
        return dialogAnswer;
    }
    void ShowLobbyWindow() override {
        visible = true;
        ++windowShown;
    }
    void HideLobbyWindow() override { visible = false; }
    bool IsLobbyWindowVisible() const override { return visible; }
    // A hidden window is never active, whatever the test has put in active.
    bool IsLobbyWindowActive() const override { return visible && active; }
    std::array<std::string, 8> RoomNames() const override {
        return {"Austin",    "New York", "London",    "Paris",
                "Hong Kong", "Rio",      "Marrakech", "San Fran"};
    }
    void SetOnline(bool value) override { online = value; }
    // The parts are bits of one mask, so a single call that names two lists raises two counters.
    void ListsChanged(unsigned parts) override {
        if ((parts & kPlayerListPart) != 0) ++playerListChanges;
        if ((parts & kGameListPart) != 0) ++gameListChanges;
        if ((parts & kRoomListPart) != 0) ++roomListChanges;
    }
    void AddChatLine(std::string_view text) override { chat.emplace_back(text); }
    // Only counts the request. The lines already in chat stay, so a test can still read what was
    // added before the clearing.
    void ClearChat() override { ++chatCleared; }
    void SetGameLaunchEnabled(bool enabled) override { gameLaunchEnabled = enabled; }
    void OpenNewPasswordDialog() override { ++newPasswordDialogs; }
    void ShowBanner() override { ++bannersShown; }
    void HideBanner() override { ++bannersHidden; }
    Rect WindowBounds() const override { return bounds; }
    Rect DesktopBounds() const override { return Rect{0, 0, 1280, 1024}; }
    void OpenProfileWindow(const LobbyProfileRecord& profile) override {
        profiles.push_back(profile);
    }
    void PlayWaveResource(int soundId) override { sounds.push_back(soundId); }
    void OpenDocument(std::string_view address) override { documents.emplace_back(address); }

    // The texts of the boxes opened so far.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const Box& box : boxes) texts.push_back(box.text);
        return texts;
    }
    // An empty result means either that no box was opened or that the last one had no text; boxes
    // tells the two apart.
    std::string LastBox() const { return boxes.empty() ? std::string() : boxes.back().text; }

    bool dialogAnswer = false;
    bool gameLaunchEnabled = true;
    bool visible = false;
    bool active = true;
    bool online = false;
    // Left, top, right, bottom: a window 650 wide and 515 high, wholly inside the 1280 by 1024
    // desktop.
    Rect bounds{100, 100, 750, 615};
    int windowShown = 0;
    int playerListChanges = 0;
    int gameListChanges = 0;
    int roomListChanges = 0;
    int chatCleared = 0;
    int newPasswordDialogs = 0;
    int bannersShown = 0;
    int bannersHidden = 0;
    std::vector<Box> boxes;
    std::vector<SignOnDialogSetup> dialogSetups;
    std::vector<std::string> chat;
    std::vector<LobbyProfileRecord> profiles;
    std::vector<int> sounds;
    std::vector<std::string> documents;
};

}  // namespace pallow
