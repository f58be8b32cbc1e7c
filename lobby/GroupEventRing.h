#pragma once
// The group events the asynchronous handler hands to the main thread: a ring of 128 slots with
// one writer (the I/O thread) and one reader (the main thread). Each index is stored by its own
// side only, the write index with release after the slot is filled and the read index with
// release after the slot was taken, so neither side reads a slot the other is still using.
//
// The ring holds at most 127 events: a write index one behind the read index means full, equal
// indices mean empty, so a full ring never reads as empty. An event that does not fit is refused
// and counted, and the ring asks the reader to build its picture of the groups afresh from the
// groups themselves, since events were lost.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/NetSprocket.h"

namespace pallow {

// The part of a NetSprocket group event the lobby keeps: added or removed, the group, the player.
struct GroupEvent {
    std::int32_t what = 0;  // kNSpPlayerAddedToGroup or kNSpPlayerRemovedFromGroup; 0 = handled
    NSpGroupID group = 0;
    NSpPlayerID player = 0;
    bool operator==(const GroupEvent&) const = default;
};

class GroupEventRing {
  public:
    static constexpr std::uint16_t kSlots = 128;
    static constexpr std::size_t kCapacity = kSlots - 1;

    // The writer. TryPush refuses a full ring and nothing more; Push also counts the refusal and
    // asks for a resync.
    bool TryPush(const GroupEvent& event);
    bool Push(const GroupEvent& event);

    // The reader: the oldest event, or none when the ring is empty.
    std::optional<GroupEvent> Pop();
    // True once after events were refused: the reader rebuilds from the groups (and drops what
    // the ring still holds, which the rebuild covers).
    bool TakeResync();
    // Drops every waiting event (the reader, or anyone while the writer is idle).
    void Clear();

    // Events refused because the ring was full, since it was made.
    std::uint64_t Overflows() const { return overflows_.load(std::memory_order_relaxed); }
    // Events waiting, as the reader sees it.
    std::size_t Waiting() const;

  private:
    static std::uint16_t Next(std::uint16_t index) {
        return static_cast<std::uint16_t>((index + 1) % kSlots);
    }

    std::array<GroupEvent, kSlots> slots_{};
    std::atomic<std::uint16_t> write_{0};
    std::atomic<std::uint16_t> read_{0};
    std::atomic<bool> resync_{false};
    std::atomic<std::uint64_t> overflows_{0};
};

}  // namespace pallow
