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
#include "lobby/LobbyAsyncHandler.h"

namespace pallow {

enum class LobbyBoxKind : std::uint8_t {
    ServerMessage,  // the lobby's server-message box
    Plain,          // the plain message box of a failed send
};

// Parts of the lobby window's lists.
enum LobbyListPart : unsigned {
    kPlayerListPart = 1,
    kGameListPart = 2,
    kRoomListPart = 4,
    kAllListParts = 7,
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
    // goes through SignOnForm, which calls TfrmQuenbrook::ConnectToServer); true when it closed
    // with OK. The setup's fields come back as the player left them.
    virtual bool RunSignOnDialog(SignOnDialogSetup& setup) = 0;

    // The lobby window.
    virtual void ShowLobbyWindow() = 0;
    virtual void HideLobbyWindow() = 0;
    virtual bool IsLobbyWindowVisible() const = 0;
    virtual bool IsLobbyWindowActive() const = 0;
    // The eight room names of the window's room list.
    virtual std::array<std::string, 8> RoomNames() const = 0;
    virtual void SetOnline(bool online) = 0;
    // The client's lists (TfrmQuenbrook::lists, its room items) changed: the window shows them
    // again. `parts` is a LobbyListPart mask.
    virtual void ListsChanged(unsigned parts) = 0;
    // A line at the end of the chat memo (Windows-1252, shown as plain text); the memo emptied.
    virtual void AddChatLine(std::string_view text) = 0;
    virtual void ClearChat() = 0;
    // The Join and Host buttons, enabled exactly while a game may be launched.
    virtual void SetGameLaunchEnabled(bool enabled) = 0;
    // Opens the new-password dialog and returns; it answers with
    // TfrmQuenbrook::ChooseNewPassword or NewPasswordLater.
    virtual void OpenNewPasswordDialog() = 0;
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
