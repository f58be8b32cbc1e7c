/*
 * Defines the network game globals and their reset to idle.
 */
#include "net/NetGameState.h"

namespace pallow {

NSpGameReference gNetGame = nullptr;
std::uint8_t gNetHost = 0;

void ResetNetGameState() {
    gNetGame = nullptr;
    gNetHost = 0;
}

}  // namespace pallow
