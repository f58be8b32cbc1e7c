/*
 * Works out one menu snapshot per call from the game globals and the lobby facts passed in. Undo,
 * last trick, tutor and telepathy are settled first; the Network entries follow only when the
 * network layer is there. A field that no branch touches keeps its default from MainMenuState.
 */
#include "engine/MainMenuState.h"

#include "common/TextCodec.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "rules/Cards.h"
#include "rules/GameState.h"

namespace pallow {

MainMenuState ComputeMainMenuState(int undoCount, const LobbyMenuFacts& lobby) {
    MainMenuState state;
    const bool network = gGameMode == kNetworkMode;
    // The first undo entry is the bidding mark, so depth 1 takes back the bid and depth 3 the last
    // trick; 0 keeps the disabled default.
    if (gGamePhase == kPhasePlay && undoCount == 1) {
        state.undoCaption = "Undo Bid";
        state.undoEnabled = true;
    } else if (gGamePhase == kPhasePlay && undoCount > 1) {
        state.undoCaption = "Undo Last Trick";
        state.undoEnabled = true;
    }
    state.showLastTrickEnabled = gGamePhase == kPhasePlay && IsPastFirstTrick();
    state.tutorChecked = !network && gTutor != 0;
    state.tutorEnabled = !network;
    state.telepathyChecked = !network && gTelepathy != 0;
    state.telepathyEnabled = !network;

    if (gNetworkAvailable == 0) return state;
    state.networkEnabled = true;
    const bool game = network && gNetGame != nullptr;
    const bool hosting = game && IsNetworkHost();
    // Restarting needs a game under way or over; 255 is above 5 too.
    state.restartEnabled = hosting && gGamePhase > kPhaseNetPreGame;
    state.removePlayerEnabled = hosting && gNetPlayerCount > 1;
    if (state.removePlayerEnabled) {
        // Seat 1 is the host itself and gets no entry: with 3 players the list holds seats 2 and
        // 3, in that order.
        for (Seat seat = 2; seat <= gNetPlayerCount && seat <= kMaxNetPlayers; ++seat)
            state.removePlayerItems.push_back(
                Windows1252ToUtf8(GetNetPlayerName(SeatToNetPlayerIndex(seat))));
    }
    state.addPlayerEnabled = hosting && gNetPlayerCount < kMaxNetPlayers;
    state.showLobbyEnabled = lobby.active;
    state.embarkCaption = lobby.active ? "&Disconnect..." : "&Connect...";
    state.showLobbyCaption = lobby.windowVisible ? "Hide VordaWorld" : "Show VordaWorld";
    state.leaveEnabled = gNetGame != nullptr;
    return state;
}

}  // namespace pallow
