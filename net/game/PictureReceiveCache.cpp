/*
 * Assembles pictures from several senders side by side: a chunk is led to its sender's slot, chunk
 * 1 starts the picture there, and the number of chunks decoded decides when it is handed out.
 */
#include "net/game/PictureReceiveCache.h"

#include <string>

#include "platform/PictureFile.h"
#include "table/scene/DibPictures.h"

namespace pallow {

int PictureReceiveCache::SlotOf(std::int32_t sender) const {
    // Free slots hold sender 0, so a search for 0 must give -1 rather than match one of them.
    for (int i = 0; i < kPictureReceiveSlots; ++i)
        if (sender != 0 && slots_[static_cast<std::size_t>(i)].sender == sender) return i;
    return -1;
}

PictureReceiveCache::Result PictureReceiveCache::Receive(std::int32_t sender,
                                                         const PictureChunk& chunk,
                                                         Picture24& picture) {
    int index = SlotOf(sender);
    for (int i = 0; i < kPictureReceiveSlots && index < 0; ++i)
        if (slots_[static_cast<std::size_t>(i)].sender == 0) index = i;
    if (index < 0) index = 0;
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.sender != sender) slot = Slot{};  // a free slot, or slot 0 taken over
    slot.sender = sender;
    if (chunk.chunkNumber == 1) {
        slot.picture.emplace();
        slot.flags = chunk.flags;
        slot.chunkCount = chunk.chunkCount;
        slot.length = chunk.length;
        slot.received = 0;
    }
    // Without a chunk 1 before it, a chunk is neither decoded nor counted, yet its sender keeps
    // the slot.
    if (slot.picture) {
        std::string error;
        const auto decoded =
            DecodeJpegWithin(chunk.jpeg, kPlayerPictureMaxWidth, kPlayerPictureMaxHeight, error);
        if (!decoded) {
            slot = Slot{};
            return Result::kFailed;
        }
        *slot.picture = Picture24FromDib(*decoded);
        ++slot.received;
    }
    // The count decides, not the chunk numbers: with chunkCount 3, the third decoded chunk
    // completes the picture.
    if (!slot.picture || slot.received < slot.chunkCount) return Result::kIncomplete;
    picture = std::move(*slot.picture);
    slot = Slot{};
    return Result::kComplete;
}

}  // namespace pallow
