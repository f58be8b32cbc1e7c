#pragma once
// The headless peer's answers to what the network game asks of a window: every box is noted (and
// told on stderr), a question gets "No" where it has one, and no dialog opens.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/game/NetGameUi.h"

namespace pallow::peer {

// JSON text of UTF-8: quotes, backslashes and control characters escaped, the rest as it is.
std::string JsonText(std::string_view text);

class PeerUi final : public NullNetGameUi {
  public:
    void ShowMessage(const std::string& text) override {
        if (beforeBox) beforeBox();
        boxes_.push_back(text);
        std::fprintf(stderr, "pallow-peer: box: %s\n", text.c_str());
    }
    int AskQuestion(const std::string& text, const std::vector<std::string>& buttons,
                    int defaultButton) override {
        boxes_.push_back(text);
        return NullNetGameUi::AskQuestion(text, buttons, defaultButton);
    }
    // The chat's lines are kept for the report and told on stdout as "chat <line>".
    void AddChatHistoryLine(const std::string& line) override {
        chat_.push_back(line);
        std::printf("chat %s\n", line.c_str());
        std::fflush(stdout);
    }
    const std::vector<std::string>& ChatLines() const { return chat_; }
    // A profile came to the host, or the host's table to a joiner: counted, so that a machine can
    // wait for what it told the host to come back.
    void NetPlayerInfoChanged(int) override { ++tableNotices_; }
    void NetSeatingChanged() override { ++tableNotices_; }
    int TableNotices() const { return tableNotices_; }

    // Runs as a box opens, while what the box tells of has not yet changed anything.
    std::function<void()> beforeBox;

    std::string LastMessage() const { return boxes_.empty() ? std::string() : boxes_.back(); }
    std::string BoxesJson() const;

  private:
    std::vector<std::string> boxes_;
    std::vector<std::string> chat_;
    int tableNotices_ = 0;
};

}  // namespace pallow::peer
