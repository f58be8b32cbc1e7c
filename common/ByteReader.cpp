/*
 * Cuts length-prefixed and NUL-terminated texts out of a byte span. The string readers take their
 * text through Bytes, which checks the count before moving pos_, so a read that doesn't fit leaves
 * the position where it was. Failure shows only in ok_, since an empty string is also a valid
 * result.
 */
#include "common/ByteReader.h"

#include <algorithm>

namespace pallow {

namespace {

std::string Text(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

std::span<const std::uint8_t> ByteReader::Bytes(std::uint64_t count) {
    if (!Fits(count)) {
        ok_ = false;
        return {};
    }
    const auto result = bytes_.subspan(pos_, static_cast<std::size_t>(count));
    pos_ += static_cast<std::size_t>(count);
    return result;
}

std::string ByteReader::PascalString(std::size_t fieldSize, Overlong overlong) {
    const std::span<const std::uint8_t> field = Bytes(fieldSize);
    if (field.empty()) return {};
    const std::size_t room = field.size() - 1;
    // With a field of 8, room is 7: a length byte of 200 gives 7 characters under Cut and fails
    // the reader under Fail.
    if (field[0] > room && overlong == Overlong::Fail) {
        ok_ = false;
        return {};
    }
    return Text(field.subspan(1, std::min<std::size_t>(field[0], room)));
}

std::string ByteReader::PackedPascalString(std::size_t maxLength) {
    const std::size_t length = U8();
    if (length > maxLength) {
        ok_ = false;
        return {};
    }
    return Text(Bytes(length));
}

std::string ByteReader::TerminatedString(std::size_t fieldSize) {
    const std::span<const std::uint8_t> field = Bytes(fieldSize);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return Text(field.first(static_cast<std::size_t>(end - field.begin())));
}

std::string ByteReader::PackedTerminatedString(std::size_t maxLength) {
    const std::size_t left = remaining();
    // The window is one byte longer than maxLength so that a NUL right after the longest text is
    // found; comparing first keeps maxLength + 1 from overflowing.
    const std::span<const std::uint8_t> ahead =
        bytes_.subspan(pos_, maxLength < left ? maxLength + 1 : left);
    const auto end = std::find(ahead.begin(), ahead.end(), std::uint8_t{0});
    if (end == ahead.end()) {
        ok_ = false;
        return {};
    }
    const auto length = static_cast<std::size_t>(end - ahead.begin());
    std::string text = Text(Bytes(length));
    Skip(1);
    return text;
}

}  // namespace pallow
