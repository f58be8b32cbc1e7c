/*
 * Sends real messages between two NetSprocket instances in one process and checks what arrives,
 * how it was cut, and which box a failed send shows. SetUp hosts a game with the program's
 * instance, joins it with joiner_ over the loopback address, and takes the join messages off both
 * sides. The tests then send from the host and collect with ExpectAtJoiner or ExpectAtHost.
 * Messages are taken in the order they arrive, so a test must collect them in the order sent, and
 * an unwanted message shows up as the wrong next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/PeerSenders.h"
#include "platform/ErrorBox.h"

namespace pallow {
namespace {

using namespace std::chrono_literals;

// The program's instance hosts; a second instance joins as the other machine.
class PeerSendersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program's instance is shared by the tests in this process, so finding it already
        // initialized is as good as success.
        const OSStatus initialized = NSpInitialize(0, 0, 0, 0x4D4F5257, 0);
        ASSERT_TRUE(initialized == 0 || initialized == kNSpAlreadyInitializedErr);
        NSpProtocolListReference list = nullptr;
        ASSERT_EQ(NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &list), 0);
        ASSERT_EQ(NSpGame_Host(&game_, list, 4, MakeStr31("Table"), MakeStr31(""),
                               MakeStr31("Host"), 0, kNSpClientServer, 0),
                  0);
        NSpProtocolList_Dispose(list);
        // This is the host's own arrival. Left in the queue, it would later be mistaken for the
        // guest's.
        ExpectAtHost(kNSpPlayerJoined);

        ASSERT_EQ(joiner_.NSpInitialize(0, 0, 0, 0x4D4F5257, 0), 0);
        // The port is asked from the running game, so the test does not depend on a fixed one
        // being free.
        const std::string port = std::to_string(ProgramNetSprocket().HostPort(game_));
        NSpAddressReference address = NSpCreateIPAddressReference("127.0.0.1", port.c_str());
        ASSERT_EQ(joiner_.NSpGame_Join(&joinerGame_, address, MakeStr31("Guest"), MakeStr31(""), 0,
                                       {}, 0),
                  0);
        NSpReleaseAddressReference(address);
        // These three are taken here so that a test's first wait sees its own message and not a
        // leftover of the join.
        ExpectAtJoiner(kNSpJoinApproved);
        ExpectAtJoiner(kNSpPlayerJoined);
        ExpectAtHost(kNSpPlayerJoined);
        // Installed last, so boxes_ holds only what the test itself causes.
        previousBox_ =
            SetErrorBoxHandler([this](const std::string& text) { boxes_.push_back(text); });
    }

    void TearDown() override {
        // The handler points into this fixture and must be replaced before the fixture is
        // destroyed.
        SetErrorBoxHandler(previousBox_);
        NSpGame_Dispose(game_, kNSpGameFlag_ForceTerminateGame);
    }

    // Waits up to five seconds for the next message, whatever its type. A wrong or missing one
    // fails the test without stopping it, so callers check the result before they use it.
    NSpMessagePtr ExpectAtHost(std::int32_t what) {
        NSpMessagePtr message = ProgramNetSprocket().WaitMessage(game_, 5s);
        EXPECT_TRUE(message && message->What() == what) << what;
        return message;
    }

    NSpMessagePtr ExpectAtJoiner(std::int32_t what) {
        NSpMessagePtr message = joiner_.WaitMessage(joinerGame_, 5s);
        EXPECT_TRUE(message && message->What() == what) << what;
        return message;
    }

    NSpGameReference game_ = nullptr;
    NetSprocket joiner_;
    NSpGameReference joinerGame_ = nullptr;
    std::vector<std::string> boxes_;
    ErrorBoxHandler previousBox_;
};

TEST_F(PeerSendersTest, ChatIsCutAndConvertedInTheCallersText) {
    // The text has 300 characters. The send shortens the caller's own string to 255 and replaces
    // the straight apostrophe in it, which is why text can be compared with what arrives.
    std::string text = "'" + std::string(299, 'a');
    NSHSendChatMessage(game_, kNSpAllPlayers, text);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text[0], '\xD5');
    auto chat = ExpectAtJoiner(kChatMessage);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->Header().messageLen, 284u);
    EXPECT_EQ(chat->From(), kNSpHostID);
    EXPECT_EQ(DecodeChatMessage(chat->Bytes()), text);
}

TEST_F(PeerSendersTest, GameRestartAloneComesBackToItsSender) {
    // The bid goes first on purpose: if it came back to the host as the restart does, it would be
    // the first message waiting there.
    NSHSendBidMessage(game_, kNSpAllPlayers, -2, kBidFour);
    NSHSendGameRestartMessage(game_, kNSpAllPlayers);
    auto bid = ExpectAtJoiner(kBidMessage);
    ASSERT_TRUE(bid);
    EXPECT_EQ(DecodeBidMessage(bid->Bytes()), (BidBody{-2, kBidFour}));
    EXPECT_TRUE(IsAcceptableSender(kBidMessage, bid->Bytes(), bid->From(), kNSpHostID));
    ExpectAtJoiner(kGameRestartMessage);
    auto own = ExpectAtHost(kGameRestartMessage);  // not the bid: it stayed with the joiner
    ASSERT_TRUE(own);
    EXPECT_EQ(own->From(), kNSpHostID);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PeerSendersTest, AFailedSendShowsTheInterruptionBox) {
    NSHSendPlayCardMessage(game_, 9, 2, 1);  // nobody has id 9
    // The size is asserted first because the next line reads the first box.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0],
              "A network interruption has occurred, you may have become disconnected.  "
              "(NSpMessage_Send of message type -2113929216/130 returned -30383)");

    // A missing game is reported by the return value 1 and a text of its own, before any message
    // type or error number is known.
    EXPECT_EQ(SendNetMessage(nullptr, BuildTrumpMessage(0, 1, 2), kNSpSendFlag_Registered), 1);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1],
              "A network interruption has occurred, you may have become disconnected.  "
              "(NSpMessage_Send had null server reference)");

    // Without a game the peer senders do nothing at all.
    NSHSendBidMessage(nullptr, 0, 2, 3);
    NSHSendTrumpMessage(nullptr, 0, 1, 2);
    EXPECT_NE(NSHSendWantZKPuppetMessage(nullptr, 2, 0, 0, 0, 0), 0);
    EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(PeerSendersTest, LobbySentMessagesAndTheWantedPuppetReachTheirRecipient) {
    // The body holds the last two arguments in reverse: 3, 1 is sent and {1, 3} is decoded. The
    // puppet request swaps its first two values in the same way, 1, 0, 4, 0 becoming {0, 1, 4, 0}.
    NSHSendTrumpMessage(game_, kNSpAllPlayers, 3, 1);
    // An empty picture is still sent, as a message of 48 bytes.
    NSHSendMumkinImageMessage(game_, 2, {});
    EXPECT_EQ(NSHSendWantZKPuppetMessage(game_, 2, 1, 0, 4, 0), 0);
    auto trump = ExpectAtJoiner(kTrumpMessage);
    auto picture = ExpectAtJoiner(kMumkinImageMessage);
    auto wanted = ExpectAtJoiner(kPlayerWantsZKPuppetMessage);
    ASSERT_TRUE(trump && picture && wanted);
    EXPECT_EQ(DecodeTrumpMessage(trump->Bytes()), (TrumpBody{1, 3}));
    EXPECT_EQ(picture->Header().messageLen, 48u);
    EXPECT_EQ(DecodeWantsZKPuppetMessage(wanted->Bytes()), (WantsZKPuppetBody{0, 1, 4, 0}));
}

// A custom puppet's picture goes out one request's chunk at a time: 1536 bytes while the file
// goes on, then the rest; the last image's last chunk is the terminator. An offset at or past
// the end, a missing file and a bad index send nothing.
TEST_F(PeerSendersTest, APicturesChunksAreCutAt1536BytesAndTheLastImageEndsThePull) {
    const std::filesystem::path folder = std::filesystem::path(PALLOW_TEST_WORK_DIR) / "ZK Chunks";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream closes when the lambda returns, so each file is complete on disk before a send
    // reads it.
    const auto write = [&folder](int id, std::size_t size) {
        std::ofstream out(folder / (std::to_string(id) + ".jpg"), std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7 + id));
    };
    // The sizes sit on the chunk limit: exactly one chunk, one byte more, and exactly two chunks.
    write(5002, 1536);
    write(5003, 1537);
    write(6000, 3072);
    EXPECT_EQ(ZKPuppetPictureId(0, 1), 5002);
    EXPECT_EQ(ZKPuppetPictureId(1, 1), 5003);
    // Valid images run from 0 to 10 and the second argument from 0 to 2. Image 10 is 6000, outside
    // the numbering of the others.
    EXPECT_EQ(ZKPuppetPictureId(9, 2), 5315);
    EXPECT_EQ(ZKPuppetPictureId(10, 2), 6000);
    EXPECT_FALSE(ZKPuppetPictureId(11, 0).has_value());
    EXPECT_FALSE(ZKPuppetPictureId(0, 3).has_value());
    EXPECT_FALSE(ZKPuppetPictureId(-1, 0).has_value());

    struct Case {
        std::int32_t image, chunk;
        std::int32_t flags;
        std::size_t length;
        std::int32_t size;
    };
    // Image 1 has 1537 bytes: chunk 0 takes 1536 and announces more, chunk 1 takes the last byte.
    // Image 0 fits chunk 0 exactly and must not announce more. Chunk 1 of image 10 starts at 1536
    // and ends at 3072, and being the end of the last image it carries the terminator flag
    // instead.
    for (const Case& c : {Case{0, 0, 0, 1536, 1536}, Case{1, 0, kZKMoreChunksFlag, 1536, 1537},
                          Case{1, 1, 0, 1, 1537}, Case{10, 0, kZKMoreChunksFlag, 1536, 3072},
                          Case{10, 1, kZKTerminatorFlag, 1536, 3072}}) {
        SCOPED_TRACE(std::to_string(c.image) + "/" + std::to_string(c.chunk));
        // The chunk comes before the image in the arguments, the other way round from Case.
        NSHSendZKPuppetMessage(game_, 2, folder, c.chunk, c.image, 77, 1);
        auto message = ExpectAtJoiner(kPlayerZKPuppetMessage);
        ASSERT_TRUE(message);
        const auto chunk = DecodeZKPuppetMessage(message->Bytes());
        ASSERT_TRUE(chunk.has_value());
        EXPECT_EQ(chunk->flags, c.flags);
        EXPECT_EQ(chunk->data.size(), c.length);
        EXPECT_EQ(chunk->imageSize, c.size);
        EXPECT_EQ(chunk->imageNumber, *ZKPuppetPictureId(c.image, 1));
        EXPECT_EQ(chunk->timestamp, 77);
        EXPECT_EQ(chunk->chunkIndex, c.chunk);
        // The fields before the picture data take 72 bytes, so the one-byte chunk makes a message
        // of 73.
        EXPECT_EQ(message->Header().messageLen, 72u + c.length);
    }
    // Nothing goes for the end of a file, a missing file, or indexes out of range; the message
    // after them is the next one sent.
    NSHSendZKPuppetMessage(game_, 2, folder, 1, 0, 1, 1);   // 1536 bytes end at chunk 1
    NSHSendZKPuppetMessage(game_, 2, folder, 0, 2, 1, 1);   // no 5102.jpg
    NSHSendZKPuppetMessage(game_, 2, folder, 0, 11, 1, 1);  // no image 11
    NSHSendZKPuppetMessage(game_, 2, folder, -1, 0, 1, 1);
    // This chunk index times 1536 does not fit in 32 bits, and a wrapped offset must not land
    // inside the file.
    NSHSendZKPuppetMessage(game_, 2, folder, 0x7FFFFFFF, 1, 1, 1);
    // Picture 5003 has only chunks 0 and 1, so chunk 2 would start at 3072, past its end; the
    // result tells whether anything was sent.
    EXPECT_FALSE(NSHSendZKPuppetMessageForImage(game_, 2, folder, 5003, 2, 1, 1, 1, false));
    EXPECT_TRUE(NSHSendZKPuppetMessageForImage(game_, 2, folder, 5002, 0, 0, 1, 1, false));
    // Only the last send may have produced a message, so that one must be next in line.
    auto next = ExpectAtJoiner(kPlayerZKPuppetMessage);
    ASSERT_TRUE(next);
    EXPECT_EQ(DecodeZKPuppetMessage(next->Bytes())->imageNumber, 5002);
}

}  // namespace
}  // namespace pallow
