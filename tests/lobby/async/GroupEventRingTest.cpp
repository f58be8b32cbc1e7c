// The group-event ring between the I/O thread and the main thread: order kept and nothing lost
// while the reader keeps up, a full ring refused, counted and resynced, never read as empty.
// Built also with ThreadSanitizer (preset tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "lobby/GroupEventRing.h"

namespace pallow {
namespace {

GroupEvent EventNumber(int n) { return GroupEvent{kNSpPlayerAddedToGroup, -2 - (n % 8), n}; }

TEST(GroupEventRingTest, CarriesAHundredThousandEventsAcrossThreadsInOrder) {
    GroupEventRing ring;
    constexpr int kEvents = 100000;
    std::thread writer([&ring] {
        for (int n = 0; n < kEvents; ++n) {
            while (!ring.TryPush(EventNumber(n))) std::this_thread::yield();
        }
    });
    int next = 0;
    while (next < kEvents) {
        if (const std::optional<GroupEvent> event = ring.Pop()) {
            ASSERT_EQ(*event, EventNumber(next)) << "event " << next;
            ++next;
        } else {
            std::this_thread::yield();
        }
    }
    writer.join();
    EXPECT_FALSE(ring.Pop());
    EXPECT_EQ(ring.Overflows(), 0u);
    EXPECT_FALSE(ring.TakeResync());
}

TEST(GroupEventRingTest, AFullRingRefusesCountsAndAsksForAResyncWithoutLookingEmpty) {
    GroupEventRing ring;
    for (int n = 0; n < 127; ++n) ASSERT_TRUE(ring.Push(EventNumber(n))) << n;
    EXPECT_EQ(ring.Waiting(), 127u);
    EXPECT_FALSE(ring.TakeResync());
    for (int n = 127; n < 200; ++n) EXPECT_FALSE(ring.Push(EventNumber(n)));
    EXPECT_EQ(ring.Overflows(), 73u);
    EXPECT_EQ(ring.Waiting(), 127u);  // full, not empty
    EXPECT_TRUE(ring.TakeResync());
    EXPECT_FALSE(ring.TakeResync());  // once per loss
    // What was kept is still there in order; a drained ring takes events again.
    for (int n = 0; n < 127; ++n) ASSERT_EQ(ring.Pop(), EventNumber(n));
    EXPECT_FALSE(ring.Pop());
    EXPECT_TRUE(ring.Push(EventNumber(500)));
    EXPECT_EQ(ring.Pop(), EventNumber(500));
}

TEST(GroupEventRingTest, AWriterRacingAStalledReaderLosesOnlyWhatItCounts) {
    GroupEventRing ring;
    constexpr int kEvents = 20000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int n = 0; n < kEvents; ++n) ring.Push(EventNumber(n));
        done = true;
    });
    // The reader stops now and then; whatever it takes is in order, and taken plus refused is
    // everything the writer pushed.
    std::uint64_t taken = 0;
    int last = -1;
    while (!done || ring.Waiting() > 0) {
        if (taken % 512 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (const std::optional<GroupEvent> event = ring.Pop()) {
            ASSERT_GT(event->player, last);
            last = event->player;
            ++taken;
        }
    }
    writer.join();
    EXPECT_EQ(taken + ring.Overflows(), static_cast<std::uint64_t>(kEvents));
    EXPECT_EQ(ring.TakeResync(), ring.Overflows() > 0);
}

}  // namespace
}  // namespace pallow
