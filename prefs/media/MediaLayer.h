#pragma once
// The media layer: plain functions over one state, global to the program, that start and stop
// the movie services, play the opening movie full screen between a fade to black and a fade
// back, and play one music file at a time at a chosen volume. Its one user is the playlist
// window (TfrmSongs), which creates it, plays the opening movie and routes every music call
// through its lock. While the layer is unavailable (the services could not start) every call
// does nothing, so the program runs without movie and music.
//
//   CreateMediaLayer(kMediaSlotCount, std::make_unique<QtMediaBackend>(),
//                    std::make_unique<OverlayScreenFade>());
//   PlayIntroMovie("/opt/pallow/Quenbrook_Intro.mov");
//   PlayMusicFile("/home/me/song.mp3", true);
//   DestroyMediaLayer();

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "prefs/media/MediaBackend.h"

namespace pallow {

constexpr std::int16_t kMediaSlotCount = 5;
constexpr std::int16_t kDefaultMusicVolume = 75;
constexpr std::int16_t kMinMusicVolume = 25;
constexpr std::int16_t kMaxMusicVolume = 250;
// The fades: 21 steps of 5 percent, each after a pause of 20 ms.
constexpr int kFadeStepPercent = 5;
constexpr int kFadeStepPauseMs = 20;
// The black movie window is up this long before the movie starts.
constexpr int kMovieBlackPauseMs = 100;
// The name of the movie's full-screen window.
inline constexpr const char* kMovieWindowClass = "MOVIEBACKGROUND";

// A movie slot: no part of the program fills one; they are kept, and emptied at the end.
struct MovieSlot {
    std::unique_ptr<MediaMovie> movie;
    bool playing = false;
    std::uint16_t flags = 0;
};

struct MediaLayerState {
    bool Available = false;
    std::unique_ptr<MediaMovie> MusicMovie;  // the current music file, or none
    bool MusicPlaying = false;               // a music movie exists after the last play request
    std::int16_t MusicVolume = kDefaultMusicVolume;
    // The desktop's fade is ready (the one display whose "gamma" the layer keeps).
    bool DesktopGammaSaved = false;
    std::vector<MovieSlot> Slots;
    std::unique_ptr<MediaBackend> Backend;
    std::unique_ptr<ScreenFade> Fade;
};

// The layer's state, for the windows and tests that look at it.
const MediaLayerState& MediaLayer();

// A path from outside (the registry, the playlist, a file list) as a movie may be opened from:
// a full path naming an existing local regular file (links followed), taken whole; none for
// anything else (empty, relative, a folder, a device, a name holding a NUL).
std::optional<std::filesystem::path> LocalMediaFile(std::string_view path);

// Starts the services (StartQuickTime); when they started, readies the desktop's fade, sets
// the music volume to 75 and makes the slot table with every slot empty.
void CreateMediaLayer(std::int16_t slotCount, std::unique_ptr<MediaBackend> backend,
                      std::unique_ptr<ScreenFade> fade);
// Starts the backend's services; the layer is available only when they started.
bool StartQuickTime();
// When available: unavailable from here on, the fade given up, the music movie and every slot's
// movie disposed, the services stopped.
void DestroyMediaLayer();

// The opening movie, full screen between a fade out and a fade in (both only when the desktop's
// fade is ready); returns how it ended, none when the layer is unavailable or the file can't be
// opened as a movie (then nothing fades).
std::optional<MovieEnd> PlayIntroMovie(std::string_view path);
// A path given disposes the current music movie and opens the file; none only stops it. A music
// movie then (re)starts at the layer's volume, from its beginning when `rewind` is set.
void PlayMusicFile(std::string_view path, bool rewind);
void StopMusicMovie();
void DisposeMusicMovie();
// 25 for up to 24, (v / 25) * 25 up to 250, else 250; applied at once to a playing music movie.
void SetMusicVolume(std::int16_t volume);
std::int16_t GetMusicVolume();
bool IsMediaAvailable();
// Readies the desktop's fade once; true when it is ready (before or now).
bool SaveGamma();
// The desktop at `percent` brightness (0 black, 100 as it is); true when applied or when there is
// no fade to apply.
bool FadeScreen(int percent);

}  // namespace pallow
