/*
 * Measures rectangles, tests points against them, and rounds, scales and fits sizes.
 * FitRectCentered is the longest path: it compares the two sizes, lets ScaleRect resize a copy of
 * the source through RoundHalfDown, then places the resulting size around the middle of the
 * destination. Sizes go through Difference and so wrap to 16 bits, while new edges are summed in
 * 64 bits and saturated at the int32 limits.
 */
#include "rules/RectHelpers.h"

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
    // The unsigned subtraction wraps where a signed one could overflow: edges 0 and 40000 give
    // -25536.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(high) -
                                     static_cast<std::uint32_t>(low));
}

}  // namespace

std::int16_t RectWidth(const Rect& rect) { return Difference(rect.right, rect.left); }

std::int16_t RectHeight(const Rect& rect) { return Difference(rect.bottom, rect.top); }

bool IsNullRect(const Rect& rect) { return RectWidth(rect) == 0 || RectHeight(rect) == 0; }

bool PointInRect(std::int32_t x, std::int32_t y, const Rect& rect) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

void ClampShort(std::int16_t& value, std::int16_t low, std::int16_t high) {
    if (value < low) {
        value = low;
    } else if (value > high) {
        value = high;
    }
}

std::int32_t RoundHalfDown(float x) {
    if (std::isnan(x)) return 0;
    const double value = x;
    const double rounded = std::fmod(value, 1.0) > 0.5 ? std::ceil(value) : std::floor(value);
    // Converting an out-of-range double to int32 is undefined, so the clamp must come before the
    // cast. Double holds both limits exactly, which float would not.
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, kLow, kHigh));
}

void ScaleRect(Rect& rect, float factor) {
    if (IsNullRect(rect)) return;
    const std::int32_t width = RoundHalfDown(static_cast<float>(RectWidth(rect)) * factor);
    const std::int32_t height = RoundHalfDown(static_cast<float>(RectHeight(rect)) * factor);
    rect.right = ClampToInt32(static_cast<std::int64_t>(rect.left) + width);
    rect.bottom = ClampToInt32(static_cast<std::int64_t>(rect.top) + height);
}

Rect FitRectCentered(const Rect& source, const Rect& destination, std::uint32_t flags) {
    const std::int16_t destinationWidth = RectWidth(destination);
    const std::int16_t destinationHeight = RectHeight(destination);
    if (RectWidth(source) == destinationWidth && RectHeight(source) == destinationHeight) {
        return destination;
    }

    Rect fitted = source;
    // A source that exceeds the destination in just one direction counts as shrinking, so
    // kFitNeverShrink is the flag that applies to it.
    const bool grows =
        RectWidth(source) <= destinationWidth && RectHeight(source) <= destinationHeight;
    const bool forbidden = (flags & (grows ? kFitNeverGrow : kFitNeverShrink)) != 0;
    // A null source has no shape to scale (and no ratio to compute).
    if (!forbidden && !IsNullRect(source)) {
        // The smaller ratio keeps both sides inside: 100 by 50 into 200 by 200 gives min(2, 4) =
        // 2, hence 200 by 100.
        const float factor = std::min(
            static_cast<float>(destinationWidth) / static_cast<float>(RectWidth(source)),
            static_cast<float>(destinationHeight) / static_cast<float>(RectHeight(source)));
        ScaleRect(fitted, factor);
    }

    const std::int16_t width = RectWidth(fitted);
    const std::int16_t height = RectHeight(fitted);
    Rect result;
    // The spare room is negative when a flag kept a larger source: -5 halves to -3, so it sticks
    // out 3 on the left and 2 on the right.
    result.left = ClampToInt32(static_cast<std::int64_t>(destination.left) +
                               HalfDown(destinationWidth - width));
    result.top = ClampToInt32(static_cast<std::int64_t>(destination.top) +
                              HalfDown(destinationHeight - height));
    result.right = ClampToInt32(static_cast<std::int64_t>(result.left) + width);
    result.bottom = ClampToInt32(static_cast<std::int64_t>(result.top) + height);
    return result;
}

}  // namespace pallow
