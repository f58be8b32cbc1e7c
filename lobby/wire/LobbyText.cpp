/*
 * Byte-for-byte Windows-1252 and Mac Roman conversion into new strings, so a text keeps its
 * length, plus cutting of fixed-size fields.
 */
#include "lobby/wire/LobbyText.h"

#include <algorithm>

#include "common/TextCodec.h"

namespace pallow {

std::string WindowsToMacRomanText(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), WindowsToMacRomanChar);
    return out;
}

std::string MacRomanToWindowsText(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), MacRomanToWindowsChar);
    return out;
}

// Without a NUL, find gives npos, so the size or maxLength decides the cut.
std::string_view FirstField(std::string_view text, std::size_t maxLength) {
    return text.substr(0, std::min({text.find('\0'), text.size(), maxLength}));
}

}  // namespace pallow
