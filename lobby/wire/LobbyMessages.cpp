/*
 * Turns typed lobby values into NetSprocket message bytes and back, and filters what a client
 * receives. Builders cut text and lists to their limits, work out the length, then write the
 * header and a big-endian body. Decoders read the same fields in the same order through a
 * ByteReader, check it once at the end and return nullopt if anything failed.
 * DecodeLobbyMessageAtClient sits on top: it reads the header, picks a decoder by message code,
 * tests the sender and counts each refusal. A change to a field's order or width has to be made in
 * a builder and its decoder together.
 */
#include "lobby/wire/LobbyMessages.h"

#include <algorithm>
#include <set>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "lobby/wire/LobbyText.h"
#include "platform/NetMessageBuilder.h"

namespace pallow {

using namespace lobby;

namespace {

// For messages whose code and addressee say everything; no body follows the header. As in the
// other builders, the same length goes to both the start and the finish call, so the two must be
// kept equal.
LobbyMessageBytes HeaderOnly(std::int32_t code, NSpPlayerID recipient) {
    ByteWriter w = StartNetMessage(code, recipient, kHeaderOnlyLength);
    return FinishNetMessage(w, kHeaderOnlyLength);
}

// One 32-bit big-endian value directly after the header. Signed values come in through a cast that
// keeps their bits, as BuildProfileRequestMessage does.
LobbyMessageBytes Word(std::int32_t code, NSpPlayerID recipient, std::uint32_t value) {
    ByteWriter w = StartNetMessage(code, recipient, kBody + kInt32Size);
    w.PutU32BE(value);
    return FinishNetMessage(w, kBody + kInt32Size);
}

LobbyMessageBytes Short(std::int32_t code, NSpPlayerID recipient, std::int16_t value) {
    ByteWriter w = StartNetMessage(code, recipient, kBody + kInt16Size);
    w.PutI16BE(value);
    return FinishNetMessage(w, kBody + kInt16Size);
}

// Builders silently drop entries past the limit, because GetCount on the receiving side refuses
// the whole message when the count is larger. The clamped count must also drive the length and the
// write loop, not just the count word.
std::size_t ListCount(std::size_t count) { return std::min(count, kMaxLobbyListCount); }

// A count of the message that must not exceed its list's limit.
std::uint32_t GetCount(ByteReader& r) {
    const std::uint32_t count = r.U32BE();
    if (count > kMaxLobbyListCount) r.Fail();
    // A failed count comes back as 0, so callers can size a vector or run a loop with it before
    // they look at the reader's state.
    return r.ok() ? count : 0;
}

// A text in a fixed field that needs its NUL inside the field.
std::string GetFieldText(ByteReader& r, std::size_t field) {
    std::string text = r.TerminatedString(field);
    // Text that fills the whole field left no room for its NUL. In a field of 8 bytes, 7
    // characters pass and 8 fail.
    if (text.size() >= field) r.Fail();
    return text;
}

ApplicationCode GetCode(ByteReader& r) {
    ApplicationCode code{};
    const std::span<const std::uint8_t> bytes = r.Bytes(code.size());
    // When no bytes came back the code stays zero-filled. That value is not a result: the caller
    // still has to pass through IfRead.
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), code.begin());
    return code;
}

// Takes everything after the fields already read, so it has to be the last read of a message. The
// bytes are copied into a vector, which lets the body outlive the message buffer. An empty
// remainder gives an empty vector and is not a failure.
std::vector<std::uint8_t> GetRest(ByteReader& r) {
    const std::span<const std::uint8_t> rest = r.Rest();
    return {rest.begin(), rest.end()};
}

// Both ends of the range are allowed. An ID outside it marks the reader as failed but is still
// returned, so the value means nothing until IfRead has accepted it.
std::int16_t GetBannerId(ByteReader& r) {
    const std::int16_t id = r.I16BE();
    if (id < kFirstBannerId || id > kLastBannerId) r.Fail();
    return id;
}

// The one place where a decoder's reads become a result. Decoders read all their fields without
// testing each one and rely on the reader remembering a failure, so a decoder that returned its
// body directly would hand out half-read values.
template <typename T>
std::optional<T> IfRead(const ByteReader& r, T value) {
    if (!r.ok()) return std::nullopt;
    return value;
}

// Shared by the start and result reports, which differ in code and in the extra bytes. The layout
// is extra length, entry count, entries, extra bytes, which is the order DecodeTableReportMessage
// reads. The length word is passed apart from the bytes, so the caller has to keep the two in
// step.
LobbyMessageBytes ReportMessage(std::int32_t code, const GameResultReport& report,
                                std::uint32_t extraLengthWord,
                                std::span<const std::uint8_t> extra) {
    // One count serves the length, the count word and the loop. With 3 entries and 10 extra bytes
    // the length is the base plus 3 entry sizes plus 10.
    const std::size_t count = ReportedEntryCount(report);
    const std::size_t length =
        kTableReportLengthBase + count * kGameResultEntryWireSize + extra.size();
    ByteWriter w = StartNetMessage(code, kHostOnlyId, length);
    w.PutU32BE(extraLengthWord);
    w.PutU32BE(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) PutGameResultEntry(w, report.entries[i]);
    w.PutBytes(extra);
    return FinishNetMessage(w, length);
}

}  // namespace

// --- Builders ------------------------------------------------------------------------------------

LobbyMessageBytes BuildLobbyTextMessage(std::int32_t code, NSpPlayerID recipient,
                                        std::string_view macText) {
    // The cut comes before the length is computed, so the length matches the text that is really
    // written. No 1 is added for the terminator, unlike in BuildGuestProfileMessage, so
    // kTextLengthBase has to include it.
    const std::string_view text = FirstField(macText, kMaxLobbyTextLength);
    const std::size_t length = kTextLengthBase + text.size();
    ByteWriter w = StartNetMessage(code, recipient, length);
    w.PutPackedTerminatedString(text, kMaxLobbyTextLength);
    return FinishNetMessage(w, length);
}

// The room's group ID takes the recipient's place in the header, so a single message is addressed
// to the whole group.
LobbyMessageBytes BuildRoomChatMessage(NSpGroupID room, std::string_view macText) {
    return BuildLobbyTextMessage(kRoomChatMessage, room, macText);
}

LobbyMessageBytes BuildHostedGameMessage(NSpPlayerID recipient, const HostedGameRecord& record) {
    ByteWriter w = StartNetMessage(kHostedGameMessage, recipient, kHostedGameLength);
    PutHostedGameRecord(w, record);
    return FinishNetMessage(w, kHostedGameLength);
}

LobbyMessageBytes BuildHostedGameGoneMessage(NSpGroupID room) {
    return HeaderOnly(kHostedGameGoneMessage, room);
}

LobbyMessageBytes BuildKeepAliveMessage() { return HeaderOnly(kKeepAliveMessage, kHostOnlyId); }

LobbyMessageBytes BuildPongMessage(NSpPlayerID pinger) { return HeaderOnly(kPongMessage, pinger); }

LobbyMessageBytes BuildAdminTextMessage(std::string_view macText) {
    return BuildLobbyTextMessage(kAdminTextMessage, kHostOnlyId, macText);
}

LobbyMessageBytes BuildNewPasswordMessage(std::string_view macPassword) {
    return BuildLobbyTextMessage(kNewPasswordMessage, kHostOnlyId, macPassword);
}

LobbyMessageBytes BuildGhostReplyMessage() { return HeaderOnly(kGhostReplyMessage, kHostOnlyId); }

// Rank is 16 bits and points are 32 bits, both signed. DecodePlayerRankMessage depends on this
// order and these widths.
LobbyMessageBytes BuildPlayerRankMessage(NSpPlayerID recipient, const PlayerRankBody& rank) {
    ByteWriter w = StartNetMessage(kPlayerRankMessage, recipient, kPlayerRankLength);
    w.PutI16BE(rank.rank);
    w.PutI32BE(rank.points);
    return FinishNetMessage(w, kPlayerRankLength);
}

// The message goes to the host, so the player asked about travels in the body. The cast keeps the
// bit pattern: an ID of -2 is written as 0xFFFFFFFE, and DecodeProfileRequestMessage reads it back
// as -2.
LobbyMessageBytes BuildProfileRequestMessage(NSpPlayerID player) {
    return Word(kProfileRequestMessage, kHostOnlyId, static_cast<std::uint32_t>(player));
}

LobbyMessageBytes BuildProfileEmailMessage(std::string_view macText) {
    return BuildLobbyTextMessage(kProfileEmailMessage, kHostOnlyId, macText);
}

LobbyMessageBytes BuildProfileWebMessage(std::string_view macText) {
    return BuildLobbyTextMessage(kProfileWebMessage, kHostOnlyId, macText);
}

LobbyMessageBytes BuildProfileNotesMessage(std::string_view macText) {
    return BuildLobbyTextMessage(kProfileNotesMessage, kHostOnlyId, macText);
}

// The player is the addressee here, not part of the body; compare BuildProfileRequestMessage.
LobbyMessageBytes BuildPrivateChatMessage(NSpPlayerID player, std::string_view macText) {
    return BuildLobbyTextMessage(kPrivateChatMessage, player, macText);
}

// The player is named by text, not by ID, and the host is the addressee. The ban, promote and
// demote messages below work the same way, so a name longer than the lobby text limit would arrive
// cut.
LobbyMessageBytes BuildKickPlayerMessage(std::string_view macName) {
    return BuildLobbyTextMessage(kKickPlayerMessage, kHostOnlyId, macName);
}

LobbyMessageBytes BuildBanPlayerMessage(std::string_view macName) {
    return BuildLobbyTextMessage(kBanPlayerMessage, kHostOnlyId, macName);
}

LobbyMessageBytes BuildPromotePlayerMessage(std::string_view macName) {
    return BuildLobbyTextMessage(kPromotePlayerMessage, kHostOnlyId, macName);
}

LobbyMessageBytes BuildDemotePlayerMessage(std::string_view macName) {
    return BuildLobbyTextMessage(kDemotePlayerMessage, kHostOnlyId, macName);
}

LobbyMessageBytes BuildPageMessage(NSpPlayerID player) { return HeaderOnly(kPageMessage, player); }

LobbyMessageBytes BuildModeratorTextMessage(std::string_view macText) {
    return BuildLobbyTextMessage(kModeratorTextMessage, kHostOnlyId, macText);
}

// A start report carries no extra bytes, so its length word is 0. It keeps the word all the same,
// which lets one decoder read both kinds of report.
LobbyMessageBytes BuildTableStartReportMessage(const GameResultReport& report) {
    return ReportMessage(kTableStartReportMessage, report, 0, {});
}

// The size of the extra bytes goes ahead of the entries, because the receiver needs it to know how
// many bytes to take after them.
LobbyMessageBytes BuildTableResultReportMessage(const GameResultReport& report,
                                                std::span<const std::uint8_t> extra) {
    return ReportMessage(kTableResultReportMessage, report,
                         static_cast<std::uint32_t>(extra.size()), extra);
}

LobbyMessageBytes BuildIconRequestMessage(std::int16_t iconId) {
    return Short(kIconRequestMessage, kHostOnlyId, iconId);
}

// The ID is written as given. DecodeBannerRequestMessage refuses one outside the banner range, so
// callers should pass only IDs within it.
LobbyMessageBytes BuildBannerRequestMessage(std::int16_t bannerId) {
    return Short(kBannerRequestMessage, kHostOnlyId, bannerId);
}

LobbyMessageBytes BuildPingMessage(NSpPlayerID recipient) {
    return HeaderOnly(kPingMessage, recipient);
}

LobbyMessageBytes BuildSignOnAcceptedMessage(NSpPlayerID recipient,
                                             const SignOnAcceptedBody& body) {
    ByteWriter w = StartNetMessage(kSignOnAcceptedMessage, recipient, kSignOnAcceptedLength);
    // The address is copied byte for byte, with no change of byte order; only the numbers after it
    // are written big-endian.
    w.PutBytes(body.seenAddress);
    w.PutI16BE(body.rank);
    w.PutI32BE(body.points);
    w.PutU32BE(body.premierRoomMask);
    return FinishNetMessage(w, kSignOnAcceptedLength);
}

LobbyMessageBytes BuildAlternateServerMessage(NSpPlayerID recipient) {
    return HeaderOnly(kAlternateServerMessage, recipient);
}

LobbyMessageBytes BuildChooseNewPasswordMessage(NSpPlayerID recipient) {
    return HeaderOnly(kChooseNewPasswordMessage, recipient);
}

LobbyMessageBytes BuildPlayerPointsMessage(NSpPlayerID recipient, std::uint32_t points) {
    return Word(kPlayerPointsMessage, recipient, points);
}

LobbyMessageBytes BuildHideBannerMessage(NSpPlayerID recipient) {
    return HeaderOnly(kHideBannerMessage, recipient);
}

LobbyMessageBytes BuildApplicationListMessage(NSpPlayerID recipient,
                                              const ApplicationListBody& body) {
    ByteWriter w = StartNetMessage(kApplicationListMessage, recipient, kApplicationListLength);
    // Only the count word is clamped. All codes and values are written whatever the count is,
    // which is what keeps this message at a fixed length.
    w.PutU32BE(static_cast<std::uint32_t>(ListCount(body.count)));
    for (const ApplicationCode& code : body.codes) w.PutBytes(code);
    for (std::uint32_t value : body.values) w.PutU32BE(value);
    return FinishNetMessage(w, kApplicationListLength);
}

LobbyMessageBytes BuildGhostCheckMessage(NSpPlayerID recipient) {
    return HeaderOnly(kGhostCheckMessage, recipient);
}

LobbyMessageBytes BuildBannerInfoMessage(NSpPlayerID recipient, const BannerInfoBody& body) {
    ByteWriter w = StartNetMessage(kBannerInfoMessage, recipient, kBannerInfoLength);
    w.PutI16BE(body.bannerId);
    // The link is cut to one byte less than its field so that a NUL always fits. Without that,
    // GetFieldText would refuse a link that fills the field.
    w.PutTerminatedString(FirstField(body.link, kBannerLinkField - 1), kBannerLinkField);
    w.PutU32BE(body.version);
    return FinishNetMessage(w, kBannerInfoLength);
}

LobbyMessageBytes BuildIconListMessage(NSpPlayerID recipient, const IconListBody& icons) {
    const std::size_t count = ListCount(icons.size());
    // Every entry has the same size, so the length is known before writing. kIconListEntrySize has
    // to equal the ID, code and version written in the loop; adding a field means changing both.
    const std::size_t length = kIconListLengthBase + count * kIconListEntrySize;
    ByteWriter w = StartNetMessage(kIconListMessage, recipient, length);
    w.PutU32BE(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        w.PutI16BE(icons[i].iconId);
        w.PutBytes(icons[i].applicationCode);
        w.PutU32BE(icons[i].version);
    }
    return FinishNetMessage(w, length);
}

LobbyMessageBytes BuildGameNameListMessage(NSpPlayerID recipient, const GameNameListBody& body) {
    const std::size_t count = ListCount(body.names.size());
    // Names vary in length, so the lists are written to a scratch writer first and measured. Only
    // then can the message be started with its final length.
    ByteWriter w;
    for (std::size_t i = 0; i < count; ++i)
        w.PutPackedTerminatedString(FirstField(body.names[i], kMaxGameNameLength),
                                    kMaxGameNameLength);
    // The places follow after all the names, one per name. Missing ones become 0, and extra ones
    // are ignored: three names with places {2} send 2, 0, 0.
    for (std::size_t i = 0; i < count; ++i) w.PutU32BE(i < body.places.size() ? body.places[i] : 0);
    const std::size_t length = kGameNameListLengthBase + w.size();
    ByteWriter m = StartNetMessage(kGameNameListMessage, recipient, length);
    m.PutU32BE(static_cast<std::uint32_t>(count));
    m.PutBytes(w.bytes());
    return FinishNetMessage(m, length);
}

LobbyMessageBytes BuildMemberProfileMessage(NSpPlayerID recipient, const MemberProfileBody& body) {
    // The ranks set the length of all four lists. With 5 ranks and 3 wins, the last two wins are
    // sent as 0; with 7 points, the last two are dropped.
    const std::size_t count = ListCount(body.ranks.size());
    ByteWriter w;
    w.PutI32BE(body.playerId);
    w.PutU32BE(static_cast<std::uint32_t>(count));
    // The values go out list by list, not rank by rank: all ranks, then all points, wins and
    // losses. DecodeMemberProfileMessage walks the same four lists in the same order.
    for (const std::vector<std::uint32_t>* values :
         {&body.ranks, &body.points, &body.wins, &body.losses}) {
        for (std::size_t i = 0; i < count; ++i) w.PutU32BE(i < values->size() ? (*values)[i] : 0);
    }
    w.PutPackedTerminatedString(FirstField(body.email, kMaxProfileTextLength),
                                kMaxProfileTextLength);
    w.PutPackedTerminatedString(FirstField(body.homePage, kMaxProfileTextLength),
                                kMaxProfileTextLength);
    w.PutPackedTerminatedString(FirstField(body.notes, kMaxProfileTextLength),
                                kMaxProfileTextLength);
    w.PutPackedTerminatedString(FirstField(body.address, kMaxDottedAddressLength),
                                kMaxDottedAddressLength);
    // The scratch writer already holds the player ID and the count, so the length starts from the
    // bare kBody. The name and backup lists write their count separately and start from a larger
    // base.
    const std::size_t length = kBody + w.size();
    ByteWriter m = StartNetMessage(kMemberProfileMessage, recipient, length);
    m.PutBytes(w.bytes());
    return FinishNetMessage(m, length);
}

LobbyMessageBytes BuildGuestProfileMessage(NSpPlayerID recipient, const GuestProfileBody& body) {
    const std::string_view address = FirstField(body.address, kMaxDottedAddressLength);
    // The added 1 is the terminator that follows the address.
    const std::size_t length = kGuestProfileLengthBase + address.size() + 1;
    ByteWriter w = StartNetMessage(kGuestProfileMessage, recipient, length);
    w.PutI32BE(body.playerId);
    w.PutU32BE(static_cast<std::uint32_t>(ListCount(body.count)));
    w.PutPackedTerminatedString(address, kMaxDottedAddressLength);
    return FinishNetMessage(w, length);
}

LobbyMessageBytes BuildBackupServerListMessage(NSpPlayerID recipient,
                                               const BackupServerListBody& addresses) {
    const std::size_t count = ListCount(addresses.size());
    ByteWriter w;
    // Addresses are packed one after another with no index, so the receiver finds each one only by
    // reading those before it.
    for (std::size_t i = 0; i < count; ++i)
        w.PutPackedTerminatedString(FirstField(addresses[i], kMaxDottedAddressLength),
                                    kMaxDottedAddressLength);
    const std::size_t length = kBackupServerListLengthBase + w.size();
    ByteWriter m = StartNetMessage(kBackupServerListMessage, recipient, length);
    m.PutU32BE(static_cast<std::uint32_t>(count));
    m.PutBytes(w.bytes());
    return FinishNetMessage(m, length);
}

LobbyMessageBytes BuildRoomMaskMessage(NSpPlayerID recipient, std::uint32_t mask) {
    return Word(kRoomMaskMessage, recipient, mask);
}

LobbyMessageBytes BuildIconDataMessage(NSpPlayerID recipient, const IconDataBody& body) {
    // No length word is sent for the picture. The receiver takes all bytes after the version, so
    // nothing may be written after the JPEG data.
    const std::size_t length = kIconDataLengthBase + body.jpeg.size();
    ByteWriter w = StartNetMessage(kIconDataMessage, recipient, length);
    w.PutI16BE(body.iconId);
    w.PutU32BE(body.version);
    w.PutBytes(body.jpeg);
    return FinishNetMessage(w, length);
}

LobbyMessageBytes BuildBannerDataMessage(NSpPlayerID recipient, const BannerDataBody& body) {
    const std::size_t length = kBannerDataLengthBase + body.jpeg.size();
    ByteWriter w = StartNetMessage(kBannerDataMessage, recipient, length);
    w.PutI16BE(body.bannerId);
    // The link field is fixed in size even for a short link, so the version and the picture start
    // at fixed offsets.
    w.PutTerminatedString(FirstField(body.link, kBannerLinkField - 1), kBannerLinkField);
    w.PutU32BE(body.version);
    w.PutBytes(body.jpeg);
    return FinishNetMessage(w, length);
}

// --- Decoders ------------------------------------------------------------------------------------

bool DecodeHeaderOnlyMessage(std::span<const std::uint8_t> message) {
    // Extra bytes after the header are accepted; only a message shorter than the header fails.
    return message.size() >= kHeaderOnlyLength;
}

std::optional<std::string> DecodeLobbyTextMessage(std::span<const std::uint8_t> m,
                                                  std::size_t maxLength) {
    ByteReader r(m, kText);
    // The caller's limit can only tighten the lobby limit. Asking for more than
    // kMaxLobbyTextLength still gives kMaxLobbyTextLength.
    std::string text = r.PackedTerminatedString(std::min(maxLength, kMaxLobbyTextLength));
    return IfRead(r, std::move(text));
}

std::optional<std::string> DecodeNewServerAddressMessage(std::span<const std::uint8_t> m) {
    return DecodeLobbyTextMessage(m, kMaxDottedAddressLength);
}

std::optional<HostedGameRecord> DecodeHostedGameMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kHostedGame);
    HostedGameRecord record = GetHostedGameRecord(r);
    return IfRead(r, std::move(record));
}

std::optional<SignOnAcceptedBody> DecodeSignOnAcceptedMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kSeenAddress);
    SignOnAcceptedBody body;
    const std::span<const std::uint8_t> seen = r.Bytes(kSocketAddressSize);
    // The copy needs seenAddress to hold at least kSocketAddressSize bytes. On a short message it
    // is skipped, and IfRead then discards the body.
    if (!seen.empty()) std::copy(seen.begin(), seen.end(), body.seenAddress.begin());
    body.rank = r.I16BE();
    body.points = r.I32BE();
    body.premierRoomMask = r.U32BE();
    return IfRead(r, body);
}

std::optional<std::uint32_t> DecodePlayerPointsMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kPoints);
    const std::uint32_t points = r.U32BE();
    return IfRead(r, points);
}

std::optional<ApplicationListBody> DecodeApplicationListMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kApplicationCount);
    ApplicationListBody body;
    body.count = GetCount(r);
    // Both arrays are read in full even when the count is lower, mirroring the builder. Stopping
    // at the count would leave the reader at the wrong offset for the values.
    for (ApplicationCode& code : body.codes) code = GetCode(r);
    for (std::uint32_t& value : body.values) value = r.U32BE();
    return IfRead(r, body);
}

std::optional<BannerInfoBody> DecodeBannerInfoMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kBannerId);
    BannerInfoBody body;
    body.bannerId = GetBannerId(r);
    body.link = GetFieldText(r, kBannerLinkField);
    body.version = r.U32BE();
    return IfRead(r, std::move(body));
}

std::optional<PlayerRankBody> DecodePlayerRankMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kRank);
    PlayerRankBody body;
    body.rank = r.I16BE();
    body.points = r.I32BE();
    return IfRead(r, body);
}

std::optional<IconListBody> DecodeIconListMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kIconCount);
    // The list is sized from the checked count, so a huge count on the wire cannot cause a huge
    // allocation; a refused count gives an empty list.
    IconListBody icons(GetCount(r));
    for (IconListEntry& icon : icons) {
        icon.iconId = r.I16BE();
        icon.applicationCode = GetCode(r);
        icon.version = r.U32BE();
    }
    return IfRead(r, std::move(icons));
}

std::optional<GameNameListBody> DecodeGameNameListMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kGameNameCount);
    const std::uint32_t count = GetCount(r);
    GameNameListBody body;
    for (std::uint32_t i = 0; i < count; ++i)
        body.names.push_back(r.PackedTerminatedString(kMaxGameNameLength));
    // Remembers the nonzero places seen so far. Zeros may repeat, since the builder fills missing
    // places with them: 3, 0, 0, 1 passes, while 3, 0, 0, 3 fails at the second 3.
    std::set<std::uint32_t> taken;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t place = r.U32BE();
        // A place indexes the profile's list: 1..16, each once.
        if (place > kMaxLobbyListCount || (place != 0 && !taken.insert(place).second)) r.Fail();
        body.places.push_back(place);
    }
    return IfRead(r, std::move(body));
}

std::optional<MemberProfileBody> DecodeMemberProfileMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kProfilePlayerId);
    MemberProfileBody body;
    body.playerId = r.I32BE();
    const std::uint32_t count = GetCount(r);
    // On success all four lists have exactly count elements, so one index works across them. The
    // loop stops at the first failed read, and IfRead then drops the partial lists.
    for (std::vector<std::uint32_t>* values :
         {&body.ranks, &body.points, &body.wins, &body.losses}) {
        for (std::uint32_t i = 0; i < count && r.ok(); ++i) values->push_back(r.U32BE());
    }
    body.email = r.PackedTerminatedString(kMaxProfileTextLength);
    body.homePage = r.PackedTerminatedString(kMaxProfileTextLength);
    body.notes = r.PackedTerminatedString(kMaxProfileTextLength);
    body.address = r.PackedTerminatedString(kMaxDottedAddressLength);
    return IfRead(r, std::move(body));
}

std::optional<GuestProfileBody> DecodeGuestProfileMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kProfilePlayerId);
    GuestProfileBody body;
    body.playerId = r.I32BE();
    body.count = GetCount(r);
    body.address = r.PackedTerminatedString(kMaxDottedAddressLength);
    return IfRead(r, std::move(body));
}

std::optional<BackupServerListBody> DecodeBackupServerListMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kBackupCount);
    const std::uint32_t count = GetCount(r);
    BackupServerListBody addresses;
    for (std::uint32_t i = 0; i < count; ++i)
        addresses.push_back(r.PackedTerminatedString(kMaxDottedAddressLength));
    return IfRead(r, std::move(addresses));
}

std::optional<std::uint32_t> DecodeRoomMaskMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kRoomMask);
    const std::uint32_t mask = r.U32BE();
    return IfRead(r, mask);
}

std::optional<IconDataBody> DecodeIconDataMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kIconId);
    IconDataBody body;
    body.iconId = r.I16BE();
    body.version = r.U32BE();
    // What remains is taken as the picture without looking at its contents, so the body may hold
    // no bytes or bytes that are not a JPEG.
    body.jpeg = GetRest(r);
    return IfRead(r, std::move(body));
}

std::optional<BannerDataBody> DecodeBannerDataMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kBannerId);
    BannerDataBody body;
    body.bannerId = GetBannerId(r);
    body.link = GetFieldText(r, kBannerLinkField);
    body.version = r.U32BE();
    body.jpeg = GetRest(r);
    return IfRead(r, std::move(body));
}

std::optional<NSpPlayerID> DecodeProfileRequestMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kProfileRequestId);
    const NSpPlayerID id = r.I32BE();
    return IfRead(r, id);
}

std::optional<TableReportBody> DecodeTableReportMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kReportExtraLength);
    const std::uint32_t extraLength = r.U32BE();
    const std::uint32_t count = r.U32BE();
    // The entries live in an array of fixed size, so the count has to fit it. A report with no
    // entries is refused as well.
    if (count < 1 || count > static_cast<std::uint32_t>(kGameResultEntries)) r.Fail();
    TableReportBody body;
    body.report.count = r.ok() ? static_cast<std::int32_t>(count) : 0;
    // The test of the reader guards the array too. The local count keeps its refused value, say
    // 1000, and only the failed reader keeps the loop from running past the entries.
    for (std::uint32_t i = 0; i < count && r.ok(); ++i)
        body.report.entries[i] = GetGameResultEntry(r);
    // The length was read first, but its bytes come last, after the entries. They are copied so
    // that the body does not point into the message.
    const std::span<const std::uint8_t> extra = r.Bytes(extraLength);
    body.extra.assign(extra.begin(), extra.end());
    return IfRead(r, std::move(body));
}

std::optional<std::int16_t> DecodeIconRequestMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kRequestedId);
    const std::int16_t id = r.I16BE();
    return IfRead(r, id);
}

std::optional<std::int16_t> DecodeBannerRequestMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, kRequestedId);
    const std::int16_t id = GetBannerId(r);
    return IfRead(r, id);
}

std::optional<std::string> DecodeJoinDeniedReason(std::span<const std::uint8_t> m) {
    ByteReader r(m, kNSpJoinDeniedReason);
    // This text comes in NetSprocket's own form, a Pascal string with its length in front, not the
    // NUL-terminated form of the lobby's messages. It is cut to the lobby limit, so a long reason
    // is shortened and not refused. The final copy matters because FirstField views a local
    // string.
    const std::string reason = r.PascalString(kNSpStr255Size);
    return IfRead(r, std::string(FirstField(reason, kMaxLobbyTextLength)));
}

std::optional<OSStatus> DecodeNSpErrorCode(std::span<const std::uint8_t> m) {
    ByteReader r(m, kNSpErrorCode);
    // NetSprocket's own notices are read in the machine's native byte order, as are the two
    // decoders below. The lobby's messages are big-endian; mixing the two readers up would swap
    // the bytes on a little-endian machine.
    const OSStatus code = r.I32(std::endian::native);
    return IfRead(r, code);
}

std::optional<NSpPlayerID> DecodePlayerLeftId(std::span<const std::uint8_t> m) {
    ByteReader r(m, kNSpPlayerLeftId);
    const NSpPlayerID id = r.I32(std::endian::native);
    return IfRead(r, id);
}

std::optional<GroupEventBody> DecodeGroupEvent(std::span<const std::uint8_t> m) {
    ByteReader r(m, kNSpGroupEventGroup);
    GroupEventBody body;
    body.group = r.I32(std::endian::native);
    body.player = r.I32(std::endian::native);
    return IfRead(r, body);
}

// --- At the client ---------------------------------------------------------------------------

void LobbyRefusalCounts::Count(LobbyRefusal why) {
    // Without a default case, the compiler can warn when a new LobbyRefusal has no counter here.
    switch (why) {
        case LobbyRefusal::UnknownCode:
            ++unknownCode;
            break;
        case LobbyRefusal::Sender:
            ++sender;
            break;
        case LobbyRefusal::Malformed:
            ++malformed;
            break;
    }
}

namespace {

// Wraps any decoder's result in the common body type and passes a failure through. Player points
// and the room mask both arrive as a plain 32-bit number, so a receiver has to use the message
// code to tell what a body means.
template <typename T>
std::optional<LobbyMessageBody> Body(std::optional<T> decoded) {
    if (!decoded) return std::nullopt;
    return LobbyMessageBody(std::move(*decoded));
}

std::optional<LobbyMessageBody> HeaderOnlyBody(std::span<const std::uint8_t> m) {
    if (!DecodeHeaderOnlyMessage(m)) return std::nullopt;
    // An empty body still counts as success. Returning nullopt here would make the caller refuse
    // the message as malformed.
    return LobbyMessageBody();
}

// The body of a code a client takes; none when it does not fit. Codes a client never takes do not
// reach here.
std::optional<LobbyMessageBody> DecodeBodyAtClient(std::int32_t code,
                                                   std::span<const std::uint8_t> m) {
    switch (code) {
        case kNSpJoinApproved:
        case kNSpGameTerminated:
        case kHostedGameGoneMessage:
        case kPingMessage:
        case kPongMessage:
        case kAlternateServerMessage:
        case kChooseNewPasswordMessage:
        case kHideBannerMessage:
        case kGhostCheckMessage:
        case kPageMessage:
            return HeaderOnlyBody(m);
        case kNSpJoinDenied:
            return Body(DecodeJoinDeniedReason(m));
        case kNSpError:
            return Body(DecodeNSpErrorCode(m));
        case kNSpPlayerLeft:
            return Body(DecodePlayerLeftId(m));
        case kNSpPlayerAddedToGroup:
        case kNSpPlayerRemovedFromGroup:
            return Body(DecodeGroupEvent(m));
        // These codes share one text body and the general text limit. The new server address below
        // has its own case because its limit is that of a dotted address.
        case kRoomChatMessage:
        case kAdminTextMessage:
        case kDisconnectNoticeMessage:
        case kBroadcastMessage:
        case kDisconnectNotice2Message:
        case kShowBannerMessage:
        case kPrivateChatMessage:
            return Body(DecodeLobbyTextMessage(m));
        case kNewServerAddressMessage:
            return Body(DecodeNewServerAddressMessage(m));
        case kHostedGameMessage:
            return Body(DecodeHostedGameMessage(m));
        case kSignOnAcceptedMessage:
            return Body(DecodeSignOnAcceptedMessage(m));
        case kPlayerPointsMessage:
            return Body(DecodePlayerPointsMessage(m));
        case kApplicationListMessage:
            return Body(DecodeApplicationListMessage(m));
        case kBannerInfoMessage:
            return Body(DecodeBannerInfoMessage(m));
        case kPlayerRankMessage:
            return Body(DecodePlayerRankMessage(m));
        case kIconListMessage:
            return Body(DecodeIconListMessage(m));
        case kGameNameListMessage:
            return Body(DecodeGameNameListMessage(m));
        case kMemberProfileMessage:
            return Body(DecodeMemberProfileMessage(m));
        case kGuestProfileMessage:
            return Body(DecodeGuestProfileMessage(m));
        case kBackupServerListMessage:
            return Body(DecodeBackupServerListMessage(m));
        case kRoomMaskMessage:
            return Body(DecodeRoomMaskMessage(m));
        case kIconDataMessage:
            return Body(DecodeIconDataMessage(m));
        case kBannerDataMessage:
            return Body(DecodeBannerDataMessage(m));
        // The caller counts this as Malformed, not as UnknownCode. A new code that the rules let
        // through to clients therefore also needs a case here, or its messages are all refused.
        default:
            return std::nullopt;
    }
}

// Codes listed here skip both the rule lookup and the sender test in DecodeLobbyMessageAtClient. A
// code added here also needs a case in DecodeBodyAtClient.
bool IsClientSystemMessage(std::int32_t code) {
    switch (code) {
        case kNSpJoinApproved:
        case kNSpJoinDenied:
        case kNSpPlayerLeft:
        case kNSpGameTerminated:
        case kNSpError:
        case kNSpPlayerAddedToGroup:
        case kNSpPlayerRemovedFromGroup:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Checks run in order: size, code, body, sender. The first one that fails ends the work and raises
// exactly one counter; an accepted message raises none.
std::optional<ReceivedLobbyMessage> DecodeLobbyMessageAtClient(
    std::span<const std::uint8_t> message, const CaptainTest& isCaptain,
    LobbyRefusalCounts& counts) {
    const auto refuse = [&counts](LobbyRefusal why) -> std::optional<ReceivedLobbyMessage> {
        counts.Count(why);
        return std::nullopt;
    };
    // Has to come before LoadMessageHeader, which needs a complete header to read.
    if (message.size() < kNSpMessageHeaderSize) return refuse(LobbyRefusal::Malformed);
    const NSpMessageHeader header = LoadMessageHeader(message);
    ReceivedLobbyMessage received;
    received.code = header.what;
    received.from = header.from;
    // NetSprocket's own notices come from the layer itself: a player's message can never carry
    // their codes.
    const bool system = IsClientSystemMessage(received.code);
    // Codes that nobody may send to a client stop here, before their body is looked at.
    if (!system && LobbyCodeRuleOf(received.code).toClient == LobbySenders::Nobody)
        return refuse(LobbyRefusal::UnknownCode);
    // Decoding comes before the sender test, so a message that is both misshapen and from the
    // wrong sender counts as Malformed. It also means IsAllowedLobbySender, which is given the raw
    // bytes, sees only messages whose body could be decoded.
    std::optional<LobbyMessageBody> body = DecodeBodyAtClient(received.code, message);
    if (!body) return refuse(LobbyRefusal::Malformed);
    if (!system && !IsAllowedLobbySender(received.code, message, received.from, isCaptain))
        return refuse(LobbyRefusal::Sender);
    received.body = std::move(*body);
    return received;
}

}  // namespace pallow
