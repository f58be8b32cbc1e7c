#pragma once
// The text encodings the program meets. Inside, text is UTF-8; string tables of resource files
// are UTF-16; the network player table and its records keep Windows-1252; peers and the lobby
// server exchange Mac Roman.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pallow {

// What a byte or unit that stands for no character decodes to.
constexpr char32_t kReplacementCharacter = 0xFFFD;
// What a character an 8-bit code page lacks encodes to.
constexpr char kUnmappableCharacter = '?';

// --- UTF-8 ---

// Appends the UTF-8 form of the code point c (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// The length of the well-formed UTF-8 sequence starting at text[pos], or 0 when there is none
// (stray or overlong sequences, surrogates, values above U+10FFFF, a sequence cut by the end).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

// The code points of well-formed UTF-8, or nothing when the text is not.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// UTF-16 surrogates: the first and the second unit of a pair.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

// Cuts the text to at most maxBytes without splitting a UTF-8 character.
void TruncateUtf8(std::string& text, std::size_t maxBytes);

// The first `count` characters of a UTF-8 text (bytes that are not UTF-8 count one each).
std::string FirstCharacters(std::string_view text, std::size_t count);
// The characters of a UTF-8 text, counted as FirstCharacters counts them.
std::size_t CharacterCount(std::string_view text);

// --- Windows-1252 ---

// The character of a byte; the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) give U+FFFD.
char32_t Windows1252ToUnicode(unsigned char byte);
// The byte of a character, or '?' when the code page lacks it.
char UnicodeToWindows1252(char32_t c);
std::string Windows1252ToUtf8(std::string_view text);
// UTF-8 as Windows-1252: each well-formed character becomes one byte ('?' when the code page
// lacks it), and so does each byte that is not UTF-8.
std::string Utf8ToWindows1252(std::string_view text);
// Cuts UTF-8 text to the characters whose Windows-1252 form (as Utf8ToWindows1252 makes it) fits
// in maxBytes; a character is never split.
void TruncateToWindows1252(std::string& text, std::size_t maxBytes);

// --- Mac Roman ---

char32_t MacRomanToUnicode(unsigned char byte);
// The byte of a character, or '?' when the code page lacks it.
char UnicodeToMacRoman(char32_t c);

// The conversion of text between the wire's Mac Roman and the program's Windows-1252: 64
// accented letters and signs both code pages have, and the straight apostrophe, which goes out
// as Mac Roman's right single quote and comes back straight. Every other byte passes unchanged.
char MacRomanToWindowsChar(char c);
char WindowsToMacRomanChar(char c);

}  // namespace pallow
