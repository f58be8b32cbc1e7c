// The menu bar's state worked out from the game: Undo's caption, and which items are enabled and
// checked in each phase and mode.

#include <gtest/gtest.h>

#include "engine/MainMenuState.h"
#include "rules/GameState.h"

namespace pallow::test {
namespace {

TEST(MainMenuStateTest, UndoShowLastTrickTutorAndTelepathyFollowTheGame) {
    struct Case {
        std::uint8_t phase;
        std::uint32_t mode;
        int undo;
        std::int16_t trick;
        const char* caption;
        bool undoEnabled;
        bool lastTrick;
        bool tutorEnabled;
    };
    const Case cases[] = {
        {kPhaseIdle, kSoloMode, 0, 0, "Can't Undo", false, false, true},
        {kPhaseBidding, kSoloMode, 1, 0, "Can't Undo", false, false, true},
        {kPhasePlay, kSoloMode, 1, 0, "Undo Bid", true, false, true},
        {kPhasePlay, kSoloMode, 3, 2, "Undo Last Trick", true, true, true},
        {kPhasePlay, kNetworkMode, 0, 2, "Can't Undo", false, true, false},
        {kPhaseGameOver, kSoloMode, 3, 6, "Can't Undo", false, false, true},
    };
    for (const Case& c : cases) {
        ResetGameState();
        gGamePhase = c.phase;
        gGameMode = c.mode;
        gTrickNumber = c.trick;
        gTutor = 1;
        gTelepathy = 1;
        const MainMenuState state = ComputeMainMenuState(c.undo);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(state.undoCaption, c.caption);
        EXPECT_EQ(state.undoEnabled, c.undoEnabled);
        EXPECT_EQ(state.showLastTrickEnabled, c.lastTrick);
        EXPECT_EQ(state.tutorEnabled, c.tutorEnabled);
        EXPECT_EQ(state.tutorChecked, c.tutorEnabled);
        EXPECT_EQ(state.telepathyEnabled, c.tutorEnabled);
        EXPECT_EQ(state.telepathyChecked, c.tutorEnabled);
    }
}

}  // namespace
}  // namespace pallow::test
