// The pacing the forms share: the sequencer's two countdown slots on the tick clock.

#include <gtest/gtest.h>

#include "engine/EngineForms.h"
#include "rules/TickClock.h"

namespace pallow::test {
namespace {

TEST(PacingTest, CountdownSlotsArmOnTheFirstQueryAndDisarmWhenTheyExpire) {
    SetFakeTickClock(500);
    CountdownTimers timers;
    EXPECT_FALSE(timers.IsArmed(1));
    EXPECT_TRUE(timers.TimerExpired(1, 0));  // no wait: passes at once and stays disarmed
    EXPECT_FALSE(timers.IsArmed(1));
    EXPECT_FALSE(timers.TimerExpired(0, 10));
    AdvanceFakeTickClock(9);
    EXPECT_FALSE(timers.TimerExpired(0, 99));  // the count only matters when arming
    AdvanceFakeTickClock(1);
    EXPECT_TRUE(timers.TimerExpired(0, 10));
    EXPECT_FALSE(timers.TimerExpired(0, 10));  // armed anew
    timers.ClearTimers();
    EXPECT_FALSE(timers.IsArmed(0));
    EXPECT_FALSE(timers.TimerExpired(2, 0));  // no such slot
    ResetTickSource();
}

}  // namespace
}  // namespace pallow::test
