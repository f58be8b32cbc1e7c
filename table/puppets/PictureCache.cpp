/*
 * Stores puppet pictures received from network players as files and finds them again.
 * PuppetCacheFolder turns a seat and a player row into a folder, and the functions that write,
 * join or remove pictures start with it, so they share its checks and its creation of missing
 * folders. A picture arrives either whole or as numbered pieces; piece 0 begins a transfer, and
 * reading joins the pieces in order up to the first gap. FindCachedPuppet is the lookup by name
 * and content id, and creates nothing.
 */
#include "table/puppets/PictureCache.h"

#include <string>
#include <system_error>

#include "net/NetPlayers.h"
#include "platform/ErrorBox.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"

namespace pallow {

namespace {

// The picture whose presence marks a folder as complete. Whoever fills a folder has to store it
// after the others, or FindCachedPuppet would offer a folder that still lacks pictures.
constexpr int kCompletePicture = 6000;
// More pieces than a picture file of the largest size needs in transfer.
constexpr int kMaxPieces = 1 << 16;

// The id is signed and written in decimal, so 1234 gives "ZK 1234" and a negative id keeps its
// minus sign. A changed content id thus leads to a new folder and leaves the old one alone.
std::string ContentIdFolderName(std::int32_t contentId) {
    return std::string(kZKPuppetMarker) + std::to_string(contentId);
}

std::string PictureFileName(int pictureId) { return std::to_string(pictureId) + ".jpg"; }

std::string PieceFileName(int pictureId, int piece) {
    return PictureFileName(pictureId) + "." + std::to_string(piece);
}

// The folder a puppet's pictures are cached under: its plain name ("ZK Bob", also when it comes
// as "Plug Ins/ZK Bob"); nothing for any other name.
std::optional<std::string> CacheNameOf(std::string_view puppetName) {
    return PlainPuppetFolderName(puppetName);
}

int WriteCacheFile(const std::filesystem::path& file, std::span<const std::uint8_t> stream) {
    // Checked before anything is written, so an oversized picture leaves an existing file
    // untouched. This refusal shows no message, unlike a failed write.
    if (stream.size() > kPictureFileMaxSize) return 1;
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(stream.data()), stream.size());
    if (!WriteFileAtomically(file.string(), bytes, error)) {
        ShowErrorBox("A picture received from another player could not be saved (" + error + ").");
        return 1;
    }
    return 0;
}

}  // namespace

// Sets folder on success alone; on failure the caller's path is left as it was. Since missing
// levels are created, reading or removing pieces for a player can also leave an empty folder
// behind.
int PuppetCacheFolder(const PuppetFolders& folders, Seat seat, int playerIndex,
                      std::filesystem::path& folder) {
    if (seat < 2 || seat > 4) return 1;
    // The row has to lie below both the number of players in use and the fixed maximum before the
    // player accessors below are given it.
    if (playerIndex < 0 || playerIndex >= gNetPlayerCount || playerIndex >= kMaxNetPlayers)
        return 1;
    // Seats 2, 3 and 4 become views 0, 1 and 2, which index both the view names and the player's
    // content ids.
    const int view = seat - 2;
    const auto name = CacheNameOf(GetNetPlayerPuppet(playerIndex));
    // The puppet name comes from another player. One that is not a plain folder name stops here,
    // before it becomes part of a path.
    if (!name || folders.Cache().empty()) return 1;
    const std::filesystem::path path = folders.Cache() / *name / kPuppetViewNames[view] /
                                       ContentIdFolderName(GetNetPlayerPuppetId(playerIndex, view));
    std::string error;
    if (!CreatePrivateFolders(path.string(), error)) return 1;
    folder = path;
    return 0;
}

int CachePuppetImage(const PuppetFolders& folders, Seat seat, int playerIndex,
                     std::span<const std::uint8_t> stream, int pictureId) {
    std::filesystem::path folder;
    if (PuppetCacheFolder(folders, seat, playerIndex, folder) != 0) return 1;
    return WriteCacheFile(folder / PictureFileName(pictureId), stream);
}

namespace {

// A piece file's name "<id>.jpg.<n>" of the picture (of any picture when pictureId is -1).
bool IsPieceName(const std::string& name, int pictureId) {
    // For "12.jpg.3" the position found is 2, the digits before it are the picture id and those
    // from position 7 on are the piece number. A finished picture "12.jpg" lacks the second dot
    // and so is not taken for a piece.
    const std::size_t dot = name.find(".jpg.");
    if (dot == std::string::npos || dot == 0 || dot + 5 >= name.size()) return false;
    if (name.find_first_not_of("0123456789") != dot) return false;
    if (name.find_first_not_of("0123456789", dot + 5) != std::string::npos) return false;
    // Compares the whole id, so the pieces of picture 12 are not confused with those of picture
    // 123.
    return pictureId < 0 || name.compare(0, dot, std::to_string(pictureId)) == 0;
}

// Removes every piece file "<id>.jpg.<n>" of the picture (of every picture for -1).
void RemovePieces(const std::filesystem::path& folder, int pictureId) {
    std::error_code error;
    // The names are gathered first and removed afterwards, so the folder does not change while it
    // is being listed.
    std::vector<std::filesystem::path> pieces;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (IsPieceName(entry.path().filename().string(), pictureId))
            pieces.push_back(entry.path());
    for (const auto& piece : pieces) std::filesystem::remove(piece, error);
}

}  // namespace

int CachePuppetImageChunk(const PuppetFolders& folders, Seat seat, int playerIndex,
                          std::span<const std::uint8_t> stream, int chunk, int pictureId) {
    if (chunk < 0) return 1;
    std::filesystem::path folder;
    if (PuppetCacheFolder(folders, seat, playerIndex, folder) != 0) return 1;
    // The first piece starts a new transfer: pieces left by an earlier one must never be joined
    // onto this picture when it is read back.
    if (chunk == 0) RemovePieces(folder, pictureId);
    return WriteCacheFile(folder / PieceFileName(pictureId, chunk), stream);
}

int RemoveCachedPuppetPieces(const PuppetFolders& folders, Seat seat, int playerIndex) {
    std::filesystem::path folder;
    if (PuppetCacheFolder(folders, seat, playerIndex, folder) != 0) return 1;
    // The -1 stands for the pieces of all pictures; finished pictures in the folder stay.
    RemovePieces(folder, -1);
    return 0;
}

int ReadCachedPuppetImage(const PuppetFolders& folders, Seat seat, int playerIndex,
                          std::vector<std::uint8_t>& stream, int pictureId) {
    std::filesystem::path folder;
    if (PuppetCacheFolder(folders, seat, playerIndex, folder) != 0) return 1;
    std::size_t total = 0;
    int pieces = 0;
    for (int piece = 0; piece < kMaxPieces; ++piece) {
        std::string contents;
        std::string error;
        const std::string path = (folder / PieceFileName(pictureId, piece)).string();
        const ReadFileResult result =
            ReadFileBounded(path, kPictureFileMaxSize - total, contents, error);
        if (result == ReadFileResult::Missing) break;
        if (result != ReadFileResult::Read) {
            ShowErrorBox("A picture received from another player could not be read back (" + error +
                         ").");
            return 1;
        }
        // Bytes go after whatever the stream already holds, so a caller wanting just this picture
        // passes an empty one. When a later piece fails, the earlier ones remain in it.
        stream.insert(stream.end(), contents.begin(), contents.end());
        total += contents.size();
        ++pieces;
    }
    return pieces > 0 ? 0 : 1;
}

std::optional<PuppetLocation> FindCachedPuppet(const PuppetFolders& folders,
                                               std::string_view puppetName, int view,
                                               std::int32_t contentId) {
    if (view < 0 || view > 2 || folders.Cache().empty()) return std::nullopt;
    const auto name = CacheNameOf(puppetName);
    if (!name) return std::nullopt;
    const std::filesystem::path folder =
        folders.Cache() / *name / kPuppetViewNames[view] / ContentIdFolderName(contentId);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) ||
        !std::filesystem::is_regular_file(folder / PictureFileName(kCompletePicture), error))
        return std::nullopt;
    return PuppetLocation{PuppetPlace::CachedZK, folder, folder.string()};
}

}  // namespace pallow
