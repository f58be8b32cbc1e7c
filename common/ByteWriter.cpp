/*
 * Appends texts as fixed fields or packed, and overwrites a number in bytes already written. The
 * fixed-field methods keep one byte for the length or the NUL and let their packed counterparts
 * cut the text. They then pad to an end that must be computed before anything is appended.
 */
#include "common/ByteWriter.h"

#include <algorithm>
#include <cassert>

namespace pallow {

namespace {

// The most a length byte can count.
constexpr std::size_t kMaxPascalLength = 255;

}  // namespace

void ByteWriter::PatchU32BE(std::size_t at, std::uint32_t value) {
    assert(at + 4 <= bytes_.size());
    // Highest byte first: i = 0 shifts by 24, i = 3 by 0.
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
}

void ByteWriter::PutPascalString(std::string_view text, std::size_t fieldSize) {
    if (fieldSize == 0) return;
    const std::size_t end = bytes_.size() + fieldSize;
    PutPackedPascalString(text, fieldSize - 1);
    PadTo(end);
}

void ByteWriter::PutPackedPascalString(std::string_view text, std::size_t maxLength) {
    // In a field of 300 the text still stops at 255, leaving 44 bytes to PadTo.
    const std::size_t length = std::min({text.size(), maxLength, kMaxPascalLength});
    PutU8(static_cast<std::uint8_t>(length));
    PutText(text.substr(0, length));
}

void ByteWriter::PutTerminatedString(std::string_view text, std::size_t fieldSize) {
    if (fieldSize == 0) return;
    const std::size_t end = bytes_.size() + fieldSize;
    PutPackedTerminatedString(text, fieldSize - 1);
    PadTo(end);
}

void ByteWriter::PutPackedTerminatedString(std::string_view text, std::size_t maxLength) {
    PutText(text.substr(0, std::min(text.size(), maxLength)));
    PutU8(0);
}

}  // namespace pallow
