#pragma once
// The main window frmmain: the table the player works on, its menu bar, the 50 ms timer that
// drives the game, the application event filter through which table clicks and keys reach the
// hand engine, and the ordered start-up and shut-down of the table.

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/TableWidget.h"
#include "engine/HandEngine.h"
#include "engine/MainMenuState.h"
#include "net/game/NetGameUi.h"
#include "platform/DisplayMode.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"
#include "table/scene/Scene.h"

class QAction;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;
class QDragEnterEvent;
class QDropEvent;
class QMenu;

class QTimer;

namespace pallow {

class GameHelpersForm;
class LocationForm;
class PlayersForm;
class MorwickLocationForm;
class TfrmPlugIns;
class ScorePadWindow;
class TfrmNetCommon;
class LobbyPort;
class ChatEdit;
class ChatHistoryMemo;

// The table area: the part of the client area above this line; clicks below it belong to the
// chat bar.
constexpr int kTableAreaHeight = 420;
// The stored layout's client area and fixed window width.
constexpr int kMainClientWidth = 618;
constexpr int kMainClientHeight = 526;

// The chat bar's band below the table. Collapsed, the client area is 418 lines and the window
// keeps that height; expanded, it is at least 470 (the band at least 52) and grows with the
// screen: 572 lines on a screen taller than 600, 522 on one of 600 (the window moved up by 65
// first when its top is lower), 472 on a smaller one. The window's own frame and menu bar come
// on top of these.
constexpr int kCollapsedClientHeight = 418;
constexpr int kChatBandMinHeight = 52;
constexpr int kExpandedMinClientHeight = 470;
constexpr int kChatClientHeightLarge = 572;
constexpr int kChatClientHeight600 = 522;
constexpr int kChatClientHeightSmall = 472;
constexpr int kChatScreenLines600 = 600;
constexpr int kChatMoveUp600 = 65;

inline constexpr const char* kProgramTitle = "Zorrin's Pallow";

// The hidden forms and windows the main window works with (owned by the program).
struct MainWindowForms {
    GameHelpersForm* helpers = nullptr;
    LocationForm* location = nullptr;
    PlayersForm* players = nullptr;
    MorwickLocationForm* panels = nullptr;
    TfrmPlugIns* plugIns = nullptr;
    ScorePadWindow* scorePad = nullptr;
    TfrmNetCommon* netCommon = nullptr;
    LobbyPort* lobby = nullptr;
};

class Tfrmmain : public QMainWindow,
                 public PlugInManagerHost,
                 public DisplaySurface,
                 public NetGameUi {
  public:
    explicit Tfrmmain(QWidget* parent = nullptr);
    ~Tfrmmain() override;

    // The forms made after the main window; must be set before the window is first shown.
    void SetForms(const MainWindowForms& forms);

    HandEngine& Engine() { return engine_; }
    TableWidget& Table() { return *table_; }
    // A menu item by its component name ("NewsoloGame1", "Undo1", ...); null when none.
    QAction* Action(const std::string& name) const;
    QTimer& Timer1() { return *timer1_; }

    // The table start-up failed (a plug-in could not be loaded): the program ends without
    // saving anything.
    bool StartFailed() const { return startFailed_; }
    bool TableStarted() const { return !FirstShow; }

    // --- Start-up and shut-down -----------------------------------------------------------
    void FormCreate();
    void StartTable();
    void InitSoundEffects();
    // False when a plug-in could not be loaded (after its message).
    bool LoadPlugInSettings();
    void FormClose();
    // Saves every preference from the windows that hold them; false when the store failed.
    bool SaveAllPreferences();

    // --- The display mode (full screen) ----------------------------------------------------
    DisplaySize DesktopSize() const override;
    bool EnterDisplayMode(DisplaySize size) override;
    void LeaveDisplayMode() override;

    // --- Running ----------------------------------------------------------------------------
    void Timer1Timer();
    void PointerTick();
    void GameTick();
    // The pointer effects of a tick: the ambient scenery, the puppets looking up at the pointer
    // and, during trick play, a remark when the pointer wanders well above the window.
    void AnimateAmbientScenery();
    void TrackPointerWithPuppets();
    void RemarkOnPointerAway();
    // The current cursor position relative to the window's left and top edges (asked of the
    // display only while the pointer is not over the window).
    QPoint GetCursorPointInWindow() const;
    void ComposeTable();
    // The whole table drawn again from the location (the custom puppets were shown or hidden).
    void RedrawTable();
    // The left button as the window last saw it (read by the sequencer's blocking runs).
    bool PrimaryButtonDown() const { return primaryDown_; }
    // Sleeps, then lets the window note button changes; no click, key or menu reaches the game.
    void SleepBlocking(int milliseconds);
    // One engine step with the input; false when it didn't use it. A location fault abandons
    // the step.
    bool StepGame(const TableInput& input);
    // One step of the running presentation.
    void StepSequence();

    // --- Menus, clicks and keys -------------------------------------------------------------
    void UpdateMainMenu() override;
    // A network host's announcement of a new location; no network game can be hosted yet.
    void SendLocationMessage(const std::string& displayName) override;
    void HandleTableClick(int x, int y);
    // "Shall we play a game?" in the idle phase: Solo, or Network with the network layer.
    void AskToPlay();
    // With both Caps Lock and Num Lock on (`locksOn`) the game step is not called: a debug build
    // takes the key as a test key, a release build ignores it.
    void HandleKey(int virtualKey, bool ctrlHeld, bool locksOn = false);
    // The test keys of a debug build (app/MainTestKeys.cpp).
    void HandleTestKey(int virtualKey);
    // Files dropped on the window: one picture file becomes the player's picture; more are
    // refused with a message (app/MainDropFiles.cpp).
    void HandleDropFiles(const QStringList& files);
    bool ConfirmLeaveNetworkGame(const std::string& verb) override;
    void HoverBidButtons();
    void HoverSuitButtons();

    void NewsoloGame1Click();
    void Quit1Click();
    void Undo1Click();
    void Copy1Click();
    void SoloStats1Click();
    void Preferences1Click();
    void Rules1Click();
    void Opponents1Click();
    void ShowScorePad1Click();
    void ShowLastTrick1Click();
    void Tutor1Click();
    void Telepathy1Click();
    void ZorrinsPallowHelp1Click();
    // The boss screen and the about window, modal.
    void BossComing1Click();
    void AboutMumkinMorwick1Click();
    // The hidden Music menu's items (they work as they would if it were shown).
    void Stop1Click();
    void N11Click(int index);
    void PickMP31Click();
    void Playlist1Click();
    void Embark1Click();
    void LeaveGame1Click();
    void RestartGame1Click();
    void ShowVQZQuenbrook1Click();
    // Quit and Switch To entry k (1..4).
    void QuitAndSwitchToClick(int k);
    // The first start's welcome question (once per run; the flag is set before the box opens).
    void AskWelcomeQuestion();

    // The hidden picture behind the table's top left corner: shown while the button is held.
    void ShowHiddenPicture();
    void EndHiddenPicture();
    bool HiddenPictureShown() const { return hiddenPictureShown_; }

    // --- What the network game asks of the window (NetGameUi) ---------------------------------
    void ShowMessage(const std::string& text) override;
    int AskQuestion(const std::string& text, const std::vector<std::string>& buttons,
                    int defaultButton) override;
    void ShowNetworkChat() override;
    void EndNetworkChat() override;
    void ClearChatHistory() override;
    void ShowRulesDialog() override;
    void AllowApply(bool allow) override;
    void ShowPreferences(int page) override;
    void NetPlayerJoined(int row) override;
    void NetPlayerInfoChanged(int row) override;
    void NetPlayerLeft(int row) override;
    void NetSeatingChanged() override;
    void ShowDirectConnection() override;
    void ShowMainWindow() override;
    std::string LocationName() override;

    // The client point of the last input seen by the event filter.
    QPoint GetLastMousePoint() const { return lastPoint_; }

    // --- The chat bar (app/MainChat.cpp) -----------------------------------------------------
    // The chat bar shrinks away: the controls disabled, the edit and the history emptied.
    void CollapseChatArea();
    // The chat bar grows into view by the screen's height, its controls enabled.
    void ExpandChatArea();
    bool ChatExpanded() const;
    // The screen's height in lines as ExpandChatArea reads it (tests give their own).
    void SetScreenHeightSource(std::function<int()> source);
    int ClientHeight() const;
    // Whether a chat may be sent now, and how a line (UTF-8) is sent: set by the network game.
    void SetChatPort(std::function<bool()> canChat,
                     std::function<void(const std::string&)> sendChat);
    // The edit's text followed by the emoticon is sent when it is not empty and chatting is
    // possible; the edit is emptied in every case.
    void SendChatText(QLineEdit& edit, std::string_view emoticon);
    void SendChatLine(const std::string& line);
    // A chat line (UTF-8) into the chat window's history and the chat bar's.
    void AddChatHistoryLine(const std::string& line) override;
    // Shows the chat window and collapses the chat bar, or hides it and expands the bar.
    void ShowChatWindow1Click();
    // In a network game after the preferences changed: the chat window or the chat bar.
    void ApplyChatLayout();
    ChatEdit& ChatText() { return *chatText_; }
    ChatHistoryMemo& ChatHistory() { return *chatHistory_; }
    QPushButton& SendButton() { return *sendButton_; }

    // --- The puppet button ---------------------------------------------------------------------
    void RedrawPuppetButton();
    // Opens the puppet menu at the button's right edge and top.
    void PuppetButtonClick();
    QToolButton& PuppetButton() { return *puppetButton_; }
    // The picture puppet's picture or persona changed.
    void MumkinPictureChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildClientArea();
    void LayoutClientArea();
    void SetClientHeight(int height, int minimum, int maximum);
    void ShowChatPalette();
    // Out of full screen: the window's height limits as the chat bar has them.
    void RestoreChatHeightLimits();
    std::vector<QWidget*> ChatControls() const;
    QMenu* BuildPuppetMenu();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut = {});
    void BindModelMenu(QMenu* menu, const char* modelName);
    void RebuildModelMenu(QMenu* menu, const char* modelName);
    // The Music menu follows the playlist's model.
    void BuildMusicMenu(QMenuBar* bar);
    void RefreshMusicMenu();
    void ApplyMenuState(const MainMenuState& state);
    void BuildAddPlayerMenu();
    void RebuildRemovePlayerMenu(const std::vector<std::string>& names);
    // A network command from a menu item: a fault of the table is shown, the menu refreshed.
    void RunNetworkCommand(const std::function<void(TfrmNetCommon&)>& command);
    // The network idle step of a tick; inside a running step only the network's queue is drained.
    void PollNetwork();
    void AfterInput();
    void HideBubbles();
    bool FormsReady() const;
    void ShowError(const std::string& text);
    // Input that came while a blocking presentation ran is kept and delivered after it, in order.
    void DeferInput(QObject* receiver, QEvent* event);
    bool TakesInput(QObject* watched, QEvent::Type type);
    void DeliverDeferredInput();

    HandEngine engine_;
    MainWindowForms forms_;
    TableWidget* table_ = nullptr;
    QWidget* client_ = nullptr;  // the table with the chat bar below it
    QWidget* chatBar_ = nullptr;
    QToolButton* puppetButton_ = nullptr;
    ChatEdit* chatText_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    std::vector<QPushButton*> emoteButtons_;
    ChatHistoryMemo* chatHistory_ = nullptr;
    std::function<int()> screenHeight_;
    std::function<bool()> canChat_;
    std::function<void(const std::string&)> sendChat_;
    bool chatExpanded_ = false;
    bool chatPalettePlaced_ = false;
    bool fullScreenLayout_ = false;
    QTimer* timer1_ = nullptr;
    std::map<std::string, QAction*> actions_;
    // The items the menu state sets on every tick, looked up once; a caption is made again
    // only when it changes.
    struct CaptionedItem {
        QAction* action = nullptr;
        std::string shown;
        void SetText(const std::string& text);
    };
    struct MenuStateItems {
        CaptionedItem undo;
        QAction* lastTrick = nullptr;
        QAction* tutor = nullptr;
        QAction* telepathy = nullptr;
        QAction* network = nullptr;
        CaptionedItem embark;
        QAction* leave = nullptr;
        QAction* restart = nullptr;
        QAction* addPlayer = nullptr;
        QAction* removePlayer = nullptr;
        CaptionedItem lobby;
        QAction* chatWindow = nullptr;
    } menuState_;
    QMenu* locationMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* musicMenu_ = nullptr;
    QMenu* musicVolumeMenu_ = nullptr;
    std::vector<QAction*> songActions_;
    std::uint32_t musicRevision_ = ~0u;
    QMenu* addPlayerMenu_ = nullptr;
    QMenu* removePlayerMenu_ = nullptr;
    std::vector<std::string> removePlayerNames_;
    std::uint32_t locationRevision_ = ~0u;
    std::uint32_t viewRevision_ = ~0u;

    std::uint8_t FirstShow = 1;
    bool startFailed_ = false;
    bool closed_ = false;
    bool filterInstalled_ = false;
    bool telepathyExplained_ = false;
    bool inStep_ = false;
    bool blockingRun_ = false;
    bool primaryDown_ = false;
    QPoint lastPoint_;
    // The pointer's screen position from the last mouse event over this window.
    QPoint pointerOnScreen_;
    bool pointerSeen_ = false;
    std::uint64_t nextPulseTime_ = 0;
    PointerTracking tracking_;
    bool welcomeAsked_ = false;
    bool pressTaken_ = false;
    bool hiddenPictureShown_ = false;
    bool closeDeferred_ = false;
    // The key a Ctrl shortcut override handed to the game (its key press, if one follows, is not).
    std::optional<int> ctrlKeyTaken_;
    struct DeferredEvent {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<DeferredEvent> deferred_;
    QRect normalGeometry_;
    // The seat the test keys act on (2..4).
    Seat testSeat_ = 2;
};

extern Tfrmmain* frmmain;

}  // namespace pallow
