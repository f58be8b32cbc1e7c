/*
 * Spawns the server with two pipes, one feeding its standard input and one catching its standard
 * output, and keeps the near ends until the process is reaped. Start comes first, since Control
 * needs those pipes; both take the server's answers through ReadLine. Log, Count and WaitFor read
 * the log file instead, so they still work after the process has ended. Stop and Kill finish in
 * Closed, which resets the pid and descriptors so that a second stop does nothing.
 */
#pragma once
// Our lobby server in a process of its own, for the lobby's end-to-end tests: started with its
// command line (its control on standard input), read until it says READY, told things through
// its control and read back through its JSON log, and stopped, or killed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pallow {

class LobbyServerProcess {
  public:
    LobbyServerProcess() = default;
    ~LobbyServerProcess() { Stop(); }
    // Two copies would own the same pid and descriptors, and both would close and reap them.
    LobbyServerProcess(const LobbyServerProcess&) = delete;
    LobbyServerProcess& operator=(const LobbyServerProcess&) = delete;

    // Starts the server with these arguments (its log goes to logPath, added here) and waits for
    // READY; false when it did not come.
    bool Start(std::vector<std::string> arguments, const std::string& logPath) {
        logPath_ = logPath;
        arguments.insert(arguments.begin(),
                         std::string(PALLOW_PROGRAM_DIR) + "/pallow-lobby-server");
        arguments.push_back("--log");
        arguments.push_back(logPath);
        int in[2];
        int out[2];
        // Close-on-exec leaves the child only the copies made on 0 and 1. If it inherited the
        // write end of its own input, closing toServer_ would never give it end of input.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        // These pointers refer into the strings of arguments, so the vector must not change until
        // the spawn is done.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // With the child's ends closed here, reading from a server that has exited reports end of
        // file instead of waiting for the time-out.
        toServer_ = in[1];
        fromServer_ = out[0];
        if (spawned != 0) {
            // A failed spawn leaves the pid unspecified; -1 makes Stop and Kill return at once.
            pid_ = -1;
            return false;
        }
        const std::string ready = ReadLine(std::chrono::seconds(15));
        // "READY port=24434" sets port_ to 24434. The empty string of a time-out fails the match
        // too, and a process that was spawned then stays alive until Stop.
        if (std::sscanf(ready.c_str(), "READY port=%hu", &port_) != 1) {
            ADD_FAILURE() << "the server said \"" << ready << "\" instead of READY";
            return false;
        }
        return true;
    }

    std::uint16_t Port() const { return port_; }
    pid_t Pid() const { return pid_; }

    // Sends a control line and waits for its reply; the reply's "ok".
    bool Control(const std::string& json, QJsonObject* reply = nullptr) {
        const std::string line = json + "\n";
        if (::write(toServer_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        // Without a reply in time the answer is empty, which parses to an empty object, so the
        // result is false.
        const std::string answer = ReadLine(std::chrono::seconds(15));
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object();
        if (reply != nullptr) *reply = object;
        return object.value("ok").toBool();
    }

    // The log's lines so far.
    std::vector<QJsonObject> Log() const {
        // The file is read afresh on each call. A line caught half written parses to an empty
        // object and is seen whole on a later call.
        std::vector<QJsonObject> lines;
        std::ifstream in(logPath_);
        std::string text;
        while (std::getline(in, text)) {
            lines.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(text)).object());
        }
        return lines;
    }
    std::size_t Count(const std::function<bool(const QJsonObject&)>& match) const {
        std::size_t count = 0;
        for (const QJsonObject& line : Log()) count += match(line) ? 1 : 0;
        return count;
    }
    // Waits until at least `count` lines match; false after the time-out.
    bool WaitFor(const std::function<bool(const QJsonObject&)>& match, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        // Lines from before the call count as well: to wait for a new one after Count gave 2, pass
        // 3.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (Count(match) < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Reap();
    }
    // Ends the control input, which ends the server.
    void Stop() {
        if (pid_ <= 0) return;
        if (toServer_ >= 0) {
            ::close(toServer_);
            // Keeps Closed from closing the same descriptor number again.
            toServer_ = -1;
        }
        // Allows about five seconds (500 waits of 10 ms); Reaped sets pid_ to -1, so only a server
        // still running is killed.
        for (int i = 0; i < 500 && !Reaped(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (pid_ > 0) Kill();
    }

  private:
    std::string ReadLine(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (true) {
            // One read may bring several lines; the rest stays in buffer_ for the next call.
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            // The deadline covers the whole line, so each further read gets only the time left.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd ready{fromServer_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[4096];
            const ssize_t got = ::read(fromServer_, chunk, sizeof chunk);
            if (got <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    bool Reaped() {
        int status = 0;
        // With WNOHANG the result is 0 while the child still runs.
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        Closed();
        return true;
    }
    void Reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        Closed();
    }
    void Closed() {
        pid_ = -1;
        if (toServer_ >= 0) ::close(toServer_);
        if (fromServer_ >= 0) ::close(fromServer_);
        toServer_ = fromServer_ = -1;
    }

    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    std::uint16_t port_ = 0;
    std::string logPath_;
    std::string buffer_;
};

// Log lines by their fields.
inline std::function<bool(const QJsonObject&)> LoggedMessage(std::string_view dir, int code) {
    // The text is copied into the closure, since the predicate may outlive the characters that dir
    // views.
    return [dir = QString::fromLatin1(dir.data(), static_cast<qsizetype>(dir.size())),
            code](const QJsonObject& line) {
        return line.value("event").toString() == "message" && line.value("dir").toString() == dir &&
               line.value("code").toInt() == code;
    };
}
inline std::function<bool(const QJsonObject&)> LoggedEvent(std::string_view event) {
    return [event = QString::fromLatin1(event.data(), static_cast<qsizetype>(event.size()))](
               const QJsonObject& line) { return line.value("event").toString() == event; };
}

}  // namespace pallow
