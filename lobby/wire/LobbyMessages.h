#pragma once
// The lobby's message set: a builder of every message in its wire form (header in this machine's
// order with only code, recipient and length set; body big-endian) and a decoder per message that
// refuses one shorter than its form, a count above its limit or beyond the message's end, a text
// without its NUL inside the message or longer than its field, and a length that runs past the end;
// otherwise it gives the fields in this machine's terms. Codes, lengths and offsets are in
// LobbyMessageLayout.h, the records in LobbyRecords.h, who may send what in LobbySenders.h.
//
// Texts: builders take the text as it goes out (Mac Roman, already through the profanity filter
// where the code wants it) and decoders give it as it came (Mac Roman); the caller converts. Only
// the records' names are converted here (LobbyRecords.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lobby/wire/LobbyMessageLayout.h"
#include "lobby/wire/LobbyRecords.h"
#include "lobby/wire/LobbySenders.h"
#include "platform/NetSprocket.h"

namespace pallow {

// The lobby server as a recipient, and as the sender of its own messages.
constexpr NSpPlayerID kHostOnlyId = kNSpHostOnly;
constexpr NSpPlayerID kLobbyServerId = kNSpHostID;

static_assert(kRegisteredSendFlag == kNSpSendFlag_Registered);

using LobbyMessageBytes = std::vector<std::uint8_t>;

// --- Bodies in this machine's terms --------------------------------------------------------------

struct SignOnAcceptedBody {
    SocketAddressBytes seenAddress{};  // the client as the server sees it
    std::int16_t rank = 0;
    std::int32_t points = 0;
    std::uint32_t premierRoomMask = 0;  // bit i: room i is for members only
    bool operator==(const SignOnAcceptedBody&) const = default;
};

// Sixteen slots always travel; count (at most 16) says how many are in use.
struct ApplicationListBody {
    std::uint32_t count = 0;
    std::array<ApplicationCode, kMaxLobbyListCount> codes{};
    std::array<std::uint32_t, kMaxLobbyListCount> values{};  // not used by the client
    bool operator==(const ApplicationListBody&) const = default;
};

struct BannerInfoBody {
    std::int16_t bannerId = kFirstBannerId;  // kFirstBannerId..kLastBannerId
    std::string link;                        // at most 127 characters, as received
    std::uint32_t version = 0;
    bool operator==(const BannerInfoBody&) const = default;
};

struct PlayerRankBody {
    std::int16_t rank = 0;  // 0 = not ranked
    std::int32_t points = 0;
    bool operator==(const PlayerRankBody&) const = default;
};

struct IconListEntry {
    std::int16_t iconId = 0;
    ApplicationCode applicationCode{};
    std::uint32_t version = 0;
    bool operator==(const IconListEntry&) const = default;
};
using IconListBody = std::vector<IconListEntry>;  // at most 16

// Name i (Mac Roman, at most 31 characters) is shown at place i of the profile's game list: 1..16,
// each place at most once, or 0 when not listed.
struct GameNameListBody {
    std::vector<std::string> names;
    std::vector<std::uint32_t> places;  // one per name
    bool operator==(const GameNameListBody&) const = default;
};

// One entry per game the player has played (at most 16); texts as received.
struct MemberProfileBody {
    NSpPlayerID playerId = 0;
    std::vector<std::uint32_t> ranks;
    std::vector<std::uint32_t> points;  // as many entries as ranks, and so on
    std::vector<std::uint32_t> wins;
    std::vector<std::uint32_t> losses;
    std::string email;     // at most 255 characters
    std::string homePage;  // at most 255 characters
    std::string notes;     // at most 255 characters
    std::string address;   // at most 15 characters
    bool operator==(const MemberProfileBody&) const = default;
};

struct GuestProfileBody {
    NSpPlayerID playerId = 0;
    std::uint32_t count = 0;  // at most 16; a guest has no entries
    std::string address;      // at most 15 characters
    bool operator==(const GuestProfileBody&) const = default;
};

// At most 16 server addresses as received (an empty one leaves its number free).
using BackupServerListBody = std::vector<std::string>;

struct IconDataBody {
    std::int16_t iconId = 0;
    std::uint32_t version = 0;
    std::vector<std::uint8_t> jpeg;
    bool operator==(const IconDataBody&) const = default;
};

struct BannerDataBody {
    std::int16_t bannerId = kFirstBannerId;
    std::string link;
    std::uint32_t version = 0;
    std::vector<std::uint8_t> jpeg;
    bool operator==(const BannerDataBody&) const = default;
};

// A start report (no extra data) or a result report (its extra data: the partners flag).
struct TableReportBody {
    GameResultReport report;  // count 1..4, the entries after it zero
    std::vector<std::uint8_t> extra;
    bool operator==(const TableReportBody&) const = default;
};

// NetSprocket's group events: a player added to or removed from a group.
struct GroupEventBody {
    NSpGroupID group = 0;
    NSpPlayerID player = 0;
    bool operator==(const GroupEventBody&) const = default;
};

// --- Builders
// --------------------------------------------------------------------------------------

// Client to the room, a player or the server.
LobbyMessageBytes BuildRoomChatMessage(NSpGroupID room, std::string_view macText);
LobbyMessageBytes BuildHostedGameMessage(NSpPlayerID recipient, const HostedGameRecord& record);
LobbyMessageBytes BuildHostedGameGoneMessage(NSpGroupID room);
LobbyMessageBytes BuildKeepAliveMessage();
LobbyMessageBytes BuildPongMessage(NSpPlayerID pinger);
LobbyMessageBytes BuildAdminTextMessage(std::string_view macText);
LobbyMessageBytes BuildNewPasswordMessage(std::string_view macPassword);
LobbyMessageBytes BuildGhostReplyMessage();
LobbyMessageBytes BuildPlayerRankMessage(NSpPlayerID recipient, const PlayerRankBody& rank);
LobbyMessageBytes BuildProfileRequestMessage(NSpPlayerID player);
LobbyMessageBytes BuildProfileEmailMessage(std::string_view macText);
LobbyMessageBytes BuildProfileWebMessage(std::string_view macText);
LobbyMessageBytes BuildProfileNotesMessage(std::string_view macText);
LobbyMessageBytes BuildPrivateChatMessage(NSpPlayerID player, std::string_view macText);
LobbyMessageBytes BuildKickPlayerMessage(std::string_view macName);
LobbyMessageBytes BuildBanPlayerMessage(std::string_view macName);
LobbyMessageBytes BuildPromotePlayerMessage(std::string_view macName);
LobbyMessageBytes BuildDemotePlayerMessage(std::string_view macName);
LobbyMessageBytes BuildPageMessage(NSpPlayerID player);
LobbyMessageBytes BuildModeratorTextMessage(std::string_view macText);
// Built from the caller's report, which stays as it was: names to Mac Roman, scores big-endian.
LobbyMessageBytes BuildTableStartReportMessage(const GameResultReport& report);
LobbyMessageBytes BuildTableResultReportMessage(const GameResultReport& report,
                                                std::span<const std::uint8_t> extra);
LobbyMessageBytes BuildIconRequestMessage(std::int16_t iconId);
LobbyMessageBytes BuildBannerRequestMessage(std::int16_t bannerId);

// The server to a client, or to the players of a group.
LobbyMessageBytes BuildPingMessage(NSpPlayerID recipient);
LobbyMessageBytes BuildSignOnAcceptedMessage(NSpPlayerID recipient, const SignOnAcceptedBody& body);
LobbyMessageBytes BuildAlternateServerMessage(NSpPlayerID recipient);
LobbyMessageBytes BuildChooseNewPasswordMessage(NSpPlayerID recipient);
LobbyMessageBytes BuildPlayerPointsMessage(NSpPlayerID recipient, std::uint32_t points);
LobbyMessageBytes BuildHideBannerMessage(NSpPlayerID recipient);
LobbyMessageBytes BuildApplicationListMessage(NSpPlayerID recipient,
                                              const ApplicationListBody& body);
LobbyMessageBytes BuildGhostCheckMessage(NSpPlayerID recipient);
LobbyMessageBytes BuildBannerInfoMessage(NSpPlayerID recipient, const BannerInfoBody& body);
LobbyMessageBytes BuildIconListMessage(NSpPlayerID recipient, const IconListBody& icons);
LobbyMessageBytes BuildGameNameListMessage(NSpPlayerID recipient, const GameNameListBody& body);
LobbyMessageBytes BuildMemberProfileMessage(NSpPlayerID recipient, const MemberProfileBody& body);
LobbyMessageBytes BuildGuestProfileMessage(NSpPlayerID recipient, const GuestProfileBody& body);
LobbyMessageBytes BuildBackupServerListMessage(NSpPlayerID recipient,
                                               const BackupServerListBody& addresses);
LobbyMessageBytes BuildRoomMaskMessage(NSpPlayerID recipient, std::uint32_t mask);
LobbyMessageBytes BuildIconDataMessage(NSpPlayerID recipient, const IconDataBody& body);
LobbyMessageBytes BuildBannerDataMessage(NSpPlayerID recipient, const BannerDataBody& body);
// The text messages of either side (chat, admin and moderator texts, notices, broadcast, banner,
// server address, profile texts, moderation names, new password): the text cut to 255
// characters (and at a NUL), then its NUL.
LobbyMessageBytes BuildLobbyTextMessage(std::int32_t code, NSpPlayerID recipient,
                                        std::string_view macText);

// --- Decoders of a received message (its whole bytes; the length is the span's size) -----------

// The messages without a body: whether the header is whole.
bool DecodeHeaderOnlyMessage(std::span<const std::uint8_t> message);
// A text message: the text as received, at most maxLength characters with its NUL inside the
// message.
std::optional<std::string> DecodeLobbyTextMessage(std::span<const std::uint8_t> message,
                                                  std::size_t maxLength = kMaxLobbyTextLength);
// kNewServerAddressMessage: a text that fits a server address field (at most 15 characters).
std::optional<std::string> DecodeNewServerAddressMessage(std::span<const std::uint8_t> message);
std::optional<HostedGameRecord> DecodeHostedGameMessage(std::span<const std::uint8_t> message);
std::optional<SignOnAcceptedBody> DecodeSignOnAcceptedMessage(
    std::span<const std::uint8_t> message);
std::optional<std::uint32_t> DecodePlayerPointsMessage(std::span<const std::uint8_t> message);
std::optional<ApplicationListBody> DecodeApplicationListMessage(
    std::span<const std::uint8_t> message);
// Refuses a banner id outside kFirstBannerId..kLastBannerId.
std::optional<BannerInfoBody> DecodeBannerInfoMessage(std::span<const std::uint8_t> message);
std::optional<PlayerRankBody> DecodePlayerRankMessage(std::span<const std::uint8_t> message);
std::optional<IconListBody> DecodeIconListMessage(std::span<const std::uint8_t> message);
std::optional<GameNameListBody> DecodeGameNameListMessage(std::span<const std::uint8_t> message);
std::optional<MemberProfileBody> DecodeMemberProfileMessage(std::span<const std::uint8_t> message);
std::optional<GuestProfileBody> DecodeGuestProfileMessage(std::span<const std::uint8_t> message);
std::optional<BackupServerListBody> DecodeBackupServerListMessage(
    std::span<const std::uint8_t> message);
std::optional<std::uint32_t> DecodeRoomMaskMessage(std::span<const std::uint8_t> message);
std::optional<IconDataBody> DecodeIconDataMessage(std::span<const std::uint8_t> message);
std::optional<BannerDataBody> DecodeBannerDataMessage(std::span<const std::uint8_t> message);
// What the server reads from its clients.
std::optional<NSpPlayerID> DecodeProfileRequestMessage(std::span<const std::uint8_t> message);
std::optional<TableReportBody> DecodeTableReportMessage(std::span<const std::uint8_t> message);
std::optional<std::int16_t> DecodeIconRequestMessage(std::span<const std::uint8_t> message);
std::optional<std::int16_t> DecodeBannerRequestMessage(std::span<const std::uint8_t> message);

// NetSprocket's system messages on the lobby game (fields in this machine's order).
std::optional<std::string> DecodeJoinDeniedReason(std::span<const std::uint8_t> message);
std::optional<OSStatus> DecodeNSpErrorCode(std::span<const std::uint8_t> message);
std::optional<NSpPlayerID> DecodePlayerLeftId(std::span<const std::uint8_t> message);
std::optional<GroupEventBody> DecodeGroupEvent(std::span<const std::uint8_t> message);

// --- A message as the client receives it ---------------------------------------------------------

// The decoded body of a received message, by code: nothing (header-only messages, join approved,
// game terminated), a text (text messages, the join-denied reason), a 32-bit value (points, room
// mask), a signed 32-bit value (an error code, the player who left), or a body of above.
using LobbyMessageBody =
    std::variant<std::monostate, std::string, std::uint32_t, std::int32_t, HostedGameRecord,
                 SignOnAcceptedBody, ApplicationListBody, BannerInfoBody, PlayerRankBody,
                 IconListBody, GameNameListBody, MemberProfileBody, GuestProfileBody,
                 BackupServerListBody, IconDataBody, BannerDataBody, GroupEventBody>;

struct ReceivedLobbyMessage {
    std::int32_t code = 0;
    NSpPlayerID from = 0;
    LobbyMessageBody body;
};

enum class LobbyRefusal : std::uint8_t {
    UnknownCode,  // not a code a client handles
    Sender,       // a sender that may not send it
    Malformed,    // does not fit its form
};

// How many received messages were refused, and why.
struct LobbyRefusalCounts {
    std::uint64_t unknownCode = 0;
    std::uint64_t sender = 0;
    std::uint64_t malformed = 0;
    void Count(LobbyRefusal why);
    std::uint64_t Total() const { return unknownCode + sender + malformed; }
};

// A message of the lobby game checked and decoded at a client: the sender against the sender
// table, then the body against its form. A refused message is counted and gives nothing.
std::optional<ReceivedLobbyMessage> DecodeLobbyMessageAtClient(
    std::span<const std::uint8_t> message, const CaptainTest& isCaptain,
    LobbyRefusalCounts& counts);

}  // namespace pallow
