#pragma once
// The program's folders by tag. A tag is a four-character code in a 32-bit integer ('PLUG' is
// 'P' << 24 | 'L' << 16 | 'U' << 8 | 'G'). Read-only folders (plug-ins, help, music) are found in
// the program folder and never created there; the one writable folder, the cache of pictures
// received from other players, lives in the user's cache folder and is created private (0700)
// when missing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pallow {

using FolderTag = std::uint32_t;

constexpr FolderTag MakeFolderTag(char a, char b, char c, char d) {
    return static_cast<FolderTag>(static_cast<unsigned char>(a)) << 24 |
           static_cast<FolderTag>(static_cast<unsigned char>(b)) << 16 |
           static_cast<FolderTag>(static_cast<unsigned char>(c)) << 8 |
           static_cast<FolderTag>(static_cast<unsigned char>(d));
}

inline constexpr FolderTag kPlugInsFolderTag = MakeFolderTag('P', 'L', 'U', 'G');
inline constexpr FolderTag kPictureCacheFolderTag = MakeFolderTag('Z', 'K', 'P', 'C');
inline constexpr FolderTag kMusicFolderTag = MakeFolderTag('M', 'U', 'S', 'I');
inline constexpr FolderTag kApplicationFolderTag = MakeFolderTag('A', 'P', 'P', 'L');
inline constexpr FolderTag kHelpFolderTag = MakeFolderTag('H', 'E', 'L', 'P');
inline constexpr FolderTag kLocationFolderTag = MakeFolderTag('L', 'O', 'C', 'T');
inline constexpr FolderTag kPuppetFolderTag = MakeFolderTag('P', 'L', 'A', 'Y');

// Names of the folders inside the program folder and the user's cache folder.
inline constexpr std::string_view kPlugInsFolder = "Plug Ins";
inline constexpr std::string_view kPictureCacheFolder = "Cache";
inline constexpr std::string_view kMusicFolder = "Soundtrack";
inline constexpr std::string_view kHelpFolder = "help";

// The folder of the running program (where /proc/self/exe lives); empty when it can't be read.
std::filesystem::path ProgramFolderPath();

// Where the tags point: the program folder and the user's cache folder (see CacheFolder.h).
// Tests make their own.
struct ShellFolderRoots {
    std::filesystem::path program;
    std::filesystem::path userCache;  // empty: no cache folder is known
    static ShellFolderRoots Default();
};

// The folder of a tag:
//   'PLUG', 'LOCT'  "Plug Ins" in the program folder
//   'ZKPC'          "Plug Ins/Cache" in the user's cache folder, created (0700) when missing
//   'MUSI'          "Soundtrack" in the program folder
//   'APPL', 'PLAY'  the program folder
//   'HELP'          "help" in the program folder
// True, with the folder, when it exists (or for 'ZKPC', could be created); false with an empty
// path for a missing folder and for any other tag.
bool GetFolderByTag(FolderTag tag, std::filesystem::path& path,
                    const ShellFolderRoots& roots = ShellFolderRoots::Default());

// With no name, the tag's folder. With a name, the file or folder of that name inside the tag's
// folder when it exists. A name is a relative path of plain parts ("ZK Bob", "Plug Ins/ZK Bob";
// "\" also separates parts); an empty, absolute or "."/".." part makes it name nothing.
bool FindFolderFile(FolderTag tag, std::optional<std::string_view> name,
                    std::filesystem::path& path,
                    const ShellFolderRoots& roots = ShellFolderRoots::Default());

// True, with the folder in `path`, when the folder exists; else false and an empty path.
bool FolderIfExists(const std::filesystem::path& folder, std::filesystem::path& path);

}  // namespace pallow
