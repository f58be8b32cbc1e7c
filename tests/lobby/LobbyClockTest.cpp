// The lobby clock counts two-second units on the monotonic clock, from a start far above every
// wait, and a fake one stands still until moved.
#include <gtest/gtest.h>

#include <thread>

#include "lobby/LobbyClock.h"

namespace pallow {
namespace {

// A wait of more than `units`, as the lobby's time-outs and keep-alive measure it.
bool Passed(const LobbyClock& clock, std::uint32_t since, std::uint32_t units) {
    return LobbyClockElapsed(clock.Now(), since) > units;
}

TEST(LobbyClockTest, TheProgramClockStartsHighAndNeverGoesBack) {
    const LobbyClock& clock = ProgramLobbyClock();
    const std::uint32_t first = clock.Now();
    EXPECT_GE(first, kLobbyClockStart);
    // A wait counted from "never" (0) is over at once; one counted from now is not.
    EXPECT_TRUE(Passed(clock, 0, 10));
    EXPECT_FALSE(Passed(clock, first, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(clock.Now(), first);
    EXPECT_LE(clock.Now() - first, 1u);
}

TEST(LobbyClockTest, AFakeClockMovesOnlyWhenTold) {
    FakeLobbyClock clock;
    const std::uint32_t start = clock.Now();
    EXPECT_EQ(start, kLobbyClockStart);
    clock.Advance(10);
    EXPECT_FALSE(Passed(clock, start, 10));  // ten units are not more than ten
    clock.Advance(1);
    EXPECT_TRUE(Passed(clock, start, 10));
    // Elapsed time is unsigned: a reading across the wrap still counts forward.
    clock.Set(3);
    EXPECT_EQ(LobbyClockElapsed(clock.Now(), 0xFFFFFFFEu), 5u);
}

}  // namespace
}  // namespace pallow
