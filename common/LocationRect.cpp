/*
 * Splits the text at its first three commas, parses the four pieces one by one, and builds a Rect
 * only when each piece is a number in range. The text runs top, left, bottom, right while Rect
 * holds left, top, right, bottom, so both directions swap the order.
 */
#include "common/LocationRect.h"

#include <cstdint>
#include <limits>

namespace pallow {

std::optional<std::int32_t> ParseLocationRectField(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Nothing left after the blanks and the sign, as in "" or " -", is no number.
    if (i == field.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops early and value can't overflow
        // 64 bits. The limit is one above the int32 maximum to let the digits of -2147483648
        // through; the same digits without a minus are refused below.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<Rect> ParseLocationRect(std::string_view text) {
    std::string_view fields[4];
    std::size_t start = 0;
    for (int f = 0; f < 3; ++f) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) return std::nullopt;
        fields[f] = text.substr(start, comma - start);
        start = comma + 1;
    }
    fields[3] = text.substr(start);  // a further comma in here fails as a bad character

    const auto top = ParseLocationRectField(fields[0]);
    const auto left = ParseLocationRectField(fields[1]);
    const auto bottom = ParseLocationRectField(fields[2]);
    const auto right = ParseLocationRectField(fields[3]);
    if (!top || !left || !bottom || !right) return std::nullopt;
    return Rect{*left, *top, *right, *bottom};
}

std::string FormatLocationRect(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) +
           "," + std::to_string(r.right);
}

}  // namespace pallow
