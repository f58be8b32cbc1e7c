// The state machine's resets and its way into the idle phase.

#include <gtest/gtest.h>

#include "engine/EngineFakes.h"
#include "engine/HandEngine.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow::test {
namespace {

TEST(IdlePhaseTest, IdleStatusGivesTheSoloRecord) {
    EngineFixture fx;
    fx.engine.EnterIdlePhase(kPhaseGameOver);
    EXPECT_EQ(fx.location.status, "Won 0, Lost 0 (0.0%).  Click to start a new game.");
    gSoloWon = 3;
    gSoloLost = 1;
    gSoloPlayed = 4;
    fx.engine.EnterIdlePhase(kPhaseGameOver);
    EXPECT_EQ(fx.location.status, "Won 3, Lost 1 (75.0%).  Click to start a new game.");
    gSoloPlayed = 0;  // a record that says won without played still reads 100 per cent
    fx.engine.EnterIdlePhase(kPhaseIdle);
    EXPECT_EQ(fx.location.status, "Won 3, Lost 1 (100.0%).  Click to start a new game.");
    EXPECT_EQ(gGamePhase, kPhaseIdle);
}

TEST(MatchResetTest, HandicapStartsTheLocalSideInASoloGame) {
    EngineFixture fx;
    gRules.handicap = -5;
    fx.engine.ResetMatch();
    EXPECT_EQ(gScores[0], -5);
    EXPECT_EQ(gScores[1], 0);
    gRules.partners = 0;
    fx.engine.ResetMatch();
    EXPECT_EQ(gScores[1], -5);
    EXPECT_EQ(gScores[2], 0);
    EXPECT_EQ(gDealer, 1);
    EXPECT_EQ(gBidder, 2);
}

}  // namespace
}  // namespace pallow::test
