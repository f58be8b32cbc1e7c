#pragma once
// Reads outside bytes (files, messages, resources) front to back, every read checked against
// their end. A read that does not fit fails the reader for good: it and every later read give
// zero or empty, so a decoder reads all its fields and asks ok() once at the end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pallow {

// What a length-prefixed text in a fixed field does when its length byte claims more than the
// field holds: it is cut to the field, or it fails the reader.
enum class Overlong { Cut, Fail };

class ByteReader {
  public:
    // Starts at offset; one past the end fails the reader at once.
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::uint64_t offset = 0)
        : bytes_(bytes) {
        Seek(offset);
    }

    bool ok() const { return ok_; }
    // The next byte to read, counted from the start of the bytes.
    std::size_t offset() const { return pos_; }
    std::size_t size() const { return bytes_.size(); }
    // Bytes left to read; none once the reader has failed.
    std::size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
    // Whether the reader is still good and holds at least count more bytes.
    bool Fits(std::uint64_t count) const { return ok_ && count <= bytes_.size() - pos_; }
    // Whether every byte was read and nothing failed.
    bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }
    // For a field out of its range: the decode fails as if the bytes had run out.
    void Fail() { ok_ = false; }

    void Seek(std::uint64_t offset) {
        if (offset > bytes_.size()) {
            ok_ = false;
            return;
        }
        pos_ = static_cast<std::size_t>(offset);
    }
    void Skip(std::uint64_t count) {
        if (!Fits(count)) {
            ok_ = false;
            return;
        }
        pos_ += static_cast<std::size_t>(count);
    }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1, std::endian::little)); }
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::uint16_t U16(std::endian order) { return static_cast<std::uint16_t>(Read(2, order)); }
    std::uint32_t U32(std::endian order) { return static_cast<std::uint32_t>(Read(4, order)); }
    std::int16_t I16(std::endian order) { return static_cast<std::int16_t>(U16(order)); }
    std::int32_t I32(std::endian order) { return static_cast<std::int32_t>(U32(order)); }

    std::uint16_t U16LE() { return U16(std::endian::little); }
    std::uint16_t U16BE() { return U16(std::endian::big); }
    std::int16_t I16LE() { return I16(std::endian::little); }
    std::int16_t I16BE() { return I16(std::endian::big); }
    std::uint32_t U32LE() { return U32(std::endian::little); }
    std::uint32_t U32BE() { return U32(std::endian::big); }
    std::int32_t I32LE() { return I32(std::endian::little); }
    std::int32_t I32BE() { return I32(std::endian::big); }

    // The next count bytes, or an empty span (and a failed reader) when they are not all there.
    std::span<const std::uint8_t> Bytes(std::uint64_t count);
    // Everything left (empty once failed).
    std::span<const std::uint8_t> Rest() { return Bytes(remaining()); }

    // A length byte and its text in a field of fieldSize bytes (length byte included), read whole.
    std::string PascalString(std::size_t fieldSize, Overlong overlong = Overlong::Cut);
    // A length byte and exactly that many characters, as packed texts travel; a length above
    // maxLength fails the reader.
    std::string PackedPascalString(std::size_t maxLength);
    // A field of fieldSize bytes, read whole; its text ends at the first NUL or the field's end.
    std::string TerminatedString(std::size_t fieldSize);
    // Characters up to and including a NUL, which must come within maxLength characters; the
    // text is read without it.
    std::string PackedTerminatedString(std::size_t maxLength);

  private:
    std::uint32_t Read(std::size_t width, std::endian order) {
        if (!Fits(width)) {
            ok_ = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = order == std::endian::little ? i : width - 1 - i;
            value |= std::uint32_t{bytes_[pos_ + i]} << (8 * shift);
        }
        pos_ += width;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace pallow
