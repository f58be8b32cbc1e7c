// Chat lines, players' pictures and custom puppets between real processes on 127.0.0.1: what one
// machine sends is what the others show. Deadlines only guard against a hang.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PeerProcess.h"
#include "platform/PictureFile.h"

namespace pallow::netgame {
namespace {

namespace fs = std::filesystem;

using PeerPicturesTest = PeerGameTest;

// The seat (2..4) of the summary whose bubbles hold the text; 0 when none does.
int SeatWithBubble(const Json& summary, const std::string& text) {
    for (const Json& seat : summary["seats"].items)
        for (const Json& bubble : seat["bubbles"].items)
            if (bubble.text == text) return static_cast<int>(seat["seat"].number);
    return 0;
}

std::vector<std::string> LinesStarting(const PeerProcess& peer, const std::string& start) {
    std::vector<std::string> lines;
    for (const std::string& line : peer.Lines())
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

TEST_F(PeerPicturesTest, AChatLineReachesTheOthersAsTheWireTextHasIt) {
    int port = 0;
    auto host = StartHost({"--humans", "3", "--computers", "1", "--until", "seated"}, port);
    // The curly quotes are no letters the wire text converts: they arrive as the Mac Roman
    // letters of their codes.
    auto ann =
        StartJoiner(port, "Ann", {"--then", "chat:Caf\u00E9 \u2018x\u2019", "--until", "seated"});
    auto cy = StartJoiner(port, "Cy", {"--until", "seated"});
    ASSERT_EQ(host->Wait(), 0) << host->Stderr();
    ASSERT_EQ(ann->Wait(), 0) << ann->Stderr();
    ASSERT_EQ(cy->Wait(), 0) << cy->Stderr();
    const std::string sent = "Caf\u00E9 \u2018x\u2019";
    const std::string arrived = "Caf\u00E9 \u00EBx\u00ED";
    EXPECT_EQ(LinesStarting(*ann, "chat "), std::vector<std::string>{"chat <Ann> " + sent});
    for (const PeerProcess* other : {host.get(), cy.get()}) {
        EXPECT_EQ(LinesStarting(*other, "chat "),
                  std::vector<std::string>{"chat <Ann> " + arrived});
        // Ann's seat there shows it in its bubble.
        EXPECT_NE(SeatWithBubble(Json::Parse(other->Summary()), arrived), 0) << other->Summary();
    }
    // Ann's own line is no bubble of hers: no seat at her table says it.
    const Json annSummary = Json::Parse(ann->Summary());
    EXPECT_EQ(SeatWithBubble(annSummary, sent), 0);
    EXPECT_EQ(SeatWithBubble(annSummary, arrived), 0);
    EXPECT_EQ(annSummary["sent"]["132"].number, 1);
}

// A smooth picture, so that a JPEG of it comes back close.
DibImage Gradient(int width, int height) {
    DibImage picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(
                static_cast<std::uint32_t>((40 + 3 * x) << 16 | (60 + 2 * y) << 8 | 150));
    return picture;
}

void WriteJpeg(const DibImage& picture, const fs::path& file) {
    std::string error;
    const auto bytes = EncodeJpeg(picture, 95, error).value();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct Ppm {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Ppm ReadPpm(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Ppm ppm;
    std::string magic;
    int max = 0;
    in >> magic >> ppm.width >> ppm.height >> max;
    in.get();
    ppm.rgb.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(ppm.rgb.size(), static_cast<std::size_t>(ppm.width) * ppm.height * 3);
    return ppm;
}

TEST_F(PeerPicturesTest, APicturePuppetsPictureIsTheSeatsFaceElsewhereUntilItIsCleared) {
    const DibImage picture = Gradient(64, 48);
    WriteJpeg(picture, root_ / "ann.jpg");
    WriteJpeg(Gradient(40, 40), root_ / "cy.jpg");
    int port = 0;
    auto host = StartHost({"--humans", "3", "--computers", "1", "--until", "seated", "--faces-out",
                           (root_ / "faces").string()},
                          port);
    auto ann =
        StartJoiner(port, "Ann",
                    {"--persona", "plaMumkin_Gal.dll", "--picture", (root_ / "ann.jpg").string(),
                     "--then", "clear-picture", "--until", "seated"});
    // Ann takes the host's seat 2, Cy comes after her.
    ASSERT_TRUE(host->WaitForLine("status Ann has joined").has_value()) << host->Stderr();
    auto cy = StartJoiner(port, "Cy",
                          {"--persona", "plaMumkin_Guy.dll", "--picture",
                           (root_ / "cy.jpg").string(), "--until", "seated"});
    ASSERT_EQ(host->Wait(), 0) << host->Stderr();
    ASSERT_EQ(ann->Wait(), 0) << ann->Stderr();
    ASSERT_EQ(cy->Wait(), 0) << cy->Stderr();
    // Ann sits in seat 2 of the host, Cy in seat 3: when all were seated, Ann's picture had come
    // and gone and Cy's was there (the end of the game clears both).
    const std::vector<std::string> seat2 = LinesStarting(*host, "face 2 ");
    ASSERT_GE(seat2.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seat2.begin(), seat2.begin() + 3),
              (std::vector<std::string>{"face 2 none", "face 2 64x48", "face 2 none"}));
    const std::vector<std::string> seat3 = LinesStarting(*host, "face 3 ");
    ASSERT_GE(seat3.size(), 2u);
    EXPECT_EQ(seat3[1], "face 3 40x40");
    const Json summary = Json::Parse(host->Summary());
    EXPECT_EQ(summary["seats"][0]["puppet"].text, "plaMumkin_Gal.dll");
    EXPECT_EQ(summary["seats"][0]["face"].kind, Json::kNull);
    EXPECT_EQ(summary["seats"][1]["face"].text, "40x40");
    EXPECT_EQ(summary["dropped"].Dump(), "{}");

    // What the host showed of Ann is her picture, within what two JPEGs change.
    fs::path first;
    for (const auto& entry : fs::directory_iterator(root_ / "faces"))
        if (entry.path().filename().string().rfind("face-2-", 0) == 0) first = entry.path();
    ASSERT_FALSE(first.empty());
    const Ppm face = ReadPpm(first);
    ASSERT_EQ(face.width, 64);
    ASSERT_EQ(face.height, 48);
    int worst = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        const int expected[3] = {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                 static_cast<int>(p & 0xFF)};
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(face.rgb[i * 3 + c] - expected[c]));
    }
    EXPECT_LE(worst, 12);
}

// A valid JPEG of one colour padded to an exact size with a comment segment after its start.
std::vector<std::uint8_t> JpegOfSize(std::size_t size) {
    DibImage tiny;
    tiny.width = tiny.height = 8;
    tiny.bitsPerPixel = 24;
    tiny.pixels.assign(64, 0x808080);
    std::string error;
    std::vector<std::uint8_t> jpeg = EncodeJpeg(tiny, 90, error).value();
    EXPECT_LT(jpeg.size() + 4, size);
    const std::size_t comment = size - jpeg.size();  // marker and length included
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.push_back(0xFF);
    out.push_back(0xFE);
    out.push_back(static_cast<std::uint8_t>((comment - 2) >> 8));
    out.push_back(static_cast<std::uint8_t>(comment - 2));
    out.resize(out.size() + comment - 4, ' ');
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    EXPECT_EQ(out.size(), size);
    return out;
}

TEST_F(PeerPicturesTest, ACustomPuppetIsPulledByteForByteAndShownAfterTheStandIn) {
    // Ann's machine: our plug-ins, and her custom puppet drawn by zkgen, three of its pictures
    // of the edge sizes of a chunk.
    const fs::path plugIns = root_ / "plugins";
    fs::create_directories(plugIns / "Plug Ins");
    for (const auto& entry : fs::directory_iterator(PALLOW_PROGRAM_DIR))
        if (entry.path().extension() == ".dll")
            fs::create_symlink(entry.path(), plugIns / entry.path().filename());
    const fs::path folder = plugIns / "Plug Ins" / "ZK Test";
    const std::string zkgen = std::string(PALLOW_ZKGEN) + " --character \"" + PALLOW_SOURCE_DIR +
                              "/plugins/puppets/MissQuill/Puppet.ini\" --out \"" + folder.string() +
                              "\" > /dev/null";
    ASSERT_EQ(std::system(zkgen.c_str()), 0);
    for (const auto& [id, size] :
         {std::pair{5101, 1536}, std::pair{5201, 1537}, std::pair{6000, 3072}}) {
        const auto bytes = JpegOfSize(static_cast<std::size_t>(size));
        std::ofstream(folder / (std::to_string(id) + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    int port = 0;
    auto host = StartHost({"--humans", "2", "--computers", "2", "--until", "pulled"}, port);
    auto ann = StartJoiner(
        port, "Ann",
        {"--plug-ins", plugIns.string(), "--persona", "Plug Ins/ZK Test", "--until", "seated"});
    ASSERT_EQ(host->Wait(), 0) << host->Stderr();
    ASSERT_EQ(ann->Wait(), 0) << ann->Stderr();

    // Ann sits in the host's seat 2: the stand-in first, then the pulled puppet.
    const std::vector<std::string> seat2 = LinesStarting(*host, "puppet 2 ");
    ASSERT_GE(seat2.size(), 2u);
    EXPECT_EQ(seat2[seat2.size() - 2], "puppet 2 plaShadow4zk.dll");
    const fs::path shown = seat2.back().substr(std::string("puppet 2 ").size());
    EXPECT_EQ(shown.parent_path().filename(), "Left");
    EXPECT_EQ(shown.parent_path().parent_path().filename(), "ZK Test");
    // The left view's eleven pictures, each as Ann has it, and no pieces left.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(shown)) {
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(entry.path().extension(), ".jpg") << name;
        std::ifstream a(folder / name, std::ios::binary), b(entry.path(), std::ios::binary);
        const std::string mine((std::istreambuf_iterator<char>(a)), {});
        const std::string theirs((std::istreambuf_iterator<char>(b)), {});
        EXPECT_FALSE(mine.empty()) << name;
        EXPECT_TRUE(mine == theirs) << name;
    }
    EXPECT_EQ(files, 11);
    EXPECT_EQ(fs::file_size(shown / "5101.jpg"), 1536u);
    EXPECT_EQ(fs::file_size(shown / "5201.jpg"), 1537u);
    EXPECT_EQ(fs::file_size(shown / "6000.jpg"), 3072u);
    const Json summary = Json::Parse(host->Summary());
    EXPECT_EQ(summary["seats"][0]["puppet"].text, shown.string());
    EXPECT_EQ(summary["dropped"].Dump(), "{}");
    EXPECT_EQ(Json::Parse(ann->Summary())["dropped"].Dump(), "{}");
}

}  // namespace
}  // namespace pallow::netgame
