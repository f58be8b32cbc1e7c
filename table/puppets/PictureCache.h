#pragma once
// The caches of pictures received from network players.
//
// The puppet picture cache keeps the pictures of other players' custom (ZK) puppets on disk,
// below the cache folder (PuppetFolders::Cache):
//   <puppet name>/<view: "Left", "Across" or "Right">/"ZK <content id>"/<picture id>.jpg
// with the pieces of a picture in transfer beside it as "<picture id>.jpg.<piece>". A folder is
// complete, and a custom puppet folder the seats can load, once "6000.jpg" is in it. Folders and
// files persist between runs; every file is written whole or not at all. The face pictures of
// picture puppets are kept in memory, in the face cache (FaceCache.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rules/Cards.h"
#include "table/puppets/PuppetFiles.h"

namespace pallow {

// The folder of network player n's custom puppet pictures for the view of the seat it takes here
// (2..4), each missing level created: 0 on success, 1 for a seat outside 2..4, a row not in use,
// a puppet name that is not a plain folder name, no cache folder, or a level that can't be made.
int PuppetCacheFolder(const PuppetFolders& folders, Seat seat, int playerIndex,
                      std::filesystem::path& folder);

// Writes the bytes as picture k of that folder ("<k>.jpg"): 0 when written, 1 when the folder
// or the file can't be made (a failed write shows a message and leaves any old file whole).
int CachePuppetImage(const PuppetFolders& folders, Seat seat, int playerIndex,
                     std::span<const std::uint8_t> stream, int pictureId);
// Writes the bytes as piece i (0, 1, ...) of picture k ("<k>.jpg.<i>"); as above.
int CachePuppetImageChunk(const PuppetFolders& folders, Seat seat, int playerIndex,
                          std::span<const std::uint8_t> stream, int chunk, int pictureId);
// Removes the pieces of every picture of that folder, so that a transfer starts and ends with
// none: 0, or 1 when the folder can't be made.
int RemoveCachedPuppetPieces(const PuppetFolders& folders, Seat seat, int playerIndex);
// Appends pieces 0, 1, 2, ... of picture k to the stream, up to the first missing piece: 0 when
// at least one piece was read, else 1 (also for a piece that can't be read, after a message,
// and for pieces together larger than a picture file may be).
int ReadCachedPuppetImage(const PuppetFolders& folders, Seat seat, int playerIndex,
                          std::vector<std::uint8_t>& stream, int pictureId);

// The complete cached folder of a custom puppet for a view and content id, when there is one.
std::optional<PuppetLocation> FindCachedPuppet(const PuppetFolders& folders,
                                               std::string_view puppetName, int view,
                                               std::int32_t contentId);

}  // namespace pallow
