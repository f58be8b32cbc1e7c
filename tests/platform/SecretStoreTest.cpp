/*
 * Checks that secrets survive being protected and read back, and that any damage to the text or
 * its key gives an empty string instead of an error. The fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder before each test, so the key file is made there and the user's own key is not
 * touched. Protecting makes the key when there is none; reading uses only a key that exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/SecretStore.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;

class SecretStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An unset variable and an empty one are different states, so the old value is optional
        // and TearDown unsets what was not set before.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
        std::string pattern = (fs::temp_directory_path() / "pallow-secret-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (oldConfig_) {
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(folder_);
    }

    std::string folder_;
    std::optional<std::string> oldConfig_;
};

TEST_F(SecretStoreTest, RoundTripsThroughAPrivateKeyMadeOnFirstUse) {
    const std::string keyPath = SecretKeyFilePath();
    EXPECT_EQ(keyPath, folder_ + "/zorrins-pallow/secret-key");
    EXPECT_FALSE(fs::exists(keyPath));

    const std::string text = ProtectSecret("hunter2");
    ASSERT_TRUE(text.starts_with("v1:")) << text;
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(UnprotectSecret(text), "hunter2");

    struct stat status {};
    ASSERT_EQ(::stat(keyPath.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 32);
    // Only the key itself is left in the folder, no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ + "/zorrins-pallow"),
                            fs::directory_iterator()),
              1);

    // A fresh nonce each time, under the same key.
    const std::string again = ProtectSecret("hunter2");
    EXPECT_NE(again, text);
    EXPECT_EQ(UnprotectSecret(again), "hunter2");
    EXPECT_EQ(UnprotectSecret(ProtectSecret("päss wörd 🂡")), "päss wörd 🂡");

    // An empty secret stays empty in both directions, so an empty result from UnprotectSecret does
    // not tell a failure from a secret that was empty.
    EXPECT_EQ(ProtectSecret(""), "");
    EXPECT_EQ(UnprotectSecret(""), "");
}

TEST_F(SecretStoreTest, AnyDamageGivesAnEmptySecret) {
    const std::string text = ProtectSecret("hunter2");
    ASSERT_FALSE(text.empty());

    std::string flipped = text;
    // The choice between A and B makes sure that the character really changes, whatever it was.
    flipped[text.size() / 2] = flipped[text.size() / 2] == 'A' ? 'B' : 'A';
    // The cases break different parts: prefix, encoding, length and content. Eight base64 letters,
    // for example, decode to just 6 bytes.
    const std::string cases[] = {
        flipped,
        text.substr(0, text.size() - 4),
        text.substr(3),               // without its prefix
        "v2:" + text.substr(3),       // a form we do not know
        text + "AAAA",                // more ciphertext than was sealed
        "v1:" + std::string(8, 'A'),  // shorter than nonce and tag
        "v1:%%%%not base64%%%%",
        "hunter2",  // clear text where the protected form belongs
    };
    for (const std::string& damaged : cases) {
        EXPECT_EQ(UnprotectSecret(damaged), "") << damaged;
    }
}

TEST_F(SecretStoreTest, AMissingOrOtherKeyGivesAnEmptySecret) {
    const std::string text = ProtectSecret("hunter2");
    fs::remove(SecretKeyFilePath());
    EXPECT_EQ(UnprotectSecret(text), "");
    EXPECT_FALSE(fs::exists(SecretKeyFilePath())) << "reading must not make a key";

    // This has to succeed, or the next check would pass merely because there is still no key.
    ASSERT_FALSE(ProtectSecret("other").empty());  // a new key
    EXPECT_EQ(UnprotectSecret(text), "");
}

TEST_F(SecretStoreTest, ADamagedKeyFileIsKeptAsideAndReplaced) {
    const std::string text = ProtectSecret("hunter2");
    const std::string keyPath = SecretKeyFilePath();
    // Leaves 5 bytes where a key has 32. The unnamed stream closes at the end of the statement, so
    // the bytes are on file before the key is read.
    std::ofstream(keyPath, std::ios::binary | std::ios::trunc) << "short";
    EXPECT_EQ(UnprotectSecret(text), "");

    const std::string fresh = ProtectSecret("hunter3");
    EXPECT_EQ(UnprotectSecret(fresh), "hunter3");
    int files = 0;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(folder_ + "/zorrins-pallow")) {
        ++files;
        keptAside |= entry.path().filename().string().starts_with("secret-key.corrupt-");
    }
    // The new key and the one set aside.
    EXPECT_EQ(files, 2);
    EXPECT_TRUE(keptAside);
}

TEST_F(SecretStoreTest, AKeyOthersCanReadIsMadePrivate) {
    const std::string text = ProtectSecret("hunter2");
    ASSERT_EQ(::chmod(SecretKeyFilePath().c_str(), 0644), 0);
    // Reading alone has to tighten the permissions; no new secret is protected in between.
    EXPECT_EQ(UnprotectSecret(text), "hunter2");
    struct stat status {};
    ASSERT_EQ(::stat(SecretKeyFilePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace pallow
