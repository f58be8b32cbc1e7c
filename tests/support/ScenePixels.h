#pragma once
// Comparing two scene pictures in the main window's tests.

#include <algorithm>

#include "table/scene/Scene.h"

namespace pallow {

// How many pixels inside the rectangle differ between the two pictures.
inline int PixelsDifferingInside(const Picture24& a, const Picture24& b, const SceneRect& r) {
    int differing = 0;
    for (int y = std::max(0, r.top); y < std::min({r.bottom, a.Height(), b.Height()}); ++y)
        for (int x = std::max(0, r.left); x < std::min({r.right, a.Width(), b.Width()}); ++x) {
            const Rgb p = a.PixelAt(x, y);
            const Rgb q = b.PixelAt(x, y);
            if (p.red != q.red || p.green != q.green || p.blue != q.blue) ++differing;
        }
    return differing;
}

}  // namespace pallow
