/*
 * Edits gPlaylistFiles, starts and stops its entries through the media layer, and mirrors the
 * result in a menu model. An edit of the list or a change of song ends in UpdateMusicMenu, which
 * rebuilds the song items and finds the current song again by its path. The editing methods
 * therefore leave the shift of gCurrentSong to the rebuild. The index and currentSongFile_ belong
 * together: an index of -1 means no song, whatever path is still stored.
 */
#include "prefs/media/PlaylistModel.h"

#include <algorithm>

#include "prefs/Playlist.h"
#include "prefs/media/MediaLayer.h"

namespace pallow {

namespace {

constexpr int kVolumeItems = 10;

}  // namespace

PlaylistModel::PlaylistModel() {
    // Built once, because a rebuild changes only the check marks of these items, not the items
    // themselves.
    for (int i = 0; i < kVolumeItems; ++i)
        menu_.volume.Add({std::to_string(i + 1), false, true, i});
}

std::string PlaylistModel::DisplayName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // The folder goes first, so a dot in a folder name is not taken for an extension:
    // "a.b/song.x.mp3" becomes "song.x.mp3", then "song.x".
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::vector<std::string> PlaylistModel::SongNames() const {
    std::vector<std::string> names;
    for (const std::string& path : gPlaylistFiles) names.push_back(DisplayName(path));
    return names;
}

int PlaylistModel::Count() const { return static_cast<int>(gPlaylistFiles.size()); }

bool PlaylistModel::Valid(int index) const { return index >= 0 && index < Count(); }

void PlaylistModel::AddSong(const std::string& path) {
    gPlaylistFiles.push_back(path);
    UpdateMusicMenu();
}

void PlaylistModel::PlaySong(int n, bool rewind) {
    // PlayMusic relies on this check: with an empty playlist it asks for entry 0 and ends up here.
    if (!Valid(n)) {
        StopMusic();
        return;
    }
    gCurrentSong = static_cast<std::int16_t>(n);
    // The path is stored beside the index because the rebuild below looks for the path and resets
    // the index from it.
    currentSongFile_ = gPlaylistFiles[static_cast<std::size_t>(n)];
    {
        const std::lock_guard lock(MusicLock);
        PlayMusicFile(currentSongFile_, rewind);
    }
    UpdateMusicMenu();
}

void PlaylistModel::StopMusic() {
    {
        const std::lock_guard lock(MusicLock);
        DisposeMusicMovie();
    }
    // Set before the rebuild, which would otherwise find the stored path in the list and make the
    // song current again.
    gCurrentSong = -1;
    UpdateMusicMenu();
}

void PlaylistModel::PlayMusic() {
    if (gCurrentSong < 0)
        PlaySong(0, true);
    else
        PlaySong(gCurrentSong, false);
}

void PlaylistModel::ToggleMusic() {
    if (HasCurrentSong())
        StopMusic();
    else
        PlayMusic();
}

void PlaylistModel::SetVolumeIndex(int index) {
    gMusicVolumeIndex = static_cast<std::int16_t>(index);
    // Index 0 gives 25 and index 9 gives 250.
    SetMusicVolume(static_cast<std::int16_t>(index * 25 + 25));
    UpdateMusicMenu();
}

bool PlaylistModel::HasCurrentSong() const { return gCurrentSong >= 0; }

void PlaylistModel::UpdateMusicMenu() {
    const std::lock_guard lock(MusicLock);
    menu_.songs.Clear();
    // The id is the entry's index in gPlaylistFiles; the search below uses it to get back to the
    // full path.
    for (int k = 0; k < Count(); ++k)
        menu_.songs.Add({DisplayName(gPlaylistFiles[static_cast<std::size_t>(k)]), false, true, k});
    if (gCurrentSong >= 0) {
        // Found again by its path: the same file listed twice is checked twice, and the later
        // one becomes current. A song no longer listed is no longer current.
        bool found = false;
        for (MenuItemModel& item : menu_.songs.items) {
            if (gPlaylistFiles[static_cast<std::size_t>(item.id)] != currentSongFile_) continue;
            gCurrentSong = static_cast<std::int16_t>(item.id);
            item.checked = true;
            found = true;
        }
        if (!found) gCurrentSong = -1;
    }
    // At -1 the volume items keep the checks they have.
    if (gMusicVolumeIndex != -1) {
        for (MenuItemModel& item : menu_.volume.items) item.checked = item.id == gMusicVolumeIndex;
        ++menu_.volume.revision;
    }
    menu_.stop.caption = HasCurrentSong() ? "Stop" : "Start";
    menu_.stop.enabled = Count() > 0;
    ++menu_.revision;
}

int PlaylistModel::Remove(int selected) {
    if (!Valid(selected)) return -1;
    // Forgotten before the rebuild: if the same path is listed a second time, the rebuild would
    // otherwise make that copy current.
    if (selected == gCurrentSong) {
        currentSongFile_.clear();
        gCurrentSong = -1;
    }
    gPlaylistFiles.erase(gPlaylistFiles.begin() + selected);
    UpdateMusicMenu();
    // Count() is already the new size. Removing entry 2 of 3 selects min(2, 1) = 1, and removing
    // the only entry gives min(0, -1) = -1, no selection.
    return std::min(selected, Count() - 1);
}

// Both indexes must be valid; the callers check them. The target counts in the list without the
// moved entry: with A B C, Move(0, 2) leaves B C and inserts at 2, giving B C A.
int PlaylistModel::Move(int from, int to) {
    // A copy, since the erase destroys the element it comes from.
    const std::string path = gPlaylistFiles[static_cast<std::size_t>(from)];
    gPlaylistFiles.erase(gPlaylistFiles.begin() + from);
    gPlaylistFiles.insert(gPlaylistFiles.begin() + to, path);
    UpdateMusicMenu();
    return to;
}

int PlaylistModel::ToTop(int selected) {
    if (!Valid(selected)) return -1;
    return Move(selected, 0);
}

int PlaylistModel::Up(int selected) {
    if (!Valid(selected)) return -1;
    if (selected > 0) return Move(selected, selected - 1);
    UpdateMusicMenu();
    return selected;
}

int PlaylistModel::Down(int selected) {
    if (!Valid(selected)) return -1;
    if (selected < Count() - 1) return Move(selected, selected + 1);
    UpdateMusicMenu();
    return selected;
}

int PlaylistModel::ToBottom(int selected) {
    if (!Valid(selected)) return -1;
    // The last index before the erase equals the size after it, so the insert lands at the end.
    return Move(selected, Count() - 1);
}

}  // namespace pallow
