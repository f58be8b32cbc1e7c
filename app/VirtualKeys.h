#pragma once
// Keys as the game reads them: the virtual-key code of a Qt key event. Letters and the digits of
// the main keyboard keep their codes ('A'..'Z', '0'..'9'); the keypad's digits have codes of
// their own (0x60..0x69), so they are never taken for bids.

#include <QKeyEvent>
#include <optional>

namespace pallow {

constexpr int kVirtualKeyTab = 0x09;
constexpr int kVirtualKeyNumpad0 = 0x60;

// The virtual-key code of the key, or nothing for a key the game has no code for.
std::optional<int> VirtualKeyOf(const QKeyEvent& key);

// The test keys exist only in a debug build; in a release build the keys pressed with both lock
// keys on do nothing at all.
#ifdef NDEBUG
inline constexpr bool kTestKeysBuilt = false;
#else
inline constexpr bool kTestKeysBuilt = true;
#endif

// Where a key the window takes goes: to the game step, to the test keys, or nowhere. With both
// lock keys on the game never gets it; the test keys get it where they are built.
enum class KeyRoute { Game, TestKey, Nothing };
constexpr KeyRoute RouteKey(bool locksOn, bool testKeysBuilt) {
    if (!locksOn) return KeyRoute::Game;
    return testKeysBuilt ? KeyRoute::TestKey : KeyRoute::Nothing;
}

}  // namespace pallow
