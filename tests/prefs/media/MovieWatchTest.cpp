// When the opening movie's loop gives up on a movie: a stall, or its length and two seconds
// (at most a minute).

#include <gtest/gtest.h>

#include "prefs/media/MovieWatch.h"

namespace pallow {
namespace {

TEST(MovieWatchTest, TheCapIsTheLengthAndTwoSecondsAtMostAMinute) {
    const struct {
        std::int64_t durationMs;  // 0: not known
        std::int64_t capMs;
    } cases[] = {{5000, 7000}, {0, 60000}, {100000, 60000}, {58000, 60000}, {57999, 59999}};
    for (const auto& c : cases) {
        MovieWatch watch(1000);
        if (c.durationMs > 0) watch.DurationKnown(c.durationMs);
        EXPECT_EQ(watch.CapMs(), 1000 + c.capMs) << c.durationMs;
    }
}

TEST(MovieWatchTest, EndsOnAFiveSecondStallOrTheCap) {
    MovieWatch watch(0);
    watch.DurationKnown(30000);
    // Moving on keeps it going, however long it has played.
    for (std::int64_t t = 0; t <= 20000; t += 1000) {
        watch.PositionSeen(t, t);
        EXPECT_FALSE(watch.Check(t + 999)) << t;
    }
    // The position stands from 20 s on.
    watch.PositionSeen(24000, 20000);
    EXPECT_FALSE(watch.Check(24999));
    EXPECT_EQ(watch.Check(25000), MovieEnd::Stalled);

    MovieWatch never(0);
    EXPECT_FALSE(never.Check(4999));
    EXPECT_EQ(never.Check(5000), MovieEnd::Stalled);

    MovieWatch capped(0);
    capped.DurationKnown(1000);
    for (std::int64_t t = 0; t < 3000; t += 500) capped.PositionSeen(t, t);
    EXPECT_EQ(capped.Check(3000), MovieEnd::TimeCap);
}

}  // namespace
}  // namespace pallow
