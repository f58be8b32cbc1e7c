/*
 * Builds a message in two steps: StartNetMessage stores the header with the length in it, and
 * FinishNetMessage pads to that length, so both need the same value.
 */
#include "platform/NetMessageBuilder.h"

#include <array>
#include <cassert>

namespace pallow {

ByteWriter StartNetMessage(std::int32_t code, NSpPlayerID recipient, std::size_t length) {
    NSpMessageHeader header;
    NSpClearMessageHeader(&header);
    header.what = code;
    header.to = recipient;
    header.messageLen = static_cast<std::uint32_t>(length);
    std::array<std::uint8_t, kNSpMessageHeaderSize> bytes{};
    StoreMessageHeader(header, bytes);
    ByteWriter w(length);
    w.PutBytes(bytes);
    return w;
}

std::vector<std::uint8_t> FinishNetMessage(ByteWriter& w, std::size_t length) {
    // The length includes the header, leaving length - kNSpMessageHeaderSize bytes for the body.
    assert(w.size() <= length);
    w.PadTo(length);
    return w.Take();
}

}  // namespace pallow
