/*
 * Checks saving and loading of the game's preferences against a real registry file in a temporary
 * folder. Values live in global variables: SavePreferences writes them out together with a
 * PreferencesSaveSources, and LoadPreferences fills them again and hands back the window places.
 * Since the globals outlive a test, the fixture resets them before and after each one and points
 * XDG_CONFIG_HOME at a new folder, where the registry and the secret key file then land. A round
 * trip has to reset the globals and reopen the store between save and load, or the comparison
 * would see leftovers in memory instead of the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PictureSlotFiles.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/Playlist.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

// Puts back the state of each module whose globals the tests change. A module with new preference
// globals has to be added here, or its values leak from one test into the next.
void ResetEverything() {
    ResetPreferences();
    ResetGameState();
    ResetRules();
    ResetPlayerIdentity();
    ResetPlaylist();
    ResetPictureSlotFiles();
    ResetPlugInSettings();
    SetPersonaPuppet("");
}

// Every preference away from its default (and gDemonstration on, which is saved but not read).
void SetEveryValueAway() {
    // Seats 2 to 4 get three different skills, so a load that mixed up the seats would show in the
    // comparison.
    gOwnSkills[2] = 1;
    gOwnSkills[3] = 4;
    gOwnSkills[4] = 2;
    gOwnStyles[2] = 1;
    gOwnStyles[3] = 3;
    gOwnStyles[4] = 1;
    gOwnRules.gameTo = 21;
    gOwnRules.handicap = -4;
    gSoloWon = 4000000000u;  // beyond the signed range of the stored word
    gSoloLost = 7;
    // The total agrees with the two counts above: 4000000000 won and 7 lost make 4000000007.
    gSoloPlayed = 4000000007u;
    gSoloStreak = 3;
    gSoloStreakIsWins = 1;
    gShowNilAnimation = 1;
    gOwnRules.partners = 0;
    gOwnRules.smudgeAllowed = 0;
    gOwnRules.needFourForSmudge = 1;
    gOwnRules.offleading = 1;
    gOwnRules.makeBidToWin = 1;
    gOwnRules.dealerSteal = 1;
    gOwnRules.smudgeWinGame = 1;
    gOwnRules.positiveScoreForSmudge = 1;
    gOwnRules.showPoints = 0;
    gOwnRules.showGamePoints = 0;

    gWaitForClickAfterTrick = 0;
    gFlashScoreboard = 0;
    gTelepathy = 1;
    gSoundEffects = 0;
    gTalkingPuppets = 0;
    gTutor = 1;
    gDemonstration = 1;
    gShowStatusMessages = 0;
    gLocationMessageWord = -7;
    gPlayMusic = 0;
    gUnusedFlag122 = 1;
    gBubbleSounds = 0;
    gChatInBubbles = 0;
    gChatWindowShown = 1;
    gBubbleDuration = 470;
    gHideLobbyForNewGames = 1;
    gFullScreen = 0;
    gClearScorePadEachGame = 1;
    // 4 is the slowest or fastest end of what a load accepts; a stored 5 falls back to the default
    // of 2.
    gGameDelay = 4;
    SetPlayerName("Ödön Quill");
    SetLobbyPassword("Tr0ub4dor&3");
    SetPlayerInitials("ÖQ");
    gPlayerIdentity.personaOffered = 1;
    SetPersonaPuppet("plaMarigold.dll");
    gPlayIntroMovie = 0;
    gAllowHostLocation = 0;
    gShowRulesWhenJoining = 0;
    gShowCustomPuppets = 0;
    gSelectedPictureSlot = 3;
    // The gap in the second slot shows that an empty entry keeps its place and does not pull the
    // later files forward.
    gPictureSlotFiles = {"/pics/a.jpg", "", "/pics/c.bmp", "/pics/d.jpeg", "/pics/e.jpg"};
    gPlayerGender = 2;
    gMusicVolumeIndex = 0;
    gPlaylistFiles = {"/music/one.mp3", "/music/two.wav"};
}

// Counterpart of SetEveryValueAway, to be called after a reset and a load. A new preference
// belongs in both. gFirstRun and gDemonstration are the two that come back different from what was
// in memory at the save.
void ExpectEveryValueAway() {
    EXPECT_EQ(gFirstRun, 0);  // saved as 0 whatever it held
    EXPECT_EQ(gOwnSkills[2], 1);
    EXPECT_EQ(gOwnSkills[3], 4);
    EXPECT_EQ(gOwnSkills[4], 2);
    EXPECT_EQ(gOwnStyles[2], 1);
    EXPECT_EQ(gOwnStyles[3], 3);
    EXPECT_EQ(gOwnStyles[4], 1);
    // A load fills both the player's own settings and the ones in force, so the arrays must agree
    // byte for byte, entries outside seats 2 to 4 included.
    EXPECT_EQ(std::memcmp(gSkills, gOwnSkills, sizeof gSkills), 0);
    EXPECT_EQ(std::memcmp(gStyles, gOwnStyles, sizeof gStyles), 0);
    EXPECT_EQ(gOwnRules.gameTo, 21);
    EXPECT_EQ(gOwnRules.handicap, -4);
    EXPECT_EQ(gSoloWon, 4000000000u);
    EXPECT_EQ(gSoloLost, 7u);
    EXPECT_EQ(gSoloPlayed, 4000000007u);
    EXPECT_EQ(gSoloStreak, 3u);
    EXPECT_EQ(gSoloStreakIsWins, 1);
    EXPECT_EQ(gShowNilAnimation, 1);
    const std::uint8_t flags[] = {gOwnRules.partners,          gOwnRules.smudgeAllowed,
                                  gOwnRules.needFourForSmudge, gOwnRules.offleading,
                                  gOwnRules.makeBidToWin,      gOwnRules.dealerSteal,
                                  gOwnRules.smudgeWinGame,     gOwnRules.positiveScoreForSmudge,
                                  gOwnRules.showPoints,        gOwnRules.showGamePoints};
    // Same order as flags above: partners and smudgeAllowed off, the six rules after them on, the
    // two point displays off. The two lists have to be changed together.
    const std::uint8_t expected[] = {0, 0, 1, 1, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(flags, expected, sizeof flags), 0);
    // Packing both rule sets into bytes compares their packed fields in one step, so a rule that
    // reached only one of the two sets is noticed.
    GameRulesBytes own{}, inForce{};
    PackGameRules(gOwnRules, own, false);
    PackGameRules(gRules, inForce, false);
    EXPECT_EQ(own, inForce);

    EXPECT_EQ(gWaitForClickAfterTrick, 0);
    EXPECT_EQ(gFlashScoreboard, 0);
    EXPECT_EQ(gTelepathy, 1);
    EXPECT_EQ(gSoundEffects, 0);
    EXPECT_EQ(gTalkingPuppets, 0);
    EXPECT_EQ(gTutor, 1);
    EXPECT_EQ(gDemonstration, 0);  // never read back
    EXPECT_EQ(gShowStatusMessages, 0);
    EXPECT_EQ(gLocationMessageWord, -7);
    EXPECT_EQ(gPlayMusic, 0);
    EXPECT_EQ(gUnusedFlag122, 1);
    EXPECT_EQ(gBubbleSounds, 0);
    EXPECT_EQ(gChatInBubbles, 0);
    EXPECT_EQ(gChatInBubblesPref, 0);
    EXPECT_EQ(gChatWindowShown, 1);
    EXPECT_EQ(gBubbleDuration, 470);
    EXPECT_EQ(gHideLobbyForNewGames, 1);
    EXPECT_EQ(gFullScreen, 0);
    EXPECT_EQ(gClearScorePadEachGame, 1);
    EXPECT_EQ(gGameDelay, 4);
    EXPECT_EQ(gPlayerIdentity.name, "Ödön Quill");
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, "Tr0ub4dor&3");
    EXPECT_EQ(gPlayerIdentity.initials, "ÖQ");
    EXPECT_EQ(gPlayerIdentity.personaOffered, 1);
    EXPECT_EQ(gPlayIntroMovie, 0);
    EXPECT_EQ(gAllowHostLocation, 0);
    EXPECT_EQ(gShowRulesWhenJoining, 0);
    EXPECT_EQ(gShowCustomPuppets, 0);
    EXPECT_EQ(gSelectedPictureSlot, 3);
    const std::array<std::string, kPictureSlotCount> files = {"/pics/a.jpg", "", "/pics/c.bmp",
                                                              "/pics/d.jpeg", "/pics/e.jpg"};
    EXPECT_EQ(gPictureSlotFiles, files);
    EXPECT_EQ(gPlayerGender, 2);
    EXPECT_EQ(gMusicVolumeIndex, 0);
    EXPECT_EQ(gPlaylistFiles, (std::vector<std::string>{"/music/one.mp3", "/music/two.wav"}));
}

class PreferencesStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The text is copied into a string at once, because the pointer from getenv may stop being
        // valid when setenv changes the variable below.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
        std::string pattern = (fs::temp_directory_path() / "pallow-prefs-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X characters, so it needs a buffer it may
        // change, and the path is taken from pattern only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        file_ = folder_ + "/zorrins-pallow/registry";
        registry_.emplace(file_);
        ResetEverything();
    }
    void TearDown() override {
        ResetEverything();
        // A variable that was not set is removed again, not set to an empty text, since getenv
        // tells the two apart.
        if (oldConfig_) {
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(folder_);
    }

    // The store read back from its file, as the next run finds it.
    RegistryStore& Reopen() {
        // emplace destroys the old store before it builds the new one from the same path. The
        // tests fetch their keys again through Key after this call.
        registry_.emplace(file_);
        return *registry_;
    }
    // The true creates a missing key, which lets a test write straight after DeleteKey. To ask
    // whether a key is there, use KeyExists, because asking through Key would make it.
    RegistryKey Key(std::string_view path) { return *registry_->OpenKey(path, true); }

    // A load on a desktop where the full-screen question is never asked.
    LoadedWindowPlaces Load() {
        return LoadPreferences(*registry_, PreferencesLoadContext{800, 600, nullptr});
    }

    std::string folder_;
    std::string file_;
    // Empty when the variable was not set before the test.
    std::optional<std::string> oldConfig_;
    // Optional because the path is known only in SetUp, and because Reopen replaces the store in
    // place.
    std::optional<RegistryStore> registry_;
};

TEST_F(PreferencesStoreTest, AnEmptyStoreGivesEveryDefault) {
    // SetUp has already put the defaults in memory. Moving the values away first means the load
    // itself must bring each default back, and one it skipped would show.
    SetEveryValueAway();
    // SetEveryValueAway does not touch gFirstRun and gChatInBubblesPref, so they are moved off
    // their default of 1 here.
    gFirstRun = 0;
    gGameDelay = 0;
    gChatInBubblesPref = 0;

    const LoadedWindowPlaces places = LoadPreferences(*registry_, {1024, 768, nullptr});

    EXPECT_EQ(gFirstRun, 1);
    for (int seat = 2; seat <= 4; ++seat) {
        EXPECT_EQ(gOwnSkills[seat], 3);
        EXPECT_EQ(gSkills[seat], 3);
        EXPECT_EQ(gOwnStyles[seat], 2);
        EXPECT_EQ(gStyles[seat], 2);
    }
    // The expected bytes come from a freshly built GameRules, so a changed default rule needs no
    // change in this test.
    GameRulesBytes own{}, inForce{}, defaults{};
    PackGameRules(gOwnRules, own, false);
    PackGameRules(gRules, inForce, false);
    PackGameRules(GameRules{}, defaults, false);
    EXPECT_EQ(own, defaults);
    EXPECT_EQ(inForce, defaults);
    EXPECT_EQ(gSoloWon + gSoloLost + gSoloPlayed + gSoloStreak, 0u);
    EXPECT_EQ(gSoloStreakIsWins, 0);
    EXPECT_EQ(gShowNilAnimation, 0);

    EXPECT_EQ(gFullScreen, 0);  // the question was asked with nobody to say Yes
    EXPECT_EQ(gWaitForClickAfterTrick, 1);
    EXPECT_EQ(gFlashScoreboard, 1);
    EXPECT_EQ(gTelepathy, 0);
    EXPECT_FALSE(places.scorePadShown);
    EXPECT_FALSE(places.mainWindow.has_value());
    EXPECT_EQ(gSoundEffects, 1);
    EXPECT_EQ(gTalkingPuppets, 1);
    EXPECT_EQ(gTutor, 0);
    EXPECT_EQ(gDemonstration, 0);
    EXPECT_EQ(gShowStatusMessages, 1);
    EXPECT_EQ(gLocationMessageWord, 3);
    EXPECT_EQ(gPlayMusic, 1);
    EXPECT_EQ(gUnusedFlag122, 0);
    EXPECT_EQ(gBubbleSounds, 1);
    EXPECT_EQ(gChatWindowShown, 0);
    EXPECT_EQ(gChatInBubbles, 1);
    EXPECT_EQ(gChatInBubblesPref, 1);
    EXPECT_EQ(gBubbleDuration, 270);
    EXPECT_EQ(gHideLobbyForNewGames, 0);
    EXPECT_EQ(gClearScorePadEachGame, 0);
    EXPECT_EQ(gGameDelay, 2);
    EXPECT_EQ(gPlayerIdentity.name, "YourName");
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, "");
    EXPECT_EQ(gPlayerIdentity.initials, "ABC");
    EXPECT_EQ(gPlayerIdentity.personaOffered, 0);
    EXPECT_EQ(gPlayIntroMovie, 1);
    EXPECT_EQ(gAllowHostLocation, 1);
    EXPECT_EQ(gMusicVolumeIndex, 5);
    EXPECT_EQ(gShowRulesWhenJoining, 1);
    EXPECT_EQ(gShowCustomPuppets, 1);
    EXPECT_EQ(gSelectedPictureSlot, -1);
    for (const std::string& file : gPictureSlotFiles) EXPECT_EQ(file, "");
    EXPECT_EQ(gPlayerGender, 1);
    EXPECT_TRUE(gPlaylistFiles.empty());
    EXPECT_TRUE(registry_->KeyExists("21003"));
    EXPECT_FALSE(registry_->KeyExists(kProgramKeyPath));  // loading creates only the playlist
    // With no password stored there is nothing to unprotect, and the load makes no key file.
    EXPECT_FALSE(fs::exists(SecretKeyFilePath()));
}

TEST_F(PreferencesStoreTest, EveryValueRoundTrips) {
    SetEveryValueAway();
    // Carries what the save does not take from the globals: the seat puppets, the location, the
    // chosen view and the window places.
    PreferencesSaveSources sources;
    sources.seatPuppetFiles = {"plaJuno_Bell.dll", "plaMiss_Quill.dll", "plaFarmer_Bert.dll"};
    sources.locationFile = "locOther.dll";
    sources.chosenView = 152;
    sources.scorePadVisible = true;
    sources.scorePad = {12, -40, 420};
    sources.mainWindow = {-5, 30};
    gCurrentSong = 1;
    // On a failure the store's own message is printed, which tells why the file could not be
    // written.
    ASSERT_TRUE(SavePreferences(*registry_, sources)) << registry_->SaveMessage();

    ResetEverything();
    Reopen();
    // A 1024 by 768 desktop would bring up the full-screen question on a first start. The choice
    // is stored by now, so the callback being called at all is a failure.
    const LoadedWindowPlaces places = LoadPreferences(*registry_, {1024, 768, [] {
                                                                       ADD_FAILURE();
                                                                       return true;
                                                                   }});
    ExpectEveryValueAway();
    EXPECT_TRUE(places.scorePadShown);
    EXPECT_EQ(places.scorePad, (ScorePadPlace{12, -40, 420}));
    EXPECT_EQ(places.mainWindow, (WindowPoint{-5, 30}));

    // What others read themselves, and what is written only.
    const RegistryKey program = Key(kProgramKeyPath);
    const RegistryKey puppet = Key(kPuppetKeyPath);
    // The fallback of 7 differs from the expected 0, so a missing value cannot pass for a saved
    // one. The reads below choose their fallbacks the same way.
    EXPECT_EQ(program.ReadInteger("150", 7), 0);
    // Skills are stored in the seat order 2, 4, 3, but the styles in 130 to 132 go 2, 3, 4. So the
    // 2 of seat 4 stands under 113 and the 4 of seat 3 under 114. Making the two orders alike
    // would swap the skills of two seats in stores already on disk.
    EXPECT_EQ(program.ReadInteger("112", 0), 1);  // seat 2
    EXPECT_EQ(program.ReadInteger("113", 0), 2);  // seat 4
    EXPECT_EQ(program.ReadInteger("114", 0), 4);  // seat 3
    EXPECT_EQ(program.ReadInteger("130", 0), 1);
    EXPECT_EQ(program.ReadInteger("131", 0), 3);
    EXPECT_EQ(program.ReadInteger("132", 0), 1);
    EXPECT_EQ(program.ReadString("400", ""), "plaJuno_Bell.dll");
    EXPECT_EQ(program.ReadString("401", ""), "plaMiss_Quill.dll");
    EXPECT_EQ(program.ReadString("402", ""), "plaFarmer_Bert.dll");
    EXPECT_EQ(program.ReadString("399", ""), "locOther.dll");
    EXPECT_EQ(program.ReadInteger("403", 0), 152);
    EXPECT_EQ(puppet.ReadInteger("118", 0), 1);
    EXPECT_EQ(puppet.ReadString("133", ""), "12,-40,420");
    EXPECT_EQ(puppet.ReadString("504", ""), "-5,30");
    EXPECT_EQ(puppet.ReadString("20004", ""), "plaMarigold.dll");
    EXPECT_EQ(puppet.ReadInteger("21005", 0), 1);

    // The order the values are written in.
    const std::vector<std::string> programOrder = {
        "150",   "112",   "113",   "114",   "130",   "131",  "132",  "102",  "109",  "11007",
        "11008", "11009", "11010", "11011", "16101", "400",  "401",  "402",  "399",  "403",
        "1001",  "1002",  "1003",  "1004",  "1005",  "1006", "1007", "1008", "1009", "1010"};
    // The whole list is compared, so a value that is added, dropped, renamed or moved fails here.
    // A new preference has to be entered at the place where the save writes it.
    EXPECT_EQ(program.GetValueNames(), programOrder);
    const std::vector<std::string> puppetOrder = {
        "110",   "134",   "127",   "104",   "133",   "504",   "115",   "116",   "117",   "118",
        "108",   "119",   "121",   "122",   "20010", "20011", "20012", "20014", "501",   "123",
        "11004", "20008", "20002", "20006", "20003", "20005", "20004", "21000", "20015", "20009",
        "20017", "22000", "22001", "22002", "22003", "22004", "22005", "20018", "21005", "21002"};
    EXPECT_EQ(puppet.GetValueNames(), puppetOrder);
}

TEST_F(PreferencesStoreTest, EmptyPlugInChoicesAreSavedAsTheBuiltInOnes) {
    // The empty sources name no files and no view, yet the save writes the built-in choices in
    // their place, so other readers of these values do not meet an empty name.
    ASSERT_TRUE(SavePreferences(*registry_, {}));
    const RegistryKey program = Key(kProgramKeyPath);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(program.ReadString(kSeatPuppetValueNames[i], ""), kDefaultSeatPuppetFiles[i]);
    }
    EXPECT_EQ(program.ReadString("399", ""), kDefaultLocationFile);
    EXPECT_EQ(program.ReadInteger("403", 0), kDefaultChosenView);
    EXPECT_EQ(Key(kPuppetKeyPath).ReadString("20004", ""), kDefaultPersonaPuppetFile);
    // The fallback "x" tells an empty stored text from a missing value: the save does write 20006,
    // only with nothing in it.
    EXPECT_EQ(Key(kPuppetKeyPath).ReadString("20006", "x"), "");  // no password, no key made
    EXPECT_FALSE(fs::exists(SecretKeyFilePath()));
}

TEST_F(PreferencesStoreTest, LeavingDuringPlayForMeKeepsThePlayersOwnSpeed) {
    gGameDelay = 0;  // play-for-me's speed
    PreferencesSaveSources sources;
    // This takes the place of gGameDelay in the save: the global holds 0, 3 is written and the
    // load brings back 3. Since 0 is a valid speed, the load would have accepted it and the
    // player's own choice would be lost.
    sources.ownGameDelay = 3;
    ASSERT_TRUE(SavePreferences(*registry_, sources));
    Load();
    EXPECT_EQ(gGameDelay, 3);
}

// One stored value that the load must refuse, and the global that must show its default.
struct RefusedValue {
    std::string_view key;
    std::string name;
    // An integer, a text or raw bytes. The kind matters as much as the content, because several
    // rows fail by their type alone.
    RegistryData stored;
    // A function and not a pointer, because the globals have different types, and because the text
    // rows turn a comparison into 1 or 0.
    std::function<int()> read;
    int expected;
};

TEST_F(PreferencesStoreTest, OutOfRangeAndWrongTypeValuesFallBackToTheirDefaults) {
    const auto P = kProgramKeyPath;
    const auto M = kPuppetKeyPath;
    // Integers are held unsigned, so -1 becomes 4294967295 here. The loop casts it back to -1
    // before it is written.
    const auto i = [](std::int32_t v) { return RegistryData(static_cast<std::uint32_t>(v)); };
    const auto t = [](std::string v) { return RegistryData(std::move(v)); };
    // Most number rows lie just outside a limit, such as skills 0 and 5 around the accepted 1 to
    // 4. gameTo is no plain range: 12 is refused although 11, 15 and 21 are kept. Texts are not
    // converted either, so "4" as a skill gives the default 3 even though the number 4 would do.
    // Rows that read gSkills, gStyles or gRules show that the default also reaches the settings in
    // force.
    const std::vector<RefusedValue> cases = {
        {P, "112", i(0), [] { return gOwnSkills[2]; }, 3},
        {P, "113", i(5), [] { return gOwnSkills[4]; }, 3},
        {P, "114", t("4"), [] { return gOwnSkills[3]; }, 3},
        {P, "130", i(0), [] { return gOwnStyles[2]; }, 2},
        {P, "131", i(4), [] { return gOwnStyles[3]; }, 2},
        {P, "132", i(-1), [] { return gStyles[4]; }, 2},
        {P, "102", i(12), [] { return gOwnRules.gameTo; }, 11},
        {P, "102", i(0), [] { return gRules.gameTo; }, 11},
        {P, "109", i(6), [] { return gOwnRules.handicap; }, 0},
        {P, "109", i(-6), [] { return gOwnRules.handicap; }, 0},
        {P, "1001", t("0"), [] { return gOwnRules.partners; }, 1},
        {P, "11007", t("12"), [] { return static_cast<int>(gSoloWon); }, 0},
        {P, "150", RegistryData(std::vector<std::uint8_t>{0}), [] { return gFirstRun; }, 1},
        {M, "20008", i(5), [] { return gGameDelay; }, 2},
        {M, "20008", i(-1), [] { return gGameDelay; }, 2},
        {M, "20014", i(0), [] { return gBubbleDuration; }, 270},
        {M, "20014", i(-170), [] { return gBubbleDuration; }, 270},
        {M, "20014", i(40000), [] { return gBubbleDuration; }, 270},
        {M, "20018", i(0), [] { return gPlayerGender; }, 1},
        {M, "20018", i(3), [] { return gPlayerGender; }, 1},
        {M, "21002", i(10), [] { return gMusicVolumeIndex; }, 5},
        {M, "21002", i(-2), [] { return gMusicVolumeIndex; }, 5},
        {M, "22000", i(5), [] { return gSelectedPictureSlot; }, -1},
        {M, "22000", i(-2), [] { return gSelectedPictureSlot; }, -1},
        {M, "119", i(70000), [] { return gLocationMessageWord; }, 3},
        {M, "110", t("0"), [] { return gWaitForClickAfterTrick; }, 1},
        {M, "20002", i(5), [] { return gPlayerIdentity.name == "YourName" ? 1 : 0; }, 1},
        {M, "20003", i(5), [] { return gPlayerIdentity.initials == "ABC" ? 1 : 0; }, 1},
        {M, "22001", i(5), [] { return gPictureSlotFiles[0].empty() ? 1 : 0; }, 1},
    };
    for (const RefusedValue& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous row left in the same key, so that one bad value is tested at a
        // time. The key is opened after this, which creates it again.
        registry_->DeleteKey(c.key);
        RegistryKey key = Key(c.key);
        // Each kind is written with its own call, since a conversion on the way in would hide the
        // wrong types that the rows are about.
        if (const auto* integer = std::get_if<std::uint32_t>(&c.stored)) {
            key.WriteInteger(c.name, static_cast<std::int32_t>(*integer));
        } else if (const auto* text = std::get_if<std::string>(&c.stored)) {
            key.WriteString(c.name, *text);
        } else {
            key.WriteBinary(c.name, std::get<std::vector<std::uint8_t>>(c.stored));
        }
        ResetEverything();
        Load();
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(PreferencesStoreTest, InRangeEdgesAreKept) {
    RegistryKey program = Key(kProgramKeyPath);
    RegistryKey puppet = Key(kPuppetKeyPath);
    // Most values here sit one step inside a refused one: handicap 5 against 6, speed 0 against
    // -1, volume -1 against -2, picture slot 4 against 5, and bubble time 1 against 0.
    program.WriteInteger("109", 5);
    program.WriteInteger("102", 15);
    program.WriteInteger("1003", 7);  // any non-zero is true
    puppet.WriteInteger("20008", 0);
    puppet.WriteInteger("21002", -1);
    puppet.WriteInteger("22000", 4);
    puppet.WriteInteger("20014", 1);
    Load();
    EXPECT_EQ(gOwnRules.handicap, 5);
    EXPECT_EQ(gOwnRules.gameTo, 15);
    EXPECT_EQ(gOwnRules.needFourForSmudge, 1);
    EXPECT_EQ(gGameDelay, 0);
    EXPECT_EQ(gMusicVolumeIndex, -1);
    EXPECT_EQ(gSelectedPictureSlot, 4);
    EXPECT_EQ(gBubbleDuration, 1);
}

TEST_F(PreferencesStoreTest, TextsAreKeptWithinTheirFields) {
    RegistryKey puppet = Key(kPuppetKeyPath);
    puppet.WriteString("20002", std::string(40, 'n'));
    // 20 characters in 40 bytes: cut to the 15 characters the Windows-1252 field holds.
    puppet.WriteString("20003", "éééééééééééééééééééé");
    // The names 22001 to 22005 stand for slots 0 to 4, so 22002 is checked as
    // gPictureSlotFiles[1].
    puppet.WriteString("22002", std::string(1024, 'p'));
    Load();
    EXPECT_EQ(gPlayerIdentity.name, std::string(31, 'n'));
    EXPECT_EQ(gPlayerIdentity.initials, "ééééééééééééééé");
    EXPECT_EQ(gPictureSlotFiles[1], "");  // a cut path would name another file

    // The setter cuts at 31 bytes, so the 32-byte secret below is one byte longer than anything it
    // would leave to be saved.
    SetLobbyPassword(std::string(40, 'w'));
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, std::string(31, 'w'));
    // A longer protected password is refused whole, not cut.
    puppet.WriteString("20006", ProtectSecret(std::string(32, 'w')));
    Load();
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, "");
}

TEST_F(PreferencesStoreTest, PositionTextsThatDoNotParseFallBack) {
    // A place is exactly three whole numbers joined by commas. A wrong count, letters, a space
    // before or after a number and an empty part are all refused. 99999999999 is beyond the
    // largest 32-bit integer, 2147483647, and is refused too instead of being cut.
    for (const std::string text :
         {"", "1,2", "1,2,3,4", "a,b,c", "1, 2,3", "1,2,3 ", "1,,3", "99999999999,1,1"}) {
        EXPECT_FALSE(ParseScorePadPlace(text).has_value()) << text;
    }
    EXPECT_EQ(ParseScorePadPlace("-3,4,500"), (ScorePadPlace{-3, 4, 500}));
    EXPECT_FALSE(ParseWindowPoint("10;20").has_value());
    EXPECT_EQ(ParseWindowPoint("-10,20"), (WindowPoint{-10, 20}));

    RegistryKey puppet = Key(kPuppetKeyPath);
    // The score pad must be marked as shown, because otherwise 133 is not looked at and the bad
    // text would go untested.
    puppet.WriteBool("104", true);
    puppet.WriteString("133", "top,left,height");
    puppet.WriteString("504", "nowhere");
    LoadedWindowPlaces places = Load();
    EXPECT_TRUE(places.scorePadShown);
    EXPECT_EQ(places.scorePad, ScorePadPlace{});
    // Unlike the score pad, the main window has no default place here. It stays empty, and
    // PlaceMainWindow centres a window without a place.
    EXPECT_FALSE(places.mainWindow.has_value());

    // The text is well formed, but a height of 0 makes the whole place fall back, so the 10,10 is
    // not kept either.
    puppet.WriteString("133", "10,10,0");  // no height to see
    puppet.WriteInteger("504", 5);
    places = Load();
    EXPECT_EQ(places.scorePad, ScorePadPlace{});
    EXPECT_FALSE(places.mainWindow.has_value());

    puppet.WriteBool("104", false);
    puppet.WriteString("133", "1,2,3");
    places = Load();
    EXPECT_FALSE(places.scorePadShown);
    EXPECT_EQ(places.scorePad, ScorePadPlace{});  // not read while the pad stays hidden
}

TEST_F(PreferencesStoreTest, TheMainWindowIsCentredWhenItsPlaceIsOffTheScreen) {
    // The point gives the top first and the left second. Each half is rounded down before
    // subtracting: 600/2 - 481/2 = 300 - 240 = 60 and 800/2 - 641/2 = 400 - 320 = 80. Halving the
    // differences 119 and 159 instead would give 59 and 79.
    EXPECT_EQ(PlaceMainWindow(std::nullopt, 800, 600, 641, 481), (WindowPoint{60, 80}));
    // A top of 700 is below a screen 600 high, so both coordinates are replaced, not just the one
    // that is out. The next row does the same with a left of 801 on a width of 800.
    EXPECT_EQ(PlaceMainWindow(WindowPoint{700, 10}, 800, 600, 640, 480), (WindowPoint{60, 80}));
    EXPECT_EQ(PlaceMainWindow(WindowPoint{10, 801}, 800, 600, 640, 480), (WindowPoint{60, 80}));
    // A place exactly on the far edge still counts as on the screen, and so do the negative
    // coordinates in the row after it.
    EXPECT_EQ(PlaceMainWindow(WindowPoint{600, 800}, 800, 600, 640, 480), (WindowPoint{600, 800}));
    EXPECT_EQ(PlaceMainWindow(WindowPoint{-20, -30}, 800, 600, 640, 480), (WindowPoint{-20, -30}));
    // A window larger than the screen: halves rounded toward zero, then subtracted.
    EXPECT_EQ(PlaceMainWindow(std::nullopt, 801, 601, 1025, 769), (WindowPoint{-84, -112}));
}

TEST_F(PreferencesStoreTest, TheFullScreenQuestionIsAskedOnlyOnAFirstStartOnAnotherDesktop) {
    struct Case {
        int width, height;
        // Empty means that no choice has been stored yet.
        std::optional<bool> stored;
        bool answer;
        bool asked;
        std::uint8_t fullScreen;
    };
    // One matching side is enough to skip the question: 800 by 1024 and 1024 by 600 both go
    // straight to full screen. Where no question is due, the answer is the opposite of the
    // expected result, so using it by mistake would show.
    const Case cases[] = {
        {1024, 768, std::nullopt, true, true, 1},   {1024, 768, std::nullopt, false, true, 0},
        {800, 1024, std::nullopt, false, false, 1}, {1024, 600, std::nullopt, false, false, 1},
        {800, 600, std::nullopt, false, false, 1},  {1024, 768, true, false, false, 1},
        {1024, 768, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(ShouldAskFullScreen(c.width, c.height, c.stored.has_value()), c.asked);
        // Clears the choice of the row before, which would otherwise count as this row's stored
        // choice and keep the question from being asked.
        registry_->DeleteKey(kPuppetKeyPath);
        if (c.stored) Key(kPuppetKeyPath).WriteBool("123", *c.stored);
        int asked = 0;
        LoadPreferences(*registry_, {c.width, c.height, [&] {
                                         ++asked;
                                         return c.answer;
                                     }});
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(gFullScreen, c.fullScreen);
    }
    // A choice kept as text is no choice: asked again.
    Key(kPuppetKeyPath).WriteString("123", "0");
    int asked = 0;
    // The comma expression counts the call and then answers Yes. Were the text "0" read as a No,
    // gFullScreen would end at 0 without a question.
    LoadPreferences(*registry_, {1280, 1024, [&] { return ++asked, true; }});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gFullScreen, 1);
}

TEST_F(PreferencesStoreTest, ChatBubblesFollowTheStoredChoiceOnlyWithTheChatWindow) {
    RegistryKey puppet = Key(kPuppetKeyPath);
    // 20011 holds the choice of bubbles and 20012 whether the chat window is shown. With both off,
    // the load turns bubbles on in both globals in spite of the stored No.
    puppet.WriteBool("20011", false);
    puppet.WriteBool("20012", false);
    Load();
    EXPECT_EQ(gChatInBubbles, 1);
    EXPECT_EQ(gChatInBubblesPref, 1);
    // Only the window value changes. The stored No in 20011 takes effect now, which shows that the
    // first load did not overwrite it.
    puppet.WriteBool("20012", true);
    Load();
    EXPECT_EQ(gChatInBubbles, 0);
    EXPECT_EQ(gChatInBubblesPref, 0);
}

TEST_F(PreferencesStoreTest, ThePlaylistKeepsItsNumericOrderPastTenEntries) {
    // Twelve entries reach the names "10" and "11", which a sort by text would put between "1" and
    // "2".
    for (int n = 0; n < 12; ++n)
        gPlaylistFiles.push_back("/music/song" + std::to_string(n) + ".mp3");
    const std::vector<std::string> twelve = gPlaylistFiles;
    ASSERT_TRUE(SavePreferences(*registry_, {}));
    gPlaylistFiles.clear();
    Reopen();
    Load();
    EXPECT_EQ(gPlaylistFiles, twelve);

    // Written out of order by someone else: still read as "0", "1", ..., "10", "11".
    registry_->DeleteKey("21003");
    RegistryKey key = Key("21003");
    for (int n : {10, 2, 0, 11, 1, 9, 3, 4, 5, 6, 7, 8}) {
        key.WriteString(std::to_string(n), twelve[static_cast<std::size_t>(n)]);
    }
    // A name that is not a number is passed over. The "12" below would be the next entry in line,
    // so it is only its integer type that keeps it out.
    key.WriteString("name", "/music/not-an-entry.mp3");
    key.WriteInteger("12", 5);  // not a path
    Load();
    EXPECT_EQ(gPlaylistFiles, twelve);

    // An empty playlist leaves the key there and empty.
    gPlaylistFiles.clear();
    // The save has to remove the old entries and the two odd values, not merely write nothing, or
    // the next load would bring the old songs back.
    ASSERT_TRUE(SavePreferences(*registry_, {}));
    Reopen();
    EXPECT_TRUE(registry_->KeyExists("21003"));
    EXPECT_TRUE(Key("21003").GetValueNames().empty());
    // The load must replace the list and not add to it, so an entry left in memory has to
    // disappear.
    gPlaylistFiles = {"/left/over.mp3"};
    Load();
    EXPECT_TRUE(gPlaylistFiles.empty());
}

// Opened in binary mode so that the search below sees the bytes just as they are on disk.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(PreferencesStoreTest, TheLobbyPasswordIsNeverKeptInClear) {
    const std::string password = "Sw0rdf1sh-and-Chips";
    SetLobbyPassword(password);
    ASSERT_TRUE(SavePreferences(*registry_, {})) << registry_->SaveMessage();
    // A second save replaces the file and the key stays; look at everything left on disk.
    ASSERT_TRUE(SavePreferences(*registry_, {}));

    int files = 0;
    // XDG_CONFIG_HOME points at this folder, so the walk covers the key file as well as the
    // registry.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(ReadAll(entry.path()).find(password), std::string::npos) << entry.path();
    }
    // An exact count also shows that the second save left no temporary or older copy behind.
    EXPECT_EQ(files, 2);  // the registry and the key
    EXPECT_TRUE(Key(kPuppetKeyPath).ReadString("20006", "").starts_with("v1:"));

    ResetPlayerIdentity();
    Reopen();
    Load();
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, password);

    // A lost key, a changed text or a clear text all give no password.
    RegistryKey puppet = Key(kPuppetKeyPath);
    std::string tampered = puppet.ReadString("20006", "");
    // Flips one bit in the middle. The length and the "v1:" at the front stay as they were, so it
    // is the changed body that gets refused.
    tampered[tampered.size() / 2] ^= 1;
    // In the first round the global still holds the password from the load above, so an empty
    // result means that a refused text clears it and does not leave the old one standing.
    for (const std::string& stored : {tampered, password}) {
        puppet.WriteString("20006", stored);
        Load();
        EXPECT_EQ(gPlayerIdentity.lobbyPassword, "");
    }
    // The refused loads have emptied the global, so the password is set again before saving. This
    // puts a valid protected text in the store, and the missing key file is then the one thing
    // wrong.
    SetLobbyPassword(password);
    ASSERT_TRUE(SavePreferences(*registry_, {}));
    fs::remove(SecretKeyFilePath());
    Load();
    EXPECT_EQ(gPlayerIdentity.lobbyPassword, "");
}

}  // namespace
}  // namespace pallow
