/*
 * Drives a settings dialog model through opening, editing and closing, and checks which global
 * preferences and outside effects follow; the slider conversions are tested on their own. The
 * fixture resets the globals and supplies callbacks that append to one log, which the display
 * surface shares, so a test can compare the order of steps as well as their number. FormShow fills
 * the controls from the globals, a test edits the controls, and okClick stores them and runs the
 * effects, while cancelClick drops the edits. The globals outlive a model, so a second model in
 * the same test opens with what the first one stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "platform/DisplayMode.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "prefs/dialogs/SettingsModel.h"
#include "table/puppets/Mumkins.h"

namespace pallow {
namespace {

using testing::RecordingGreetings;
using testing::RecordingMessages;

// Display mode changes, in the log the steps of OK write to.
class LoggingSurface final : public DisplaySurface {
  public:
    // Keeps a reference, not a copy, so the log passed in has to outlive the surface.
    explicit LoggingSurface(std::vector<std::string>& log) : log_(log) {}
    DisplaySize DesktopSize() const override { return {1280, 1024}; }
    // Reports success, so the model goes on as if the mode had changed. A size of 800 by 600 is
    // logged as "display 800x600".
    bool EnterDisplayMode(DisplaySize size) override {
        log_.push_back("display " + std::to_string(size.width) + "x" + std::to_string(size.height));
        return true;
    }
    void LeaveDisplayMode() override { log_.push_back("display desktop"); }

  private:
    std::vector<std::string>& log_;
};

class SettingsModelTest : public ::testing::Test {
  protected:
    // Also called from inside tests that loop over cases, to bring the globals back to their
    // defaults before each one. It leaves the log, networkGame and the recorders alone, so a loop
    // that counts log entries clears the log itself.
    void SetUp() override {
        ResetPreferences();
        ResetPlayerIdentity();
        ResetPlugInSettings();
        // With the list from Personas() this selects entry 2, so a test that picks another entry
        // makes a real change.
        SetPersonaPuppet("plaGranny_Mabel.dll");
        SetDisplaySurface(&surface);
        // These callbacks capture the fixture, so they may be used only while the test object
        // lives.
        effects.setLobbySounds = [this](bool on) { log.push_back(on ? "lobby on" : "lobby off"); };
        effects.clearPicture = [this] { log.push_back("clear picture"); };
        effects.setPicture = [this](DibImage picture, const std::string& file) {
            log.push_back("set picture " + file);
            // The pixels are kept beside the log because a log line can name the file but can't
            // show which image was handed over.
            setPixels = picture.pixels;
        };
        // Reads the member at the time of the call, so a test can switch networkGame between two
        // OK clicks without setting the callbacks again.
        effects.isNetworkGame = [this] { return networkGame; };
        effects.applyChatLayout = [this] { log.push_back("chat layout"); };
        effects.sendPlayerProfile = [this] { log.push_back("profile"); };
        effects.personaChanged = [this] { log.push_back("persona"); };
        effects.redrawTable = [this] { log.push_back("redraw"); };
    }
    // The surface is a member of the fixture, and the global pointer would dangle once the test
    // object is gone.
    void TearDown() override { SetDisplaySurface(nullptr); }

    // The two folders come first and the three plug-ins follow in the order given: 0 is "ZK Mumkin
    // Pat", 1 "ZK Bob", 2 Granny Mabel, 3 the fan and 4 the gal. The tests use these numbers
    // directly, so a new entry belongs at the end unless they are changed too.
    static std::vector<PersonaEntry> Personas() {
        return BuildPersonaList({"ZK Mumkin Pat", "ZK Bob"},
                                {{"plaGranny_Mabel.dll", "Granny Mabel"},
                                 {"plaZK_Fan.dll", "A ZK Fan"},
                                 {"plaMumkin_Gal.dll", "Mumkin Gal"}});
    }
    // Opens a model on the current globals, so a test sets its globals before calling this. The
    // argument is the picture in use, and null stands for none. The desktop size matches what
    // LoggingSurface reports.
    SettingsModel Shown(const DibImage* picture = nullptr) {
        SettingsModel model(Personas());
        model.DesktopWidth = 1280;
        model.DesktopHeight = 1024;
        model.FormShow(picture);
        return model;
    }

    // Declared before the surface, which is built with a reference to it; members are built in the
    // order of declaration.
    std::vector<std::string> log;
    LoggingSurface surface{log};
    SettingsEffects effects;
    bool networkGame = false;
    std::vector<std::uint32_t> setPixels;
    RecordingMessages messages;
    RecordingGreetings greetings;
};

// The bubble steps are uneven: positions 0 to 3 stand for 170, 220, 270 and 320, but position 4
// stands for 470. A stored value between steps is therefore changed by a round trip. For 369, (369
// - 120) / 50 is 4 in whole numbers, less 1 is position 3, and 320 is written back. Values at or
// below 120 end at position 0, and large ones at position 4.
TEST(SettingsSlidersTest, PositionsAndStoredValuesMapBothWays) {
    struct Case {
        std::int16_t stored;
        int position;
        std::int16_t writtenBack;
    };
    const Case bubbles[] = {
        {170, 0, 170}, {220, 1, 220}, {270, 2, 270}, {320, 3, 320},
        {470, 4, 470}, {420, 4, 470},  // between the steps: (420 - 120) / 50 = 6, at most 5, less 1
        {369, 3, 320}, {120, 0, 170}, {100, 0, 170}, {1000, 4, 470},
    };
    for (const Case& c : bubbles) {
        EXPECT_EQ(BubbleSliderPosition(c.stored), c.position) << c.stored;
        EXPECT_EQ(BubbleDurationOfPosition(BubbleSliderPosition(c.stored)), c.writtenBack)
            << c.stored;
    }
    // The delay bar runs backwards: delay 0 sits at position 4 and delay 4 at position 0, and the
    // same subtraction leads back.
    for (std::int16_t delay = 0; delay <= 4; ++delay) {
        EXPECT_EQ(DelaySliderPosition(delay), 4 - delay);
        EXPECT_EQ(GameDelayOfPosition(4 - delay), delay);
    }
    EXPECT_EQ(DelaySliderPosition(9), 0);  // a stored delay off the bar shows at its end
}

// Every control shows its global when the dialog opens and writes it back at OK.
TEST_F(SettingsModelTest, EveryControlShowsItsGlobalAndOkWritesItBack) {
    // One row for one control. The stored value has to differ from the default, or a control that
    // FormShow never filled could pass, and the change has to differ from the stored value, or an
    // OK that writes nothing could pass.
    struct Case {
        const char* name;
        std::function<void()> storeGlobal;                   // a value other than the default
        std::function<bool(const SettingsControls&)> shown;  // FormShow mirrored it
        std::function<void(SettingsControls&)> change;       // the player changes it back
        std::function<bool()> stored;                        // OK wrote the change
    };
    // Some rows check more than a plain copy. In the delay row position 3 is stored as 4 - 3 = 1,
    // the persona row finds entry 4 although the stored name is in capitals, and the chat bubbles
    // row expects two globals to be written. The last row is the reverse of the others: its
    // control is cleared, yet the global must still be 1 after OK.
    const Case cases[] = {
        {"full screen", [] { gFullScreen = 0; }, [](auto& c) { return !c.fullScreen; },
         [](auto& c) { c.fullScreen = true; }, [] { return gFullScreen == 1; }},
        {"clear score pad", [] { gClearScorePadEachGame = 1; },
         [](auto& c) { return c.clearScorePad; }, [](auto& c) { c.clearScorePad = false; },
         [] { return gClearScorePadEachGame == 0; }},
        {"messages", [] { gShowStatusMessages = 0; }, [](auto& c) { return !c.showMessages; },
         [](auto& c) { c.showMessages = true; }, [] { return gShowStatusMessages == 1; }},
        {"click clears", [] { gWaitForClickAfterTrick = 0; },
         [](auto& c) { return !c.clickClears; }, [](auto& c) { c.clickClears = true; },
         [] { return gWaitForClickAfterTrick == 1; }},
        {"flash", [] { gFlashScoreboard = 0; }, [](auto& c) { return !c.flashScore; },
         [](auto& c) { c.flashScore = true; }, [] { return gFlashScoreboard == 1; }},
        {"delay", [] { gGameDelay = 4; }, [](auto& c) { return c.delayPosition == 0; },
         [](auto& c) { c.delayPosition = 3; }, [] { return gGameDelay == 1; }},
        {"music", [] { gPlayMusic = 0; }, [](auto& c) { return !c.playMusic; },
         [](auto& c) { c.playMusic = true; }, [] { return gPlayMusic == 1; }},
        {"movie", [] { gPlayIntroMovie = 0; }, [](auto& c) { return !c.playMovie; },
         [](auto& c) { c.playMovie = true; }, [] { return gPlayIntroMovie == 1; }},
        {"sound", [] { gSoundEffects = 0; }, [](auto& c) { return !c.sound; },
         [](auto& c) { c.sound = true; }, [] { return gSoundEffects == 1; }},
        {"bubble sounds", [] { gBubbleSounds = 0; }, [](auto& c) { return !c.bubbleSounds; },
         [](auto& c) { c.bubbleSounds = true; }, [] { return gBubbleSounds == 1; }},
        {"talk", [] { gTalkingPuppets = 0; }, [](auto& c) { return !c.talk; },
         [](auto& c) { c.talk = true; }, [] { return gTalkingPuppets == 1; }},
        {"name", [] { SetPlayerName("Zo\u00EB"); }, [](auto& c) { return c.name == "Zo\u00EB"; },
         [](auto& c) { c.name = "Bram"; }, [] { return gPlayerIdentity.name == "Bram"; }},
        {"initials", [] { SetPlayerInitials("ZQ"); }, [](auto& c) { return c.initials == "ZQ"; },
         [](auto& c) { c.initials = "BR"; }, [] { return gPlayerIdentity.initials == "BR"; }},
        {"gender", [] { gPlayerGender = 2; }, [](auto& c) { return c.genderIndex == 1; },
         [](auto& c) { c.genderIndex = 0; }, [] { return gPlayerGender == 1; }},
        {"persona", [] { SetPersonaPuppet("PLAMUMKIN_GAL.DLL"); },
         [](auto& c) { return c.persona == 4; }, [](auto& c) { c.persona = 0; },
         [] { return PersonaPuppet() == "Plug Ins/ZK Mumkin Pat"; }},
        {"rules to joiner", [] { gShowRulesWhenJoining = 0; },
         [](auto& c) { return !c.showRulesToJoiner; }, [](auto& c) { c.showRulesToJoiner = true; },
         [] { return gShowRulesWhenJoining == 1; }},
        {"host location", [] { gAllowHostLocation = 0; },
         [](auto& c) { return !c.hostChangeLocation; },
         [](auto& c) { c.hostChangeLocation = true; }, [] { return gAllowHostLocation == 1; }},
        {"hide lobby", [] { gHideLobbyForNewGames = 1; },
         [](auto& c) { return c.hideServerWhenHost; },
         [](auto& c) { c.hideServerWhenHost = false; }, [] { return gHideLobbyForNewGames == 0; }},
        {"custom puppets", [] { gShowCustomPuppets = 0; }, [](auto& c) { return !c.customMumkins; },
         [](auto& c) { c.customMumkins = true; }, [] { return gShowCustomPuppets == 1; }},
        {"chat bubbles", [] { gChatInBubbles = 0; }, [](auto& c) { return !c.chatBubbles; },
         [](auto& c) { c.chatBubbles = true; },
         [] { return gChatInBubbles == 1 && gChatInBubblesPref == 1; }},
        {"bubble duration", [] { gBubbleDuration = 470; },
         [](auto& c) { return c.bubblePosition == 4; }, [](auto& c) { c.bubblePosition = 0; },
         [] { return gBubbleDuration == 170; }},
        {"nil animation (shown, never read)", [] { gShowNilAnimation = 1; },
         [](auto& c) { return c.showNilAnimation; }, [](auto& c) { c.showNilAnimation = false; },
         [] { return gShowNilAnimation == 1; }},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the checks below are on the same lines
        // for every row.
        SCOPED_TRACE(c.name);
        // Without this reset a row would start from the values that earlier rows wrote at OK.
        SetUp();
        c.storeGlobal();
        SettingsModel model = Shown();
        EXPECT_TRUE(c.shown(model.controls));
        c.change(model.controls);
        // A failure here ends the whole test, including the rows still to come, because an OK
        // click would mean nothing with the button off.
        ASSERT_TRUE(model.OkEnabled());
        model.okClick(effects);
        EXPECT_TRUE(c.stored());
        EXPECT_FALSE(model.Showing());
    }
}

// Full screen and custom puppets are stored as off first, so that switching them on counts as a
// change. Together with the new name, the picture and the network game this brings out all seven
// steps in a single OK.
TEST_F(SettingsModelTest, OkRunsItsStepsInTheirOrder) {
    const std::filesystem::path folder = testing::ScratchFolder("settings-order");
    const auto file = testing::WriteJpeg(folder / "me.jpg", 8, 6, 0x204080);
    gFullScreen = 0;
    gShowCustomPuppets = 0;
    networkGame = true;
    SettingsModel model = Shown();
    model.controls.fullScreen = true;
    model.controls.name = "Somebody Else";
    model.controls.customMumkins = true;
    model.controls.sound = false;
    // No picture is shown yet, so the click asks the chooser for files. The choice stays pending
    // until okClick, which is why "set picture" appears in the log after the display and lobby
    // steps.
    model.ClearMumkinButtonClick([&] { return std::vector<std::string>{file.string()}; }, messages);
    model.okClick(effects);
    const std::vector<std::string> expected = {
        "display 800x600", "lobby off", "set picture " + file.string(), "chat layout", "profile",
        "persona",         "redraw"};
    EXPECT_EQ(log, expected);

    // Nothing changed outside a network game: the display goes back to the desktop, the lobby
    // hears the sound switch, and nothing else is done.
    log.clear();
    networkGame = false;
    // Opens on what the first OK stored: full screen on, sound off and the new name. Clearing full
    // screen is thus the one change made here.
    SettingsModel again = Shown();
    again.controls.fullScreen = false;
    again.okClick(effects);
    // The lobby is told again although sound was already off, so this step doesn't depend on a
    // change.
    EXPECT_EQ(log, (std::vector<std::string>{"display desktop", "lobby off"}));
}

// Each row alters one identity field, and any one of them is enough for exactly one profile and
// one persona step. The persona row picks entry 1, which differs from entry 2 set in SetUp.
TEST_F(SettingsModelTest, TheProfileGoesOutOnlyWhenTheIdentityChanged) {
    const std::function<void(SettingsControls&)> changes[] = {
        [](auto& c) { c.name = "New Name"; },
        [](auto& c) { c.initials = "NN"; },
        [](auto& c) { c.genderIndex = 1; },
        [](auto& c) { c.persona = 1; },
    };
    for (const auto& change : changes) {
        // Puts the identity back, so that the row's own change is the only difference. The log
        // needs its own clearing because SetUp doesn't touch it.
        SetUp();
        log.clear();
        SettingsModel model = Shown();
        change(model.controls);
        model.okClick(effects);
        EXPECT_EQ(std::count(log.begin(), log.end(), "profile"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "persona"), 1);
    }
    // The last row's persona is still stored here. The model opens with that value, so an
    // untouched OK finds no difference and sends nothing.
    log.clear();
    SettingsModel model = Shown();
    model.okClick(effects);
    EXPECT_EQ(std::count(log.begin(), log.end(), "profile"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "redraw"), 0);
}

// The limit counts bytes in Windows-1252, where this letter takes one, while the stored name is
// UTF-8, where it takes two. Of 40 letters typed, 31 are kept, which gives 31 * 2 = 62 bytes. A
// cut at 31 UTF-8 bytes would fail here, and could also split a letter.
TEST_F(SettingsModelTest, ANameIsCutToTheWindows1252BytesOfItsField) {
    SettingsModel model = Shown();
    std::string typed;
    for (int i = 0; i < 40; ++i) typed += "\u00E9";
    model.controls.name = typed;
    model.okClick(effects);
    EXPECT_EQ(gPlayerIdentity.name.size(), 62u);  // 31 characters of two UTF-8 bytes each
}

// Two conditions must hold together: the initials aren't empty, and applying is allowed. The test
// breaks and mends them one at a time, so neither can hide the other.
TEST_F(SettingsModelTest, OkNeedsInitialsAndLeaveToApply) {
    SettingsModel model = Shown();
    EXPECT_TRUE(model.OkEnabled());
    // The control is changed directly and OkEnabled answers at once, with no change event needed
    // in between.
    model.controls.initials.clear();
    EXPECT_FALSE(model.OkEnabled());
    model.controls.initials = "A";
    model.AllowApply(false);  // a network joiner before the host's first player list
    EXPECT_FALSE(model.OkEnabled());
    model.AllowApply(true);
    EXPECT_TRUE(model.OkEnabled());
    SetPlayerInitials("");
    // A dialog that opens on empty stored initials starts with OK off, before the player has
    // touched a control.
    EXPECT_FALSE(Shown().OkEnabled());
}

// Stored references match a list entry whatever their letter case and whichever slash they use:
// "Plug Ins\zk bob" finds entry 1. A reference that isn't in the list gives -1.
TEST_F(SettingsModelTest, ThePersonaIsFoundByReferenceAndAnUnlistedOneIsKept) {
    struct Case {
        const char* stored;
        int selected;
    };
    const Case cases[] = {
        {"Plug Ins/ZK Mumkin Pat", 0}, {"Plug Ins\\zk bob", 1}, {"plagranny_mabel.dll", 2},
        {"plaMumkin_Gal.dll", 4},      {"plaGone.dll", -1},
    };
    for (const Case& c : cases) {
        SetPersonaPuppet(c.stored);
        SettingsModel model(Personas());
        model.FormShow(nullptr);
        EXPECT_EQ(model.controls.persona, c.selected) << c.stored;
        model.okClick(effects);
        // With nothing selected, OK must leave the stored reference as it is, or opening the
        // settings while a plug-in is absent would lose the player's choice.
        if (c.selected < 0) {
            EXPECT_EQ(PersonaPuppet(), c.stored);
        }
    }
    // The thumbnail of an unlisted persona is the last one drawn.
    SettingsModel model(Personas());
    // The same model is shown twice on purpose, because the thumbnail left from the first showing
    // is what the second is expected to keep.
    SetPersonaPuppet("plaMumkin_Gal.dll");
    model.FormShow(nullptr);
    SetPersonaPuppet("plaGone.dll");
    model.FormShow(nullptr);
    EXPECT_EQ(model.Thumbnail(), "plaMumkin_Gal.dll");
}

// The choice is previewed at once, by greeting and thumbnail, but isn't stored before OK. The
// picture button is on for entries 0 and 4, whose names hold "Mumkin", and off for entry 3.
TEST_F(SettingsModelTest, ChoosingAPlugInPlaysItsGreetingAndAFolderNone) {
    SettingsModel model = Shown();
    model.NetworkPersonaPlugInMenu1Change(0, greetings);  // a folder
    EXPECT_TRUE(greetings.played.empty());
    EXPECT_EQ(model.Thumbnail(), "Plug Ins/ZK Mumkin Pat");
    EXPECT_TRUE(model.ClearButtonEnabled());
    // A plug-in whose display name holds "ZK " is still a plug-in.
    model.NetworkPersonaPlugInMenu1Change(3, greetings);
    EXPECT_EQ(greetings.played, std::vector<std::string>{"plaZK_Fan.dll"});
    EXPECT_EQ(model.Thumbnail(), "plaZK_Fan.dll");
    EXPECT_FALSE(model.ClearButtonEnabled());
    model.NetworkPersonaPlugInMenu1Change(4, greetings);
    EXPECT_TRUE(model.ClearButtonEnabled());
    // The greeting stays played when the dialog is cancelled.
    model.cancelClick();
    // The two greetings are those of entries 3 and 4; the folder at entry 0 added none.
    EXPECT_EQ(greetings.played.size(), 2u);
    // Still the persona from SetUp, although three others were chosen while the dialog was open.
    EXPECT_EQ(PersonaPuppet(), "plaGranny_Mabel.dll");
}

// FormShow itself marks the persona as offered, so cancelling doesn't take that back, unlike the
// edits to the controls.
TEST_F(SettingsModelTest, CancelReadsNothingButTheOfferCountsAsMade) {
    gPlayerIdentity.personaOffered = 0;
    SettingsModel model = Shown();
    EXPECT_EQ(gPlayerIdentity.personaOffered, 1);
    // Each edit moves away from the default, so a stray write would show: bubble position 0, for
    // instance, would store 170 where 270 is expected.
    model.controls.fullScreen = !model.controls.fullScreen;
    model.controls.name = "Changed";
    model.controls.bubblePosition = 0;
    model.cancelClick();
    EXPECT_EQ(gPlayerIdentity.name, "YourName");
    EXPECT_EQ(gBubbleDuration, 270);
    EXPECT_EQ(gFullScreen, 1);
    // An empty log also shows that neither the display nor any effect was touched.
    EXPECT_TRUE(log.empty());
}

// The first argument is the state of the box after the click. The note appears for true and not
// for false.
TEST_F(SettingsModelTest, TheFullScreenNoteFollowsAClickIntoChecked) {
    SettingsModel model = Shown();
    model.SettingsHideDesktopClick(false, messages);
    EXPECT_TRUE(messages.informed.empty());
    model.SettingsHideDesktopClick(true, messages);
    EXPECT_EQ(messages.informed, std::vector<std::string>{std::string(kFullScreenNoteText)});
    model.cancelClick();
    model.SettingsHideDesktopClick(true, messages);  // not while the dialog is gone
    EXPECT_EQ(messages.informed.size(), 1u);
}

TEST_F(SettingsModelTest, ThePictureShownIsThePictureKept) {
    const std::filesystem::path folder = testing::ScratchFolder("settings-picture");
    const auto good = testing::WriteJpeg(folder / "face.jpg", 12, 10, 0x336699);
    // The stream below is a temporary that closes at the end of its statement, so the bytes are
    // written out before the model opens the file.
    const auto broken = folder / "broken.jpg";
    { std::ofstream(broken, std::ios::binary) << "not a picture"; }
    const auto text = folder / "notes.txt";
    { std::ofstream(text) << "x"; }
    SettingsModel model = Shown();
    EXPECT_EQ(model.ShownPicture(), nullptr);
    EXPECT_EQ(model.ClearButtonCaption(), "Set...");
    // Files that don't read say why and are skipped; the first that does is shown.
    model.ClearMumkinButtonClick(
        [&] {
            return std::vector<std::string>{text.string(), broken.string(), good.string()};
        },
        messages);
    // One message for each file that failed, in the order they were chosen: the text file is an
    // unsupported kind, while the broken one has a picture's extension but can't be read.
    EXPECT_EQ(messages.informed, (std::vector<std::string>{std::string(kUnsupportedPictureText),
                                                           std::string(kPictureOpenErrorText)}));
    // Ends the test on null, because the pointer is followed a few lines below.
    ASSERT_NE(model.ShownPicture(), nullptr);
    EXPECT_EQ(model.PendingPictureFile(), good.string());
    EXPECT_EQ(model.ClearButtonCaption(), "Clear");
    // A copy, so the comparison after OK doesn't rely on the model still holding its picture.
    const std::vector<std::uint32_t> shown = model.ShownPicture()->pixels;
    // The file changes after it was shown: OK keeps what was shown.
    std::filesystem::remove(good);
    model.okClick(effects);
    // The picture step is the last one here, since the steps that could follow it need a network
    // game or a change that this test doesn't make.
    EXPECT_EQ(log.back(), "set picture " + good.string());
    EXPECT_EQ(setPixels, shown);

    // A chooser that is cancelled changes nothing.
    SettingsModel cancelled = Shown();
    // An empty list is how the chooser reports that the player cancelled.
    cancelled.ClearMumkinButtonClick([] { return std::vector<std::string>{}; }, messages);
    EXPECT_FALSE(cancelled.SetPicturePending());
    EXPECT_EQ(cancelled.ShownPicture(), nullptr);
}

// One button does both jobs, depending on whether a picture is shown, and the later click replaces
// the earlier one. A set after a clear must therefore drop the pending clear, or OK would run
// both.
TEST_F(SettingsModelTest, ClearThenSetRunsOnlyTheSet) {
    const std::filesystem::path folder = testing::ScratchFolder("settings-clear-set");
    const auto file = testing::WriteJpeg(folder / "new.jpg", 4, 4, 0xFF0000);
    // A 2 by 2 image with one array element for each pixel, hence four values at 24 bits.
    DibImage inUse;
    inUse.width = 2;
    inUse.height = 2;
    inUse.bitsPerPixel = 24;
    inUse.pixels = {1, 2, 3, 4};

    SettingsModel model = Shown(&inUse);
    ASSERT_NE(model.ShownPicture(), nullptr);
    EXPECT_FALSE(model.PendingPictureFile().has_value());  // the picture in use: no file pending
    EXPECT_EQ(model.ClearButtonCaption(), "Clear");
    // An empty chooser will do, because with a picture shown the click clears it and asks for no
    // file.
    model.ClearMumkinButtonClick({}, messages);
    EXPECT_TRUE(model.ClearPicturePending());
    EXPECT_EQ(model.ShownPicture(), nullptr);
    // Nothing is shown any more, so this second click on the same button opens the chooser.
    model.ClearMumkinButtonClick([&] { return std::vector<std::string>{file.string()}; }, messages);
    EXPECT_FALSE(model.ClearPicturePending());
    model.okClick(effects);
    EXPECT_EQ(std::count(log.begin(), log.end(), "clear picture"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "set picture " + file.string()), 1);

    // Clear alone clears.
    log.clear();
    SettingsModel clearing = Shown(&inUse);
    clearing.ClearMumkinButtonClick({}, messages);
    clearing.okClick(effects);
    EXPECT_EQ(std::count(log.begin(), log.end(), "clear picture"), 1);

    // Cancel drops the pending picture.
    log.clear();
    SettingsModel dropped = Shown(&inUse);
    dropped.ClearMumkinButtonClick({}, messages);
    dropped.cancelClick();
    // Cancel has to reset the pending flag as well as skip the effect, so nothing is left over in
    // the model.
    EXPECT_FALSE(dropped.ClearPicturePending());
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace pallow
