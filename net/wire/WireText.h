#pragma once
// Text on the wire: peers and the lobby server exchange Mac Roman text, names as length-prefixed
// strings in fixed fields; inside the program text is Windows-1252 and NUL-terminated. These
// functions bridge the two, filter profanity from lobby text and find emoticons in chat lines.
// They work in place on the caller's buffer and never touch a byte outside it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/TextCodec.h"

namespace pallow {

// The longest text a length byte can give.
constexpr std::size_t kMaxLengthPrefixedText = 255;

// The length-prefixed string at the start of the buffer becomes a terminated string in place: the
// characters move one byte to the front and a NUL follows them. A length byte that claims more
// than the buffer holds is cut to the buffer's size less one, so the NUL always fits.
void LengthPrefixedToTerminated(std::span<std::uint8_t> buffer);
void LengthPrefixedToTerminated(std::span<char> buffer);

// The terminated string at the start of the buffer becomes a length-prefixed string in place: the
// characters move one byte back and the length goes in front. The text is cut to 255 characters
// and to the buffer's size less one (a buffer without a NUL counts as a text of its whole size).
void TerminatedToLengthPrefixed(std::span<std::uint8_t> buffer);
void TerminatedToLengthPrefixed(std::span<char> buffer);

// The text of a length-prefixed field of the buffer's size, without its length byte (never more
// than the field holds).
std::string LengthPrefixedText(std::span<const std::uint8_t> field);
// Writes text as a length-prefixed string filling the whole field: cut to the field's size less
// one (and to 255), the bytes after it zero.
void StoreLengthPrefixed(std::string_view text, std::span<std::uint8_t> field);

// The character-set conversions of common/TextCodec.h applied to a terminated string, in place
// (up to its NUL or the buffer's end).
void MacRomanToWindows(std::span<char> text);
void WindowsToMacRoman(std::span<char> text);
void MacRomanToWindows(std::string& text);
void WindowsToMacRoman(std::string& text);

// Position of the first occurrence of word in text, ASCII letters compared without case; an empty
// word is found at 0; none when absent.
std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view word);

// For each word of the list, in order, the first occurrence in any letter case is overwritten by
// its replacement of the same length, in lower case; later occurrences stay.
void FilterProfanity(std::span<char> text);
void FilterProfanity(std::string& text);
// Incoming lobby text: MacRomanToWindows, then FilterProfanity.
void MacRomanToWindowsFiltered(std::span<char> text);
void MacRomanToWindowsFiltered(std::string& text);
// Outgoing lobby text: WindowsToMacRoman, then FilterProfanity.
void WindowsToMacRomanFiltered(std::span<char> text);
void WindowsToMacRomanFiltered(std::string& text);

struct ProfanityPair {
    std::string_view word;
    std::string_view replacement;
};
extern const std::array<ProfanityPair, 6> kProfanityPairs;

// One emoticon that chat lines are matched against, and what the speaking puppet does with it.
struct ChatEmote {
    std::string_view text;
    std::uint8_t gesture;     // the puppet gestures while speaking
    std::uint8_t show;        // the puppet shows the expression without speaking
    std::uint8_t speak;       // the puppet speaks one of the phrases
    std::uint8_t expression;  // 0 none, 1 happy, 2 sad
    std::int16_t phraseA;     // puppet phrase ids, one of the two chosen at even chance; -1 none
    std::int16_t phraseB;
};
constexpr int kChatEmoteCount = 12;
extern const std::array<ChatEmote, kChatEmoteCount> kChatEmotes;

// The emoticon of a chat line: the highest-numbered row whose text occurs in it (exact,
// case-sensitive), so a longer emoticon wins over the shorter one it contains; none without one.
std::optional<int> FindChatEmote(std::string_view line);

}  // namespace pallow
