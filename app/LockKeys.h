#pragma once
// Caps Lock and Num Lock as the window system reports them with each key. Qt has no query for
// the lock keys; on X11 a key event's native modifiers are the X state mask, which holds them.

#include <cstdint>
#include <optional>

namespace pallow {

// Bits of the X key event's state: LockMask is Caps Lock, and Num Lock is Mod2Mask on the usual
// keymaps.
constexpr std::uint32_t kCapsLockMask = 1u << 1;
constexpr std::uint32_t kNumLockMask = 1u << 4;

// Both Caps Lock and Num Lock are on in a key's native modifiers (0 where the platform gives
// none, so there they never are), unless an override is set.
bool BothLocksOn(std::uint32_t nativeModifiers);

// Fixes the answer of BothLocksOn whatever the mask says (the offscreen platform reports no
// lock state); nullopt reads the mask again.
void SetLocksOverride(std::optional<bool> bothOn);

}  // namespace pallow
