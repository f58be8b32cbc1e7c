// The real main window under the offscreen platform, with our own location and puppets from the
// program folder and a registry of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/MainProgram.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "platform/DisplayMode.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/StringSource.h"
#include "rules/TickClock.h"
#include "support/ScenePixels.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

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
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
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
        // A press in the black margin above the table's corner is no click on the table.
        {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1),
                              QPointF(table.mapToGlobal(QPoint(1, 1))), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&table, &press);
            EXPECT_FALSE(main.HiddenPictureShown());
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1),
                                QPointF(table.mapToGlobal(QPoint(1, 1))), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&table, &release);
        }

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

// A person at the table: presses and releases the left button on the table, and types keys into
// it, through the application's event handling as the window receives them.
class Person {
  public:
    explicit Person(Tfrmmain& main) : main_(main) {}

    void Click(int x, int y) {
        Focus();
        QWidget& table = main_.Table();
        const QPointF local(x, y);
        const QPointF global = table.mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&table, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&table, &release);
    }
    void Press(int qtKey, const QString& text) {
        Focus();
        QKeyEvent key(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(&main_.Table(), &key);
        QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(&main_.Table(), &up);
    }

  private:
    // A person works in the window they look at: after a message box closes, the offscreen
    // platform leaves no window active where a window manager would give the focus back.
    void Focus() {
        if (main_.isActiveWindow()) return;
        main_.activateWindow();
        QApplication::processEvents();
    }
    Tfrmmain& main_;
};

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
    const auto send = [&](QEvent::Type type, QPoint at, bool post) {
        auto* event = new QMouseEvent(
            type, QPointF(at), QPointF(table.mapToGlobal(at)), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        if (post) {
            QCoreApplication::postEvent(&table, event);
        } else {
            QApplication::sendEvent(&table, event);
            delete event;
        }
    };

    // The top left corner: the hidden picture while the button is held, and nothing else.
    send(QEvent::MouseButtonPress, {2, 3}, false);
    EXPECT_TRUE(main.HiddenPictureShown());
    EXPECT_FALSE(main.Timer1().isActive());
    const Rect whole = plain.Bounds();
    EXPECT_GT(PixelsDifferingInside(program.Location().Background(), plain, whole), 0);
    send(QEvent::MouseButtonRelease, {2, 3}, false);
    EXPECT_FALSE(main.HiddenPictureShown());
    EXPECT_TRUE(main.Timer1().isActive());
    EXPECT_EQ(PixelsDifferingInside(program.Location().Background(), plain, whole), 0);
    EXPECT_EQ(gHiddenPicture, 0);
    EXPECT_TRUE(boxes.texts.empty());
    main.Timer1().stop();

    // Just outside the corner the click reaches the game: the idle table asks to play.
    send(QEvent::MouseButtonPress, {5, 3}, false);
    send(QEvent::MouseButtonRelease, {5, 3}, false);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Shall we play a game?");
    ASSERT_NE(gGamePhase, kPhaseIdle);  // the default answer plays

    // After the box the offscreen platform leaves no window active, as X does until a click
    // activates it: the click below is such a click, and it counts.
    // A click made while a presentation blocks is not lost: it reaches the game afterwards.
    const QPoint neutral = NeutralPoint(program.Location(), program.Players(), table.width());
    gGamePhase = kPhaseIdle;
    boxes.texts.clear();
    send(QEvent::MouseButtonPress, neutral, true);
    send(QEvent::MouseButtonRelease, neutral, true);
    main.SleepBlocking(1);
    EXPECT_TRUE(boxes.texts.empty());
    main.Timer1Timer();
    Settle();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Shall we play a game?");
    main.close();
}

TEST_F(MainWindowTest, PlaysAWholeSoloGameFromTheFirstClickToTheGameOver) {
    const fs::path registryFile = UserRegistryFilePath();
    fs::remove(registryFile);
    SetFakeTickClock(1000);
    int hands = 0;
    {
        PallowProgram program(PALLOW_PROGRAM_DIR);
        Tfrmmain& main = ShowStarted(program);
        LocationForm& location = program.Location();
        PlayersForm& players = program.Players();
        ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
        ASSERT_TRUE(main.isActiveWindow());
        // The test steps the timer itself, on the fake clock.
        main.Timer1().stop();
        SeedRandom(11);
        // Speech would wait for its clips in real time: the puppets say their lines in bubbles.
        gTalkingPuppets = 0;
        // The declarer names trump with the trump chooser before the first lead.
        gOwnRules.offleading = gRules.offleading = 1;
        EXPECT_EQ(location.StatusText, "Click here to begin");
        // No game runs yet: the seats are empty.
        for (Seat seat = 2; seat <= 4; ++seat) EXPECT_FALSE(players.IsSeatActive(seat));

        BoxAnswerer boxes;
        Person person(main);
        const QPoint neutral = NeutralPoint(location, players, main.Table().width());
        ASSERT_GE(neutral.x(), 0);
        person.Click(neutral.x(), neutral.y());
        Settle();
        EXPECT_FALSE(boxes.texts.empty());
        EXPECT_NE(gGamePhase, kPhaseIdle);

        HandEngine& engine = main.Engine();
        std::uint8_t lastPhase = gGamePhase;
        bool puppetsChecked = false;
        int bidsMade = 0, trumpsNamed = 0, cardsPlayed = 0, idleSteps = 0;
        constexpr int kStepLimit = 60000;
        int step = 0;
        for (; step < kStepLimit && gGamePhase != kPhaseGameOver; ++step) {
            AdvanceFakeTickClock(4);
            main.Timer1Timer();
            QApplication::processEvents();
            if (gGamePhase == kPhaseBidding && lastPhase != kPhaseBidding) {
                // A new hand is dealt: 24 different cards, six to each seat.
                ++hands;
                std::set<Card> dealt;
                for (Seat seat = 1; seat <= 4; ++seat)
                    for (int slot = 0; slot < kHandSize; ++slot) dealt.insert(gHands[seat][slot]);
                dealt.erase(kNoCard);
                EXPECT_EQ(dealt.size(), 24u) << "hand " << hands;
                if (!puppetsChecked) {
                    puppetsChecked = true;
                    for (Seat seat = 2; seat <= 4; ++seat) {
                        EXPECT_TRUE(players.IsSeatActive(seat)) << seat;
                        EXPECT_GT(
                            PixelsDifferingInside(location.BackBuffer(), location.Background(),
                                                  players.BaseRect(seat)),
                            0)
                            << "the puppet of seat " << seat << " is drawn";
                    }
                }
            }
            lastPhase = gGamePhase;
            const bool ready = frmGameHelpers->IsFinished();
            if (ready && gGamePhase == kPhaseBidding && gBidder == 1 &&
                frmMorwickLocation->IsBidPanelShown()) {
                // Four when it is allowed (so that seat 1 names trump), else the highest
                // allowed, else pass.
                int bid = 0;
                for (int b = 4; b >= 2 && bid == 0; --b)
                    if (IsLegalBid(1, b)) bid = b;
                if (bid == 0) {
                    person.Press(Qt::Key_P, "p");
                } else {
                    person.Press(Qt::Key_0 + bid, QString::number(bid));
                }
                ++bidsMade;
                idleSteps = 0;
            } else if (ready && gGamePhase == kPhaseTrump && gDeclarer == 1 &&
                       engine.HandStep == kTrumpStepChoose) {
                // The suit held most often.
                int counts[4] = {};
                for (Card card : gHands[1])
                    if (CardSuit(card) >= 0) ++counts[CardSuit(card)];
                const int suit = static_cast<int>(std::max_element(counts, counts + 4) - counts);
                static const int kKeys[4] = {Qt::Key_S, Qt::Key_H, Qt::Key_C, Qt::Key_D};
                static const char* kTexts[4] = {"s", "h", "c", "d"};
                person.Press(kKeys[suit], kTexts[suit]);
                ++trumpsNamed;
                idleSteps = 0;
            } else if (ready && gGamePhase == kPhasePlay && gSeatToPlay == 1 &&
                       engine.HandStep == kPlayStepChooseCard) {
                int slot = 0;
                while (slot < kHandSize && !IsLegalPlay(gHands[1], slot)) ++slot;
                ASSERT_LT(slot, kHandSize) << "seat 1 has a card to play";
                const Rect r = frmLocation->GetOwnCardRect(slot);
                const int before = gHands[1][slot];
                person.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                // The card leaves the hand for the trick.
                if (gHands[1][slot] != before || engine.HandStep != kPlayStepChooseCard)
                    ++cardsPlayed;
                idleSteps = 0;
            } else if (++idleSteps % 25 == 0) {
                // Nothing to decide for a while: a click through the pause.
                person.Click(neutral.x(), neutral.y());
            }
        }
        ASSERT_EQ(gGamePhase, kPhaseGameOver)
            << "after " << step << " steps, phase " << int(gGamePhase) << " step "
            << engine.HandStep << " bidder " << int(gBidder) << " hands " << hands << " bids "
            << bidsMade << " cards " << cardsPlayed << " finished " << frmGameHelpers->IsFinished()
            << " panel " << frmMorwickLocation->IsBidPanelShown() << " status "
            << location.StatusText << " active " << main.isActiveWindow();
        EXPECT_GE(hands, 1);
        EXPECT_GE(bidsMade, hands);
        EXPECT_GE(cardsPlayed, 6);
        EXPECT_EQ(gSoloPlayed, 1u);
        EXPECT_EQ(gSoloWon + gSoloLost, 1u);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_GE(trumpsNamed, 1);
        main.close();
        Settle();
    }
    ResetTickSource();
    ASSERT_TRUE(fs::exists(registryFile));
    RegistryStore saved(registryFile.string());
    auto key = saved.OpenKey(kProgramKeyPath, false);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadInteger("11009", 0), 1);
}

}  // namespace
}  // namespace pallow
