#pragma once
// Bytes as lower-case hex, for tests that compare messages with their golden bytes.

#include <cstdint>
#include <span>
#include <string>

namespace pallow {

inline std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The hex of n zero bytes.
inline std::string ZeroHex(std::size_t n) { return std::string(2 * n, '0'); }

}  // namespace pallow
