// The media layer on the recording backend: the volume rule, when music restarts and rewinds,
// the opening movie's order with its fades, and which paths count as movie files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "prefs/media/FakeMedia.h"
#include "prefs/media/MediaLayer.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using testing::MakeFakeBackend;
using testing::MakeFakeFade;
using testing::MediaLog;

// The media layer is reached through free functions and outlives a single call, so each test has
// to end by destroying it. TearDown runs before the fixture's members are destroyed, so the log
// still exists when the backend writes its last calls.
class MediaLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from deleting each other's
        // files.
        folder = fs::path(PALLOW_TEST_WORK_DIR) / ("layer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        song = (folder / "song.mp3").string();
        std::ofstream(song) << "music";
    }
    void TearDown() override {
        DestroyMediaLayer();
        fs::remove_all(folder);
    }
    // Creation itself logs "start" and "save gamma"; clearing them lets a test compare only the
    // calls it causes. Flags that act during creation must be set before this.
    void Create() {
        CreateMediaLayer(kMediaSlotCount, MakeFakeBackend(log), MakeFakeFade(log));
        log.calls.clear();
    }
    MediaLog log;
    fs::path folder;
    std::string song;
};

TEST_F(MediaLayerTest, CreationStartsTheServicesReadiesTheFadeOnceAndSetsVolume75) {
    CreateMediaLayer(kMediaSlotCount, MakeFakeBackend(log), MakeFakeFade(log));
    // No "music volume" call appears, because the volume is only kept until there is a movie to
    // apply it to.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "save gamma"}));
    EXPECT_TRUE(IsMediaAvailable());
    EXPECT_EQ(GetMusicVolume(), 75);
    EXPECT_EQ(MediaLayer().Slots.size(), 5u);
    // A second save keeps the first.
    EXPECT_TRUE(SaveGamma());
    // Still two calls: the repeated save reported success without reaching the fade again.
    EXPECT_EQ(log.calls.size(), 2u);
    DestroyMediaLayer();
    EXPECT_EQ(log.calls.back(), "stop");
    EXPECT_FALSE(IsMediaAvailable());
}

// Values are cut down to a multiple of 25, not rounded: 137 gives 125 and 249 gives 225. What
// would fall below the range is raised to 25, as with 24, 10 and -7, and 300 is held at 250.
TEST_F(MediaLayerTest, MusicVolumeIsCutToSteps25Within25To250) {
    Create();
    const struct {
        std::int16_t given;
        std::int16_t kept;
    } cases[] = {{10, 25}, {137, 125}, {250, 250}, {300, 250},
                 {24, 25}, {25, 25},   {-7, 25},   {249, 225}};
    for (const auto& c : cases) {
        SetMusicVolume(c.given);
        EXPECT_EQ(GetMusicVolume(), c.kept) << c.given;
    }
    // Applied at once to the playing music.
    PlayMusicFile(song, false);
    log.calls.clear();
    SetMusicVolume(137);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"music volume 125"}));
}

TEST_F(MediaLayerTest, APathOpensAnewAndNoPathRestartsRewindingOnlyWithTheFlag) {
    Create();
    PlayMusicFile(song, false);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"music open", "music volume 75", "music start"}));
    EXPECT_TRUE(MediaLayer().MusicPlaying);

    log.calls.clear();
    // The open movie is used again: it is stopped and started with no open or dispose, and without
    // the flag it goes on from where it stood.
    PlayMusicFile("", false);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"music stop", "music volume 75", "music start"}));
    log.calls.clear();
    PlayMusicFile("", true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"music stop", "music rewind", "music volume 75",
                                                   "music start"}));

    // A new path disposes the old movie first.
    log.calls.clear();
    PlayMusicFile(song, true);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"music stop", "music dispose", "music open", "music rewind",
                                        "music volume 75", "music start"}));
    // One live movie after the change proves that the old one was destroyed, not just stopped.
    EXPECT_EQ(log.liveMusicMovies, 1);

    StopMusicMovie();
    EXPECT_FALSE(MediaLayer().MusicPlaying);
    DisposeMusicMovie();
    EXPECT_EQ(log.liveMusicMovies, 0);
    // Without a movie and without a path, nothing opens.
    log.calls.clear();
    PlayMusicFile("", true);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(MediaLayer().MusicPlaying);
}

TEST_F(MediaLayerTest, AFileThatCannotBeOpenedLeavesNoMusic) {
    Create();
    log.openFails = true;
    PlayMusicFile(song, true);
    EXPECT_FALSE(MediaLayer().MusicPlaying);
    EXPECT_EQ(MediaLayer().MusicMovie, nullptr);
    // Paths that are no local regular file never reach the backend.
    log.openFails = false;
    log.calls.clear();
    for (const std::string& bad :
         {std::string("song.mp3"), folder.string(), (folder / "missing.mp3").string()}) {
        PlayMusicFile(bad, true);
        EXPECT_FALSE(MediaLayer().MusicPlaying) << bad;
    }
    // Only the open is ruled out here; other calls may be in the log.
    EXPECT_TRUE(std::find(log.calls.begin(), log.calls.end(), "music open") == log.calls.end());
}

TEST_F(MediaLayerTest, WhileUnavailableEveryCallDoesNothing) {
    log.startFails = true;
    CreateMediaLayer(kMediaSlotCount, MakeFakeBackend(log), MakeFakeFade(log));
    EXPECT_FALSE(IsMediaAvailable());
    // The failed creation has already logged its attempt to start. From here on the log must stay
    // empty, and that includes "stop" from DestroyMediaLayer, since the services never came up.
    log.calls.clear();
    PlayMusicFile(song, true);
    EXPECT_FALSE(PlayIntroMovie(song));
    StopMusicMovie();
    DisposeMusicMovie();
    DestroyMediaLayer();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(MediaLayer().MusicPlaying);
}

// Both ends are included: 100 down to 0 in steps of 5 is 21 levels, each with a pause and a fade,
// so 42 entries. The distance has to be a multiple of 5, or p steps past the end value and the
// loop never stops.
std::vector<std::string> FadeSteps(int from, int to) {
    std::vector<std::string> steps;
    for (int p = from;; p += from < to ? 5 : -5) {
        steps.push_back("pause 20");
        steps.push_back("fade " + std::to_string(p));
        if (p == to) break;
    }
    return steps;
}

TEST_F(MediaLayerTest, TheIntroFadesOutPlaysFullScreenOnBlackAndFadesBackIn) {
    Create();
    log.movieEnd = MovieEnd::MouseButton;
    EXPECT_EQ(PlayIntroMovie(song), MovieEnd::MouseButton);
    std::vector<std::string> expected{"movie open"};
    const std::vector<std::string> out = FadeSteps(100, 0);
    expected.insert(expected.end(), out.begin(), out.end());
    // The window opens while the screen is still dark, and the level jumps to 100 in one call just
    // before the movie starts. After the movie it drops to 0 before the window closes, so the
    // closing is not seen, and the slow fade in follows.
    expected.insert(expected.end(), {"movie window", "pause 100", "fade 100", "movie start",
                                     "movie wait", "movie stop", "fade 0", "movie close"});
    const std::vector<std::string> in = FadeSteps(0, 100);
    expected.insert(expected.end(), in.begin(), in.end());
    expected.push_back("movie dispose");
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(out.size(), 42u);
}

TEST_F(MediaLayerTest, WithoutAFadeTheIntroPlaysWithoutFadesAndAnUnopenedMovieSkipsEverything) {
    // The fade is saved during creation, so the flag must be set first. Without a saved fade the
    // stepped pauses go too, but the 100 ms pause after the window opens stays.
    log.fadeSaveFails = true;
    Create();
    EXPECT_EQ(PlayIntroMovie(song), MovieEnd::Finished);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"movie open", "movie window", "pause 100",
                                                   "movie start", "movie wait", "movie stop",
                                                   "movie close", "movie dispose"}));
    DestroyMediaLayer();

    // The fresh log also clears fadeSaveFails, so a fade is available in this half. That only
    // "movie open" is logged shows the movie is opened before the screen is darkened.
    log = MediaLog{};
    log.openFails = true;
    Create();
    EXPECT_FALSE(PlayIntroMovie(song));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"movie open"}));
}

TEST_F(MediaLayerTest, OnlyFullPathsOfLocalRegularFilesAreMovieFiles) {
    // Links are judged by their target: this one leads to a regular file and is accepted, while
    // the one to a device is refused.
    const fs::path link = folder / "link.mov";
    fs::create_symlink(song, link);
    const fs::path deviceLink = folder / "device.mov";
    fs::create_symlink("/dev/zero", deviceLink);
    // A C call would stop at the NUL and see the existing song.mp3, so the whole string has to be
    // checked.
    const std::string withNul = song + std::string(1, '\0') + "x";
    const struct {
        std::string path;
        bool accepted;
    } cases[] = {
        {song, true},
        {link.string(), true},
        {"", false},
        {"song.mp3", false},
        {folder.string(), false},
        {(folder / "missing.mp3").string(), false},
        {deviceLink.string(), false},
        {"/dev/null", false},
        {withNul, false},
        {"file://" + song, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalMediaFile(c.path).has_value(), c.accepted) << c.path;
    // A long path is taken whole, never cut to a shorter one that names another file.
    fs::path deep = folder;
    while (deep.string().size() < 300) deep /= "deeper-folder-name";
    // The length comes from nesting short names, because common Linux file systems refuse a single
    // name of more than 255 bytes.
    fs::create_directories(deep);
    const fs::path longFile = deep / "song.mp3";
    std::ofstream(longFile) << "x";
    ASSERT_TRUE(LocalMediaFile(longFile.string()));
    EXPECT_EQ(*LocalMediaFile(longFile.string()), longFile);
}

}  // namespace
}  // namespace pallow
