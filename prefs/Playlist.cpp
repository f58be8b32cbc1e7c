/*
 * Holds the playlist globals; the reset repeats their initial values, so change both together.
 */
#include "prefs/Playlist.h"

namespace pallow {

std::vector<std::string> gPlaylistFiles;
std::int16_t gCurrentSong = -1;
std::int16_t gMusicVolumeIndex = 5;

void ResetPlaylist() {
    gPlaylistFiles.clear();
    gCurrentSong = -1;
    gMusicVolumeIndex = 5;
}

}  // namespace pallow
