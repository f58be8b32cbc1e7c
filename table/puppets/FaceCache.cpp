/*
 * Keeps one picture slot per player id in a small fixed array, where id 0 marks a free slot.
 */
#include "table/puppets/FaceCache.h"

namespace pallow {

FaceCache gFaceCache;

void FaceCache::Clear() {
    for (FaceCacheSlot& slot : slots_) slot = FaceCacheSlot{};
}

void FaceCache::Reserve(std::int32_t playerId) {
    // All slots are searched for the id first, so a repeated call keeps the stored picture and no
    // id gets two slots.
    for (const FaceCacheSlot& slot : slots_) {
        if (slot.playerId == playerId) return;
    }
    for (FaceCacheSlot& slot : slots_) {
        if (slot.playerId == 0) {
            slot = FaceCacheSlot{playerId, std::nullopt};
            return;
        }
    }
}

void FaceCache::Release(std::int32_t playerId) {
    if (playerId == 0) return;
    for (FaceCacheSlot& slot : slots_) {
        if (slot.playerId == playerId) slot = FaceCacheSlot{};
    }
}

FaceCacheSlot* FaceCache::SlotOf(std::int32_t playerId) {
    for (FaceCacheSlot& slot : slots_) {
        if (slot.playerId == playerId) return &slot;
    }
    return nullptr;
}

}  // namespace pallow
