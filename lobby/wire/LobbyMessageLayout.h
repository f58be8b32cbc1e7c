#pragma once
// The layout of the lobby's messages (codes 512..574) and of the records they and the join requests
// carry: every code, each message's length, the sizes and limits of its fields and where they sit.
// Every message begins with NetSprocket's header (in this machine's order, never swapped); offsets
// count from the start of the message, header included. Bodies are big-endian; texts are
// NUL-terminated Mac Roman, the two names of the hosted-game record length-prefixed in fixed
// fields.

#include <cstddef>
#include <cstdint>

#include "platform/NetSprocketLayout.h"

namespace pallow {

// --- Codes -------------------------------------------------------------------------------------

constexpr std::int32_t kFirstLobbyMessage = 512;
constexpr std::int32_t kLastLobbyMessage = 574;

constexpr std::int32_t kRoomChatMessage = 512;
constexpr std::int32_t kHostedGameMessage = 513;
constexpr std::int32_t kHostedGameGoneMessage = 514;
constexpr std::int32_t kKeepAliveMessage = 515;
constexpr std::int32_t kPingMessage = 516;
constexpr std::int32_t kPongMessage = 517;
constexpr std::int32_t kAdminTextMessage = 519;
constexpr std::int32_t kSignOnAcceptedMessage = 525;
constexpr std::int32_t kDisconnectNoticeMessage = 526;
constexpr std::int32_t kAlternateServerMessage = 527;
constexpr std::int32_t kChooseNewPasswordMessage = 528;
constexpr std::int32_t kNewPasswordMessage = 529;
constexpr std::int32_t kPlayerPointsMessage = 531;
constexpr std::int32_t kBroadcastMessage = 536;
constexpr std::int32_t kDisconnectNotice2Message = 537;
constexpr std::int32_t kShowBannerMessage = 538;
constexpr std::int32_t kHideBannerMessage = 539;
constexpr std::int32_t kApplicationListMessage = 540;
constexpr std::int32_t kGhostCheckMessage = 541;
constexpr std::int32_t kGhostReplyMessage = 542;
constexpr std::int32_t kNewServerAddressMessage = 543;
constexpr std::int32_t kBannerInfoMessage = 544;
constexpr std::int32_t kPlayerRankMessage = 547;
constexpr std::int32_t kIconListMessage = 548;
constexpr std::int32_t kGameNameListMessage = 551;
constexpr std::int32_t kProfileRequestMessage = 552;
constexpr std::int32_t kMemberProfileMessage = 553;
constexpr std::int32_t kProfileEmailMessage = 554;
constexpr std::int32_t kProfileWebMessage = 555;
constexpr std::int32_t kProfileNotesMessage = 556;
constexpr std::int32_t kGuestProfileMessage = 557;
constexpr std::int32_t kPrivateChatMessage = 558;
constexpr std::int32_t kKickPlayerMessage = 559;
constexpr std::int32_t kBanPlayerMessage = 560;
constexpr std::int32_t kPromotePlayerMessage = 561;
constexpr std::int32_t kDemotePlayerMessage = 562;
constexpr std::int32_t kPageMessage = 563;
constexpr std::int32_t kModeratorTextMessage = 564;
constexpr std::int32_t kBackupServerListMessage = 565;
constexpr std::int32_t kTableStartReportMessage = 566;
constexpr std::int32_t kTableResultReportMessage = 567;
constexpr std::int32_t kRoomMaskMessage = 571;
constexpr std::int32_t kIconRequestMessage = 572;
// One code, two meanings by direction: a banner request from a client, icon data from the server.
constexpr std::int32_t kBannerRequestMessage = 573;
constexpr std::int32_t kIconDataMessage = 573;
constexpr std::int32_t kBannerDataMessage = 574;
// 518, 520..524, 530, 532..535, 545, 546, 549, 550 and 568..570 are not used.

// Every lobby message goes out registered (reliable, in order).
constexpr std::uint32_t kRegisteredSendFlag = 0x00400000;

// --- Field sizes and limits --------------------------------------------------------------------

// The longest text of a text message (its NUL travels after it).
constexpr std::size_t kMaxLobbyTextLength = 255;
// Applications, icons, game names, profile entries and backup servers a message may list.
constexpr std::size_t kMaxLobbyListCount = 16;
// A socket address as the server sees a client: bytes 4..7 hold the IPv4 address.
constexpr std::size_t kSocketAddressSize = 16;
constexpr std::size_t kSocketAddressIPv4 = 4;
// Dotted IPv4 text in a 16-byte field (15 characters and the NUL).
constexpr std::size_t kDottedAddressField = 16;
constexpr std::size_t kMaxDottedAddressLength = kDottedAddressField - 1;
constexpr std::size_t kApplicationCodeSize = 4;
constexpr std::size_t kBannerLinkField = 128;   // 127 characters and the NUL
constexpr std::size_t kMaxGameNameLength = 31;  // game and application names
constexpr std::size_t kMaxProfileTextLength = 255;
constexpr std::size_t kMaxSeatCount = 4;         // humans and computers of a hosted game
constexpr std::size_t kMaxLogonTextLength = 31;  // logon user names, passwords, player names
// The banners a server may announce.
constexpr std::int16_t kFirstBannerId = 32000;
constexpr std::int16_t kLastBannerId = 32010;

// --- Groups of the lobby game ------------------------------------------------------------------

// The server makes the eight rooms first (their ids above kApplicationGroupBase), then a group per
// application of its table (application k owns kApplicationGroupBase - k) and the fixed groups.
constexpr int kLobbyRoomCount = 8;
// A room holds at most this many players; one more makes it full.
constexpr int kFullRoomPlayers = 40;
constexpr std::int32_t kApplicationGroupBase = -10;
constexpr std::int32_t kBusyGroupId = -26;
constexpr std::int32_t kCaptainsGroupId = -27;
constexpr std::int32_t kAdmiralsGroupId = -28;
constexpr std::int32_t kAcceptPagesGroupId = -29;

// --- Records -----------------------------------------------------------------------------------

// HostedGameRecord: the body of kHostedGameMessage.
constexpr std::size_t kHostedGameRecordSize = 120;
constexpr std::size_t kHostedGameNameField = 33;
constexpr std::size_t kHostedAppNameField = 32;

// LobbyJoinData (signing on to the lobby server) and GameJoinData (joining a peer host): the
// custom data of the join request.
constexpr std::size_t kLobbyJoinDataSize = 28;
constexpr std::size_t kGameJoinDataSize = 16;
constexpr std::size_t kJoinDataMagicSize = 4;

// GameResultEntry, the same layout in memory and on the wire; a report holds four.
constexpr std::size_t kGameResultNameSize = 32;  // 31 characters and the NUL
constexpr int kGameResultEntries = 4;
constexpr std::size_t kGameResultEntryWireSize = 50;
constexpr std::size_t kGameResultReportMemorySize =
    4 + kGameResultEntries * kGameResultEntryWireSize;

namespace lobby {

constexpr std::size_t kInt16Size = 2;
constexpr std::size_t kInt32Size = 4;

// The first field of every body.
constexpr std::size_t kBody = kNSpMessageHeaderSize;

// --- Total lengths, header included ---

// 514, 515, 516, 517, 527, 528, 539, 541, 542, 563.
constexpr std::uint32_t kHeaderOnlyLength = kNSpMessageHeaderSize;
// Text messages: the header, the text and its NUL.
constexpr std::uint32_t kTextLengthBase = kNSpMessageHeaderSize + 1;
constexpr std::uint32_t kHostedGameLength = kBody + kHostedGameRecordSize;
constexpr std::uint32_t kSignOnAcceptedLength = 54;
constexpr std::uint32_t kPlayerPointsLength = 32;
constexpr std::uint32_t kApplicationListLength = 160;
constexpr std::uint32_t kBannerInfoLength = 162;
constexpr std::uint32_t kPlayerRankLength = 34;
constexpr std::uint32_t kIconListLengthBase = 32;  // plus one entry per icon
constexpr std::size_t kIconListEntrySize = 10;
constexpr std::uint32_t kGameNameListLengthBase = 32;  // plus the names and their places
constexpr std::uint32_t kProfileRequestLength = 32;
constexpr std::uint32_t kMemberProfileLengthBase = 36;     // plus the arrays and the four texts
constexpr std::uint32_t kGuestProfileLengthBase = 36;      // plus the address text
constexpr std::uint32_t kBackupServerListLengthBase = 32;  // plus the addresses
constexpr std::uint32_t kTableReportLengthBase = 36;       // plus the entries and the extra data
constexpr std::uint32_t kRoomMaskLength = 32;
constexpr std::uint32_t kIconRequestLength = 30;
constexpr std::uint32_t kBannerRequestLength = 30;
constexpr std::uint32_t kIconDataLengthBase = 34;     // plus the JPEG file
constexpr std::uint32_t kBannerDataLengthBase = 162;  // plus the JPEG file

// --- Offsets ---

// Text messages: the text and its NUL.
constexpr std::size_t kText = kBody;

// kHostedGameMessage: the record.
constexpr std::size_t kHostedGame = kBody;
static_assert(kHostedGameLength == 148);

// kSignOnAcceptedMessage: the client's address as the server sees it, rank (16 bits), points,
// premier-room mask.
constexpr std::size_t kSeenAddress = kBody;
constexpr std::size_t kSignOnRank = kSeenAddress + kSocketAddressSize;
constexpr std::size_t kSignOnPoints = kSignOnRank + kInt16Size;
constexpr std::size_t kSignOnRoomMask = kSignOnPoints + kInt32Size;
static_assert(kSignOnRoomMask + kInt32Size == kSignOnAcceptedLength);

// kPlayerPointsMessage: the points. kRoomMaskMessage: the mask. kProfileRequestMessage: the id.
constexpr std::size_t kPoints = kBody;
constexpr std::size_t kRoomMask = kBody;
constexpr std::size_t kProfileRequestId = kBody;

// kApplicationListMessage: count, sixteen codes, sixteen values the client does not use.
constexpr std::size_t kApplicationCount = kBody;
constexpr std::size_t kApplicationCodes = kApplicationCount + kInt32Size;
constexpr std::size_t kApplicationValues =
    kApplicationCodes + kMaxLobbyListCount * kApplicationCodeSize;
static_assert(kApplicationValues + kMaxLobbyListCount * kInt32Size == kApplicationListLength);

// kBannerInfoMessage and kBannerDataMessage: banner id (16 bits), link text, version, then (data
// only) the JPEG file.
constexpr std::size_t kBannerId = kBody;
constexpr std::size_t kBannerLink = kBannerId + kInt16Size;
constexpr std::size_t kBannerVersion = kBannerLink + kBannerLinkField;
constexpr std::size_t kBannerPicture = kBannerVersion + kInt32Size;
static_assert(kBannerPicture == kBannerInfoLength && kBannerPicture == kBannerDataLengthBase);

// kPlayerRankMessage: rank (16 bits), points.
constexpr std::size_t kRank = kBody;
constexpr std::size_t kRankPoints = kRank + kInt16Size;
static_assert(kRankPoints + kInt32Size == kPlayerRankLength);

// kIconListMessage: count, then per icon its id (16 bits), application code and version.
constexpr std::size_t kIconCount = kBody;
constexpr std::size_t kIconEntries = kIconCount + kInt32Size;
static_assert(kIconEntries == kIconListLengthBase);
static_assert(kInt16Size + kApplicationCodeSize + kInt32Size == kIconListEntrySize);

// kGameNameListMessage: count, the names one after the other, then one place per name.
constexpr std::size_t kGameNameCount = kBody;
constexpr std::size_t kGameNames = kGameNameCount + kInt32Size;

// kMemberProfileMessage and kGuestProfileMessage: player id, count, then (member) four arrays of
// count values and four texts, or (guest) the address text.
constexpr std::size_t kProfilePlayerId = kBody;
constexpr std::size_t kProfileCount = kProfilePlayerId + kInt32Size;
constexpr std::size_t kProfileArrays = kProfileCount + kInt32Size;
constexpr std::size_t kProfileArrayCount = 4;  // rank, points, wins, losses
static_assert(kProfileArrays == kMemberProfileLengthBase);

// kBackupServerListMessage: count, then the addresses one after the other.
constexpr std::size_t kBackupCount = kBody;
constexpr std::size_t kBackupAddresses = kBackupCount + kInt32Size;

// kTableStartReportMessage and kTableResultReportMessage: the extra data's length (0 for a start
// report), the entry count, the entries, then the extra data.
constexpr std::size_t kReportExtraLength = kBody;
constexpr std::size_t kReportCount = kReportExtraLength + kInt32Size;
constexpr std::size_t kReportEntries = kReportCount + kInt32Size;
static_assert(kReportEntries == kTableReportLengthBase);

// kIconRequestMessage and kBannerRequestMessage: the id (16 bits).
constexpr std::size_t kRequestedId = kBody;

// kIconDataMessage: icon id (16 bits), version, the JPEG file.
constexpr std::size_t kIconId = kBody;
constexpr std::size_t kIconVersion = kIconId + kInt16Size;
constexpr std::size_t kIconPicture = kIconVersion + kInt32Size;
static_assert(kIconPicture == kIconDataLengthBase);

// HostedGameRecord, offsets inside the record: address text, port (16 bits), host id, joinable,
// observable, password, game name, humans and computers (16 bits each), public socket address,
// the host's game reference (always sent 0), translated, a reserved byte, application code and
// name.
constexpr std::size_t kRecordAddress = 0;
constexpr std::size_t kRecordPort = kRecordAddress + kDottedAddressField;
constexpr std::size_t kRecordHostId = kRecordPort + kInt16Size;
constexpr std::size_t kRecordJoinable = kRecordHostId + kInt32Size;
constexpr std::size_t kRecordObservable = kRecordJoinable + 1;
constexpr std::size_t kRecordPassword = kRecordObservable + 1;
constexpr std::size_t kRecordGameName = kRecordPassword + 1;
constexpr std::size_t kRecordHumans = kRecordGameName + kHostedGameNameField;
constexpr std::size_t kRecordComputers = kRecordHumans + kInt16Size;
constexpr std::size_t kRecordPublicAddress = kRecordComputers + kInt16Size;
constexpr std::size_t kRecordGameReference = kRecordPublicAddress + kSocketAddressSize;
constexpr std::size_t kRecordTranslated = kRecordGameReference + kInt32Size;
constexpr std::size_t kRecordReserved = kRecordTranslated + 1;
constexpr std::size_t kRecordAppCode = kRecordReserved + 1;
constexpr std::size_t kRecordAppName = kRecordAppCode + kApplicationCodeSize;
static_assert(kRecordHumans == 58 && kRecordPublicAddress == 62 && kRecordAppCode == 84);
static_assert(kRecordAppName + kHostedAppNameField == kHostedGameRecordSize);

// LobbyJoinData: magic, 0, game code, lobby protocol version, program version, 1, 1.
constexpr std::size_t kJoinMagic = 0;
constexpr std::size_t kLobbyJoinGameCode = 8;
constexpr std::size_t kLobbyJoinProtocolVersion = 12;
constexpr std::size_t kLobbyJoinProgramVersion = 16;
constexpr std::size_t kLobbyJoinOnes = 20;
static_assert(kLobbyJoinOnes + 2 * kInt32Size == kLobbyJoinDataSize);

// GameJoinData: magic, 0, program version, 1.
constexpr std::size_t kGameJoinProgramVersion = 8;
constexpr std::size_t kGameJoinOne = 12;
static_assert(kGameJoinOne + kInt32Size == kGameJoinDataSize);

// GameResultEntry: name, score, human flag, reserved byte, three words of 0.
constexpr std::size_t kEntryName = 0;
constexpr std::size_t kEntryScore = kEntryName + kGameResultNameSize;
constexpr std::size_t kEntryHuman = kEntryScore + kInt32Size;
constexpr std::size_t kEntryReserved = kEntryHuman + 1;
constexpr std::size_t kEntryZeros = kEntryReserved + 1;
static_assert(kEntryZeros + 3 * kInt32Size == kGameResultEntryWireSize);

}  // namespace lobby

}  // namespace pallow
