/*
 * Pins the arithmetic of rectangles whose right and bottom edges lie outside: hit tests,
 * emptiness, intersection, scaling and centred fitting. Two conventions live side by side,
 * half-open tests for pixels and inclusive ones for edges, and the cases sit on the borders where
 * they differ. Sizes used for scaling and fitting are 16-bit differences, and scaled sizes go
 * through one rounding rule that sends an exact half down. The fitting cases build on both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Rect.h"

namespace pallow {
namespace {

// Builds a rectangle from corner and size, so expected values below read as sizes; Sized(5, 7, 10,
// 5) is {5, 7, 15, 12}.
Rect Sized(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return Rect{left, top, left + width, top + height};
}

// The half-open test and the named inclusive one differ exactly on the right and bottom edges.
TEST(RectTest, ContainsLeavesRightAndBottomOutsideContainsInclusiveTakesEveryEdge) {
    struct Case {
        int x, y;
        bool contains, inclusive;
    };
    const Rect r{10, 20, 30, 40};
    const Case cases[] = {
        {10, 20, true, true},   {29, 39, true, true},   {30, 25, false, true},
        {15, 40, false, true},  {30, 40, false, true},  {9, 25, false, false},
        {31, 25, false, false}, {15, 19, false, false}, {15, 41, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(r.Contains(c.x, c.y), c.contains);
        EXPECT_EQ(r.ContainsInclusive(c.x, c.y), c.inclusive);
    }
    // An empty rectangle holds no pixel, yet its edges are still hit.
    const Rect line{5, 5, 5, 9};
    EXPECT_FALSE(line.Contains(5, 6));
    EXPECT_TRUE(line.ContainsInclusive(5, 6));
}

TEST(RectTest, SizesAndEmptinessAreThoseOfExclusiveEdges) {
    const Rect r{10, 20, 30, 45};
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 25);
    EXPECT_FALSE(r.IsEmpty());
    // Zero width, zero height and a right edge left of the left edge all count as empty.
    for (const Rect empty : {Rect{}, Rect{3, 4, 3, 20}, Rect{3, 4, 20, 4}, Rect{9, 0, 2, 5}}) {
        EXPECT_TRUE(empty.IsEmpty());
    }
    // A flipped rectangle is empty, though its 16-bit sizes are not zero.
    EXPECT_FALSE(IsNullRect(Rect{9, 0, 2, 5}));
}

TEST(RectTest, InsideIntersectingAndTheCommonPart) {
    const Rect outer{0, 0, 100, 50};
    EXPECT_TRUE(outer.Contains(outer));
    EXPECT_TRUE(outer.Contains(Rect{10, 10, 100, 50}));
    EXPECT_FALSE(outer.Contains(Rect{10, 10, 101, 50}));
    // The two share just the pixel (99, 49), the last one inside outer.
    EXPECT_TRUE(outer.Intersects(Rect{99, 49, 200, 200}));
    EXPECT_FALSE(outer.Intersects(Rect{100, 0, 200, 50}));  // touching edges share no pixel
    EXPECT_EQ(IntersectRects(outer, Rect{90, -5, 120, 10}), (Rect{90, 0, 100, 10}));
    // Without a common pixel the result is the zero rectangle, not the sliver {100, 0, 100, 50}.
    EXPECT_EQ(IntersectRects(outer, Rect{100, 0, 200, 50}), Rect{});
    EXPECT_EQ(InflateRect(Rect{10, 10, 20, 20}, 3), (Rect{7, 7, 23, 23}));
}

TEST(RectTest, PointInRectIncludesEveryEdge) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(PointInRect(10, 20, r));
    EXPECT_TRUE(PointInRect(30, 40, r));
    EXPECT_TRUE(PointInRect(30, 20, r));
    EXPECT_FALSE(PointInRect(9, 25, r));
    EXPECT_FALSE(PointInRect(31, 25, r));
    EXPECT_FALSE(PointInRect(15, 19, r));
    EXPECT_FALSE(PointInRect(15, 41, r));
}

TEST(RectTest, ClampShortMovesIntoTheRange) {
    // The value is changed in place, and both bounds belong to the range.
    std::int16_t v = -5;
    ClampShort(v, 0, 10);
    EXPECT_EQ(v, 0);
    v = 11;
    ClampShort(v, 0, 10);
    EXPECT_EQ(v, 10);
    v = 7;
    ClampShort(v, 0, 10);
    EXPECT_EQ(v, 7);
}

TEST(RectTest, RoundHalfDownRoundsOnlyAboveTheHalfUpAndNegativesDown) {
    struct Case {
        float x;
        std::int32_t expected;
    };
    // The rule matches rounding x - 0.5 up for positive values: 2.5 gives 2 and 2.6 gives 3.
    // Negative values go down to the next whole number, so -0.4 gives -1 while -2.0 stays.
    const Case cases[] = {
        {2.5f, 2},   {2.6f, 3},   {2.0f, 2},         {2.4f, 2},   {0.5f, 0},
        {0.51f, 1},  {0.0f, 0},   {-0.0f, 0},        {-0.4f, -1}, {-2.5f, -3},
        {-2.6f, -3}, {-2.0f, -2}, {199.99998f, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundHalfDown(c.x), c.expected);
    }
    // Values beyond 32 bits stop at the nearest limit and NaN becomes 0, where a plain cast would
    // be undefined.
    EXPECT_EQ(RoundHalfDown(1e20f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RoundHalfDown(-1e20f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(RoundHalfDown(std::nanf("")), 0);
}

TEST(RectTest, ScaleRectKeepsTheCornerAndRoundsTheSize) {
    Rect r = Sized(5, 7, 10, 5);
    ScaleRect(r, 1.25f);  // 12.5 x 6.25
    // 12.5 is an exact half and goes down to 12; 6.25 becomes 6.
    EXPECT_EQ(r, Sized(5, 7, 12, 6));
    r = Sized(-3, 4, 10, 5);
    ScaleRect(r, 0.26f);  // 2.6 x 1.3
    EXPECT_EQ(r, Sized(-3, 4, 3, 1));

    // One zero side is enough to leave the rectangle alone: {3, 4, 3, 20} keeps its height of 16
    // instead of growing to 48.
    for (Rect null : {Rect{}, Rect{3, 4, 3, 20}, Rect{3, 4, 20, 4}}) {
        const Rect before = null;
        ScaleRect(null, 3.0f);
        EXPECT_EQ(null, before);
    }
}

TEST(RectTest, SizesAreSixteenBitDifferences) {
    const Rect wide{0, 0, 70000, 10};  // 70000 is 4464 modulo 2^16
    EXPECT_EQ(ShortWidth(wide), 4464);
    const Rect extreme{std::numeric_limits<std::int32_t>::min(), 0,
                       std::numeric_limits<std::int32_t>::max(), 0};
    // The true difference is 2^32 - 1, too large for a signed 32-bit subtraction; its low 16 bits
    // are all ones, which is -1.
    EXPECT_EQ(ShortWidth(extreme), -1);
}

TEST(RectTest, FitRectCenteredGrowsShrinksOrKeepsTheSource) {
    struct Case {
        Rect source;
        Rect destination;
        std::uint32_t flags;
        Rect expected;
    };
    const Rect box = Sized(0, 0, 200, 200);
    // The smaller of the two side ratios sets the scale, so the shape is kept: 100 x 50 in 200 x
    // 200 has ratios 2 and 4 and grows by 2. For 401 x 99 unscaled, the offsets -100.5 and 50.5
    // become -101 and 50. For 300 x 10 the scale is 2/3, the height 6.67 rounds to 7, and the top
    // offset 96.5 becomes 96.
    const Case cases[] = {
        // Grows to 200 x 100 and is centred vertically.
        {Sized(0, 0, 100, 50), box, 0, Sized(0, 50, 200, 100)},
        {Sized(0, 0, 100, 50), box, kFitNeverShrink, Sized(0, 50, 200, 100)},
        // Never grow: the 100 x 50 source, centred.
        {Sized(0, 0, 100, 50), box, kFitNeverGrow, Sized(50, 75, 100, 50)},
        // Shrinks, and where it may not, overhangs the destination evenly.
        {Sized(9, 9, 400, 100), box, 0, Sized(0, 75, 200, 50)},
        {Sized(9, 9, 400, 100), box, kFitNeverGrow, Sized(0, 75, 200, 50)},
        {Sized(9, 9, 400, 100), box, kFitNeverShrink, Sized(-100, 50, 400, 100)},
        // Odd differences halve toward minus infinity.
        {Sized(0, 0, 401, 99), box, kFitNeverShrink, Sized(-101, 50, 401, 99)},
        {Sized(0, 0, 3, 3), Sized(10, 20, 6, 6), kFitNeverGrow, Sized(11, 21, 3, 3)},
        // Wider but lower still counts as shrinking.
        {Sized(0, 0, 300, 10), box, kFitNeverGrow, Sized(0, 96, 200, 7)},
        // A null source is only centred.
        {Rect{}, Sized(10, 10, 20, 20), 0, Sized(20, 20, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ShortWidth(c.source) << "x" << ShortHeight(c.source)
                                          << " flags " << c.flags);
        EXPECT_EQ(FitRectCentered(c.source, c.destination, c.flags), c.expected);
    }
}

TEST(RectTest, SameSizeGivesTheDestinationWhateverTheFlags) {
    const Rect destination = Sized(30, 40, 64, 48);
    // The value 3 sets both low bits at once; with equal sizes there is nothing to scale, and the
    // source's own position has no effect.
    for (std::uint32_t flags : {0u, 1u, 2u, 3u}) {
        EXPECT_EQ(FitRectCentered(Sized(-5, 900, 64, 48), destination, flags), destination);
    }
}

}  // namespace
}  // namespace pallow
