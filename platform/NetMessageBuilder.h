#pragma once
// Builds one NetSprocket message the way every sender of the program does: a cleared header with
// only the code, the recipient and the length set (in this machine's order, as NetSprocket keeps
// it), then the body's fields through the byte writer, zero up to the length.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/ByteWriter.h"
#include "platform/NetSprocket.h"

namespace pallow {

// A message of the given length under way: its header is written, the body comes next.
ByteWriter StartNetMessage(std::int32_t code, NSpPlayerID recipient, std::size_t length);

// The message with whatever its fields left unwritten up to its length zero.
std::vector<std::uint8_t> FinishNetMessage(ByteWriter& w, std::size_t length);

}  // namespace pallow
