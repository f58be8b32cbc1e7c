#include "net/wire/WireText.h"

#include <algorithm>
#include <cstring>

namespace pallow {

namespace {

// The 64 characters both code pages share, as (Windows-1252, Mac Roman).
constexpr std::array<std::array<std::uint8_t, 2>, 64> kCodePagePairs = {{
    {0xC0, 0xCB}, {0xC1, 0xE7}, {0xC2, 0xE5}, {0xC3, 0xCC}, {0xC4, 0x80}, {0xC5, 0x81},  // ÀÁÂÃÄÅ
    {0xC7, 0x82}, {0xC8, 0xE9}, {0xC9, 0x83}, {0xCA, 0xE6}, {0xCB, 0xE8}, {0xCC, 0xED},  // ÇÈÉÊËÌ
    {0xCD, 0xEA}, {0xCE, 0xEB}, {0xCF, 0xEC}, {0xD1, 0x84}, {0xD2, 0xF1}, {0xD3, 0xEE},  // ÍÎÏÑÒÓ
    {0xD4, 0xEF}, {0xD5, 0xCD}, {0xD6, 0x85}, {0xD8, 0xAF}, {0xD9, 0xF4}, {0xDA, 0xF2},  // ÔÕÖØÙÚ
    {0xDB, 0xF3}, {0xDC, 0x86},                                                          // ÛÜ
    {0xE0, 0x88}, {0xE1, 0x87}, {0xE2, 0x89}, {0xE3, 0x8B}, {0xE4, 0x8A}, {0xE5, 0x8C},  // àáâãäå
    {0xE7, 0x8D}, {0xE8, 0x8F}, {0xE9, 0x8E}, {0xEA, 0x90}, {0xEB, 0x91}, {0xEC, 0x93},  // çèéêëì
    {0xED, 0x92}, {0xEE, 0x94}, {0xEF, 0x95}, {0xF1, 0x96}, {0xF2, 0x98}, {0xF3, 0x97},  // íîïñòó
    {0xF4, 0x99}, {0xF5, 0x9B}, {0xF6, 0x9A}, {0xF8, 0xBF}, {0xF9, 0x9D}, {0xFA, 0x9C},  // ôõöøùú
    {0xFB, 0x9E}, {0xFC, 0x9F},                                                          // ûü
    {0x86, 0xA0}, {0x87, 0xE0}, {0x95, 0xA5}, {0x99, 0xAA}, {0xA2, 0xA2}, {0xA3, 0xA3},  // †‡•™¢£
    {0xA5, 0xB4}, {0xA7, 0xA4}, {0xA9, 0xA9}, {0xAC, 0xC2}, {0xAE, 0xA8}, {0xBF, 0xC0},  // ¥§©¬®¿
}};

constexpr std::uint8_t kStraightApostrophe = 0x27;
constexpr std::uint8_t kMacRightSingleQuote = 0xD5;

struct CodePageTables {
    std::array<std::uint8_t, 256> toMac{};
    std::array<std::uint8_t, 256> toWindows{};
};

constexpr CodePageTables MakeTables() {
    CodePageTables tables;
    for (int b = 0; b < 256; ++b) {
        tables.toMac[b] = static_cast<std::uint8_t>(b);
        tables.toWindows[b] = static_cast<std::uint8_t>(b);
    }
    for (const auto& pair : kCodePagePairs) {
        tables.toMac[pair[0]] = pair[1];
        tables.toWindows[pair[1]] = pair[0];
    }
    tables.toMac[kStraightApostrophe] = kMacRightSingleQuote;
    tables.toWindows[kMacRightSingleQuote] = kStraightApostrophe;
    return tables;
}

constexpr CodePageTables kTables = MakeTables();

template <typename Byte>
void ToTerminated(std::span<Byte> buffer) {
    if (buffer.empty()) return;
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::uint8_t>(buffer[0]), buffer.size() - 1);
    std::memmove(buffer.data(), buffer.data() + 1, length);
    buffer[length] = Byte{0};
}

template <typename Byte>
void ToLengthPrefixed(std::span<Byte> buffer) {
    if (buffer.empty()) return;
    const Byte* end = std::find(buffer.data(), buffer.data() + buffer.size(), Byte{0});
    std::size_t length = static_cast<std::size_t>(end - buffer.data());
    length = std::min({length, buffer.size() - 1, kMaxLengthPrefixedText});
    std::memmove(buffer.data() + 1, buffer.data(), length);
    buffer[0] = static_cast<Byte>(length);
}

// The terminated text at the start of the span, never beyond it.
std::size_t TerminatedLength(std::span<const char> text) {
    const char* end = std::find(text.data(), text.data() + text.size(), '\0');
    return static_cast<std::size_t>(end - text.data());
}

void ConvertInPlace(std::span<char> text, const std::array<std::uint8_t, 256>& table) {
    const std::size_t length = TerminatedLength(text);
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>(table[static_cast<std::uint8_t>(text[i])]);
    }
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void LengthPrefixedToTerminated(std::span<std::uint8_t> buffer) { ToTerminated(buffer); }
void LengthPrefixedToTerminated(std::span<char> buffer) { ToTerminated(buffer); }
void TerminatedToLengthPrefixed(std::span<std::uint8_t> buffer) { ToLengthPrefixed(buffer); }
void TerminatedToLengthPrefixed(std::span<char> buffer) { ToLengthPrefixed(buffer); }

std::string LengthPrefixedText(std::span<const std::uint8_t> field) {
    if (field.empty()) return {};
    const std::size_t length = std::min<std::size_t>(field[0], field.size() - 1);
    return std::string(reinterpret_cast<const char*>(field.data() + 1), length);
}

void StoreLengthPrefixed(std::string_view text, std::span<std::uint8_t> field) {
    if (field.empty()) return;
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    const std::size_t length = std::min({text.size(), field.size() - 1, kMaxLengthPrefixedText});
    field[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data(), length, field.data() + 1);
}

char MacRomanToWindowsChar(char c) {
    return static_cast<char>(kTables.toWindows[static_cast<std::uint8_t>(c)]);
}

char WindowsToMacRomanChar(char c) {
    return static_cast<char>(kTables.toMac[static_cast<std::uint8_t>(c)]);
}

void MacRomanToWindows(std::span<char> text) { ConvertInPlace(text, kTables.toWindows); }
void WindowsToMacRoman(std::span<char> text) { ConvertInPlace(text, kTables.toMac); }

void MacRomanToWindows(std::string& text) {
    MacRomanToWindows(std::span<char>(text.data(), text.size()));
}

void WindowsToMacRoman(std::string& text) {
    WindowsToMacRoman(std::span<char>(text.data(), text.size()));
}

std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return std::nullopt;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            same = AsciiLower(text[at + i]) == AsciiLower(word[i]);
        }
        if (same) return at;
    }
    return std::nullopt;
}

const std::array<ProfanityPair, 6> kProfanityPairs = {{
    {"fuck", "fish"},
    {"bitch", "bream"},
    {"cunt", "carp"},
    {"pussy", "perch"},
    {"asshole", "axolotl"},
    {"shit", "sole"},
}};

void FilterProfanity(std::span<char> text) {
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

// Phrase ids: 0 pleased, 10 regret, 40 game won, 50 game lost, 60 exclaim.
const std::array<ChatEmote, kChatEmoteCount> kChatEmotes = {{
    {":)", 0, 1, 0, 1, -1, -1},
    {";)", 0, 1, 0, 1, -1, -1},
    {":-)", 0, 1, 1, 1, 0, 0},
    {";-)", 0, 1, 1, 1, 0, 0},
    {":)!", 0, 1, 1, 1, 40, 40},
    {":(", 0, 1, 0, 2, -1, -1},
    {":-(", 0, 1, 1, 2, 10, 10},
    {":(!", 0, 1, 1, 2, 50, 50},
    {"!!!", 1, 0, 1, 0, 60, 60},
    {"???", 0, 0, 1, 0, 60, 60},
    {":))", 1, 1, 1, 1, 0, 0},
    {":O", 1, 1, 1, 2, 10, 10},
}};

std::optional<int> FindChatEmote(std::string_view line) {
    std::optional<int> found;
    for (int row = 0; row < kChatEmoteCount; ++row) {
        if (line.find(kChatEmotes[row].text) != std::string_view::npos) found = row;
    }
    return found;
}

}  // namespace pallow
