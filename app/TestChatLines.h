#pragma once
// The chat lines of the test keys Q, R and S: each key speaks for one opponent seat, with one of
// four lines at equal chance.

#include <optional>
#include <string_view>

#include "rules/Cards.h"

namespace pallow {

struct TestChatLine {
    Seat seat;
    std::string_view text;
};

// Q: seat 2, R: seat 3, S: seat 4, the line drawn with RandomRange; nothing for another key.
std::optional<TestChatLine> PickTestChatLine(int virtualKey);

}  // namespace pallow
