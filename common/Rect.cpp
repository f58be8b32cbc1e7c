/*
 * Computes rectangles in two manners: intersection and inflation work on the 32-bit edges, while
 * the scaling and fitting helpers measure sizes through ShortWidth and ShortHeight, which wrap at
 * 16 bits. FitRectCentered scales a copy of the source with ScaleRect, measures it again and
 * places it around the destination's centre. The edges these two compute are added in 64 bits and
 * clamped, so they stop at the int32 limits.
 */
#include "common/Rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pallow {

namespace {

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Halving that rounds toward minus infinity, also for odd negative values.
std::int32_t HalfDown(std::int32_t value) { return value >> 1; }

// Differences are taken modulo 2^16, as 16-bit sizes are.
std::int16_t Difference(std::int32_t high, std::int32_t low) {
    // Unsigned subtraction wraps by definition where a signed one could overflow. The cast keeps
    // the low 16 bits, so a difference of 40000 comes out as -25536.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(high) -
                                     static_cast<std::uint32_t>(low));
}

}  // namespace

Rect IntersectRects(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty()) return {0, 0, 0, 0};
    return r;
}

Rect InflateRect(const Rect& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

std::int16_t ShortWidth(const Rect& rect) { return Difference(rect.right, rect.left); }

std::int16_t ShortHeight(const Rect& rect) { return Difference(rect.bottom, rect.top); }

bool IsNullRect(const Rect& rect) { return ShortWidth(rect) == 0 || ShortHeight(rect) == 0; }

void ClampShort(std::int16_t& value, std::int16_t low, std::int16_t high) {
    if (value < low) {
        value = low;
    } else if (value > high) {
        value = high;
    }
}

std::int32_t RoundHalfDown(float x) {
    // NaN has to go first: the clamp below would not catch it, and casting it to an integer is
    // undefined.
    if (std::isnan(x)) return 0;
    const double value = x;
    // fmod keeps the sign of value, so a negative one never passes 0.5: -2.3 leaves -0.3 and floor
    // gives -3.
    const double rounded = std::fmod(value, 1.0) > 0.5 ? std::ceil(value) : std::floor(value);
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, kLow, kHigh));
}

void ScaleRect(Rect& rect, float factor) {
    if (IsNullRect(rect)) return;
    const std::int32_t width = RoundHalfDown(static_cast<float>(ShortWidth(rect)) * factor);
    const std::int32_t height = RoundHalfDown(static_cast<float>(ShortHeight(rect)) * factor);
    rect.right = ClampToInt32(static_cast<std::int64_t>(rect.left) + width);
    rect.bottom = ClampToInt32(static_cast<std::int64_t>(rect.top) + height);
}

Rect FitRectCentered(const Rect& source, const Rect& destination, std::uint32_t flags) {
    const std::int16_t destinationWidth = ShortWidth(destination);
    const std::int16_t destinationHeight = ShortHeight(destination);
    if (ShortWidth(source) == destinationWidth && ShortHeight(source) == destinationHeight) {
        return destination;
    }

    Rect fitted = source;
    // Growing needs both sides to fit; a source too large in even one direction counts as
    // shrinking. A forbidden change keeps the source's size, which is still centred below.
    const bool grows =
        ShortWidth(source) <= destinationWidth && ShortHeight(source) <= destinationHeight;
    const bool forbidden = (flags & (grows ? kFitNeverGrow : kFitNeverShrink)) != 0;
    // A null source has no shape to scale (and no ratio to compute).
    if (!forbidden && !IsNullRect(source)) {
        // The smaller ratio makes both sides fit: 40 by 20 into 100 by 100 takes min(2.5, 5) = 2.5
        // and becomes 100 by 50.
        const float factor = std::min(
            static_cast<float>(destinationWidth) / static_cast<float>(ShortWidth(source)),
            static_cast<float>(destinationHeight) / static_cast<float>(ShortHeight(source)));
        ScaleRect(fitted, factor);
    }

    const std::int16_t width = ShortWidth(fitted);
    const std::int16_t height = ShortHeight(fitted);
    Rect result;
    // The margin is negative when the fitted size is larger than the destination: 8 wide in 5
    // gives -3, halved to -2, so left lies 2 pixels before destination.left.
    result.left = ClampToInt32(static_cast<std::int64_t>(destination.left) +
                               HalfDown(destinationWidth - width));
    result.top = ClampToInt32(static_cast<std::int64_t>(destination.top) +
                              HalfDown(destinationHeight - height));
    result.right = ClampToInt32(static_cast<std::int64_t>(result.left) + width);
    result.bottom = ClampToInt32(static_cast<std::int64_t>(result.top) + height);
    return result;
}

}  // namespace pallow
