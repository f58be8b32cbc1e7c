#pragma once
// The names and the gender of a puppet, from its reference or the name it travels under.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pallow {

class PuppetFolders;
class ResourceModule;

// The plug-in a reference names, opened for its resources; null when it names no installed
// plug-in or the file is not a resource library.
std::unique_ptr<ResourceModule> OpenPuppetPlugIn(const PuppetFolders& folders,
                                                 std::string_view reference);

// The puppet name other players and the Puppets dialog see: "ZK <Name>" for a custom puppet;
// for a plug-in file "pla<Name>.<...>" the text after "pla" up to the first ".", with "_" read
// as blanks; any other text is taken for a name already and stays as it is.
std::string PuppetNameOf(const PuppetFolders& folders, std::string_view fileOrName);

// The short name: of a custom puppet, at most 3 characters of its name after "ZK "; of a
// plug-in its string 50500 (empty when it has none or can't be opened).
std::string PuppetShortNameOf(const PuppetFolders& folders, std::string_view name);

// The gender (1 female, 2 male, 4 private): of a custom puppet female or male at even odds; of
// a plug-in its gender string, decided by the name table when it says neither; a plug-in that
// can't be opened is female or male at even odds.
std::uint8_t PuppetGenderOf(const PuppetFolders& folders, std::string_view file);

}  // namespace pallow
