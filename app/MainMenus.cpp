// The main window's menu bar, its refresh, and the handling of table clicks and keys.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/ChatPalette.h"
#include "app/Main.h"
#include "app/VirtualKeys.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/game/AddPlayerMenu.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "platform/ErrorBox.h"
#include "prefs/SoloStatistics.h"
#include "prefs/dialogs/DialogWidgets.h"
#include "prefs/dialogs/GameRulesDialog.h"
#include "prefs/dialogs/OpponentsDialog.h"
#include "prefs/dialogs/ResultsDialog.h"
#include "prefs/dialogs/SettingsDialog.h"
#include "prefs/media/AboutImage.h"
#include "prefs/media/boss.h"
#include "prefs/media/songs.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "table/ShellFunctions.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"
#include "table/scorepad/statistics.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {

namespace {

// Which model a bound submenu shows.
MenuModel& ModelOf(LocationForm& location, const std::string& name) {
    // The result is a reference into the location form, so callers read and click the live model.
    // A name other than "Location1" selects the view model.
    return name == "Location1" ? location.LocationMenu() : location.ViewMenu();
}

}  // namespace

// Besides adding the item, this files it in actions_ under its object name, which is how later
// refreshes find it. Names must therefore be unique: a second item with the same name takes over
// the map entry. The menu owns the action.
QAction* Tfrmmain::AddItem(QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    actions_[name] = action;
    return action;
}

// The names given here are a contract with ApplyMenuState and RefreshMusicMenu, which look items
// up by the same strings; renaming one means changing it there too. A submenu is filed through its
// menuAction(), since that is what gets enabled or hidden.
void Tfrmmain::BuildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu("&File");
    connect(AddItem(file, "NewsoloGame1", "&New Solo Game", QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { NewsoloGame1Click(); });
    // Close, Cut, Paste and Clear are shown disabled and have no handler. Qt does not fire the
    // shortcut of a disabled action, so these key combinations do nothing here.
    AddItem(file, "Close1", "Close", QKeySequence(Qt::CTRL | Qt::Key_W))->setEnabled(false);
    file->addSeparator();
    connect(AddItem(file, "BossComing1", "&Boss Coming", QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, [this] { BossComing1Click(); });
    QMenu* switchTo = file->addMenu("Quit and Switch To");
    switchTo->setObjectName("QuitandSwitchTo1");
    actions_["QuitandSwitchTo1"] = switchTo->menuAction();
    // k counts from 1 because LaunchProgram is given the same number; the table itself is read at
    // k - 1.
    for (int k = 1; k <= static_cast<int>(kSiblingPrograms.size()); ++k) {
        const SiblingProgram& sibling = kSiblingPrograms[static_cast<std::size_t>(k - 1)];
        // The caption is passed with its length, so it needs no terminating zero.
        QAction* entry = switchTo->addAction(QString::fromUtf8(
            sibling.caption.data(), static_cast<qsizetype>(sibling.caption.size())));
        // The submenu already has the name QuitandSwitchTo1, so the entries start one higher: k =
        // 1 becomes QuitandSwitchTo2.
        entry->setObjectName(QString("QuitandSwitchTo%1").arg(k + 1));
        actions_[entry->objectName().toStdString()] = entry;
        // The last entry is this program itself.
        if (k == static_cast<int>(kSiblingPrograms.size())) entry->setEnabled(false);
        connect(entry, &QAction::triggered, this, [this, k] { QuitAndSwitchToClick(k); });
    }
    file->addSeparator();
    connect(AddItem(file, "Quit1", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, [this] { Quit1Click(); });

    QMenu* edit = bar->addMenu("&Edit");
    // This caption holds until the first ApplyMenuState, which replaces it with the one computed
    // from the undo count.
    connect(AddItem(edit, "Undo1", "Can't Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, [this] { Undo1Click(); });
    edit->addSeparator();
    AddItem(edit, "Cut1", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X))->setEnabled(false);
    connect(AddItem(edit, "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)), &QAction::triggered,
            this, [this] { Copy1Click(); });
    AddItem(edit, "Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V))->setEnabled(false);
    AddItem(edit, "Clear1", "Clear")->setEnabled(false);
    edit->addSeparator();
    connect(
        AddItem(edit, "Preferences1", "Preferences...", QKeySequence(Qt::CTRL | Qt::Key_Semicolon)),
        &QAction::triggered, this, [this] { Preferences1Click(); });

    QMenu* game = bar->addMenu("&Game");
    connect(AddItem(game, "Rules1", "&Rules...", QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, [this] { Rules1Click(); });
    connect(AddItem(game, "Opponents1", "&Puppets...", QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { Opponents1Click(); });
    game->addSeparator();
    locationMenu_ = game->addMenu("Location");
    locationMenu_->setObjectName("Location1");
    actions_["Location1"] = locationMenu_->menuAction();
    viewMenu_ = game->addMenu("View");
    viewMenu_->setObjectName("View1");
    actions_["View1"] = viewMenu_->menuAction();
    // Both submenus start empty. They are filled by UpdateMainMenu or, at the latest, when they
    // are about to open.
    BindModelMenu(locationMenu_, "Location1");
    BindModelMenu(viewMenu_, "View1");
    game->addSeparator();
    connect(AddItem(game, "SoloStats1", "Solo Stats..."), &QAction::triggered, this,
            [this] { SoloStats1Click(); });
    connect(AddItem(game, "ShowScorePad1", "Show Score Pad", QKeySequence(Qt::CTRL | Qt::Key_1)),
            &QAction::triggered, this, [this] { ShowScorePad1Click(); });
    connect(AddItem(game, "ShowLastTrick1", "Show &Last Trick", QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, [this] { ShowLastTrick1Click(); });
    game->addSeparator();
    QAction* tutor = AddItem(game, "Tutor1", "Tutor");
    // Qt flips the check of a checkable item before it emits triggered, so the handler sets the
    // check again from gTutor, the value that counts.
    tutor->setCheckable(true);
    connect(tutor, &QAction::triggered, this, [this] { Tutor1Click(); });
    QAction* telepathy =
        AddItem(game, "Telepathy1", "&Telepathy", QKeySequence(Qt::CTRL | Qt::Key_T));
    telepathy->setCheckable(true);
    connect(telepathy, &QAction::triggered, this, [this] { Telepathy1Click(); });

    // Enabled while the network layer is available; the menu refresh keeps each item's state.
    QMenu* network = bar->addMenu("&Network");
    network->setObjectName("Network1");
    actions_["Network1"] = network->menuAction();
    connect(AddItem(network, "Embark1", "&Connect..."), &QAction::triggered, this,
            [this] { Embark1Click(); });
    network->addSeparator();
    connect(AddItem(network, "LeaveGame1", "Leave Game..."), &QAction::triggered, this,
            [this] { LeaveGame1Click(); });
    connect(AddItem(network, "RestartGame1", "Restart Game..."), &QAction::triggered, this,
            [this] { RestartGame1Click(); });
    network->addSeparator();
    addPlayerMenu_ = network->addMenu("Add Player");
    addPlayerMenu_->setObjectName("AddPlayer1");
    actions_["AddPlayer1"] = addPlayerMenu_->menuAction();
    removePlayerMenu_ = network->addMenu("Remove Player");
    removePlayerMenu_->setObjectName("RemovePlayer1");
    actions_["RemovePlayer1"] = removePlayerMenu_->menuAction();
    // Rebuilt from the table just before it opens.
    connect(removePlayerMenu_, &QMenu::aboutToShow, this, [this] {
        // The lobby facts are left out because just the list of removable players is taken from
        // the result.
        RebuildRemovePlayerMenu(ComputeMainMenuState(engine_.UndoCount()).removePlayerItems);
    });
    network->addSeparator();
    connect(AddItem(network, "ShowVQZQuenbrook1", "Show VordaWorld"), &QAction::triggered, this,
            [this] { ShowVQZQuenbrook1Click(); });
    // The chat window instead of the chat bar, while a network game runs.
    QAction* chatWindow = AddItem(network, "ShowChatWindow1", "Chat Window");
    chatWindow->setCheckable(true);
    connect(chatWindow, &QAction::triggered, this, [this] {
        ShowChatWindow1Click();
        // Qt has already flipped the check at this point; the refresh sets it from whether the
        // chat window is really visible.
        UpdateMainMenu();
    });
    // This must come after the last network item is added, or a later one would start enabled. The
    // loop also covers the two player submenus, whose menu actions are in the same list.
    for (QAction* action : network->actions()) action->setEnabled(false);
    network->menuAction()->setEnabled(false);

    // Menus appear in the order they are added, so this call puts Music between Network and Help.
    BuildMusicMenu(bar);

    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("Help1");
    connect(AddItem(help, "ZorrinsPallowHelp1", "Zorrin's Pallow Help..."), &QAction::triggered,
            this, [this] { ZorrinsPallowHelp1Click(); });
    help->addSeparator();
    connect(AddItem(help, "Support1", "Online Support"), &QAction::triggered, this,
            [] { OpenWebPage(kSupportWebAddress); });
    connect(AddItem(help, "PublisherHome1", "Publisher's Home Page"), &QAction::triggered, this,
            [] { OpenWebPage(kPublisherWebAddress); });
    connect(AddItem(help, "MakerHome1", "Quenbrook Home Page"), &QAction::triggered, this,
            [] { OpenWebPage(kMakerWebAddress); });
    help->addSeparator();
    connect(AddItem(help, "AboutMumkinMorwick1", "About Zorrin's Pallow..."), &QAction::triggered,
            this, [this] { AboutMumkinMorwick1Click(); });
}

// Builds the fixed part of the menu: stop, volume, file and playlist items. The songs come and go,
// so RefreshMusicMenu appends them after the last separator.
void Tfrmmain::BuildMusicMenu(QMenuBar* bar) {
    musicMenu_ = bar->addMenu("Music");
    musicMenu_->setObjectName("Music1");
    actions_["Music1"] = musicMenu_->menuAction();
    connect(AddItem(musicMenu_, "Stop1", "Stop"), &QAction::triggered, this,
            [this] { Stop1Click(); });
    musicVolumeMenu_ = musicMenu_->addMenu("Music Volume");
    musicVolumeMenu_->setObjectName("MusicVolume1");
    actions_["MusicVolume1"] = musicVolumeMenu_->menuAction();
    // Captions count from 1 and the handler's index from 0: i = 0 gives caption "1" and name
    // "N11", i = 9 gives "10" and "N101". RefreshMusicMenu relies on the items standing in index
    // order.
    for (int i = 0; i < 10; ++i) {
        const std::string caption = std::to_string(i + 1);
        const std::string name = "N" + caption + "1";
        QAction* item = AddItem(musicVolumeMenu_, name.c_str(), QString::fromStdString(caption));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { N11Click(i); });
    }
    connect(AddItem(musicMenu_, "PickMP31", "Pick MP3..."), &QAction::triggered, this,
            [this] { PickMP31Click(); });
    connect(AddItem(musicMenu_, "Playlist1", "Playlist..."), &QAction::triggered, this,
            [this] { Playlist1Click(); });
    musicMenu_->addSeparator()->setObjectName("N10");
    // Brings the new menu in line with the song model at once, or hides it if there is no song
    // form.
    RefreshMusicMenu();
}

// Copies the song form's menu model into the real menu. It is called on each menu refresh, so the
// model's revision number decides whether there is any work to do.
void Tfrmmain::RefreshMusicMenu() {
    if (musicMenu_ == nullptr) return;
    if (frmSongs == nullptr) {
        musicMenu_->menuAction()->setVisible(false);
        return;
    }
    const MusicMenuModel& model = frmSongs->Model().MusicMenu();
    // An open menu is left alone so that items do not vanish under the pointer. musicRevision_ is
    // not updated in that case, so the first refresh after the menu closes still sees the
    // difference and catches up.
    if (model.revision == musicRevision_ || musicMenu_->isVisible()) return;
    musicRevision_ = model.revision;
    musicMenu_->menuAction()->setVisible(model.visible);
    QAction* stop = Action("Stop1");
    stop->setText(QString::fromStdString(model.stop.caption));
    stop->setEnabled(model.stop.enabled);
    const auto volumes = musicVolumeMenu_->actions();
    // The model's id is the item's position in the volume submenu; an id outside the list is
    // skipped.
    for (const MenuItemModel& item : model.volume.items)
        if (item.id >= 0 && item.id < volumes.size()) volumes[item.id]->setChecked(item.checked);
    // The map entry goes first, while the name can still be read from the action; otherwise
    // actions_ would keep a dangling pointer. deleteLater keeps the object alive until the event
    // loop runs again, so a rebuild reached from the song's own signal does not destroy its
    // sender.
    for (QAction* song : songActions_) {
        actions_.erase(song->objectName().toStdString());
        musicMenu_->removeAction(song);
        song->deleteLater();
    }
    songActions_.clear();
    for (const MenuItemModel& item : model.songs.items) {
        // Song ids count from 0 and names from 1: id 0 is filed as "qq1".
        const std::string name = "qq" + std::to_string(item.id + 1);
        QAction* song = AddItem(musicMenu_, name.c_str(), QString::fromStdString(item.caption));
        song->setCheckable(true);
        song->setChecked(item.checked);
        // The id is copied because the model's item may be gone by the time the song is clicked.
        // The song form is tested again at that moment for the same reason.
        const int k = item.id;
        connect(song, &QAction::triggered, this, [k] {
            if (frmSongs != nullptr) frmSongs->PlaySong(k, true);
        });
        songActions_.push_back(song);
    }
}

void Tfrmmain::BindModelMenu(QMenu* menu, const char* modelName) {
    // The name is copied into a string that the connection keeps, so the caller's character
    // pointer need not outlive this call.
    const std::string name = modelName;
    // Rebuilt from the model just before it opens, never while it is open.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu, name] { RebuildModelMenu(menu, name.c_str()); });
}

// Brings a submenu in line with its model in one of two ways: if the revision is unchanged, checks
// and enabled states are updated in place; otherwise the items are made anew. Each of the two
// submenus has its own remembered revision.
void Tfrmmain::RebuildModelMenu(QMenu* menu, const char* modelName) {
    if (forms_.location == nullptr) return;
    const std::string name = modelName;
    MenuModel& model = ModelOf(*forms_.location, name);
    std::uint32_t& revision = name == "Location1" ? locationRevision_ : viewRevision_;
    // Done before the early return below, so the submenu's own state follows the model even when
    // the items are kept. A model without items greys the submenu out.
    menu->menuAction()->setEnabled(model.enabled && !model.items.empty());
    // The test for an empty menu forces the first build even if the remembered revision happens to
    // equal the model's.
    if (revision == model.revision && !menu->actions().isEmpty()) {
        // Only the checks may have changed.
        const auto actions = menu->actions();
        // Items are matched by position, which holds because a full build adds them in model
        // order. Stopping at the shorter list guards against differing lengths.
        for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(model.items.size());
             ++i) {
            actions[i]->setChecked(model.items[static_cast<std::size_t>(i)].checked);
            actions[i]->setEnabled(model.items[static_cast<std::size_t>(i)].enabled);
        }
        return;
    }
    // Clearing the menu deletes the actions it owns, so no pointer to one of these items may be
    // kept across a rebuild.
    revision = model.revision;
    menu->clear();
    for (const MenuItemModel& item : model.items) {
        QAction* action = menu->addAction(QString::fromStdString(item.caption));
        action->setCheckable(true);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        // The click handler keeps the id, not the item: it searches the model as it is when
        // clicked, and an id that is no longer there does nothing.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, name, id] {
            if (forms_.location == nullptr) return;
            MenuModel& current = ModelOf(*forms_.location, name);
            for (const MenuItemModel& entry : current.items) {
                if (entry.id != id) continue;
                // An exception must not escape through Qt's signal delivery, so a failed scene or
                // view change is turned into an error box here.
                try {
                    if (name == "Location1")
                        forms_.location->LocationMenuClick(entry);
                    else
                        forms_.location->ViewMenuClick(entry);
                } catch (const LocationError& error) {
                    ShowError(error.what());
                }
                // Leaving at once also matters if the click has replaced the model's items: the
                // loop's iterators would then be stale.
                break;
            }
            // Qt has flipped the clicked item's check by itself; the refresh puts the model's
            // checks back, also after an error.
            UpdateMainMenu();
        });
    }
}

void Tfrmmain::ApplyMenuState(const MainMenuState& state) {
    // Applied on every tick: the items are looked up once, and the caption is made again only
    // when it changes.
    MenuStateItems& items = menuState_;
    // A null undo action means that nothing has been looked up yet. BuildMenus must have run by
    // then, and the items kept here must live as long as the window, which is why the song items
    // are not among them.
    if (items.undo.action == nullptr) {
        items.undo.action = Action("Undo1");
        items.lastTrick = Action("ShowLastTrick1");
        items.tutor = Action("Tutor1");
        items.telepathy = Action("Telepathy1");
        items.network = Action("Network1");
        items.embark.action = Action("Embark1");
        items.leave = Action("LeaveGame1");
        items.restart = Action("RestartGame1");
        items.addPlayer = Action("AddPlayer1");
        items.removePlayer = Action("RemovePlayer1");
        items.lobby.action = Action("ShowVQZQuenbrook1");
        items.chatWindow = Action("ShowChatWindow1");
    }
    items.undo.SetText(state.undoCaption);
    items.undo.action->setEnabled(state.undoEnabled);
    items.lastTrick->setEnabled(state.showLastTrickEnabled);
    items.tutor->setChecked(state.tutorChecked);
    items.tutor->setEnabled(state.tutorEnabled);
    items.telepathy->setChecked(state.telepathyChecked);
    items.telepathy->setEnabled(state.telepathyEnabled);
    items.network->setEnabled(state.networkEnabled);
    // With the network off, the items below keep their last state. That does not show, because the
    // whole Network menu is disabled.
    if (!state.networkEnabled) return;
    items.embark.action->setEnabled(true);
    items.embark.SetText(state.embarkCaption);
    items.leave->setEnabled(state.leaveEnabled);
    items.restart->setEnabled(state.restartEnabled);
    // Permission to add a player is not enough: the submenu must also have entries, which
    // BuildAddPlayerMenu supplies.
    items.addPlayer->setEnabled(state.addPlayerEnabled && !addPlayerMenu_->isEmpty());
    items.removePlayer->setEnabled(state.removePlayerEnabled);
    // While the submenu is open its items stay as they are; the aboutToShow handler has just
    // filled it.
    if (!removePlayerMenu_->isVisible()) RebuildRemovePlayerMenu(state.removePlayerItems);
    items.lobby.action->setEnabled(state.showLobbyEnabled);
    items.lobby.SetText(state.showLobbyCaption);
    items.chatWindow->setEnabled(forms_.netCommon != nullptr && forms_.netCommon->IsNetworkGame());
    items.chatWindow->setChecked(frmChatPalette != nullptr && frmChatPalette->isVisible());
}

// The comparison is with the text last set here, not with the action's own. Captions of these
// items must therefore change through this method, or a needed update could be skipped.
void Tfrmmain::CaptionedItem::SetText(const std::string& text) {
    if (action == nullptr || shown == text) return;
    action->setText(QString::fromStdString(text));
    shown = text;
}

void Tfrmmain::RebuildRemovePlayerMenu(const std::vector<std::string>& names) {
    // The same names and a matching item count mean the menu is already right. The count catches a
    // menu whose items do not agree with the remembered names.
    if (names == removePlayerNames_ &&
        removePlayerMenu_->actions().size() == static_cast<qsizetype>(names.size()))
        return;
    removePlayerNames_ = names;
    removePlayerMenu_->clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        QAction* item = removePlayerMenu_->addAction(QString::fromStdString(names[i]));
        // RemovePlayer1 is the submenu itself, so the entries start at 2. The command gets the
        // position in the list: the first name is RemovePlayer2 but position 0.
        item->setObjectName(QString("RemovePlayer%1").arg(i + 2));
        const int position = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, position] {
            RunNetworkCommand(
                [position](TfrmNetCommon& net) { net.RemovePlayerFromMenu(position); });
        });
    }
}

void Tfrmmain::BuildAddPlayerMenu() {
    if (forms_.plugIns == nullptr || forms_.netCommon == nullptr) return;
    // The namespace is needed: inside the class the plain name would find this method, which takes
    // no arguments, and hide the free function.
    AddPlayerMenu built = pallow::BuildAddPlayerMenu(*forms_.plugIns);
    addPlayerMenu_->clear();
    for (const MenuItemModel& model : built.menu.items) {
        QAction* item = addPlayerMenu_->addAction(QString::fromStdString(model.caption));
        const int position = model.id;
        connect(item, &QAction::triggered, this, [this, position] {
            RunNetworkCommand(
                [position](TfrmNetCommon& net) { net.AddComputerPlayerFromMenu(position); });
        });
    }
    // The file list comes from the same build as the items, so the ids sent by the menu fit it. It
    // is moved last, when nothing here needs it any more.
    forms_.netCommon->SetAddPlayerFiles(std::move(built.files));
}

// The one refresh for the whole menu bar: game and network items, then music, then the two scene
// submenus. Commands that change the game call it afterwards, so the menus do not have to wait for
// the next tick.
void Tfrmmain::UpdateMainMenu() {
    LobbyMenuFacts lobby;
    if (forms_.lobby != nullptr) {
        lobby.active = forms_.netCommon != nullptr && forms_.netCommon->IsLobbyActive();
        lobby.windowVisible = forms_.lobby->IsLobbyWindowVisible();
    }
    ApplyMenuState(ComputeMainMenuState(engine_.UndoCount(), lobby));
    RefreshMusicMenu();
    if (forms_.location != nullptr) {
        // A submenu follows its model while it is closed.
        if (!locationMenu_->isVisible()) RebuildModelMenu(locationMenu_, "Location1");
        if (!viewMenu_->isVisible()) RebuildModelMenu(viewMenu_, "View1");
    }
}

// --- Menu items ----------------------------------------------------------------------------------

bool Tfrmmain::ConfirmLeaveNetworkGame(const std::string& verb) {
    // A solo game, an idle network table and a finished game can be left without asking.
    const bool underWay =
        gGameMode == kNetworkMode && gGamePhase != kPhaseIdle && gGamePhase != kPhaseGameOver;
    if (!underWay) return true;
    // The verb completes the sentence: "leave it" gives "do you want to leave it?".
    const QString text =
        QString("Caution: A network game is in progress, do you want to %1?").arg(verb.c_str());
    // Closing the box with Escape counts as Cancel, so the answer is true just for a deliberate
    // OK.
    return QMessageBox::question(this, kProgramTitle, text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void Tfrmmain::NewsoloGame1Click() {
    if (!ConfirmLeaveNetworkGame("leave it") || !FormsReady()) return;
    try {
        // The network game is ended before the solo game starts. If ending it throws, no solo game
        // is begun, and the menus are still refreshed below.
        if (forms_.netCommon != nullptr) forms_.netCommon->TerminateNetworkGame();
        engine_.StartSoloGame();
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    UpdateMainMenu();
}

void Tfrmmain::Quit1Click() { close(); }

namespace {

// Leaving for another program: the preferences are saved first, then the window closes (its
// shut-down runs) and the program ends a second later.
class MainProgramSwitch final : public ProgramSwitchHost {
  public:
    explicit MainProgramSwitch(Tfrmmain& window) : window_(window) {}
    void SavePreferences() override {
        // A failed save is reported but does not stop the switch, as this call returns nothing to
        // the launcher.
        if (!window_.SaveAllPreferences()) ShowErrorBox("Your preferences could not be saved.");
    }
    void CloseMainWindow() override {
        window_.close();
        // The timer belongs to the application and captures neither this object nor the window, so
        // it still fires after both are gone.
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    }

  private:
    Tfrmmain& window_;
};

}  // namespace

void Tfrmmain::QuitAndSwitchToClick(int k) {
    // The host lives on the stack for the length of this call.
    MainProgramSwitch host(*this);
    LaunchProgram(k, host);
}

void Tfrmmain::ZorrinsPallowHelp1Click() { ShowHelpTopic(0); }

void Tfrmmain::BossComing1Click() {
    if (frmBoss != nullptr) frmBoss->exec();
}

void Tfrmmain::AboutMumkinMorwick1Click() {
    if (frmAboutImage != nullptr) frmAboutImage->exec();
}

void Tfrmmain::Stop1Click() {
    if (frmSongs != nullptr) frmSongs->ToggleMusic();
}

void Tfrmmain::N11Click(int index) {
    // The index counts from 0, so the item captioned "1" sends 0 and "10" sends 9.
    if (frmSongs != nullptr) frmSongs->SetVolumeIndex(index);
}

void Tfrmmain::PickMP31Click() {
    if (frmSongs == nullptr) return;
    const QString file = QFileDialog::getOpenFileName(this, {}, {}, MusicFileDialogFilter());
    // Cancelling the file dialog gives an empty name, and the playlist stays as it was.
    if (!file.isEmpty()) frmSongs->AddSong(file.toStdString());
}

void Tfrmmain::Playlist1Click() {
    if (frmSongs != nullptr) frmSongs->exec();
}

void Tfrmmain::AskWelcomeQuestion() {
    // A closed window ends the chain of retries; otherwise the question would keep rescheduling
    // itself.
    if (closed_) return;
    if (blockingRun_ || inStep_ || QApplication::activeModalWidget() != nullptr) {
        // Not in the middle of a presentation or over another box: the question waits.
        QTimer::singleShot(100, this, [this] { AskWelcomeQuestion(); });
        return;
    }
    QMessageBox box(this);
    box.setWindowTitle(kProgramTitle);
    box.setIcon(QMessageBox::Question);
    box.setText(QString("Welcome to %1!  Because this is the first time you are playing, would you "
                        "like to configure your opponents now? You can always change this setting "
                        "later with the Puppets option in the Game menu.")
                    .arg(kProgramTitle));
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton("No thanks", QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    // Anything but the Yes button counts as no, including closing the box.
    if (box.clickedButton() != yes) return;
    // Game > Puppets, as if chosen from the menu.
    if (QAction* puppets = Action("Opponents1"); puppets != nullptr && puppets->isEnabled())
        puppets->trigger();
}

void Tfrmmain::ShowHiddenPicture() {
    if (hiddenPictureShown_ || forms_.location == nullptr) return;
    // The flag is set before the scene is loaded and taken back if loading fails. The timer is
    // stopped after a successful load, so a failure leaves the game running as before.
    gHiddenPicture = 1;
    try {
        forms_.location->LoadScene();
    } catch (const LocationError& error) {
        gHiddenPicture = 0;
        ShowError(error.what());
        return;
    }
    timer1_->stop();
    table_->ShowPicture(forms_.location->Background());
    hiddenPictureShown_ = true;
}

void Tfrmmain::EndHiddenPicture() {
    if (!hiddenPictureShown_) return;
    // Both flags are cleared before loading, so even if the scene fails to load the picture mode
    // is over and the timer starts again below. A closed window does not get its timer back.
    hiddenPictureShown_ = false;
    gHiddenPicture = 0;
    try {
        forms_.location->LoadScene();
        ComposeTable();
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    if (!closed_) timer1_->start();
}

void Tfrmmain::Undo1Click() {
    if (!FormsReady()) return;
    try {
        engine_.Undo();
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    UpdateMainMenu();
}

void Tfrmmain::Copy1Click() {
    // With nothing drawn yet, the clipboard keeps what it had.
    if (forms_.location == nullptr || forms_.location->BackBuffer().IsEmpty()) return;
    QApplication::clipboard()->setImage(ImageOfPicture(forms_.location->BackBuffer()));
}

void Tfrmmain::SoloStats1Click() {
    if (frmResultsDialog == nullptr) return;
    frmResultsDialog->SetText(SoloStatsText());
    // The dialog's result is handed on, so what its buttons do to the statistics is decided there
    // and not here.
    ApplySoloStatsResult(frmResultsDialog->Execute());
}

void Tfrmmain::Preferences1Click() {
    if (frmSettings != nullptr) frmSettings->Execute(kGeneralPage);
}

void Tfrmmain::Rules1Click() {
    if (frmgamerules == nullptr) return;
    // The player's own rules where they may be set, else the host's in force.
    frmgamerules->Model().WorkingCopy = IsSoloOrHost() ? gOwnRules : gRules;
    frmgamerules->Execute(this);
}

void Tfrmmain::Opponents1Click() {
    if (frmOpponents == nullptr) return;
    // A solo player or host works on their own settings, and a guest is given those in force, just
    // as with the rules.
    frmOpponents->SetSkillStyleTarget(IsSoloOrHost() ? SkillStyleTarget{gOwnSkills, gOwnStyles}
                                                     : SkillStyleTarget{gSkills, gStyles});
    frmOpponents->Execute();
}

void Tfrmmain::ShowScorePad1Click() {
    if (forms_.scorePad == nullptr) return;
    forms_.scorePad->show();
    // show() alone would leave a pad that is already open behind other windows.
    forms_.scorePad->raise();
}

void Tfrmmain::ShowLastTrick1Click() {
    if (!FormsReady()) return;
    try {
        engine_.ShowLastTrick();
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
}

void Tfrmmain::Tutor1Click() {
    if (!FormsReady()) return;
    // A tutor switched on for once becomes a lasting one instead of going off. With gTutorOnce = 1
    // and gTutor = 1, both are cleared here and the toggle below then sets gTutor to 1.
    if (gTutorOnce != 0) {
        gTutorOnce = 0;
        gTutor = 0;
    }
    try {
        frmLocation->EraseStatusText();
        gTutor = gTutor != 0 ? 0 : 1;
        engine_.SetTurnPrompt(false);
        // The tutor and automatic play exclude each other, so turning the tutor on stops the
        // latter. Turning it off takes away the card it was pointing out.
        if (gTutor != 0) {
            if (engine_.IsPlayingForMe()) engine_.StopPlayForMe();
        } else {
            frmGameHelpers->ClearTutorCard();
        }
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    // Set from gTutor after the try block, so the check matches the real state even when an error
    // cut the change short.
    Action("Tutor1")->setChecked(gTutor != 0);
}

void Tfrmmain::Telepathy1Click() {
    gTelepathy = gTelepathy != 0 ? 0 : 1;
    if (gTelepathy != 0 && !telepathyExplained_) {
        // Set before the box opens, because the box runs its own event loop and a second switch-on
        // during it would show the text again.
        telepathyExplained_ = true;
        QMessageBox::information(
            this, kProgramTitle,
            "Clicking player's heads will now show you what's on their minds.\nFor entertainment "
            "purposes only.\n\nFor more information see the User Manual.");
    }
    Action("Telepathy1")->setChecked(gTelepathy != 0);
}

// --- Clicks and keys -----------------------------------------------------------------------------

void Tfrmmain::HandleTableClick(int x, int y) {
    // A click is offered to one use after another, and the first that takes it ends the chain. The
    // order matters: a running demonstration and the game step come before the phase tests, and
    // the deck and the ambient objects get what is left.
    if (!FormsReady()) return;
    try {
        // The top left corner, pixels 0 to 4 each way, opens the hidden picture in a solo game.
        if (x <= 4 && y <= 4 && gGameMode == kSoloMode) {
            ShowHiddenPicture();
            return;
        }
        // The phase compares signed: the game-over phase (255) is -1, before every hand.
        if ((gGameMode == kNetworkMode || static_cast<std::int8_t>(gGamePhase) > 15) &&
            forms_.helpers != nullptr)
            forms_.helpers->ShowPlayerInfo(x, y);
        // The window may have been closed during the call above, and then nothing further may
        // touch the game.
        if (closed_) return;
        // During a demonstration a click just stops it; it is not also played as a move.
        if (gDemonstration != 0) {
            engine_.StopPlayForMe();
            forms_.location->EraseStatusText();
            ComposeTable();
            frmStatistics->RefreshScorePad();
            return;
        }
        // True means the game used the click, for instance as a move, so it must not count a
        // second time below.
        if (StepGame(TableInput::Press(x, y))) return;
        if (gGamePhase == kPhaseNetPreGame) {
            if (forms_.netCommon != nullptr) forms_.netCommon->SendPlayerReady();
            return;
        }
        if (gGamePhase == kPhaseIdle) {
            // With the lobby window open, the player is already choosing a game there and is not
            // asked again.
            if (forms_.lobby != nullptr && forms_.lobby->IsLobbyWindowVisible()) return;
            AskToPlay();
            return;
        }
        if (gGamePhase == kPhaseGameOver && gGameMode == kSoloMode) {
            engine_.StartSoloGame();
            return;
        }
        // The deck opens and closes the score pad. There is no return here, so the same click also
        // goes on to the ambient objects.
        if (forms_.location->GetDeckRect().ContainsInclusive(x, y) && forms_.scorePad != nullptr)
            forms_.scorePad->setVisible(!forms_.scorePad->isVisible());
        engine_.ClickOnAmbient(TableInput::Press(x, y));
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
}

void Tfrmmain::HandleKey(int virtualKey, bool ctrlHeld, bool locksOn) {
    (void)ctrlHeld;
    switch (RouteKey(locksOn, kTestKeysBuilt)) {
        case KeyRoute::Game:
            // Virtual-key codes fit in one byte, so the narrowing loses nothing.
            StepGame(TableInput::Key(static_cast<std::uint8_t>(virtualKey)));
            break;
        case KeyRoute::TestKey:
            HandleTestKey(virtualKey);
            break;
        case KeyRoute::Nothing:
            break;
    }
}

void Tfrmmain::HoverBidButtons() {
    if (gGamePhase != kPhaseBidding || gBidder != 1 || frmMorwickLocation == nullptr) return;
    if (!frmMorwickLocation->IsBidPanelShown()) return;
    const QPoint at = lastPoint_;
    // With the pointer outside the table the highlight is left as it is.
    if (!table_->rect().contains(at)) return;
    // There is no bid of 1. A bid that is not legal now is passed over, so pointing at its button
    // ends in the call below that removes the highlight.
    for (int bid : {0, 2, 3, 4, 5}) {
        if (!IsLegalBid(1, bid)) continue;
        if (frmMorwickLocation->GetBidButtonRect(bid).ContainsInclusive(at.x(), at.y())) {
            frmMorwickLocation->HighlightBidButton(bid);
            return;
        }
    }
    frmMorwickLocation->UnhighlightBidButton();
}

void Tfrmmain::HoverSuitButtons() {
    MorwickLocationForm* panels = forms_.panels;
    // Works like HoverBidButtons, but for the trump choice and while player 1 is the declarer. All
    // four suits may be chosen, so there is no test for legality.
    if (gGamePhase != kPhaseTrump || panels == nullptr || engine_.GetDeclarer() != 1) return;
    if (!panels->IsTrumpPanelShown()) return;
    const QPoint at = lastPoint_;
    if (!table_->rect().contains(at)) return;
    for (int suit = 0; suit < 4; ++suit) {
        if (panels->GetSuitButtonRect(suit).ContainsInclusive(at.x(), at.y())) {
            panels->HighlightSuitButton(suit);
            return;
        }
    }
    // Reached when the pointer is on the table but over none of the four buttons.
    panels->UnhighlightSuitButton();
}

}  // namespace pallow
