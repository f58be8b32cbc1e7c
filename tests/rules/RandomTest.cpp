/*
 * Checks the seeded generator through its two draws, a number in a range and a percentage chance.
 * The generator is global, so each test seeds it first and its results repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "rules/Random.h"

namespace pallow {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(RandomTest, RangeOfOneValueGivesThatValue) {
    SeedRandom(7);
    // A range of one value has a span of 1 even at the integer limits, where computing one past
    // the bound would overflow.
    for (std::int32_t v : {5, 0, -3, kMin, kMax}) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomRange(v, v), v);
    }
}

TEST(RandomTest, RangeCoversExactlyItsBounds) {
    SeedRandom(11);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t value = RandomRange(-10, 10);
        ASSERT_GE(value, -10);
        ASSERT_LE(value, 10);
        seen.insert(value);
    }
    // -10 to 10 holds 21 values, zero included, so both ends must turn up.
    EXPECT_EQ(seen.size(), 21u);
}

TEST(RandomTest, ExtremeAndEmptyRangesStayInRange) {
    SeedRandom(13);
    for (int i = 0; i < 1000; ++i) {
        // Only the lower end is checked, since no 32-bit value can exceed kMax. The range from
        // kMin below is the mirror case.
        const std::int32_t high = RandomRange(kMax - 2, kMax);
        EXPECT_GE(high, kMax - 2);
        const std::int32_t low = RandomRange(kMin, kMin + 2);
        EXPECT_LE(low, kMin + 2);
        const std::int32_t wide = RandomRange(-1, kMax);
        EXPECT_GE(wide, -1);
    }
    // With the bounds reversed the first argument comes back, whichever way the difference would
    // overflow.
    EXPECT_EQ(RandomRange(10, 5), 10);
    EXPECT_EQ(RandomRange(kMax, kMin), kMax);
}

// The full span is 2^32 values: b - a + 1 must neither overflow nor outgrow the draw.
TEST(RandomTest, FullRangeReachesBothHalves) {
    SeedRandom(17);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const std::int32_t value = RandomRange(kMin, kMax);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// Percentages outside 0 to 100 act like the nearest limit.
TEST(RandomTest, PercentChanceAtItsLimits) {
    SeedRandom(19);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(PercentChance(0));
        EXPECT_FALSE(PercentChance(-5));
        EXPECT_TRUE(PercentChance(100));
        EXPECT_TRUE(PercentChance(150));
    }
}

TEST(RandomTest, PercentChanceOfFiftyIsAboutHalf) {
    SeedRandom(23);
    constexpr int kCalls = 20000;
    int hits = 0;
    for (int i = 0; i < kCalls; ++i) hits += PercentChance(50) ? 1 : 0;
    // The limits are 9000 and 11000 hits around an expected 10000, far wider than chance variation
    // at this count.
    EXPECT_GT(hits, kCalls * 45 / 100);
    EXPECT_LT(hits, kCalls * 55 / 100);
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    // Draws from both functions, so the comparison covers the state they share.
    auto draw = [](std::uint64_t seed) {
        SeedRandom(seed);
        std::vector<std::int32_t> values;
        for (int i = 0; i < 50; ++i) values.push_back(RandomRange(0, 1000000));
        for (int i = 0; i < 50; ++i) values.push_back(PercentChance(37) ? 1 : 0);
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

}  // namespace
}  // namespace pallow
