#pragma once
// The gender of a puppet that does not state one, decided by a table of common first names.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pallow {

class PuppetFolders;

// The gender the table gives a first name (1 female, 2 male), whatever its letter case; nothing
// for a name it does not hold.
std::optional<std::uint8_t> NameTableGender(std::string_view firstName);

// The gender of a puppet's name: the first of its words (split at blanks and "_") that the table
// holds decides; 2 (male) when that word is a male name, else 1 (female), also when none is held.
std::uint8_t GenderOfPuppetName(std::string_view puppetName);

// The gender of the puppet a plug-in file or name stands for, by its puppet name.
std::uint8_t GenderFromNameTable(const PuppetFolders& folders, std::string_view file);

}  // namespace pallow
