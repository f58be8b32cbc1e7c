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
    struct Box {
        LobbyBoxKind kind;
        std::string text;
    };

    void OpenBox(LobbyBoxKind kind, std::string_view text) override {
        boxes.push_back({kind, std::string(text)});
    }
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
    bool IsLobbyWindowActive() const override { return visible && active; }
    std::array<std::string, 8> RoomNames() const override {
        return {"Austin",    "New York", "London",    "Paris",
                "Hong Kong", "Rio",      "Marrakech", "San Fran"};
    }
    void SetOnline(bool value) override { online = value; }
    void ClearLists() override { ++listsCleared; }
    void ClearPlayerList() override { ++playerListCleared; }
    void ListRoomMembers() override { ++roomListed; }
    void RefreshRoomList() override { ++roomListRefreshed; }
    void AddChatText(std::string_view text, int) override { chat.emplace_back(text); }
    void HandleGroupEvent(const GroupEvent& event) override { groupEvents.push_back(event); }
    void RebuildFromGroups() override { ++rebuilds; }
    void SetGameLaunchEnabled(bool enabled) override { gameLaunchEnabled = enabled; }
    void UpdateGameRow(const HostedGameRecord& record, bool isOwn) override {
        gameRows.push_back({record, isOwn});
    }
    void RemoveGameRow(NSpPlayerID hostId) override { removedGameRows.push_back(hostId); }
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
    std::string LastBox() const { return boxes.empty() ? std::string() : boxes.back().text; }

    bool dialogAnswer = false;
    bool gameLaunchEnabled = true;
    std::vector<std::pair<HostedGameRecord, bool>> gameRows;
    std::vector<NSpPlayerID> removedGameRows;
    bool visible = false;
    bool active = true;
    bool online = false;
    Rect bounds{100, 100, 750, 615};
    int windowShown = 0;
    int listsCleared = 0;
    int playerListCleared = 0;
    int roomListed = 0;
    int roomListRefreshed = 0;
    int rebuilds = 0;
    int bannersShown = 0;
    int bannersHidden = 0;
    std::vector<Box> boxes;
    std::vector<SignOnDialogSetup> dialogSetups;
    std::vector<std::string> chat;
    std::vector<GroupEvent> groupEvents;
    std::vector<LobbyProfileRecord> profiles;
    std::vector<int> sounds;
    std::vector<std::string> documents;
};

}  // namespace pallow
