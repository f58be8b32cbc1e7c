// The main window's side of the network game: the Network menu's items, the question of the idle
// table, the boxes and dialogs the network game asks for, and the direct connection.

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "app/ChatControls.h"
#include "app/ChatPalette.h"
#include "app/DirectConnectionDialog.h"
#include "app/Main.h"
#include "common/MessageFormat.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "net/game/NetTexts.h"
#include "platform/ErrorBox.h"
#include "prefs/dialogs/GameRulesDialog.h"
#include "prefs/dialogs/OpponentsDialog.h"
#include "prefs/dialogs/SettingsDialog.h"
#include "rules/GameState.h"
#include "table/scene/Location.h"

namespace pallow {

namespace {

// The last choice of the direct connection dialog in this run.
struct DirectChoice {
    // These defaults are what the dialog shows the first time it is opened: hosting on
    // kDefaultDirectPort with an empty address to join.
    bool hosting = true;
    std::uint16_t port = kDefaultDirectPort;
    std::string address;
};
// ShowDirectConnection fills the dialog from this and writes it back after an accepted dialog. The
// password is not part of it, so it has to be typed again each time.
DirectChoice gDirectChoice;

}  // namespace

// Runs a menu command on the network game and shows a LocationError thrown by it as an error box;
// other exceptions pass through. The menu is refreshed after success and after a caught error
// alike, since a command may have changed the connection before it failed. Without a netCommon
// nothing happens at all.
void Tfrmmain::RunNetworkCommand(const std::function<void(TfrmNetCommon&)>& command) {
    if (forms_.netCommon == nullptr) return;
    try {
        command(*forms_.netCommon);
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    UpdateMainMenu();
}

// One menu item serves both directions: an active lobby is left, otherwise a connection is
// started.
void Tfrmmain::Embark1Click() {
    RunNetworkCommand([](TfrmNetCommon& net) {
        if (net.IsLobbyActive()) {
            net.DisconnectFromLobby();
        } else {
            net.ConnectToLobby();
        }
    });
}

void Tfrmmain::LeaveGame1Click() {
    // The words passed are the caller's part of the question. A false answer returns before the
    // game is touched.
    if (!ConfirmLeaveNetworkGame("leave it")) return;
    RunNetworkCommand([](TfrmNetCommon& net) { net.LeaveGame(); });
}

void Tfrmmain::RestartGame1Click() {
    if (!ConfirmLeaveNetworkGame("restart it")) return;
    RunNetworkCommand([](TfrmNetCommon& net) { net.RestartGame(); });
}

void Tfrmmain::ShowVQZQuenbrook1Click() {
    if (forms_.lobby == nullptr) return;
    if (forms_.lobby->IsLobbyWindowVisible()) {
        forms_.lobby->HideLobbyWindow();
    } else {
        forms_.lobby->ShowLobbyWindow();
    }
    UpdateMainMenu();
}

void Tfrmmain::AskToPlay() {
    // Both conditions are needed, because the network branches below use netCommon without testing
    // it again. When either fails, the box offers only Play and Cancel.
    const bool network = gNetworkAvailable != 0 && forms_.netCommon != nullptr;
    QMessageBox box(this);
    box.setWindowTitle(kProgramTitle);
    box.setText("Shall we play a game?");
    QPushButton* solo = box.addButton(network ? "Solo" : "Play", QMessageBox::AcceptRole);
    QPushButton* online = network ? box.addButton("Network", QMessageBox::ActionRole) : nullptr;
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(solo);
    box.exec();
    if (box.clickedButton() == solo) {
        // A network game still running is ended before the engine starts a solo one.
        if (network) forms_.netCommon->TerminateNetworkGame();
        engine_.StartSoloGame();
    } else if (online != nullptr && box.clickedButton() == online) {
        forms_.netCommon->TerminateNetworkGame();
        forms_.netCommon->ConnectToLobby();
    }
    UpdateMainMenu();
}

// --- What the network game asks of the window ----------------------------------------------------

void Tfrmmain::ShowMessage(const std::string& text) {
    QMessageBox box(this);
    box.setWindowTitle(kProgramTitle);
    box.setIcon(QMessageBox::Information);
    // Texts may carry other players' names: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.addButton(QMessageBox::Ok);
    box.exec();
}

// Returns the index in buttons of the one clicked, or -1 if none of them was. The first button
// gets the Yes role and the rest the No role. With exactly two, Qt takes the single No button as
// the escape button, so closing the box answers 1.
int Tfrmmain::AskQuestion(const std::string& text, const std::vector<std::string>& buttons,
                          int defaultButton) {
    QMessageBox box(this);
    box.setWindowTitle(kProgramTitle);
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    std::vector<QPushButton*> pushed;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box.addButton(QString::fromStdString(buttons[i]),
                                            i == 0 ? QMessageBox::YesRole : QMessageBox::NoRole);
        pushed.push_back(button);
        // A defaultButton outside the list, such as -1, matches no index and leaves the choice of
        // default to Qt.
        if (static_cast<int>(i) == defaultButton) box.setDefaultButton(button);
    }
    box.exec();
    // The platform may lay out buttons by role, so the answer is found by comparing pointers and
    // not by place on screen.
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return static_cast<int>(i);
    return -1;
}

void Tfrmmain::ShowNetworkChat() { ApplyChatLayout(); }

void Tfrmmain::EndNetworkChat() {
    // Both the area in the main window and the separate palette are put away, without asking which
    // was in use.
    CollapseChatArea();
    if (frmChatPalette != nullptr) frmChatPalette->hide();
}

void Tfrmmain::ClearChatHistory() { ChatHistory().clear(); }

void Tfrmmain::ShowRulesDialog() {
    if (frmgamerules == nullptr) return;
    // A closed dialog is opened the way the menu does it. One already open is given the rules
    // afresh and shown again: gOwnRules for a solo player or host, gRules for a guest. This
    // overwrites its working copy.
    if (!frmgamerules->isVisible()) {
        Rules1Click();
        return;
    }
    frmgamerules->Model().WorkingCopy = IsSoloOrHost() ? gOwnRules : gRules;
    frmgamerules->FormShow();
}

void Tfrmmain::AllowApply(bool allow) {
    if (frmSettings != nullptr) frmSettings->AllowApply(allow);
}

void Tfrmmain::ShowPreferences(int page) {
    if (frmSettings != nullptr) frmSettings->Execute(page);
}

void Tfrmmain::NetPlayerJoined(int row) {
    if (frmOpponents != nullptr) frmOpponents->NetPlayerJoined(row);
}

// The row is dropped: unlike a join, a change or a departure is passed to the dialog without
// saying whose it was.
void Tfrmmain::NetPlayerInfoChanged(int) {
    if (frmOpponents != nullptr) frmOpponents->NetPlayerInfoChanged();
}

void Tfrmmain::NetPlayerLeft(int) {
    if (frmOpponents != nullptr) frmOpponents->NetPlayerLeft();
}

void Tfrmmain::NetSeatingChanged() {
    if (frmOpponents != nullptr) frmOpponents->NetSeatingChanged();
}

void Tfrmmain::ShowMainWindow() {
    // show() alone does not bring an already visible window to the front, hence raise() and the
    // request for focus.
    show();
    raise();
    activateWindow();
}

std::string Tfrmmain::LocationName() {
    return forms_.location != nullptr ? forms_.location->GetLocationName() : std::string();
}

void Tfrmmain::ShowDirectConnection() {
    if (forms_.netCommon == nullptr) return;
    DirectConnectionDialog dialog(this);
    dialog.SetChoice(gDirectChoice.hosting, gDirectChoice.port, gDirectChoice.address);
    if (dialog.exec() != QDialog::Accepted) return;
    // Stored before the attempt, so after a failed connection the next opening still offers the
    // same entries.
    gDirectChoice = {dialog.Hosting(), dialog.HostPort(), dialog.JoinAddress()};
    try {
        if (dialog.Hosting()) {
            // HostDirect and JoinDirect report failure by a nonzero result, which becomes a
            // message naming the port or address. A LocationError takes the other way out, to the
            // error box below.
            if (forms_.netCommon->HostDirect(dialog.HostPort(), dialog.Password()) != 0)
                ShowMessage(FormatMessage(std::string(net_texts::kHostFailed),
                                          {std::to_string(dialog.HostPort())}));
        } else {
            const auto where = ParseHostAndPort(dialog.JoinAddress());
            if (where &&
                forms_.netCommon->JoinDirect(where->host, where->port, dialog.Password()) != 0)
                ShowMessage(
                    FormatMessage(std::string(net_texts::kJoinFailed), {dialog.JoinAddress()}));
        }
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    UpdateMainMenu();
}

}  // namespace pallow
