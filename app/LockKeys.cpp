/*
 * Tells whether both lock keys are on, taking a stored override first and otherwise testing the
 * key event's modifier mask.
 */
#include "app/LockKeys.h"

namespace pallow {

namespace {

std::optional<bool> gLocksOverride;

}  // namespace

bool BothLocksOn(std::uint32_t nativeModifiers) {
    if (gLocksOverride) return *gLocksOverride;
    constexpr std::uint32_t both = kCapsLockMask | kNumLockMask;
    return (nativeModifiers & both) == both;
}

void SetLocksOverride(std::optional<bool> bothOn) { gLocksOverride = bothOn; }

}  // namespace pallow
