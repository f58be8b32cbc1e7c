#pragma once
// The pictures other players send, while they arrive: three slots, each for one sender's picture
// until all its announced chunks have come. A sender without a slot takes a free one, or else
// takes over slot 0 (what was half received there is dropped). Each chunk's JPEG is decoded with
// the size limit of a player's picture; a chunk that fails to decode ends its picture as failed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "table/scene/Scene.h"

namespace pallow {

constexpr int kPictureReceiveSlots = 3;
// The largest picture a player may show: that of the picture puppet's fit box.
constexpr int kPlayerPictureMaxWidth = 64;
constexpr int kPlayerPictureMaxHeight = 80;

// One chunk of a picture as its message announces it.
struct PictureChunk {
    std::int32_t flags = 0;
    std::int16_t chunkCount = 0;
    std::int16_t chunkNumber = 0;  // from 1
    std::int32_t length = 0;
    std::span<const std::uint8_t> jpeg;
};

class PictureReceiveCache {
  public:
    enum class Result { kIncomplete, kComplete, kFailed };

    // Takes a chunk of the sender's picture; complete, the picture is handed out in `picture` and
    // the slot is free again. A failed chunk frees the slot too.
    Result Receive(std::int32_t sender, const PictureChunk& chunk, Picture24& picture);
    // The slot of a sender, -1 when it has none.
    int SlotOf(std::int32_t sender) const;
    void Clear() { slots_ = {}; }

  private:
    struct Slot {
        std::int32_t sender = 0;  // 0: free
        std::optional<Picture24> picture;
        std::int32_t flags = 0;
        std::int16_t chunkCount = 0;
        std::int16_t received = 0;
        std::int32_t length = 0;
    };
    std::array<Slot, kPictureReceiveSlots> slots_;
};

}  // namespace pallow
