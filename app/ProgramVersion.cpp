/*
 * Turns a comma-separated resource string into one packed 32-bit number, and that number into
 * display text. Each field is parsed separately and any flaw makes the whole result 0, so callers
 * need no error path. The formatter sees only the packed number, which means a missing or
 * malformed string is shown as "0.0".
 */
#include "app/ProgramVersion.h"

#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "resources/ProgramResources.h"

namespace pallow {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// " 0x1F " is trimmed, loses its prefix and gives 1 * 16 + 15 = 31. A bare "0x" is too short to
// lose the prefix and fails at the x.
std::optional<std::uint32_t> ParseHexField(std::string_view field) {
    field = TrimBlanks(field);
    if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X'))
        field.remove_prefix(2);
    if (field.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so the 64-bit value cannot overflow however long the field is;
        // leading zeros do no harm.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t ParseVersionNumber(std::string_view text) {
    std::array<std::uint32_t, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i + 1 == numbers.size();
        // The last field must have no comma after it and the earlier ones must have one, so three
        // or five fields both give 0.
        if (last != (comma == std::string_view::npos)) return 0;
        const auto number = ParseHexField(text.substr(0, comma));
        if (!number) return 0;
        numbers[i] = *number;
        if (!last) text.remove_prefix(comma + 1);
    }
    return (numbers[0] & 0xFF) | (numbers[1] & 0xFF) << 8 | (numbers[2] & 0xFF) << 16 |
           (numbers[3] & 0xFF) << 24;
}

std::uint32_t GetVersionNumber(const StringSource& strings) {
    const auto text = strings.LoadString(kVersionStringId, 255);
    if (!text || text->empty()) return 0;
    return ParseVersionNumber(*text);
}

std::uint32_t GetVersionNumber() {
    try {
        return GetVersionNumber(ProgramResources());
    } catch (const std::runtime_error&) {
        return 0;  // a damaged resource image has no version string
    }
}

std::string FormatVersionText(std::uint32_t version) {
    const unsigned major = version & 0xFF;
    const unsigned minor = version >> 8 & 0xFF;
    const unsigned build = version >> 24 & 0xFF;
    std::array<char, 32> text{};
    // Above 0xFFFFFF the top byte, the build, is not zero: 0x07000102 gives major 2, minor 1 and
    // build 7.
    if (version > 0xFFFFFF)
        std::snprintf(text.data(), text.size(), "%u.%uc%u", major, minor, build);
    else
        std::snprintf(text.data(), text.size(), "%u.%u", major, minor);
    return text.data();
}

std::string GetVersionText(const StringSource& strings) {
    return FormatVersionText(GetVersionNumber(strings));
}

std::string GetVersionText() { return FormatVersionText(GetVersionNumber()); }

}  // namespace pallow
