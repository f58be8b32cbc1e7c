#pragma once
// The records the lobby carries in messages and join requests, in this machine's terms: the hosted
// game a host announces, the custom data of the two join requests (to the lobby server and to a
// peer host), and the result report of a lobby game. Each has its wire form written and read here
// (layouts in LobbyMessageLayout.h); the readers refuse a record that does not fit its bytes or
// whose fields are out of their range.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/wire/LobbyMessageLayout.h"
#include "platform/NetSprocket.h"

namespace pallow {

class ByteReader;
class ByteWriter;

// A four-character code (an application code, the game code), its characters in order; compared
// as stored, never swapped.
using ApplicationCode = std::array<std::uint8_t, kApplicationCodeSize>;
constexpr ApplicationCode MakeApplicationCode(const char (&text)[kApplicationCodeSize + 1]) {
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
            static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3])};
}
// This program's game code.
constexpr ApplicationCode kPallowGameCode = MakeApplicationCode("MORW");
// The magic that opens both join records.
constexpr ApplicationCode kJoinDataMagic = MakeApplicationCode("VQZ!");

// The lobby protocol this client speaks (2.2.1 final) and the program version sent when none is
// given.
constexpr NumVersion kLobbyProtocolVersion{2, 0x21, 0x80, 0};
constexpr NumVersion kDefaultProgramVersion{2, 0x20, 0x20, 0};

using SocketAddressBytes = std::array<std::uint8_t, kSocketAddressSize>;

// Whether text is an IPv4 address written as four decimal numbers 0..255 with dots ("%u.%u.%u.%u":
// no signs, blanks or leading zeros).
bool IsDottedIPv4(std::string_view text);
// The dotted text of the IPv4 address in bytes 4..7 of a socket address.
std::string SocketAddressText(const SocketAddressBytes& address);

// One announced game, in memory form. The host's own NetSprocket game reference is not part of
// it: it means nothing to another machine, so it travels as 0 and is ignored when received.
struct HostedGameRecord {
    std::string address;     // the host's own IPv4 address as dotted text
    std::uint16_t port = 0;  // the game port the host listens on
    NSpPlayerID hostId = 0;  // the host's player id in the lobby game
    std::uint8_t joinable = 0;
    std::uint8_t observable = 0;
    std::uint8_t passwordRequired = 0;
    std::string gameName;  // Windows-1252, at most 31 characters
    std::int16_t humans = 0;
    std::int16_t computers = 0;
    SocketAddressBytes publicAddress{};  // as the lobby server sees the host
    std::uint8_t translated = 0;
    ApplicationCode applicationCode{};
    std::string applicationName;  // at most 31 characters, never converted
    bool operator==(const HostedGameRecord&) const = default;
};

// The record as it travels: names length-prefixed (the game name in Mac Roman, cut to 31
// characters), numbers big-endian, the game reference 0.
void PutHostedGameRecord(ByteWriter& w, const HostedGameRecord& record);
// The record at the reader's place; fails the reader when the address is not dotted IPv4, a name
// is longer than 31 characters or a seat count is outside 0..4.
HostedGameRecord GetHostedGameRecord(ByteReader& r);

// The custom data of the join request that signs on to the lobby server.
struct LobbyJoinData {
    ApplicationCode gameCode = kPallowGameCode;
    NumVersion protocolVersion = kLobbyProtocolVersion;
    NumVersion programVersion = kDefaultProgramVersion;
};
std::array<std::uint8_t, kLobbyJoinDataSize> BuildLobbyJoinData(const LobbyJoinData& data);
// None when the data is shorter than the record or does not open with the magic.
std::optional<LobbyJoinData> DecodeLobbyJoinData(std::span<const std::uint8_t> data);

// The custom data of the join request sent to a peer host.
struct GameJoinData {
    NumVersion programVersion = kDefaultProgramVersion;
};
std::array<std::uint8_t, kGameJoinDataSize> BuildGameJoinData(const GameJoinData& data);
std::optional<GameJoinData> DecodeGameJoinData(std::span<const std::uint8_t> data);

// The result of a lobby game as the host reports it: entries in seat order 1..4 with the player's
// name, whether a human played the seat, and the final score.
struct GameResultEntry {
    std::array<char, kGameResultNameSize> name{};  // Windows-1252, NUL-terminated
    std::int32_t score = 0;
    std::uint8_t isHuman = 0;
    std::uint8_t reserved = 0;  // never set, sent as 0
    std::int32_t zero1 = 0;
    std::int32_t zero2 = 0;
    std::int32_t zero3 = 0;
    bool operator==(const GameResultEntry&) const = default;
};

struct GameResultReport {
    std::int32_t count = kGameResultEntries;
    std::array<GameResultEntry, kGameResultEntries> entries{};
    bool operator==(const GameResultReport&) const = default;
};

// The entries in use: count, kept to 0..4.
std::size_t ReportedEntryCount(const GameResultReport& report);

// An entry as it travels: the name in Mac Roman (at most 31 characters and its NUL), the score
// big-endian, the reserved byte and the three words 0.
void PutGameResultEntry(ByteWriter& w, const GameResultEntry& entry);
// The entry back in memory form; fails the reader when the name has no NUL in its field or the
// human flag is neither 0 nor 1.
GameResultEntry GetGameResultEntry(ByteReader& r);

}  // namespace pallow
