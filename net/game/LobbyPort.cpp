/*
 * Ends a lobby game when there is no lobby, by disposing of it directly through NetSprocket.
 */
#include "net/game/LobbyPort.h"

namespace pallow {

void NullLobby::EndLobbyGame(NSpGameReference game) {
    NSpGame_Dispose(game, kNSpGameFlag_ForceTerminateGame);
}

}  // namespace pallow
