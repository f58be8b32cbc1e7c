// Any text as a layout rectangle of a location plug-in: a rectangle or nothing, never garbage.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/LocationRect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto rect = pallow::ParseLocationRect(text);
    if (rect) {
        // A parsed rectangle prints back as four integers that parse to the same rectangle.
        const auto same = pallow::ParseLocationRect(pallow::FormatLocationRect(*rect));
        if (!same || *same != *rect) __builtin_trap();
    }
    return 0;
}
