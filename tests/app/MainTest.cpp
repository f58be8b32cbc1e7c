// The real main window under the offscreen platform, with our own location and puppets from the
// program folder and a registry of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ChatControls.h"
#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/WindowInput.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "platform/DisplayMode.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "prefs/media/AboutImage.h"
#include "prefs/media/AboutPlayers.h"
#include "prefs/media/MediaLayer.h"
#include "prefs/media/SPLASH.h"
#include "prefs/media/boss.h"
#include "prefs/media/help.h"
#include "prefs/media/songs.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/StringSource.h"
#include "rules/TickClock.h"
#include "support/ScenePixels.h"
#include "table/PlugIns.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"
#include "table/scorepad/statistics.h"
#include "table/sequencer/gamehelpers.h"
#include "table/windows/FormBubble.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using testing::ClickTable;
using testing::FocusWindow;
using testing::PressKey;
using testing::PressOnTable;
using testing::ReleaseOnTable;

// One application and one user folder for the whole run: the registry is opened once.
class MainWindowEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pallow-mainwindow-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        static int argc = 1;
        static char name[] = "mainwindow_tests";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        SetProgramStrings(&ProgramResources());
    }
    void TearDown() override {
        delete app;
        fs::remove_all(root);
    }
    fs::path root;
    QApplication* app = nullptr;
};

MainWindowEnvironment* gEnvironment = static_cast<MainWindowEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment));

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(TableWidgetTest, PixelsTheWindowShowsAlreadyAreNotPaintedAgain) {
    QWidget top;
    TableWidget table(&top);
    table.setFixedSize(40, 30);
    PaintCounter counter;
    table.installEventFilter(&counter);
    top.show();
    Picture24 picture(40, 30, Rgb{10, 20, 30});
    table.PresentSceneRect(picture, picture.Bounds());
    Settle();
    const int shown = counter.paints;
    ASSERT_GT(shown, 0);

    table.PresentSceneRect(picture, {5, 5, 20, 20});
    Settle();
    EXPECT_EQ(counter.paints, shown);

    picture.SetPixel(7, 7, Rgb{200, 0, 0});
    table.PresentSceneRect(picture, {5, 5, 20, 20});
    Settle();
    EXPECT_GT(counter.paints, shown);
    EXPECT_EQ(table.Image().pixelColor(7, 7), QColor(200, 0, 0));
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed start before told the application to quit: a nested event loop (a message
        // box's) would return at once. The application's own loop clears that.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        ResetGameState();
        SeedRandom(7);
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        // The offscreen screen is 800 pixels wide: no question is asked and the mode's default
        // (full screen) would hold. These tests play in a window; one test turns it on.
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("123", false);
        // Nor is the player welcomed, but in the test of a first start.
        CurrentUserRegistry().OpenKey(kProgramKeyPath, true)->WriteBool("150", false);
        // The opening movie is not played: every test would wait for it.
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", false);
    }
    void TearDown() override { SetErrorBoxHandler({}); }
    // Shows the program's window as the program entry does and lets its start-up run; the
    // error boxes of the start go to `errors`.
    Tfrmmain& ShowStarted(PallowProgram& program) {
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        Tfrmmain& main = program.Main();
        main.show();
        main.activateWindow();
        Settle();
        return main;
    }
    std::vector<std::string> errors;
};

// Answers every message box the game opens with its default button, keeping the texts.
class BoxAnswerer {
  public:
    BoxAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                // Any other dialog is cancelled; its title is kept.
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    dialogs.push_back(dialog->windowTitle().toStdString());
                    dialog->reject();
                }
                return;
            }
            texts.push_back(box->text().toStdString());
            if (QAbstractButton* button = box->defaultButton()) {
                button->click();
            } else {
                box->accept();
            }
        });
        timer_.start();
    }
    std::vector<std::string> texts;
    std::vector<std::string> dialogs;

  private:
    QTimer timer_;
};

TEST_F(MainWindowTest, StartsTheTableOnceAndSavesThePreferencesWhenClosed) {
    const fs::path registryFile = UserRegistryFilePath();
    fs::remove(registryFile);
    CurrentUserRegistry().OpenKey(kProgramKeyPath, true)->DeleteValue("150");
    {
        BoxAnswerer boxes;
        PallowProgram program(PALLOW_PROGRAM_DIR);
        Tfrmmain& main = ShowStarted(program);
        ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(main.windowTitle().startsWith("Zorrin's Pallow"));
        EXPECT_TRUE(program.Location().IsLocationLoaded());
        EXPECT_EQ(program.Location().GetLocationFile(), "locOak_Parlour.dll");
        EXPECT_EQ(main.Table().width(), program.Location().Background().Width());
        EXPECT_EQ(program.Location().StatusText, "Click here to begin");
        EXPECT_EQ(gGamePhase, kPhaseIdle);
        EXPECT_EQ(gGameMode, kSoloMode);
        // The table shows the back buffer as composed.
        ASSERT_FALSE(main.Table().Image().isNull());
        const Picture24& back = program.Location().BackBuffer();
        const QColor shown = main.Table().Image().pixelColor(300, 300);
        const Rgb composed = back.PixelAt(300, 300);
        EXPECT_EQ(shown, QColor(composed.red, composed.green, composed.blue));

        // A second showing does not start the table again.
        main.hide();
        program.Location().ShowStatusText("kept");
        main.show();
        Settle();
        EXPECT_EQ(program.Location().StatusText, "kept");

        // A first start welcomes the player once per run, however many events pass.
        for (int i = 0; i < 3; ++i) {
            main.activateWindow();
            Settle();
        }
        const auto welcomes =
            std::count_if(boxes.texts.begin(), boxes.texts.end(), [](const std::string& t) {
                return t.rfind("Welcome to Zorrin's Pallow!  Because this is the first time", 0) ==
                       0;
            });
        EXPECT_EQ(welcomes, 1);
        // Its Yes opened Game > Puppets.
        EXPECT_EQ(boxes.dialogs, std::vector<std::string>{"Puppets"});

        EXPECT_FALSE(fs::exists(registryFile));
        main.close();
        Settle();
    }
    ASSERT_TRUE(fs::exists(registryFile));
    RegistryStore saved(registryFile.string());
    auto key = saved.OpenKey(kProgramKeyPath, false);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadString("399", ""), "locOak_Parlour.dll");
    EXPECT_EQ(key->ReadString("400", ""), "plaGranny_Mabel.dll");
    // The welcome is not asked again at the next start.
    EXPECT_FALSE(key->ReadBool("150", true));
}

TEST_F(MainWindowTest, MenuItemsCarryTheirCaptionsShortcutsAndFixedStates) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
    Tfrmmain& main = program.Main();
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {"NewsoloGame1", "&New Solo Game", "Ctrl+N"},
        {"Close1", "Close", "Ctrl+W"},
        {"Quit1", "&Quit", "Ctrl+Q"},
        {"Undo1", "Can't Undo", "Ctrl+Z"},
        {"Copy1", "Copy", "Ctrl+C"},
        {"Preferences1", "Preferences...", "Ctrl+;"},
        {"Rules1", "&Rules...", "Ctrl+R"},
        {"Opponents1", "&Puppets...", "Ctrl+P"},
        {"ShowScorePad1", "Show Score Pad", "Ctrl+1"},
        {"ShowLastTrick1", "Show &Last Trick", "Ctrl+L"},
        {"Telepathy1", "&Telepathy", "Ctrl+T"},
        {"Tutor1", "Tutor", ""},
        {"Embark1", "&Connect...", ""},
        {"BossComing1", "&Boss Coming", "Ctrl+B"},
        {"AboutMumkinMorwick1", "About Zorrin's Pallow...", ""},
        {"Stop1", "Stop", ""},
        {"PickMP31", "Pick MP3...", ""},
        {"Playlist1", "Playlist...", ""},
        {"N101", "10", ""},
        {"ShowVQZQuenbrook1", "Show VordaWorld", ""},
    };
    for (const Item& item : items) {
        QAction* action = main.Action(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text().toStdString(), item.caption) << item.name;
        EXPECT_EQ(action->shortcut().toString().toStdString(), item.shortcut) << item.name;
    }
    for (const char* disabled : {"Close1", "Cut1", "Paste1", "Clear1", "Network1"})
        EXPECT_FALSE(main.Action(disabled)->isEnabled()) << disabled;

    // Quit and Switch To: the maker's programs, the last one this program itself and disabled.
    for (int k = 1; k <= 4; ++k) {
        QAction* entry = main.Action("QuitandSwitchTo" + std::to_string(k + 1));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isEnabled(), k != 4);
    }
    // A sibling that isn't installed leaves this program running with the box.
    main.Action("QuitandSwitchTo2")->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(
                  "We're sorry, but we could not find the zorrins-cribbage application.\n", 0),
              0u)
        << errors[0];
    EXPECT_EQ(gLeavingForProgram, 0);
    EXPECT_TRUE(main.isVisible() || !main.TableStarted());
    main.close();
}

TEST_F(MainWindowTest, FullScreenShowsTheTableAsOnAnEightHundredBySixHundredScreen) {
    // No stored choice on a screen 800 wide: no question, and the mode's default is on.
    CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->DeleteValue("123");
    BoxAnswerer boxes;
    {
        PallowProgram program(PALLOW_PROGRAM_DIR);
        Tfrmmain& main = ShowStarted(program);
        ASSERT_FALSE(main.StartFailed());
        const DisplaySize desktop = main.DesktopSize();
        EXPECT_TRUE(main.isFullScreen());
        EXPECT_EQ(CurrentDisplaySize(), (DisplaySize{800, 600}));
        for (const std::string& text : boxes.texts)
            EXPECT_EQ(text.find("full screen mode"), std::string::npos);

        // A scene point shown on the screen is read back as the same scene point.
        TableWidget& table = main.Table();
        for (const QPoint p : {QPoint(0, 0), QPoint(100, 50), QPoint(617, 419)}) {
            const QPoint shown = table.mapFromGlobal(table.SceneToScreen(p));
            EXPECT_EQ(table.ToScene(shown), p);
        }
        EXPECT_NE(table.SceneToScreen(QPoint(0, 0)), table.mapToGlobal(QPoint(0, 0)));
        // With the chat bar up the table takes what the bar leaves of the screen, and its points
        // still come back; with the bar gone it has the whole screen again.
        const int wholeHeight = table.height();
        main.SetScreenHeightSource([] { return 600; });
        main.ExpandChatArea();
        Settle();
        EXPECT_TRUE(main.isFullScreen());
        EXPECT_LT(table.height(), wholeHeight);
        EXPECT_TRUE(main.ChatText().isVisible());
        for (const QPoint p : {QPoint(0, 0), QPoint(617, 419)})
            EXPECT_EQ(table.ToScene(table.mapFromGlobal(table.SceneToScreen(p))), p);
        main.CollapseChatArea();
        Settle();
        EXPECT_TRUE(main.isFullScreen());
        EXPECT_EQ(table.height(), wholeHeight);
        // A press in the black margin above the table's corner is no click on the table.
        PressOnTable(main, QPoint(1, 1));
        EXPECT_FALSE(main.HiddenPictureShown());
        ReleaseOnTable(main, QPoint(1, 1));

        // Minimised, the desktop is back; restored, the full screen again.
        main.setWindowState(Qt::WindowMinimized);
        Settle();
        EXPECT_EQ(CurrentDisplaySize(), desktop);
        main.setWindowState(Qt::WindowNoState);
        Settle();
        EXPECT_EQ(CurrentDisplaySize(), (DisplaySize{800, 600}));
        main.close();
        Settle();
        EXPECT_EQ(CurrentDisplaySize(), desktop);
        EXPECT_FALSE(main.isFullScreen());
    }
    auto key = CurrentUserRegistry().OpenKey(kPuppetKeyPath, false);
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->ReadBool("123", false));
}

TEST_F(MainWindowTest, AProgramFolderWithoutPlugInsEndsTheStartWithoutSaving) {
    const fs::path empty = gEnvironment->root / "empty-program";
    fs::create_directories(empty);
    const fs::path registryFile = UserRegistryFilePath();
    fs::remove(registryFile);
    {
        PallowProgram program(empty);
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        program.Main().show();
        Settle();
        EXPECT_TRUE(program.Main().StartFailed());
        EXPECT_FALSE(errors.empty());
        EXPECT_FALSE(program.Main().Timer1().isActive());
        program.Main().close();
    }
    EXPECT_FALSE(fs::exists(registryFile));
}

// A copy of the program folder's plug-ins, with the files named damaged cut to a stub.
fs::path ProgramFolderWithDamagedPlugIns(const std::string& name,
                                         const std::vector<std::string>& damaged) {
    const fs::path folder = gEnvironment->root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(PALLOW_PROGRAM_DIR))
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    for (const std::string& file : damaged) {
        fs::remove(folder / file);
        std::ofstream(folder / file) << "MZ and nothing more";
    }
    return folder;
}

TEST_F(MainWindowTest, ADamagedPlugInIsNamedOnceAndADamagedSeatPuppetGivesWayToAnother) {
    {
        const fs::path folder =
            ProgramFolderWithDamagedPlugIns("damaged-one", {"plaGranny_Mabel.dll"});
        PallowProgram program(folder);
        Tfrmmain& main = ShowStarted(program);
        ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.back());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Error loading puppet plugin plaGranny_Mabel.dll: ", 0), 0u)
            << errors[0];
        EXPECT_GT(errors[0].size(),
                  std::string("Error loading puppet plugin plaGranny_Mabel.dll: .").size())
            << "the message says why";
        const std::string seated = program.Players().PlugInFileOfSeat(2);
        EXPECT_NE(seated, "plaGranny_Mabel.dll");
        EXPECT_EQ(seated.rfind("pla", 0), 0u) << seated;
        EXPECT_TRUE(program.Location().IsLocationLoaded());
        main.close();
        Settle();
    }
    errors.clear();
    {
        // With no working puppet at all the start ends, after saying so.
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(PALLOW_PROGRAM_DIR))
            if (entry.path().filename().string().rfind("pla", 0) == 0)
                all.push_back(entry.path().filename().string());
        const fs::path folder = ProgramFolderWithDamagedPlugIns("damaged-all", all);
        PallowProgram program(folder);
        Tfrmmain& main = ShowStarted(program);
        EXPECT_TRUE(main.StartFailed());
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().rfind("No puppet plugin could be loaded for the table.", 0), 0u)
            << errors.back();
        main.close();
    }
    errors.clear();
    {
        // A listed location that can't be read ends the start after one box.
        const fs::path folder =
            ProgramFolderWithDamagedPlugIns("damaged-location", {"locOak_Parlour.dll"});
        PallowProgram program(folder);
        Tfrmmain& main = ShowStarted(program);
        EXPECT_TRUE(main.StartFailed());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Error loading location plugin locOak_Parlour.dll.", 0), 0u)
            << errors[0];
        main.close();
    }
}

// A point of the table that is no card, deck, ambient element or puppet: a click there only
// ends a pause.
QPoint NeutralPoint(LocationForm& location, PlayersForm& players, int width) {
    for (int y = 150; y < kTableAreaHeight; y += 10) {
        for (int x = 20; x < width; x += 10) {
            bool taken = location.GetDeckRect().ContainsInclusive(x, y) ||
                         location.GetAmbientRect().ContainsInclusive(x, y);
            for (int slot = 0; slot < kHandSize && !taken; ++slot)
                taken = location.GetOwnCardRect(slot).ContainsInclusive(x, y);
            for (Seat seat = 2; seat <= 4 && !taken; ++seat)
                taken = players.InfoHitRect(seat).ContainsInclusive(x, y) ||
                        players.BaseRect(seat).ContainsInclusive(x, y);
            if (!taken) return {x, y};
        }
    }
    return {-1, -1};
}

TEST_F(MainWindowTest, TableClicksGoToTheHiddenPictureFirstAndWaitOutABlockingPresentation) {
    BoxAnswerer boxes;
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = ShowStarted(program);
    ASSERT_FALSE(main.StartFailed());
    main.Timer1().stop();
    boxes.texts.clear();
    const Picture24 plain = program.Location().Background();
    QWidget& table = main.Table();
    // The top left corner: the hidden picture while the button is held, and nothing else.
    testing::FocusWindow(main);
    PressOnTable(main, {2, 3});
    EXPECT_TRUE(main.HiddenPictureShown());
    EXPECT_FALSE(main.Timer1().isActive());
    const Rect whole = plain.Bounds();
    EXPECT_GT(PixelsDifferingInside(program.Location().Background(), plain, whole), 0);
    ReleaseOnTable(main, {2, 3});
    EXPECT_FALSE(main.HiddenPictureShown());
    EXPECT_TRUE(main.Timer1().isActive());
    EXPECT_EQ(PixelsDifferingInside(program.Location().Background(), plain, whole), 0);
    EXPECT_EQ(gHiddenPicture, 0);
    EXPECT_TRUE(boxes.texts.empty());
    main.Timer1().stop();

    // Just outside the corner the click reaches the game: the idle table asks to play.
    PressOnTable(main, {5, 3});
    ReleaseOnTable(main, {5, 3});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Shall we play a game?");
    ASSERT_NE(gGamePhase, kPhaseIdle);  // the default answer plays

    // After the box the offscreen platform leaves no window active, as X does until a click
    // activates it: the click below is such a click, and it counts.
    // A click made while a presentation blocks is not lost: it reaches the game afterwards.
    const QPoint neutral = NeutralPoint(program.Location(), program.Players(), table.width());
    gGamePhase = kPhaseIdle;
    boxes.texts.clear();
    QTimer::singleShot(0, &main, [&] {
        PressOnTable(main, neutral);
        ReleaseOnTable(main, neutral);
    });
    main.SleepBlocking(1);
    EXPECT_TRUE(boxes.texts.empty());
    main.Timer1Timer();
    Settle();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Shall we play a game?");
    main.close();
}

// Plays the local seat through the window on the fake clock: bids and names trump with keys,
// plays cards with clicks, and clicks through the pauses.
class TablePlayer {
  public:
    TablePlayer(PallowProgram& program, QPoint neutral) : program_(program), neutral_(neutral) {}

    // The key of the bid to make: four when it is allowed (so that seat 1 names trump), else the
    // highest allowed, else pass.
    std::function<Qt::Key()> bidKey = [] {
        for (int b = 4; b >= 2; --b)
            if (IsLegalBid(1, b)) return static_cast<Qt::Key>(Qt::Key_0 + b);
        return Qt::Key_P;
    };
    // Runs when a new hand has been dealt.
    std::function<void()> onNewHand;
    int hands = 0, bids = 0, trumps = 0, cards = 0;

    // Steps the timer until `done` holds (it is asked before the player acts on a step); false
    // when the limit passed first.
    bool PlayUntil(const std::function<bool()>& done, int limit = 60000) {
        Tfrmmain& main = program_.Main();
        HandEngine& engine = main.Engine();
        for (int step = 0; step < limit; ++step) {
            if (done()) return true;
            AdvanceFakeTickClock(4);
            main.Timer1Timer();
            QApplication::processEvents();
            if (gGamePhase == kPhaseBidding && lastPhase_ != kPhaseBidding) {
                ++hands;
                if (onNewHand) onNewHand();
            }
            lastPhase_ = gGamePhase;
            if (done()) return true;
            const bool ready = frmGameHelpers->IsFinished();
            if (ready && gGamePhase == kPhaseBidding && gBidder == 1 &&
                program_.Panels().IsBidPanelShown()) {
                PressKey(main, bidKey());
                ++bids;
                idleSteps_ = 0;
            } else if (ready && gGamePhase == kPhaseTrump && gDeclarer == 1 &&
                       engine.HandStep == kTrumpStepChoose) {
                // The suit held most often.
                int counts[4] = {};
                for (Card card : gHands[1])
                    if (CardSuit(card) >= 0) ++counts[CardSuit(card)];
                const int suit = static_cast<int>(std::max_element(counts, counts + 4) - counts);
                static const Qt::Key kKeys[4] = {Qt::Key_S, Qt::Key_H, Qt::Key_C, Qt::Key_D};
                PressKey(main, kKeys[suit]);
                ++trumps;
                idleSteps_ = 0;
            } else if (ready && gGamePhase == kPhasePlay && gSeatToPlay == 1 &&
                       engine.HandStep == kPlayStepChooseCard) {
                int slot = 0;
                while (slot < kHandSize && !IsLegalPlay(gHands[1], slot)) ++slot;
                EXPECT_LT(slot, kHandSize) << "seat 1 has a card to play";
                if (slot == kHandSize) return false;
                const Rect r = frmLocation->GetOwnCardRect(slot);
                const int before = gHands[1][slot];
                ClickTable(main, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
                // The card leaves the hand for the trick.
                if (gHands[1][slot] != before || engine.HandStep != kPlayStepChooseCard) ++cards;
                idleSteps_ = 0;
            } else if (++idleSteps_ % 25 == 0) {
                // Nothing to decide for a while: a click through the pause.
                ClickTable(main, neutral_);
            }
        }
        return done();
    }

  private:
    PallowProgram& program_;
    QPoint neutral_;
    std::uint8_t lastPhase_ = kPhaseIdle;
    int idleSteps_ = 0;
};

// The started program on the fake clock, its timer stepped by the test, speech in bubbles, with
// the declarer naming trump before the first lead; the first click has started a solo game.
class PlayingTest : public MainWindowTest {
  protected:
    void StartPlaying(PallowProgram& program) {
        Tfrmmain& main = ShowStarted(program);
        ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
        ASSERT_TRUE(main.isActiveWindow());
        main.Timer1().stop();
        SeedRandom(11);
        gTalkingPuppets = 0;
        gOwnRules.offleading = gRules.offleading = 1;
        neutral = NeutralPoint(program.Location(), program.Players(), main.Table().width());
        ASSERT_GE(neutral.x(), 0);
        ClickTable(main, neutral);
        Settle();
        ASSERT_NE(gGamePhase, kPhaseIdle);
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        SetFakeTickClock(1000);
    }
    void TearDown() override {
        ResetTickSource();
        MainWindowTest::TearDown();
    }
    QPoint neutral;
};

TEST_F(PlayingTest, PlaysAWholeSoloGameFromTheFirstClickToTheGameOver) {
    const fs::path registryFile = UserRegistryFilePath();
    fs::remove(registryFile);
    {
        PallowProgram program(PALLOW_PROGRAM_DIR);
        LocationForm& location = program.Location();
        PlayersForm& players = program.Players();
        BoxAnswerer boxes;
        {
            // No game runs yet: the seats are empty.
            Tfrmmain& main = ShowStarted(program);
            ASSERT_FALSE(main.StartFailed());
            EXPECT_EQ(location.StatusText, "Click here to begin");
            for (Seat seat = 2; seat <= 4; ++seat) EXPECT_FALSE(players.IsSeatActive(seat));
        }
        StartPlaying(program);
        Tfrmmain& main = program.Main();
        EXPECT_FALSE(boxes.texts.empty());

        TablePlayer player(program, neutral);
        bool puppetsChecked = false;
        player.onNewHand = [&] {
            // A new hand is dealt: 24 different cards, six to each seat.
            std::set<Card> dealt;
            for (Seat seat = 1; seat <= 4; ++seat)
                for (int slot = 0; slot < kHandSize; ++slot) dealt.insert(gHands[seat][slot]);
            dealt.erase(kNoCard);
            EXPECT_EQ(dealt.size(), 24u) << "hand " << player.hands;
            if (puppetsChecked) return;
            puppetsChecked = true;
            for (Seat seat = 2; seat <= 4; ++seat) {
                EXPECT_TRUE(players.IsSeatActive(seat)) << seat;
                EXPECT_GT(PixelsDifferingInside(location.BackBuffer(), location.Background(),
                                                players.BaseRect(seat)),
                          0)
                    << "the puppet of seat " << seat << " is drawn";
            }
        };
        ASSERT_TRUE(player.PlayUntil([] { return gGamePhase == kPhaseGameOver; }))
            << "phase " << int(gGamePhase) << " step " << main.Engine().HandStep << " bidder "
            << int(gBidder) << " hands " << player.hands << " bids " << player.bids << " cards "
            << player.cards << " finished " << frmGameHelpers->IsFinished() << " panel "
            << frmMorwickLocation->IsBidPanelShown() << " status " << location.StatusText
            << " active " << main.isActiveWindow();
        EXPECT_GE(player.hands, 1);
        EXPECT_GE(player.bids, player.hands);
        EXPECT_GE(player.cards, 6);
        EXPECT_EQ(gSoloPlayed, 1u);
        EXPECT_EQ(gSoloWon + gSoloLost, 1u);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_GE(player.trumps, 1);

        // At the game over, with Telepathy on, a click on a head starts the new game and shows
        // no thought first: the game-over phase is no hand under way.
        gTelepathy = 1;
        ASSERT_NE(frmBubble, nullptr);
        frmBubble->BuildBubbleRegion(std::string_view("before the click"), kBubbleThought);
        const Rect head = players.InfoHitRect(3);
        ClickTable(main, QPoint((head.left + head.right) / 2, (head.top + head.bottom) / 2));
        EXPECT_EQ(frmBubble->Contents1().text.toStdString(), "before the click");
        EXPECT_NE(gGamePhase, kPhaseGameOver);
        gTelepathy = 0;
        main.close();
        Settle();
    }
    ASSERT_TRUE(fs::exists(registryFile));
    RegistryStore saved(registryFile.string());
    auto key = saved.OpenKey(kProgramKeyPath, false);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadInteger("11009", 0), 1);
}

// A key typed into the chat's edit line is text: a digit there bids nothing. Back on the table
// the same key bids.
TEST_F(PlayingTest, ADigitTypedInTheChatEditIsTextAndNoBid) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    BoxAnswerer boxes;
    StartPlaying(program);
    Tfrmmain& main = program.Main();
    TablePlayer player(program, neutral);
    ASSERT_TRUE(player.PlayUntil([&] {
        return gGamePhase == kPhaseBidding && gBidder == 1 && frmGameHelpers->IsFinished() &&
               program.Panels().IsBidPanelShown() && IsLegalBid(1, 2);
    }));
    main.SetScreenHeightSource([] { return 768; });
    main.ExpandChatArea();
    Settle();
    QWidget& edit = main.ChatText();
    FocusWindow(main);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      edit.mapTo(&main, edit.rect().center()));
    PressKey(main, Qt::Key_2);
    Settle();
    EXPECT_EQ(main.ChatText().text(), "2");
    EXPECT_EQ(gBids[1], kBidNotYet);

    ClickTable(main, neutral);
    PressKey(main, Qt::Key_2);
    EXPECT_EQ(gBids[1], 2);
    main.close();
    Settle();
}

// Game keys and menu shortcuts both work: a key with Ctrl held reaches the game step and the
// menu. Keypad digits are no bids.
TEST_F(PlayingTest, ShortcutKeysReachTheGameAndTheMenuAndKeypadDigitsAreNoBids) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    BoxAnswerer boxes;
    StartPlaying(program);
    Tfrmmain& main = program.Main();
    TablePlayer player(program, neutral);
    const auto localBids = [&] {
        return gGamePhase == kPhaseBidding && gBidder == 1 && frmGameHelpers->IsFinished() &&
               program.Panels().IsBidPanelShown();
    };
    ASSERT_TRUE(player.PlayUntil(localBids));

    for (Qt::Key key : {Qt::Key_0, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5}) {
        PressKey(main, key, Qt::KeypadModifier);
        EXPECT_EQ(gBids[1], kBidNotYet) << "keypad " << key - Qt::Key_0;
    }

    // Ctrl+P passes, and the Puppets item's shortcut still runs.
    QAction* puppets = main.Action("Opponents1");
    puppets->setEnabled(true);
    int puppetsRuns = 0;
    const auto counter =
        QObject::connect(puppets, &QAction::triggered, [&puppetsRuns] { ++puppetsRuns; });
    if (IsLegalBid(1, kBidPass)) {
        PressKey(main, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(gBids[1], kBidPass);
    } else {
        // The dealer after three passes must bid: Ctrl+2 bids, and no shortcut takes it.
        PressKey(main, Qt::Key_2, Qt::ControlModifier);
        EXPECT_EQ(gBids[1], 2);
        PressKey(main, Qt::Key_P, Qt::ControlModifier);
    }
    EXPECT_EQ(puppetsRuns, 1);
    QObject::disconnect(counter);
    main.UpdateMainMenu();

    // Ctrl+C while naming trump names Clubs and copies the table picture.
    player.bidKey = [] { return IsLegalBid(1, kBidSmudge) ? Qt::Key_5 : Qt::Key_4; };
    const auto localNamesTrump = [&] {
        return gGamePhase == kPhaseTrump && gDeclarer == 1 &&
               main.Engine().HandStep == kTrumpStepChoose && frmGameHelpers->IsFinished();
    };
    // Naming trump would pass the moment: the player only names it with Ctrl+C.
    bool named = false;
    for (int hand = 0; hand < 12 && !named; ++hand) {
        ASSERT_TRUE(
            player.PlayUntil([&] { return localNamesTrump() || gGamePhase == kPhaseGameOver; }));
        if (gGamePhase == kPhaseGameOver) break;
        // One step shows the chooser and the prompt.
        main.Timer1Timer();
        QApplication::clipboard()->clear();
        PressKey(main, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(gTrump, kClubs);
        const QImage copied = QApplication::clipboard()->image();
        EXPECT_EQ(copied.size(), QSize(program.Location().BackBuffer().Width(),
                                       program.Location().BackBuffer().Height()));
        named = true;
    }
    EXPECT_TRUE(named) << "seat 1 never named trump";
    EXPECT_TRUE(errors.empty()) << errors.front();
    main.close();
    Settle();
}

// Replacing a seat's puppet takes its speech bubble down with it.
TEST_F(MainWindowTest, ReplacingASeatsPuppetHidesItsSpeechBubble) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = ShowStarted(program);
    ASSERT_FALSE(main.StartFailed());
    gGamePhase = kPhasePlay;
    PlayersForm& players = program.Players();
    ASSERT_TRUE(players.IsSeatActive(2));
    players.AddBubbleText(2, "Hello there");
    ASSERT_NE(bubLeft, nullptr);
    ASSERT_TRUE(bubLeft->isVisible());
    int aboutUpdates = 0;
    program.SetAboutTextListener([&aboutUpdates] { ++aboutUpdates; });
    program.PlugIns().SetSeatPuppet(2, "plaFarmer_Bert.dll");
    EXPECT_EQ(players.PlugInFileOfSeat(2), "plaFarmer_Bert.dll");
    EXPECT_FALSE(bubLeft->isVisible());
    EXPECT_EQ(aboutUpdates, 1);
    gGamePhase = kPhaseIdle;
    main.close();
}

TEST_F(MainWindowTest, TheOpeningMoviePlaysAsThePlaylistIsMadeBeforeTheMainWindowShows) {
    CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", true);
    bool mainShown = true;
    QTimer esc;
    esc.setInterval(20);
    QObject::connect(&esc, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != kMovieWindowClass || !window->isVisible()) continue;
            mainShown = frmmain != nullptr && frmmain->isVisible();
            esc.stop();
            QTest::keyClick(window, Qt::Key_Escape);
        }
    });
    esc.start();
    PallowProgram program(PALLOW_PROGRAM_DIR);
    ASSERT_NE(frmSongs, nullptr);
    EXPECT_EQ(frmSongs->IntroEnd(), MovieEnd::EscapeKey);
    EXPECT_FALSE(mainShown);
    // The fade is gone and so is the movie's window.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", false);
}

std::time_t TodayAt(int hour, int minute) {
    std::time_t now = std::time(nullptr);
    std::tm at{};
    localtime_r(&now, &at);
    at.tm_hour = hour;
    at.tm_min = minute;
    at.tm_isdst = -1;
    return std::mktime(&at);
}

TEST_F(MainWindowTest, TheBossScreenAndTheAboutWindowOpenFromTheMenusAndTheOthersStayUnshown) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = ShowStarted(program);
    ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(frmSongs && frmBoss && frmAboutPlugins && SplashDialog && frmHelp && frmAboutImage);
    // The movie is turned off for these tests, but it is there to be played.
    EXPECT_FALSE(frmSongs->IntroEnd());
    EXPECT_EQ(frmSongs->MovieList1(), (std::vector<std::string>{"Quenbrook_Intro.mov"}));
    EXPECT_TRUE(IsMediaAvailable());
    // The Music menu is hidden; the splash, help and About the Plugins windows are not shown.
    EXPECT_FALSE(main.Action("Music1")->isVisible());
    for (QWidget* window :
         {static_cast<QWidget*>(SplashDialog), static_cast<QWidget*>(frmHelp),
          static_cast<QWidget*>(frmAboutPlugins), static_cast<QWidget*>(frmSongs)})
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    // About the Plugins was rebuilt by the loads: the three puppets' texts and the location's.
    const QString about = frmAboutPlugins->RichEdit().toPlainText();
    for (Seat seat = 2; seat <= 4; ++seat) {
        const std::string description = program.Players().PuppetOfSeat(seat).description;
        ASSERT_FALSE(description.empty());
        EXPECT_TRUE(about.contains(QString::fromStdString(description).left(20))) << int(seat);
    }
    ASSERT_FALSE(program.Location().Description.empty());
    EXPECT_TRUE(about.contains(QString::fromStdString(program.Location().Description).left(20)));

    // Ctrl+B on the window: the boss screen, modal, hides the score pad while the game's timer
    // goes on; OK closes it and the pad comes back.
    program.ScorePad().show();
    bool bossUp = false;
    bool padHidden = false;
    bool timerRuns = false;
    QTimer::singleShot(400, [&] {
        bossUp = QApplication::activeModalWidget() == frmBoss;
        padHidden = !program.ScorePad().isVisible();
        timerRuns = main.Timer1().isActive();
        QTest::mouseClick(&frmBoss->Button1(), Qt::LeftButton);
    });
    QTest::keyClick(&main, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(bossUp);
    EXPECT_TRUE(padHidden);
    EXPECT_TRUE(timerRuns);
    EXPECT_FALSE(frmBoss->isVisible());
    EXPECT_TRUE(program.ScorePad().isVisible());
    EXPECT_GT(frmBoss->ChartX, 0);

    // Help > About: the picture and "Version 1.0"; a click at a time whose hour is not its
    // minute closes it.
    ResetAboutImageClicks();
    frmAboutImage->SetClock([] { return TodayAt(9, 41); });
    QString version;
    bool aboutUp = false;
    QTimer::singleShot(200, [&] {
        aboutUp = QApplication::activeModalWidget() == frmAboutImage;
        version = frmAboutImage->VersionLabel().text();
        QTest::mouseClick(&frmAboutImage->Image1Label(), Qt::LeftButton);
    });
    main.Action("AboutMumkinMorwick1")->trigger();
    EXPECT_TRUE(aboutUp);
    EXPECT_EQ(version.toStdString(), "Version 1.0");
    EXPECT_FALSE(frmAboutImage->isVisible());
    EXPECT_FALSE(frmAboutImage->Image1Label().pixmap().isNull());
    ResetAboutImageClicks();
    main.close();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace pallow
