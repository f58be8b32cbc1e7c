#pragma once
// Table input as the hand engine sees it: one click, pointer move, release or key press, handed
// to exactly one game step, which either uses it or leaves it for the other input handling.

#include <cstdint>

namespace pallow {

struct TableInput {
    enum Kind : std::uint8_t {
        kNone,     // a timer step: nothing to consume
        kPress,    // left button pressed at (x, y)
        kMove,     // pointer moved to (x, y) while the button is held
        kRelease,  // left button released at (x, y)
        kKey,      // key press; key is the virtual-key code
    };
    Kind kind = kNone;
    std::int32_t x = 0;  // client coordinates of the table
    std::int32_t y = 0;
    std::uint8_t key = 0;

    static TableInput None() { return {}; }
    static TableInput Press(int px, int py) { return {kPress, px, py, 0}; }
    static TableInput Move(int px, int py) { return {kMove, px, py, 0}; }
    static TableInput Release(int px, int py) { return {kRelease, px, py, 0}; }
    static TableInput Key(std::uint8_t code) { return {kKey, 0, 0, code}; }
};

// Virtual-key codes the steps read (letters and main-keyboard digits are their ASCII capitals).
constexpr std::uint8_t kKeyPass = 'P';
constexpr std::uint8_t kKeyZero = '0';

}  // namespace pallow
