#pragma once
// The opening movie on Qt Multimedia (its GStreamer backend): a frameless black window covering
// the whole screen, "MOVIEBACKGROUND", shows the movie's frames centred, and the movie's sound
// plays on the default output (or nowhere when there is none). The wait for its end is a nested
// event loop that ends on the movie's end, an error, a stall, a mouse button, Esc or the time cap.

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "prefs/media/MediaBackend.h"
#include "prefs/media/MovieWatch.h"

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

namespace pallow {

// The movie's full-screen window.
class MovieWindow : public QWidget {
  public:
    MovieWindow();
    void ShowFrame(const QImage& frame);
    // The frame shown last, and how many were shown.
    const QImage& Frame() const { return frame_; }
    int FramesShown() const { return framesShown_; }
    // Where the frame stands: centred, by halves rounded toward zero.
    QPoint FramePlace() const;
    // A mouse press or Esc on the window.
    std::function<void(MovieEnd)> onInput;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QImage frame_;
    int framesShown_ = 0;
};

class QtIntroMovie final : public IntroMovie {
  public:
    // Waits (at most kMovieOpenMs) until the player has read the file; null when it is not a
    // movie it can play.
    static std::unique_ptr<QtIntroMovie> Open(const std::filesystem::path& file);
    ~QtIntroMovie() override;

    void ShowFullScreen() override;
    void Start() override;
    MovieEnd WaitForEnd() override;
    void Stop() override;
    void CloseWindow() override;

    // The window while it is up (null before ShowFullScreen and after CloseWindow).
    MovieWindow* Window() const { return window_.get(); }

  private:
    QtIntroMovie();
    void Ended(MovieEnd end);
    std::optional<MovieEnd> Poll();

    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<MovieWindow> window_;
    QElapsedTimer clock_;
    std::optional<MovieWatch> watch_;
    std::optional<MovieEnd> end_;
    std::function<void()> wake_;  // ends the running wait
};

constexpr int kMovieOpenMs = 5000;
// How often the wait looks at the mouse buttons and the clock.
constexpr int kMoviePollMs = 50;

}  // namespace pallow
