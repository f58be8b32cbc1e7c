#pragma once
// Surface textures painted pixel by pixel: oak with its grain and rays, and baize.

#include <QColor>
#include <cstdint>

namespace pallow::locgen {

struct WoodTone {
    QColor light;
    QColor dark;
};

// Oak whose grain runs along v; u runs across the board. The seed tells boards apart.
QColor OakAt(double u, double v, const WoodTone& tone, std::uint32_t seed);

// Green baize: a fine nap of fibres over soft blotches.
QColor BaizeAt(int x, int y, const QColor& base);

}  // namespace pallow::locgen
