/*
 * Turns the moves, chat, player tables and pictures of a network game into byte messages and reads
 * them back. A builder opens a ByteWriter with StartNetMessage, puts the body fields in wire order
 * and closes with FinishNetMessage, giving both calls the same length. The matching decoder reads
 * the fields in that same order, so a layout change has to be made on both sides. Short reads
 * collect in the ByteReader and are tested before a body is returned. The decoders do not look at
 * the message code, so the caller picks the fitting one; IsAcceptableSender separately judges who
 * may send it.
 */
#include "net/wire/PeerMessages.h"

#include <algorithm>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "net/wire/WireText.h"
#include "platform/NetMessageBuilder.h"

namespace pallow {

using peer::kContentIdCount;
using peer::kInt32Size;
using peer::kSeats;

namespace {

MessageBytes HeaderOnly(std::int32_t code, NSpPlayerID recipient, std::size_t length) {
    ByteWriter w = StartNetMessage(code, recipient, length);
    return FinishNetMessage(w, length);
}

// A Windows-1252 text as a Mac Roman length-prefixed string filling its field.
void PutMacField(ByteWriter& w, std::size_t field, std::string_view text) {
    // Cuts at the first NUL. Without one, find gives npos, the largest size_t, and min falls back
    // to the whole size: "AB\0C" becomes "AB", while "ABC" stays as it is.
    std::string mac(text.substr(0, std::min(text.find('\0'), text.size())));
    WindowsToMacRoman(mac);
    w.PutPascalString(mac, field);
}

// A length-prefixed field; one whose length byte claims more than the field holds fails the read.
std::string GetField(ByteReader& r, std::size_t field) {
    return r.PascalString(field, Overlong::Fail);
}

// For names and initials, which are kept in Windows-1252 in memory. Puppet and location names are
// read with GetField instead and stay in Mac Roman.
std::string GetNameField(ByteReader& r, std::size_t field) {
    std::string text = GetField(r, field);
    MacRomanToWindows(text);
    return text;
}

// Whether the message holds every byte of its form up to `length`, after the fields were read.
bool Complete(ByteReader& r, std::size_t length) {
    // The seek serves as the length test, and ok() also reports any failure of the earlier reads,
    // so one call judges the whole message. It moves the read position and therefore comes after
    // the last field. A message longer than the form passes.
    r.Seek(length);
    return r.ok();
}

// Both ends are inclusive. The narrow field types widen to int, so negative wire values compare as
// negatives.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The pass is tested on its own because it is not taken to lie within the run from kBidTwo to
// kBidSmudge.
bool IsBid(int bid) { return bid == kBidPass || InRange(bid, kBidTwo, kBidSmudge); }

// The ids -4, -3 and -2 stand for computer seats; -1 and 0 are not among them.
bool IsPseudoId(NSpPlayerID id) { return InRange(id, -4, -2); }

// Shared by Deal and HandInfo: the four ids first, then the four hands one after the other, then
// the first bidder. GetDealBody reads in exactly this order.
void PutDealBody(ByteWriter& w, const DealBody& body) {
    for (NSpPlayerID id : body.playerIds) w.PutI32BE(id);
    for (const Hand& hand : body.hands) {
        for (Card card : hand) w.PutI8(card);
    }
    w.PutI32BE(body.firstBidderId);
}

std::optional<DealBody> GetDealBody(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kDealPlayerIds);
    DealBody body;
    for (NSpPlayerID& id : body.playerIds) id = r.I32BE();
    for (Hand& hand : body.hands) {
        for (Card& card : hand) {
            card = r.I8();
            // Failing the reader instead of returning lets the loops run on; the Complete test at
            // the end then refuses the whole body. The no-card value is out of range here, though
            // the trick of a PlayBegin message may hold it.
            if (!InRange(card, 0, kDeckSize - 1)) r.Fail();  // a fresh hand has no gaps
        }
    }
    body.firstBidderId = r.I32BE();
    if (!Complete(r, kDealLength)) return std::nullopt;
    return body;
}

// Each of the four seats' values of a per-seat field of the player list: those of the filled
// entries through `step`, the others passed over as fieldSize bytes by `pass`.
template <typename Entries, typename Step, typename Pass>
void EachSeat(Entries& entries, std::size_t filled, std::size_t fieldSize, Step step, Pass pass) {
    // Runs over all the seats whatever the count, because the fields after this one sit at fixed
    // offsets. With two filled entries and a 4-byte field, entries 0 and 1 go through step and
    // pass is called twice with 4, so the field takes 16 bytes as it would with four players.
    for (std::size_t k = 0; k < kSeats; ++k) {
        if (k < filled) {
            step(entries[k]);
        } else {
            pass(fieldSize);
        }
    }
}

}  // namespace

MessageBytes BuildGameRestartMessage(NSpPlayerID recipient) {
    return HeaderOnly(kGameRestartMessage, recipient, kGameRestartLength);
}

MessageBytes BuildPlayBeginMessage(NSpPlayerID recipient, const PlayBeginBody& body) {
    ByteWriter w = StartNetMessage(kPlayBeginMessage, recipient, kPlayBeginLength);
    // No range check on building; DecodePlayBeginMessage accepts only 0 to kHandSize - 1, so
    // callers must number the tricks from zero.
    w.PutI16BE(body.trickNumber);
    for (Card card : body.trick) w.PutI8(card);
    // The leader id has a fixed offset, so the gap after the cards is filled here and skipped by a
    // seek to the same constant in the decoder.
    w.PadTo(peer::kPlayBeginLeaderId);
    w.PutI32BE(body.leaderId);
    w.PutI32BE(body.leaderIdAgain);
    return FinishNetMessage(w, kPlayBeginLength);
}

MessageBytes BuildPlayCardMessage(NSpPlayerID recipient, NSpPlayerID playerId, std::int16_t slot) {
    ByteWriter w = StartNetMessage(kPlayCardMessage, recipient, kPlayCardLength);
    // The player id leads the body here, as in Trump, Bid and PlayerProfile, because
    // IsAcceptableSender reads it at one common offset for all four without decoding the rest.
    w.PutI32BE(playerId);
    w.PutI16BE(slot);
    return FinishNetMessage(w, kPlayCardLength);
}

MessageBytes BuildDealMessage(NSpPlayerID recipient, const DealBody& body) {
    ByteWriter w = StartNetMessage(kDealMessage, recipient, kDealLength);
    PutDealBody(w, body);
    return FinishNetMessage(w, kDealLength);
}

MessageBytes BuildChatMessage(NSpPlayerID recipient, std::string_view macText) {
    // The cut must come before the length is worked out, since the message is only as long as the
    // text that is really sent. A text of 300 characters without a NUL goes out as its first 255,
    // and the length is kChatLengthBase + 255.
    macText = macText.substr(0, std::min({macText.find('\0'), macText.size(), kMaxChatLength}));
    const std::size_t length = kChatLengthBase + macText.size();
    ByteWriter w = StartNetMessage(kChatMessage, recipient, length);
    w.PutPackedTerminatedString(macText, kMaxChatLength);
    return FinishNetMessage(w, length);
}

MessageBytes BuildHandInfoMessage(NSpPlayerID recipient, const DealBody& body) {
    ByteWriter w = StartNetMessage(kHandInfoMessage, recipient, kHandInfoLength);
    PutDealBody(w, body);
    return FinishNetMessage(w, kHandInfoLength);
}

MessageBytes BuildRulesMessage(NSpPlayerID recipient, const GameRules& rules) {
    ByteWriter w = StartNetMessage(kRulesMessage, recipient, kRulesLength);
    GameRulesBytes packed{};
    // The last argument must be the same here and in the UnpackGameRules call of
    // DecodeRulesMessage, or the two sides would disagree on the packed form.
    PackGameRules(rules, packed, true);
    w.PutBytes(packed);
    return FinishNetMessage(w, kRulesLength);
}

MessageBytes BuildLocationMessage(NSpPlayerID recipient, std::string_view name, std::int16_t word) {
    ByteWriter w = StartNetMessage(kLocationMessage, recipient, kLocationLength);
    PutMacField(w, kLocationNameField, name);
    // Always written, so this builds the newer form, which the decoder knows by its exact length.
    w.PutI16BE(word);
    return FinishNetMessage(w, kLocationLength);
}

MessageBytes BuildTrumpMessage(NSpPlayerID recipient, std::uint8_t suit, NSpPlayerID playerId) {
    ByteWriter w = StartNetMessage(kTrumpMessage, recipient, kTrumpLength);
    // The wire order differs from the parameter order: the id goes before the suit.
    w.PutI32BE(playerId);
    w.PutU8(suit);
    return FinishNetMessage(w, kTrumpLength);
}

MessageBytes BuildBidMessage(NSpPlayerID recipient, NSpPlayerID playerId, BidValue bid) {
    ByteWriter w = StartNetMessage(kBidMessage, recipient, kBidLength);
    w.PutI32BE(playerId);
    w.PutI16BE(bid);
    return FinishNetMessage(w, kBidLength);
}

MessageBytes BuildPlayerListMessage(NSpPlayerID recipient, const PlayerListRecord& record) {
    ByteWriter w = StartNetMessage(kPlayerListMessage, recipient, kPlayerListLength);
    // The clamp comes before the cast: a count of -1 cast directly would become a huge size_t and
    // make all four entries look filled, whereas clamped it gives 0. The bound applies to the walk
    // over the entries; the count field itself is written as it stands in the record, and the
    // decoder accepts only 1 to 4.
    const auto filled =
        static_cast<std::size_t>(std::clamp(record.count, 0, static_cast<int>(kSeats)));
    // The message is laid out by columns, all four names, then all four initials and so on, and
    // each call here writes one column. Seats without an entry become zero bytes, which keeps
    // stale entries beyond the count off the wire.
    const auto each = [&](std::size_t fieldSize, auto put) {
        EachSeat(record.entries, filled, fieldSize, put,
                 [&](std::size_t size) { w.PutZeros(size); });
    };
    w.PutI32BE(record.count);
    w.PutU8(record.kind);
    each(kPlayerListNameField,
         [&](const PlayerListEntry& e) { PutMacField(w, kPlayerListNameField, e.name); });
    each(kPlayerListInitialsField,
         [&](const PlayerListEntry& e) { PutMacField(w, kPlayerListInitialsField, e.initials); });
    each(kPlayerListPuppetField,
         [&](const PlayerListEntry& e) { PutMacField(w, kPlayerListPuppetField, e.puppet); });
    // Ends the text columns and brings the writer to the fixed offset of the ids, to which the
    // decoder seeks.
    w.PadTo(peer::kListIds);
    each(kInt32Size, [&](const PlayerListEntry& e) { w.PutI32BE(e.id); });
    each(1, [&](const PlayerListEntry& e) { w.PutU8(e.skill); });
    each(1, [&](const PlayerListEntry& e) { w.PutU8(e.style); });
    each(kInt32Size, [&](const PlayerListEntry& e) { w.PutI32BE(e.rating); });
    each(1, [&](const PlayerListEntry& e) { w.PutU8(e.ready); });
    // One value for the whole table, not one per seat. From here on the fields belong to the newer
    // form, which the decoder reads only when the message has the full length.
    w.PutI32BE(record.contentIdsValid);
    each(kInt32Size, [&](const PlayerListEntry& e) { w.PutI32BE(e.gender); });
    // The ids of one seat stay together. An empty seat is filled by the product given here, so
    // kContentIdCount must match the size of contentIds or the columns would slip.
    each(kContentIdCount * kInt32Size, [&](const PlayerListEntry& e) {
        for (std::int32_t id : e.contentIds) w.PutI32BE(id);
    });
    return FinishNetMessage(w, kPlayerListLength);
}

MessageBytes BuildPlayerProfileMessage(NSpPlayerID recipient, const PlayerProfileBody& profile) {
    ByteWriter w = StartNetMessage(kPlayerProfileMessage, recipient, kPlayerProfileLength);
    w.PutI32BE(profile.playerId);
    PutMacField(w, kProfileInitialsField, profile.initials);
    PutMacField(w, kProfilePuppetField, profile.puppet);
    w.PutI32BE(profile.rating);
    // A single byte, followed by padding up to the fixed offset where the newer part of the
    // profile begins.
    w.PutU8(profile.newJoiner);
    w.PadTo(peer::kProfileContentValid);
    w.PutI32BE(profile.contentIdsValid);
    w.PutI32BE(profile.gender);
    for (std::int32_t id : profile.contentIds) w.PutI32BE(id);
    return FinishNetMessage(w, kPlayerProfileLength);
}

MessageBytes BuildPlayerReadyMessage(NSpPlayerID recipient) {
    return HeaderOnly(kPlayerReadyMessage, recipient, kPlayerReadyLength);
}

MessageBytes BuildPlayerRemoveMessage(NSpPlayerID recipient, NSpPlayerID playerId) {
    ByteWriter w = StartNetMessage(kPlayerRemoveMessage, recipient, kPlayerRemoveLength);
    w.PutI32BE(playerId);
    return FinishNetMessage(w, kPlayerRemoveLength);
}

MessageBytes BuildPlayerAddComputerMessage(NSpPlayerID recipient,
                                           const PlayerAddComputerBody& body) {
    ByteWriter w = StartNetMessage(kPlayerAddComputerMessage, recipient, kPlayerAddComputerLength);
    w.PutI32BE(body.pseudoId);
    w.PutU8(body.skill);
    w.PutU8(body.style);
    PutMacField(w, kComputerPuppetField, body.puppet);
    return FinishNetMessage(w, kPlayerAddComputerLength);
}

MessageBytes BuildRatingPointsMessage(NSpPlayerID recipient, std::int32_t rating) {
    ByteWriter w = StartNetMessage(kRatingPointsMessage, recipient, kRatingPointsLength);
    // The body names no player, so the receiver has to take the owner of the rating from the
    // message's sender.
    w.PutI32BE(rating);
    return FinishNetMessage(w, kRatingPointsLength);
}

std::optional<MessageBytes> BuildMumkinImageMessage(NSpPlayerID recipient,
                                                    std::span<const std::uint8_t> jpeg) {
    // The size is also sent in 16 bits, so a larger picture could not be described by the message.
    if (jpeg.size() > kMaxPictureSize) return std::nullopt;
    const std::size_t length = kMumkinImageLengthBase + jpeg.size();
    ByteWriter w = StartNetMessage(kMumkinImageMessage, recipient, length);
    // A player without a picture sends only the base length, and the flag that announces a picture
    // is not written.
    if (jpeg.empty()) return FinishNetMessage(w, length);
    const auto size = static_cast<std::int32_t>(jpeg.size());
    w.PutI32BE(kPictureFollowsFlag);
    w.PadTo(peer::kPictureSize);
    w.PutI32BE(size);
    w.PutI16BE(1);  // one chunk, the first
    w.PutI16BE(1);
    // The size goes out twice, in 32 bits above and in 16 here, and the decoder demands that both
    // agree. The field is unsigned because a picture of 40000 bytes would read as -25536 from a
    // signed one. The size check at the top keeps the mask from dropping any bits.
    w.PutU16BE(static_cast<std::uint16_t>(size & 0xFFFF));
    w.PutBytes(jpeg);
    return FinishNetMessage(w, length);
}

MessageBytes BuildWantsZKPuppetMessage(NSpPlayerID recipient, const WantsZKPuppetBody& body) {
    ByteWriter w = StartNetMessage(kPlayerWantsZKPuppetMessage, recipient, kWantsZKPuppetLength);
    // The body starts with bytes this message does not use; the decoder begins directly at the
    // timestamp.
    w.PadTo(peer::kWantsTimestamp);
    w.PutI32BE(body.timestamp);
    w.PutI32BE(body.view);
    w.PutI32BE(body.imageIndex);
    w.PutI32BE(body.chunkIndex);
    return FinishNetMessage(w, kWantsZKPuppetLength);
}

std::optional<MessageBytes> BuildZKPuppetMessage(NSpPlayerID recipient, const ZKPuppetBody& body) {
    // Shorter chunks are allowed, as the last piece of an image seldom fills one.
    if (body.data.size() > static_cast<std::size_t>(kZKPuppetChunkSize)) return std::nullopt;
    const std::size_t length = kZKPuppetLengthBase + body.data.size();
    ByteWriter w = StartNetMessage(kPlayerZKPuppetMessage, recipient, length);
    // The flags and the timestamp each have a fixed offset with room before them, hence the two
    // pads; the fields after the timestamp follow one another directly.
    w.PadTo(peer::kChunkFlags);
    w.PutI32BE(body.flags);
    w.PadTo(peer::kChunkTimestamp);
    w.PutI32BE(body.timestamp);
    w.PutI32BE(body.view);
    w.PutI32BE(body.imageIndex);
    w.PutI32BE(body.imageNumber);
    w.PutI32BE(body.imageSize);
    w.PutI32BE(body.chunkIndex);
    // The nominal size from the body, followed by the real number of data bytes. A last chunk of
    // 100 bytes still states the nominal size here and 100 in the next field, and the decoder
    // reads the data by that second value.
    w.PutI32BE(body.chunkSize);
    w.PutI32BE(static_cast<std::int32_t>(body.data.size()));
    w.PutBytes(body.data);
    return FinishNetMessage(w, length);
}

bool DecodeGameRestartMessage(std::span<const std::uint8_t> message) {
    ByteReader r(message);
    // There are no fields to read, so the length alone decides.
    return Complete(r, kGameRestartLength);
}

std::optional<PlayBeginBody> DecodePlayBeginMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kPlayBeginTrickNumber);
    PlayBeginBody body;
    body.trickNumber = r.I16BE();
    if (!InRange(body.trickNumber, 0, kHandSize - 1)) r.Fail();
    for (Card& card : body.trick) {
        card = r.I8();
        // The no-card value is allowed, since the trick is sent empty when play begins.
        if (!InRange(card, kNoCard, kDeckSize - 1)) r.Fail();
    }
    r.Seek(peer::kPlayBeginLeaderId);
    body.leaderId = r.I32BE();
    body.leaderIdAgain = r.I32BE();
    if (!Complete(r, kPlayBeginLength)) return std::nullopt;
    return body;
}

std::optional<PlayCardBody> DecodePlayCardMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kPlayCardPlayerId);
    PlayCardBody body;
    body.playerId = r.I32BE();
    body.slot = r.I16BE();
    // A slot is a position in the hand counted from zero, not a card. After a short read the slot
    // value means nothing, but Complete then refuses the message anyway.
    if (!InRange(body.slot, 0, kHandSize - 1) || !Complete(r, kPlayCardLength)) return std::nullopt;
    return body;
}

std::optional<DealBody> DecodeDealMessage(std::span<const std::uint8_t> m) {
    return GetDealBody(m);
}

std::optional<std::string> DecodeChatMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kChatText);
    std::string text = r.PackedTerminatedString(kMaxChatLength);
    // The text varies in length, so there is no fixed form to hold against Complete; a successful
    // read of the string is the whole test.
    if (!r.ok()) return std::nullopt;
    return text;
}

std::optional<DealBody> DecodeHandInfoMessage(std::span<const std::uint8_t> m) {
    auto body = GetDealBody(m);
    // The shared layout carries the field for HandInfo too. Clearing it keeps whatever the sender
    // left there from reaching callers or making two equal bodies compare unequal.
    if (body) body->firstBidderId = 0;  // not used by HandInfo
    return body;
}

std::optional<GameRules> DecodeRulesMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kRulesRecord);
    const std::span<const std::uint8_t> record = r.Bytes(kGameRulesSize);
    // Must come before the copy: the span holds a whole record only if the read succeeded.
    if (!Complete(r, kRulesLength)) return std::nullopt;
    GameRulesBytes packed{};
    std::copy(record.begin(), record.end(), packed.begin());
    GameRules rules;
    UnpackGameRules(packed, rules, true);
    // The unpacked values are checked rather than the bytes, and these two fields are the ones
    // that can refuse the message here.
    if (!IsValidGameTo(rules.gameTo) || !IsValidHandicap(rules.handicap)) return std::nullopt;
    return rules;
}

std::optional<LocationBody> DecodeLocationMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kLocationName);
    LocationBody body;
    body.name = GetField(r, kLocationNameField);
    if (m.size() == kLocationLength) body.word = r.I16BE();  // only the newer form's exact length
    // Complete would turn away the older form, which ends before the word. A message of any length
    // other than kLocationLength is accepted once the name field is there, with word left unset.
    if (!r.ok()) return std::nullopt;
    return body;
}

std::optional<TrumpBody> DecodeTrumpMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kTrumpPlayerId);
    TrumpBody body;
    body.declarerId = r.I32BE();
    body.suit = r.U8();
    // The suit is unsigned, so the upper bound is enough to keep it within 0 to 3.
    if (body.suit > 3 || !Complete(r, kTrumpLength)) return std::nullopt;
    return body;
}

std::optional<BidBody> DecodeBidMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kBidPlayerId);
    BidBody body;
    body.bidderId = r.I32BE();
    body.bid = r.I16BE();
    if (!IsBid(body.bid) || !Complete(r, kBidLength)) return std::nullopt;
    return body;
}

std::optional<ReceivedPlayerList> DecodePlayerListMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kListCount);
    ReceivedPlayerList list;
    // The length tells the two forms apart. Anything shorter than the full form is read as the
    // older one, even if part of the newer fields is present.
    list.full = m.size() >= kPlayerListLength;
    PlayerListRecord& record = list.record;
    record.count = r.I32BE();
    record.kind = r.U8();
    // Returns at once, unlike the later range checks, because the count steers every column read
    // below. An empty table is refused as well, as the list must hold at least one player.
    if (!InRange(record.count, 1, static_cast<int>(kSeats)) || record.kind > 3) return std::nullopt;
    const auto filled = static_cast<std::size_t>(record.count);
    const auto each = [&](std::size_t fieldSize, auto get) {
        // The reading counterpart of the builder's helper: the bytes of unfilled seats are skipped
        // unread, so those entries keep their default values.
        EachSeat(record.entries, filled, fieldSize, get, [&](std::size_t size) { r.Skip(size); });
    };
    each(kPlayerListNameField,
         [&](PlayerListEntry& e) { e.name = GetNameField(r, kPlayerListNameField); });
    each(kPlayerListInitialsField,
         [&](PlayerListEntry& e) { e.initials = GetNameField(r, kPlayerListInitialsField); });
    // Read without conversion, unlike the name and initials columns, so the puppet name reaches
    // the caller in Mac Roman.
    each(kPlayerListPuppetField,
         [&](PlayerListEntry& e) { e.puppet = GetField(r, kPlayerListPuppetField); });
    r.Seek(peer::kListIds);
    each(kInt32Size, [&](PlayerListEntry& e) { e.id = r.I32BE(); });
    each(1, [&](PlayerListEntry& e) {
        e.skill = r.U8();
        // Skill 0 is allowed because a human has it; DecodePlayerAddComputerMessage starts at 1
        // instead.
        if (e.skill > 4) r.Fail();
    });
    each(1, [&](PlayerListEntry& e) {
        e.style = r.U8();
        if (e.style > 3) r.Fail();
    });
    each(kInt32Size, [&](PlayerListEntry& e) { e.rating = r.I32BE(); });
    each(1, [&](PlayerListEntry& e) { e.ready = r.U8(); });
    // Reading these fields from the older form would run past its end and fail the whole list, so
    // they are left at zero and list.full tells the caller so.
    if (list.full) {
        record.contentIdsValid = r.I32BE();
        each(kInt32Size, [&](PlayerListEntry& e) {
            e.gender = r.I32BE();
            if (!InRange(e.gender, 0, 4)) r.Fail();
        });
        each(kContentIdCount * kInt32Size, [&](PlayerListEntry& e) {
            for (std::int32_t& id : e.contentIds) id = r.I32BE();
        });
    }
    if (!r.ok()) return std::nullopt;
    return list;
}

std::optional<ReceivedPlayerProfile> DecodePlayerProfileMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kProfilePlayerId);
    ReceivedPlayerProfile received;
    received.full = m.size() >= kPlayerProfileLength;
    PlayerProfileBody& p = received.profile;
    p.playerId = r.I32BE();
    p.initials = GetNameField(r, kProfileInitialsField);
    p.puppet = GetField(r, kProfilePuppetField);
    p.rating = r.I32BE();
    p.newJoiner = r.U8();
    if (received.full) {
        // Kept inside the branch because the offset belongs to the newer part, which an older
        // profile does not have.
        r.Seek(peer::kProfileContentValid);
        p.contentIdsValid = r.I32BE();
        p.gender = r.I32BE();
        if (!InRange(p.gender, 0, 4)) r.Fail();
        for (std::int32_t& id : p.contentIds) id = r.I32BE();
    }
    if (!r.ok()) return std::nullopt;
    return received;
}

bool DecodePlayerReadyMessage(std::span<const std::uint8_t> message) {
    ByteReader r(message);
    return Complete(r, kPlayerReadyLength);
}

std::optional<NSpPlayerID> DecodePlayerRemoveMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kRemovePlayerId);
    const NSpPlayerID id = r.I32BE();
    // Only the id is required, not the full kPlayerRemoveLength.
    if (!r.ok()) return std::nullopt;
    return id;
}

std::optional<PlayerAddComputerBody> DecodePlayerAddComputerMessage(
    std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kComputerPseudoId);
    PlayerAddComputerBody body;
    body.pseudoId = r.I32BE();
    body.skill = r.U8();
    body.style = r.U8();
    // Stricter than the player list, since the message always describes a computer seat: human
    // skill 0 and style 0 are refused. Values from a short read that happen to pass are still
    // caught by the ok() test after the puppet name.
    if (!IsPseudoId(body.pseudoId) || !InRange(body.skill, 1, 4) || !InRange(body.style, 1, 3)) {
        return std::nullopt;
    }
    body.puppet = GetField(r, kComputerPuppetField);
    if (!r.ok()) return std::nullopt;
    return body;
}

std::optional<std::int32_t> DecodeRatingPointsMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kRatingPoints);
    const std::int32_t rating = r.I32BE();
    if (!r.ok()) return std::nullopt;
    return rating;
}

std::optional<MumkinImageBody> DecodeMumkinImageMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kPictureFlags);
    MumkinImageBody body;
    body.flags = r.I32BE();
    r.Seek(peer::kPictureSize);
    body.size = r.I32BE();
    body.chunkCount = r.I16BE();
    body.chunkNumber = r.I16BE();
    body.chunkLength = r.U16BE();
    // Tested before the flag is looked at, since the flag and the chunk fields decide what is read
    // next.
    if (!r.ok()) return std::nullopt;
    // Without the flag the picture stays empty, and the size and chunk fields are returned as
    // received, with no check.
    if ((body.flags & kPictureFollowsFlag) != 0) {
        // One picture in one chunk, all of it in this message.
        if (body.chunkCount != 1 || body.chunkNumber != 1 || body.size != body.chunkLength)
            return std::nullopt;
        // The claimed length is held against the bytes really present: a chunkLength of 5000 with
        // 4000 bytes left fails the read.
        const std::span<const std::uint8_t> jpeg = r.Bytes(body.chunkLength);
        if (!r.ok()) return std::nullopt;
        // The span only looks into the message, so the bytes are copied to let the body outlive
        // it.
        body.jpeg.assign(jpeg.begin(), jpeg.end());
    }
    return body;
}

std::optional<WantsZKPuppetBody> DecodeWantsZKPuppetMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kWantsTimestamp);
    WantsZKPuppetBody body;
    body.timestamp = r.I32BE();
    body.view = r.I32BE();
    body.imageIndex = r.I32BE();
    body.chunkIndex = r.I32BE();
    // The chunk index has no upper bound here, because a request does not carry the image size
    // that would give one.
    if (!r.ok() || !InRange(body.view, 0, kPuppetViewCount - 1) ||
        !InRange(body.imageIndex, 0, kZKPuppetImageCount - 1) || body.chunkIndex < 0) {
        return std::nullopt;
    }
    return body;
}

std::optional<ZKPuppetBody> DecodeZKPuppetMessage(std::span<const std::uint8_t> m) {
    ByteReader r(m, peer::kChunkFlags);
    ZKPuppetBody body;
    body.flags = r.I32BE();
    r.Seek(peer::kChunkTimestamp);
    body.timestamp = r.I32BE();
    body.view = r.I32BE();
    body.imageIndex = r.I32BE();
    body.imageNumber = r.I32BE();
    body.imageSize = r.I32BE();
    body.chunkIndex = r.I32BE();
    body.chunkSize = r.I32BE();
    // Read as signed and checked against 0 to kZKPuppetChunkSize before the cast below; a length
    // of -1 cast unchecked would become an enormous size_t.
    const std::int32_t length = r.I32BE();
    // The flags, timestamp, imageNumber and chunkSize are handed on as received, so callers cannot
    // count on a range for them.
    if (!r.ok() || !InRange(body.view, 0, kPuppetViewCount - 1) ||
        !InRange(body.imageIndex, 0, kZKPuppetImageCount - 1) || body.imageSize < 0 ||
        body.chunkIndex < 0 || !InRange(length, 0, kZKPuppetChunkSize)) {
        return std::nullopt;
    }
    // A length within the range can still exceed what the message holds, which the ok() test after
    // this read catches.
    const std::span<const std::uint8_t> data = r.Bytes(static_cast<std::size_t>(length));
    if (!r.ok()) return std::nullopt;
    body.data.assign(data.begin(), data.end());
    return body;
}

namespace {

std::optional<HumanPlayerNotice> DecodeNotice(std::span<const std::uint8_t> m, std::size_t idAt,
                                              std::size_t nameAt) {
    ByteReader r(m, idAt);
    HumanPlayerNotice notice;
    // These notices come from NetSprocket on this machine, not from a peer's builder, so the id is
    // in native order rather than big-endian.
    notice.id = r.I32(std::endian::native);
    r.Seek(nameAt);
    notice.name = GetNameField(r, kNSpStr31Size);
    if (!r.ok()) return std::nullopt;
    return notice;
}

}  // namespace

std::optional<HumanPlayerNotice> DecodeHumanPlayerJoined(std::span<const std::uint8_t> m) {
    // The joined and left notices differ only in where the id and the name lie.
    return DecodeNotice(m, kNSpPlayerJoinedId, kNSpPlayerJoinedName);
}

std::optional<HumanPlayerNotice> DecodeHumanPlayerDropped(std::span<const std::uint8_t> m) {
    return DecodeNotice(m, kNSpPlayerLeftId, kNSpPlayerLeftName);
}

bool IsAcceptableSender(std::int32_t code, std::span<const std::uint8_t> message,
                        NSpPlayerID senderId, NSpPlayerID hostId) {
    // Placed at the id for every code but read only in the cases that need it, so a short message
    // does not spoil the answer for the others.
    ByteReader speaker(message, peer::kSpeakerId);
    switch (code) {
        case kGameRestartMessage:
        case kPlayBeginMessage:
        case kDealMessage:
        case kHandInfoMessage:
        case kRulesMessage:
        case kLocationMessage:
        case kPlayerListMessage:
        case kPlayerRemoveMessage:
        case kPlayerAddComputerMessage:
            return senderId == hostId;
        case kPlayCardMessage:
        case kTrumpMessage:
        case kBidMessage: {
            const NSpPlayerID id = speaker.I32BE();
            // Take host 1 and player 5. Player 5 may speak as 5 but not as -3; the host may speak
            // as 1 or as -3, but not as 5, because the host's allowance covers computer seats and
            // not other humans. The ok() test comes first so that an id from a too short message
            // is never compared.
            return speaker.ok() && (id == senderId || (senderId == hostId && IsPseudoId(id)));
        }
        case kPlayerProfileMessage: {
            const NSpPlayerID id = speaker.I32BE();
            // Computer seats have no profile message, so the host gets no allowance here.
            return speaker.ok() && id == senderId;
        }
        case kChatMessage:
        case kPlayerReadyMessage:
        case kRatingPointsMessage:
        case kMumkinImageMessage:
        case kPlayerWantsZKPuppetMessage:
        case kPlayerZKPuppetMessage:
            // Open to any sender: these bodies carry no player id that could be held against
            // senderId.
            return true;
        default:
            // A new message code is refused until it is given a case above.
            return false;
    }
}

}  // namespace pallow
