/*
 * Keeps one global state, gMedia, through which the free functions drive a backend and a screen
 * fade. CreateMediaLayer fills it and DestroyMediaLayer resets it. Available guards the use of the
 * backend, and DesktopGammaSaved guards the use of the fade. At most one music movie is held, and
 * it survives a stop until it is disposed or replaced.
 */
#include "prefs/media/MediaLayer.h"

#include <system_error>

namespace pallow {

namespace {

MediaLayerState gMedia;

void FadeInSteps(int from, int to) {
    const int step = from < to ? kFadeStepPercent : -kFadeStepPercent;
    // Both ends are applied, so 100 to 0 takes 21 steps and at least 420 ms. The loop ends on
    // equality only: the distance must be a multiple of kFadeStepPercent.
    for (int percent = from;; percent += step) {
        gMedia.Backend->Pause(kFadeStepPauseMs);
        FadeScreen(percent);
        if (percent == to) break;
    }
}

}  // namespace

const MediaLayerState& MediaLayer() { return gMedia; }

std::optional<std::filesystem::path> LocalMediaFile(std::string_view path) {
    // The system calls end a name at its first NUL, so a different, shorter path would be checked.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::filesystem::path file(path);
    if (!file.is_absolute()) return std::nullopt;
    // With an error code, a missing or unreadable path gives false and doesn't throw.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || error) return std::nullopt;
    return file;
}

void CreateMediaLayer(std::int16_t slotCount, std::unique_ptr<MediaBackend> backend,
                      std::unique_ptr<ScreenFade> fade) {
    // An earlier layer is stopped through its own backend before that backend is replaced.
    DestroyMediaLayer();
    gMedia.Backend = std::move(backend);
    gMedia.Fade = std::move(fade);
    if (StartQuickTime()) SaveGamma();
    SetMusicVolume(kDefaultMusicVolume);
    gMedia.Slots.resize(slotCount > 0 ? static_cast<std::size_t>(slotCount) : 0);
}

bool StartQuickTime() {
    gMedia.Available = gMedia.Backend != nullptr && gMedia.Backend->Start();
    return gMedia.Available;
}

void DestroyMediaLayer() {
    if (gMedia.Available) {
        // Must come before Available is cleared, since disposing does nothing on an unavailable
        // layer, and before the backend's services stop.
        DisposeMusicMovie();
        gMedia.Available = false;
        gMedia.DesktopGammaSaved = false;
        for (MovieSlot& slot : gMedia.Slots) slot = MovieSlot{};
        gMedia.Backend->Stop();
    }
    // Runs for an unavailable layer too; it frees the backend and the fade and puts the volume
    // back to its default.
    gMedia = MediaLayerState{};
}

std::optional<MovieEnd> PlayIntroMovie(std::string_view path) {
    if (!gMedia.Available) return std::nullopt;
    const auto file = LocalMediaFile(path);
    if (!file) return std::nullopt;
    std::unique_ptr<IntroMovie> movie = gMedia.Backend->OpenIntroMovie(*file);
    if (!movie) return std::nullopt;
    // Read once, so the fade back matches the fade out.
    const bool fades = gMedia.DesktopGammaSaved;
    if (fades) FadeInSteps(100, 0);
    movie->ShowFullScreen();
    gMedia.Backend->Pause(kMovieBlackPauseMs);
    // The overlay goes: the black movie window is what shows.
    FadeScreen(100);
    movie->Start();
    const MovieEnd end = movie->WaitForEnd();
    movie->Stop();
    // Black again before the window closes, so the desktop doesn't flash up at full brightness
    // ahead of the fade in.
    FadeScreen(0);
    movie->CloseWindow();
    if (fades) FadeInSteps(0, 100);
    return end;
}

void PlayMusicFile(std::string_view path, bool rewind) {
    // An empty path keeps the movie, so the code below starts it again: from its beginning with
    // rewind set, otherwise without repositioning it. If a new file can't be opened, no movie is
    // left and MusicPlaying becomes false.
    if (!path.empty())
        DisposeMusicMovie();
    else
        StopMusicMovie();
    if (gMedia.Available && !gMedia.MusicMovie && !path.empty()) {
        // A file that is no local regular file is one that can't be opened.
        if (const auto file = LocalMediaFile(path))
            gMedia.MusicMovie = gMedia.Backend->OpenMusicMovie(*file);
    }
    if (gMedia.MusicMovie) {
        if (rewind) gMedia.MusicMovie->GoToBeginning();
        gMedia.MusicMovie->SetVolume(gMedia.MusicVolume);
        gMedia.MusicMovie->Start();
    }
    gMedia.MusicPlaying = gMedia.MusicMovie != nullptr;
}

void StopMusicMovie() {
    if (!gMedia.Available || !gMedia.MusicMovie) return;
    gMedia.MusicMovie->Stop();
    gMedia.MusicPlaying = false;
}

void DisposeMusicMovie() {
    StopMusicMovie();
    if (gMedia.Available) gMedia.MusicMovie.reset();
}

void SetMusicVolume(std::int16_t volume) {
    if (volume <= kMinMusicVolume - 1)
        gMedia.MusicVolume = kMinMusicVolume;
    else if (volume <= kMaxMusicVolume)
        gMedia.MusicVolume = static_cast<std::int16_t>(volume / 25 * 25);
    else
        gMedia.MusicVolume = kMaxMusicVolume;
    // A stopped movie isn't touched; PlayMusicFile sets the volume before each start.
    if (gMedia.MusicMovie && gMedia.MusicPlaying) gMedia.MusicMovie->SetVolume(gMedia.MusicVolume);
}

std::int16_t GetMusicVolume() { return gMedia.MusicVolume; }

bool IsMediaAvailable() { return gMedia.Available; }

bool SaveGamma() {
    if (gMedia.DesktopGammaSaved) return true;
    gMedia.DesktopGammaSaved = gMedia.Fade != nullptr && gMedia.Fade->Save();
    return gMedia.DesktopGammaSaved;
}

bool FadeScreen(int percent) {
    if (!gMedia.DesktopGammaSaved) return true;
    // Fade can't be null here, as SaveGamma sets the flag only when there is one.
    return gMedia.Fade->Apply(percent);
}

}  // namespace pallow
