#pragma once
// Little-endian reads that never leave their bytes. A read past the end yields 0 and marks the
// cursor failed; check ok() after a group of reads instead of after each one.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pallow {

class ByteCursor {
  public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes, std::uint64_t offset = 0)
        : bytes_(bytes) {
        Seek(offset);
    }

    bool ok() const { return ok_; }
    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool Fits(std::uint64_t count) const { return ok_ && count <= remaining(); }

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

    std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Read(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Read(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // The next `count` bytes, or an empty span (and a failed cursor) when they are not all there.
    std::span<const std::uint8_t> Bytes(std::uint64_t count) {
        if (!Fits(count)) {
            ok_ = false;
            return {};
        }
        auto result = bytes_.subspan(pos_, static_cast<std::size_t>(count));
        pos_ += static_cast<std::size_t>(count);
        return result;
    }

  private:
    std::uint64_t Read(std::size_t width) {
        if (!Fits(width)) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += width;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace pallow
