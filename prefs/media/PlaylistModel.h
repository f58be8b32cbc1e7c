#pragma once
// The playlist and the music: the list of music files (gPlaylistFiles, the one list the
// preferences load and save), the song that plays, the volume, and the main window's Music menu
// as a model that follows them. Every music call of the media layer and every rebuild of the
// menu runs under MusicLock.
//
// The Music menu is hidden and nothing shows it, so in the program no song is ever played; its
// commands work as they would if it were shown.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "table/windows/MenuModel.h"

namespace pallow {

// The Music menu: Stop1, the Music Volume submenu (N11 .. N101), Pick MP3..., Playlist..., a
// separator, then one item per playlist entry ("qq1", "qq2", ...; its id is the entry's index).
struct MusicMenuModel {
    bool visible = true;
    MenuItemModel stop{"Stop", false, false, 0};
    MenuModel volume;  // captions "1" .. "10", ids 0 .. 9
    MenuModel songs;
    // Goes up with every rebuild.
    std::uint32_t revision = 0;
};

inline constexpr std::string_view kMusicFileFilter =
    "MP3 File *.mp3|*.mp3|WAW File *.wav|*.wav|MIDI File *.mid|*.mid";

class PlaylistModel {
  public:
    PlaylistModel();

    // The file name without its folder and without its extension (from its last "." on).
    static std::string DisplayName(std::string_view path);
    // SongList1: the display names, parallel to gPlaylistFiles.
    std::vector<std::string> SongNames() const;
    int Count() const;

    void AddSong(const std::string& path);
    // n at or past the end (or below 0) stops the music and leaves no song current.
    void PlaySong(int n, bool rewind);
    void StopMusic();
    // Entry 0 from its beginning when no song is current, else the current one where it stood.
    void PlayMusic();
    void ToggleMusic();
    // Volume item i (0..9): the media layer's volume i * 25 + 25.
    void SetVolumeIndex(int index);
    bool HasCurrentSong() const;
    void UpdateMusicMenu();

    // The playlist window's buttons on the selected entry (-1 none: nothing happens); each
    // returns the entry to select afterwards and rebuilds the menu. Moving entries doesn't
    // change what plays; removing the current song leaves no song current (it plays on).
    int Remove(int selected);
    int ToTop(int selected);
    int Up(int selected);
    int Down(int selected);
    int ToBottom(int selected);

    const std::string& CurrentSongFile() const { return currentSongFile_; }
    MusicMenuModel& MusicMenu() { return menu_; }
    const MusicMenuModel& MusicMenu() const { return menu_; }

  private:
    bool Valid(int index) const;
    int Move(int from, int to);

    std::string currentSongFile_;
    std::recursive_mutex MusicLock;
    MusicMenuModel menu_;
};

}  // namespace pallow
