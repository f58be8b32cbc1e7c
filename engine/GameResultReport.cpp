/*
 * Builds the host's game result in two stages that share one record: the first takes names and
 * human flags from the network player table, and the second overwrites the scores from gScores.
 * The second must run before the match reset clears those totals.
 */
#include "engine/GameResultReport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/NetPlayers.h"
#include "rules/GameState.h"

namespace pallow {

GameResultReport MakeGameResultReport() {
    GameResultReport report;
    report.count = kGameResultEntries;
    for (int seat = 1; seat <= kGameResultEntries; ++seat) {
        GameResultEntry& entry = report.entries[static_cast<std::size_t>(seat - 1)];
        const int row = SeatToNetPlayerIndex(seat);
        const std::string name = GetNetPlayerName(row);
        // Stops at the first NUL, at the end of the name or one byte short of the field, whichever
        // comes first.
        const std::size_t length =
            std::min(name.find('\0'), std::min(name.size(), kGameResultNameSize - 1));
        std::memcpy(entry.name.data(), name.data(), length);
        entry.isHuman = GetNetPlayerSkill(row) == 0 ? 1 : 0;
    }
    return report;
}

void FillGameResultScores(GameResultReport& report, bool partners, bool won, int winner) {
    for (GameResultEntry& entry : report.entries) entry.score = 0;
    if (partners) {
        const std::int32_t us = gScores[0];
        const std::int32_t them = gScores[1];
        if (won) {
            // A win on a bid can come with fewer points: 8 to 11 is reported as 12 to 11.
            report.entries[0].score = std::max(us, them + 1);
            report.entries[1].score = them;
        } else {
            report.entries[0].score = us;
            report.entries[1].score = std::max(them, us + 1);
        }
        return;
    }
    for (int seat = 1; seat <= 4; ++seat)
        report.entries[static_cast<std::size_t>(seat - 1)].score = gScores[seat];
    // Without a valid winner the plain totals stand.
    if (winner < 1 || winner > 4) return;
    std::int32_t bestOther = INT32_MIN;
    for (int seat = 1; seat <= 4; ++seat) {
        if (seat != winner) bestOther = std::max<std::int32_t>(bestOther, gScores[seat]);
    }
    GameResultEntry& entry = report.entries[static_cast<std::size_t>(winner - 1)];
    entry.score = std::max(entry.score, bestOther + 1);
}

}  // namespace pallow
