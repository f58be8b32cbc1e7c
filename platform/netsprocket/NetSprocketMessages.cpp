// NetSprocket's own message formats: the header every message begins with and the bodies of the
// system messages, read and written in this machine's byte order.
#include <algorithm>
#include <bit>
#include <cstddef>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "platform/NetSprocket.h"
#include "platform/netsprocket/SystemMessages.h"

namespace pallow {

namespace {

constexpr std::endian kOrder = std::endian::native;

// StoreMessageHeader and LoadMessageHeader move the fields one after another and name no offsets,
// so their order must be the struct's. If a field is moved or padding creeps in, these checks stop
// the build instead of letting the two layouts drift apart.
static_assert(offsetof(NSpMessageHeader, version) == kNSpHeaderVersion);
static_assert(offsetof(NSpMessageHeader, what) == kNSpHeaderWhat);
static_assert(offsetof(NSpMessageHeader, from) == kNSpHeaderFrom);
static_assert(offsetof(NSpMessageHeader, to) == kNSpHeaderTo);
static_assert(offsetof(NSpMessageHeader, id) == kNSpHeaderId);
static_assert(offsetof(NSpMessageHeader, when) == kNSpHeaderWhen);
static_assert(offsetof(NSpMessageHeader, messageLen) == kNSpHeaderMessageLen);

// A body of a system message that is `length` bytes long with its header.
std::vector<std::uint8_t> Body(ByteWriter& w, std::uint32_t length) {
    // The length counts the header, which NSpMessage puts in front later, so it comes off here.
    // The subtraction is unsigned: a length smaller than the header would wrap to a huge size.
    w.PadTo(length - kNSpMessageHeaderSize);
    return w.Take();
}

}  // namespace

void NSpClearMessageHeader(NSpMessageHeader* header) {
    if (header != nullptr) *header = NSpMessageHeader{};
}

void StoreMessageHeader(const NSpMessageHeader& header, std::span<std::uint8_t> message) {
    // A span too short for a header is left as it was, and the caller is not told.
    if (message.size() < kNSpMessageHeaderSize) return;
    ByteWriter w(kNSpMessageHeaderSize);
    w.PutU32(header.version, kOrder);
    w.PutI32(header.what, kOrder);
    w.PutI32(header.from, kOrder);
    w.PutI32(header.to, kOrder);
    w.PutU32(header.id, kOrder);
    w.PutU32(header.when, kOrder);
    w.PutU32(header.messageLen, kOrder);
    // Just the header's bytes are overwritten; a body already behind them stays.
    std::copy(w.bytes().begin(), w.bytes().end(), message.begin());
}

NSpMessageHeader LoadMessageHeader(std::span<const std::uint8_t> message) {
    ByteReader r(message);
    NSpMessageHeader header;
    header.version = r.U32(kOrder);
    header.what = r.I32(kOrder);
    header.from = r.I32(kOrder);
    header.to = r.I32(kOrder);
    header.id = r.U32(kOrder);
    header.when = r.U32(kOrder);
    header.messageLen = r.U32(kOrder);
    // One test after all seven reads keeps a half-filled header from getting out: a message cut
    // off in mid-header gives the default one.
    if (!r.ok()) return NSpMessageHeader{};
    return header;
}

NSpMessage::NSpMessage(const NSpMessageHeader& header, std::span<const std::uint8_t> body)
    : bytes_(kNSpMessageHeaderSize + body.size()) {
    NSpMessageHeader stored = header;
    // The caller's messageLen is ignored, so MakeMessage need not set it: an 8-byte body gives the
    // header size plus 8.
    stored.messageLen = static_cast<std::uint32_t>(bytes_.size());
    StoreMessageHeader(stored, bytes_);
    std::copy(body.begin(), body.end(), bytes_.begin() + kNSpMessageHeaderSize);
}

namespace netsprocket {

std::vector<std::uint8_t> PlayerJoinedBody(std::uint32_t players, NSpPlayerID id,
                                           NSpPlayerType type, std::string_view name) {
    ByteWriter w;
    w.PutU32(players, kOrder);
    w.PutI32(id, kOrder);
    w.PutU32(type, kOrder);
    w.PutPascalString(name, kNSpStr31Size);
    return Body(w, kNSpPlayerJoinedLength);  // no groups
}

std::vector<std::uint8_t> PlayerLeftBody(std::uint32_t players, NSpPlayerID id,
                                         std::string_view name) {
    ByteWriter w;
    w.PutU32(players, kOrder);
    w.PutI32(id, kOrder);
    w.PutPascalString(name, kNSpStr31Size);
    return Body(w, kNSpPlayerLeftLength);
}

// Being added to a group and being removed from it share this body; the header's what, chosen in
// GroupEventMessage, tells them apart.
std::vector<std::uint8_t> GroupEventBody(NSpGroupID group, NSpPlayerID player) {
    ByteWriter w;
    w.PutI32(group, kOrder);
    w.PutI32(player, kOrder);
    return Body(w, kNSpGroupEventLength);
}

std::vector<std::uint8_t> ErrorBody(OSStatus error) {
    ByteWriter w;
    w.PutI32(error, kOrder);
    return Body(w, kNSpErrorLength);
}

std::vector<std::uint8_t> JoinDeniedBody(std::string_view reason) {
    ByteWriter w;
    w.PutPascalString(reason, kNSpStr255Size);
    return Body(w, kNSpJoinDeniedLength);
}

}  // namespace netsprocket

}  // namespace pallow
