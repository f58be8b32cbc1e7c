#pragma once
// The text of a layout rectangle: four decimal integers separated by single commas in the order
// top, left, bottom, right ("231,250,333,361" is left 250, top 231, right 361, bottom 333). The
// program reads the string tables with it, and the asset generators write and check the layouts
// they build with it, so the two can never disagree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/Rect.h"

namespace pallow {

// A field may carry leading blanks and a sign; an empty field, a fifth field, any other
// character or a value outside 32 bits gives nothing.
std::optional<Rect> ParseLocationRect(std::string_view text);
// One field of that text on its own, by the same rules.
std::optional<std::int32_t> ParseLocationRectField(std::string_view field);

// The text ParseLocationRect reads back as the same rectangle.
std::string FormatLocationRect(const Rect& r);

}  // namespace pallow
