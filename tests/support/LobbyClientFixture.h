#pragma once
// A lobby client in the test process (its own NetSprocket instance, registry file, recording UI
// and a lobby clock the test moves) and our lobby server in processes of their own, on loopback
// addresses 127.0.0.x that share one port.

#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "lobby/Quenbrook.h"
#include "support/LobbyServerProcess.h"
#include "support/RecordingLobbyUi.h"

namespace pallow {

namespace fs = std::filesystem;

inline constexpr std::string_view kBobPassword = "Correct-Horse-7";

class LobbyClientFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pallow-lobby-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The icons and banners go to a cache of the test's own.
        if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache_ = old;
        ::setenv("XDG_CACHE_HOME", (folder_ + "/cache").c_str(), 1);
        registryFile_ = folder_ + "/registry";
        store_ = std::make_unique<RegistryStore>(registryFile_);
        WriteAccounts();
        net_ = std::make_unique<NetSprocket>();
        ASSERT_EQ(net_->NSpInitialize(0, 0, 0, 0x4D4F5257, 0), 0);
        client_ = std::make_unique<TfrmQuenbrook>(*net_, ui_, clock_, *store_);
    }
    void TearDown() override {
        client_.reset();  // before the instance its handler is installed on
        net_.reset();
        servers_.clear();
        store_.reset();
        fs::remove_all(folder_);
        if (oldCache_) {
            ::setenv("XDG_CACHE_HOME", oldCache_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
    }

    // Members Bob (member) and Cap (captain); Mallory is banned.
    void WriteAccounts() {
        std::ofstream out(folder_ + "/accounts.json");
        out << R"({"members": [)"
            << R"({"name": "Bob", "password": ")" << Hash(kBobPassword)
            << R"(", "rank": 3, "points": 1200},)"
            << R"({"name": "Cap", "password": ")" << Hash("sea") << R"(", "role": "captain"}],)"
            << R"("bans": ["Mallory"]})";
    }
    static std::string Hash(std::string_view password) {
        char hash[crypto_pwhash_STRBYTES];
        EXPECT_EQ(sodium_init() >= 0, true);
        EXPECT_EQ(crypto_pwhash_str(hash, password.data(), password.size(),
                                    crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
                  0);
        return hash;
    }

    // A server on this address (and port: 0 = any free one), its state and log in its own files.
    LobbyServerProcess& StartServer(const std::string& address, std::uint16_t port,
                                    std::vector<std::string> extra = {},
                                    const std::string& name = "") {
        const std::string tag = name.empty() ? address : name;
        std::vector<std::string> arguments = {"--bind",          address,
                                              "--port",          std::to_string(port),
                                              "--accounts",      folder_ + "/accounts.json",
                                              "--state-dir",     folder_ + "/state-" + tag,
                                              "--refusal-delay", "5",
                                              "--control"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        servers_.push_back(std::make_unique<LobbyServerProcess>());
        LobbyServerProcess& server = *servers_.back();
        EXPECT_TRUE(server.Start(arguments, folder_ + "/log-" + tag + ".jsonl"));
        return server;
    }

    // The registry names the server (and backups); then the client is set up.
    void PointAt(const std::string& address, std::uint16_t port,
                 const std::vector<std::string>& backups = {}) {
        RegistryKey key = *store_->OpenKey(kLobbyKeyPath, true);
        key.WriteString(kServerAddressValue, address);
        key.WriteInteger(kServerPortValue, port);
        for (std::size_t i = 0; i < backups.size(); ++i)
            key.WriteString(LobbyValueName(kBackupValueCode, static_cast<int>(i)), backups[i]);
        store_->Save();
        ASSERT_EQ(client_->InitLobbyClient("Pallow", kPallowGameCode, std::nullopt, 0, false, 4),
                  0);
    }

    bool SignOnAs(std::string_view name, std::string_view password,
                  NSpPlayerType type = kPremierMemberPlayerType) {
        client_->settings.playerType = type;
        return client_->SignOn(name, password, false, true);
    }

    // Runs the lobby's idle step until the condition holds; false after the time-out.
    bool IdleUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            client_->LobbyIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Idle steps for a while, whatever happens.
    void IdleFor(std::chrono::milliseconds span) {
        IdleUntil([] { return false; }, span);
    }
    // A sign-on after the first `before` is complete and the icons it asked for have come.
    bool SignOnCompletes(std::uint32_t before = 0) {
        return IdleUntil([this, before] {
            return client_->signOnsCompleted > before &&
                   client_->pictures.PendingIconRequests() == 0;
        });
    }
    bool SignedOnAs(std::string_view name, std::string_view password,
                    NSpPlayerType type = kPremierMemberPlayerType) {
        const std::uint32_t before = client_->signOnsCompleted;
        return SignOnAs(name, password, type) && SignOnCompletes(before);
    }
    // Waits for a box, takes its text and closes it.
    std::string NextBox() {
        const std::size_t seen = boxesTaken_;
        if (!IdleUntil([&] { return ui_.boxes.size() > seen; })) return "<no box>";
        ++boxesTaken_;
        client_->LobbyBoxClosed();
        return ui_.boxes[seen].text;
    }

    std::string folder_;
    std::optional<std::string> oldCache_;
    std::string registryFile_;
    std::unique_ptr<RegistryStore> store_;
    std::unique_ptr<NetSprocket> net_;
    RecordingLobbyUi ui_;
    FakeLobbyClock clock_;
    std::unique_ptr<TfrmQuenbrook> client_;
    std::vector<std::unique_ptr<LobbyServerProcess>> servers_;
    std::size_t boxesTaken_ = 0;
};

}  // namespace pallow
