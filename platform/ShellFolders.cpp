/*
 * Turns folder tags into paths and looks up files inside those folders. A look-up by name first
 * resolves the tag, then checks the name part by part, and only then asks the file system about
 * the joined path. Output paths are cleared up front and filled only on success. The picture cache
 * is the one folder created here; the others must already exist under the program root.
 */
#include "platform/ShellFolders.h"

#include <string>
#include <system_error>

#include "platform/CacheFolder.h"
#include "platform/SafeFile.h"

namespace pallow {

namespace {

// The error_code form makes a missing or unreadable path a plain false instead of an exception.
bool IsDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// A part of a relative name: not empty, not dots only, without a drive colon or NUL.
bool IsPlainPart(std::string_view part) {
    // Finding nothing but dots refuses "." and "..", and longer runs such as "..." as well.
    if (part.empty() || part.find_first_not_of('.') == std::string_view::npos) return false;
    return part.find(':') == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

// Splits at either slash and rejoins the parts, so "Plug Ins\ZK Bob" becomes "Plug Ins/ZK Bob". A
// leading, doubled or trailing slash leaves an empty part, which refuses the whole name; "/etc"
// fails on its first part.
std::optional<std::filesystem::path> RelativePathOf(std::string_view name) {
    std::filesystem::path relative;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string_view part = name.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!IsPlainPart(part)) return std::nullopt;
        relative /= std::string(part);
        if (end == std::string_view::npos) return relative;
        start = end + 1;
    }
}

}  // namespace

std::filesystem::path ProgramFolderPath() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path();
}

ShellFolderRoots ShellFolderRoots::Default() {
    return ShellFolderRoots{ProgramFolderPath(), UserCacheFolderPath()};
}

bool FolderIfExists(const std::filesystem::path& folder, std::filesystem::path& path) {
    if (IsDirectory(folder)) {
        path = folder;
        return true;
    }
    path.clear();
    return false;
}

bool GetFolderByTag(FolderTag tag, std::filesystem::path& path, const ShellFolderRoots& roots) {
    path.clear();
    if (tag == kPictureCacheFolderTag) {
        // An empty root must stop here: joined with a folder name it would give a path relative to
        // the working directory. The same holds for the program root below.
        if (roots.userCache.empty()) return false;
        const std::filesystem::path cache =
            roots.userCache / std::string(kPlugInsFolder) / std::string(kPictureCacheFolder);
        if (!IsDirectory(cache)) {
            std::string error;
            if (!CreatePrivateFolders(cache.string(), error)) return false;
        }
        return FolderIfExists(cache, path);
    }
    // Checked after the cache branch, so the cache still works when the program folder is unknown.
    if (roots.program.empty()) return false;
    switch (tag) {
        case kPlugInsFolderTag:
        case kLocationFolderTag:
            return FolderIfExists(roots.program / std::string(kPlugInsFolder), path);
        case kMusicFolderTag:
            return FolderIfExists(roots.program / std::string(kMusicFolder), path);
        case kApplicationFolderTag:
        case kPuppetFolderTag:
            return FolderIfExists(roots.program, path);
        case kHelpFolderTag:
            return FolderIfExists(roots.program / std::string(kHelpFolder), path);
        default:
            return false;
    }
}

bool FindFolderFile(FolderTag tag, std::optional<std::string_view> name,
                    std::filesystem::path& path, const ShellFolderRoots& roots) {
    std::filesystem::path folder;
    path.clear();
    if (!GetFolderByTag(tag, folder, roots)) return false;
    // No name at all asks for the folder itself, while an empty name goes on to the check below
    // and is refused.
    if (!name) {
        path = folder;
        return true;
    }
    const auto relative = RelativePathOf(*name);
    if (!relative) return false;
    const std::filesystem::path candidate = folder / *relative;
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) return false;
    path = candidate;
    return true;
}

}  // namespace pallow
