/*
 * Checks the wire form of NetSprocket's frames: a four-byte big-endian length, a type byte and the
 * fields. EncodeFrame writes all of it, SplitFrame finds one whole frame at the front of a buffer,
 * and DecodeFrame takes what SplitFrame yields, without the length. Round trips show that the two
 * sides agree with each other, golden bytes pin the layout itself, and the remaining tests feed in
 * broken lengths and contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/NetFrame.h"

namespace pallow {
namespace {

std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(NetFrameTest, EveryFrameRoundTrips) {
    // The second MessageFrame carries the largest body allowed, so the length cap must leave room
    // for it.
    const Frame frames[] = {
        HelloFrame{kFrameProtocolVersion, 1, "Ann", "pw", {0x56, 0x51, 0x5A, 0x21}},
        WelcomeFrame{7, 4, kNSpClientServer, "Table"},
        DeniedFrame{std::string(255, 'r')},
        ApprovedFrame{},
        PlayerJoinedFrame{true, 3, 1, "Bo"},
        PlayerLeftFrame{3},
        GroupCreatedFrame{-26},
        GroupDeletedFrame{-27},
        PlayerAddedToGroupFrame{false, -26, 4},
        PlayerRemovedFromGroupFrame{-26, 4},
        GroupRequestFrame{true, -29, 5},
        GroupRequestRefusedFrame{false, -27, 5},
        MessageFrame{130, 2, 0, kNSpSendFlag_Registered, {0, 0, 0, 2, 0, 5}},
        MessageFrame{512, 2, -3, 0,
                     std::vector<std::uint8_t>(kNSpMaxMessageSize - kNSpMessageHeaderSize, 7)},
        KeepAliveFrame{},
        TerminateFrame{},
    };
    for (const Frame& frame : frames) {
        const std::vector<std::uint8_t> bytes = EncodeFrame(frame);
        const FrameSplit split = SplitFrame(bytes);
        ASSERT_EQ(split.status, FrameSplit::Status::Complete) << frame.index();
        // The consumed count includes the four length bytes, which the split frame leaves out.
        EXPECT_EQ(split.consumed, bytes.size());
        EXPECT_EQ(DecodeFrame(split.frame), frame) << frame.index();
    }
}

TEST(NetFrameTest, GoldenHelloAndMessageFrames) {
    // The length counts everything after itself: type 1, magic 4, version 2, a number 4, name 1+3,
    // password 1+2 and data 2+1 make 21, or 0x15.
    EXPECT_EQ(Hex(EncodeFrame(HelloFrame{1, 0, "Ann", "pw", {0xAB}})),
              "00000015"
              "01"
              "504e5350"
              "0001"
              "00000000"
              "03416e6e"
              "027077"
              "0001ab");
    EXPECT_EQ(Hex(EncodeFrame(MessageFrame{200, 3, 0, 0x00400000, {0, 0, 0, 3, 0, 2}})),
              "00000017"
              "0c"
              "000000c8"
              "00000003"
              "00000000"
              "00400000"
              "000000030002");
}

TEST(NetFrameTest, SplitChecksTheLengthBeforeTheFrameIsThere) {
    EXPECT_EQ(SplitFrame(Bytes({0, 0, 0})).status, FrameSplit::Status::NeedMore);
    // A frame has at least its type byte, so a length of zero can never become valid.
    EXPECT_EQ(SplitFrame(Bytes({0, 0, 0, 0})).status, FrameSplit::Status::Malformed);
    EXPECT_EQ(SplitFrame(Bytes({0xFF, 0xFF, 0xFF, 0xFF})).status, FrameSplit::Status::Malformed);
    // One over the cap is refused from the length alone; waiting for the rest would let a peer
    // make the reader buffer without bound.
    const std::uint32_t overCap = kMaxFrameLength + 1;
    EXPECT_EQ(SplitFrame(Bytes({int(overCap >> 24), int((overCap >> 16) & 255),
                                int((overCap >> 8) & 255), int(overCap & 255)}))
                  .status,
              FrameSplit::Status::Malformed);
    // The length promises two bytes and one is there. The content isn't judged until the frame is
    // whole.
    EXPECT_EQ(SplitFrame(Bytes({0, 0, 0, 2, 13})).status, FrameSplit::Status::NeedMore);

    std::vector<std::uint8_t> two = EncodeFrame(KeepAliveFrame{});
    const std::vector<std::uint8_t> second = EncodeFrame(PlayerLeftFrame{9});
    two.insert(two.end(), second.begin(), second.end());
    const FrameSplit first = SplitFrame(two);
    ASSERT_EQ(first.status, FrameSplit::Status::Complete);
    // Four length bytes and the type byte; the next frame must start right there.
    EXPECT_EQ(first.consumed, 5u);
    EXPECT_EQ(DecodeFrame(SplitFrame(std::span(two).subspan(first.consumed)).frame),
              Frame(PlayerLeftFrame{9}));
}

TEST(NetFrameTest, MalformedFramesAreRefused) {
    std::vector<std::uint8_t> hello = EncodeFrame(HelloFrame{1, 0, "Ann", "", {}});
    const auto payload = [](const std::vector<std::uint8_t>& frame) {
        // The span points into the argument, so it must be given a vector that outlives its use.
        return std::span(frame).subspan(4);
    };
    // The unspoiled frame decodes, so the refusals below come from the change made to each copy.
    ASSERT_TRUE(DecodeFrame(payload(hello)));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> frame;  // type byte and payload
    };
    std::vector<std::uint8_t> badMagic(hello.begin() + 4, hello.end());
    // Index 0 is the type byte, so this hits the first byte of the magic.
    badMagic[1] = 'X';
    std::vector<std::uint8_t> trailing(hello.begin() + 4, hello.end());
    trailing.push_back(0);
    std::vector<std::uint8_t> truncated(hello.begin() + 4, hello.end() - 1);
    std::vector<std::uint8_t> longName = Bytes({1, 0x50, 0x4E, 0x53, 0x50, 0, 1, 0, 0, 0, 0, 32});
    longName.resize(longName.size() + 32, 'n');
    // An empty password and empty data complete the frame, which leaves the name's length as its
    // one flaw.
    longName.insert(longName.end(), {0, 0, 0});
    // The last two bytes are the data length, 0x0401 or 1025, and that many bytes do follow: the
    // limit refuses it, not a shortage.
    std::vector<std::uint8_t> bigData =
        Bytes({1, 0x50, 0x4E, 0x53, 0x50, 0, 1, 0, 0, 0, 0, 1, 'a', 0, 0x04, 0x01});
    bigData.resize(bigData.size() + 1025, 0);
    const Case cases[] = {
        {"bad magic", badMagic},
        {"trailing byte", trailing},
        {"truncated", truncated},
        {"name of 32", longName},
        {"join data of 1025", bigData},
        {"unknown type 0", Bytes({0})},
        {"unknown type 99", Bytes({99})},
        {"silent flag 2", Bytes({5, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0})},
        {"keep-alive with a payload", Bytes({13, 0})},
        {"player left too short", Bytes({6, 0, 0, 9})},
        {"message too short", Bytes({12, 0, 0, 0, 1, 0, 0, 0})},
        {"empty", {}},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeFrame(c.frame)) << c.what;
}

}  // namespace
}  // namespace pallow
