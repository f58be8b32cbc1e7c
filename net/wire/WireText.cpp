/*
 * Converts text between length-prefixed and NUL-terminated layouts and between Mac Roman and
 * Windows characters, and searches it for listed words and emoticons. The byte, char and string
 * overloads are thin: they narrow to a span and hand it to one shared routine, which takes its
 * bound from the span's size. The filtered conversions run the character conversion first and the
 * word filter second, on the same buffer. Both tables are searched from the first row to the last,
 * so the order of their rows affects the result.
 */
#include "net/wire/WireText.h"

#include <algorithm>
#include <cstring>

#include "common/ResourceIds.h"

namespace pallow {

namespace {

// The count is cut before anything moves, leaving room for the NUL. For the four bytes 9, 'a',
// 'b', 'c' the length becomes min(9, 3) = 3, the letters move to 0..2 and the NUL lands at index
// 3.
template <typename Byte>
void ToTerminated(std::span<Byte> buffer) {
    if (buffer.empty()) return;
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::uint8_t>(buffer[0]), buffer.size() - 1);
    // Source and target overlap by all but one byte, which memmove allows and memcpy does not.
    std::memmove(buffer.data(), buffer.data() + 1, length);
    buffer[length] = Byte{0};
}

template <typename Byte>
void ToLengthPrefixed(std::span<Byte> buffer) {
    if (buffer.empty()) return;
    // Without a NUL this yields the buffer's end, so the length equals the buffer's size and the
    // next cut drops the last character to make room for the length byte.
    const Byte* end = std::find(buffer.data(), buffer.data() + buffer.size(), Byte{0});
    std::size_t length = static_cast<std::size_t>(end - buffer.data());
    length = std::min({length, buffer.size() - 1, kMaxLengthPrefixedText});
    // The text has to move before the length is written, because the length byte takes the place
    // of the first character.
    std::memmove(buffer.data() + 1, buffer.data(), length);
    buffer[0] = static_cast<Byte>(length);
}

// The terminated text at the start of the span, never beyond it.
std::size_t TerminatedLength(std::span<const char> text) {
    const char* end = std::find(text.data(), text.data() + text.size(), '\0');
    return static_cast<std::size_t>(end - text.data());
}

void ConvertInPlace(std::span<char> text, char (*convert)(char)) {
    // The length is measured once, before any byte changes, so the result of a conversion can't
    // shorten or extend the loop.
    const std::size_t length = TerminatedLength(text);
    for (std::size_t i = 0; i < length; ++i) text[i] = convert(text[i]);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void LengthPrefixedToTerminated(std::span<std::uint8_t> buffer) { ToTerminated(buffer); }
void LengthPrefixedToTerminated(std::span<char> buffer) { ToTerminated(buffer); }
void TerminatedToLengthPrefixed(std::span<std::uint8_t> buffer) { ToLengthPrefixed(buffer); }
void TerminatedToLengthPrefixed(std::span<char> buffer) { ToLengthPrefixed(buffer); }

std::string LengthPrefixedText(std::span<const std::uint8_t> field) {
    if (field.empty()) return {};
    // A one-byte field leaves room for no text and gives an empty string. A 32-byte field that
    // claims 40 gives 31 characters.
    const std::size_t length = std::min<std::size_t>(field[0], field.size() - 1);
    return std::string(reinterpret_cast<const char*>(field.data() + 1), length);
}

void StoreLengthPrefixed(std::string_view text, std::span<std::uint8_t> field) {
    if (field.empty()) return;
    // Clearing the whole field first keeps old contents out of the tail. It also means that text
    // must not view the field itself, since it would be wiped before the copy.
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    const std::size_t length = std::min({text.size(), field.size() - 1, kMaxLengthPrefixedText});
    field[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data(), length, field.data() + 1);
}

void MacRomanToWindows(std::span<char> text) { ConvertInPlace(text, MacRomanToWindowsChar); }
void WindowsToMacRoman(std::span<char> text) { ConvertInPlace(text, WindowsToMacRomanChar); }

void MacRomanToWindows(std::string& text) {
    MacRomanToWindows(std::span<char>(text.data(), text.size()));
}

void WindowsToMacRoman(std::string& text) {
    WindowsToMacRoman(std::span<char>(text.data(), text.size()));
}

std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return std::nullopt;
    // Adding to the position, not subtracting the sizes, keeps the unsigned arithmetic from
    // wrapping. An empty word skips the inner loop and matches at 0.
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            same = AsciiLower(text[at + i]) == AsciiLower(word[i]);
        }
        if (same) return at;
    }
    return std::nullopt;
}

// Each replacement must be exactly as long as its word: the filter overwrites in place and copies
// the replacement's size.
const std::array<ProfanityPair, 6> kProfanityPairs = {{
    {"fuck", "fish"},
    {"bitch", "bream"},
    {"cunt", "carp"},
    {"pussy", "perch"},
    {"asshole", "axolotl"},
    {"shit", "sole"},
}};

void FilterProfanity(std::span<char> text) {
    // The view looks at the live buffer, so a later pair searches text that earlier pairs have
    // already changed. Its length stays right because the replacements keep the length and hold no
    // NUL.
    const std::string_view view(text.data(), TerminatedLength(text));
    for (const ProfanityPair& pair : kProfanityPairs) {
        if (const auto at = FindNoCase(view, pair.word)) {
            std::memcpy(text.data() + *at, pair.replacement.data(), pair.replacement.size());
        }
    }
}

void FilterProfanity(std::string& text) {
    FilterProfanity(std::span<char>(text.data(), text.size()));
}

void MacRomanToWindowsFiltered(std::span<char> text) {
    MacRomanToWindows(text);
    FilterProfanity(text);
}

void MacRomanToWindowsFiltered(std::string& text) {
    MacRomanToWindowsFiltered(std::span<char>(text.data(), text.size()));
}

void WindowsToMacRomanFiltered(std::span<char> text) {
    WindowsToMacRoman(text);
    FilterProfanity(text);
}

void WindowsToMacRomanFiltered(std::string& text) {
    WindowsToMacRomanFiltered(std::span<char>(text.data(), text.size()));
}

const std::array<ChatEmote, kChatEmoteCount> kChatEmotes = {{
    {":)", 0, 1, 0, 1, kPhraseNone, kPhraseNone},
    {";)", 0, 1, 0, 1, kPhraseNone, kPhraseNone},
    {":-)", 0, 1, 1, 1, kPhrasePleased, kPhrasePleased},
    {";-)", 0, 1, 1, 1, kPhrasePleased, kPhrasePleased},
    {":)!", 0, 1, 1, 1, kPhraseGameWon, kPhraseGameWon},
    {":(", 0, 1, 0, 2, kPhraseNone, kPhraseNone},
    {":-(", 0, 1, 1, 2, kPhraseRegret, kPhraseRegret},
    {":(!", 0, 1, 1, 2, kPhraseGameLost, kPhraseGameLost},
    {"!!!", 1, 0, 1, 0, kPhraseExclaim, kPhraseExclaim},
    {"???", 0, 0, 1, 0, kPhraseExclaim, kPhraseExclaim},
    {":))", 1, 1, 1, 1, kPhrasePleased, kPhrasePleased},
    {":O", 1, 1, 1, 2, kPhraseRegret, kPhraseRegret},
}};

std::optional<int> FindChatEmote(std::string_view line) {
    std::optional<int> found;
    for (int row = 0; row < kChatEmoteCount; ++row) {
        // A later match overwrites an earlier one. ":)!" matches rows 0 and 4 and gives 4; a line
        // with both ":(" and ":)" gives 5 wherever they stand.
        if (line.find(kChatEmotes[row].text) != std::string_view::npos) found = row;
    }
    return found;
}

}  // namespace pallow
