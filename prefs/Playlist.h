#pragma once
// The music playlist and its volume, as the preferences keep them.

#include <cstdint>
#include <string>
#include <vector>

namespace pallow {

// Full paths of the playlist's music files, in playlist order.
extern std::vector<std::string> gPlaylistFiles;
// Playlist index of the current song, -1 when none.
extern std::int16_t gCurrentSong;
// The checked Music Volume item, 0..9, or -1 when none.
extern std::int16_t gMusicVolumeIndex;

// Puts the globals above back to their start values (tests call this).
void ResetPlaylist();

}  // namespace pallow
