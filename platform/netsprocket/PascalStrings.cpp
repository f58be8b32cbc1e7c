// The length-prefixed strings of NetSprocket's calls.
#include <algorithm>

#include "platform/NetSprocket.h"

namespace pallow {

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> MakePStr(std::string_view text) {
    std::array<std::uint8_t, N> out{};
    // The first byte holds the length, which leaves N - 1 for the text: with N at 32, 40
    // characters are cut to 31.
    const std::size_t length = std::min<std::size_t>(text.size(), N - 1);
    out[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data(), length, out.data() + 1);
    return out;
}

}  // namespace

Str31 MakeStr31(std::string_view text) { return MakePStr<kNSpStr31Size>(text); }

Str255 MakeStr255(std::string_view text) { return MakePStr<kNSpStr255Size>(text); }

std::string_view PStrText(std::span<const std::uint8_t> pstr) {
    if (pstr.empty()) return {};
    // The length byte counts no further than the span reaches: 200 in a 32-byte span gives 31
    // characters. The view points into pstr and must not outlive its bytes.
    const std::size_t length = std::min<std::size_t>(pstr[0], pstr.size() - 1);
    return std::string_view(reinterpret_cast<const char*>(pstr.data() + 1), length);
}

bool PasswordsMatchNoCase(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::string_view left = PStrText(a);
    const std::string_view right = PStrText(b);
    const std::size_t longest = std::max(left.size(), right.size());
    // Unequal lengths must start at 1 because missing characters count as 0 below; otherwise "ab"
    // would match "ab" followed by a zero byte.
    unsigned difference = left.size() == right.size() ? 0u : 1u;
    for (std::size_t i = 0; i < longest; ++i) {
        unsigned x = i < left.size() ? static_cast<std::uint8_t>(left[i]) : 0u;
        unsigned y = i < right.size() ? static_cast<std::uint8_t>(right[i]) : 0u;
        // ASCII letters fold to lower case without a branch on the secret.
        x |= ((x - 'A') <= ('Z' - 'A')) ? 0x20u : 0u;
        // The subtraction is unsigned, so characters below A wrap to huge values and stay
        // unfolded; Q gives 16 and becomes q.
        y |= ((y - 'A') <= ('Z' - 'A')) ? 0x20u : 0u;
        difference |= x ^ y;
    }
    return difference == 0;
}

}  // namespace pallow
