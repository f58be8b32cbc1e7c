#include "rules/TemporaryTrump.h"

#include "rules/GameState.h"
#include "rules/TrumpChoice.h"

namespace pallow {

TemporaryTrump::TemporaryTrump(const Hand& hand) {
    if (gTrump != kTrumpNone) return;
    const int suit = ChooseTrumpSuit(hand);
    if (suit < 0 || suit > 3) return;  // no cards: nothing to decide with
    gTrump = static_cast<std::uint8_t>(suit);
    active_ = true;
}

TemporaryTrump::~TemporaryTrump() {
    if (active_) gTrump = kTrumpNone;
}

}  // namespace pallow
