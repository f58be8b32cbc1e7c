#pragma once
// The window library's rectangle, as the scene, the table's hit tests, the plug-ins' layout
// rectangles and the asset generators all use it: left, top, right and bottom in pixels, right
// and bottom exclusive when drawing. The table's hit tests count the edges as inside and say so
// by name (ContainsInclusive).

#include <cstdint>

namespace pallow {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    // No pixel inside: no width or no height, or right or bottom before the other edge.
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // The pixel (x, y) belongs to the rectangle: right and bottom edges are outside.
    constexpr bool Contains(int x, int y) const {
        return left <= x && x < right && top <= y && y < bottom;
    }
    // The point lies inside or on any edge, right and bottom included.
    constexpr bool ContainsInclusive(int x, int y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
    // The other rectangle lies wholly inside this one.
    constexpr bool Contains(const Rect& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right &&
               inner.bottom <= bottom;
    }
    // The two share at least one pixel.
    constexpr bool Intersects(const Rect& other) const {
        return other.left < right && left < other.right && other.top < bottom && top < other.bottom;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles; an empty result is {0, 0, 0, 0}.
Rect IntersectRects(const Rect& a, const Rect& b);
Rect InflateRect(const Rect& r, int by);

// --- The window library's rectangle helpers, which take sizes as 16-bit differences ----------

// FitRectCentered flags.
inline constexpr std::uint32_t kFitNeverShrink = 1;
inline constexpr std::uint32_t kFitNeverGrow = 2;

// Width and height as 16-bit differences (70000 wide is 4464).
std::int16_t ShortWidth(const Rect& rect);
std::int16_t ShortHeight(const Rect& rect);
// A rectangle whose 16-bit width or height is zero (the all-zero rectangle among them).
bool IsNullRect(const Rect& rect);

// Edges belong to the rectangle.
constexpr bool PointInRect(std::int32_t x, std::int32_t y, const Rect& rect) {
    return rect.ContainsInclusive(x, y);
}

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
