/*
 * Turns command-line text into checked numbers and rules. Lists and rules options pass each value
 * through ParseNumber, and bad input ends the process in FailOption, so callers get back only
 * values in range.
 */
#include "SimOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pallow::sim {

void FailOption(std::string_view program, const std::string& message) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 message.c_str());
    std::exit(2);
}

long ParseNumber(std::string_view program, std::string_view option, const char* text, long low,
                 long high) {
    if (text == nullptr) FailOption(program, std::string(option) + " needs a value");
    char* end = nullptr;
    // strtol reports overflow through errno and doesn't clear it on success, so an older error
    // would look like a bad number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Refuses overflow, text without digits, trailing characters as in "12x", and values out of
    // range. Leading spaces pass, since strtol skips them.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        FailOption(program, std::string(option) + ": '" + text + "' is not a number from " +
                                std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
}

void ParseNumberList(std::string_view program, std::string_view option, const char* text, long low,
                     long high, std::span<int> out) {
    static constexpr const char* kWords[] = {"no", "one", "two", "three", "four", "five"};
    std::string shape;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) shape += ',';
        shape += static_cast<char>('a' + i);
    }
    // For four values the message reads "needs four values a,b,c,d"; from six on the count is
    // written in digits.
    const std::string needs = std::string(option) + " needs " +
                              (out.size() < 6 ? kWords[out.size()] : std::to_string(out.size())) +
                              " values " + shape;
    if (text == nullptr) FailOption(program, needs);
    const std::string list(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t comma = list.find(',', start);
        // A comma must follow each item except the last. With four wanted, "1,2,3" fails at the
        // third item and "1,2,3,4,5" at the fourth.
        if ((i + 1 < out.size()) != (comma != std::string::npos)) FailOption(program, needs);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out[i] = static_cast<int>(ParseNumber(program, option, item.c_str(), low, high));
        // After the last item comma is npos and this wraps to 0, which does no harm because the
        // loop ends.
        start = comma + 1;
    }
}

bool ParseRulesOption(std::string_view program, std::string_view arg, const char* value,
                      GameRules& rules) {
    // Returns true so that a matching option can store its flag and report the match in one
    // statement.
    const auto flag = [&](std::uint8_t& field) {
        field = static_cast<std::uint8_t>(ParseNumber(program, arg, value, 0, 1));
        return true;
    };
    if (arg == "--game-to") {
        rules.gameTo = static_cast<std::int32_t>(ParseNumber(program, arg, value, 1, 1000));
        return true;
    }
    if (arg == "--handicap") {
        rules.handicap = static_cast<std::int32_t>(ParseNumber(program, arg, value, -100, 100));
        return true;
    }
    if (arg == "--partners") return flag(rules.partners);
    if (arg == "--smudge-allowed") return flag(rules.smudgeAllowed);
    if (arg == "--need-four-for-smudge") return flag(rules.needFourForSmudge);
    if (arg == "--offleading") return flag(rules.offleading);
    if (arg == "--make-bid-to-win") return flag(rules.makeBidToWin);
    if (arg == "--dealer-steal") return flag(rules.dealerSteal);
    if (arg == "--smudge-win-game") return flag(rules.smudgeWinGame);
    if (arg == "--positive-score-for-smudge") return flag(rules.positiveScoreForSmudge);
    return false;
}

}  // namespace pallow::sim
