/*
 * Checks each answer against the request last made, then moves the pull on to the next chunk or
 * picture. NextZKRequest relies on the flags JudgeZKChunk has checked, so it may follow only a
 * kStore verdict.
 */
#include "net/game/ZKPuppetPull.h"

#include "net/PeerSenders.h"

namespace pallow {

ZKChunkVerdict JudgeZKChunk(ZKPull& pull, const ZKPuppetBody& c) {
    // Tested first, so that a late or repeated chunk can neither stop nor break the pull.
    if (c.view != pull.view || c.imageIndex != pull.imageIndex || c.chunkIndex != pull.chunkIndex ||
        (pull.timestampKnown && c.timestamp != pull.timestamp))
        return ZKChunkVerdict::kUnasked;
    if ((c.flags & kZKStopFlag) != 0) return ZKChunkVerdict::kStop;
    if (c.imageNumber != ZKPuppetPictureId(pull.imageIndex, pull.view))
        return ZKChunkVerdict::kBroken;
    if (c.imageSize < 0 || c.imageSize > kZKMaxPictureBytes ||
        c.chunkIndex >= kZKMaxChunksPerPicture ||
        (pull.imageSize >= 0 && c.imageSize != pull.imageSize))
        return ZKChunkVerdict::kBroken;
    // The chunk is exactly the part of the picture its index names, flagged as the sender must.
    const std::int64_t offset = std::int64_t{c.chunkIndex} * kZKPuppetChunkSize;
    // For 4000 bytes in chunks of 1536, chunks 0 and 1 are full and flagged "more"; chunk 2 starts
    // at 3072 and holds the last 928. An empty picture is one chunk of length 0.
    const bool more = offset + kZKPuppetChunkSize < c.imageSize;
    const std::int64_t length =
        c.imageSize == 0 ? 0 : std::min<std::int64_t>(kZKPuppetChunkSize, c.imageSize - offset);
    const bool last = pull.imageIndex == kZKPuppetImageCount - 1 && !more;
    if ((c.imageSize > 0 && offset >= c.imageSize) ||
        static_cast<std::int64_t>(c.data.size()) != length ||
        ((c.flags & kZKMoreChunksFlag) != 0) != more ||
        ((c.flags & kZKTerminatorFlag) != 0 && !last) || pull.bytes + length > kZKMaxPuppetBytes)
        return ZKChunkVerdict::kBroken;
    // The pull is written only from here on, so a refused chunk leaves it unchanged.
    if (!pull.timestampKnown) {
        pull.timestampKnown = true;
        pull.timestamp = c.timestamp;
    }
    pull.imageSize = c.imageSize;
    pull.bytes += length;
    return ZKChunkVerdict::kStore;
}

bool NextZKRequest(ZKPull& pull, const ZKPuppetBody& c) {
    if ((c.flags & kZKMoreChunksFlag) != 0) {
        ++pull.chunkIndex;
    } else {
        if (pull.imageIndex == kZKPuppetImageCount - 1) return false;
        ++pull.imageIndex;
        pull.chunkIndex = 0;
        // Forgets the finished picture's size, or the next one would be refused for differing from
        // it.
        pull.imageSize = -1;
    }
    return ++pull.requests < kZKMaxRequests;
}

}  // namespace pallow
