/*
 * Decides which names count as puppets and turns a text reference into a puppet's place on disk.
 * The name tests work on text alone, while the listing functions and Locate read the folders
 * afresh on each call. Locate tries three forms in turn: a plug-in file in the program folder, an
 * installed folder under the plug-ins folder, and a folder in the cache. A reference that fits
 * none of them, or whose entry is not found, gives back a default PuppetLocation. PuppetFolders
 * keeps just the two root paths.
 */
#include "table/puppets/PuppetFiles.h"

#include <algorithm>
#include <system_error>

#include "platform/CacheFolder.h"
#include "platform/ShellFolders.h"
#include "table/scene/Location.h"

namespace pallow {

namespace {

// Changes A to Z and leaves other bytes as they are, so comparisons do not depend on the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           SameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The size test comes first because the subtraction would wrap for a text shorter than the suffix.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           SameTextIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// The names of a folder's entries of one kind (regular files, or folders).
std::vector<std::string> ListEntries(const std::filesystem::path& folder, bool folders) {
    // A folder that cannot be opened gives an empty list; an error part way ends the loop with the
    // names gathered so far.
    std::vector<std::string> names;
    if (folder.empty()) return names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from the loop's own error, so an entry whose type cannot be read is skipped
        // without ending the listing.
        std::error_code typeError;
        const bool wanted = folders ? it->is_directory(typeError) : it->is_regular_file(typeError);
        if (wanted) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The part after "Plug Ins/" or "Plug Ins\", when the text starts with one.
std::optional<std::string_view> AfterPlugInsFolder(std::string_view text) {
    // At least one character must follow the separator, so the folder name with a bare slash is
    // refused.
    if (text.size() <= kPlugInsFolderName.size() + 1) return std::nullopt;
    if (text.substr(0, kPlugInsFolderName.size()) != kPlugInsFolderName) return std::nullopt;
    const char separator = text[kPlugInsFolderName.size()];
    if (separator != '/' && separator != '\\') return std::nullopt;
    return text.substr(kPlugInsFolderName.size() + 1);
}

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty()) return false;
    // The explicit length of 4 takes in the NUL, which a plain string literal would drop.
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return false;
    // Names made of dots alone, such as "." and "..", are refused, so an accepted name stays one
    // level below its folder; "..a" passes.
    return name.find_first_not_of('.') != std::string_view::npos;
}

bool IsZKPuppet(std::string_view name) {
    return name.find(kZKPuppetMarker) != std::string_view::npos;
}

// "pla" and ".dll" take 7 characters, so more than 7 leaves at least one for the puppet's name.
bool IsPuppetPlugInName(std::string_view name) {
    return IsPlainFileName(name) && name.size() > 7 && StartsWithIgnoringCase(name, "pla") &&
           EndsWithIgnoringCase(name, ".dll");
}

// "Old Sam" becomes "plaOld_Sam.dll".
std::string PuppetPlugInFileName(std::string_view puppetName) {
    std::string file = "pla";
    file += puppetName;
    std::replace(file.begin(), file.end(), ' ', '_');
    return file + ".dll";
}

std::vector<std::string> ListPuppetFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files = ListEntries(folder, false);
    std::erase_if(files, [](const std::string& name) { return !IsPuppetPlugInName(name); });
    return files;
}

std::vector<std::string> ListZKPuppetFolders(const std::filesystem::path& folder) {
    std::vector<std::string> folders = ListEntries(folder, true);
    std::erase_if(folders, [](const std::string& name) { return !IsZKPuppet(name); });
    return folders;
}

// Returns the text from the marker up to the next slash or backslash, or to the end if none
// follows.
std::string ZKPuppetNameOf(std::string_view text) {
    const std::size_t start = text.find(kZKPuppetMarker);
    if (start == std::string_view::npos) return {};
    const std::string_view rest = text.substr(start);
    return std::string(rest.substr(0, rest.find_first_of("/\\")));
}

std::optional<std::string> PlainPuppetFolderName(std::string_view name) {
    if (IsPlainFileName(name)) return std::string(name);
    if (auto rest = AfterPlugInsFolder(name); rest && IsPlainFileName(*rest))
        return std::string(*rest);
    return std::nullopt;
}

PuppetFolders::PuppetFolders(std::filesystem::path programFolder, std::filesystem::path cacheFolder)
    : program_(std::move(programFolder)), cache_(std::move(cacheFolder)) {}

PuppetFolders PuppetFolders::Default() {
    const std::string cacheRoot = UserCacheFolderPath();
    std::filesystem::path cache;
    // Without a user cache folder the path stays empty, and Locate then accepts no cached puppet.
    if (!cacheRoot.empty()) cache = std::filesystem::path(cacheRoot) / kPlugInsFolderName / "Cache";
    return PuppetFolders(ProgramFolderPath(), std::move(cache));
}

std::string PuppetFolders::InstalledZKReference(std::string_view folderName) {
    return std::string(kPlugInsFolderName) + "/" + std::string(folderName);
}

// The slash must follow the prefix directly: with a base of "/c/x", "/c/x/a" gives "a" but
// "/c/xy/a" comes back unchanged. The result is a view into the reference, so the caller's text
// must outlive it.
std::string_view PuppetFolders::RelativeText(std::string_view reference) const {
    for (const std::filesystem::path* base : {&cache_, &program_}) {
        const std::string prefix = base->string();
        if (!prefix.empty() && reference.size() > prefix.size() + 1 &&
            reference.substr(0, prefix.size()) == prefix && reference[prefix.size()] == '/')
            return reference.substr(prefix.size() + 1);
    }
    return reference;
}

std::optional<std::string> PuppetFolders::MatchEntry(const std::filesystem::path& folder,
                                                     std::string_view name, bool folders) const {
    // An exact match wins over one that differs in case, and the spelling on disk is returned.
    const std::vector<std::string> entries = ListEntries(folder, folders);
    for (const std::string& entry : entries) {
        if (entry == name) return entry;
    }
    for (const std::string& entry : entries) {
        if (SameTextIgnoringCase(entry, name)) return entry;
    }
    return std::nullopt;
}

PuppetLocation PuppetFolders::Locate(std::string_view reference) const {
    PuppetLocation found;
    if (reference.find('\0') != std::string_view::npos || program_.empty()) return found;

    std::optional<std::string_view> zkName;
    if (IsPlainFileName(reference)) {
        if (IsZKPuppet(reference)) {
            zkName = reference;
        } else if (IsPuppetPlugInName(reference)) {
            if (auto file = MatchEntry(program_, reference, false)) {
                found.place = PuppetPlace::PlugIn;
                found.path = program_ / *file;
                found.reference = *file;
            }
            return found;
        } else {
            return found;
        }
    } else if (auto rest = AfterPlugInsFolder(reference); rest && IsPlainFileName(*rest)) {
        zkName = rest;
    }
    if (zkName) {
        // Needed for names that came with the plug-ins folder in front, which have not been tested
        // for the marker yet.
        if (!IsZKPuppet(*zkName)) return found;
        const std::filesystem::path plugIns = program_ / kPlugInsFolderName;
        if (auto folder = MatchEntry(plugIns, *zkName, true)) {
            found.place = PuppetPlace::InstalledZK;
            found.path = plugIns / *folder;
            found.reference = InstalledZKReference(*folder);
        }
        return found;
    }

    // A cached custom puppet: exactly three plain levels below the cache folder.
    const std::string cache = cache_.string();
    if (cache.empty() || reference.size() <= cache.size() + 1 ||
        reference.substr(0, cache.size()) != cache || reference[cache.size()] != '/')
        return found;
    std::string_view rest = reference.substr(cache.size() + 1);
    int levels = 0;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        // Each level must be a plain name, so ".." cannot climb out of the cache and "a//c" fails
        // on its empty level.
        if (!IsPlainFileName(rest.substr(0, slash))) return found;
        ++levels;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // A trailing slash is refused: "a/b/c/" ends here after its third level, while "a/b/c"
        // goes on with levels at 3.
        if (slash != std::string_view::npos && rest.empty()) return found;
    }
    std::error_code error;
    const std::filesystem::path path(reference);
    // The error argument makes a failed lookup count as no directory instead of throwing.
    if (levels != 3 || !IsZKPuppet(path.filename().string()) ||
        !std::filesystem::is_directory(path, error))
        return found;
    found.place = PuppetPlace::CachedZK;
    found.path = path;
    found.reference = std::string(reference);
    return found;
}

}  // namespace pallow
