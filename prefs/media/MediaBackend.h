#pragma once
// The seams of the media layer: what plays movies and music, and what fades the screen. The
// program plays the opening movie with Qt Multimedia and music through SDL2_mixer
// (QtMediaBackend), and fades with a black overlay window (OverlayScreenFade); tests put
// recording fakes here.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace pallow {

// Why the opening movie stopped.
enum class MovieEnd {
    Finished,     // played to its end
    Failed,       // the player reported an error
    Stalled,      // no progress for kMovieStallMs
    MouseButton,  // a mouse button was down (held from the start, or pressed)
    EscapeKey,
    TimeCap,  // its length and kMovieCapSlackMs passed (at most kMovieCapMaxMs)
};

// A music file opened as a movie; it plays until stopped or at its end.
class MediaMovie {
  public:
    virtual ~MediaMovie() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void GoToBeginning() = 0;
    // The layer's volume, 25..250 (256 is full volume).
    virtual void SetVolume(std::int16_t volume) = 0;
};

// The opening movie, opened; played once, full screen, in the steps of PlayIntroMovie.
class IntroMovie {
  public:
    virtual ~IntroMovie() = default;
    // A borderless black window covering the whole screen, the movie centred in it.
    virtual void ShowFullScreen() = 0;
    // Starts the movie and hides the mouse pointer.
    virtual void Start() = 0;
    // Plays until the movie ends one of the ways MovieEnd names.
    virtual MovieEnd WaitForEnd() = 0;
    // Shows the pointer again and stops the movie.
    virtual void Stop() = 0;
    virtual void CloseWindow() = 0;
};

class MediaBackend {
  public:
    virtual ~MediaBackend() = default;
    // Starts the movie and music services; false when they can't run.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // Null when the file can't be opened as a movie. The file is a checked local regular file.
    virtual std::unique_ptr<MediaMovie> OpenMusicMovie(const std::filesystem::path& file) = 0;
    virtual std::unique_ptr<IntroMovie> OpenIntroMovie(const std::filesystem::path& file) = 0;
    // Waits, letting the windows paint.
    virtual void Pause(int milliseconds) = 0;
};

// What stands for the display's gamma ramp: a black overlay over the whole screen whose opacity
// follows the percentage, so nothing of the user's display is changed (nor left changed after a
// crash).
class ScreenFade {
  public:
    virtual ~ScreenFade() = default;
    // Makes ready to fade the desktop; false when there is no screen to fade.
    virtual bool Save() = 0;
    // 100 shows the screen as it is, 0 black; false when it can't be applied.
    virtual bool Apply(int percent) = 0;
};

}  // namespace pallow
