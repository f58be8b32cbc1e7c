// The dialogs of the real main window under the offscreen platform, opened by their menu keys
// and worked with clicks and keys on their own controls, as a person would.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/DialogUser.h"
#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/WindowInput.h"
#include "platform/ErrorBox.h"
#include "platform/PictureFile.h"
#include "platform/Registry.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "prefs/dialogs/GameRulesDialog.h"
#include "prefs/dialogs/OpponentsDialog.h"
#include "prefs/dialogs/ResultsDialog.h"
#include "prefs/dialogs/SettingsDialog.h"
#include "prefs/dialogs/SettingsModel.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using testing::DialogUser;
using testing::FocusWindow;
using testing::MessageBoxAnswerer;
using testing::PressKey;
using testing::WhileOpen;

// Events posted during one round, for instance by showing or closing a window, are picked up by a
// later one.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The fixture holds no program. Each test builds its own as a local, so that it can decide when
// the program is destroyed and, where needed, read the saved file afterwards.
class MainDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The quit has to be queued before exec(), which would otherwise not return.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        ResetGameState();
        SeedRandom(11);
        // In place before a test builds its program, so that Start can quote the first error if
        // the start fails.
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        // Each test starts from a first start's preferences, but for the two questions.
        fs::remove(UserRegistryFilePath());
        // The keys are deleted as well as the file, since values set by an earlier test in the
        // same process could still be held in memory.
        CurrentUserRegistry().DeleteKey(kPuppetKeyPath);
        CurrentUserRegistry().DeleteKey(kProgramKeyPath);
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("123", false);
        CurrentUserRegistry().OpenKey(kProgramKeyPath, true)->WriteBool("150", false);
    }
    // A test's program is a local and is gone by now, so errors raised while it was being
    // destroyed were still collected.
    void TearDown() override { SetErrorBoxHandler({}); }

    // The returned window belongs to `program` and is valid only as long as it is. The check is an
    // EXPECT because an ASSERT can't be used in a function that returns a value.
    Tfrmmain& Start(PallowProgram& program) {
        Tfrmmain& main = program.Main();
        main.show();
        main.activateWindow();
        Settle();
        EXPECT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
        return main;
    }
    // The store as the closed program left it in its file.
    static RegistryKey SavedKey(RegistryStore& saved, std::string_view path) {
        auto key = saved.OpenKey(path, false);
        EXPECT_TRUE(key.has_value()) << path;
        return *key;
    }
    static void OpenPreferences(Tfrmmain& main) {
        PressKey(main, Qt::Key_Semicolon, Qt::ControlModifier);
    }

    std::vector<std::string> errors;
};

// Every control of the four pages is set by clicks and keys, OK writes the globals, and the
// closed program leaves them in the registry.
TEST_F(MainDialogsTest, PreferencesSetByHandAreKeptAndSaved) {
    // One row for each setting: which control on which page, how to work it, how the global must
    // look after OK, and where and as what the registry must hold it.
    struct Case {
        const char* control;
        int page;
        std::function<void(DialogUser&)> act;
        // A function and not a value, because the global is to be read after OK and not when the
        // table is built.
        std::function<bool()> global;
        const char* value;  // of the puppet key
        // The type held here also decides whether the value is read back as a number or as a
        // string.
        std::variant<std::int32_t, std::string> stored;
    };
    // The rows are worked in this order in one opening of the dialog. Each toggle is clicked once,
    // so its expected value is the opposite of the one it starts with: some go to 1 and others to
    // 0. The slider rows show that position and value differ: position 4 of the delay slider gives
    // 0, and position 0 of the bubble slider gives 170.
    const Case cases[] = {
        {"SettingsHideDesktop", kGeneralPage, [](auto& u) { u.Toggle("SettingsHideDesktop"); },
         [] { return gFullScreen == 1; }, "123", 1},
        {"SettingsClearScorePad", kGeneralPage, [](auto& u) { u.Toggle("SettingsClearScorePad"); },
         [] { return gClearScorePadEachGame == 1; }, "11004", 1},
        {"SettingsShowMessages", kGeneralPage, [](auto& u) { u.Toggle("SettingsShowMessages"); },
         [] { return gShowStatusMessages == 0; }, "108", 0},
        {"SettingsClickClears", kGeneralPage, [](auto& u) { u.Toggle("SettingsClickClears"); },
         [] { return gWaitForClickAfterTrick == 0; }, "110", 0},
        {"SettingsFlashScore", kGeneralPage, [](auto& u) { u.Toggle("SettingsFlashScore"); },
         [] { return gFlashScoreboard == 0; }, "134", 0},
        {"SettingsDelaySlider", kGeneralPage, [](auto& u) { u.Slide("SettingsDelaySlider", 4); },
         [] { return gGameDelay == 0; }, "20008", 0},
        {"SettingsOpeningMusic", kSoundPage, [](auto& u) { u.Toggle("SettingsOpeningMusic"); },
         [] { return gPlayMusic == 0; }, "121", 0},
        {"SettingsSound", kSoundPage, [](auto& u) { u.Toggle("SettingsSound"); },
         [] { return gSoundEffects == 0; }, "115", 0},
        {"NetworkChatUseBubbleSounds", kSoundPage,
         [](auto& u) { u.Toggle("NetworkChatUseBubbleSounds"); }, [] { return gBubbleSounds == 0; },
         "20010", 0},
        {"SettingsTalk", kSoundPage, [](auto& u) { u.Toggle("SettingsTalk"); },
         [] { return gTalkingPuppets == 0; }, "116", 0},
        {"NetworkPersonalNameLineEdit", kIdentityPage,
         [](auto& u) {
             // A letter outside ASCII checks the conversion both ways. In UTF-8 it is two bytes,
             // which fromUtf8 turns into one character for typing; the global and the registry
             // must hold the same two bytes again.
             u.Type("NetworkPersonalNameLineEdit", QString::fromUtf8("Zo\u00EB Quill"));
         },
         [] { return gPlayerIdentity.name == "Zo\u00EB Quill"; }, "20002",
         std::string("Zo\u00EB Quill")},
        {"NetworkPersonaInitialsLineEdit", kIdentityPage,
         [](auto& u) { u.Type("NetworkPersonaInitialsLineEdit", "ZQX"); },
         [] { return gPlayerIdentity.initials == "ZQX"; }, "20003", std::string("ZQX")},
        {"NetworkPersonaGenderMenu", kIdentityPage,
         [](auto& u) { u.Choose("NetworkPersonaGenderMenu", "Male"); },
         [] { return gPlayerGender == 2; }, "20018", 2},
        {"NetworkPersonaPlugInMenu", kIdentityPage,
         [](auto& u) { u.Choose("NetworkPersonaPlugInMenu", "Milo Tally"); },
         [] { return PersonaPuppet() == "plaMilo_Tally.dll"; }, "20004",
         std::string("plaMilo_Tally.dll")},
        {"SettingsShowRulesToJoiner", kNetworkPage,
         [](auto& u) { u.Toggle("SettingsShowRulesToJoiner"); },
         [] { return gShowRulesWhenJoining == 0; }, "20009", 0},
        {"NetworkHostChangeLocation", kNetworkPage,
         [](auto& u) { u.Toggle("NetworkHostChangeLocation"); },
         [] { return gAllowHostLocation == 0; }, "20015", 0},
        {"SettingsHideServerWhenHost", kNetworkPage,
         [](auto& u) { u.Toggle("SettingsHideServerWhenHost"); },
         [] { return gHideLobbyForNewGames == 1; }, "501", 1},
        {"SettingsCustomMumkins", kNetworkPage, [](auto& u) { u.Toggle("SettingsCustomMumkins"); },
         [] { return gShowCustomPuppets == 0; }, "20017", 0},
        {"NetworkChatShowBubbles", kNetworkPage,
         [](auto& u) { u.Toggle("NetworkChatShowBubbles"); },
         [] { return gChatInBubbles == 0 && gChatInBubblesPref == 0; }, "20011", 0},
        {"NetworkChatBubbleDurationSlider", kNetworkPage,
         [](auto& u) { u.Slide("NetworkChatBubbleDurationSlider", 0); },
         [] { return gBubbleDuration == 170; }, "20014", 170},
    };
    // Created before the dialog opens, so that it is already there when the full screen note comes
    // up in the middle of the clicks.
    MessageBoxAnswerer boxes;
    {
        // The program lives in a block of its own, so that it is closed and destroyed before its
        // file is read below.
        PallowProgram program(PALLOW_PROGRAM_DIR);
        Tfrmmain& main = Start(program);
        // WhileOpen takes the dialog, the step that opens it and the steps to run while it is
        // open. The last step has to close the dialog, here with OK.
        WhileOpen(
            program.Settings(), [&] { OpenPreferences(main); },
            [&](DialogUser& user) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(c.control);
                    // The page is brought up first, because a control on a hidden tab can't be
                    // clicked.
                    user.Page(c.page);
                    c.act(user);
                }
                user.Click(user.Find<QPushButton>("ok"));
            });
        // Checked only after the dialog has closed, since the changes take effect together with
        // OK.
        for (const Case& c : cases) EXPECT_TRUE(c.global()) << c.control;
        // Turning full screen on showed its note.
        EXPECT_EQ(boxes.texts, std::vector<std::string>{std::string(kFullScreenNoteText)});
        EXPECT_EQ(gPlayerIdentity.personaOffered, 1);
        main.close();
        Settle();
    }
    // A second store, loaded from the file, shows what was really saved; the one in memory would
    // hold the values even if nothing had been written.
    RegistryStore saved(UserRegistryFilePath());
    RegistryKey puppet = SavedKey(saved, kPuppetKeyPath);
    for (const Case& c : cases) {
        // The default of -99 is not expected by any row, so a value missing from the file fails
        // the check. A default of 0 would let the rows that expect 0 pass unnoticed.
        if (const auto* number = std::get_if<std::int32_t>(&c.stored))
            EXPECT_EQ(puppet.ReadInteger(c.value, -99), *number) << c.control;
        else
            EXPECT_EQ(puppet.ReadString(c.value, ""), std::get<std::string>(c.stored)) << c.control;
    }
    EXPECT_EQ(puppet.ReadInteger("20005", 0), 1);  // the persona offer was made
}

TEST_F(MainDialogsTest, TheBubbleSliderShowsTheStoredDuration) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = Start(program);
    // From 170 to 320 each step of 50 is one position. The last position is shown for 470 and also
    // for 420, so a stored duration need not be one that the slider itself would give.
    const std::pair<std::int16_t, int> cases[] = {{170, 0}, {220, 1}, {270, 2},
                                                  {320, 3}, {470, 4}, {420, 4}};
    for (const auto& [duration, position] : cases) {
        // Set directly in the global before each opening, which shows that the dialog reads the
        // duration anew every time.
        gBubbleDuration = duration;
        WhileOpen(
            program.Settings(), [&] { OpenPreferences(main); },
            [&](DialogUser& user) {
                EXPECT_EQ(user.Find<QSlider>("NetworkChatBubbleDurationSlider").value(), position)
                    << duration;
                user.Click(user.Find<QPushButton>("cancel"));
            });
        // After Cancel the duration has to be exactly as before: 420 is shown at position 4 but
        // must not turn into another value.
        EXPECT_EQ(gBubbleDuration, duration);
    }
    main.close();
    Settle();
}

TEST_F(MainDialogsTest, OkNeedsInitialsAndCancelOnlyMarksTheOfferMade) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = Start(program);
    // Cleared after the start, so that the 1 found after Cancel can only come from this opening of
    // the dialog.
    gPlayerIdentity.personaOffered = 0;
    WhileOpen(
        program.Settings(), [&] { OpenPreferences(main); },
        [&](DialogUser& user) {
            auto& ok = user.Find<QPushButton>("ok");
            EXPECT_TRUE(ok.isEnabled());
            user.Page(kIdentityPage);
            user.Type("NetworkPersonaInitialsLineEdit", "");
            // Emptying the initials disables OK at once, while the dialog is still open.
            EXPECT_FALSE(ok.isEnabled());
            user.Click(ok);  // nothing happens
            EXPECT_TRUE(program.Settings().isVisible());
            // From here on settings on two pages are changed before Cancel, so the checks below
            // show that none of them gets through.
            user.Type("NetworkPersonalNameLineEdit", "Somebody");
            user.Page(kGeneralPage);
            user.Toggle("SettingsClearScorePad");
            user.Slide("SettingsDelaySlider", 0);
            user.Click(user.Find<QPushButton>("cancel"));
        });
    // These four are the values from before the dialog was opened; the offer mark after them is
    // the one thing that Cancel does change.
    EXPECT_EQ(gPlayerIdentity.initials, "ABC");
    EXPECT_EQ(gPlayerIdentity.name, "YourName");
    EXPECT_EQ(gClearScorePadEachGame, 0);
    EXPECT_EQ(gGameDelay, 2);
    EXPECT_EQ(gPlayerIdentity.personaOffered, 1);

    // Opened with empty initials, OK is disabled at once.
    SetPlayerInitials("");
    WhileOpen(
        program.Settings(), [&] { OpenPreferences(main); },
        [&](DialogUser& user) {
            EXPECT_FALSE(user.Find<QPushButton>("ok").isEnabled());
            // The title bar's button (Escape here) cancels as well.
            user.Key(Qt::Key_Escape);
        });
    // Still empty, so cancelling doesn't fill in initials of its own.
    EXPECT_EQ(gPlayerIdentity.initials, "");
    main.close();
    Settle();
}

// A program folder of our own plug-ins with a custom picture puppet folder beside them.
fs::path ProgramFolderWithPicturePuppet() {
    const fs::path folder = fs::path(PALLOW_TEST_WORK_DIR) / "program-with-mumkin";
    // Removed first because create_symlink throws when the link already exists, as it would after
    // an earlier run.
    fs::remove_all(folder);
    // The name of this folder is what the puppet menu offers, and the persona is later stored as
    // the path "Plug Ins/ZK Mumkin Pat".
    fs::create_directories(folder / "Plug Ins" / "ZK Mumkin Pat");
    // Only the top level of the program folder is walked, and the plug-ins are linked, not copied.
    // The extension is compared exactly, so ".DLL" would be passed over.
    for (const auto& entry : fs::directory_iterator(PALLOW_PROGRAM_DIR))
        if (entry.path().extension() == ".dll")
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    return folder;
}

// Writes a 20 by 16 picture in one colour, given as 0xRRGGBB, and returns its path in the form
// that the slots' file names are compared with. The stream is closed when the function returns, so
// the caller finds a complete file.
std::string WriteJpeg(const fs::path& file, std::uint32_t rgb) {
    DibImage picture;
    picture.width = 20;
    picture.height = 16;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(20 * 16, rgb);
    std::string error;
    const auto bytes = EncodeJpeg(picture, kPictureJpegQuality, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    // Binary mode, so that no byte of the JPEG data is changed as a line ending.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    return file.string();
}

// The picture in use is cleared, then a new one set before OK: only the set runs, so the old
// picture stays in its slot and the new one is in use.
TEST_F(MainDialogsTest, ClearThenSetRunsOnlyTheSet) {
    const fs::path folder = ProgramFolderWithPicturePuppet();
    const std::string old = WriteJpeg(folder / "old.jpg", 0x204060);
    const std::string fresh = WriteJpeg(folder / "new.jpg", 0xC08040);
    PallowProgram program(folder);
    Tfrmmain& main = Start(program);
    // The old picture has to be in slot 0 before the dialog opens, so that there is something in
    // use to clear.
    ASSERT_EQ(frmMumkins->SetPictureFromFile(old), 0);
    EXPECT_EQ(program.Settings().SelectedPicture(), 0);
    // Takes the place of choosing a file by hand. It refers to `fresh`, which is declared before
    // the program and therefore outlives it.
    program.Settings().SetPictureChooser([&] { return std::vector<std::string>{fresh}; });
    WhileOpen(
        program.Settings(), [&] { OpenPreferences(main); },
        [&](DialogUser& user) {
            user.Page(kIdentityPage);
            auto& button = user.Find<QPushButton>("ClearMumkinButton");
            auto& picture = user.Find<QLabel>("MumkinImage");
            EXPECT_TRUE(picture.isVisible());
            EXPECT_EQ(button.text(), "Clear");
            EXPECT_FALSE(button.isEnabled());  // the persona is no picture puppet
            // Choosing a picture puppet is what enables the button; until then the clicks below
            // would do nothing.
            user.Choose("NetworkPersonaPlugInMenu", "ZK Mumkin Pat");
            ASSERT_TRUE(button.isEnabled());
            // The same button does both jobs, and its text tells which comes next. This click
            // clears the picture and turns the text to "Set..."; the second click then calls the
            // chooser and turns it back to "Clear".
            user.Click(button);
            EXPECT_FALSE(picture.isVisible());
            EXPECT_EQ(button.text(), "Set...");
            user.Click(button);
            EXPECT_TRUE(picture.isVisible());
            EXPECT_EQ(button.text(), "Clear");
            user.Click(user.Find<QPushButton>("ok"));
        });
    EXPECT_EQ(PersonaPuppet(), "Plug Ins/ZK Mumkin Pat");
    const auto& pictures = frmMumkins->Slots();
    // The new picture takes slot 0 and pushes the old one down to slot 1. Had the clearing been
    // carried out as well, the old file would be missing from slot 1.
    EXPECT_EQ(pictures[0].fileName, fresh);
    EXPECT_EQ(pictures[1].fileName, old);  // not cleared
    EXPECT_EQ(frmMumkins->SelectedSlot(), 0);
    // 20 is the width WriteJpeg gives its pictures, so the slot holds the decoded picture and not
    // just its name.
    EXPECT_EQ(pictures[0].bitmap.width, 20);
    main.close();
    Settle();
}

TEST_F(MainDialogsTest, TheStatisticsBoxShowsTheRecordAndResetIsSaved) {
    {
        // Again in a block of its own, because the reset record is read from the file after the
        // program has gone.
        PallowProgram program(PALLOW_PROGRAM_DIR);
        Tfrmmain& main = Start(program);
        // The figures fit together, since 7 won and 4 lost make 11, and 7 of 11 is 63.63..., shown
        // as 63.6%. A streak of 2 with the wins flag at 0 reads "Lost 2".
        gSoloPlayed = 11;
        gSoloWon = 7;
        gSoloLost = 4;
        gSoloStreak = 2;
        gSoloStreakIsWins = 0;
        TfrmResultsDialog& box = program.Results();
        const auto open = [&] { main.Action("SoloStats1")->trigger(); };
        WhileOpen(box, open, [&](DialogUser& user) {
            EXPECT_EQ(box.windowTitle(), "Statistics");
            EXPECT_EQ(box.Label1().text().toStdString(),
                      "Solo Games Played: 11\nWon: 7 (63.6%)\nLost: 4\nCurrent Streak: Lost 2");
            EXPECT_TRUE(box.Label1().font().bold());
            EXPECT_TRUE(box.Button1().isDefault());
            // The information icon, read from the theme when the box first opened.
            const auto labels = box.findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                    [](const QLabel* label) { return !label->pixmap().isNull(); }));
            // The title bar's button (Escape here) keeps the record.
            user.Key(Qt::Key_Escape);
        });
        EXPECT_EQ(gSoloPlayed, 11u);
        // Button1 only closes the box, so the wins are still 7 afterwards; Button2 in the next
        // opening is the one that resets the record.
        WhileOpen(box, open, [&](DialogUser& user) { user.Click(box.Button1()); });
        EXPECT_EQ(gSoloWon, 7u);
        WhileOpen(box, open, [&](DialogUser& user) { user.Click(box.Button2()); });
        EXPECT_EQ(gSoloPlayed, 0u);
        EXPECT_EQ(gSoloWon, 0u);
        EXPECT_EQ(gSoloLost, 0u);
        EXPECT_EQ(gSoloStreak, 0u);
        // A reset doesn't set everything to zero: the flag goes back to 1, so an empty streak
        // counts as wins.
        EXPECT_EQ(gSoloStreakIsWins, 1);
        // With no game played there is nothing to work out a percentage from, and the box shows a
        // sentence instead of the figures.
        WhileOpen(box, open, [&](DialogUser& user) {
            EXPECT_EQ(box.Label1().text().toStdString(),
                      "Because you have not yet finished \n a solo game, there are no results.");
            user.Click(box.Button1());
        });
        main.close();
        Settle();
    }
    RegistryStore saved(UserRegistryFilePath());
    RegistryKey key = SavedKey(saved, kProgramKeyPath);
    // The default of -1 differs from every expected value, so a record that was never written
    // can't pass for one that was reset.
    EXPECT_EQ(key.ReadInteger("11009", -1), 0);
    EXPECT_EQ(key.ReadInteger("11007", -1), 0);
    EXPECT_EQ(key.ReadInteger("11008", -1), 0);
    EXPECT_EQ(key.ReadInteger("11010", -1), 0);
    EXPECT_EQ(key.ReadInteger("11011", -1), 1);
}

TEST_F(MainDialogsTest, TheRulesDialogChangesTheRulesInForce) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = Start(program);
    ASSERT_TRUE(main.Action("Rules1")->isEnabled());
    Tfrmgamerules& rules = program.Rules();
    const auto open = [&] { PressKey(main, Qt::Key_R, Qt::ControlModifier); };
    WhileOpen(rules, open, [&](DialogUser& user) {
        auto& fourBid = user.Find<QCheckBox>("needFourForSmudge");
        EXPECT_TRUE(fourBid.isEnabled());
        // Switching this off disables the two boxes that depend on it. It is switched on again
        // below, which is why gRules.smudgeAllowed is expected to be 1 at the end.
        user.Toggle("smudgeAllowed");
        EXPECT_FALSE(fourBid.isEnabled());
        EXPECT_FALSE(user.Find<QCheckBox>("smudgeWinGame").isEnabled());
        user.Toggle("smudgeAllowed");
        EXPECT_TRUE(fourBid.isEnabled());
        user.Toggle("needFourForSmudge");
        user.Toggle("partners");
        user.Choose("gameTo", "21 points");
        user.Choose("handicap", "5 points");
        user.Click(user.Find<QPushButton>("Button2"));
    });
    // The lists show texts but the rules hold numbers: "21 points" is stored as 21 and "5 points"
    // as 5.
    EXPECT_EQ(gRules.gameTo, 21);
    EXPECT_EQ(gRules.handicap, 5);
    EXPECT_EQ(gRules.partners, 0);
    EXPECT_EQ(gRules.needFourForSmudge, 1);
    EXPECT_EQ(gRules.smudgeAllowed, 1);
    // OK writes the player's own rules as well as the ones in force.
    EXPECT_EQ(gOwnRules.gameTo, 21);
    // Cancel keeps them.
    WhileOpen(rules, open, [&](DialogUser& user) {
        // The second opening shows the rule just set, so the dialog is filled from the current
        // rules; the "None" chosen next is dropped by Button3 and the handicap stays 5.
        EXPECT_EQ(user.Find<QComboBox>("gameTo").currentText(), "21 points");
        user.Choose("handicap", "None");
        user.Click(user.Find<QPushButton>("Button3"));
    });
    EXPECT_EQ(gRules.handicap, 5);
    main.close();
    Settle();
}

TEST_F(MainDialogsTest, ThePuppetsDialogSeatsTheChosenPuppets) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    Tfrmmain& main = Start(program);
    TfrmOpponents& puppets = program.Opponents();
    const auto open = [&] { main.Action("Opponents1")->trigger(); };
    // Opened three times because a list that was filled again without being emptied would show
    // only from the second opening on.
    for (int opening = 0; opening < 3; ++opening) {
        WhileOpen(puppets, open, [&](DialogUser& user) {
            EXPECT_EQ(puppets.LocationList().count(), 1);  // never twice
            EXPECT_EQ(puppets.LocationList().currentText(), "Oak Parlour");
            EXPECT_EQ(puppets.NameList(0).currentText(), "Granny Mabel");
            EXPECT_FALSE(puppets.Image(0).pixmap().isNull());
            user.Key(Qt::Key_Escape);
        });
    }
    WhileOpen(puppets, open, [&](DialogUser& user) {
        // The rows of the dialog count from 0 but the seats here start at 2: row 0 is seat 2 and
        // row 2 is seat 4. That is why Name0 and Skill0 are looked up at index 2 below, and Style2
        // at index 4.
        user.Choose("Name0", "Milo Tally");
        user.Choose("Skill0", "Expert");
        user.Choose("Style2", "Aggressive");
        user.Click(user.Find<QPushButton>("OkButton"));
    });
    EXPECT_EQ(program.Players().PlugInFileOfSeat(2), "plaMilo_Tally.dll");
    // "Expert" is stored as 4 and "Aggressive" as 3. Each has to be found twice, in the player's
    // own settings and in those in force.
    EXPECT_EQ(gOwnSkills[2], 4);
    EXPECT_EQ(gSkills[2], 4);
    EXPECT_EQ(gOwnStyles[4], 3);
    EXPECT_EQ(gStyles[4], 3);
    main.close();
    Settle();
}

}  // namespace
}  // namespace pallow
