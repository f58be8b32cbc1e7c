#pragma once
// A pallow-peer in a process of its own, with its own user folders: its stdout read line by line
// (status lines, the listening line and the JSON summary), its stderr kept whole.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pallow::netgame {

class PeerProcess {
  public:
    // Starts build/bin/pallow-peer with the arguments; folder holds its XDG folders.
    PeerProcess(const std::string& folder, const std::vector<std::string>& arguments);
    // Kills it when it still runs; what it wrote stays in its folder (stdout.txt, stderr.txt).
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Reads what the process wrote so far, waiting up to the time for more.
    void Pump(std::chrono::milliseconds wait);
    // Waits until a stdout line starting with the text came (or the process ended or the limit
    // passed); the line, without its end.
    std::optional<std::string> WaitForLine(const std::string& start,
                                           std::chrono::seconds limit = std::chrono::seconds(60));
    // The port of "listening 127.0.0.1:<port>".
    int WaitForPort();
    // Waits for the exit (killing it after the limit); the exit code, or -1 when it was killed.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60));
    bool Exited() const { return exited_; }
    // SIGTERM: it leaves its game and reports.
    void Stop();

    const std::vector<std::string>& Lines() const { return lines_; }
    bool HasLine(const std::string& line) const;
    const std::string& Stderr() const { return err_; }
    // The last line on stderr, and the last line on stdout (the summary).
    std::string LastErrorLine() const;
    std::string Summary() const { return lines_.empty() ? std::string() : lines_.back(); }

  private:
    bool ReadAvailable(int timeoutMs);

    std::string folder_;
    int pid_ = -1;
    int out_ = -1;
    int errFd_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
    std::string err_;
};

// A small JSON reader for the summaries: enough for objects, arrays, strings and integers.
class Json {
  public:
    enum Kind { kNull, kNumber, kString, kArray, kObject };
    static Json Parse(const std::string& text);
    Kind kind = kNull;
    long long number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;
    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t i) const;
    // The value written back as compact JSON (for comparing parts of two summaries).
    std::string Dump() const;
};

// A test of network games between pallow-peer processes, each in a folder of its own below the
// test's work folder.
class PeerGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(PALLOW_TEST_WORK_DIR) /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    std::unique_ptr<PeerProcess> Start(const std::vector<std::string>& arguments) {
        return std::make_unique<PeerProcess>((root_ / std::to_string(started_++)).string(),
                                             arguments);
    }
    // A host, and its port once it listens.
    std::unique_ptr<PeerProcess> StartHost(std::vector<std::string> arguments, int& port) {
        arguments.insert(arguments.begin(), {"--host", "0", "--fast", "--name", "Host"});
        auto host = Start(arguments);
        port = host->WaitForPort();
        EXPECT_GT(port, 0) << host->Stderr();
        return host;
    }
    std::unique_ptr<PeerProcess> StartJoiner(int port, const std::string& name,
                                             std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(),
                         {"--join", "127.0.0.1:" + std::to_string(port), "--fast", "--name", name});
        return Start(arguments);
    }
    std::filesystem::path root_;
    int started_ = 0;
};

}  // namespace pallow::netgame
