/*
 * Exercises what the table hands to the system or fetches from disk: starting a sibling program,
 * judging web addresses, showing help pages and refilling seats with puppets. The fixtures lay out
 * real files in fresh folders, and the launch tests run small shell scripts there, so the evidence
 * is what a started process leaves behind. An ErrorBoxes object has to exist before the call that
 * reports, because it collects texts just while it lives. State outside the test objects, such as
 * gLeavingForProgram, the current help window and frmPlugIns, is put back by a fixture or by the
 * test itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTextBrowser>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TableTestSupport.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/PlugIns.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetFixture.h"
#include "table/scene/LocationFixture.h"
#include "table/windows/HelpWindow.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using testing::BuildLocation;
using testing::ErrorBoxes;
using testing::FreshFolder;
using testing::ProgramStringsInPlace;
using testing::PuppetPlugInSource;

// Keeps the order of the calls a launch makes on its host. It also copies gLeavingForProgram at
// the moment of the save, which shows whether the flag was raised before the preferences were
// written; its value after the launch could not tell that.
class HostLog : public ProgramSwitchHost {
  public:
    std::vector<std::string> calls;
    std::uint8_t leavingWhenSaved = 0;
    void SavePreferences() override {
        calls.push_back("save");
        leavingWhenSaved = gLeavingForProgram;
    }
    void CloseMainWindow() override { calls.push_back("close"); }
};

// The parent folders are made first, as a stream does not create them. The temporary stream is
// closed at the end of its statement, so the text is on file before the permissions change. Those
// permissions replace the old ones: a script needs owner_all to be runnable.
void WriteText(const fs::path& file, const std::string& text, fs::perms perms) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    fs::permissions(file, perms);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The started program runs on its own; the test waits (bounded) for the file it writes last.
bool WaitForFile(const fs::path& file) {
    // 1000 tries with a pause of 10 ms give the program at least 10 seconds before the wait fails.
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives each launch test an empty program folder and a new host log. The leaving flag is a global,
// so it is lowered before and after a test; a successful launch leaves it at 1.
class ProgramSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gLeavingForProgram = 0;
        program_ = FreshFolder("program");
    }
    void TearDown() override { gLeavingForProgram = 0; }
    fs::path program_;
    HostLog host_;
};

TEST_F(ProgramSwitchTest, AMissingProgramLeavesThisOneRunningWithTheErrorBox) {
    WriteText(program_ / "notes.txt", "not a program",
              fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(program_ / "folder");
    // A runnable file outside the program folder, so the name ../elsewhere/tool is about the path
    // and not about a file that lacks permissions.
    WriteText(FreshFolder("elsewhere") / "tool", "#!/bin/sh\n", fs::perms::owner_all);
    ErrorBoxes boxes;
    // The names cover a missing file, one without execute permission, a folder, an empty name, the
    // folder itself and its parent, an absolute path and names with a separator. The last, sh, is
    // a command found on the system's search path but not beside the program.
    for (const std::string name : {"zorrins-hearts", "notes.txt", "folder", "", "..", ".",
                                   "/bin/sh", "../elsewhere/tool", "sub/tool", "sh"}) {
        // Emptied for each name, so that a size of 1 means one box for this refusal.
        boxes.texts.clear();
        EXPECT_FALSE(LaunchProgramFile(name, host_, program_)) << name;
        ASSERT_EQ(boxes.texts.size(), 1u) << name;
        EXPECT_EQ(boxes.texts[0], MissingProgramText(name));
    }
    EXPECT_EQ(MissingProgramText("zorrins-hearts"),
              "We're sorry, but we could not find the zorrins-hearts application.\n"
              "Please try reinstalling the card table package, or visit\n"
              "https://www.quenbrook.example for more assistance.");
    // A refused launch must leave the running program as it was: nothing saved, nothing closed,
    // the flag still 0.
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(gLeavingForProgram, 0);

    boxes.texts.clear();
    // Entry numbers count from 1: entry 2 is kSiblingPrograms[1]. Numbers outside the list, here 0
    // and 5, are refused without a box, while a valid entry whose file is missing gets the usual
    // one.
    EXPECT_FALSE(LaunchProgram(0, host_, program_));
    EXPECT_FALSE(LaunchProgram(5, host_, program_));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(LaunchProgram(2, host_, program_));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], MissingProgramText(kSiblingPrograms[1].file));
}

TEST_F(ProgramSwitchTest, AProgramBesideThisOneStartsWithItsArgumentsUntouchedByAShell) {
    // The script writes its working folder and each argument on a line of its own.
    WriteText(program_ / "zorrins-euchre",
              "#!/bin/sh\n"
              "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > args.tmp\n"
              "mv args.tmp args.txt\n",
              fs::perms::owner_all);
    // A shell would act on each of these: split at the space, run touch after the semicolon or
    // inside the backquotes, expand the variable, or pipe and write to a file named c. Passed
    // through a shell, the text would differ or one of the files checked at the end would appear.
    const std::vector<std::string> arguments = {"two words", "x; touch pwned", "$HOME",
                                                "`touch pwned2`", "a|b>c"};
    ErrorBoxes boxes;
    ASSERT_TRUE(LaunchProgramFile("zorrins-euchre", host_, program_, arguments));
    EXPECT_TRUE(boxes.texts.empty());
    // The host hears the save first and then the close. The flag was already 1 during the save and
    // stays 1 after the call.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"save", "close"}));
    EXPECT_EQ(host_.leavingWhenSaved, 1);
    EXPECT_EQ(gLeavingForProgram, 1);

    // The script writes args.tmp and renames it when done, so args.txt is complete from the moment
    // it exists.
    ASSERT_TRUE(WaitForFile(program_ / "args.txt"));
    // The first line is the script's working folder, which has to be the program folder. It is
    // made canonical because pwd may print the path with symbolic links resolved.
    std::string expected = fs::canonical(program_).string() + "\n";
    for (const std::string& a : arguments) expected += a + "\n";
    EXPECT_EQ(ReadText(program_ / "args.txt"), expected);
    EXPECT_FALSE(fs::exists(program_ / "pwned"));
    EXPECT_FALSE(fs::exists(program_ / "pwned2"));
    EXPECT_FALSE(fs::exists(program_ / "c"));
}

TEST_F(ProgramSwitchTest, TheEntriesNameTheSiblingsBesideTheProgram) {
    WriteText(program_ / "zorrins-cribbage", "#!/bin/sh\ntouch started\n", fs::perms::owner_all);
    ErrorBoxes boxes;
    // The script touches a relative name, so started turns up in program_ just when entry 1 ran
    // this file with that folder as its working folder.
    ASSERT_TRUE(LaunchProgram(1, host_, program_));
    EXPECT_TRUE(WaitForFile(program_ / "started"));
    EXPECT_EQ(FindSiblingProgram(program_, "zorrins-cribbage"), program_ / "zorrins-cribbage");
}

TEST(WebPageTest, OnlyWebAndMailAddressesAreOpened) {
    for (const char* address :
         {"https://www.quenbrook.example", "http://example.org/a?b=c", "mailto:help@example.org"})
        EXPECT_TRUE(IsWebAddress(address)) << address;
    // Refused are an empty text, local paths, other schemes, an address without a scheme, a scheme
    // with nothing after it and an address with a space. OpenWebPage is tried with these alone, so
    // the test sends no accepted address to the system.
    for (const char* address :
         {"", "file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", "www.example.org",
          "http://", "mailto:", "ftp://example.org", "https://exa mple.org"}) {
        EXPECT_FALSE(IsWebAddress(address)) << address;
        EXPECT_FALSE(OpenWebPage(address)) << address;
    }
}

// --- Help ----------------------------------------------------------------------------------------

class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override { help_ = FreshFolder("help"); }
    // The window outlives the call that opened it. Deleting it must also make CurrentHelpWindow()
    // null again, which the missing-page test counts on. Where no window was opened this deletes
    // null, which does nothing.
    void TearDown() override { delete CurrentHelpWindow(); }
    fs::path help_;
};

TEST_F(HelpTest, TopicsNameTheirPages) {
    const char* pages[] = {"index.htm",         "pgs/credits.htm",     "pgs/rules.htm",
                           "pgs/strategy.htm",  "pgs/interface.htm",   "pgs/rules_dialog.htm",
                           "pgs/opponents.htm", "pgs/preferences.htm", "pgs/server.htm",
                           "pgs/puppet.htm"};
    // The position in the array is the topic number. Numbers on either side of 0 to 9 fall back to
    // the index page.
    for (int topic = 0; topic <= 9; ++topic) EXPECT_EQ(HelpTopicPage(topic), pages[topic]);
    EXPECT_EQ(HelpTopicPage(-1), "index.htm");
    EXPECT_EQ(HelpTopicPage(10), "index.htm");
}

TEST_F(HelpTest, AMissingPageIsReportedAndNothingElseHappens) {
    ErrorBoxes boxes;
    EXPECT_FALSE(ShowHelpTopic(2, help_));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "We're sorry, but the help page pgs/rules.htm could not be found.\n"
              "Please try reinstalling the card table package, or visit\n"
              "https://www.quenbrook.example for more assistance.");
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
    fs::create_directories(help_ / "pgs" / "rules.htm");  // a folder is not a page
    EXPECT_FALSE(ShowHelpTopic(2, help_));
    EXPECT_FALSE(ShowHelpTopic(0, fs::path()));
    // The texts were not cleared in between, so the three refusals add up: no file, a folder in
    // the file's place, and an empty help folder path.
    EXPECT_EQ(boxes.texts.size(), 3u);
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
}

TEST_F(HelpTest, APageIsShownInOurHelpWindowAndItsLinksAreFollowed) {
    WriteText(help_ / "pgs" / "interface.htm",
              "<html><body><h1>Using the table</h1><a href=\"rules.htm\">rules</a>"
              "<a href=\"gone.htm\">gone</a></body></html>",
              fs::perms::owner_read | fs::perms::owner_write);
    WriteText(help_ / "pgs" / "rules.htm", "<html><body><h1>The rules</h1></body></html>",
              fs::perms::owner_read | fs::perms::owner_write);
    ErrorBoxes boxes;
    ASSERT_TRUE(ShowHelpTopic(4, help_));
    EXPECT_TRUE(boxes.texts.empty());
    HelpWindow* window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QTextBrowser* browser = window->Browser();
    EXPECT_EQ(browser->source().toLocalFile().toStdString(),
              (help_ / "pgs" / "interface.htm").string());
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Using the table")));

    // Emitting the signal takes the place of a mouse click. The link is relative to the page on
    // show, so rules.htm seen from pgs/interface.htm leads to pgs/rules.htm.
    emit browser->anchorClicked(QUrl(QStringLiteral("rules.htm")));
    EXPECT_EQ(browser->source().toLocalFile().toStdString(),
              (help_ / "pgs" / "rules.htm").string());
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("The rules")));

    // A dead link brings one box with the name as the link gives it, and the page on show stays.
    emit browser->anchorClicked(QUrl(QStringLiteral("gone.htm")));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], MissingHelpPageText("gone.htm"));
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("The rules")));

    // A second topic reuses the same window.
    ASSERT_TRUE(ShowHelpTopic(4, help_));
    EXPECT_EQ(CurrentHelpWindow(), window);
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Using the table")));
}

TEST_F(HelpTest, TheProgramShipsAPageForEveryTopic) {
    // Uses the program's real help folder, found through a macro that the build has to define, so
    // a topic added without its page fails here.
    const fs::path shipped = fs::path(PALLOW_PROGRAM_DIR) / "help";
    for (int topic = 0; topic <= 9; ++topic)
        EXPECT_TRUE(fs::is_regular_file(shipped / std::string(HelpTopicPage(topic))))
            << HelpTopicPage(topic);
    ErrorBoxes boxes;
    ASSERT_TRUE(ShowHelpTopic(2, shipped));
    // A word from the rules page proves that its text was loaded, which the existence of the file
    // would not.
    EXPECT_TRUE(CurrentHelpWindow()->Browser()->toPlainText().contains(QStringLiteral("Smudge")));
    EXPECT_TRUE(boxes.texts.empty());
}

// --- Pictures and puppets -----------------------------------------------------------------------

TEST(PictureRectTest, IsThePictureSizeAtTheOrigin) {
    const Picture24 picture(7, 3);
    // Right and bottom lie one past the last pixel, so they equal the width 7 and the height 3. A
    // null picture gives a rectangle that ends at 0, 0.
    const Rect r = GetPictureRect(&picture);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 3);
    const Rect none = GetPictureRect(nullptr);
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.bottom, 0);
}

class MenuCount : public PlugInManagerHost {
  public:
    int menus = 0;
    void UpdateMainMenu() override { ++menus; }
    void SendLocationMessage(const std::string&) override {}
};

// Seats three kinds of puppet: a picture folder at seat 2, plaShadow4zk.dll at seat 3 and an
// ordinary installed puppet at seat 4. The plug-in files are built before the forms, and players_
// before manager_, which is constructed from it; in the member order manager_ also goes first when
// the fixture is destroyed.
class RestoreSeatPuppetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = FreshFolder("program");
        ResetGameState();
        SeedRandom(5);
        BuildLocation(PuppetPlugInSource("Tom", "Old Tom", "male"), program_, "plaOld_Tom.dll");
        BuildLocation(PuppetPlugInSource("Ann", "Lady Annabel", "female"), program_,
                      "plaAnnie.dll");
        BuildLocation(PuppetPlugInSource("Shd", "Shadow", "private"), program_, "plaShadow4zk.dll");
        BuildLocation(PuppetPlugInSource("Gal", "Mumkin Gal", "female"), program_,
                      "plaMumkin_Gal.dll");
        BuildLocation(PuppetPlugInSource("Guy", "Mumkin Guy", "male"), program_,
                      "plaMumkin_Guy.dll");
        fs::create_directories(program_ / "Plug Ins" / "ZK Mine");
        players_.emplace(PuppetFolders(program_, FreshFolder("cache")));
        manager_.emplace(*players_, nullptr);
        manager_->SetHost(&host_);
        manager_->InstallSeatPuppet(2, "Plug Ins/ZK Mine");
        manager_->InstallSeatPuppet(3, "plaShadow4zk.dll");
        manager_->InstallSeatPuppet(4, "plaAnnie.dll");
        ASSERT_EQ(players_->PlugInFileOfSeat(2), "Plug Ins/ZK Mine");
        ASSERT_EQ(players_->PlugInFileOfSeat(3), "plaShadow4zk.dll");
        // Refreshes caused by the set-up are dropped, so the tests count those of the restore.
        host_.menus = 0;
    }
    // Looks the file up in the manager's own list, so a check holds whichever installed puppet a
    // seat was given.
    bool IsChoosable(const std::string& file) const {
        for (const InstalledPuppet& p : manager_->InstalledPuppets())
            if (p.file == file) return true;
        return false;
    }

    ProgramStringsInPlace strings_;
    fs::path program_;
    std::optional<PlayersForm> players_;
    std::optional<TfrmPlugIns> manager_;
    MenuCount host_;
};

TEST_F(RestoreSeatPuppetsTest, PicturePuppetsAndTheSubstituteGiveWayToInstalledPuppets) {
    // The module's address is kept because the file name would read the same after the puppet had
    // been unloaded and loaded again.
    const PuppetRecord& annie = players_->PuppetOfSeat(4);
    const ResourceModule* annieModule = annie.module.get();
    RestoreSeatPuppets(*manager_, false);
    EXPECT_TRUE(IsChoosable(players_->PlugInFileOfSeat(2))) << players_->PlugInFileOfSeat(2);
    EXPECT_TRUE(IsChoosable(players_->PlugInFileOfSeat(3))) << players_->PlugInFileOfSeat(3);
    EXPECT_EQ(players_->PlugInFileOfSeat(4), "plaAnnie.dll");
    EXPECT_EQ(annie.module.get(), annieModule);  // an installed puppet stays as it is
    EXPECT_EQ(host_.menus, 1);                   // one bracket, one refresh
    EXPECT_EQ(gPlugInUpdateDepth, 0);
}

TEST_F(RestoreSeatPuppetsTest, KeptPicturePuppetsStayButTheSubstituteNeverDoes) {
    // The overload without a manager works on the one frmPlugIns points to. The pointer is cleared
    // right after the call, since manager_ ends with the fixture and the last check needs it null.
    frmPlugIns = &*manager_;
    RestoreSeatPuppets(true);
    frmPlugIns = nullptr;
    EXPECT_EQ(players_->PlugInFileOfSeat(2), "Plug Ins/ZK Mine");
    EXPECT_TRUE(IsChoosable(players_->PlugInFileOfSeat(3))) << players_->PlugInFileOfSeat(3);
    EXPECT_EQ(players_->PlugInFileOfSeat(4), "plaAnnie.dll");
    EXPECT_EQ(host_.menus, 1);
    // With no manager in place the call throws and does not return as if the seats had been
    // restored.
    EXPECT_THROW(RestoreSeatPuppets(false), std::logic_error);
}

}  // namespace
}  // namespace pallow
