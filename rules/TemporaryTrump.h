#pragma once
// While trump is unnamed, a computer seat decides as if the suit it would name were trump. The
// guard sets that suit for its lifetime and puts "unnamed" back on every way out.

#include "rules/Cards.h"

namespace pallow {

class TemporaryTrump {
  public:
    // Does nothing when trump is already named (so nested guards leave the outer choice alone).
    explicit TemporaryTrump(const Hand& hand);
    ~TemporaryTrump();
    TemporaryTrump(const TemporaryTrump&) = delete;
    TemporaryTrump& operator=(const TemporaryTrump&) = delete;

  private:
    bool active_ = false;
};

}  // namespace pallow
