/*
 * Connects the media layer to real playback and to the screen. Music files become MusicStream
 * objects behind a thin adapter, the opening movie is handed to QtIntroMovie, and a pause runs a
 * nested event loop. The fade is a separate black window whose opacity rises as the percentage
 * falls.
 */
#include "prefs/media/DesktopMediaBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <string>

#include "platform/MusicStream.h"
#include "prefs/media/IntroMoviePlayer.h"

namespace pallow {

namespace {

// Owns its stream, so destroying the movie destroys the stream too.
class StreamMusicMovie final : public MediaMovie {
  public:
    explicit StreamMusicMovie(std::unique_ptr<MusicStream> stream) : stream_(std::move(stream)) {}
    void Start() override { stream_->Start(); }
    void Stop() override { stream_->Stop(); }
    void GoToBeginning() override { stream_->Rewind(); }
    void SetVolume(std::int16_t volume) override { stream_->SetVolume(volume); }

  private:
    std::unique_ptr<MusicStream> stream_;
};

}  // namespace

// Looks for a media plugin file in the "multimedia" folder of each Qt library path; a folder that
// doesn't exist simply lists nothing.
bool DesktopMediaBackend::Start() {
    // A player made here to ask would load Qt Multimedia's backend at every start, a good part
    // of the start-up, though the movie may not play at all: it is enough that a backend is
    // installed. Opening the movie makes the player, and asks it.
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir plugins(folder + QStringLiteral("/multimedia"));
        if (!plugins.entryList({QStringLiteral("*mediaplugin*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

std::unique_ptr<MediaMovie> DesktopMediaBackend::OpenMusicMovie(const std::filesystem::path& file) {
    // The message stays here: callers learn of a failure only through the null result.
    std::string error;
    auto stream = MusicStream::Open(file.string(), error);
    if (!stream) return nullptr;
    return std::make_unique<StreamMusicMovie>(std::move(stream));
}

std::unique_ptr<IntroMovie> DesktopMediaBackend::OpenIntroMovie(const std::filesystem::path& file) {
    return QtIntroMovie::Open(file);
}

void DesktopMediaBackend::Pause(int milliseconds) {
    // Events go on being handled during the pause, input and timers included, so other code of the
    // program can run before this returns. A negative time counts as 0.
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

OverlayScreenFade::OverlayScreenFade() : overlay_(std::make_unique<QWidget>()) {
    overlay_->setObjectName("ScreenFade");
    // Input passes through to the windows below and the overlay never takes the focus, so a fade
    // doesn't disturb the active window.
    overlay_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                             Qt::Tool);
    overlay_->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette black = overlay_->palette();
    black.setColor(QPalette::Window, Qt::black);
    overlay_->setPalette(black);
    overlay_->setAutoFillBackground(true);
}

OverlayScreenFade::~OverlayScreenFade() = default;

// Nothing is stored, as the display itself is never changed; a screen to cover is enough.
bool OverlayScreenFade::Save() { return QGuiApplication::primaryScreen() != nullptr; }

bool OverlayScreenFade::Apply(int percent) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    // Out of range values are pulled in first: 130 becomes 100 and hides the overlay, while 75
    // gives an opacity of 0.25 and 0 gives full black.
    const int clamped = std::clamp(percent, 0, 100);
    if (clamped == 100) {
        overlay_->hide();
        return true;
    }
    // Read again at each step, so the overlay follows a primary screen that has changed.
    overlay_->setGeometry(screen->geometry());
    overlay_->setWindowOpacity(1.0 - clamped / 100.0);
    overlay_->show();
    overlay_->raise();
    return true;
}

}  // namespace pallow
