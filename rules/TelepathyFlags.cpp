/*
 * Zeroes every played flag, so tactic thoughts are predicted again.
 */
#include "rules/CardMemory.h"
#include "rules/Telepathy.h"

namespace pallow {

void ClearTelepathyFlags() {
    for (std::uint8_t& flag : gTelepathyPlayed) flag = 0;
}

}  // namespace pallow
