/*
 * Maps a virtual-key code to a seat and a randomly drawn line by searching a small constant table.
 * The returned text is a view of a string literal, so it stays valid for the whole run.
 */
#include "app/TestChatLines.h"

#include <array>

#include "rules/Random.h"

namespace pallow {

namespace {

struct ChatKey {
    int virtualKey;
    Seat seat;
    // The size is fixed: a row with fewer lines would still compile, and its empty views could be
    // drawn.
    std::array<std::string_view, 4> lines;
};

constexpr std::array<ChatKey, 3> kChatKeys = {{
    {'Q',
     2,
     {":-)", "Cool!", "I'm chatty tonight",
      "Hey! Stop looking at my cards, I don't like cheaters."}},
    {'R',
     3,
     {":-(", "Rats! :-(", "It's hot in here",
      "I wonder if I'm going to be able to win a single hand tonight?"}},
    {'S',
     4,
     {"Why did you play that card, that really doesn't make sense???",
      "This is going to be one very long chat bubble because this text is about as much as the "
      "average person would probably write at one time, cool huh? I think so! But, what do I "
      "know!!!",
      "Uh-oh, time to go, been playing Spades too long!", "I'm hungry!"}},
}};

}  // namespace

std::optional<TestChatLine> PickTestChatLine(int virtualKey) {
    for (const ChatKey& key : kChatKeys) {
        if (key.virtualKey != virtualKey) continue;
        // The upper bound is the last index, here 3, so the draw stays within the row.
        const auto line = static_cast<std::size_t>(
            RandomRange(0, static_cast<std::int32_t>(key.lines.size()) - 1));
        return TestChatLine{key.seat, key.lines[line]};
    }
    return std::nullopt;
}

}  // namespace pallow
