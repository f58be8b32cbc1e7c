#pragma once
// Where puppets live and how the names they travel under become files.
//
// A puppet is a plug-in file "pla<Name>.dll" in the program folder, a custom (ZK) puppet folder
// "ZK <Name>" of JPEG pictures in the program folder's "Plug Ins" folder, or a folder of the
// cache of pictures received from other players ("<puppet>/<view>/ZK <content id>" below the
// cache folder). Names that come from outside (the registry, other players, a plug-in) are
// matched as bare names against what is installed or cached; they are never joined into a path
// as they come.
//
// A puppet reference is the text the seat records, the registry and the dialogs keep: the
// plug-in's file name ("plaOld_Tom.dll"), "Plug Ins/ZK <Name>" for an installed custom puppet,
// or the full path of a cached one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pallow {

inline constexpr std::string_view kPlugInsFolderName = "Plug Ins";
inline constexpr std::string_view kZKPuppetMarker = "ZK ";
// The plug-ins that voice a custom puppet, by its gender, and the puppet shown in the place of
// another player's custom puppet until its pictures have arrived.
inline constexpr std::string_view kMaleBasePuppetFile = "plaMumkin_Guy.dll";
inline constexpr std::string_view kFemaleBasePuppetFile = "plaMumkin_Gal.dll";
inline constexpr std::string_view kSubstitutePuppetFile = "plaShadow4zk.dll";
// The view folders of the cache, by view 0..2 (seats 2, 3 and 4).
inline constexpr std::string_view kPuppetViewNames[3] = {"Left", "Across", "Right"};

bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// A name that can stand as one file or folder name: not empty, without "/", "\", ":" or NUL,
// and not made of dots only.
bool IsPlainFileName(std::string_view name);
// The text names a custom puppet: it contains "ZK " (in this case).
bool IsZKPuppet(std::string_view name);
// A plain name "pla*.dll", in any case.
bool IsPuppetPlugInName(std::string_view name);
// "pla%s.dll" from a puppet name, blanks written as "_".
std::string PuppetPlugInFileName(std::string_view puppetName);

// The puppet plug-in files of a folder: regular files named "pla*.dll" in any case, sorted,
// without the folder.
std::vector<std::string> ListPuppetFiles(const std::filesystem::path& folder);
// The custom puppet folders of a folder: folders whose names contain "ZK ", sorted.
std::vector<std::string> ListZKPuppetFolders(const std::filesystem::path& folder);

// The text of a custom puppet's name inside a reference: from the first "ZK " up to the next
// "/" or "\" ("ZK Bob" of "Plug Ins/ZK Bob"); empty for a reference without "ZK ".
std::string ZKPuppetNameOf(std::string_view text);

// The folder name a puppet name stands for: the name when it is plain, or the plain name after
// "Plug Ins/" (or "Plug Ins\"); nothing otherwise.
std::optional<std::string> PlainPuppetFolderName(std::string_view name);

enum class PuppetPlace { None, PlugIn, InstalledZK, CachedZK };

struct PuppetLocation {
    PuppetPlace place = PuppetPlace::None;
    std::filesystem::path path;  // the plug-in file or the custom puppet folder
    std::string reference;       // the reference as installed (the listed spelling of a name)
};

class PuppetFolders {
  public:
    PuppetFolders(std::filesystem::path programFolder, std::filesystem::path cacheFolder);
    // The running program's folder and "Plug Ins/Cache" in the user's cache folder.
    static PuppetFolders Default();

    const std::filesystem::path& Program() const { return program_; }
    const std::filesystem::path& Cache() const { return cache_; }

    // What a reference names, when it is there:
    // - a plain plug-in name: the program folder's file of that name (the exact name first,
    //   then one that differs in case only);
    // - a plain name holding "ZK ", or "Plug Ins/" (or "Plug Ins\") and one: that folder of the
    //   "Plug Ins" folder, matched the same way;
    // - a path inside the cache folder of the form "<puppet>/<view>/<ZK folder>" with plain
    //   names: that folder.
    // Anything else names nothing.
    PuppetLocation Locate(std::string_view reference) const;

    // The reference of an installed custom puppet folder.
    static std::string InstalledZKReference(std::string_view folderName);
    // The reference with the cache or program folder in front of it taken off.
    std::string_view RelativeText(std::string_view reference) const;

  private:
    std::optional<std::string> MatchEntry(const std::filesystem::path& folder,
                                          std::string_view name, bool folders) const;

    std::filesystem::path program_;
    std::filesystem::path cache_;
};

}  // namespace pallow
