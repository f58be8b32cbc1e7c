/*
 * Turns frame structs into length-prefixed bytes and back. Going out, EncodeFrame picks the branch
 * for the struct held and a Writer appends its fields, filling in the length last. Coming in,
 * SplitFrame finds where a frame ends in the received bytes, and DecodeFrame reads the type byte
 * and lets a Reader take the fields in the same order. Encoding cuts what is too long, while
 * decoding refuses it. No state is kept between calls, so the caller holds the receive buffer.
 */
#include "platform/NetFrame.h"

#include <algorithm>
#include <type_traits>

namespace pallow {

namespace {

// Builds one frame in a single buffer. The first four bytes are reserved at construction, since
// the length is known only once all fields are in.
class Writer {
  public:
    explicit Writer(FrameType type) {
        bytes_.resize(kFrameLengthSize);
        U8(static_cast<std::uint8_t>(type));
    }
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    // High byte first, whatever the machine's own order: 0x1234 goes out as 12 34. U32 builds on
    // this in the same way.
    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value >> 8));
        U8(static_cast<std::uint8_t>(value));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value >> 16));
        U16(static_cast<std::uint16_t>(value));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // The limit must not exceed 255, or the length byte would wrap and disagree with the
    // characters that follow; the limits used here are 31 and 255.
    void Text(const std::string& text, std::size_t limit) {
        const std::size_t length = std::min(text.size(), limit);
        U8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(),
                      text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    void Bytes(std::span<const std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    // The length leaves out its own four bytes. A PlayerLeft frame for id 5 has a type byte and a
    // four-byte id, so it becomes 00 00 00 05 06 00 00 00 05. The buffer is moved out, so this
    // must be the last call on a Writer.
    std::vector<std::uint8_t> Finish() {
        const auto length = static_cast<std::uint32_t>(bytes_.size() - kFrameLengthSize);
        bytes_[0] = static_cast<std::uint8_t>(length >> 24);
        bytes_[1] = static_cast<std::uint8_t>(length >> 16);
        bytes_[2] = static_cast<std::uint8_t>(length >> 8);
        bytes_[3] = static_cast<std::uint8_t>(length);
        return std::move(bytes_);
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads a payload front to back; any read past the end marks it failed, and Done asks that the
// payload was used up exactly.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    bool Done() const { return ok_ && at_ == bytes_.size(); }
    // Gives 0 after a failure, so a count taken from it asks for nothing more.
    std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }
    // A failed read gives 0 and the failure sticks, so DecodeFrame can read all fields in a row
    // and check once at the end.
    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return bytes_[at_++];
    }
    // The high byte is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated. U32 does the same with its halves.
    std::uint16_t U16() {
        const std::uint16_t high = U8();
        return static_cast<std::uint16_t>((high << 8) | U8());
    }
    std::uint32_t U32() {
        const std::uint32_t high = U16();
        return (high << 16) | U16();
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    // Values from 2 to 255 fail the payload instead of counting as true, so each flag has just one
    // encoding.
    bool Flag() {
        const std::uint8_t value = U8();
        if (value > 1) ok_ = false;
        return value == 1;
    }
    // A length above the limit fails even when the bytes are there, unlike Writer::Text, which
    // cuts.
    std::string Text(std::size_t limit) {
        const std::size_t length = U8();
        if (length > limit || !Need(length)) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return text;
    }
    std::vector<std::uint8_t> Bytes(std::size_t count) {
        if (!Need(count)) return {};
        std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                      bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return out;
    }

  private:
    // at_ never passes the end, so the subtraction can't wrap, whereas at_ + count could for a
    // huge count. Once ok_ is false, every later read fails too, even one that would fit.
    bool Need(std::size_t count) {
        if (!ok_ || bytes_.size() - at_ < count) {
            ok_ = false;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The common exit of the decoder: a struct filled from failed reads, or one with bytes left over,
// is dropped here.
template <typename Body>
std::optional<Frame> Finished(Reader& reader, Body&& body) {
    if (!reader.Done()) return std::nullopt;
    return Frame(std::forward<Body>(body));
}

}  // namespace

// The fields of each branch must be written in the order and widths that DecodeFrame reads;
// changing one side alone breaks the exchange.
std::vector<std::uint8_t> EncodeFrame(const Frame& frame) {
    return std::visit(
        [](const auto& f) -> std::vector<std::uint8_t> {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, HelloFrame>) {
                Writer w(FrameType::Hello);
                w.U32(kFrameMagic);
                w.U16(f.version);
                w.U32(f.type);
                w.Text(f.name, kMaxNameLength);
                w.Text(f.password, kMaxNameLength);
                // Cut before the count is written, so the count and the bytes after it agree.
                const std::size_t length = std::min(f.customData.size(), kNSpMaxJoinDataSize);
                w.U16(static_cast<std::uint16_t>(length));
                w.Bytes(std::span(f.customData).first(length));
                return w.Finish();
            } else if constexpr (std::is_same_v<T, WelcomeFrame>) {
                Writer w(FrameType::Welcome);
                w.I32(f.yourId);
                w.U32(f.maxPlayers);
                w.U32(f.topology);
                w.Text(f.gameName, kMaxNameLength);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, DeniedFrame>) {
                Writer w(FrameType::Denied);
                w.Text(f.reason, kMaxReasonLength);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, ApprovedFrame>) {
                return Writer(FrameType::Approved).Finish();
            } else if constexpr (std::is_same_v<T, PlayerJoinedFrame>) {
                Writer w(FrameType::PlayerJoined);
                w.U8(f.silent ? 1 : 0);
                w.I32(f.id);
                w.U32(f.type);
                w.Text(f.name, kMaxNameLength);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, PlayerLeftFrame>) {
                Writer w(FrameType::PlayerLeft);
                w.I32(f.id);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupCreatedFrame>) {
                Writer w(FrameType::GroupCreated);
                w.I32(f.id);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupDeletedFrame>) {
                Writer w(FrameType::GroupDeleted);
                w.I32(f.id);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, PlayerAddedToGroupFrame>) {
                Writer w(FrameType::PlayerAddedToGroup);
                w.U8(f.silent ? 1 : 0);
                w.I32(f.group);
                w.I32(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, PlayerRemovedFromGroupFrame>) {
                Writer w(FrameType::PlayerRemovedFromGroup);
                w.I32(f.group);
                w.I32(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, GroupRequestFrame>) {
                Writer w(FrameType::GroupRequest);
                w.U8(f.add ? 1 : 0);
                w.I32(f.group);
                w.I32(f.player);
                return w.Finish();
            } else if constexpr (std::is_same_v<T, MessageFrame>) {
                Writer w(FrameType::Message);
                w.I32(f.what);
                w.I32(f.from);
                w.I32(f.to);
                w.U32(f.flags);
                // The body carries no count of its own, because the frame length implies it. At
                // this cap the type byte, the 16 fixed bytes and the body come to exactly
                // kMaxFrameLength.
                const std::size_t length = std::min<std::size_t>(
                    f.body.size(), kNSpMaxMessageSize - kNSpMessageHeaderSize);
                w.Bytes(std::span(f.body).first(length));
                return w.Finish();
            } else if constexpr (std::is_same_v<T, KeepAliveFrame>) {
                return Writer(FrameType::KeepAlive).Finish();
            } else {
                // A type added to the Frame variant without a branch above stops the build here
                // instead of being sent as Terminate.
                static_assert(std::is_same_v<T, TerminateFrame>);
                return Writer(FrameType::Terminate).Finish();
            }
        },
        frame);
}

// Nothing is removed from the input: the caller drops consumed bytes itself. The frame returned is
// a view into received, so it must be decoded or copied before that buffer changes.
FrameSplit SplitFrame(std::span<const std::uint8_t> received) {
    FrameSplit split;
    if (received.size() < kFrameLengthSize) return split;
    const std::uint32_t length = (std::uint32_t{received[0]} << 24) |
                                 (std::uint32_t{received[1]} << 16) |
                                 (std::uint32_t{received[2]} << 8) | std::uint32_t{received[3]};
    // Checked as soon as the four length bytes are in, so an oversized claim is refused without
    // waiting for its bytes. Zero is refused because even the shortest frame has a type byte.
    if (length == 0 || length > kMaxFrameLength) {
        split.status = FrameSplit::Status::Malformed;
        return split;
    }
    // The size is at least 4 here, so the subtraction can't wrap. With a length of 5, eight
    // received bytes still mean NeedMore and nine complete the frame.
    if (received.size() - kFrameLengthSize < length) return split;
    split.status = FrameSplit::Status::Complete;
    split.consumed = kFrameLengthSize + length;
    split.frame = received.subspan(kFrameLengthSize, length);
    return split;
}

// Expects the view that SplitFrame returns, without the length bytes. A frame of one byte is valid
// for types with no payload, as the Reader then starts out finished.
std::optional<Frame> DecodeFrame(std::span<const std::uint8_t> frame) {
    if (frame.empty() || frame.size() > kMaxFrameLength) return std::nullopt;
    Reader r(frame.subspan(1));
    // A byte that matches no enumerator is allowed in this cast, since the enum has a fixed
    // underlying type; it matches no case and ends at the final nullopt.
    switch (static_cast<FrameType>(frame[0])) {
        case FrameType::Hello: {
            // A wrong magic stops decoding before any other field is read. The version is only
            // passed on, so comparing it is up to the caller.
            if (r.U32() != kFrameMagic) return std::nullopt;
            HelloFrame f;
            f.version = r.U16();
            f.type = r.U32();
            f.name = r.Text(kMaxNameLength);
            f.password = r.Text(kMaxNameLength);
            const std::size_t length = r.U16();
            if (length > kNSpMaxJoinDataSize) return std::nullopt;
            f.customData = r.Bytes(length);
            return Finished(r, std::move(f));
        }
        case FrameType::Welcome: {
            WelcomeFrame f;
            f.yourId = r.I32();
            f.maxPlayers = r.U32();
            f.topology = r.U32();
            f.gameName = r.Text(kMaxNameLength);
            return Finished(r, std::move(f));
        }
        case FrameType::Denied: {
            DeniedFrame f;
            f.reason = r.Text(kMaxReasonLength);
            return Finished(r, std::move(f));
        }
        case FrameType::Approved:
            // With no fields to read, a single extra byte after the type is enough to refuse the
            // frame. KeepAlive and Terminate work alike.
            return Finished(r, ApprovedFrame{});
        case FrameType::PlayerJoined: {
            PlayerJoinedFrame f;
            f.silent = r.Flag();
            f.id = r.I32();
            f.type = r.U32();
            f.name = r.Text(kMaxNameLength);
            return Finished(r, std::move(f));
        }
        case FrameType::PlayerLeft: {
            PlayerLeftFrame f;
            f.id = r.I32();
            return Finished(r, f);
        }
        case FrameType::GroupCreated: {
            GroupCreatedFrame f;
            f.id = r.I32();
            return Finished(r, f);
        }
        case FrameType::GroupDeleted: {
            GroupDeletedFrame f;
            f.id = r.I32();
            return Finished(r, f);
        }
        case FrameType::PlayerAddedToGroup: {
            PlayerAddedToGroupFrame f;
            f.silent = r.Flag();
            f.group = r.I32();
            f.player = r.I32();
            return Finished(r, f);
        }
        case FrameType::PlayerRemovedFromGroup: {
            PlayerRemovedFromGroupFrame f;
            f.group = r.I32();
            f.player = r.I32();
            return Finished(r, f);
        }
        case FrameType::GroupRequest: {
            GroupRequestFrame f;
            f.add = r.Flag();
            f.group = r.I32();
            f.player = r.I32();
            return Finished(r, f);
        }
        case FrameType::Message: {
            MessageFrame f;
            f.what = r.I32();
            f.from = r.I32();
            f.to = r.I32();
            f.flags = r.U32();
            // Takes all that remains, so a frame with its 16 fixed bytes present always ends
            // exactly; a 17-byte frame gives an empty body. If those bytes were short, Left is 0
            // and Finished refuses the frame.
            f.body = r.Bytes(r.Left());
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
