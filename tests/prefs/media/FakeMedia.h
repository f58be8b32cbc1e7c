/*
 * Lets tests check the exact order of media and fade calls without playing or dimming anything. A
 * test owns one MediaLog and hands it to both factories; the backend passes the same reference to
 * the movies it opens, so calls of backend, movies and fade interleave in a single list. The
 * failure flags are read at the moment of the call and can be switched between two calls. The log
 * has to outlive the fakes, because the movie destructors write to it as well.
 */
#pragma once
// A recording media backend and screen fade: every call lands in one shared log, in order.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "prefs/media/MediaBackend.h"

namespace pallow::testing {

// The fakes hold references to this object, so assigning MediaLog{} to it resets flags and lists
// while those references stay valid.
struct MediaLog {
    std::vector<std::string> calls;
    bool startFails = false;
    bool fadeSaveFails = false;
    bool openFails = false;
    MovieEnd movieEnd = MovieEnd::Finished;
    // Goes up in the music movie's constructor and down in its destructor, so 1 after a change of
    // song shows that the old movie is gone. Intro movies are not counted.
    int liveMusicMovies = 0;
    std::vector<std::string> opened;  // files opened, music and movie
};

class FakeMusicMovie final : public MediaMovie {
  public:
    explicit FakeMusicMovie(MediaLog& log) : log_(log) { ++log_.liveMusicMovies; }
    ~FakeMusicMovie() override {
        --log_.liveMusicMovies;
        log_.calls.push_back("music dispose");
    }
    void Start() override { log_.calls.push_back("music start"); }
    void Stop() override { log_.calls.push_back("music stop"); }
    void GoToBeginning() override { log_.calls.push_back("music rewind"); }
    void SetVolume(std::int16_t volume) override {
        log_.calls.push_back("music volume " + std::to_string(volume));
    }

  private:
    MediaLog& log_;
};

class FakeIntroMovie final : public IntroMovie {
  public:
    explicit FakeIntroMovie(MediaLog& log) : log_(log) {}
    ~FakeIntroMovie() override { log_.calls.push_back("movie dispose"); }
    void ShowFullScreen() override { log_.calls.push_back("movie window"); }
    void Start() override { log_.calls.push_back("movie start"); }
    MovieEnd WaitForEnd() override {
        log_.calls.push_back("movie wait");
        return log_.movieEnd;
    }
    void Stop() override { log_.calls.push_back("movie stop"); }
    void CloseWindow() override { log_.calls.push_back("movie close"); }

  private:
    MediaLog& log_;
};

class FakeBackend final : public MediaBackend {
  public:
    explicit FakeBackend(MediaLog& log) : log_(log) {}
    bool Start() override {
        log_.calls.push_back("start");
        return !log_.startFails;
    }
    void Stop() override { log_.calls.push_back("stop"); }
    std::unique_ptr<MediaMovie> OpenMusicMovie(const std::filesystem::path& file) override {
        log_.calls.push_back("music open");
        log_.opened.push_back(file.string());
        // Checked after logging, so a refused open still leaves its call and its path in the log.
        if (log_.openFails) return nullptr;
        return std::make_unique<FakeMusicMovie>(log_);
    }
    std::unique_ptr<IntroMovie> OpenIntroMovie(const std::filesystem::path& file) override {
        log_.calls.push_back("movie open");
        log_.opened.push_back(file.string());
        if (log_.openFails) return nullptr;
        return std::make_unique<FakeIntroMovie>(log_);
    }
    // Only notes the length and returns at once, which keeps a long fade instant in tests.
    void Pause(int milliseconds) override {
        log_.calls.push_back("pause " + std::to_string(milliseconds));
    }

  private:
    MediaLog& log_;
};

class FakeFade final : public ScreenFade {
  public:
    explicit FakeFade(MediaLog& log) : log_(log) {}
    bool Save() override {
        log_.calls.push_back("save gamma");
        return !log_.fadeSaveFails;
    }
    bool Apply(int percent) override {
        log_.calls.push_back("fade " + std::to_string(percent));
        return true;
    }

  private:
    MediaLog& log_;
};

inline std::unique_ptr<MediaBackend> MakeFakeBackend(MediaLog& log) {
    return std::make_unique<FakeBackend>(log);
}
inline std::unique_ptr<ScreenFade> MakeFakeFade(MediaLog& log) {
    return std::make_unique<FakeFade>(log);
}

}  // namespace pallow::testing
