/*
 * Moves the preference globals to and from three registry keys: the program key, the puppet key
 * and the playlist key. Loading reads each value through small helpers that replace a missing,
 * mistyped or out-of-range value with its default, then copies the player's own rules, skills and
 * styles into the set in force. Saving writes the globals together with what the caller supplies
 * in the sources, and rebuilds the playlist key from nothing. Value names are repeated as literals
 * in the load and the save, so the two sides must be changed together.
 */
#include "prefs/PreferencesStore.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/SecretStore.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PictureSlotFiles.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/Playlist.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

namespace {

// Top 50, left 50, height 300. LoadPreferences dereferences the parsed result without a test, so
// this text must stay parseable.
constexpr std::string_view kDefaultScorePadPlace = "50,50,300";

// An integer within [low, high], else the default: a hand-edited or damaged store must not
// hand the game a skill, speed or score it cannot handle.
std::int32_t ReadRanged(const RegistryKey& key, std::string_view name, std::int32_t defaultValue,
                        std::int32_t low, std::int32_t high) {
    // A value outside the range is replaced, not clamped: a game delay stored as 9 with the range
    // 0 to 4 loads as the default 2, not as 4.
    const std::int32_t value = ReadRegistryInt(key, name, defaultValue);
    return value < low || value > high ? defaultValue : value;
}

std::uint8_t ReadFlag(const RegistryKey& key, std::string_view name, bool defaultValue) {
    return ReadRegistryBool(key, name, defaultValue) ? 1 : 0;
}

// Counts are stored as signed 32-bit integers and cast back here, so a large one survives the
// round trip: 3000000000 is written as -1294967296 and read as 3000000000 again. A range check on
// the signed value would break that.
std::uint32_t ReadCount(const RegistryKey& key, std::string_view name) {
    return static_cast<std::uint32_t>(ReadRegistryInt(key, name, 0));
}

// Decimal integers separated by commas, exactly `count` of them.
bool ParseIntegers(std::string_view text, int* out, std::size_t count) {
    // from_chars takes a minus sign but no plus sign or leading space, so "50, 50" fails at the
    // space. A number too large for int fails too. After a failure `out` may be partly filled, and
    // the callers discard it.
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return false;
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, out[i]);
        if (error != std::errc{}) return false;
        at = next;
    }
    // Text left over after the last number is an error: "50,50,300,1" is refused when three
    // numbers are wanted.
    return at == end;
}

// A key that cannot be opened becomes a default-constructed one, so the loaders make the same
// reads in either case and need no branch of their own.
RegistryKey OpenOrNone(RegistryStore& registry, std::string_view path, bool canCreate) {
    return registry.OpenKey(path, canCreate).value_or(RegistryKey{});
}

// The playlist's value names in numeric order; names that are not decimal indexes (the save
// writes no others) are not entries.
std::vector<std::string> PlaylistOrder(const RegistryKey& key) {
    std::vector<std::pair<unsigned long long, std::string>> numbered;
    for (std::string& name : key.GetValueNames()) {
        unsigned long long index = 0;
        const auto [next, error] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The whole name must be digits: "3a" stops before its end and is skipped, as is a number
        // too large for the index type.
        if (name.empty() || error != std::errc{} || next != name.data() + name.size()) continue;
        numbered.emplace_back(index, std::move(name));
    }
    // Sorting by number puts "10" after "9", where text order would put it straight after "1". The
    // stable sort keeps names of equal value, such as "7" and "07", in the order the store listed
    // them.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& entry : numbered) names.push_back(std::move(entry.second));
    return names;
}

void LoadProgramKey(const RegistryKey& key) {
    // Missing until the first save, which writes false; until then each start counts as the first.
    gFirstRun = ReadFlag(key, "150", true);
    gOwnRules.handicap = ReadRanged(key, "109", 0, -5, 5);
    gSoloWon = ReadCount(key, "11007");
    gSoloLost = ReadCount(key, "11008");
    gSoloPlayed = ReadCount(key, "11009");
    gSoloStreak = ReadCount(key, "11010");
    gSoloStreakIsWins = ReadFlag(key, "11011", false);
    gShowNilAnimation = ReadFlag(key, "16101", false);

    // The value names do not follow the array order: 112, 114 and 113 belong to entries 2, 3 and
    // 4. SaveProgramKey uses the same pairing, and changing one side alone would swap two players'
    // skills.
    gOwnSkills[2] = static_cast<std::uint8_t>(ReadRanged(key, "112", 3, 1, 4));
    gOwnSkills[3] = static_cast<std::uint8_t>(ReadRanged(key, "114", 3, 1, 4));
    gOwnSkills[4] = static_cast<std::uint8_t>(ReadRanged(key, "113", 3, 1, 4));
    gOwnStyles[2] = static_cast<std::uint8_t>(ReadRanged(key, "130", 2, 1, 3));
    gOwnStyles[3] = static_cast<std::uint8_t>(ReadRanged(key, "131", 2, 1, 3));
    gOwnStyles[4] = static_cast<std::uint8_t>(ReadRanged(key, "132", 2, 1, 3));

    // The permitted targets are decided by IsValidGameTo instead of a plain range, so this value
    // is read unranged and checked afterwards.
    const std::int32_t gameTo = ReadRegistryInt(key, "102", 11);
    gOwnRules.gameTo = IsValidGameTo(gameTo) ? gameTo : 11;
    gOwnRules.partners = ReadFlag(key, "1001", true);
    gOwnRules.smudgeAllowed = ReadFlag(key, "1002", true);
    gOwnRules.needFourForSmudge = ReadFlag(key, "1003", false);
    gOwnRules.offleading = ReadFlag(key, "1004", false);
    gOwnRules.makeBidToWin = ReadFlag(key, "1005", false);
    gOwnRules.dealerSteal = ReadFlag(key, "1006", false);
    gOwnRules.smudgeWinGame = ReadFlag(key, "1007", false);
    gOwnRules.positiveScoreForSmudge = ReadFlag(key, "1008", false);
    gOwnRules.showPoints = ReadFlag(key, "1009", true);
    gOwnRules.showGamePoints = ReadFlag(key, "1010", true);
}

void LoadIdentity(const RegistryKey& key) {
    SetPlayerName(ReadRegistryString(key, "20002", "YourName"));
    // A password longer than its field was not ours to cut: a shortened one would be wrong.
    const std::string password = UnprotectSecret(ReadRegistryString(key, "20006", ""));
    // The length is tested before the setter, which would otherwise cut the text silently. A
    // password of 32 bytes or more is dropped and the field left empty.
    SetLobbyPassword(password.size() <= kLobbyPasswordMax ? password : std::string());
    SetPlayerInitials(ReadRegistryString(key, "20003", "ABC"));
}

void LoadPictureSlots(const RegistryKey& key) {
    for (std::size_t k = 0; k < kPictureSlotCount; ++k) {
        // The slots use the value names 22001 to 22005, in slot order.
        std::string file = ReadRegistryString(key, std::to_string(22001 + k), "");
        // A cut path would name another file.
        if (file.size() > kPictureSlotFileMax || file.find('\0') != std::string::npos) file.clear();
        gPictureSlotFiles[k] = std::move(file);
    }
    // -1 is both the default and the lowest accepted value, so a stored 5 loads as no selection.
    // The slot's file is not consulted, because a pasted picture has an empty file name.
    gSelectedPictureSlot = static_cast<std::int16_t>(
        ReadRanged(key, "22000", -1, -1, static_cast<std::int32_t>(kPictureSlotCount) - 1));
    gPlayerGender = static_cast<std::uint8_t>(ReadRanged(key, "20018", 1, 1, 2));
}

void LoadPlaylist(RegistryStore& registry) {
    // Cleared first, so the stored list replaces the one in memory instead of being appended to
    // it.
    gPlaylistFiles.clear();
    const RegistryKey key = OpenOrNone(registry, kPlaylistKeyPath, true);
    for (const std::string& name : PlaylistOrder(key)) {
        // Entries that are not text or are empty are left out and the rest close up, so a file's
        // playlist index can be lower than its value name. The next save numbers them afresh from
        // 0.
        if (key.GetDataType(name) != RegistryDataType::Text) continue;
        std::string path = key.ReadString(name, "");
        if (!path.empty()) gPlaylistFiles.push_back(std::move(path));
    }
}

std::string OrDefault(std::string_view file, std::string_view builtIn) {
    return std::string(file.empty() ? builtIn : file);
}

// Writes the player's own rules, skills and styles, not the set in force, so a game played under
// other rules does not overwrite the player's choice. The puppet files, location and view come
// from the sources; LoadPreferences does not read them back.
void SaveProgramKey(RegistryKey& key, const PreferencesSaveSources& sources) {
    key.WriteBool("150", false);
    key.WriteInteger("112", gOwnSkills[2]);
    key.WriteInteger("113", gOwnSkills[4]);
    key.WriteInteger("114", gOwnSkills[3]);
    key.WriteInteger("130", gOwnStyles[2]);
    key.WriteInteger("131", gOwnStyles[3]);
    key.WriteInteger("132", gOwnStyles[4]);
    key.WriteInteger("102", gOwnRules.gameTo);
    key.WriteInteger("109", gOwnRules.handicap);
    key.WriteInteger("11007", static_cast<std::int32_t>(gSoloWon));
    key.WriteInteger("11008", static_cast<std::int32_t>(gSoloLost));
    key.WriteInteger("11009", static_cast<std::int32_t>(gSoloPlayed));
    key.WriteInteger("11010", static_cast<std::int32_t>(gSoloStreak));
    key.WriteBool("11011", gSoloStreakIsWins != 0);
    key.WriteBool("16101", gShowNilAnimation != 0);
    // The name, source and default arrays share one index, seat - 2, and must keep the same length
    // and order.
    for (std::size_t i = 0; i < kSeatPuppetValueNames.size(); ++i) {
        key.WriteString(kSeatPuppetValueNames[i],
                        OrDefault(sources.seatPuppetFiles[i], kDefaultSeatPuppetFiles[i]));
    }
    key.WriteString(kLocationFileValueName, OrDefault(sources.locationFile, kDefaultLocationFile));
    key.WriteInteger(kChosenViewValueName, sources.chosenView);
    key.WriteBool("1001", gOwnRules.partners != 0);
    key.WriteBool("1002", gOwnRules.smudgeAllowed != 0);
    key.WriteBool("1003", gOwnRules.needFourForSmudge != 0);
    key.WriteBool("1004", gOwnRules.offleading != 0);
    key.WriteBool("1005", gOwnRules.makeBidToWin != 0);
    key.WriteBool("1006", gOwnRules.dealerSteal != 0);
    key.WriteBool("1007", gOwnRules.smudgeWinGame != 0);
    key.WriteBool("1008", gOwnRules.positiveScoreForSmudge != 0);
    key.WriteBool("1009", gOwnRules.showPoints != 0);
    key.WriteBool("1010", gOwnRules.showGamePoints != 0);
}

void SavePuppetKey(RegistryKey& key, const PreferencesSaveSources& sources) {
    key.WriteBool("110", gWaitForClickAfterTrick != 0);
    key.WriteBool("134", gFlashScoreboard != 0);
    key.WriteBool("127", gTelepathy != 0);
    key.WriteBool("104", sources.scorePadVisible);
    // Top, left, height: the order ParseScorePadPlace expects. The main window below is written as
    // top, left for ParseWindowPoint.
    key.WriteString("133", std::to_string(sources.scorePad.top) + "," +
                               std::to_string(sources.scorePad.left) + "," +
                               std::to_string(sources.scorePad.height));
    key.WriteString("504", std::to_string(sources.mainWindow.top) + "," +
                               std::to_string(sources.mainWindow.left));
    key.WriteBool("115", gSoundEffects != 0);
    key.WriteBool("116", gTalkingPuppets != 0);
    key.WriteBool("117", gTutor != 0);
    key.WriteBool("118", gDemonstration != 0);
    key.WriteBool("108", gShowStatusMessages != 0);
    key.WriteInteger("119", gLocationMessageWord);
    key.WriteBool("121", gPlayMusic != 0);
    key.WriteBool("122", gUnusedFlag122 != 0);
    key.WriteBool("20010", gBubbleSounds != 0);
    key.WriteBool("20011", gChatInBubbles != 0);
    key.WriteBool("20012", gChatWindowShown != 0);
    key.WriteInteger("20014", gBubbleDuration);
    key.WriteBool("501", gHideLobbyForNewGames != 0);
    key.WriteBool("123", gFullScreen != 0);
    key.WriteBool("11004", gClearScorePadEachGame != 0);
    // While the sources carry the player's own speed, gGameDelay holds a temporary one that must
    // not be stored as the preference.
    key.WriteInteger("20008", sources.ownGameDelay.value_or(gGameDelay));
    key.WriteString("20002", gPlayerIdentity.name);
    // Never the clear text: when it cannot be protected, nothing is kept.
    key.WriteString("20006", ProtectSecret(gPlayerIdentity.lobbyPassword));
    key.WriteString("20003", gPlayerIdentity.initials);
    key.WriteBool("20005", gPlayerIdentity.personaOffered != 0);
    key.WriteString(kPersonaPuppetValueName, OrDefault(PersonaPuppet(), kDefaultPersonaPuppetFile));
    key.WriteBool("21000", gPlayIntroMovie != 0);
    key.WriteBool("20015", gAllowHostLocation != 0);
    key.WriteBool("20009", gShowRulesWhenJoining != 0);
    key.WriteBool(kShowCustomPuppetsValueName, gShowCustomPuppets != 0);
    key.WriteInteger("22000", gSelectedPictureSlot);
    for (std::size_t k = 0; k < kPictureSlotCount; ++k) {
        key.WriteString(std::to_string(22001 + k), gPictureSlotFiles[k]);
    }
    key.WriteInteger("20018", gPlayerGender);
    // Records only whether a song is current, not which one.
    key.WriteBool("21005", gCurrentSong >= 0);
    // An index outside 0 to 9 is stored as -1, the load's value for no checked volume item.
    key.WriteInteger("21002",
                     gMusicVolumeIndex >= 0 && gMusicVolumeIndex <= 9 ? gMusicVolumeIndex : -1);
}

}  // namespace

std::int32_t ReadRegistryInt(const RegistryKey& key, std::string_view name,
                             std::int32_t defaultValue) {
    return key.ReadInteger(name, defaultValue);
}

bool ReadRegistryBool(const RegistryKey& key, std::string_view name, bool defaultValue) {
    return key.ReadBool(name, defaultValue);
}

std::string ReadRegistryString(const RegistryKey& key, std::string_view name,
                               std::string_view defaultValue) {
    return key.ReadString(name, defaultValue);
}

bool ShouldAskFullScreen(int desktopWidth, int desktopHeight, bool fullScreenStored) {
    // One matching dimension is enough to skip the question: a 1920 x 1080 desktop is asked, a
    // 1280 x 600 one is not.
    return !fullScreenStored && desktopWidth != kFullScreenWidth &&
           desktopHeight != kFullScreenHeight;
}

WindowPoint PlaceMainWindow(const std::optional<WindowPoint>& kept, int screenWidth,
                            int screenHeight, int windowWidth, int windowHeight) {
    // The kept place is judged by its top-left corner alone; the window may still reach past the
    // right or bottom edge. A top of 700 is given up on a screen 600 high.
    if (kept && screenHeight >= kept->top && screenWidth >= kept->left) return *kept;
    // An 800 x 600 window on a 1024 x 768 screen gets top 384 - 300 = 84 and left 512 - 400 = 112.
    // A window larger than the screen gets negative values, which centre it with its edges
    // outside.
    return WindowPoint{screenHeight / 2 - windowHeight / 2, screenWidth / 2 - windowWidth / 2};
}

std::optional<ScorePadPlace> ParseScorePadPlace(std::string_view text) {
    int numbers[3] = {};
    if (!ParseIntegers(text, numbers, 3)) return std::nullopt;
    // Checks the form only, so a zero or negative height passes here and is caught by
    // LoadPreferences.
    return ScorePadPlace{numbers[0], numbers[1], numbers[2]};
}

std::optional<WindowPoint> ParseWindowPoint(std::string_view text) {
    int numbers[2] = {};
    if (!ParseIntegers(text, numbers, 2)) return std::nullopt;
    return WindowPoint{numbers[0], numbers[1]};
}

LoadedWindowPlaces LoadPreferences(RegistryStore& registry, const PreferencesLoadContext& context) {
    LoadedWindowPlaces places;

    LoadProgramKey(OpenOrNone(registry, kProgramKeyPath, false));
    // The copies must come after LoadProgramKey, which fills the own set. The memcpy calls take
    // their size from the destination, so each own array must be at least as large and have the
    // same element type.
    CopyRules(gOwnRules, gRules);
    std::memcpy(gSkills, gOwnSkills, sizeof gSkills);
    std::memcpy(gStyles, gOwnStyles, sizeof gStyles);

    const RegistryKey key = OpenOrNone(registry, kPuppetKeyPath, false);
    // A choice stored with another type is no choice: the question is asked again.
    const bool fullScreenStored = key.GetDataType("123") == RegistryDataType::Integer;
    // With nothing stored this gives 1, which stands if the question is not asked. If it is asked,
    // the answer replaces it, and a missing callback counts as No.
    gFullScreen = ReadFlag(key, "123", true);
    if (ShouldAskFullScreen(context.desktopWidth, context.desktopHeight, fullScreenStored)) {
        gFullScreen = context.askFullScreen && context.askFullScreen() ? 1 : 0;
    }

    gWaitForClickAfterTrick = ReadFlag(key, "110", true);
    gFlashScoreboard = ReadFlag(key, "134", true);
    gTelepathy = ReadFlag(key, "127", false);
    // The place is read only for a pad that was visible; otherwise the result keeps the struct's
    // own defaults.
    places.scorePadShown = ReadRegistryBool(key, "104", false);
    if (places.scorePadShown) {
        auto place = ParseScorePadPlace(ReadRegistryString(key, "133", kDefaultScorePadPlace));
        // A pad of no height could not be seen or grabbed.
        if (!place || place->height <= 0) place = ParseScorePadPlace(kDefaultScorePadPlace);
        places.scorePad = *place;
    }
    // A missing or mistyped value leaves mainWindow empty, and so does text that does not parse;
    // PlaceMainWindow then centres the window.
    if (key.GetDataType("504") == RegistryDataType::Text) {
        places.mainWindow = ParseWindowPoint(key.ReadString("504", ""));
    }

    gSoundEffects = ReadFlag(key, "115", true);
    gTalkingPuppets = ReadFlag(key, "116", true);
    gTutor = ReadFlag(key, "117", false);
    // Set outright; the value stored under "118" is not read.
    gDemonstration = 0;
    gShowStatusMessages = ReadFlag(key, "108", true);
    // The limits are those of the 16-bit global, so the cast cannot change the number.
    gLocationMessageWord = static_cast<std::int16_t>(
        ReadRanged(key, "119", 3, std::numeric_limits<std::int16_t>::min(),
                   std::numeric_limits<std::int16_t>::max()));
    gPlayMusic = ReadFlag(key, "121", true);
    gUnusedFlag122 = ReadFlag(key, "122", false);
    gBubbleSounds = ReadFlag(key, "20010", true);
    gChatWindowShown = ReadFlag(key, "20012", false);
    // Needs gChatWindowShown, so it has to follow that read. With the chat window hidden, a stored
    // "20011" of false is ignored and both this flag and the preference below become 1.
    gChatInBubbles = gChatWindowShown != 0 ? ReadFlag(key, "20011", true) : 1;
    gChatInBubblesPref = gChatInBubbles;

    // The lower limit of 1 keeps out zero and negative durations; either loads as 270.
    gBubbleDuration = static_cast<std::int16_t>(
        ReadRanged(key, "20014", 270, 1, std::numeric_limits<std::int16_t>::max()));
    gHideLobbyForNewGames = ReadFlag(key, "501", false);
    gClearScorePadEachGame = ReadFlag(key, "11004", false);
    gGameDelay = static_cast<std::int16_t>(ReadRanged(key, "20008", 2, 0, 4));
    LoadIdentity(key);
    gPlayerIdentity.personaOffered = ReadFlag(key, "20005", false);
    gPlayIntroMovie = ReadFlag(key, "21000", true);
    gAllowHostLocation = ReadFlag(key, "20015", true);
    gMusicVolumeIndex = static_cast<std::int16_t>(ReadRanged(key, "21002", 5, -1, 9));
    gShowRulesWhenJoining = ReadFlag(key, "20009", true);
    gShowCustomPuppets = ReadFlag(key, kShowCustomPuppetsValueName, true);

    LoadPictureSlots(key);
    LoadPlaylist(registry);
    return places;
}

bool SavePreferences(RegistryStore& registry, const PreferencesSaveSources& sources) {
    // Each key is opened, and created if need be, on its own: one that cannot be opened is passed
    // over and the others are still written. The result comes from the final Save alone.
    if (auto program = registry.OpenKey(kProgramKeyPath, true)) SaveProgramKey(*program, sources);
    if (auto puppet = registry.OpenKey(kPuppetKeyPath, true)) SavePuppetKey(*puppet, sources);

    // Deleting first removes entries beyond the new end. If five files were stored and three
    // remain, "3" and "4" would otherwise come back at the next load.
    registry.DeleteKey(kPlaylistKeyPath);
    if (auto playlist = registry.OpenKey(kPlaylistKeyPath, true)) {
        for (std::size_t i = 0; i < gPlaylistFiles.size(); ++i) {
            // Names are plain indexes from "0", the form PlaylistOrder accepts and sorts by.
            playlist->WriteString(std::to_string(i), gPlaylistFiles[i]);
        }
    }
    return registry.Save();
}

}  // namespace pallow
