/*
 * Checks where received puppet pictures are kept on disk and how pieces that arrive one by one
 * become a whole picture again. EnvironmentValue points the cache home at a fresh folder, and the
 * folder of a picture then follows from the viewed seat, the player's row, and the puppet name and
 * id stored in that row. Pieces lie beside the finished pictures, as "5002.jpg.0" next to
 * "5002.jpg", and reading them back and writing the whole file are separate calls. The fixture
 * spells out the expected folder so that the tests can look at the files directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "net/NetPlayers.h"
#include "platform/CacheFolder.h"
#include "table/TableTestSupport.h"
#include "table/puppets/PictureCache.h"
#include "table/scene/LocationFixture.h"

namespace pallow {
namespace {

using testing::ErrorBoxes;
using testing::FreshFolder;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Reads in binary so that no byte is changed; a file that can't be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable while it lives.
class EnvironmentValue {
  public:
    // A null value removes the variable. The old value is copied into a string because setenv may
    // invalidate the pointer from getenv, while the name is kept as a bare pointer and must
    // outlive this object.
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentValue() {
        // An empty previous_ means the variable was not set at all, which is restored by unsetting
        // it and not by setting it to "".
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(CacheFolderTest, FollowsXdgCacheHomeElseTheHomeFolder) {
    {
        // The trailing slash must not lead to a doubled separator or an empty path part.
        EnvironmentValue xdg("XDG_CACHE_HOME", "/tmp/some-cache/");
        EXPECT_EQ(UserCacheFolderPath(), "/tmp/some-cache/zorrins-pallow");
        EXPECT_EQ(PuppetFolders::Default().Cache(),
                  std::filesystem::path("/tmp/some-cache/zorrins-pallow/Plug Ins/Cache"));
    }
    // A relative XDG_CACHE_HOME is passed over, and the path falls back to .cache under HOME.
    EnvironmentValue relative("XDG_CACHE_HOME", "relative/cache");
    EnvironmentValue home("HOME", "/home/someone");
    EXPECT_EQ(UserCacheFolderPath(), "/home/someone/.cache/zorrins-pallow");
}

class PictureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = FreshFolder("xdg-cache");
        // The variable has to be set before Folders() is called, because the default folders are
        // worked out from it.
        xdg_.emplace("XDG_CACHE_HOME", root_.c_str());
        ResetNetPlayerTable();
        gNetPlayerCount = 3;  // seats 1..3
        SetNetPlayerPuppet(2, "ZK Bob");
        // Row 2 is the player in seat 3, and 77 is the puppet's id for view 1, the across view;
        // these give the "Across" and "ZK 77" parts of the path.
        SetNetPlayerPuppetId(2, 1, 77);
    }
    PuppetFolders Folders() const { return PuppetFolders::Default(); }
    std::filesystem::path Expected() const {
        return root_ / "zorrins-pallow" / "Plug Ins" / "Cache" / "ZK Bob" / "Across" / "ZK 77";
    }

    std::filesystem::path root_;
    std::optional<EnvironmentValue> xdg_;
};

TEST_F(PictureCacheTest, FoldersAreMadeLevelByLevelUnderTheCacheHome) {
    std::filesystem::path folder;
    ASSERT_EQ(PuppetCacheFolder(Folders(), 3, 2, folder), 0);
    EXPECT_EQ(folder, Expected());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    struct stat info;
    ASSERT_EQ(::stat((root_ / "zorrins-pallow").c_str(), &info), 0);
    // The mask strips the file type bits, leaving the permissions: the owner has full access, and
    // nobody else has any.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    SetNetPlayerPuppet(2, "Plug Ins/ZK Bob");  // the same puppet by its installed path
    ASSERT_EQ(PuppetCacheFolder(Folders(), 3, 2, folder), 0);
    EXPECT_EQ(folder, Expected());

    // A name must be one plain folder name, apart from the "Plug Ins/" prefix accepted above.
    // Empty names, dots, separators and drive letters are refused with 1.
    for (const char* bad :
         {"", "..", "...", "ZK/Bob", "ZK\\Bob", "C:ZK", "../ZK Bob", "Plug Ins/../ZK"}) {
        SetNetPlayerPuppet(2, bad);
        EXPECT_EQ(PuppetCacheFolder(Folders(), 3, 2, folder), 1) << bad;
    }
    SetNetPlayerPuppet(2, "ZK Bob");
    EXPECT_EQ(PuppetCacheFolder(Folders(), 1, 2, folder), 1);  // seats 2..4 only
    EXPECT_EQ(PuppetCacheFolder(Folders(), 5, 2, folder), 1);
    EXPECT_EQ(PuppetCacheFolder(Folders(), 3, 3, folder), 1);                 // row 3 is not in use
    EXPECT_EQ(PuppetCacheFolder(PuppetFolders(root_, {}), 3, 2, folder), 1);  // no cache folder
}

TEST_F(PictureCacheTest, PiecesAreReadBackInOrderAndPicturesReplacedWhole) {
    const std::string first = "first piece|", second = "second piece";
    EXPECT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes(first), 0, 5002), 0);
    EXPECT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes(second), 1, 5002), 0);
    EXPECT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("stray"), 3, 5002), 0);  // after a gap
    EXPECT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("x"), -1, 5002), 1);
    // The stream starts with one byte to show that reading appends to the buffer and doesn't clear
    // it. Pieces 0 and 1 follow, and reading stops at the missing piece 2, so "stray" in piece 3
    // is left out.
    std::vector<std::uint8_t> stream = Bytes(">");
    ASSERT_EQ(ReadCachedPuppetImage(Folders(), 3, 2, stream, 5002), 0);
    EXPECT_EQ(std::string(stream.begin(), stream.end()), ">" + first + second);

    EXPECT_EQ(CachePuppetImage(Folders(), 3, 2, stream, 5002), 0);
    EXPECT_EQ(ReadAll(Expected() / "5002.jpg"), ">" + first + second);
    EXPECT_EQ(CachePuppetImage(Folders(), 3, 2, Bytes("new"), 5002), 0);
    EXPECT_EQ(ReadAll(Expected() / "5002.jpg"), "new");
    EXPECT_TRUE(std::filesystem::exists(Expected() / "5002.jpg.0"));  // pieces stay

    std::vector<std::uint8_t> none;
    // With no piece 0 the read returns 1 and leaves the buffer as it was.
    EXPECT_EQ(ReadCachedPuppetImage(Folders(), 3, 2, none, 6000), 1);
    EXPECT_TRUE(none.empty());
    // A cached puppet counts as found once its thumbnail, 6000.jpg, is there; the finished
    // 5002.jpg alone isn't enough.
    EXPECT_FALSE(FindCachedPuppet(Folders(), "ZK Bob", 1, 77).has_value());
    EXPECT_EQ(CachePuppetImage(Folders(), 3, 2, Bytes("thumb"), 6000), 0);
    const auto found = FindCachedPuppet(Folders(), "ZK Bob", 1, 77);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, Expected());
    EXPECT_EQ(Folders().Locate(found->reference).place, PuppetPlace::CachedZK);
    EXPECT_FALSE(FindCachedPuppet(Folders(), "ZK Bob", 0, 77).has_value());
    EXPECT_FALSE(FindCachedPuppet(Folders(), "../ZK Bob", 1, 77).has_value());
}

// Piece 0 starts a new transfer and clears the earlier pieces of the same picture. Otherwise the
// two new pieces would be followed by old2, old3 and old4.
TEST_F(PictureCacheTest, ANewTransferNeverJoinsPiecesOfAnEarlierOne) {
    for (int piece = 0; piece < 5; ++piece)
        ASSERT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("old" + std::to_string(piece)),
                                        piece, 5002),
                  0);
    // Piece 7 lies past the gap at 5 and 6, so a clearing that stopped at the first missing number
    // would leave it behind.
    ASSERT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("stale"), 7, 5002), 0);  // after a gap
    ASSERT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("other"), 0, 5003), 0);
    ASSERT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("new0|"), 0, 5002), 0);
    ASSERT_EQ(CachePuppetImageChunk(Folders(), 3, 2, Bytes("new1"), 1, 5002), 0);
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(ReadCachedPuppetImage(Folders(), 3, 2, stream, 5002), 0);
    EXPECT_EQ(std::string(stream.begin(), stream.end()), "new0|new1");
    EXPECT_FALSE(std::filesystem::exists(Expected() / "5002.jpg.7"));
    EXPECT_TRUE(std::filesystem::exists(Expected() / "5003.jpg.0"));  // another picture's piece
}

TEST_F(PictureCacheTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_EQ(CachePuppetImage(Folders(), 3, 2, Bytes("old"), 5003), 0);
    // A folder with something in it stands where the file should go, so the write fails whatever
    // rights the test runs with.
    std::filesystem::create_directories(Expected() / "5004.jpg" /
                                        "inside");  // no file can go there
    ErrorBoxes boxes;
    EXPECT_EQ(CachePuppetImage(Folders(), 3, 2, Bytes("new"), 5004), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("could not be saved"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(ReadAll(Expected() / "5003.jpg"), "old");
    // The failed write must also remove what it had begun, so no name in the folder may contain
    // ".tmp".
    for (const auto& entry : std::filesystem::directory_iterator(Expected())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace pallow
