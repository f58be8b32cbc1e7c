/*
 * Plays one movie in a black full-screen window and reports why it ended. Open blocks until the
 * player has read the file, then ShowFullScreen, Start, WaitForEnd, Stop and CloseWindow follow in
 * that order. The player's signals, the window's input and the periodic Poll all report to Ended,
 * which keeps the first reason in end_ and wakes the waiting loop. Frames travel from the video
 * sink to the window, which paints the latest one.
 */
#include "prefs/media/IntroMoviePlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "prefs/media/MediaLayer.h"

namespace pallow {

// --- The window ----------------------------------------------------------------------------------

MovieWindow::MovieWindow() {
    setObjectName(kMovieWindowClass);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Qt no longer clears the background, so paintEvent must fill the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void MovieWindow::ShowFrame(const QImage& frame) {
    frame_ = frame;
    // Counts frames handed in, not painted: update() only schedules a paint, so a newer frame can
    // replace this one first.
    ++framesShown_;
    update();
}

QPoint MovieWindow::FramePlace() const {
    // A 641 wide frame in a 1920 wide window starts at 960 - 320 = 640. A frame larger than the
    // window gets a negative place and is cropped at the edges, since it is never scaled.
    return {width() / 2 - frame_.width() / 2, height() / 2 - frame_.height() / 2};
}

void MovieWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!frame_.isNull()) p.drawImage(FramePlace(), frame_);
}

void MovieWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onInput) onInput(MovieEnd::MouseButton);
}

void MovieWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (onInput) onInput(MovieEnd::EscapeKey);
}

// --- The movie -----------------------------------------------------------------------------------

QtIntroMovie::QtIntroMovie()
    : player_(std::make_unique<QMediaPlayer>()),
      audio_(std::make_unique<QAudioOutput>()),
      sink_(std::make_unique<QVideoSink>()) {
    player_->setAudioOutput(audio_.get());
    player_->setVideoSink(sink_.get());
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
        // Frames arriving before ShowFullScreen or after CloseWindow have no window and are
        // dropped.
        if (!window_ || !frame.isValid()) return;
        const QImage image = frame.toImage();
        if (!image.isNull()) window_->ShowFrame(image);
    });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged,
                     [this](QMediaPlayer::MediaStatus status) {
                         // watch_ is empty until Start, so status changes while the file loads
                         // can't end the movie.
                         if (!watch_) return;
                         if (status == QMediaPlayer::EndOfMedia) Ended(MovieEnd::Finished);
                         if (status == QMediaPlayer::InvalidMedia) Ended(MovieEnd::Failed);
                     });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred,
                     [this](QMediaPlayer::Error, const QString&) {
                         if (watch_) Ended(MovieEnd::Failed);
                     });
    QObject::connect(player_.get(), &QMediaPlayer::positionChanged, [this](qint64 position) {
        // Measured on clock_, the same clock Poll passes to Check; the stall rule compares the two
        // times.
        if (watch_) watch_->PositionSeen(clock_.elapsed(), position);
    });
    QObject::connect(player_.get(), &QMediaPlayer::durationChanged, [this](qint64 duration) {
        if (watch_) watch_->DurationKnown(duration);
    });
}

QtIntroMovie::~QtIntroMovie() {
    // The player goes before its outputs.
    player_.reset();
}

std::unique_ptr<QtIntroMovie> QtIntroMovie::Open(const std::filesystem::path& file) {
    std::unique_ptr<QtIntroMovie> movie(new QtIntroMovie());
    QMediaPlayer& player = *movie->player_;
    if (!player.isAvailable()) return nullptr;
    QEventLoop loop;
    bool failed = false;
    // Runs on each status change and once by hand below; statuses other than these three mean the
    // file is still loading.
    const auto settle = [&] {
        switch (player.mediaStatus()) {
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferedMedia:
                loop.quit();
                break;
            case QMediaPlayer::InvalidMedia:
                failed = true;
                loop.quit();
                break;
            default:
                break;
        }
    };
    // Connected before setSource, so a status or error reported during that call isn't missed.
    const auto statusLink = QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, settle);
    const auto errorLink = QObject::connect(&player, &QMediaPlayer::errorOccurred, [&] {
        failed = true;
        loop.quit();
    });
    // Only ever a local file, never an address made from text.
    player.setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // With the loop as its context, the timer can't fire once the loop is gone, so it never
    // touches dead locals.
    QTimer::singleShot(kMovieOpenMs, &loop, [&] {
        failed = true;
        loop.quit();
    });
    settle();
    // A quit() before exec() has no effect, so a result that is already there must skip the loop,
    // or it would run until the timeout.
    if (!failed && player.mediaStatus() != QMediaPlayer::LoadedMedia &&
        player.mediaStatus() != QMediaPlayer::BufferedMedia)
        loop.exec();
    // Both handlers refer to locals of this function, while the player lives on in the returned
    // movie.
    QObject::disconnect(statusLink);
    QObject::disconnect(errorLink);
    if (failed || player.error() != QMediaPlayer::NoError) return nullptr;
    return movie;
}

void QtIntroMovie::ShowFullScreen() {
    window_ = std::make_unique<MovieWindow>();
    window_->onInput = [this](MovieEnd end) { Ended(end); };
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window_->setGeometry(screen->geometry());
    window_->showFullScreen();
    window_->raise();
    window_->activateWindow();
    window_->setFocus();
}

void QtIntroMovie::Start() {
    clock_.start();
    // Set before play(), so that signals sent during that call are already counted. The start is 0
    // because clock_ has just restarted.
    watch_.emplace(0);
    // The length may have been announced during Open, before watch_ existed to receive it.
    if (player_->duration() > 0) watch_->DurationKnown(player_->duration());
    player_->play();
    if (window_) window_->setCursor(Qt::BlankCursor);
}

void QtIntroMovie::Ended(MovieEnd end) {
    // The first reason stands; a later signal, such as one caused by Stop, can't change it.
    if (end_) return;
    end_ = end;
    if (wake_) wake_();
}

std::optional<MovieEnd> QtIntroMovie::Poll() {
    // A button held (from before the start, or pressed anywhere) ends it, right button first.
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons & (Qt::RightButton | Qt::LeftButton)) Ended(MovieEnd::MouseButton);
    if (!end_ && watch_) {
        if (const auto capped = watch_->Check(clock_.elapsed())) Ended(*capped);
    }
    return end_;
}

MovieEnd QtIntroMovie::WaitForEnd() {
    if (!watch_) Start();
    // Catches a button already held and an end reported during play(), when there was no loop to
    // wake yet.
    if (const auto end = Poll()) return *end;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kMoviePollMs);
    QObject::connect(&poll, &QTimer::timeout, [this] { Poll(); });
    wake_ = [&loop] { loop.quit(); };
    poll.start();
    loop.exec();
    // The callback refers to the local loop and must not outlive it.
    wake_ = nullptr;
    // The fallback covers a loop ended from elsewhere, as when the application quits.
    return end_.value_or(MovieEnd::Failed);
}

void QtIntroMovie::Stop() {
    if (window_) window_->unsetCursor();
    player_->stop();
}

void QtIntroMovie::CloseWindow() {
    if (!window_) return;
    // Cut first, so no input reaches Ended while the window goes down.
    window_->onInput = nullptr;
    window_->hide();
    window_.reset();
}

}  // namespace pallow
