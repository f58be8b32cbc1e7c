/*
 * Pins down the tick arithmetic and the replaceable clock behind TickCount. The conversion cases
 * hand durations straight to TicksFromDuration, while the clock cases set or advance a fake source
 * and read it back. That source is shared by the whole process, so the fixture puts the real one
 * back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "rules/TickClock.h"

namespace pallow {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

class TickClockTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetTickSource(); }
};

// Fractions are cut off, not rounded: 16 ms is 0.96 of a tick and gives 0, 17 ms is 1.02 and gives
// 1. A negative duration gives 0 instead of wrapping to a huge unsigned count.
TEST_F(TickClockTest, ConvertsTheMonotonicClockToSixtiethsOfASecond) {
    EXPECT_EQ(TicksFromDuration(nanoseconds(0)), 0u);
    EXPECT_EQ(TicksFromDuration(nanoseconds(-5)), 0u);
    EXPECT_EQ(TicksFromDuration(milliseconds(16)), 0u);
    EXPECT_EQ(TicksFromDuration(milliseconds(17)), 1u);
    EXPECT_EQ(TicksFromDuration(milliseconds(1000)), 60u);
    EXPECT_EQ(TicksFromDuration(milliseconds(1500)), 90u);
}

TEST_F(TickClockTest, KeepsCountingPastNineteenPointNineHours) {
    // 2^32 milliseconds times 60 overflows 32 bits at about 19.88 hours of uptime.
    const nanoseconds around = milliseconds(71'582'788);
    // Samples lie 17 ms apart, a little over one tick of 16.67 ms, so each must be strictly
    // greater than the one before.
    std::uint64_t previous = TicksFromDuration(around - milliseconds(1000));
    for (nanoseconds t = around - milliseconds(983); t < around + milliseconds(1000);
         t += milliseconds(17)) {
        const std::uint64_t ticks = TicksFromDuration(t);
        EXPECT_GT(ticks, previous);
        previous = ticks;
    }
    EXPECT_EQ(TicksFromDuration(hours(20)), 20u * 3600u * 60u);
    // Past 2^32 ticks (about 2.27 years) and far beyond: still exact, no wrap.
    const std::uint64_t seconds = (std::uint64_t{1} << 32) / 60 + 10;
    // Here seconds is 71,582,798, which makes 4,294,967,880 ticks, 584 past 2^32.
    EXPECT_EQ(TicksFromDuration(std::chrono::seconds(seconds)), seconds * 60);
    EXPECT_GT(seconds * 60, std::uint64_t{1} << 32);
    const auto century = hours(24 * 365 * 100);
    EXPECT_EQ(TicksFromDuration(century), std::uint64_t{24} * 365 * 100 * 3600 * 60);
}

TEST_F(TickClockTest, FakeClockCountsUpPastThirtyTwoBits) {
    SetFakeTickClock(20u * 3600u * 60u);  // twenty hours of uptime
    EXPECT_EQ(TickCount(), 20u * 3600u * 60u);
    EXPECT_EQ(TickCount2(), TickCount());

    SetFakeTickClock(0xFFFF'FFF0u);
    const std::uint64_t start = TickCount();
    const std::uint64_t deadline = start + 60;  // a one-second wait armed just before 2^32
    AdvanceFakeTickClock(30);
    EXPECT_LT(TickCount(), deadline);
    AdvanceFakeTickClock(30);
    EXPECT_GE(TickCount(), deadline);
    // Sixty ticks on from 2^32 - 16 is 2^32 + 44, and 44 is 0x2C.
    EXPECT_EQ(TickCount(), (std::uint64_t{1} << 32) + 0x2C);
    EXPECT_EQ(TickCount2(), TickCount());
}

TEST_F(TickClockTest, AdvancingStartsTheFakeClockWhereTheRealOneStood) {
    // The real clock may tick between this reading and the switch to the fake one, hence at least
    // 1000 more rather than exactly 1000.
    const std::uint64_t before = TickCount();
    AdvanceFakeTickClock(1000);
    const std::uint64_t after = TickCount();
    EXPECT_GE(after, before + 1000);
    EXPECT_EQ(TickCount(), after);  // stands still until advanced
    ResetTickSource();
    EXPECT_GE(TickCount(), before);
}

}  // namespace
}  // namespace pallow
