#pragma once
// While trump is unnamed, a computer seat decides as if the suit it would name were trump. The
// guard sets that suit for its lifetime and puts "unnamed" back on every way out.

#include "rules/Cards.h"
#include "rules/GameState.h"

namespace pallow {

class TemporaryTrump {
  public:
    // Does nothing when trump is already named (so nested guards leave the outer choice alone).
    // That test is inline: nearly every guard of a hand is made after trump is named.
    explicit TemporaryTrump(const Hand& hand) {
        if (gTrump == kTrumpNone) NameSuitFor(hand);
    }
    ~TemporaryTrump() {
        if (active_) gTrump = kTrumpNone;
    }
    TemporaryTrump(const TemporaryTrump&) = delete;
    TemporaryTrump& operator=(const TemporaryTrump&) = delete;

  private:
    // Sets the suit the hand would name as trump, while trump is unnamed.
    void NameSuitFor(const Hand& hand);

    bool active_ = false;
};

}  // namespace pallow
