/*
 * Defines the program-wide network game flags, which start out, and are reset, to "no game".
 */
#include "net/NetGameState.h"

namespace pallow {

NSpGameReference gNetGame = nullptr;
std::uint8_t gNetHost = 0;
std::uint8_t gNetViaLobby = 0;
std::uint8_t gNetworkAvailable = 0;

void ResetNetGameState() {
    gNetGame = nullptr;
    gNetHost = 0;
    gNetViaLobby = 0;
    gNetworkAvailable = 0;
}

}  // namespace pallow
