#pragma once
// The pull of another player's custom puppet pictures, driven by the requester one chunk at a
// time. The requester remembers what it asked for, so it stores only the chunk it asked for of a
// pull it started; a pull ends after the last image, or is given up when the owner breaks the
// bounds of a picture or a puppet, however long the owner keeps saying "more".

#include <cstdint>

#include "net/wire/PeerMessageLayout.h"
#include "net/wire/PeerMessages.h"

namespace pallow {

// The largest picture of a custom puppet, and of all its pictures together, in bytes.
constexpr std::int32_t kZKMaxPictureBytes = 512 * 1024;
constexpr std::int64_t kZKMaxPuppetBytes = 4 * 1024 * 1024;
constexpr std::int32_t kZKMaxChunksPerPicture =
    (kZKMaxPictureBytes + kZKPuppetChunkSize - 1) / kZKPuppetChunkSize;
// Requests of one pull: every chunk of eleven pictures of the largest size.
constexpr int kZKMaxRequests = kZKPuppetImageCount * kZKMaxChunksPerPicture;

struct ZKPull {
    NSpPlayerID owner = 0;
    std::int32_t view = 0;
    bool timestampKnown = false;
    std::int32_t timestamp = 0;
    // What was asked for last.
    std::int32_t imageIndex = 0;
    std::int32_t chunkIndex = 0;
    std::int32_t imageSize = -1;  // the size of the picture in transfer, once its first chunk came
    std::int64_t bytes = 0;       // received in this pull
    int requests = 0;
};

enum class ZKChunkVerdict {
    kStore,    // the chunk asked for: store it and go on
    kUnasked,  // not the chunk asked for (nothing changes)
    kBroken,   // breaks the picture's or the puppet's bounds, or says another picture: give up
    kStop,     // the owner asks to stop
};

// Judges a chunk for the pull (whose timestamp it learns from the first answer), and keeps the
// size and bytes of what it takes.
ZKChunkVerdict JudgeZKChunk(ZKPull& pull, const ZKPuppetBody& chunk);

// The request that follows a stored chunk: false when the chunk was the pull's last, or the
// pull has asked as often as it may.
bool NextZKRequest(ZKPull& pull, const ZKPuppetBody& chunk);

}  // namespace pallow
