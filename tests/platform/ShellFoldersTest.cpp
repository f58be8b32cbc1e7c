/*
 * Checks how folder tags and file names are turned into paths, and which folders may be created on
 * the way. Each test gets a temporary root with a program folder and a cache folder, passed to the
 * lookups in roots_, so neither the real program folder nor the user's cache is touched. Program
 * folders are only looked up, while the picture cache is made when asked for. A failed lookup
 * returns false and leaves the path empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ShellFolders.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

class ShellFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart. A folder left by an earlier run with
        // the same id is removed before use.
        root_ = fs::temp_directory_path() /
                ("pallow-shell-folders-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache_ = old;
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        // The default cache root is derived from XDG_CACHE_HOME, so the variable has to be set
        // first. The program root is then replaced, as it would otherwise be the folder of the
        // test program.
        roots_ = ShellFolderRoots::Default();
        roots_.program = root_ / "program";
    }
    void TearDown() override {
        if (oldCache_)
            ::setenv("XDG_CACHE_HOME", oldCache_->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        fs::remove_all(root_);
    }

    fs::path root_;
    ShellFolderRoots roots_;
    std::optional<std::string> oldCache_;
};

TEST_F(ShellFoldersTest, ReadOnlyFoldersAreFoundInTheProgramFolderAndNeverMade) {
    const fs::path program = root_ / "program";
    struct Case {
        FolderTag tag;
        fs::path folder;
    } cases[] = {
        {kPlugInsFolderTag, program / "Plug Ins"}, {kLocationFolderTag, program / "Plug Ins"},
        {kMusicFolderTag, program / "Soundtrack"}, {kHelpFolderTag, program / "help"},
        {kApplicationFolderTag, program},          {kPuppetFolderTag, program},
    };
    // Starts with a value so that the first failed lookup shows that the path is really cleared.
    fs::path path = "stale";
    for (const Case& c : cases) {
        // The program folder itself exists from SetUp, so the tags that stand for it can't fail in
        // this round.
        if (c.folder == program) continue;
        EXPECT_FALSE(GetFolderByTag(c.tag, path, roots_)) << c.folder;
        EXPECT_TRUE(path.empty());
        EXPECT_FALSE(fs::exists(c.folder));
    }
    for (const Case& c : cases) fs::create_directories(c.folder);
    for (const Case& c : cases) {
        ASSERT_TRUE(GetFolderByTag(c.tag, path, roots_)) << c.folder;
        EXPECT_EQ(path, c.folder);
    }
    // The first letter goes into the highest byte: P, L, U, G are 0x50, 0x4C, 0x55, 0x47.
    EXPECT_EQ(kPlugInsFolderTag, 0x504C5547u);  // 'PLUG'
    for (FolderTag other : {FolderTag{0}, MakeFolderTag('X', 'X', 'X', 'X'), FolderTag{'0'}})
        EXPECT_FALSE(GetFolderByTag(other, path, roots_));
}

TEST_F(ShellFoldersTest, ThePictureCacheIsMadePrivateUnderTheUserCacheFolder) {
    const fs::path cache = root_ / "cache" / "zorrins-pallow" / "Plug Ins" / "Cache";
    EXPECT_EQ(roots_.userCache, root_ / "cache" / "zorrins-pallow");
    fs::path path;
    ASSERT_TRUE(GetFolderByTag(kPictureCacheFolderTag, path, roots_));
    EXPECT_EQ(path, cache);
    struct stat info {};
    ASSERT_EQ(::stat(cache.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(
        fs::exists(root_ / "program" / "Plug Ins"));  // nothing is written beside the program
    // The second lookup meets a folder that already exists, which must not count as a failure.
    ASSERT_TRUE(GetFolderByTag(kPictureCacheFolderTag, path, roots_));  // and found again
    EXPECT_EQ(path, cache);

    // A cache that can't be made: a file stands where its folder should be.
    fs::remove_all(root_ / "cache");
    fs::create_directories(root_ / "cache" / "zorrins-pallow");
    // With a plain file named Plug Ins in the way, the Cache folder below it can't be created.
    std::ofstream(root_ / "cache" / "zorrins-pallow" / "Plug Ins") << "x";
    EXPECT_FALSE(GetFolderByTag(kPictureCacheFolderTag, path, roots_));
    EXPECT_TRUE(path.empty());
    // An empty cache root is refused, not taken as relative to the current folder.
    roots_.userCache.clear();
    EXPECT_FALSE(GetFolderByTag(kPictureCacheFolderTag, path, roots_));
}

TEST_F(ShellFoldersTest, FolderFilesAreNamedByPlainRelativeParts) {
    const fs::path program = root_ / "program";
    fs::create_directories(program / "Plug Ins" / "ZK Bob");
    std::ofstream(program / "plaTom.dll") << "x";
    fs::path path;
    // Without a name the folder itself is the result, which is not the same as the empty name
    // refused below.
    ASSERT_TRUE(FindFolderFile(kPuppetFolderTag, std::nullopt, path, roots_));
    EXPECT_EQ(path, program);
    ASSERT_TRUE(FindFolderFile(kPuppetFolderTag, "plaTom.dll", path, roots_));
    EXPECT_EQ(path, program / "plaTom.dll");
    // Both kinds of slash separate parts and lead to the same path.
    for (const char* name : {"Plug Ins/ZK Bob", "Plug Ins\\ZK Bob"}) {
        ASSERT_TRUE(FindFolderFile(kPuppetFolderTag, name, path, roots_)) << name;
        EXPECT_EQ(path, program / "Plug Ins" / "ZK Bob");
    }
    ASSERT_TRUE(FindFolderFile(kPlugInsFolderTag, "ZK Bob", path, roots_));
    EXPECT_EQ(path, program / "Plug Ins" / "ZK Bob");

    // The file exists, so the refusal of ../outside.dll can't come from a failed search. The same
    // holds for the names that reach plaTom.dll or ZK Bob by a dot, a double dot or a doubled
    // slash: their form is what is refused, whereas plaGone.dll is simply absent.
    std::ofstream(root_ / "outside.dll") << "x";
    for (const char* name :
         {"", "plaGone.dll", "../outside.dll", "Plug Ins/../plaTom.dll", "/etc/passwd",
          "./plaTom.dll", "Plug Ins//ZK Bob", "C:plaTom.dll", "Plug Ins/"}) {
        EXPECT_FALSE(FindFolderFile(kPuppetFolderTag, name, path, roots_)) << '"' << name << '"';
        EXPECT_TRUE(path.empty());
    }
    // The Soundtrack folder was not made in this test, so even a request without a file name
    // fails.
    EXPECT_FALSE(FindFolderFile(kMusicFolderTag, std::nullopt, path, roots_));
}

TEST_F(ShellFoldersTest, FolderIfExistsTakesOnlyFolders) {
    fs::path path;
    EXPECT_TRUE(FolderIfExists(root_, path));
    EXPECT_EQ(path, root_);
    std::ofstream(root_ / "file") << "x";
    EXPECT_FALSE(FolderIfExists(root_ / "file", path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(FolderIfExists(root_ / "none", path));
    EXPECT_FALSE(FolderIfExists(fs::path(), path));
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
    // Holds only while the test program is called platform_tests and lies in the folder it is run
    // from by the system, not in the current folder.
    EXPECT_TRUE(fs::exists(ProgramFolderPath() / "platform_tests"));
}

}  // namespace
}  // namespace pallow
