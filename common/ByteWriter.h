#pragma once
// Builds bytes for the outside (messages, files) front to back, the mirror of ByteReader: integers
// in either byte order, texts cut explicitly to their fields, zero fill.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pallow {

class ByteWriter {
  public:
    ByteWriter() = default;
    // Room for the expected size up front.
    explicit ByteWriter(std::size_t expectedSize) { bytes_.reserve(expectedSize); }

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // The bytes written; the writer is left empty.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

    void PutU8(std::uint8_t value) { bytes_.push_back(value); }
    void PutI8(std::int8_t value) { PutU8(static_cast<std::uint8_t>(value)); }
    void PutU16(std::uint16_t value, std::endian order) { Put(value, 2, order); }
    void PutU32(std::uint32_t value, std::endian order) { Put(value, 4, order); }
    void PutI16(std::int16_t value, std::endian order) {
        PutU16(static_cast<std::uint16_t>(value), order);
    }
    void PutI32(std::int32_t value, std::endian order) {
        PutU32(static_cast<std::uint32_t>(value), order);
    }

    void PutU16LE(std::uint16_t value) { PutU16(value, std::endian::little); }
    void PutU16BE(std::uint16_t value) { PutU16(value, std::endian::big); }
    void PutI16LE(std::int16_t value) { PutI16(value, std::endian::little); }
    void PutI16BE(std::int16_t value) { PutI16(value, std::endian::big); }
    void PutU32LE(std::uint32_t value) { PutU32(value, std::endian::little); }
    void PutU32BE(std::uint32_t value) { PutU32(value, std::endian::big); }
    void PutI32LE(std::int32_t value) { PutI32(value, std::endian::little); }
    void PutI32BE(std::int32_t value) { PutI32(value, std::endian::big); }

    // Overwrites four bytes already written at `at` (a length known only at the end).
    void PatchU32BE(std::size_t at, std::uint32_t value);

    void PutBytes(std::span<const std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    void PutZeros(std::size_t count) { bytes_.resize(bytes_.size() + count, 0); }
    // Zeros up to the absolute offset; nothing when the bytes reach it already.
    void PadTo(std::size_t offset) {
        if (offset > bytes_.size()) bytes_.resize(offset, 0);
    }

    // A length byte and the text in a field of fieldSize bytes (length byte included): the text
    // is cut to fieldSize - 1 and to 255 characters, the rest of the field is zero.
    void PutPascalString(std::string_view text, std::size_t fieldSize);
    // A length byte and the text cut to maxLength (and 255) characters, nothing after.
    void PutPackedPascalString(std::string_view text, std::size_t maxLength);
    // The text cut to fieldSize - 1 characters and a NUL, the rest of the field zero.
    void PutTerminatedString(std::string_view text, std::size_t fieldSize);
    // The text cut to maxLength characters, then a NUL.
    void PutPackedTerminatedString(std::string_view text, std::size_t maxLength);

  private:
    void Put(std::uint32_t value, std::size_t width, std::endian order) {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = order == std::endian::little ? i : width - 1 - i;
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * shift)));
        }
    }
    void PutText(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace pallow
