#include "app/Main.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LockKeys.h"
#include "app/ProgramVersion.h"
#include "app/VirtualKeys.h"
#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "net/NetGameState.h"
#include "net/NetworkIdleStep.h"
#include "net/PeerSenders.h"
#include "net/game/NetCommon.h"
#include "platform/DirectSound.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/Playlist.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "prefs/media/songs.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/TickClock.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/SoundEffects.h"
#include "table/scorepad/statistics.h"
#include "table/sequencer/ReactionTables.h"
#include "table/sequencer/gamehelpers.h"
#include "table/windows/FormBubble.h"

namespace pallow {

Tfrmmain* frmmain = nullptr;

namespace {

bool IsTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

// --- The main window -----------------------------------------------------------------------------

Tfrmmain::Tfrmmain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmmain");
    setWindowTitle(kProgramTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    table_ = new TableWidget(this);
    table_->setObjectName("Table");
    BuildClientArea();
    table_->setFixedSize(kMainClientWidth, kTableAreaHeight);
    table_->SetClientWidth(kMainClientWidth);
    timer1_ = new QTimer(this);
    timer1_->setInterval(50);
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    BuildMenus();
    frmmain = this;
    SetDisplaySurface(this);
    FormCreate();
}

Tfrmmain::~Tfrmmain() {
    if (forms_.netCommon != nullptr) SetNetworkIdleStep({});
    SetDisplaySurface(nullptr);
    SetTablePointToScreen({});
    if (filterInstalled_) qApp->removeEventFilter(this);
    if (frmmain == this) frmmain = nullptr;
}

void Tfrmmain::SetForms(const MainWindowForms& forms) {
    forms_ = forms;
    if (forms_.location != nullptr) forms_.location->SetPresenter(table_);
    // The network idle step of this timer and of every window with a loop of its own.
    if (forms_.netCommon != nullptr) {
        SetNetworkIdleStep([this] { PollNetwork(); });
        TfrmNetCommon* net = forms_.netCommon;
        SetChatPort([net] { return net->CanChat(); },
                    [net](const std::string& line) { net->SendChat(line); });
    }
}

QAction* Tfrmmain::Action(const std::string& name) const {
    const auto it = actions_.find(name);
    // An unknown name gives null and adds nothing to the map, as indexing with [] would.
    return it == actions_.end() ? nullptr : it->second;
}

bool Tfrmmain::FormsReady() const { return EngineFormsReady() && forms_.location != nullptr; }

void Tfrmmain::ShowError(const std::string& text) { ShowErrorBox(text); }

void Tfrmmain::FormCreate() {
    FirstShow = 1;
    SeedRandomFromClock();
    gFirstRun = 0;
    engine_.HandStep = 0;
    engine_.SavedGameDelay = 0;
    engine_.PendingExpression = kExpressionNone;
    gShowStatusMessages = 1;
    // The application's activation reaches the window as its own activation change events.
    setWindowTitle(QString("%1 %2").arg(kProgramTitle, QString::fromStdString(GetVersionText())));
}

void Tfrmmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FirstShow != 0) {
        FirstShow = 0;
        StartTable();
    }
    // Music resumes only while the Music menu is shown, which it never is.
    if (frmSongs != nullptr && frmSongs->Model().MusicMenu().visible && !startFailed_) {
        bool resume = true;
        if (auto key = CurrentUserRegistry().OpenKey(kPuppetKeyPath, true))
            resume = ReadRegistryBool(*key, "21005", true);
        if (resume) frmSongs->PlayMusic();
    }
    setAcceptDrops(true);
}

void Tfrmmain::InitSoundEffects() { InitDirectSound(); }

void Tfrmmain::StartTable() {
    gOwnSkills[1] = 4;
    gOwnStyles[1] = 2;
    gTutorOnce = 0;
    gPlayForMe = 0;
    // Without a sound device the game runs silent. The box saying so waits until the window is
    // up: shown from here it would block before the window ever appeared.
    std::vector<std::string> soundErrors;
    ErrorBoxHandler previous = SetErrorBoxHandler(
        [&soundErrors](const std::string& text) { soundErrors.push_back(text); });
    InitSoundEffects();
    SetErrorBoxHandler(previous);
    for (const std::string& text : soundErrors)
        QTimer::singleShot(0, this, [text] { ShowErrorBox(text); });

    PreferencesLoadContext context;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        context.desktopWidth = screen->size().width();
        context.desktopHeight = screen->size().height();
    }
    context.askFullScreen = [this] {
        return QMessageBox::question(
                   this, kProgramTitle,
                   QString::fromUtf8(kFullScreenQuestion.data(),
                                     static_cast<qsizetype>(kFullScreenQuestion.size())),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    const LoadedWindowPlaces places = LoadPreferences(CurrentUserRegistry(), context);
    if (frmSongs != nullptr) {
        // The stored volume, and the stored playlist in the Music menu.
        frmSongs->SetVolumeIndex(gMusicVolumeIndex);
        frmSongs->UpdateMusicMenu();
    }
    if (frmMumkins != nullptr) frmMumkins->LoadPictureSlots();
    UpdateMainMenu();

    if (!LoadPlugInSettings()) {
        startFailed_ = true;
        // Nothing is saved and only what was started is shut down.
        QTimer::singleShot(0, this, [] { QApplication::exit(1); });
        return;
    }

    if (places.mainWindow) {
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect(0, 0, 1024, 768);
        const WindowPoint at =
            PlaceMainWindow(places.mainWindow, screen.width(), screen.height(), width(), height());
        move(at.left, at.top);
    }
    if (places.scorePadShown && forms_.scorePad != nullptr) {
        forms_.scorePad->move(places.scorePad.left, places.scorePad.top);
        forms_.scorePad->resize(forms_.scorePad->width(), places.scorePad.height);
        forms_.scorePad->show();
    }

    gGamePhase = kPhaseIdle;
    gGameMode = kSoloMode;
    CollapseChatArea();
    try {
        if (FormsReady()) engine_.ResetMatch();
        if (forms_.netCommon != nullptr) {
            // The lobby is told the version only when it has a major number.
            const std::uint32_t version = GetVersionNumber();
            forms_.netCommon->InitNetwork((version & 0xFF) != 0 ? version : 0);
            UpdateMainMenu();
        }
        ComposeTable();
        forms_.location->ShowStatusText("Click here to begin");
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    if (!filterInstalled_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
    timer1_->start();
    // The switch waits for the window to be up: made from its first showing it would be undone.
    if (gFullScreen != 0)
        QTimer::singleShot(0, this, [] {
            int width = kFullScreenWidth, height = kFullScreenHeight;
            ChangeScreenResolution(width, height);
        });
}

bool Tfrmmain::LoadPlugInSettings() {
    if (forms_.location == nullptr || forms_.players == nullptr) return false;
    RegistryStore& registry = CurrentUserRegistry();
    std::array<std::string, 3> seatFiles;
    std::string locationFile{kDefaultLocationFile};
    std::int32_t chosenView = kDefaultChosenView;
    std::string persona{kDefaultPersonaPuppetFile};
    // Names longer than the field holds are cut to it.
    const auto bounded = [](std::string text) {
        if (text.size() > kPlugInFileNameSize - 1) text.resize(kPlugInFileNameSize - 1);
        return text;
    };
    if (auto key = registry.OpenKey(kProgramKeyPath, true)) {
        for (int i = 0; i < 3; ++i)
            seatFiles[i] = bounded(
                ReadRegistryString(*key, kSeatPuppetValueNames[i], kDefaultSeatPuppetFiles[i]));
        locationFile =
            bounded(ReadRegistryString(*key, kLocationFileValueName, kDefaultLocationFile));
        chosenView = ReadRegistryInt(*key, kChosenViewValueName, kDefaultChosenView);
    } else {
        for (int i = 0; i < 3; ++i) seatFiles[i] = kDefaultSeatPuppetFiles[i];
    }
    if (auto key = registry.OpenKey(kPuppetKeyPath, true))
        persona =
            bounded(ReadRegistryString(*key, kPersonaPuppetValueName, kDefaultPersonaPuppetFile));
    forms_.location->ChosenView = static_cast<std::int16_t>(chosenView);

    for (int i = 0; i < 3; ++i) {
        const std::string fallback{kDefaultSeatPuppetFiles[i]};
        if (!forms_.players->ValidatePlugInPath(seatFiles[i], &fallback, false)) return false;
    }
    const std::string personaFallback{kDefaultPersonaPuppetFile};
    if (!forms_.players->ValidatePlugInPath(persona, &personaFallback, true)) return false;
    SetPersonaPuppet(persona);
    const std::string locationFallback{kDefaultLocationFile};
    if (!forms_.location->VerifyLocationFile(locationFile, &locationFallback)) return false;

    // A damaged seat puppet gives way to the seat's default or another installed one.
    bool failed = false;
    for (Seat seat = 2; seat <= 4 && !failed; ++seat)
        failed = !forms_.players->LoadSeatPuppetOrAnother(
            seat, seatFiles[seat - 2], std::string(kDefaultSeatPuppetFiles[seat - 2]));
    forms_.location->BuildLocationMenu();
    // The location says itself why it could not be loaded.
    if (!failed && forms_.location->LoadLocation(locationFile) != 0) failed = true;
    if (failed) return false;
    BuildAddPlayerMenu();
    if (frmMumkins != nullptr) frmMumkins->PersonaChanged();
    return true;
}

void Tfrmmain::SendLocationMessage(const std::string& displayName) {
    if (gNetGame == nullptr) return;
    NSHSendLocationMessage(gNetGame, kNSpAllPlayers, Utf8ToWindows1252(displayName),
                           gLocationMessageWord);
}

void Tfrmmain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && gFullScreen != 0 && TableStarted() &&
        !closed_) {
        // Minimised, the desktop comes back; restored, the full screen again.
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool wasMinimized = (change->oldState() & Qt::WindowMinimized) != 0;
        int width = 0, height = 0;
        if (isMinimized() && !wasMinimized) {
            const DisplaySize desktop = DesktopSize();
            width = desktop.width;
            height = desktop.height;
        } else if (!isMinimized() && wasMinimized) {
            width = kFullScreenWidth;
            height = kFullScreenHeight;
        }
        if (width != 0)
            QTimer::singleShot(0, this, [width, height] {
                int w = width, h = height;
                ChangeScreenResolution(w, h);
            });
        return;
    }
    if (event->type() != QEvent::ActivationChange) return;
    // The release can't come to an inactive window: the hidden picture goes with the focus.
    if (!isActiveWindow() && hiddenPictureShown_) EndHiddenPicture();
    if (!filterInstalled_ && TableStarted() && !startFailed_ && !closed_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
}

bool Tfrmmain::TakesInput(QObject* watched, QEvent::Type type) {
    if (isActiveWindow()) return true;
    // The rest of a press it took, before the activation has come.
    if (pressTaken_ && watched == table_ &&
        (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove))
        return true;
    // A press on the table of an inactive window activates it and counts, as on a desktop where
    // the activation comes before the click; under X the activation only follows it.
    if (type != QEvent::MouseButtonPress || watched != table_ || !isVisible() ||
        QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr)
        return false;
    activateWindow();
    return true;
}

void Tfrmmain::HideBubbles() {
    for (TfrmBubble* bubble : {bubLeft, bubCenter, bubRight})
        if (bubble != nullptr) bubble->hide();
}

void Tfrmmain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // During a game a move closes the bubbles, while a resize merely hides them, whatever the
    // phase.
    if (gGamePhase != kPhaseIdle) {
        for (TfrmBubble* bubble : {bubLeft, bubCenter, bubRight})
            if (bubble != nullptr) bubble->close();
    }
}

void Tfrmmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    HideBubbles();
}

// --- Input ---------------------------------------------------------------------------------------

void Tfrmmain::SleepBlocking(int milliseconds) {
    // A negative time is taken as zero; cast to an unsigned type, -1 would become an enormous
    // wait.
    QThread::msleep(static_cast<unsigned long>(milliseconds < 0 ? 0 : milliseconds));
    // The flag is up only while events are processed, and it makes eventFilter queue clicks and
    // keys. Without it a click could start a new step in the middle of the presentation that is
    // sleeping.
    blockingRun_ = true;
    QCoreApplication::processEvents();
    blockingRun_ = false;
}

bool Tfrmmain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) primaryDown_ = type == QEvent::MouseButtonPress;
    }
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
        type == QEvent::MouseButtonRelease) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            pointerOnScreen_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            pointerSeen_ = true;
        }
    }
    if (blockingRun_) {
        // A blocking presentation runs: input only tells it about the button now and reaches
        // the game when the presentation is over, as a queued message would.
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                DeferInput(watched, event);
                return true;
            case QEvent::Close:
                // Other windows may close; this one closes when the presentation is over.
                if (watched != this) return QMainWindow::eventFilter(watched, event);
                closeDeferred_ = true;
                event->ignore();
                return true;
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
                event->ignore();
                return true;
            default:
                return QMainWindow::eventFilter(watched, event);
        }
    }
    if (hiddenPictureShown_) {
        // The hidden picture stays while the button is held; the release ends it, and no input
        // reaches the game meanwhile.
        if (type == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            EndHiddenPicture();
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::KeyPress || type == QEvent::ShortcutOverride ||
            type == QEvent::MouseMove)
            return true;
    }
    // Every event of the program passes here: the cheap tests come first.
    if (gFirstRun != 0 && !welcomeAsked_ && TableStarted() && !closed_ && !inStep_ &&
        isActiveWindow() && isVisible()) {
        // Set before the box opens: the box's own events pass this filter too.
        welcomeAsked_ = true;
        QTimer::singleShot(0, this, [this] { AskWelcomeQuestion(); });
    }
    // Input counts only while the window is active (or is a click that activates it).
    if (!event->isInputEvent() || closed_ || inStep_ || !TakesInput(watched, type))
        return QMainWindow::eventFilter(watched, event);
    bool handled = false;
    bool input = false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            if (watched != table_) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = table_->ToScene(mouse->position().toPoint());
            lastPoint_ = at;
            input = true;
            if (event->type() == QEvent::MouseButtonPress) {
                // Full screen, the black margin round the table is no part of it.
                if (mouse->button() != Qt::LeftButton || at.y() >= kTableAreaHeight || at.x() < 0 ||
                    at.y() < 0 || at.x() >= table_->ClientWidth())
                    break;
                pressTaken_ = true;
                HandleTableClick(at.x(), at.y());
                handled = true;
            } else if (event->type() == QEvent::MouseMove) {
                if (mouse->buttons() & Qt::LeftButton) StepGame(TableInput::Move(at.x(), at.y()));
            } else if (mouse->button() == Qt::LeftButton) {
                pressTaken_ = false;
                StepGame(TableInput::Release(at.x(), at.y()));
            }
            break;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // Only the window's own keys: a key typed into another window never reaches the game.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget == nullptr || widget->window() != this) break;
            // A key typed into a text field (the chat's edit line or history) is text.
            if (IsTextField(widget) || IsTextField(QApplication::focusWidget())) break;
            auto* key = static_cast<QKeyEvent*>(event);
            const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
            const std::optional<int> code = VirtualKeyOf(*key);
            if (type == QEvent::ShortcutOverride) {
                // A key with Ctrl held may be a menu shortcut, which takes the key before any
                // key press is delivered: the game gets it here, and the shortcut still runs
                // (the override is not accepted). The key press that follows when no shortcut
                // took it is not handed on a second time.
                ctrlKeyTaken_.reset();
                if (!ctrl || !code || key->isAutoRepeat()) break;
                ctrlKeyTaken_ = *code;
                input = true;
                HandleKey(*code, true, BothLocksOn(key->nativeModifiers()));
                break;
            }
            const bool takenAlready = ctrl && code && ctrlKeyTaken_ == *code;
            ctrlKeyTaken_.reset();
            if (key->isAutoRepeat() || !code) break;
            if (!takenAlready) {
                input = true;
                HandleKey(*code, ctrl, BothLocksOn(key->nativeModifiers()));
            }
            // With Ctrl held the key goes on to the window.
            handled = !ctrl;
            break;
        }
        default:
            break;
    }
    if (input) AfterInput();
    return handled || QMainWindow::eventFilter(watched, event);
}

void Tfrmmain::AfterInput() {
    // The input just handled may have closed the window, and then neither the sequencer nor the
    // menus may be touched.
    if (closed_) return;
    StepSequence();
    UpdateMainMenu();
}

void Tfrmmain::StepSequence() {
    if (forms_.helpers == nullptr || !FormsReady() || closed_ || inStep_) return;
    inStep_ = true;
    try {
        forms_.helpers->StepSequence();
    } catch (const LocationError& error) {
        // The flag has to come down on this path too, or every later step would be refused. It
        // does so before the error box opens, so the box doesn't hold up the timer's steps.
        inStep_ = false;
        ShowError(error.what());
        return;
    }
    inStep_ = false;
}

bool Tfrmmain::StepGame(const TableInput& input) {
    // False can mean that the step never ran, not only that the engine had no use for the input:
    // it is also returned before the forms are ready, after closing, inside another step and after
    // a location fault.
    if (!FormsReady() || closed_ || inStep_) return false;
    inStep_ = true;
    bool used = false;
    try {
        used = engine_.StepGame(input);
    } catch (const LocationError& error) {
        inStep_ = false;
        ShowError(error.what());
        return false;
    }
    inStep_ = false;
    return used;
}

// --- The timer -----------------------------------------------------------------------------------

void Tfrmmain::DeferInput(QObject* receiver, QEvent* event) {
    // The event is cloned because Qt disposes of the original after delivery. The QPointer turns
    // null if the receiver is destroyed while the event waits.
    deferred_.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone())});
}

void Tfrmmain::DeliverDeferredInput() {
    if (blockingRun_ || inStep_) return;
    std::vector<DeferredEvent> events;
    // The queue is emptied before anything is posted, so input deferred later starts a fresh list.
    events.swap(deferred_);
    // postEvent takes ownership, hence the release(). An entry whose receiver is gone isn't
    // posted, and its copy is freed with the list. Posting in list order keeps a press ahead of
    // its release.
    for (DeferredEvent& entry : events)
        if (entry.receiver) QCoreApplication::postEvent(entry.receiver, entry.event.release());
    if (closeDeferred_) {
        closeDeferred_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void Tfrmmain::Timer1Timer() {
    if (closed_ || startFailed_) return;
    // A step that waits (a message box, a blocking presentation) lets timers run: none re-enters,
    // but what the network receives meanwhile is taken into the game's queue.
    if (inStep_) {
        if (forms_.netCommon != nullptr) forms_.netCommon->DrainNetwork();
        return;
    }
    DeliverDeferredInput();
    PointerTick();
    GameTick();
    RunNetworkIdleStep();
    // The timer's own message passes the hook too.
    StepSequence();
    UpdateMainMenu();
}

void Tfrmmain::PointerTick() {
    if (!FormsReady()) return;
    // A location without these rectangles loses just the hover; the scenery and the puppets below
    // still get their turn.
    try {
        if (gGamePhase == kPhaseBidding) HoverBidButtons();
        if (gGamePhase == kPhaseTrump) HoverSuitButtons();
    } catch (const LocationError&) {
        // The panels' rectangles are missing: no hover.
    }
    AnimateAmbientScenery();
    if (forms_.helpers != nullptr && !forms_.helpers->IsBusy()) TrackPointerWithPuppets();
}

void Tfrmmain::AnimateAmbientScenery() {
    const bool atEndOfHand = gGamePhase == kPhasePlay && engine_.HandStep == kPlayStepEndHand;
    try {
        // The namespace is written out because the method of the same name hides the free function
        // that does the work.
        pallow::AnimateAmbientScenery(atEndOfHand);
    } catch (const LocationError&) {
        // The location has no ambient element: the scenery stays still.
    }
}

void Tfrmmain::TrackPointerWithPuppets() {
    if (forms_.players == nullptr) return;
    try {
        // Uses the last point the event filter saw, in scene coordinates, not the cursor's present
        // place. tracking_ carries the tracking state from one tick to the next.
        forms_.players->TrackPointerWithPuppets(lastPoint_.x(), lastPoint_.y(), table_->width(),
                                                tracking_);
    } catch (const LocationError&) {
        // A puppet's rectangles are missing: it doesn't look up.
    }
}

QPoint Tfrmmain::GetCursorPointInWindow() const {
    // Over the window the pointer's moves come as events; only elsewhere is the display asked,
    // which is a round trip to it.
    if (underMouse() && pointerSeen_) return pointerOnScreen_ - frameGeometry().topLeft();
    return QCursor::pos() - frameGeometry().topLeft();
}

void Tfrmmain::RemarkOnPointerAway() {
    if (forms_.helpers == nullptr) return;
    try {
        // Where the pointer is matters only when a remark is due.
        if (!PointerRemarkDue(*forms_.helpers)) return;
        pallow::RemarkOnPointerAway(GetCursorPointInWindow().y(), *forms_.helpers);
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
}

void Tfrmmain::GameTick() {
    StepGame(TableInput::None());
    const std::uint64_t now = TickCount();
    if (now >= nextPulseTime_ && AnySoundPlaying()) {
        PlaySoundEffect(kSoundPulse);
        nextPulseTime_ = now + 5;
    }
    if (FormsReady() && forms_.helpers != nullptr && !forms_.helpers->IsBusy() && !closed_ &&
        !inStep_) {
        // The remark runs its speech to the end: no input or timer step may enter meanwhile.
        inStep_ = true;
        RemarkOnPointerAway();
        inStep_ = false;
    }
}

void Tfrmmain::PollNetwork() {
    if (forms_.netCommon == nullptr || !FormsReady() || closed_) return;
    if (inStep_) {
        // A step waits in a box (the boss screen's timer can come here then): only the queue.
        forms_.netCommon->DrainNetwork();
        return;
    }
    // The handlers' boxes run their own loops: the one guard of the game step covers them too.
    inStep_ = true;
    try {
        forms_.netCommon->PollNetwork();
    } catch (const LocationError& error) {
        inStep_ = false;
        ShowError(error.what());
        return;
    }
    inStep_ = false;
}

void Tfrmmain::ComposeTable() {
    // Without a loaded location there is nothing to compose, so the call does nothing.
    if (forms_.location == nullptr || !forms_.location->IsLocationLoaded()) return;
    try {
        forms_.location->ComposeTable();
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
}

void Tfrmmain::RedrawTable() {
    if (forms_.location == nullptr || !forms_.location->IsLocationLoaded()) return;
    try {
        forms_.location->ReloadScene();
        forms_.location->ComposeTable();
    } catch (const LocationError& error) {
        ShowError(error.what());
    }
    if (forms_.scorePad != nullptr) forms_.scorePad->RefreshScorePad();
}

// --- Shut-down -----------------------------------------------------------------------------------

void Tfrmmain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool Tfrmmain::SaveAllPreferences() {
    if (frmMumkins != nullptr) frmMumkins->SavePictureSlots();
    PreferencesSaveSources sources;
    if (forms_.players != nullptr)
        for (Seat seat = 2; seat <= 4; ++seat)
            sources.seatPuppetFiles[seat - 2] = forms_.players->PlugInFileOfSeat(seat);
    if (forms_.location != nullptr) {
        sources.locationFile = forms_.location->GetLocationFile();
        sources.chosenView = forms_.location->ChosenView;
    }
    if (forms_.scorePad != nullptr) {
        sources.scorePadVisible = forms_.scorePad->isVisible();
        sources.scorePad = {forms_.scorePad->y(), forms_.scorePad->x(), forms_.scorePad->height()};
    }
    // Full screen, the window's own place is the one it had before.
    const QPoint at =
        isFullScreen() && normalGeometry_.isValid() ? normalGeometry_.topLeft() : pos();
    sources.mainWindow = {at.y(), at.x()};
    if (engine_.IsPlayingForMe()) sources.ownGameDelay = engine_.SavedGameDelay;
    return SavePreferences(CurrentUserRegistry(), sources);
}

void Tfrmmain::FormClose() {
    if (closed_) return;
    closed_ = true;
    timer1_->stop();
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
    if (FirstShow != 0) return;
    if (startFailed_) {
        // Nothing is saved; only what the start-up began is ended.
        FreeBubbleWindows();
        ShutdownDirectSound();
        return;
    }

    if (forms_.netCommon != nullptr) {
        try {
            forms_.netCommon->ShutdownNetwork();
        } catch (const LocationError&) {
            // The table can't show the end of the game any more; the game ends all the same.
        }
    }
    if (!SaveAllPreferences()) ShowError("Your preferences could not be saved.");

    if (frmSongs != nullptr) frmSongs->StopMusic();
    StopAllSounds();
    // Leaving for another program, the closing sound is skipped.
    if (gLeavingForProgram == 0) {
        PlayMainChannelSound(kSoundExit);
        // Ten ticks for the closing sound, bounded in real time too (the clock may be a test's).
        const std::uint64_t until = TickCount() + 10;
        for (int i = 0; i < 17 && TickCount() < until && IsSoundOn(); ++i) QThread::msleep(10);
    }
    if (forms_.location != nullptr) forms_.location->UnloadLocation();
    if (forms_.players != nullptr)
        for (Seat seat = 2; seat <= 4; ++seat) forms_.players->UnloadSeatPuppet(seat);
    if (forms_.scorePad != nullptr) forms_.scorePad->hide();
    {
        const DisplaySize desktop = DesktopSize();
        int width = desktop.width, height = desktop.height;
        ChangeScreenResolution(width, height);
    }
    FreeBubbleWindows();
    ShutdownDirectSound();
}

}  // namespace pallow
