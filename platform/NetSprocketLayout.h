#pragma once
// The layout of NetSprocket's messages: the header every message begins with and the bodies of the
// system messages the layer queues itself. Their fields are in this machine's byte order; offsets
// count from the start of the message, header included.

#include <cstddef>
#include <cstdint>

namespace pallow {

// The header: version, what, from, to, id, when, messageLen, four bytes each.
constexpr std::uint32_t kNSpMessageHeaderSize = 28;
constexpr std::size_t kNSpHeaderVersion = 0;
constexpr std::size_t kNSpHeaderWhat = 4;
constexpr std::size_t kNSpHeaderFrom = 8;
constexpr std::size_t kNSpHeaderTo = 12;
constexpr std::size_t kNSpHeaderId = 16;
constexpr std::size_t kNSpHeaderWhen = 20;
constexpr std::size_t kNSpHeaderMessageLen = 24;

// The largest message, header included; a longer one is refused at the sender and its frame is a
// fault at the receiver.
constexpr std::uint32_t kNSpMaxMessageSize = 256 * 1024;

// Length-prefixed strings: a length byte and up to 31 (255) characters.
constexpr std::size_t kNSpStr31Size = 32;
constexpr std::size_t kNSpStr255Size = 256;

// kNSpError: the error code.
constexpr std::size_t kNSpErrorCode = kNSpMessageHeaderSize;
constexpr std::uint32_t kNSpErrorLength = kNSpErrorCode + 4;

// kNSpJoinApproved and kNSpGameTerminated: the header only.
constexpr std::uint32_t kNSpJoinApprovedLength = kNSpMessageHeaderSize;
constexpr std::uint32_t kNSpGameTerminatedLength = kNSpMessageHeaderSize;

// kNSpJoinDenied: the reason, a Str255.
constexpr std::size_t kNSpJoinDeniedReason = kNSpMessageHeaderSize;
constexpr std::uint32_t kNSpJoinDeniedLength = kNSpJoinDeniedReason + kNSpStr255Size;

// kNSpPlayerJoined: players now in the game, id, type, name (Str31), group count (0), one group
// id (0).
constexpr std::size_t kNSpPlayerJoinedCount = kNSpMessageHeaderSize;
constexpr std::size_t kNSpPlayerJoinedId = 32;
constexpr std::size_t kNSpPlayerJoinedType = 36;
constexpr std::size_t kNSpPlayerJoinedName = 40;
constexpr std::size_t kNSpPlayerJoinedGroupCount = kNSpPlayerJoinedName + kNSpStr31Size;
constexpr std::size_t kNSpPlayerJoinedGroup = 76;
constexpr std::uint32_t kNSpPlayerJoinedLength = 80;

// kNSpPlayerLeft: players left in the game, id, name (Str31).
constexpr std::size_t kNSpPlayerLeftCount = kNSpMessageHeaderSize;
constexpr std::size_t kNSpPlayerLeftId = 32;
constexpr std::size_t kNSpPlayerLeftName = 36;
constexpr std::uint32_t kNSpPlayerLeftLength = kNSpPlayerLeftName + kNSpStr31Size;

// kNSpPlayerAddedToGroup and kNSpPlayerRemovedFromGroup: group id, player id.
constexpr std::size_t kNSpGroupEventGroup = kNSpMessageHeaderSize;
constexpr std::size_t kNSpGroupEventPlayer = 32;
constexpr std::uint32_t kNSpGroupEventLength = 36;

}  // namespace pallow
