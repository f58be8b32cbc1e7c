// The menu bar's state worked out from the game: Undo's caption, and which items are enabled and
// checked in each phase and mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MainMenuState.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "rules/GameState.h"

namespace pallow::test {
namespace {

TEST(MainMenuStateTest, UndoShowLastTrickTutorAndTelepathyFollowTheGame) {
    // The undo field is the count handed to ComputeMainMenuState; the other inputs reach it
    // through the globals.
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
    // In trick play a count of 1 leaves just the bid to take back, a higher one offers the last
    // trick, and 0 nothing; outside trick play the count is ignored, as the bidding and game over
    // rows show. The last trick can be viewed in a network game too, once the trick number is
    // above 0.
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
        // Both settings are on in all rows, so the network row's missing check marks come from the
        // mode and not from the settings.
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

// The Network menu by phase, role and player count. A stand-in game reference: the menu only asks
// whether one exists.
TEST(MainMenuStateTest, TheNetworkMenuFollowsThePhaseTheRoleAndThePlayerCount) {
    // kNoNetwork and kSolo both run without a game reference; they differ in whether networking is
    // available, which decides if the menu itself is enabled.
    enum Role { kNoNetwork, kSolo, kHost, kJoiner };
    struct Case {
        Role role;
        std::uint8_t phase;
        int players;
        bool restart, add, remove, leave;
    };
    // Restart, add and remove belong to the host. Restart needs a game past the pre-game phase,
    // remove needs a second player, and add appears before the game or between hands while there
    // are fewer than four. Leave needs just a network game, in either role.
    const Case cases[] = {
        {kNoNetwork, kPhaseIdle, 0, false, false, false, false},
        {kSolo, kPhaseIdle, 0, false, false, false, false},
        {kSolo, kPhasePlay, 0, false, false, false, false},
        {kHost, kPhaseNetPreGame, 1, false, true, false, true},
        {kHost, kPhaseNetPreGame, 2, false, true, true, true},
        {kHost, kPhaseNetPreGame, 4, false, false, true, true},
        {kHost, kPhaseNetBetweenHands, 3, true, true, true, true},
        {kHost, kPhasePlay, 4, true, false, true, true},
        {kHost, kPhaseGameOver, 4, true, false, true, true},
        {kJoiner, kPhaseNetPreGame, 2, false, false, false, true},
        {kJoiner, kPhasePlay, 4, false, false, false, true},
        {kJoiner, kPhaseGameOver, 4, false, false, false, true},
    };
    // Its address stands in for a game reference and is not read through. It has to outlive the
    // loop, because gNetGame points at it.
    int game = 0;
    for (const Case& c : cases) {
        // All three resets are needed, as a row without a network game sets no host, count or
        // names and would otherwise inherit those of the row before.
        ResetGameState();
        ResetNetGameState();
        ResetNetPlayerTable();
        gNetworkAvailable = c.role != kNoNetwork;
        if (c.role == kHost || c.role == kJoiner) {
            gGameMode = kNetworkMode;
            gNetGame = reinterpret_cast<NSpGameReference>(&game);
            gNetHost = c.role == kHost;
            gNetPlayerCount = static_cast<std::int16_t>(c.players);
            // The joiner sits in the last row; the host always in row 0.
            gLocalNetPlayer = static_cast<std::int16_t>(c.role == kHost ? 0 : c.players - 1);
            for (int row = 0; row < c.players; ++row)
                SetNetPlayerName(row, "P" + std::to_string(row) + "\xE9");
        }
        gGamePhase = c.phase;
        const MainMenuState state = ComputeMainMenuState(0);
        SCOPED_TRACE(::testing::Message()
                     << "role " << c.role << " phase " << int{c.phase} << " players " << c.players);
        EXPECT_EQ(state.networkEnabled, c.role != kNoNetwork);
        EXPECT_EQ(state.restartEnabled, c.restart);
        EXPECT_EQ(state.addPlayerEnabled, c.add);
        EXPECT_EQ(state.removePlayerEnabled, c.remove);
        EXPECT_EQ(state.leaveEnabled, c.leave);
        std::vector<std::string> names;
        // The list runs in row order from row 1, because the host in row 0 cannot remove itself.
        // When removal is disabled the list must be empty, not merely greyed.
        if (c.remove)
            for (int row = 1; row < c.players; ++row)
                names.push_back("P" + std::to_string(row) + "\u00E9");
        EXPECT_EQ(state.removePlayerItems, names);
        // With no lobby argument the state is that of a player who is not connected to the lobby.
        EXPECT_EQ(state.embarkCaption, "&Connect...");
        EXPECT_FALSE(state.showLobbyEnabled);
    }
    // Clears gNetGame before the local variable it points at goes out of scope.
    ResetNetGameState();
    ResetNetPlayerTable();
    ResetGameState();
}

TEST(MainMenuStateTest, TheLobbyItemsFollowTheLobby) {
    ResetGameState();
    ResetNetGameState();
    gNetworkAvailable = 1;
    // Both calls are connected to the lobby; the second flag says whether its window is showing,
    // and the caption names the opposite action.
    const MainMenuState online = ComputeMainMenuState(0, {true, true});
    EXPECT_TRUE(online.showLobbyEnabled);
    EXPECT_EQ(online.embarkCaption, "&Disconnect...");
    EXPECT_EQ(online.showLobbyCaption, "Hide VordaWorld");
    const MainMenuState hidden = ComputeMainMenuState(0, {true, false});
    EXPECT_EQ(hidden.showLobbyCaption, "Show VordaWorld");
    ResetNetGameState();
}

}  // namespace
}  // namespace pallow::test
