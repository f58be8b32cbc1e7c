#include <gtest/gtest.h>

#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/TemporaryTrump.h"

namespace pallow {
namespace {

class TemporaryTrumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        SeedRandom(11);
    }
    const Hand hearts_{25, 24, 23, 22, 21, 20};  // nothing but hearts: hearts is the choice
    const Hand clubs_{38, 37, 36, 35, 34, 33};
};

TEST_F(TemporaryTrumpTest, NamesTheHandsSuitOnlyWhileUnnamedAndPutsUnnamedBack) {
    gTrump = kTrumpNone;
    {
        TemporaryTrump outer(hearts_);
        EXPECT_EQ(gTrump, kHearts);
        {
            TemporaryTrump inner(clubs_);  // the outer choice stands
            EXPECT_EQ(gTrump, kHearts);
        }
        EXPECT_EQ(gTrump, kHearts);
    }
    EXPECT_EQ(gTrump, kTrumpNone);
}

TEST_F(TemporaryTrumpTest, LeavesANamedTrumpAndAnEmptyHandAlone) {
    gTrump = kSpades;
    {
        TemporaryTrump guard(hearts_);
        EXPECT_EQ(gTrump, kSpades);
    }
    EXPECT_EQ(gTrump, kSpades);

    gTrump = kTrumpNone;
    Hand empty;
    ClearHand(empty);
    {
        TemporaryTrump guard(empty);
        EXPECT_EQ(gTrump, kTrumpNone);
        gTrump = kClubs;  // named meanwhile: the guard did not name it, so it keeps it
    }
    EXPECT_EQ(gTrump, kClubs);
}

}  // namespace
}  // namespace pallow
