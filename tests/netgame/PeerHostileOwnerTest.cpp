// A hostile player at a pallow-peer host's table: this test process joins with a NetSprocket
// instance of its own, calls its persona a custom puppet, and answers the host's requests for its
// pictures with lies; it also sends damaged and oversized pictures of itself. The host must keep
// nothing of the lies, count what it refused, and play on. (The bound of all of a puppet's
// pictures together, some thousand chunks away, is the pull's own test.)

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PeerProcess.h"
#include "RawPeer.h"
#include "net/PeerSenders.h"
#include "net/game/ZKPuppetPull.h"
#include "net/wire/PeerMessages.h"
#include "platform/PictureFile.h"

namespace pallow::netgame {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The test's hostile player on a RawPeer: it introduces itself with a custom puppet and answers
// the host's requests for its pictures as told.
class HostilePlayer {
  public:
    bool Join(int port) { return peer_.Join(static_cast<std::uint16_t>(port), "Evil"); }
    void Send(const MessageBytes& message) { EXPECT_EQ(peer_.Send(message), 0); }
    std::optional<WantsZKPuppetBody> NextRequest(std::chrono::seconds limit = 10s) {
        NSpMessagePtr request = peer_.WaitFor(
            kPlayerWantsZKPuppetMessage, [](const NSpMessage&) { return true; }, limit);
        if (!request) return std::nullopt;
        return DecodeWantsZKPuppetMessage(request->Bytes());
    }
    void Introduce(const std::string& puppet, bool newJoiner) {
        PlayerProfileBody profile;
        profile.playerId = peer_.MyId();
        profile.initials = "EV";
        profile.puppet = puppet;
        profile.newJoiner = newJoiner ? 1 : 0;
        profile.contentIdsValid = 1;
        profile.gender = 2;
        profile.contentIds = {111, 111, 111};
        Send(BuildPlayerProfileMessage(kNSpHostID, profile));
    }
    // The chunk a request asks for, with the sizes and flags chosen by the caller.
    void Answer(const WantsZKPuppetBody& request, std::int32_t imageSize, std::int32_t flags,
                std::size_t length, std::int32_t chunkIndex) {
        ZKPuppetBody chunk;
        chunk.flags = flags;
        chunk.timestamp = 4242;
        chunk.view = request.view;
        chunk.imageIndex = request.imageIndex;
        chunk.imageNumber = ZKPuppetPictureId(request.imageIndex, request.view).value_or(0);
        chunk.imageSize = imageSize;
        chunk.chunkIndex = chunkIndex;
        chunk.data.assign(length, 0x42);
        Send(BuildZKPuppetMessage(kNSpHostID, chunk).value());
    }
    void SendPicture(std::span<const std::uint8_t> jpeg) {
        Send(BuildMumkinImageMessage(kNSpAllPlayers, jpeg).value());
    }
    void Ready() { Send(BuildPlayerReadyMessage(kNSpAllPlayers)); }

  private:
    RawPeer peer_;
};

// What the host printed of seat 2's face so far.
std::vector<std::string> FaceLines(const PeerProcess& host) {
    std::vector<std::string> faces;
    for (const std::string& line : host.Lines())
        if (line.rfind("face 2 ", 0) == 0) faces.push_back(line);
    return faces;
}

std::vector<std::uint8_t> Jpeg(int width, int height) {
    DibImage picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0x406080);
    std::string error;
    return EncodeJpeg(picture, 90, error).value();
}

TEST(PeerHostileOwnerTest, LiesAboutACustomPuppetNeverGrowTheCacheAndBadPicturesLeaveNoFace) {
    const fs::path root = fs::path(PALLOW_TEST_WORK_DIR) / "PeerHostileOwnerTest";
    fs::remove_all(root);
    PeerProcess host((root / "host").string(),
                     {"--host", "0", "--fast", "--name", "Host", "--humans", "2", "--computers",
                      "2", "--until", "seated", "--timeout", "60"});
    const int port = host.WaitForPort();
    ASSERT_GT(port, 0) << host.Stderr();
    HostilePlayer evil;
    ASSERT_TRUE(evil.Join(port));

    // A chunk nobody asked for, before anything else.
    evil.Answer(WantsZKPuppetBody{0, 0, 0, 0}, 1000, 0, 1000, 0);
    evil.Introduce("ZK Evil", true);

    // The first pull: a negative chunk index, a chunk of another image, then a picture larger
    // than any may be. The pull ends.
    auto request = evil.NextRequest();
    ASSERT_TRUE(request.has_value()) << host.Stderr();
    EXPECT_EQ(*request, (WantsZKPuppetBody{0, 0, 0, 0}));
    evil.Answer(*request, 1000, 0, 1000, -1);
    WantsZKPuppetBody other = *request;
    other.imageIndex = 3;
    evil.Answer(other, 1000, 0, 1000, 0);
    evil.Answer(*request, 20 * 1024 * 1024, kZKMoreChunksFlag, kZKPuppetChunkSize, 0);

    // A new puppet, a new pull: "more" for ever within one picture's size. It ends where the
    // picture does.
    evil.Introduce("ZK Evil2", false);
    // The last chunk of the picture, 260, says "more" too: the host asks no further.
    const int chunks = 400000 / kZKPuppetChunkSize + 1;
    for (int answered = 0; answered < chunks; ++answered) {
        request = evil.NextRequest();
        ASSERT_TRUE(request.has_value()) << "request " << answered;
        EXPECT_EQ(request->chunkIndex, answered);
        evil.Answer(*request, 400000, kZKMoreChunksFlag, kZKPuppetChunkSize, request->chunkIndex);
    }
    EXPECT_FALSE(evil.NextRequest(1s).has_value());

    // Pictures of itself: good, damaged, good, too large, each once the one before was shown.
    const auto good = Jpeg(64, 48);
    std::vector<std::uint8_t> damaged(good.begin(), good.begin() + good.size() / 2);
    int shown = 1;  // the empty face of the start
    for (const auto& picture : {good, damaged, good, Jpeg(65, 48)}) {
        evil.SendPicture(picture);
        ++shown;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (FaceLines(host).size() < static_cast<std::size_t>(shown) &&
               std::chrono::steady_clock::now() < until && !host.Exited())
            host.Pump(10ms);
    }
    evil.Ready();
    ASSERT_EQ(host.Wait(), 0) << host.Stderr();

    // Evil sits in the host's seat 2: its face came and went twice.
    const std::vector<std::string> faces = FaceLines(host);
    ASSERT_GE(faces.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(faces.begin(), faces.begin() + 5),
              (std::vector<std::string>{"face 2 none", "face 2 64x48", "face 2 none",
                                        "face 2 64x48", "face 2 none"}));
    const Json summary = Json::Parse(host.Summary());
    EXPECT_EQ(summary["dropped"]["300"].number, 2);
    EXPECT_GE(summary["dropped"]["302"].number, 5);
    EXPECT_EQ(summary["seats"][0]["puppet"].text, "plaShadow4zk.dll");

    // Each puppet's folder keeps at most its bound, and no pieces of a transfer stay.
    const fs::path cache = root / "host" / "cache";
    ASSERT_TRUE(fs::exists(cache));
    std::map<std::string, std::uintmax_t> bytes;
    for (const auto& entry : fs::recursive_directory_iterator(cache)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".jpg."), std::string::npos) << entry.path();
        bytes[entry.path().parent_path().string()] += entry.file_size();
    }
    // Neither lying pull completed a picture, so nothing of them is kept at all.
    for (const auto& [folder, total] : bytes) EXPECT_EQ(total, 0u) << folder;
}

}  // namespace
}  // namespace pallow::netgame
