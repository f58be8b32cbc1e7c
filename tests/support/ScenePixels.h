#pragma once
// Comparing scene pictures pixel by pixel: the one comparison every test of what was drawn uses.

#include <gtest/gtest.h>

#include <algorithm>

#include "table/scene/Scene.h"

namespace pallow {

// The pixels that differ between two pictures inside a rectangle (cut to both pictures): how
// many, and the smallest rectangle that holds them all (empty when none differ).
struct PixelDifference {
    int count = 0;
    Rect box{};
};

inline PixelDifference DifferingPixels(const Picture24& a, const Picture24& b, const Rect& r) {
    PixelDifference d;
    for (int y = std::max(0, r.top); y < std::min({r.bottom, a.Height(), b.Height()}); ++y)
        for (int x = std::max(0, r.left); x < std::min({r.right, a.Width(), b.Width()}); ++x) {
            if (a.PixelAt(x, y) == b.PixelAt(x, y)) continue;
            d.box = d.count == 0
                        ? Rect{x, y, x + 1, y + 1}
                        : Rect{std::min(d.box.left, x), std::min(d.box.top, y),
                               std::max(d.box.right, x + 1), std::max(d.box.bottom, y + 1)};
            ++d.count;
        }
    return d;
}

// How many pixels inside the rectangle differ between the two pictures.
inline int PixelsDifferingInside(const Picture24& a, const Picture24& b, const Rect& r) {
    return DifferingPixels(a, b, r).count;
}

// Both pictures are of one size with every pixel alike; a failure says how many differ and where.
inline ::testing::AssertionResult SamePixels(const Picture24& a, const Picture24& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ: " << a.Width() << "x" << a.Height()
                                             << " and " << b.Width() << "x" << b.Height();
    const PixelDifference d = DifferingPixels(a, b, a.Bounds());
    if (d.count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << d.count << " pixels differ, within " << d.box.left << "," << d.box.top << " .. "
           << d.box.right << "," << d.box.bottom;
}

}  // namespace pallow
