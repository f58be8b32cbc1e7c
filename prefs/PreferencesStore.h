#pragma once
// The preferences between runs: every preference global, the rules, the computer players'
// skills and styles, the solo record, the identity, the playlist and the picture slots, kept in
// the current user's registry. Loaded once at table start-up, saved once when the main window
// closes and before another program is started; nothing writes them in between.
//
//   PreferencesLoadContext context{desktopWidth, desktopHeight, [] { return AskYesNo(...); }};
//   const LoadedWindowPlaces places = LoadPreferences(CurrentUserRegistry(), context);
//   ...
//   SavePreferences(CurrentUserRegistry(), sources);

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"
#include "prefs/PlugInSettings.h"

namespace pallow {

inline constexpr std::string_view kProgramKeyPath = "Software\\Quenbrook\\Pallow\\1.0";
inline constexpr std::string_view kPuppetKeyPath = "Software\\Quenbrook\\Mumkins\\1.0";
inline constexpr std::string_view kPlaylistKeyPath = "21003";

inline constexpr std::string_view kFullScreenQuestion =
    "This program runs best in full screen mode, which will temporarily change your monitor's "
    "resolution.  You can always change this option later in your preferences.  Run in full "
    "screen mode?";

// The size of the full-screen scene.
constexpr int kFullScreenWidth = 800;
constexpr int kFullScreenHeight = 600;

struct WindowPoint {
    int top = 0;
    int left = 0;
    bool operator==(const WindowPoint&) const = default;
};

// The score pad window's place; its width is not kept.
struct ScorePadPlace {
    int top = 50;
    int left = 50;
    int height = 300;
    bool operator==(const ScorePadPlace&) const = default;
};

// What the windows need from the load, for the windows to apply themselves.
struct LoadedWindowPlaces {
    bool scorePadShown = false;
    ScorePadPlace scorePad;                 // meaningful when scorePadShown
    std::optional<WindowPoint> mainWindow;  // none when no usable place was kept
};

struct PreferencesLoadContext {
    // The user's own display mode.
    int desktopWidth = 0;
    int desktopHeight = 0;
    // Shows kFullScreenQuestion with Yes and No; called only when ShouldAskFullScreen holds.
    // True for Yes. Without it the answer is No.
    std::function<bool()> askFullScreen;
};

// What the save takes from the layers that own it at the moment of saving.
struct PreferencesSaveSources {
    // The puppet plug-in files of seats 2, 3 and 4 (index = seat - 2), the location file and its
    // chosen view. An empty file name is saved as the built-in default.
    std::array<std::string, 3> seatPuppetFiles;
    std::string locationFile;
    std::int32_t chosenView = kDefaultChosenView;
    bool scorePadVisible = false;
    ScorePadPlace scorePad;
    WindowPoint mainWindow;
    // The player's own game speed when gGameDelay does not hold it (play-for-me runs at its own
    // speed and keeps the player's aside); none saves gGameDelay.
    std::optional<std::int16_t> ownGameDelay;
};

// The stored integer, or `defaultValue` when the value is missing or holds another type.
std::int32_t ReadRegistryInt(const RegistryKey& key, std::string_view name,
                             std::int32_t defaultValue);
// The stored integer as a flag, non-zero being true; `defaultValue` as ReadRegistryInt.
bool ReadRegistryBool(const RegistryKey& key, std::string_view name, bool defaultValue);
// The stored text, or `defaultValue` when the value is missing or holds another type.
std::string ReadRegistryString(const RegistryKey& key, std::string_view name,
                               std::string_view defaultValue);

// The full-screen question is asked on a first start (no full-screen choice stored) on a
// desktop whose width is not 800 and whose height is not 600.
bool ShouldAskFullScreen(int desktopWidth, int desktopHeight, bool fullScreenStored);

// Where the main window goes: the kept place, unless there is none or the screen (after the
// switch to full screen, when made) ends above its top or left of its left; then centred.
WindowPoint PlaceMainWindow(const std::optional<WindowPoint>& kept, int screenWidth,
                            int screenHeight, int windowWidth, int windowHeight);

// Reads every preference into its global, with its default when missing, of another type or out
// of its range; copies the player's own rules, skills and styles into those in force; replaces
// the playlist with the stored one. Demonstration mode is always off afterwards. The music
// volume (gMusicVolumeIndex), the full-screen mode (gFullScreen) and the returned places are the
// windows' to apply.
LoadedWindowPlaces LoadPreferences(RegistryStore& registry, const PreferencesLoadContext& context);

// Writes everything and saves the store. False when the store could not be saved (its
// SaveMessage says why).
bool SavePreferences(RegistryStore& registry, const PreferencesSaveSources& sources);

// "%d,%d,%d" / "%d,%d": decimal integers separated by commas, nothing else.
std::optional<ScorePadPlace> ParseScorePadPlace(std::string_view text);
std::optional<WindowPoint> ParseWindowPoint(std::string_view text);

}  // namespace pallow
