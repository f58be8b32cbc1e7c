#pragma once
// The lobby server's log: one JSON object per line, for every message it receives or sends, every
// join it is asked for, and every event of its own (players joining and leaving, group changes,
// faults it was told to make). Passwords never reach it: a join's password and a new password
// are written as "<redacted>". Lines are written whole from any thread and flushed at once, so a
// test can read the file while the server runs.

#include <QJsonObject>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>

#include "platform/NetSprocket.h"

namespace pallow::lobbyserver {

inline constexpr const char* kRedacted = "<redacted>";

class ServerLog {
  public:
    ServerLog() = default;
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    // Appends to the file (created when missing); false when it cannot be opened. Without a
    // file nothing is written.
    bool Open(const std::string& path);
    // Adds the time in milliseconds since the server started ("ms") and writes the line.
    void Write(QJsonObject line);

    // A message as the server received or sent it: its code and name, sender, recipient, length,
    // the fields it carries, and its bytes in hex (the text of a new password left out).
    static QJsonObject DescribeMessage(std::string_view direction,
                                       std::span<const std::uint8_t> message);

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace pallow::lobbyserver
