#pragma once
// The peer protocol of a network game: every message code (lengths and layouts are in
// PeerMessageLayout.h), a builder of each message in its wire form (header in this machine's order,
// body big-endian, texts Mac Roman and length-prefixed in their fields), and a decoder per message
// that refuses one shorter than its form or with a field out of its range and otherwise gives its
// fields in this machine's terms, texts converted as the receivers want them (player names and
// initials back to Windows-1252; puppet and location names left in Mac Roman; the chat text left to
// the chat).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/wire/PeerMessageLayout.h"
#include "platform/NetSprocket.h"
#include "rules/Cards.h"
#include "rules/Rules.h"

namespace pallow {

// Message codes.
constexpr std::int32_t kGameRestartMessage = 128;
constexpr std::int32_t kPlayBeginMessage = 129;
constexpr std::int32_t kPlayCardMessage = 130;
constexpr std::int32_t kDealMessage = 131;
constexpr std::int32_t kChatMessage = 132;
constexpr std::int32_t kHandInfoMessage = 133;
constexpr std::int32_t kRulesMessage = 136;
constexpr std::int32_t kLocationMessage = 137;
constexpr std::int32_t kTrumpMessage = 199;
constexpr std::int32_t kBidMessage = 200;
constexpr std::int32_t kPlayerListMessage = 201;
constexpr std::int32_t kPlayerProfileMessage = 202;
constexpr std::int32_t kPlayerReadyMessage = 203;
constexpr std::int32_t kPlayerRemoveMessage = 204;
constexpr std::int32_t kPlayerAddComputerMessage = 205;
constexpr std::int32_t kRatingPointsMessage = 206;
constexpr std::int32_t kMumkinImageMessage = 300;
constexpr std::int32_t kPlayerWantsZKPuppetMessage = 301;
constexpr std::int32_t kPlayerZKPuppetMessage = 302;

// NetSprocket's system messages as the network game knows them.
constexpr std::int32_t HumanPlayerJoined = kNSpPlayerJoined;
constexpr std::int32_t HumanPlayerDropped = kNSpPlayerLeft;
constexpr std::int32_t GameTerminated = kNSpGameTerminated;

// Ranges and flags of the fields.
constexpr int kZKPuppetImageCount = 11;  // image indexes 0..10
constexpr int kPuppetViewCount = 3;      // view positions 0 left, 1 across, 2 right
constexpr std::int32_t kPictureFollowsFlag = 0x1;
constexpr std::int32_t kZKTerminatorFlag = 0x1;
constexpr std::int32_t kZKMoreChunksFlag = 0x2;
constexpr std::int32_t kZKStopFlag = 0x8000;

// Bodies in this machine's terms.
struct PlayBeginBody {
    std::int16_t trickNumber = 0;
    Trick trick{};  // all -1 when sent
    NSpPlayerID leaderId = 0;
    NSpPlayerID leaderIdAgain = 0;  // not read
    bool operator==(const PlayBeginBody&) const = default;
};

struct PlayCardBody {
    NSpPlayerID playerId = 0;
    std::int16_t slot = 0;
    bool operator==(const PlayCardBody&) const = default;
};

// Deal and HandInfo: entry k belongs to the host's seat k + 1.
struct DealBody {
    std::array<NSpPlayerID, 4> playerIds{};
    std::array<Hand, 4> hands{};
    NSpPlayerID firstBidderId = 0;  // Deal only
    bool operator==(const DealBody&) const = default;
};

struct LocationBody {
    std::string name;                  // Mac Roman as received
    std::optional<std::int16_t> word;  // absent in the older form
    bool operator==(const LocationBody&) const = default;
};

struct TrumpBody {
    NSpPlayerID declarerId = 0;
    std::uint8_t suit = 0;
    bool operator==(const TrumpBody&) const = default;
};

struct BidBody {
    NSpPlayerID bidderId = 0;
    BidValue bid = 0;
    bool operator==(const BidBody&) const = default;
};

struct PlayerListEntry {
    std::string name;      // Windows-1252 in memory
    std::string initials;  // Windows-1252 in memory
    std::string puppet;    // display name; received in Mac Roman
    NSpPlayerID id = 0;
    std::uint8_t skill = 0;  // 0 = a human
    std::uint8_t style = 0;
    std::int32_t rating = 0;
    std::uint8_t ready = 0;
    std::int32_t gender = 0;
    std::array<std::int32_t, 3> contentIds{};
    bool operator==(const PlayerListEntry&) const = default;
};

// The table of players as the host sends it; only the first count entries are filled.
struct PlayerListRecord {
    std::int32_t count = 0;
    std::uint8_t kind = 0;  // 0 joined, 1 seating, 2 seating and restart, 3 refresh
    std::array<PlayerListEntry, 4> entries{};
    std::int32_t contentIdsValid = 0;
    bool operator==(const PlayerListRecord&) const = default;
};

struct ReceivedPlayerList {
    PlayerListRecord record;
    bool full = true;  // false: the older form, without genders and content ids (both left 0)
};

struct PlayerProfileBody {
    NSpPlayerID playerId = 0;
    std::string initials;  // Windows-1252 in memory
    std::string puppet;    // display name; received in Mac Roman
    std::int32_t rating = 0;
    std::uint8_t newJoiner = 0;
    std::int32_t contentIdsValid = 0;
    std::int32_t gender = 0;
    std::array<std::int32_t, 3> contentIds{};
    bool operator==(const PlayerProfileBody&) const = default;
};

struct ReceivedPlayerProfile {
    PlayerProfileBody profile;
    bool full = true;  // false: the older form, without gender and content ids (both left 0)
};

struct PlayerAddComputerBody {
    NSpPlayerID pseudoId = 0;  // -2, -3 or -4
    std::uint8_t skill = 0;
    std::uint8_t style = 0;
    std::string puppet;  // display name of the puppet plug-in; received in Mac Roman
    bool operator==(const PlayerAddComputerBody&) const = default;
};

struct MumkinImageBody {
    std::int32_t flags = 0;  // kPictureFollowsFlag
    std::int32_t size = 0;
    std::int16_t chunkCount = 0;
    std::int16_t chunkNumber = 0;
    std::uint16_t chunkLength = 0;
    std::vector<std::uint8_t> jpeg;
    bool operator==(const MumkinImageBody&) const = default;
};

struct WantsZKPuppetBody {
    std::int32_t timestamp = 0;
    std::int32_t view = 0;
    std::int32_t imageIndex = 0;
    std::int32_t chunkIndex = 0;
    bool operator==(const WantsZKPuppetBody&) const = default;
};

struct ZKPuppetBody {
    std::int32_t flags = 0;  // kZKTerminatorFlag, kZKMoreChunksFlag
    std::int32_t timestamp = 0;
    std::int32_t view = 0;
    std::int32_t imageIndex = 0;
    std::int32_t imageNumber = 0;
    std::int32_t imageSize = 0;
    std::int32_t chunkIndex = 0;
    std::int32_t chunkSize = kZKPuppetChunkSize;
    std::vector<std::uint8_t> data;  // its length travels just before it
    bool operator==(const ZKPuppetBody&) const = default;
};

struct HumanPlayerNotice {
    NSpPlayerID id = 0;
    std::string name;  // Windows-1252
};

using MessageBytes = std::vector<std::uint8_t>;

// Builders: the whole message to the recipient. Texts go out cut to their fields (the chat text to
// 255 characters) and converted to Mac Roman.
MessageBytes BuildGameRestartMessage(NSpPlayerID recipient);
MessageBytes BuildPlayBeginMessage(NSpPlayerID recipient, const PlayBeginBody& body);
MessageBytes BuildPlayCardMessage(NSpPlayerID recipient, NSpPlayerID playerId, std::int16_t slot);
MessageBytes BuildDealMessage(NSpPlayerID recipient, const DealBody& body);
// The text is the Mac Roman text to send, already cut (NSHSendChatMessage does both).
MessageBytes BuildChatMessage(NSpPlayerID recipient, std::string_view macText);
MessageBytes BuildHandInfoMessage(NSpPlayerID recipient, const DealBody& body);
MessageBytes BuildRulesMessage(NSpPlayerID recipient, const GameRules& rules);
MessageBytes BuildLocationMessage(NSpPlayerID recipient, std::string_view name, std::int16_t word);
MessageBytes BuildTrumpMessage(NSpPlayerID recipient, std::uint8_t suit, NSpPlayerID playerId);
MessageBytes BuildBidMessage(NSpPlayerID recipient, NSpPlayerID playerId, BidValue bid);
MessageBytes BuildPlayerListMessage(NSpPlayerID recipient, const PlayerListRecord& record);
MessageBytes BuildPlayerProfileMessage(NSpPlayerID recipient, const PlayerProfileBody& profile);
MessageBytes BuildPlayerReadyMessage(NSpPlayerID recipient);
MessageBytes BuildPlayerRemoveMessage(NSpPlayerID recipient, NSpPlayerID playerId);
MessageBytes BuildPlayerAddComputerMessage(NSpPlayerID recipient,
                                           const PlayerAddComputerBody& body);
MessageBytes BuildRatingPointsMessage(NSpPlayerID recipient, std::int32_t rating);
// An empty picture gives the 48-byte message of a player without one. None for a picture that
// does not fit the 16-bit length.
std::optional<MessageBytes> BuildMumkinImageMessage(NSpPlayerID recipient,
                                                    std::span<const std::uint8_t> jpeg);
MessageBytes BuildWantsZKPuppetMessage(NSpPlayerID recipient, const WantsZKPuppetBody& body);
// None for a chunk longer than the nominal chunk size.
std::optional<MessageBytes> BuildZKPuppetMessage(NSpPlayerID recipient, const ZKPuppetBody& body);

// Decoders of a received message (its whole bytes; the length is the span's size).
bool DecodeGameRestartMessage(std::span<const std::uint8_t> message);
std::optional<PlayBeginBody> DecodePlayBeginMessage(std::span<const std::uint8_t> message);
std::optional<PlayCardBody> DecodePlayCardMessage(std::span<const std::uint8_t> message);
std::optional<DealBody> DecodeDealMessage(std::span<const std::uint8_t> message);
std::optional<std::string> DecodeChatMessage(std::span<const std::uint8_t> message);  // Mac Roman
std::optional<DealBody> DecodeHandInfoMessage(std::span<const std::uint8_t> message);
std::optional<GameRules> DecodeRulesMessage(std::span<const std::uint8_t> message);
std::optional<LocationBody> DecodeLocationMessage(std::span<const std::uint8_t> message);
std::optional<TrumpBody> DecodeTrumpMessage(std::span<const std::uint8_t> message);
std::optional<BidBody> DecodeBidMessage(std::span<const std::uint8_t> message);
std::optional<ReceivedPlayerList> DecodePlayerListMessage(std::span<const std::uint8_t> message);
std::optional<ReceivedPlayerProfile> DecodePlayerProfileMessage(
    std::span<const std::uint8_t> message);
bool DecodePlayerReadyMessage(std::span<const std::uint8_t> message);
std::optional<NSpPlayerID> DecodePlayerRemoveMessage(std::span<const std::uint8_t> message);
std::optional<PlayerAddComputerBody> DecodePlayerAddComputerMessage(
    std::span<const std::uint8_t> message);
std::optional<std::int32_t> DecodeRatingPointsMessage(std::span<const std::uint8_t> message);
std::optional<MumkinImageBody> DecodeMumkinImageMessage(std::span<const std::uint8_t> message);
std::optional<WantsZKPuppetBody> DecodeWantsZKPuppetMessage(std::span<const std::uint8_t> message);
std::optional<ZKPuppetBody> DecodeZKPuppetMessage(std::span<const std::uint8_t> message);
// NetSprocket's player joined and player left notices (fields in this machine's order).
std::optional<HumanPlayerNotice> DecodeHumanPlayerJoined(std::span<const std::uint8_t> message);
std::optional<HumanPlayerNotice> DecodeHumanPlayerDropped(std::span<const std::uint8_t> message);

// Whether a peer message may come from this sender: the messages only the host sends (deal,
// hand info, play begin, player list, remove, add computer, restart, rules, location) only from
// the host; a Bid, Trump, PlayCard or PlayerProfile only with the sender's own player id in its
// body, or from the host for a computer seat's pseudo id (-2..-4; not for a profile). False for a
// message too short to tell and for codes outside the peer protocol.
bool IsAcceptableSender(std::int32_t code, std::span<const std::uint8_t> message,
                        NSpPlayerID senderId, NSpPlayerID hostId);

}  // namespace pallow
