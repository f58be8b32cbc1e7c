#pragma once
// The window library's rectangle and the few rectangle and rounding functions the table uses.
// Sizes are 16-bit differences, as the scene's coordinates are.

#include <cstdint>

namespace pallow {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// FitRectCentered flags.
inline constexpr std::uint32_t kFitNeverShrink = 1;
inline constexpr std::uint32_t kFitNeverGrow = 2;

std::int16_t RectWidth(const Rect& rect);
std::int16_t RectHeight(const Rect& rect);
// A rectangle with no width or no height (the all-zero rectangle among them).
bool IsNullRect(const Rect& rect);

// Edges belong to the rectangle.
bool PointInRect(std::int32_t x, std::int32_t y, const Rect& rect);

// Raises the value to low or lowers it to high.
void ClampShort(std::int16_t& value, std::int16_t low, std::int16_t high);

// The ceiling of x when its fractional part (with the sign of x) is above 0.5, else its floor:
// 2.5 gives 2, 2.6 gives 3, and every negative value gives its floor. Saturates at the int32
// limits; NaN gives 0.
std::int32_t RoundHalfDown(float x);

// Keeps left and top and scales width and height by `factor` with RoundHalfDown; a null
// rectangle is left alone.
void ScaleRect(Rect& rect, float factor);

// A rectangle of the source's shape, scaled to fit the destination (unless the flags forbid
// growing or shrinking) and centred in it.
Rect FitRectCentered(const Rect& source, const Rect& destination, std::uint32_t flags);

}  // namespace pallow
