/*
 * Maps a Qt key to one game code: keypad 5 gives 0x65.
 */
#include "app/VirtualKeys.h"

namespace pallow {

std::optional<int> VirtualKeyOf(const QKeyEvent& key) {
    const int code = key.key();
    // Qt's code for Tab lies above 0xFF, so this precedes the range check.
    if (code == Qt::Key_Tab) return kVirtualKeyTab;
    if ((key.modifiers() & Qt::KeypadModifier) != 0 && code >= Qt::Key_0 && code <= Qt::Key_9)
        return kVirtualKeyNumpad0 + (code - Qt::Key_0);
    if (code < 0 || code > 0xFF) return std::nullopt;
    return code;
}

}  // namespace pallow
