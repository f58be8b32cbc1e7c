#pragma once
// Text between the lobby's wire and this program: the wire speaks Mac Roman, the lobby's records
// keep Windows-1252. The profanity filter of outgoing and incoming chat is the caller's, before a
// text is built into a message or after it was read from one.

#include <cstddef>
#include <string>
#include <string_view>

namespace pallow {

std::string WindowsToMacRomanText(std::string_view text);
std::string MacRomanToWindowsText(std::string_view text);

// The text up to its first NUL, cut to maxLength bytes.
std::string_view FirstField(std::string_view text, std::size_t maxLength);

}  // namespace pallow
