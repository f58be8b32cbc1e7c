#pragma once
// Deterministic value noise for wood grain and felt: the same seed gives the same picture on
// every machine, so a rebuilt plug-in is byte-identical.

#include <cstdint>

namespace pallow::locgen {

// A hash of integer coordinates to [0, 1).
double HashNoise(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1) with features about one unit apart.
double ValueNoise(double x, double y, std::uint32_t seed);

// Sum of octaves of value noise, normalised to [0, 1).
double FractalNoise(double x, double y, int octaves, std::uint32_t seed);

}  // namespace pallow::locgen
