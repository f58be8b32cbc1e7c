#pragma once
// The face cache (gFaceCache): the pictures of network humans who use a picture puppet, kept in
// memory by their player id for the program's run. Slots are reserved when a human joins, a
// picture is stored when it arrives, and a slot is released when its player goes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "table/scene/Scene.h"

namespace pallow {

struct FaceCacheSlot {
    std::int32_t playerId = 0;  // 0 = free
    std::optional<Picture24> picture;
};
constexpr int kFaceCacheSlots = 4;

class FaceCache {
  public:
    void Clear();
    // The first free slot takes the id, unless a slot has it already or none is free.
    void Reserve(std::int32_t playerId);
    // Frees the slot of the id; 0 frees nothing.
    void Release(std::int32_t playerId);
    // The slot holding the id; null when none does.
    FaceCacheSlot* SlotOf(std::int32_t playerId);

    const FaceCacheSlot& operator[](std::size_t i) const { return slots_[i]; }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

  private:
    std::array<FaceCacheSlot, kFaceCacheSlots> slots_;
};

extern FaceCache gFaceCache;

}  // namespace pallow
