#pragma once
// The text file that holds the registry store between runs. It reads like a .reg export:
//
//   Zorrin's Pallow registry file, version 1
//   "a value of the root key"=dword:00000001
//
//   [Software\Quenbrook\Pallow\1.0]
//   "102"=dword:0000000b
//   "399"=sz:"locMorwick.dll"
//   "IA-3"=hex:01,00,00,00
//
// The first line is the signature. Value lines before the first [key] line belong to the root
// key; a [key] line names its path from the root and creates the keys on it. Names and texts are
// quoted with the escapes \" \\ \n \r \t and \xHH (one byte, which is how text that is not UTF-8
// is kept); the file itself is UTF-8 without control characters, every line ends with a line
// feed, blank lines and lines starting with ';' are ignored. Integers are exactly eight hex
// digits, binary data is comma-separated two-digit hex bytes ("hex:" alone is empty data).
//
// The reader is strict: anything else refuses the whole file, with the line and the reason. A
// key named twice in [key] lines, or a value named twice in one key (names compare
// case-insensitively), refuses the file too: the writer never produces either, so a duplicate
// means the file was damaged or mis-edited, and guessing which copy was meant could silently
// lose a setting.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/RegistryTree.h"

namespace pallow {

inline constexpr std::string_view kRegistryFileSignature =
    "Zorrin's Pallow registry file, version 1";
inline constexpr std::size_t kMaxRegistryFileSize = 16 * 1024 * 1024;
// Longer than any line the writer can produce within the bounds of RegistryTree.h.
inline constexpr std::size_t kMaxRegistryLineLength = 1024 * 1024;

// The tree the file holds, or nothing with `error` set to "line N: why".
std::unique_ptr<RegistryNode> ParseRegistryFile(std::string_view text, std::string& error);

// The file text of a tree whose names and data keep the rules of RegistryTree.h. A key with no
// values but with subkeys gets no [key] line of its own (its subkeys' lines imply it), so the
// text is never much longer than the tree, and reading it back gives the same tree, in order.
std::string FormatRegistryFile(const RegistryNode& root);

}  // namespace pallow
