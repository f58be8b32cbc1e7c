// The parts of the picture transfers that decide alone: the receive cache's slots and decoding,
// and the requester's judgement of each chunk of a custom puppet's pull.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/PeerSenders.h"
#include "net/game/PictureReceiveCache.h"
#include "net/game/ZKPuppetPull.h"
#include "platform/PictureFile.h"

namespace pallow {
namespace {

std::vector<std::uint8_t> Jpeg(int width, int height, std::uint32_t rgb) {
    DibImage picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, rgb);
    std::string error;
    return EncodeJpeg(picture, 90, error).value();
}

PictureChunk ChunkOf(const std::vector<std::uint8_t>& jpeg, std::int16_t count,
                     std::int16_t number) {
    return PictureChunk{1, count, number, static_cast<std::int32_t>(jpeg.size()), jpeg};
}

TEST(PictureReceiveCacheTest, AFourthSenderTakesOverSlotZeroAndBadPicturesFail) {
    using Result = PictureReceiveCache::Result;
    PictureReceiveCache cache;
    const auto small = Jpeg(64, 48, 0x2080C0);
    Picture24 picture;
    // A one-chunk picture is whole at once and its slot free again.
    ASSERT_EQ(cache.Receive(7, ChunkOf(small, 1, 1), picture), Result::kComplete);
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
    EXPECT_EQ(cache.SlotOf(7), -1);

    // Three pictures half received fill the slots; a fourth sender takes slot 0.
    for (std::int32_t sender : {11, 12, 13})
        EXPECT_EQ(cache.Receive(sender, ChunkOf(small, 2, 1), picture), Result::kIncomplete);
    EXPECT_EQ(cache.SlotOf(11), 0);
    EXPECT_EQ(cache.SlotOf(13), 2);
    EXPECT_EQ(cache.Receive(14, ChunkOf(small, 2, 1), picture), Result::kIncomplete);
    EXPECT_EQ(cache.SlotOf(14), 0);
    EXPECT_EQ(cache.SlotOf(11), -1);
    EXPECT_EQ(cache.Receive(14, ChunkOf(small, 2, 2), picture), Result::kComplete);
    // Sender 11's second chunk finds its picture gone: it starts nothing and completes nothing.
    EXPECT_EQ(cache.Receive(11, ChunkOf(small, 2, 2), picture), Result::kIncomplete);

    // Larger than 64 x 80, or damaged: failed, and the slot free.
    for (const auto& bad : {Jpeg(65, 48, 0x102030), Jpeg(64, 81, 0x102030),
                            std::vector<std::uint8_t>(small.begin(), small.begin() + 200),
                            std::vector<std::uint8_t>(300, 0xFF)}) {
        EXPECT_EQ(cache.Receive(12, ChunkOf(bad, 1, 1), picture), Result::kFailed);
        EXPECT_EQ(cache.SlotOf(12), -1);
    }
}

ZKPuppetBody Chunk(std::int32_t image, std::int32_t chunk, std::int32_t size, std::int32_t view = 1,
                   std::int32_t timestamp = 500) {
    ZKPuppetBody body;
    body.view = view;
    body.imageIndex = image;
    body.imageNumber = ZKPuppetPictureId(image, view).value_or(0);
    body.imageSize = size;
    body.chunkIndex = chunk;
    body.timestamp = timestamp;
    const std::int64_t offset = std::int64_t{chunk} * kZKPuppetChunkSize;
    const bool more = offset + kZKPuppetChunkSize < size;
    body.flags = more ? kZKMoreChunksFlag : (image == 10 ? kZKTerminatorFlag : 0);
    const std::int64_t length =
        more ? kZKPuppetChunkSize : std::max<std::int64_t>(0, size - offset);
    body.data.assign(static_cast<std::size_t>(length), 0x5A);
    return body;
}

TEST(ZKPuppetPullTest, OnlyTheChunkAskedForIsStoredAndBrokenOnesEndThePull) {
    ZKPull pull;
    pull.view = 1;
    ASSERT_EQ(JudgeZKChunk(pull, Chunk(0, 0, 1537)), ZKChunkVerdict::kStore);
    EXPECT_TRUE(pull.timestampKnown);
    EXPECT_EQ(pull.timestamp, 500);
    ASSERT_TRUE(NextZKRequest(pull, Chunk(0, 0, 1537)));
    EXPECT_EQ(pull.imageIndex, 0);
    EXPECT_EQ(pull.chunkIndex, 1);

    struct Case {
        ZKPuppetBody chunk;
        ZKChunkVerdict verdict;
        const char* what;
    };
    ZKPuppetBody stop = Chunk(0, 1, 1537);
    stop.flags |= kZKStopFlag;
    ZKPuppetBody otherPicture = Chunk(0, 1, 1537);
    otherPicture.imageNumber = 5300;
    ZKPuppetBody lying = Chunk(0, 1, 1537);
    lying.flags = kZKMoreChunksFlag;  // says more where the picture ends
    ZKPuppetBody longer = Chunk(0, 1, 1537);
    longer.data.push_back(1);
    ZKPuppetBody terminator = Chunk(0, 1, 1537);
    terminator.flags = kZKTerminatorFlag;  // before the last image
    const std::vector<Case> cases = {
        {Chunk(0, 0, 1537), ZKChunkVerdict::kUnasked, "the chunk before"},
        {Chunk(0, 2, 1537), ZKChunkVerdict::kUnasked, "a chunk ahead"},
        {Chunk(1, 1, 1537), ZKChunkVerdict::kUnasked, "another image"},
        {Chunk(0, 1, 1537, 2), ZKChunkVerdict::kUnasked, "another view"},
        {Chunk(0, 1, 1537, 1, 501), ZKChunkVerdict::kUnasked, "another pull's time stamp"},
        {stop, ZKChunkVerdict::kStop, "the owner stops"},
        {otherPicture, ZKChunkVerdict::kBroken, "a picture not asked for"},
        {Chunk(0, 1, 3000), ZKChunkVerdict::kBroken, "the picture's size changed"},
        {lying, ZKChunkVerdict::kBroken, "more where the picture ends"},
        {longer, ZKChunkVerdict::kBroken, "more data than the picture holds"},
        {terminator, ZKChunkVerdict::kBroken, "a terminator before the last image"},
    };
    for (const Case& c : cases) {
        ZKPull copy = pull;
        EXPECT_EQ(JudgeZKChunk(copy, c.chunk), c.verdict) << c.what;
    }
    EXPECT_EQ(JudgeZKChunk(pull, Chunk(0, 1, 1537)), ZKChunkVerdict::kStore);
    ASSERT_TRUE(NextZKRequest(pull, Chunk(0, 1, 1537)));
    EXPECT_EQ(pull.imageIndex, 1);
    EXPECT_EQ(pull.chunkIndex, 0);

    // A picture larger than the bound, and an owner that never stops saying "more".
    ZKPull big = pull;
    EXPECT_EQ(JudgeZKChunk(big, Chunk(1, 0, kZKMaxPictureBytes + 1)), ZKChunkVerdict::kBroken);
    ZKPull endless = pull;
    ZKPuppetBody more = Chunk(1, 0, kZKMaxPictureBytes);
    int stored = 0;
    while (JudgeZKChunk(endless, more) == ZKChunkVerdict::kStore) {
        ++stored;
        more.flags = kZKMoreChunksFlag;
        if (!NextZKRequest(endless, more)) break;
        more.chunkIndex = endless.chunkIndex;
        more.data.assign(kZKPuppetChunkSize, 1);
    }
    EXPECT_LE(stored, kZKMaxChunksPerPicture);
    EXPECT_LE(endless.bytes - pull.bytes, kZKMaxPictureBytes);

    // All of a puppet's pictures together stay within their bound.
    ZKPull full = pull;
    full.bytes = kZKMaxPuppetBytes - 100;
    EXPECT_EQ(JudgeZKChunk(full, Chunk(1, 0, 3000)), ZKChunkVerdict::kBroken);
    full.bytes = kZKMaxPuppetBytes - kZKPuppetChunkSize;
    EXPECT_EQ(JudgeZKChunk(full, Chunk(1, 0, 3000)), ZKChunkVerdict::kStore);

    // The last image's last chunk ends the pull, terminator or not.
    ZKPull last = pull;
    last.imageIndex = 10;
    ASSERT_EQ(JudgeZKChunk(last, Chunk(10, 0, 100)), ZKChunkVerdict::kStore);
    EXPECT_FALSE(NextZKRequest(last, Chunk(10, 0, 100)));
}

}  // namespace
}  // namespace pallow
