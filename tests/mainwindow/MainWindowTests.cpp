// The real main window under the offscreen platform, with our own location and puppets from the
// program folder and a registry of its own.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/MainMenuState.h"
#include "app/MainProgram.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/PreferencesStore.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/StringSource.h"
#include "table/Location.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

// One application and one user folder for the whole run: the registry is opened once.
class MainWindowEnvironment : public ::testing::Environment {
  public:
    // The variables have to be set before the QApplication is built, because Qt picks its platform
    // plug-in during construction.
    void SetUp() override {
        // The process id keeps two runs at the same time out of each other's folder, and
        // remove_all clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("pallow-mainwindow-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and outlast this method. The name is a writable array because argv takes no const
        // text.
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

// GoogleTest owns the environment and deletes it, so this pointer is only for reaching root and
// must not be deleted. Registration happens during static initialization, before the tests run.
MainWindowEnvironment* gEnvironment =
    static_cast<MainWindowEnvironment*>(::testing::AddGlobalTestEnvironment(new MainWindowEnvironment));

// Runs pending events by hand, as no test enters the event loop. Handling one event may post
// another, hence several passes, but it does not wait for timers that are not yet due.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class MainWindowTest : public ::testing::Test {
  protected:
    // The game state and the random generator outlive a single test, so each one starts from a
    // reset state and the same seed.
    void SetUp() override {
        ResetGameState();
        SeedRandom(7);
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
    }
    // The handler holds a pointer to this fixture and has to go before the fixture does, or a
    // later error box would write into a destroyed object.
    void TearDown() override { SetErrorBoxHandler({}); }
    std::vector<std::string> errors;
};

TEST_F(MainWindowTest, StartsTheTableOnceAndSavesThePreferencesWhenClosed) {
    const fs::path registryFile = UserRegistryFilePath();
    // With no saved preferences the program must fall back on its defaults, which the file names
    // checked below rely on.
    fs::remove(registryFile);
    {
        // The inner block ends the program's life before the registry file is read back.
        PallowProgram program(PALLOW_PROGRAM_DIR);
        // Set again after construction, so that boxes raised from here on reach errors even if the
        // constructor installed a handler of its own.
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        Tfrmmain& main = program.Main();
        main.show();
        Settle();
        ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
        // GoogleTest evaluates the streamed text only when the check fails, and then errors does
        // have a first entry.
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
        // One pixel is compared channel by channel, which would show swapped red and blue or an
        // image that was never refreshed.
        const Picture24& back = program.Location().BackBuffer();
        const QColor shown = main.Table().Image().pixelColor(300, 300);
        const Rgb composed = back.PixelAt(300, 300);
        EXPECT_EQ(shown, QColor(composed.red, composed.green, composed.blue));

        // A second showing does not start the table again.
        main.hide();
        // A start leaves "Click here to begin" as the status text, so this marker could not
        // survive if hiding and showing ran the start again.
        program.Location().ShowStatusText("kept");
        main.show();
        Settle();
        EXPECT_EQ(program.Location().StatusText, "kept");

        // Nothing has been written up to this point, so the file found after the block must come
        // from closing or ending the program.
        EXPECT_FALSE(fs::exists(registryFile));
        main.close();
        Settle();
    }
    ASSERT_TRUE(fs::exists(registryFile));
    // A separate store opens the file anew and so sees what really reached the disk.
    RegistryStore saved(registryFile.string());
    auto key = saved.OpenKey(kProgramKeyPath, false);
    ASSERT_TRUE(key.has_value());
    // The empty default makes a missing value fail the comparison.
    EXPECT_EQ(key->ReadString("399", ""), "locOak_Parlour.dll");
    EXPECT_EQ(key->ReadString("400", ""), "plaGranny_Mabel.dll");
}

TEST_F(MainWindowTest, MenuItemsCarryTheirCaptionsShortcutsAndFixedStates) {
    // This test never calls show(), so the captions, shortcuts and disabled states must be in
    // place once the program is constructed.
    PallowProgram program(PALLOW_PROGRAM_DIR);
    SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
    Tfrmmain& main = program.Main();
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {"NewsoloGame1", "&New Solo Game", "Ctrl+N"}, {"Close1", "Close", "Ctrl+W"},
        {"Quit1", "&Quit", "Ctrl+Q"},                 {"Undo1", "Can't Undo", "Ctrl+Z"},
        {"Copy1", "Copy", "Ctrl+C"},                  {"Preferences1", "Preferences...", "Ctrl+;"},
        {"Rules1", "&Rules...", "Ctrl+R"},            {"Opponents1", "&Puppets...", "Ctrl+P"},
        {"ShowScorePad1", "Show Score Pad", "Ctrl+1"}, {"ShowLastTrick1", "Show &Last Trick", "Ctrl+L"},
        {"Telepathy1", "&Telepathy", "Ctrl+T"},       {"Tutor1", "Tutor", ""},
        {"Embark1", "&Connect...", ""},               {"ShowVQZQuenbrook1", "Show VordaWorld", ""},
    };
    for (const Item& item : items) {
        QAction* action = main.Action(item.name);
        // An unknown name has to stop the test here, as the next lines dereference the action.
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text().toStdString(), item.caption) << item.name;
        EXPECT_EQ(action->shortcut().toString().toStdString(), item.shortcut) << item.name;
    }
    // Close1 is in the list above too: it keeps its caption and shortcut while it is disabled.
    for (const char* disabled : {"Close1", "Cut1", "Paste1", "Clear1", "Network1"})
        EXPECT_FALSE(main.Action(disabled)->isEnabled()) << disabled;
    main.close();
}

// Needs no window: the menu state is computed from the game's global variables and the undo count
// passed in.
TEST(MainMenuStateTest, UndoShowLastTrickTutorAndTelepathyFollowTheGame) {
    struct Case {
        std::uint8_t phase;
        std::uint32_t mode;
        int undo;
        std::int16_t trick;
        const char* caption;
        bool undoEnabled;
        bool lastTrick;
        bool tutorEnabled;
    };
    // During play an undo count of 1 gives "Undo Bid" and 3 gives "Undo Last Trick", while the
    // same 3 at game over gives "Can't Undo". The last trick can be shown in play with trick
    // number 2, but not with 0. The network row keeps the last trick and loses the tutor and
    // telepathy.
    const Case cases[] = {
        {kPhaseIdle, kSoloMode, 0, 0, "Can't Undo", false, false, true},
        {kPhaseBidding, kSoloMode, 1, 0, "Can't Undo", false, false, true},
        {kPhasePlay, kSoloMode, 1, 0, "Undo Bid", true, false, true},
        {kPhasePlay, kSoloMode, 3, 2, "Undo Last Trick", true, true, true},
        {kPhasePlay, kNetworkMode, 0, 2, "Can't Undo", false, true, false},
        {kPhaseGameOver, kSoloMode, 3, 6, "Can't Undo", false, false, true},
    };
    for (const Case& c : cases) {
        ResetGameState();
        gGamePhase = c.phase;
        gGameMode = c.mode;
        gTrickNumber = c.trick;
        // Both options are switched on for every case, so the unchecked boxes in the network row
        // come from the mode and not from the options. That is why one expected column serves for
        // all four tutor and telepathy checks.
        gTutor = 1;
        gTelepathy = 1;
        const MainMenuState state = ComputeMainMenuState(c.undo);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(state.undoCaption, c.caption);
        EXPECT_EQ(state.undoEnabled, c.undoEnabled);
        EXPECT_EQ(state.showLastTrickEnabled, c.lastTrick);
        EXPECT_EQ(state.tutorEnabled, c.tutorEnabled);
        EXPECT_EQ(state.tutorChecked, c.tutorEnabled);
        EXPECT_EQ(state.telepathyEnabled, c.tutorEnabled);
        EXPECT_EQ(state.telepathyChecked, c.tutorEnabled);
    }
}

TEST_F(MainWindowTest, AProgramFolderWithoutPlugInsEndsTheStartWithoutSaving) {
    const fs::path empty = gEnvironment->root / "empty-program";
    // The folder exists but is empty, so the start fails for want of plug-ins and not for want of
    // a folder.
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
        // A failed start must not leave the timer running on a table that was never set up.
        EXPECT_FALSE(program.Main().Timer1().isActive());
        // The same call makes the preferences file appear after a good start; here the file
        // removed above must stay absent.
        program.Main().close();
    }
    EXPECT_FALSE(fs::exists(registryFile));
}

}  // namespace
}  // namespace pallow
