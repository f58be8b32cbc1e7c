#include "rules/TemporaryTrump.h"

#include "rules/GameState.h"
#include "rules/TrumpChoice.h"

namespace pallow {

void TemporaryTrump::NameSuitFor(const Hand& hand) {
    const int suit = ChooseTrumpSuit(hand);
    if (suit < 0 || suit > 3) return;  // no cards: nothing to decide with
    gTrump = static_cast<std::uint8_t>(suit);
    active_ = true;
}

}  // namespace pallow
