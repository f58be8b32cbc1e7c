/*
 * Computes the colour of one point of oak or baize by adding up several layers of noise. OakAt
 * turns its layers into a position between the two wood tones and then varies the brightness,
 * while BaizeAt only scales its base colour. Mix and Scale clamp, so a sum that overshoots still
 * gives a valid colour.
 */
#include "tools/locgen/Textures.h"

#include <algorithm>
#include <cmath>

#include "tools/locgen/Noise.h"

namespace pallow::locgen {

namespace {

QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QColor Scale(const QColor& c, double k) {
    return QColor::fromRgbF(std::clamp(c.redF() * k, 0.0, 1.0),
                            std::clamp(c.greenF() * k, 0.0, 1.0),
                            std::clamp(c.blueF() * k, 0.0, 1.0));
}

}  // namespace

QColor OakAt(double u, double v, const WoodTone& tone, std::uint32_t seed) {
    // Growth rings: stretched along the grain and bent by slow noise.
    const double bend = FractalNoise(u * 0.035, v * 0.006, 3, seed) * 7.0;
    const double ring = u * 0.22 + bend;
    // Without the bend a ring returns about every 8.3 units of u, 1 / (0.22 * 0.55). The cube
    // below thins the dark part: 0.5 becomes 0.125.
    const double band = 0.5 + 0.5 * std::sin(ring * 2 * M_PI * 0.55);
    const double rings = std::pow(band, 3.0);
    // Fine pores: thin dark streaks along the grain.
    const double pores = ValueNoise(u * 1.4, v * 0.045, seed + 17) > 0.78 ? 0.18 : 0.0;
    // Medullary rays, the flecks that mark oak.
    const double ray = FractalNoise(u * 0.25, v * 0.08, 2, seed + 31);
    const double fleck = ray > 0.72 ? (ray - 0.72) * 1.6 : 0.0;
    // This can fall below zero: a ray of 0.92 gives a fleck of 0.32 and takes off 0.16, more than
    // the base 0.12. Mix clamps it.
    const double shade = 0.12 + rings * 0.62 + pores - fleck * 0.5;
    QColor c = Mix(tone.light, tone.dark, shade);
    const double grainNoise =
        0.94 + 0.12 * HashNoise(static_cast<int>(u * 2), static_cast<int>(v * 0.25), seed + 5);
    return Scale(c, grainNoise);
}

QColor BaizeAt(int x, int y, const QColor& base) {
    const double blotch = FractalNoise(x * 0.018, y * 0.022, 4, 901) - 0.5;
    const double nap = FractalNoise(x * 0.35, y * 0.9, 2, 907) - 0.5;
    const double grain = HashNoise(x, y, 913) - 0.5;
    const double k = 1.0 + blotch * 0.10 + nap * 0.06 + grain * 0.07;
    return Scale(base, k);
}

}  // namespace pallow::locgen
