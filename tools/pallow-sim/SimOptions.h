#pragma once
// The command-line options the headless tools share: numbers in a range and the rules of play.

#include <span>
#include <string>
#include <string_view>

#include "rules/Rules.h"

namespace pallow::sim {

// "<program>: <message>" on stderr, then the exit code 2.
[[noreturn]] void FailOption(std::string_view program, const std::string& message);
long ParseNumber(std::string_view program, std::string_view option, const char* text, long low,
                 long high);
// Exactly out.size() numbers separated by commas ("a,b,c"), each low..high.
void ParseNumberList(std::string_view program, std::string_view option, const char* text, long low,
                     long high, std::span<int> out);
// The rules options (--game-to, --handicap, --partners, --smudge-allowed, ...): true when arg is
// one of them, its value then stored in rules (the caller skips the value).
bool ParseRulesOption(std::string_view program, std::string_view arg, const char* value,
                      GameRules& rules);
inline constexpr const char* kRulesOptionsUsage =
    "[--game-to 11|15|21] [--handicap H] [--partners 0|1] [--smudge-allowed 0|1]\n"
    "  [--need-four-for-smudge 0|1] [--offleading 0|1] [--make-bid-to-win 0|1]\n"
    "  [--dealer-steal 0|1] [--smudge-win-game 0|1] [--positive-score-for-smudge 0|1]";

}  // namespace pallow::sim
