#pragma once
// The one pseudo-random generator of the program. RandomRange and PercentChance are the only ways
// to draw from it, so a seed gives the same game everywhere.

#include <cstdint>

namespace pallow {

void SeedRandom(std::uint64_t seed);
void SeedRandomFromClock();

// An integer in [a, b]; a when b < a.
std::int32_t RandomRange(std::int32_t a, std::int32_t b);

// True with probability p percent (0 never, 100 or more always).
bool PercentChance(int p);

}  // namespace pallow
