/*
 * Converts text between UTF-8, UTF-16, Windows-1252 and Mac Roman, with Unicode code points in the
 * middle, and shortens UTF-8 without splitting characters. Utf8SequenceLength judges whether a
 * sequence is well formed: DecodeUtf8 gives up on a bad one, while Utf8ToWindows1252 replaces it
 * byte by byte. The wire conversions work differently: they look a byte up in tables built at
 * compile time from the same encoders, and a byte outside their character set passes unchanged.
 */
#include "common/TextCodec.h"

#include <array>
#include <cstdint>

namespace pallow {

namespace {

// Windows-1252 0x80..0x9F (the rest of the code page is Latin-1); 0 where a byte is unassigned.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Mac Roman 0x80..0xFF (the rest is ASCII).
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// The characters the wire converts between the two code pages.
constexpr std::u32string_view kWireCharacters =
    U"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜàáâãäåçèéêëìíîïñòóôõöøùúûü†‡•™¢£¥§©¬®¿";
constexpr char kStraightApostrophe = '\'';
constexpr char32_t kRightSingleQuote = 0x2019;

constexpr bool IsSurrogate(char32_t c) { return IsHighSurrogate(c) || IsLowSurrogate(c); }

// The byte 0x80 + i of the table entry i that holds c.
template <std::size_t N>
constexpr char EncodeHigh(char32_t c, const std::array<char16_t, N>& high) {
    // A linear search: U+20AC is entry 0 of the Windows table, so byte 0x80, and entry 91 of the
    // Mac table, so byte 0xDB. Zero entries mark unassigned bytes and never match.
    for (std::size_t i = 0; i < N; ++i) {
        if (high[i] != 0 && high[i] == c) return static_cast<char>(0x80 + i);
    }
    return kUnmappableCharacter;
}

constexpr char EncodeWindows1252(char32_t c) {
    // In these ranges byte and code point are equal. U+0080 to U+009F are not in the table and
    // come out as unmappable.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    return EncodeHigh(c, kWindows1252High);
}

constexpr char EncodeMacRoman(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    return EncodeHigh(c, kMacRomanHigh);
}

struct WireTables {
    std::array<std::uint8_t, 256> toMac{};
    std::array<std::uint8_t, 256> toWindows{};
};

// Starts with each byte mapping to itself, then enters both directions for each wire character: É
// is 0xC9 in Windows-1252 and 0x83 in Mac Roman. Bytes outside the set keep their value, so toMac
// sends both 0xC9 and 0x83 to 0x83, and the two tables are not full inverses of each other.
constexpr WireTables MakeWireTables() {
    WireTables tables;
    for (int b = 0; b < 256; ++b) {
        tables.toMac[b] = static_cast<std::uint8_t>(b);
        tables.toWindows[b] = static_cast<std::uint8_t>(b);
    }
    for (const char32_t c : kWireCharacters) {
        const auto windows = static_cast<std::uint8_t>(EncodeWindows1252(c));
        const auto mac = static_cast<std::uint8_t>(EncodeMacRoman(c));
        tables.toMac[windows] = mac;
        tables.toWindows[mac] = windows;
    }
    // The straight apostrophe is paired with the curly Mac quote: 0x27 becomes 0xD5 on the way to
    // Mac Roman, and 0xD5 comes back as 0x27.
    const auto quote = static_cast<std::uint8_t>(EncodeMacRoman(kRightSingleQuote));
    tables.toMac[static_cast<std::uint8_t>(kStraightApostrophe)] = quote;
    tables.toWindows[quote] = static_cast<std::uint8_t>(kStraightApostrophe);
    return tables;
}

constexpr WireTables kWireTables = MakeWireTables();

}  // namespace

// Picks one to four bytes by the size of c and puts six bits into each byte after the first:
// U+20AC becomes E2 82 AC. Surrogates and values above 0x10FFFF aren't checked here, so callers
// have to pass real characters.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// pos must lie inside the text. The result is 0 for anything but one complete, well-formed
// sequence.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t point;
    // C0 and C1 could only start overlong forms of ASCII, and 80 to BF are continuation bytes, so
    // none of them is accepted as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    // Tested before the loop reads on, so a sequence cut off by the end of the text gives 0.
    if (text.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) return 0;
        point = (point << 6) | (c & 0x3F);
    }
    // The lead byte doesn't rule out overlong forms such as E0 80 80 or encoded surrogates such as
    // ED A0 80, so the decoded value is tested as well.
    if (length == 3 && (point < 0x800 || IsSurrogate(point))) return 0;
    if (length == 4 && (point < 0x10000 || point > 0x10FFFF)) return 0;
    return length;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        // All or nothing: one bad sequence discards what was decoded before it.
        if (length == 0) return std::nullopt;
        const auto lead = static_cast<unsigned char>(text[pos]);
        // The mask leaves the payload of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            point = (point << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
        out.push_back(point);
        pos += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // A pair joins into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600,
        // and the second unit is consumed with it. A surrogate without its partner becomes the
        // replacement character.
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (IsSurrogate(u)) {
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

void TruncateUtf8(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return;
    // text[cut] is the first byte to go; if it continues a character, that character straddles the
    // cut. "aé" cut to 2 bytes backs off to 1 and leaves "a".
    std::size_t cut = maxBytes;
    // Back off over continuation bytes so the last character stays whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

// A character here is one byte and the continuation bytes after it, with no check that they are
// well formed. CharacterCount steps the same way, so the two have to change together to keep
// agreeing.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t end = 0; end < text.size(); ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return count;
}

char32_t Windows1252ToUnicode(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char16_t mapped = kWindows1252High[byte - 0x80];
    // An unassigned byte such as 0x81 has the entry 0 and must not turn into a NUL character.
    return mapped == 0 ? kReplacementCharacter : mapped;
}

char UnicodeToWindows1252(char32_t c) { return EncodeWindows1252(c); }

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// The length of the character at text[pos] as Utf8ToWindows1252 takes it: a well-formed sequence,
// else the one byte.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    return length == 0 ? 1 : length;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        // One output byte for one bad input byte, then a fresh start at the next;
        // TruncateToWindows1252 counts on this.
        if (length == 0) {
            out += kUnmappableCharacter;
            ++pos;
            continue;
        }
        const auto decoded = DecodeUtf8(text.substr(pos, length));
        out += decoded && decoded->size() == 1 ? UnicodeToWindows1252((*decoded)[0])
                                               : kUnmappableCharacter;
        pos += length;
    }
    return out;
}

// Limits the size after conversion, not the UTF-8 size, as Utf8ToWindows1252 writes one byte for
// each step of CharacterLength. "é€a" with maxBytes 2 keeps 5 bytes of UTF-8, which convert to 2.
void TruncateToWindows1252(std::string& text, std::size_t maxBytes) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < maxBytes && end < text.size(); ++n)
        end += CharacterLength(text, end);
    text.resize(end);
}

char32_t MacRomanToUnicode(unsigned char byte) {
    // The Mac table has no gaps, so no replacement character is needed here.
    return byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80];
}

char UnicodeToMacRoman(char32_t c) { return EncodeMacRoman(c); }

char MacRomanToWindowsChar(char c) {
    // The cast to an unsigned byte comes first because char may be signed, and a negative value
    // would index outside the table.
    return static_cast<char>(kWireTables.toWindows[static_cast<std::uint8_t>(c)]);
}

char WindowsToMacRomanChar(char c) {
    return static_cast<char>(kWireTables.toMac[static_cast<std::uint8_t>(c)]);
}

}  // namespace pallow
