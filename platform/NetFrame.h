#pragma once
// The frames our NetSprocket layer exchanges over TLS, as pure functions over bytes.
//
// A frame is a big-endian uint32 length (of what follows: at least the type byte, at most
// kMaxFrameLength), a type byte and the type's payload. Integers are big-endian; texts are a
// length byte and that many characters. A joiner opens with Hello (magic and version first); the
// host answers Welcome, the game as it stands (silent PlayerJoined, GroupCreated and
// PlayerAddedToGroup frames) and Approved, or Denied. After that both sides send Message and
// KeepAlive frames; the host tells of players and groups, a joiner asks for group changes with
// GroupRequest (which the host may answer with GroupRequestRefused), and the host's Terminate
// ends the game. A frame of a wrong length, with a field out
// of its range, or of a type that is out of place ends the connection that sent it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/NetSprocket.h"

namespace pallow {

constexpr std::uint32_t kFrameMagic = 0x504E5350;  // "PNSP"
constexpr std::uint16_t kFrameProtocolVersion = 2;
constexpr std::size_t kFrameLengthSize = 4;
// The message frame's fixed part: type, what, from, to, flags.
constexpr std::size_t kMessageFrameFixedSize = 1 + 16;
constexpr std::uint32_t kMaxFrameLength =
    kMessageFrameFixedSize + (kNSpMaxMessageSize - kNSpMessageHeaderSize);
constexpr std::size_t kMaxNameLength = 31;     // player and game names, passwords
constexpr std::size_t kMaxReasonLength = 255;  // a refusal's reason
// The longest Hello: type, magic, version, player type, two texts, custom data. A host takes no
// longer frame from a connection that has not joined.
constexpr std::uint32_t kMaxHelloFrameLength =
    1 + 4 + 2 + 4 + 2 * (1 + kMaxNameLength) + 2 + kNSpMaxJoinDataSize;

enum class FrameType : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Denied = 3,
    Approved = 4,
    PlayerJoined = 5,
    PlayerLeft = 6,
    GroupCreated = 7,
    GroupDeleted = 8,
    PlayerAddedToGroup = 9,
    PlayerRemovedFromGroup = 10,
    GroupRequest = 11,
    Message = 12,
    KeepAlive = 13,
    Terminate = 14,
    GroupRequestRefused = 15,
};

struct HelloFrame {
    std::uint16_t version = kFrameProtocolVersion;
    NSpPlayerType type = 0;
    std::string name;                      // Mac Roman, at most 31 characters
    std::string password;                  // at most 31 characters
    std::vector<std::uint8_t> customData;  // at most kNSpMaxJoinDataSize bytes
    bool operator==(const HelloFrame&) const = default;
};
struct WelcomeFrame {
    NSpPlayerID yourId = 0;
    std::uint32_t maxPlayers = 0;
    NSpTopology topology = 0;
    std::string gameName;
    bool operator==(const WelcomeFrame&) const = default;
};
struct DeniedFrame {
    std::string reason;
    bool operator==(const DeniedFrame&) const = default;
};
struct ApprovedFrame {
    bool operator==(const ApprovedFrame&) const = default;
};
// Silent frames describe the game as a joiner finds it and raise no system message there.
struct PlayerJoinedFrame {
    bool silent = false;
    NSpPlayerID id = 0;
    NSpPlayerType type = 0;
    std::string name;
    bool operator==(const PlayerJoinedFrame&) const = default;
};
struct PlayerLeftFrame {
    NSpPlayerID id = 0;
    bool operator==(const PlayerLeftFrame&) const = default;
};
struct GroupCreatedFrame {
    NSpGroupID id = 0;
    bool operator==(const GroupCreatedFrame&) const = default;
};
struct GroupDeletedFrame {
    NSpGroupID id = 0;
    bool operator==(const GroupDeletedFrame&) const = default;
};
struct PlayerAddedToGroupFrame {
    bool silent = false;
    NSpGroupID group = 0;
    NSpPlayerID player = 0;
    bool operator==(const PlayerAddedToGroupFrame&) const = default;
};
struct PlayerRemovedFromGroupFrame {
    NSpGroupID group = 0;
    NSpPlayerID player = 0;
    bool operator==(const PlayerRemovedFromGroupFrame&) const = default;
};
struct GroupRequestFrame {
    bool add = false;
    NSpGroupID group = 0;
    NSpPlayerID player = 0;
    bool operator==(const GroupRequestFrame&) const = default;
};
struct GroupRequestRefusedFrame {
    bool add = false;
    NSpGroupID group = 0;
    NSpPlayerID player = 0;
    bool operator==(const GroupRequestRefusedFrame&) const = default;
};
struct MessageFrame {
    std::int32_t what = 0;
    NSpPlayerID from = 0;
    NSpPlayerID to = 0;
    NSpFlags flags = 0;
    std::vector<std::uint8_t> body;  // the message without its header
    bool operator==(const MessageFrame&) const = default;
};
struct KeepAliveFrame {
    bool operator==(const KeepAliveFrame&) const = default;
};
struct TerminateFrame {
    bool operator==(const TerminateFrame&) const = default;
};

using Frame = std::variant<HelloFrame, WelcomeFrame, DeniedFrame, ApprovedFrame, PlayerJoinedFrame,
                           PlayerLeftFrame, GroupCreatedFrame, GroupDeletedFrame,
                           PlayerAddedToGroupFrame, PlayerRemovedFromGroupFrame, GroupRequestFrame,
                           MessageFrame, KeepAliveFrame, TerminateFrame, GroupRequestRefusedFrame>;

// The whole frame, length first. Texts longer than their limit are cut.
std::vector<std::uint8_t> EncodeFrame(const Frame& frame);

// Splits the next frame off the bytes received so far. The length is checked against the cap
// (kMaxFrameLength, or a smaller one) before anything of the frame is kept, so a reader never
// holds more than one capped frame.
struct FrameSplit {
    enum class Status { NeedMore, Complete, Malformed } status = Status::NeedMore;
    std::size_t consumed = 0;             // bytes of the whole frame when complete
    std::span<const std::uint8_t> frame;  // type byte and payload when complete
};
FrameSplit SplitFrame(std::span<const std::uint8_t> received,
                      std::uint32_t maxLength = kMaxFrameLength);

// Decodes a frame (type byte and payload) of exactly its form; none when it is malformed.
std::optional<Frame> DecodeFrame(std::span<const std::uint8_t> frame);

}  // namespace pallow
