#include "rules/Random.h"

#include <chrono>

namespace pallow {

namespace {

// xoshiro256**: fast, and its output is fixed by its definition, not by a library version.
struct Generator {
    std::uint64_t s[4];

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    void Seed(std::uint64_t seed) {
        for (auto& word : s) word = SplitMix(seed);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& TheGenerator() {
    static Generator generator = [] {
        Generator g;
        g.Seed(1);
        return g;
    }();
    return generator;
}

// A non-negative 31-bit draw, as the mapping to a range expects.
std::uint32_t Draw() { return static_cast<std::uint32_t>(TheGenerator().Next() >> 33); }

}  // namespace

void SeedRandom(std::uint64_t seed) { TheGenerator().Seed(seed); }

void SeedRandomFromClock() {
    SeedRandom(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                   std::chrono::system_clock::now().time_since_epoch().count()));
}

std::int32_t RandomRange(std::int32_t a, std::int32_t b) {
    // Computed in 64 bits so that b - a + 1 cannot overflow; an empty range gives a.
    const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
    if (span <= 0) return a;
    // A span wider than the 31-bit draw takes a wider one, or its upper part would never come.
    const std::int64_t r = span > (std::int64_t{1} << 31)
                               ? static_cast<std::int64_t>((TheGenerator().Next() >> 1) % span)
                               : static_cast<std::int64_t>(Draw() % span);
    return static_cast<std::int32_t>(a + r);
}

bool PercentChance(int p) { return p >= static_cast<int>(Draw() % 100) + 1; }

}  // namespace pallow
