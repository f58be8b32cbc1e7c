#pragma once
// The player's own puppet in network games: a puppet plug-in file or a picture-puppet folder.

#include <array>
#include <cstddef>
#include <string_view>

namespace pallow {

// The stored value ("20004") holds at most 255 characters and its terminator.
constexpr std::size_t kPersonaPuppetSize = 256;

// NUL-terminated. Empty until the plug-in start-up reads it, with the built-in default puppet of
// seat 4 when nothing is stored.
extern std::array<char, kPersonaPuppetSize> gPersonaPuppet;

// The text up to its terminator.
std::string_view PersonaPuppet();

// Stores the name, cut to 255 characters (or at an embedded NUL); the rest of the field is zeroed.
void SetPersonaPuppet(std::string_view name);

}  // namespace pallow
