#include "rules/CardMemory.h"
#include "rules/Telepathy.h"

namespace pallow {

void ClearTelepathyFlags() {
    for (std::uint8_t& flag : gTelepathyPlayed) flag = 0;
}

void SetTelepathyFlag(int seat) {
    if (IsValidSeat(seat)) gTelepathyPlayed[seat] = 1;
}

}  // namespace pallow
