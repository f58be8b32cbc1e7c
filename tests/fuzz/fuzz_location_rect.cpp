// Any text as a layout rectangle of a location plug-in: a rectangle or nothing, never garbage.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "table/scene/LocationRect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto rect = pallow::ParseLocationRect(text);
    if (rect) {
        // A parsed rectangle prints back as four integers that parse to the same rectangle.
        const std::string again = std::to_string(rect->top) + "," + std::to_string(rect->left) +
                                  "," + std::to_string(rect->bottom) + "," +
                                  std::to_string(rect->right);
        const auto same = pallow::ParseLocationRect(again);
        if (!same || same->left != rect->left || same->top != rect->top ||
            same->right != rect->right || same->bottom != rect->bottom)
            __builtin_trap();
    }
    return 0;
}
