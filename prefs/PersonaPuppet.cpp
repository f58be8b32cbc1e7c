/*
 * Keeps the puppet name in a fixed, zero-padded buffer that is written and read as a string view.
 */
#include "prefs/PersonaPuppet.h"

#include <algorithm>
#include <cstring>

namespace pallow {

std::array<char, kPersonaPuppetSize> gPersonaPuppet{};

std::string_view PersonaPuppet() {
    const char* begin = gPersonaPuppet.data();
    const char* end = std::find(begin, begin + gPersonaPuppet.size() - 1, '\0');
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

void SetPersonaPuppet(std::string_view name) {
    // The fill below wipes the buffer before the copy, so `name` must not view gPersonaPuppet
    // itself.
    name = name.substr(0, std::min(name.find('\0'), gPersonaPuppet.size() - 1));
    gPersonaPuppet.fill('\0');
    if (!name.empty()) std::memcpy(gPersonaPuppet.data(), name.data(), name.size());
}

}  // namespace pallow
