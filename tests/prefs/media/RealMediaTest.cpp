// The real backends: our opening movie played by Qt Multimedia with no display or sound device
// (offscreen), and music files through SDL2_mixer on SDL's disk driver, checked with sox.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DirectSound.h"
#include "platform/ErrorBox.h"
#include "prefs/media/DesktopMediaBackend.h"
#include "prefs/media/IntroMoviePlayer.h"
#include "prefs/media/MediaLayer.h"
#include "prefs/media/MediaTestApplication.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

const fs::path kIntroMovie = fs::path(PALLOW_PROGRAM_DIR) / "Quenbrook_Intro.mov";
constexpr int kIntroWidth = 640;
constexpr int kIntroHeight = 480;
// The lower bound is this length less 500 ms, the upper bounds add slack to it, and the early-end
// test takes 1000 ms off it. A movie of another length needs this changed too.
constexpr qint64 kIntroLengthMs = 5000;

// Blue has to lead red by more than 12 and green by more than 8, so black or grey never counts as
// navy, while small colour shifts from decoding still pass.
bool IsNavy(QRgb c) { return qBlue(c) > qRed(c) + 12 && qBlue(c) > qGreen(c) + 8; }
bool IsIvory(QRgb c) { return qRed(c) > 200 && qGreen(c) > 190 && qBlue(c) > 150; }

// Runs `action` on the movie's window once it has shown `frames` frames.
void WhenFramesShown(QtIntroMovie& movie, int frames, std::function<void(MovieWindow&)> action) {
    // The timer fires only while events are being processed, so the action runs once the caller
    // goes on to wait for the movie. The movie, and whatever the action captures by reference,
    // must outlive that wait.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&movie, frames, action, poll] {
        MovieWindow* window = movie.Window();
        // No window yet, or too few frames, simply means trying again at the next tick.
        if (window == nullptr || window->FramesShown() < frames) return;
        // Stopped before the action, so that events processed inside the action cannot start it a
        // second time. The timer is released with deleteLater because this code runs from its own
        // signal.
        poll->stop();
        poll->deleteLater();
        action(*window);
    });
    poll->start();
}

TEST(RealMovieTest, OurMoviePlaysToItsEndWithFramesOfItsSizeAndColours) {
    ASSERT_TRUE(fs::is_regular_file(kIntroMovie));
    auto movie = QtIntroMovie::Open(kIntroMovie);
    ASSERT_NE(movie, nullptr);
    movie->ShowFullScreen();
    QImage first;
    // Set up before Start so that an early frame is caught. With a poll every 10 ms it may be
    // slightly later than the very first one.
    WhenFramesShown(*movie, 1, [&](MovieWindow& window) { first = window.Frame(); });
    QElapsedTimer clock;
    clock.start();
    movie->Start();
    EXPECT_EQ(movie->WaitForEnd(), MovieEnd::Finished);
    const qint64 took = clock.elapsed();
    // Played, not skipped, and well within its cap.
    EXPECT_GE(took, kIntroLengthMs - 500);
    EXPECT_LT(took, kIntroLengthMs + kMovieCapSlackMs);
    MovieWindow& window = *movie->Window();
    // Sixty frames in five seconds is only 12 a second, which leaves room for frames dropped on a
    // slow machine.
    EXPECT_GE(window.FramesShown(), 60);
    const QImage last = window.Frame();
    // The sizes are asserted before any pixel is read. If the callback never ran, `first` is still
    // a null image of size 0 x 0 and the test stops here.
    ASSERT_EQ(last.size(), QSize(kIntroWidth, kIntroHeight));
    ASSERT_EQ(first.size(), QSize(kIntroWidth, kIntroHeight));
    // The navy backdrop, and at the end the title card's ivory cartouche in the middle.
    EXPECT_TRUE(IsNavy(first.pixel(20, 20)));
    EXPECT_TRUE(IsNavy(last.pixel(20, 20)));
    // The same point is not ivory early on and is ivory at the end, which shows that the picture
    // really changed and the last frame is not the first one again.
    EXPECT_FALSE(IsIvory(first.pixel(180, 212)));
    EXPECT_TRUE(IsIvory(last.pixel(180, 212)));
    EXPECT_TRUE(IsIvory(last.pixel(470, 212)));
    // Centred on the black window.
    EXPECT_EQ(window.FramePlace(),
              QPoint(window.width() / 2 - kIntroWidth / 2, window.height() / 2 - kIntroHeight / 2));
    movie->Stop();
    movie->CloseWindow();
}

TEST(RealMovieTest, AMousePressOrEscEndsTheMovieEarly) {
    for (const MovieEnd how : {MovieEnd::MouseButton, MovieEnd::EscapeKey}) {
        auto movie = QtIntroMovie::Open(kIntroMovie);
        ASSERT_NE(movie, nullptr);
        movie->ShowFullScreen();
        // Input is sent only after ten frames, so it interrupts a movie that is already playing.
        WhenFramesShown(*movie, 10, [how](MovieWindow& window) {
            if (how == MovieEnd::MouseButton)
                QTest::mouseClick(&window, Qt::LeftButton, {}, window.rect().center());
            else
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        QElapsedTimer clock;
        clock.start();
        movie->Start();
        EXPECT_EQ(movie->WaitForEnd(), how);
        // A natural end would take about 5000 ms, so ending in under 4000 ms shows that the input
        // cut it short.
        EXPECT_LT(clock.elapsed(), kIntroLengthMs - 1000);
        movie->Stop();
        movie->CloseWindow();
    }
}

TEST(RealMovieTest, ATruncatedMovieEndsWithinTheCapAndAHeaderCutShortIsNoMovie) {
    std::ifstream in(kIntroMovie, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const fs::path half = testing::MediaTestFolder() / "half.mov";
    const fs::path stub = testing::MediaTestFolder() / "stub.mov";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the movie player opens it.
    std::ofstream(half, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    std::ofstream(stub, std::ios::binary).write(bytes.data(), 200);

    CreateMediaLayer(kMediaSlotCount, std::make_unique<DesktopMediaBackend>(),
                     std::make_unique<OverlayScreenFade>());
    ASSERT_TRUE(IsMediaAvailable());
    QElapsedTimer clock;
    clock.start();
    const auto end = PlayIntroMovie(half.string());
    ASSERT_TRUE(end.has_value());
    // Whether the half file ends by itself or at the cap is left open. Only the two ends that need
    // a user are ruled out, since nobody presses anything here.
    EXPECT_NE(*end, MovieEnd::MouseButton);
    EXPECT_NE(*end, MovieEnd::EscapeKey);
    // The fades take under a second; the movie no longer than its length and the slack.
    EXPECT_LT(clock.elapsed(), kIntroLengthMs + kMovieCapSlackMs + 1000);
    // A movie that cannot be played gives an empty result, not a kind of end.
    EXPECT_FALSE(PlayIntroMovie(stub.string()));
    DestroyMediaLayer();
}

TEST(RealMovieTest, TheFadeIsABlackOverlayWhoseOpacityFollowsThePercentage) {
    OverlayScreenFade fade;
    ASSERT_TRUE(fade.Save());
    // The steps go down to full black and back up, so the overlay has to appear and also hide
    // again at 100.
    for (const int percent : {100, 75, 20, 0, 100}) {
        ASSERT_TRUE(fade.Apply(percent));
        // The percentage is the brightness left: at 75 the overlay shows with opacity 0.25, at 0
        // it is fully opaque, and at 100 it is hidden.
        EXPECT_EQ(fade.Overlay().isVisible(), percent < 100) << percent;
        if (percent < 100) {
            EXPECT_NEAR(fade.Overlay().windowOpacity(), 1.0 - percent / 100.0, 0.01);
        }
    }
    // Either setting will do: clicks have to pass through the overlay to what lies below it.
    EXPECT_TRUE(fade.Overlay().testAttribute(Qt::WA_TransparentForMouseEvents) ||
                (fade.Overlay().windowFlags() & Qt::WindowTransparentForInput));
}

// --- Music on the disk driver -------------------------------------------------------------------

struct SoxStat {
    // Stays at -1 when sox gives no reading. That fails the checks for sound and the check for
    // exact silence alike, so a missing sox cannot pass as quiet.
    double maximum = -1;
    double rms = -1;
};

// sox's statistics of 16-bit stereo PCM at 22050 Hz.
SoxStat SoxStatOf(const fs::path& raw) {
    // Raw PCM has no header, so the format must be spelled out. The stat effect reports on stderr,
    // hence the redirection into the pipe.
    const std::string command =
        "sox -t raw -r 22050 -e signed -b 16 -c 2 '" + raw.string() + "' -n stat 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    std::array<char, 256> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr)
        output += line.data();
    ::pclose(pipe);
    SoxStat stat;
    std::smatch m;
    if (std::regex_search(output, m, std::regex(R"(Maximum amplitude:\s+([0-9.]+))")))
        stat.maximum = std::stod(m[1]);
    // The word "amplitude" is needed in the pattern because sox also prints an RMS line for the
    // delta.
    if (std::regex_search(output, m, std::regex(R"(RMS\s+amplitude:\s+([0-9.]+))")))
        stat.rms = std::stod(m[1]);
    return stat;
}

void Write(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A MIDI file of a piano chord held for two seconds.
std::vector<unsigned char> ChordMidi() {
    std::vector<unsigned char> track{0x00, 0xC0, 0x00};
    for (unsigned char note : {60, 64, 67}) track.insert(track.end(), {0x00, 0x90, note, 110});
    track.insert(track.end(), {0x83, 0x60, 0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x80, 67, 0});
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    // The track's length goes into a single byte, with the three bytes above it fixed at zero. The
    // track is 32 bytes now and must stay below 256.
    std::vector<unsigned char> file{
        'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0,   120, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size())};
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// The parameter is the file extension. It picks how the song is made and names a separate folder,
// so the kinds do not overwrite each other's output.
class RealMusicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RealMusicTest, AMusicFileSoundsOnTheDiskDriverAndIsSilentAfterStop) {
    const std::string kind = GetParam();
    const fs::path folder = testing::MediaTestFolder() / ("music-" + kind);
    fs::create_directories(folder);
    const fs::path song = folder / ("tone." + kind);
    if (kind == "mid") {
        Write(song, ChordMidi());
    } else {
        // Three seconds of tone outlast the 800 ms of playing and the 600 ms of waiting, so
        // silence after the stop cannot be just the song running out.
        const std::string make =
            "sox -n -r 22050 -c 1 '" + song.string() + "' synth 3 sine 440 vol 0.5 2>/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
    // SDL reads these variables when it opens the audio device, so they must be set before
    // InitDirectSound.
    const fs::path output = folder / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    std::vector<std::string> errors;
    // The handler refers to the local `errors`, so it is taken out again before the test returns.
    SetErrorBoxHandler([&](const std::string& text) { errors.push_back(text); });
    ASSERT_TRUE(InitDirectSound()) << (errors.empty() ? "" : errors.front());

    CreateMediaLayer(kMediaSlotCount, std::make_unique<DesktopMediaBackend>(),
                     std::make_unique<OverlayScreenFade>());
    ASSERT_TRUE(IsMediaAvailable());
    SetMusicVolume(250);
    PlayMusicFile(song.string(), true);
    ASSERT_TRUE(MediaLayer().MusicPlaying);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    StopMusicMovie();
    // The file size at this moment splits the recording into the part with music and the part
    // after the stop.
    const auto stoppedAt = fs::file_size(output);
    // The device stays open and keeps writing, which gives a stretch of silence to measure.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    DisposeMusicMovie();
    DestroyMediaLayer();
    SetSoundSleepFunction([](int) {});
    ShutdownDirectSound();
    SetSoundSleepFunction({});
    SetErrorBoxHandler({});

    // What was mixed before the stop may still come out for a few device buffers.
    constexpr std::uintmax_t kLatencyBytes = 4 * 4096;
    std::ifstream in(output, std::ios::binary);
    const std::vector<char> pcm{std::istreambuf_iterator<char>(in), {}};
    // A stereo 16-bit frame is 4 bytes, so the 16384 latency bytes are 4096 frames, about 186 ms
    // at 22050 Hz. Another 8192 bytes, about 93 ms, must follow, or the silence check would have
    // next to nothing to judge.
    ASSERT_GT(pcm.size(), stoppedAt + kLatencyBytes + 8192);
    const fs::path before = folder / "before.raw";
    const fs::path after = folder / "after.raw";
    std::ofstream(before, std::ios::binary)
        .write(pcm.data(), static_cast<std::streamsize>(stoppedAt));
    std::ofstream(after, std::ios::binary)
        .write(pcm.data() + stoppedAt + kLatencyBytes,
               static_cast<std::streamsize>(pcm.size() - stoppedAt - kLatencyBytes));
    const SoxStat sound = SoxStatOf(before);
    const SoxStat silence = SoxStatOf(after);
    EXPECT_GT(sound.rms, 0.02) << kind;
    EXPECT_GT(sound.maximum, 0.1) << kind;
    // Exactly zero: even a faint remainder of the music fails.
    EXPECT_EQ(silence.maximum, 0.0) << kind;
}

// A new kind must be one that sox can write from its extension, or it needs its own branch like
// "mid".
INSTANTIATE_TEST_SUITE_P(Kinds, RealMusicTest, ::testing::Values("wav", "mp3", "mid"));

}  // namespace
}  // namespace pallow
