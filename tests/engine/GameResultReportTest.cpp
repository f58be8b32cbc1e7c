// The report of a finished lobby game: its entries in seat order and the scores it gives.

#include <gtest/gtest.h>

#include "engine/EngineFakes.h"
#include "engine/GameResultReport.h"
#include "net/NetPlayers.h"
#include "rules/GameState.h"

namespace pallow::test {
namespace {

TEST(GameResultReportTest, EntriesFollowTheSeatsWithTheWinnerAhead) {
    EngineFixture fx;
    gNetPlayerCount = 4;
    gLocalNetPlayer = 1;
    const char* names[4] = {"Host", "Me", "A computer with a very long name indeed", "Joiner"};
    for (int row = 0; row < 4; ++row) SetNetPlayerName(row, names[row]);
    SetNetPlayerSkill(2, 3);
    GameResultReport report = MakeGameResultReport();
    EXPECT_EQ(report.count, 4);
    EXPECT_STREQ(report.entries[0].name.data(), "Me");    // seat 1: row 1
    EXPECT_STREQ(report.entries[3].name.data(), "Host");  // seat 4: row 0
    EXPECT_EQ(std::string(report.entries[1].name.data()).size(), 31u);
    EXPECT_EQ(report.entries[1].isHuman, 0);
    EXPECT_EQ(report.entries[0].isHuman, 1);

    gScores[0] = 9;
    gScores[1] = 11;
    FillGameResultScores(report, true, true, 0);  // won by a made smudge while behind
    EXPECT_EQ(report.entries[0].score, 12);
    EXPECT_EQ(report.entries[1].score, 11);
    FillGameResultScores(report, true, false, 0);
    EXPECT_EQ(report.entries[0].score, 9);
    EXPECT_EQ(report.entries[1].score, 11);

    gScores[1] = 4;
    gScores[2] = 11;
    gScores[3] = 12;
    gScores[4] = 0;
    FillGameResultScores(report, false, false, 2);
    EXPECT_EQ(report.entries[0].score, 4);
    EXPECT_EQ(report.entries[1].score, 13);
    EXPECT_EQ(report.entries[2].score, 12);
    EXPECT_EQ(report.entries[3].score, 0);
}

}  // namespace
}  // namespace pallow::test
