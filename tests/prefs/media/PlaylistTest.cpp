// The playlist and its Music menu model on the recording backend, the playlist window's buttons
// and the opening movie its creation plays.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "prefs/Playlist.h"
#include "prefs/PreferencesStore.h"
#include "prefs/media/FakeMedia.h"
#include "prefs/media/MediaLayer.h"
#include "prefs/media/MediaTestApplication.h"
#include "prefs/media/PlaylistModel.h"
#include "prefs/media/songs.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using testing::MakeFakeBackend;
using testing::MakeFakeFade;
using testing::MediaLog;

// The playlist, the current song and the volume index are globals that outlive a PlaylistModel.
// They are therefore reset both before and after each test, so that no test starts from another's
// list.
class PlaylistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPlaylist();
        folder = testing::MediaTestFolder() / "songs";
        // Tests in one run share this path, so leftovers of the previous test are removed first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : {"a.mp3", "b.wav", "c.mid"}) {
            files.push_back((folder / name).string());
            std::ofstream(files.back()) << "x";
        }
        CreateMediaLayer(kMediaSlotCount, MakeFakeBackend(log), MakeFakeFade(log));
    }
    void TearDown() override {
        DestroyMediaLayer();
        ResetPlaylist();
    }
    // Returns captions in menu order, so comparing the whole vector also proves that no other item
    // is checked.
    std::vector<std::string> Checked(const MenuModel& menu) const {
        std::vector<std::string> checked;
        for (const MenuItemModel& item : menu.items)
            if (item.checked) checked.push_back(item.caption);
        return checked;
    }
    MediaLog log;
    fs::path folder;
    std::vector<std::string> files;
};

// The extension is looked for in the file name only, so the dot in "/music.d/" cuts nothing. A
// name that starts with its only dot becomes empty, where std::filesystem's stem() would keep
// ".mp3".
TEST_F(PlaylistTest, DisplayNamesDropTheFolderAndTheLastExtension) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"/music/Song.mp3", "Song"},
                 {"/music/two.dots.wav", "two.dots"},
                 {"/music.d/noextension", "noextension"},
                 {"plain.mid", "plain"},
                 {"/music/.mp3", ""},
                 {"/m/Café Ré.mp3", "Café Ré"}};
    for (const auto& c : cases) EXPECT_EQ(PlaylistModel::DisplayName(c.path), c.name) << c.path;
}

TEST_F(PlaylistTest, TheMenuFollowsTheListTheSongAndTheVolume) {
    PlaylistModel model;
    model.UpdateMusicMenu();
    // Held by reference: the model rebuilds this same object, so the later checks see each change
    // without fetching the menu again.
    const MusicMenuModel& menu = model.MusicMenu();
    EXPECT_EQ(menu.stop.caption, "Start");
    EXPECT_FALSE(menu.stop.enabled);
    ASSERT_EQ(menu.volume.items.size(), 10u);
    EXPECT_EQ(menu.volume.items[0].caption, "1");
    EXPECT_EQ(menu.volume.items[9].caption, "10");
    // The stored index 5 is checked at the first rebuild.
    EXPECT_EQ(Checked(menu.volume), (std::vector<std::string>{"6"}));

    // Adding a song rebuilds the menu by itself; UpdateMusicMenu is not called again here.
    for (const std::string& file : files) model.AddSong(file);
    EXPECT_EQ(model.SongNames(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(menu.songs.items.size(), 3u);
    EXPECT_EQ(menu.songs.items[2].id, 2);
    EXPECT_EQ(menu.stop.caption, "Start");
    EXPECT_TRUE(menu.stop.enabled);

    // Item "10" is index 9, the media volume 250.
    model.SetVolumeIndex(menu.volume.items[9].id);
    EXPECT_EQ(gMusicVolumeIndex, 9);
    EXPECT_EQ(GetMusicVolume(), 250);
    EXPECT_EQ(Checked(menu.volume), (std::vector<std::string>{"10"}));

    // Stop/Start: entry 0 from its beginning, then stop, then entry 0 again.
    model.ToggleMusic();
    EXPECT_EQ(gCurrentSong, 0);
    EXPECT_EQ(log.opened.back(), files[0]);
    EXPECT_EQ(menu.stop.caption, "Stop");
    EXPECT_EQ(Checked(menu.songs), (std::vector<std::string>{"a"}));
    // Song 2 is made current so that the next two toggles tell apart starting at entry 0 from
    // resuming the last song: the first stops and forgets song 2, the second opens files[0].
    model.PlaySong(2, true);
    model.ToggleMusic();
    EXPECT_EQ(gCurrentSong, -1);
    EXPECT_EQ(log.liveMusicMovies, 0);
    EXPECT_EQ(menu.stop.caption, "Start");
    model.ToggleMusic();
    EXPECT_EQ(gCurrentSong, 0);
    EXPECT_EQ(log.opened.back(), files[0]);
}

TEST_F(PlaylistTest, PlayingPastTheEndStopsAndPlayMusicResumesTheCurrentSong) {
    PlaylistModel model;
    for (const std::string& file : files) model.AddSong(file);
    model.PlaySong(1, true);
    ASSERT_EQ(gCurrentSong, 1);
    log.calls.clear();
    model.PlayMusic();  // the current song where it stood: no new file, no rewind
    // The song's path is given to the layer again, so its movie is disposed and opened anew. The
    // missing "music rewind" is what sets this apart from PlaySong with true.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"music stop", "music dispose", "music open",
                                                   "music volume 75", "music start"}));
    // One past the end, further past it, and below the start. Song 1 is played first in each round
    // so that there is a movie to dispose and a current song to lose.
    for (int n : {3, 4, -1}) {
        model.PlaySong(1, true);
        model.PlaySong(n, true);
        EXPECT_EQ(gCurrentSong, -1) << n;
        EXPECT_FALSE(model.HasCurrentSong());
        EXPECT_EQ(log.liveMusicMovies, 0) << n;
    }
    // A file that can't be played still becomes the checked current song.
    log.openFails = true;
    model.PlaySong(2, true);
    EXPECT_EQ(gCurrentSong, 2);
    EXPECT_EQ(Checked(model.MusicMenu().songs), (std::vector<std::string>{"c"}));
    EXPECT_FALSE(MediaLayer().MusicPlaying);
}

// Each step starts from the order the previous one left, so rows can't be moved or dropped on
// their own. The returned value is the row to select next, or -1 when the given row does not
// exist. First step: a, b, c with row 0 sent to the bottom gives b, c, a, returns 2, and the
// current index follows "a" from 0 to 2.
TEST_F(PlaylistTest, ReorderingKeepsThePlayingSongCheckedAndRemovingItLeavesNoneCurrent) {
    PlaylistModel model;
    for (const std::string& file : files) model.AddSong(file);
    model.PlaySong(0, true);  // "a" plays
    const struct {
        int (PlaylistModel::*move)(int);
        int selected;
        int returned;
        std::vector<std::string> order;
        int current;
    } steps[] = {
        {&PlaylistModel::ToBottom, 0, 2, {"b", "c", "a"}, 2},
        {&PlaylistModel::Up, 2, 1, {"b", "a", "c"}, 1},
        {&PlaylistModel::Up, 0, 0, {"b", "a", "c"}, 1},
        {&PlaylistModel::Down, 2, 2, {"b", "a", "c"}, 1},
        {&PlaylistModel::ToTop, 2, 0, {"c", "b", "a"}, 2},
        {&PlaylistModel::Down, 0, 1, {"b", "c", "a"}, 2},
        {&PlaylistModel::ToTop, -1, -1, {"b", "c", "a"}, 2},
        {&PlaylistModel::Remove, 3, -1, {"b", "c", "a"}, 2},
        {&PlaylistModel::Remove, 0, 0, {"c", "a"}, 1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ((model.*step.move)(step.selected), step.returned) << step.selected;
        EXPECT_EQ(model.SongNames(), step.order);
        EXPECT_EQ(gCurrentSong, step.current);
        EXPECT_EQ(Checked(model.MusicMenu().songs), (std::vector<std::string>{"a"}));
    }
    // Removing the current song: none is current, and the music plays on until it ends.
    EXPECT_EQ(model.Remove(1), 0);
    EXPECT_EQ(gCurrentSong, -1);
    EXPECT_TRUE(Checked(model.MusicMenu().songs).empty());
    EXPECT_EQ(log.liveMusicMovies, 1);
    EXPECT_TRUE(MediaLayer().MusicPlaying);
    // The caption follows the current song, not the sound: it says "Start" although the movie is
    // still playing.
    EXPECT_EQ(model.MusicMenu().stop.caption, "Start");
}

TEST_F(PlaylistTest, TheSameFileListedTwiceIsCheckedTwiceAndTheLaterIsCurrent) {
    PlaylistModel model;
    model.AddSong(files[0]);
    model.AddSong(files[1]);
    model.AddSong(files[0]);
    model.PlaySong(0, true);
    // Entry 0 was asked for, but the current song is found again by its file. Entries 0 and 2 hold
    // the same path, and the later match wins.
    EXPECT_EQ(gCurrentSong, 2);
    EXPECT_EQ(Checked(model.MusicMenu().songs), (std::vector<std::string>{"a", "a"}));
}

TEST_F(PlaylistTest, MoreThanTenEntriesRoundTripThroughThePreferences) {
    PlaylistModel model;
    std::vector<std::string> stored;
    // Thirteen entries bring in two-digit positions, where an order by text would differ from the
    // order by number: "track10" would come right after "track1", at index 2.
    for (int i = 0; i < 13; ++i) {
        stored.push_back((folder / ("track" + std::to_string(i) + ".mp3")).string());
        model.AddSong(stored.back());
    }
    RegistryStore registry;
    ASSERT_FALSE(SavePreferences(registry, {}));  // kept in memory only: the save itself fails
    // Emptied so that the entries compared below can only have come from the stored preferences.
    gPlaylistFiles.clear();
    LoadPreferences(registry, PreferencesLoadContext{800, 600, nullptr});
    EXPECT_EQ(gPlaylistFiles, stored);
    // Loading fills the global list without going through the model, so the menu has to be rebuilt
    // by hand.
    model.UpdateMusicMenu();
    EXPECT_EQ(model.MusicMenu().songs.items.size(), 13u);
    EXPECT_EQ(model.MusicMenu().songs.items[10].caption, "track10");
}

// --- The playlist window ------------------------------------------------------------------------

class PlaylistWindowTest : public PlaylistTest {
  protected:
    void SetUp() override {
        PlaylistTest::SetUp();
        // The base fixture has already created a layer, while the window builds its own from the
        // backend and fade it is given. No movie was opened so far, so log.opened is still empty
        // when a test begins.
        DestroyMediaLayer();
        program = testing::MediaTestFolder() / "program";
        fs::remove_all(program);
        // A folder whose name fits the pattern must not be listed. The files below vary the case
        // of prefix and extension, which is ignored, and add one wrong prefix and one wrong
        // extension.
        fs::create_directories(program / "Quenbrook_folder.mov");
        for (const char* name :
             {"quenbrook_b.MOV", "Quenbrook_A.mov", "Other.mov", "Quenbrook.avi"})
            std::ofstream(program / name) << "x";
    }
    // The window reads this flag while it is being constructed, so it must be set before a
    // TfrmSongs is made.
    void SetIntroFlag(bool play) {
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", play);
    }
    QPushButton& Button(TfrmSongs& songs, const char* name) {
        auto* button = songs.findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    fs::path program;
};

TEST_F(PlaylistWindowTest, CreationPlaysTheFirstIntroMovieOfTheProgramFolderUnlessTurnedOff) {
    EXPECT_EQ(ListIntroMovies(program),
              (std::vector<std::string>{"Quenbrook_A.mov", "quenbrook_b.MOV"}));
    SetIntroFlag(true);
    {
        TfrmSongs songs(program, MakeFakeBackend(log), MakeFakeFade(log));
        EXPECT_EQ(songs.IntroEnd(), MovieEnd::Finished);
        ASSERT_FALSE(log.opened.empty());
        EXPECT_EQ(log.opened.front(), (program / "Quenbrook_A.mov").string());
        EXPECT_FALSE(songs.Model().MusicMenu().visible);
        // The opening movie is not a playlist entry, so playing it leaves no song current.
        EXPECT_EQ(gCurrentSong, -1);
    }
    // The window has gone out of scope and took the media layer with it.
    EXPECT_FALSE(IsMediaAvailable());

    log = MediaLog{};
    SetIntroFlag(false);
    TfrmSongs silent(program, MakeFakeBackend(log), MakeFakeFade(log));
    // No end reason at all, as opposed to Finished, tells that no movie was played.
    EXPECT_FALSE(silent.IntroEnd());
    EXPECT_TRUE(log.opened.empty());
    EXPECT_TRUE(IsMediaAvailable());
}

TEST_F(PlaylistWindowTest, TheButtonsActOnTheSelectedEntry) {
    SetIntroFlag(false);
    TfrmSongs songs(program, MakeFakeBackend(log), MakeFakeFade(log));
    EXPECT_EQ(songs.windowTitle(), "Playlist");
    EXPECT_EQ(MusicFileDialogFilter().toStdString(),
              "MP3 File (*.mp3);;WAW File (*.wav);;MIDI File (*.mid)");
    // One answer for each of the four clicks on the add button; the empty one adds nothing, so
    // three entries result, in the order c, a, b.
    std::vector<std::string> answers{files[2], "", files[0], files[1]};
    // Takes the place of the file dialog, which would wait for a user. It reads front() without a
    // check, so it must not be called more often than there are answers.
    songs.SetFileChooser([&] {
        std::string next = answers.front();
        answers.erase(answers.begin());
        return next;
    });
    songs.show();
    // The list needs to be laid out before the position of a row can be used for the clicks below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&songs));
    for (int i = 0; i < 4; ++i) QTest::mouseClick(&Button(songs, "AddButton"), Qt::LeftButton);
    auto* list = songs.findChild<QListWidget*>("SongList1");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "c");

    // Nothing selected: the buttons do nothing.
    list->setCurrentRow(-1);
    QTest::mouseClick(&Button(songs, "RemoveButton"), Qt::LeftButton);
    EXPECT_EQ(gPlaylistFiles.size(), 3u);

    list->setCurrentRow(2);
    QTest::mouseClick(&Button(songs, "ToTopButton"), Qt::LeftButton);
    EXPECT_EQ(songs.Model().SongNames(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(list->currentRow(), 0);
    // The row is not selected again: "b" went to the top and the selection followed it to row 0,
    // so this moves "b" down once more and gives c, b, a.
    QTest::mouseClick(&Button(songs, "DownButton"), Qt::LeftButton);
    EXPECT_EQ(songs.Model().SongNames(), (std::vector<std::string>{"c", "b", "a"}));

    // A double click plays the entry.
    const QRect row = list->visualItemRect(list->item(2));
    ASSERT_TRUE(row.isValid());
    // Qt's item views count a double click only if the press before it hit the same item, so a
    // single click comes first. Both go to the viewport, because visualItemRect gives viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(gCurrentSong, 2);
    ASSERT_FALSE(log.opened.empty());
    EXPECT_EQ(log.opened.back(), files[0]);

    // Row 2 is "a", the song just started, so removing it must also leave no song current.
    list->setCurrentRow(2);
    QTest::mouseClick(&Button(songs, "RemoveButton"), Qt::LeftButton);
    EXPECT_EQ(songs.Model().SongNames(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(gCurrentSong, -1);
    QTest::mouseClick(&Button(songs, "CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(songs.isVisible());
    // Closing by the button ends the dialog as accepted, not merely hidden.
    EXPECT_EQ(songs.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace pallow
