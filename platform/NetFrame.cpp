/*
 * Turns Frame values into bytes for the connection and back, keeping no state between calls.
 * EncodeFrame picks the layout by the variant's type and builds it in a FrameWriter. On the
 * receiving side SplitFrame finds one whole frame in the bytes gathered so far, and its span,
 * without the length, goes to DecodeFrame, which reads the fields in the order EncodeFrame wrote
 * them. A change to one layout therefore has to be made in both functions. Too long a value is cut
 * when written but makes the frame invalid when read.
 */
#include "platform/NetFrame.h"

#include <algorithm>
#include <type_traits>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace pallow {

namespace {

// A frame under way: its length (filled in by Finish), its type byte, then the payload.
class FrameWriter : public ByteWriter {
  public:
    // Four zero bytes hold the place of the length at offset 0, since it isn't known until the
    // payload has been written.
    explicit FrameWriter(FrameType type) {
        PutU32BE(0);
        PutU8(static_cast<std::uint8_t>(type));
    }
    std::vector<std::uint8_t> Finish() {
        // The length counts the type byte and payload but not itself: a KeepAlive is 5 bytes in
        // the buffer, so 5 - 4 = 1 is stored. Call this last, as bytes put afterwards would not be
        // counted.
        PatchU32BE(0, static_cast<std::uint32_t>(size() - kFrameLengthSize));
        return Take();
    }
};

void PutFlag(ByteWriter& w, bool flag) { w.PutU8(flag ? 1 : 0); }

// A flag byte other than 0 or 1 fails the read.
bool GetFlag(ByteReader& r) {
    // A byte of 2, say, marks the reader as failed and comes back as false. The caller goes on
    // reading and leaves the verdict to Finished.
    const std::uint8_t value = r.U8();
    if (value > 1) r.Fail();
    return value == 1;
}

// Copies the bytes, so that the decoded frame does not depend on the receive buffer staying alive.
std::vector<std::uint8_t> GetBytes(ByteReader& r, std::size_t count) {
    const std::span<const std::uint8_t> bytes = r.Bytes(count);
    return {bytes.begin(), bytes.end()};
}

// The decoded frame when its payload was read exactly to its end.
template <typename Body>
std::optional<Frame> Finished(const ByteReader& reader, Body&& body) {
    // DecodeFrame doesn't check its field reads one by one, so this is the gate they all pass
    // through. Bytes left over after the last field refuse the frame too.
    if (!reader.AtEnd()) return std::nullopt;
    return Frame(std::forward<Body>(body));
}

}  // namespace

std::vector<std::uint8_t> EncodeFrame(const Frame& frame) {
    // The branch is chosen at compile time for each alternative, which is what lets it name fields
    // that only its own type has.
    return std::visit(
        [](const auto& f) -> std::vector<std::uint8_t> {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, HelloFrame>) {
                FrameWriter w(FrameType::Hello);
                w.PutU32BE(kFrameMagic);
                w.PutU16BE(f.version);
                w.PutU32BE(f.type);
                w.PutPackedPascalString(f.name, kMaxNameLength);
                w.PutPackedPascalString(f.password, kMaxNameLength);
                // The count written below is that of the cut data, so it matches the bytes that
                // follow. With both texts at 31 characters the frame comes to 77 bytes plus this
                // data, which is kMaxHelloFrameLength at its largest.
                const std::size_t length = std::min(f.customData.size(), kNSpMaxJoinDataSize);
                w.PutU16BE(static_cast<std::uint16_t>(length));
                w.PutBytes(std::span(f.customData).first(length));
                return w.Finish();
            } else if constexpr (std::is_same_v<T, WelcomeFrame>) {
                FrameWriter w(FrameType::Welcome);
                w.PutI32BE(f.yourId);
                w.PutU32BE(f.maxPlayers);
                w.PutU32BE(f.topology);
                w.PutPackedPascalString(f.gameName, kMaxNameLength);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, DeniedFrame>) {
                FrameWriter w(FrameType::Denied);
                w.PutPackedPascalString(f.reason, kMaxReasonLength);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, ApprovedFrame>) {
                return FrameWriter(FrameType::Approved).Finish();
            } else if constexpr (std::is_same_v<T, PlayerJoinedFrame>) {
                FrameWriter w(FrameType::PlayerJoined);
                PutFlag(w, f.silent);
                w.PutI32BE(f.id);
                w.PutU32BE(f.type);
                w.PutPackedPascalString(f.name, kMaxNameLength);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, PlayerLeftFrame>) {
                FrameWriter w(FrameType::PlayerLeft);
                w.PutI32BE(f.id);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupCreatedFrame>) {
                FrameWriter w(FrameType::GroupCreated);
                w.PutI32BE(f.id);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupDeletedFrame>) {
                FrameWriter w(FrameType::GroupDeleted);
                w.PutI32BE(f.id);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, PlayerAddedToGroupFrame>) {
                FrameWriter w(FrameType::PlayerAddedToGroup);
                PutFlag(w, f.silent);
                w.PutI32BE(f.group);
                w.PutI32BE(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, PlayerRemovedFromGroupFrame>) {
                FrameWriter w(FrameType::PlayerRemovedFromGroup);
                w.PutI32BE(f.group);
                w.PutI32BE(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupRequestRefusedFrame>) {
                FrameWriter w(FrameType::GroupRequestRefused);
                // Same fields in the same order as GroupRequest, so the refusal tells which
                // request it answers; only the type byte differs.
                PutFlag(w, f.add);
                w.PutI32BE(f.group);
                w.PutI32BE(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupRequestFrame>) {
                FrameWriter w(FrameType::GroupRequest);
                PutFlag(w, f.add);
                w.PutI32BE(f.group);
                w.PutI32BE(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, MessageFrame>) {
                FrameWriter w(FrameType::Message);
                w.PutI32BE(f.what);
                w.PutI32BE(f.from);
                w.PutI32BE(f.to);
                w.PutU32BE(f.flags);
                // The cap leaves room for the 17 fixed bytes within kMaxFrameLength. No body
                // length is written, because the frame's own length already gives it.
                const std::size_t length = std::min<std::size_t>(
                    f.body.size(), kNSpMaxMessageSize - kNSpMessageHeaderSize);
                w.PutBytes(std::span(f.body).first(length));
                return w.Finish();
            } else if constexpr (std::is_same_v<T, KeepAliveFrame>) {
                return FrameWriter(FrameType::KeepAlive).Finish();
            } else {
                // An alternative added to Frame without a branch of its own stops the build here
                // instead of being sent as Terminate.
                static_assert(std::is_same_v<T, TerminateFrame>);
                return FrameWriter(FrameType::Terminate).Finish();
            }
        },
        frame);
}

// Fewer than four bytes, or a frame not yet all there, gives NeedMore with nothing consumed; the
// caller tries again with more bytes. A PlayerLeft has length 5 and so consumes 9.
FrameSplit SplitFrame(std::span<const std::uint8_t> received, std::uint32_t maxLength) {
    FrameSplit split;
    ByteReader r(received);
    const std::uint32_t length = r.U32BE();
    if (!r.ok()) return split;
    // Tested before waiting for the frame's bytes, so an oversized length is refused as soon as it
    // is read. A maxLength above kMaxFrameLength does not raise the cap, and 0 is refused because
    // the type byte must be there.
    if (length == 0 || length > std::min(maxLength, kMaxFrameLength)) {
        split.status = FrameSplit::Status::Malformed;
        return split;
    }
    const std::span<const std::uint8_t> frame = r.Bytes(length);
    if (!r.ok()) return split;
    split.status = FrameSplit::Status::Complete;
    split.consumed = r.offset();
    // A span owns no bytes, so decode the frame before the received bytes are dropped or moved.
    split.frame = frame;
    return split;
}

std::optional<Frame> DecodeFrame(std::span<const std::uint8_t> frame) {
    if (frame.size() > kMaxFrameLength) return std::nullopt;
    ByteReader r(frame);
    // FrameType has a fixed underlying type, so casting an unlisted byte is well defined; it
    // matches no case and ends at the last return.
    const auto type = static_cast<FrameType>(r.U8());
    if (!r.ok()) return std::nullopt;
    switch (type) {
        case FrameType::Hello: {
            // Only the magic is compared here. The version is handed on as read, for the caller to
            // judge.
            if (r.U32BE() != kFrameMagic) return std::nullopt;
            HelloFrame f;
            f.version = r.U16BE();
            f.type = r.U32BE();
            f.name = r.PackedPascalString(kMaxNameLength);
            f.password = r.PackedPascalString(kMaxNameLength);
            const std::size_t length = r.U16BE();
            // Checked before the bytes are copied; a longer count refuses the frame and is not
            // cut.
            if (length > kNSpMaxJoinDataSize) return std::nullopt;
            f.customData = GetBytes(r, length);
            return Finished(r, std::move(f));
        }
        case FrameType::Welcome: {
            WelcomeFrame f;
            f.yourId = r.I32BE();
            f.maxPlayers = r.U32BE();
            f.topology = r.U32BE();
            f.gameName = r.PackedPascalString(kMaxNameLength);
            return Finished(r, std::move(f));
        }
        case FrameType::Denied: {
            DeniedFrame f;
            f.reason = r.PackedPascalString(kMaxReasonLength);
            return Finished(r, std::move(f));
        }
        case FrameType::Approved:
            // Nothing may follow the type byte here, so a single extra byte refuses the frame.
            return Finished(r, ApprovedFrame{});
        case FrameType::PlayerJoined: {
            PlayerJoinedFrame f;
            f.silent = GetFlag(r);
            f.id = r.I32BE();
            f.type = r.U32BE();
            f.name = r.PackedPascalString(kMaxNameLength);
            return Finished(r, std::move(f));
        }
        case FrameType::PlayerLeft: {
            PlayerLeftFrame f;
            f.id = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::GroupCreated: {
            GroupCreatedFrame f;
            f.id = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::GroupDeleted: {
            GroupDeletedFrame f;
            f.id = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::PlayerAddedToGroup: {
            PlayerAddedToGroupFrame f;
            f.silent = GetFlag(r);
            f.group = r.I32BE();
            f.player = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::PlayerRemovedFromGroup: {
            PlayerRemovedFromGroupFrame f;
            f.group = r.I32BE();
            f.player = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::GroupRequest: {
            GroupRequestFrame f;
            f.add = GetFlag(r);
            f.group = r.I32BE();
            f.player = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::GroupRequestRefused: {
            GroupRequestRefusedFrame f;
            f.add = GetFlag(r);
            f.group = r.I32BE();
            f.player = r.I32BE();
            return Finished(r, f);
        }
        case FrameType::Message: {
            MessageFrame f;
            f.what = r.I32BE();
            f.from = r.I32BE();
            f.to = r.I32BE();
            f.flags = r.U32BE();
            // Takes all that is left: a frame of 20 bytes has a body of 20 - 17 = 3, and one of 17
            // an empty body. The size check at the top already keeps this within the largest
            // message.
            f.body = GetBytes(r, r.remaining());
            return Finished(r, std::move(f));
        }
        case FrameType::KeepAlive:
            return Finished(r, KeepAliveFrame{});
        case FrameType::Terminate:
            return Finished(r, TerminateFrame{});
    }
    return std::nullopt;
}

}  // namespace pallow
