/*
 * Passes group events between two threads without a lock: Push publishes a filled slot through the
 * write index, Pop copies it out and frees it through the read index, and a refused event leaves a
 * resync request behind.
 */
#include "lobby/GroupEventRing.h"

namespace pallow {

bool GroupEventRing::TryPush(const GroupEvent& event) {
    const std::uint16_t write = write_.load(std::memory_order_relaxed);
    const std::uint16_t next = Next(write);
    // With write at 127 and read at 0, next wraps to 0 and the event is refused.
    if (next == read_.load(std::memory_order_acquire)) return false;
    slots_[write] = event;
    write_.store(next, std::memory_order_release);
    return true;
}

bool GroupEventRing::Push(const GroupEvent& event) {
    if (TryPush(event)) return true;
    overflows_.fetch_add(1, std::memory_order_relaxed);
    resync_.store(true, std::memory_order_release);
    return false;
}

std::optional<GroupEvent> GroupEventRing::Pop() {
    const std::uint16_t read = read_.load(std::memory_order_relaxed);
    if (read == write_.load(std::memory_order_acquire)) return std::nullopt;
    GroupEvent event = slots_[read];
    slots_[read].what = 0;  // handled
    read_.store(Next(read), std::memory_order_release);
    return event;
}

bool GroupEventRing::TakeResync() { return resync_.exchange(false, std::memory_order_acq_rel); }

void GroupEventRing::Clear() {
    while (Pop()) {
    }
}

std::size_t GroupEventRing::Waiting() const {
    const std::uint16_t write = write_.load(std::memory_order_acquire);
    const std::uint16_t read = read_.load(std::memory_order_relaxed);
    // Adding kSlots keeps the difference positive after a wrap: write 2 and read 126 give 4.
    return static_cast<std::size_t>((write + kSlots - read) % kSlots);
}

}  // namespace pallow
