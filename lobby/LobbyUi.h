#pragma once
// What the hidden lobby client asks of the lobby's windows: the lobby window (shown, active, its
// lists and its banner), its boxes, sounds and the web browser. The Qt windows implement it; the
// tests record it.
//
// No call blocks. A box opens and the call returns; the box's own loop runs outside the lobby's
// idle step, so the pump and the keep-alive go on while it is open, and the window tells the
// client when the player has closed it (TfrmQuenbrook::LobbyBoxClosed). The client opens one box
// at a time and queues the texts of any that would open while one is up.

#include <array>
#include <string>
#include <string_view>

#include "common/Rect.h"
#include "lobby/GroupEventRing.h"
#include "lobby/LobbyAsyncHandler.h"

namespace pallow {

enum class LobbyBoxKind : std::uint8_t {
    ServerMessage,  // the lobby's server-message box
    Plain,          // the plain message box of a failed send
};

// What the sign-on dialog starts with.
struct SignOnDialogSetup {
    std::string userName;
    std::string offeredPassword;  // the saved logon's, when it remembers one
    bool guest = true;            // the guest choice is checked (else the member choice)
    bool remember = false;        // "Remember Password" is checked
};

class LobbyUi {
  public:
    virtual ~LobbyUi() = default;

    // Opens a box with the text (shown as plain text) and returns; LobbyBoxClosed follows when
    // the player closes it.
    virtual void OpenBox(LobbyBoxKind kind, std::string_view text) = 0;

    // The sign-on dialog, shown modally before any connection exists (its attempt to sign on
    // calls TfrmQuenbrook::ConnectToServer); true when it closed with OK. The setup's fields come
    // back as the player left them.
    virtual bool RunSignOnDialog(SignOnDialogSetup& setup) = 0;

    // The lobby window.
    virtual void ShowLobbyWindow() = 0;
    virtual void HideLobbyWindow() = 0;
    virtual bool IsLobbyWindowVisible() const = 0;
    virtual bool IsLobbyWindowActive() const = 0;
    // The eight room names of the window's room list.
    virtual std::array<std::string, 8> RoomNames() const = 0;
    virtual void SetOnline(bool online) = 0;
    // The window's lists and chat: emptied, listed from the current room's group, the room list
    // refreshed, a chat line added, a drained group event, and a rebuild from the groups after
    // events were lost.
    virtual void ClearLists() = 0;  // the game and player lists and the chat memo
    virtual void ClearPlayerList() = 0;
    virtual void ListRoomMembers() = 0;
    virtual void RefreshRoomList() = 0;
    virtual void AddChatText(std::string_view text, int kind) = 0;
    virtual void HandleGroupEvent(const GroupEvent& event) = 0;
    virtual void RebuildFromGroups() = 0;
    // The Join and Host buttons, enabled exactly while a game may be launched.
    virtual void SetGameLaunchEnabled(bool enabled) = 0;
    // The game list: the row of the record's host added or brought up to date, or removed.
    virtual void UpdateGameRow(const HostedGameRecord& record, bool isOwn) = 0;
    virtual void RemoveGameRow(NSpPlayerID hostId) = 0;
    // Makes the banner visible and draws the cached banner picture, while the window is visible.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual Rect WindowBounds() const = 0;
    // The desktop the window's saved bounds are brought onto.
    virtual Rect DesktopBounds() const = 0;
    // Opens the profile window over the stored reply.
    virtual void OpenProfileWindow(const LobbyProfileRecord& profile) = 0;

    // The program's own WAVE resource of that id, played centred.
    virtual void PlayWaveResource(int soundId) = 0;
    // Opens an http, https or mailto address in the web browser.
    virtual void OpenDocument(std::string_view address) = 0;
};

}  // namespace pallow
