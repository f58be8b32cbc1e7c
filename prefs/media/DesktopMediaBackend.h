#pragma once
// The media layer's backend in the program: the opening movie on Qt Multimedia (QtIntroMovie),
// music through SDL2_mixer's music stream on the sound effects' device (MusicStream), and the
// screen fade as a black overlay window over the whole screen.

#include <QWidget>
#include <memory>

#include "prefs/media/MediaBackend.h"

namespace pallow {

class DesktopMediaBackend final : public MediaBackend {
  public:
    // True when a backend of Qt Multimedia is installed.
    bool Start() override;
    void Stop() override {}
    std::unique_ptr<MediaMovie> OpenMusicMovie(const std::filesystem::path& file) override;
    std::unique_ptr<IntroMovie> OpenIntroMovie(const std::filesystem::path& file) override;
    void Pause(int milliseconds) override;
};

class OverlayScreenFade final : public ScreenFade {
  public:
    OverlayScreenFade();
    ~OverlayScreenFade() override;
    bool Save() override;
    bool Apply(int percent) override;
    // The overlay window (hidden at 100 percent).
    QWidget& Overlay() { return *overlay_; }

  private:
    std::unique_ptr<QWidget> overlay_;
};

}  // namespace pallow
