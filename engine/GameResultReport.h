#pragma once
// The result of a lobby game as the host reports it: four entries in seat order 1..4, each with the
// player's name, whether a human played the seat, and the final score. The lobby's wire form
// (50-byte entries, names in Mac Roman, big-endian scores) is written by the lobby client from
// this record.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pallow {

constexpr std::size_t kGameResultNameSize = 32;  // 31 characters and the terminator
constexpr int kGameResultEntries = 4;
constexpr std::size_t kGameResultEntryWireSize = 50;
constexpr std::size_t kGameResultReportMemorySize =
    4 + kGameResultEntries * kGameResultEntryWireSize;

struct GameResultEntry {
    std::array<char, kGameResultNameSize> name{};  // Windows-1252, NUL-terminated
    std::int32_t score = 0;
    std::uint8_t isHuman = 0;
    std::uint8_t reserved = 0;  // never set
    std::int32_t zero1 = 0;
    std::int32_t zero2 = 0;
    std::int32_t zero3 = 0;

    bool operator==(const GameResultEntry&) const = default;
};

struct GameResultReport {
    std::int32_t count = kGameResultEntries;
    std::array<GameResultEntry, kGameResultEntries> entries{};

    bool operator==(const GameResultReport&) const = default;
};

// Count 4 and one entry per seat 1..4 from the network player table: the seat's player name (cut to
// 31 characters), the human flag (computer skill 0) and a score of 0.
GameResultReport MakeGameResultReport();

// Fills the entries' scores at the end of a game from gScores: with partners, entry 0 (seat 1's
// team) and entry 1 (the other team), the winner's raised to at least one above the loser's;
// individually each seat's total, the winner's raised to at least one above the best other total.
void FillGameResultScores(GameResultReport& report, bool partners, bool won, int winner);

}  // namespace pallow
