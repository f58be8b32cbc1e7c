#include "net/wire/PeerMessages.h"

#include <algorithm>
#include <cstring>

#include "net/wire/WireText.h"

namespace pallow {

namespace {

MessageBytes NewMessage(std::int32_t code, NSpPlayerID recipient, std::size_t length) {
    MessageBytes bytes(length, 0);
    NSpMessageHeader header;
    NSpClearMessageHeader(&header);
    header.what = code;
    header.to = recipient;
    header.messageLen = static_cast<std::uint32_t>(length);
    StoreMessageHeader(header, bytes);
    return bytes;
}

void Put16(MessageBytes& bytes, std::size_t at, std::int32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

void Put32(MessageBytes& bytes, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    bytes[at] = static_cast<std::uint8_t>(v >> 24);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 16);
    bytes[at + 2] = static_cast<std::uint8_t>(v >> 8);
    bytes[at + 3] = static_cast<std::uint8_t>(v);
}

// A Windows-1252 text as a Mac Roman length-prefixed string filling its field.
void PutMacField(MessageBytes& bytes, std::size_t at, std::size_t field, std::string_view text) {
    std::string mac(text.substr(0, std::min(text.find('\0'), text.size())));
    WindowsToMacRoman(mac);
    StoreLengthPrefixed(mac, std::span(bytes).subspan(at, field));
}

std::int16_t Get16(std::span<const std::uint8_t> m, std::size_t at) {
    return static_cast<std::int16_t>((m[at] << 8) | m[at + 1]);
}

std::uint16_t GetU16(std::span<const std::uint8_t> m, std::size_t at) {
    return static_cast<std::uint16_t>((m[at] << 8) | m[at + 1]);
}

std::int32_t Get32(std::span<const std::uint8_t> m, std::size_t at) {
    return static_cast<std::int32_t>((std::uint32_t{m[at]} << 24) |
                                     (std::uint32_t{m[at + 1]} << 16) |
                                     (std::uint32_t{m[at + 2]} << 8) | std::uint32_t{m[at + 3]});
}

std::int32_t GetNative32(std::span<const std::uint8_t> m, std::size_t at) {
    std::int32_t value;
    std::memcpy(&value, m.data() + at, sizeof value);
    return value;
}

// The text of a length-prefixed field, none when its length byte claims more than the field holds.
std::optional<std::string> GetField(std::span<const std::uint8_t> m, std::size_t at,
                                    std::size_t field) {
    if (m[at] > field - 1) return std::nullopt;
    return LengthPrefixedText(m.subspan(at, field));
}

std::optional<std::string> GetNameField(std::span<const std::uint8_t> m, std::size_t at,
                                        std::size_t field) {
    auto text = GetField(m, at, field);
    if (text) MacRomanToWindows(*text);
    return text;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

bool IsBid(int bid) { return bid == kBidPass || InRange(bid, kBidTwo, kBidSmudge); }

bool IsPseudoId(NSpPlayerID id) { return InRange(id, -4, -2); }

void PutDealBody(MessageBytes& bytes, const DealBody& body) {
    for (std::size_t k = 0; k < 4; ++k) {
        Put32(bytes, 28 + 4 * k, body.playerIds[k]);
        for (std::size_t i = 0; i < kHandSize; ++i) {
            bytes[44 + 6 * k + i] = static_cast<std::uint8_t>(body.hands[k][i]);
        }
    }
    Put32(bytes, 68, body.firstBidderId);
}

std::optional<DealBody> GetDealBody(std::span<const std::uint8_t> m) {
    if (m.size() < kDealLength) return std::nullopt;
    DealBody body;
    for (std::size_t k = 0; k < 4; ++k) {
        body.playerIds[k] = Get32(m, 28 + 4 * k);
        for (std::size_t i = 0; i < kHandSize; ++i) {
            const auto card = static_cast<Card>(m[44 + 6 * k + i]);
            if (!InRange(card, 0, kDeckSize - 1)) return std::nullopt;  // a fresh hand has no gaps
            body.hands[k][i] = card;
        }
    }
    body.firstBidderId = Get32(m, 68);
    return body;
}

constexpr std::size_t kListCount = 28;
constexpr std::size_t kListKind = 32;
constexpr std::size_t kListNames = 33;
constexpr std::size_t kListInitials = 161;
constexpr std::size_t kListPuppets = 225;
constexpr std::size_t kListIds = 354;
constexpr std::size_t kListSkills = 370;
constexpr std::size_t kListStyles = 374;
constexpr std::size_t kListRatings = 378;
constexpr std::size_t kListReady = 394;
constexpr std::size_t kListContentValid = 398;
constexpr std::size_t kListGenders = 402;
constexpr std::size_t kListContentIds = 418;

}  // namespace

MessageBytes BuildGameRestartMessage(NSpPlayerID recipient) {
    return NewMessage(kGameRestartMessage, recipient, kGameRestartLength);
}

MessageBytes BuildPlayBeginMessage(NSpPlayerID recipient, const PlayBeginBody& body) {
    MessageBytes bytes = NewMessage(kPlayBeginMessage, recipient, kPlayBeginLength);
    Put16(bytes, 28, body.trickNumber);
    for (std::size_t i = 0; i < body.trick.size(); ++i)
        bytes[30 + i] = static_cast<std::uint8_t>(body.trick[i]);
    Put32(bytes, 36, body.leaderId);
    Put32(bytes, 40, body.leaderIdAgain);
    return bytes;
}

MessageBytes BuildPlayCardMessage(NSpPlayerID recipient, NSpPlayerID playerId, std::int16_t slot) {
    MessageBytes bytes = NewMessage(kPlayCardMessage, recipient, kPlayCardLength);
    Put32(bytes, 28, playerId);
    Put16(bytes, 32, slot);
    return bytes;
}

MessageBytes BuildDealMessage(NSpPlayerID recipient, const DealBody& body) {
    MessageBytes bytes = NewMessage(kDealMessage, recipient, kDealLength);
    PutDealBody(bytes, body);
    return bytes;
}

MessageBytes BuildChatMessage(NSpPlayerID recipient, std::string_view macText) {
    macText = macText.substr(0, std::min({macText.find('\0'), macText.size(), kMaxChatLength}));
    MessageBytes bytes = NewMessage(kChatMessage, recipient, kChatLengthBase + macText.size());
    std::copy_n(macText.data(), macText.size(), bytes.data() + 28);
    return bytes;
}

MessageBytes BuildHandInfoMessage(NSpPlayerID recipient, const DealBody& body) {
    MessageBytes bytes = NewMessage(kHandInfoMessage, recipient, kHandInfoLength);
    PutDealBody(bytes, body);
    return bytes;
}

MessageBytes BuildRulesMessage(NSpPlayerID recipient, const GameRules& rules) {
    MessageBytes bytes = NewMessage(kRulesMessage, recipient, kRulesLength);
    GameRulesBytes packed{};
    PackGameRules(rules, packed, true);
    std::copy(packed.begin(), packed.end(), bytes.begin() + 28);
    return bytes;
}

MessageBytes BuildLocationMessage(NSpPlayerID recipient, std::string_view name, std::int16_t word) {
    MessageBytes bytes = NewMessage(kLocationMessage, recipient, kLocationLength);
    PutMacField(bytes, 28, kLocationNameField, name);
    Put16(bytes, 92, word);
    return bytes;
}

MessageBytes BuildTrumpMessage(NSpPlayerID recipient, std::uint8_t suit, NSpPlayerID playerId) {
    MessageBytes bytes = NewMessage(kTrumpMessage, recipient, kTrumpLength);
    Put32(bytes, 28, playerId);
    bytes[32] = suit;
    return bytes;
}

MessageBytes BuildBidMessage(NSpPlayerID recipient, NSpPlayerID playerId, BidValue bid) {
    MessageBytes bytes = NewMessage(kBidMessage, recipient, kBidLength);
    Put32(bytes, 28, playerId);
    Put16(bytes, 32, bid);
    return bytes;
}

MessageBytes BuildPlayerListMessage(NSpPlayerID recipient, const PlayerListRecord& record) {
    MessageBytes bytes = NewMessage(kPlayerListMessage, recipient, kPlayerListLength);
    const int count = std::clamp<int>(record.count, 0, 4);
    Put32(bytes, kListCount, record.count);
    bytes[kListKind] = record.kind;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const PlayerListEntry& e = record.entries[k];
        PutMacField(bytes, kListNames + kPlayerListNameField * k, kPlayerListNameField, e.name);
        PutMacField(bytes, kListInitials + kPlayerListInitialsField * k, kPlayerListInitialsField,
                    e.initials);
        PutMacField(bytes, kListPuppets + kPlayerListPuppetField * k, kPlayerListPuppetField,
                    e.puppet);
        Put32(bytes, kListIds + 4 * k, e.id);
        bytes[kListSkills + k] = e.skill;
        bytes[kListStyles + k] = e.style;
        Put32(bytes, kListRatings + 4 * k, e.rating);
        bytes[kListReady + k] = e.ready;
        Put32(bytes, kListGenders + 4 * k, e.gender);
        for (std::size_t v = 0; v < 3; ++v)
            Put32(bytes, kListContentIds + 12 * k + 4 * v, e.contentIds[v]);
    }
    Put32(bytes, kListContentValid, record.contentIdsValid);
    return bytes;
}

MessageBytes BuildPlayerProfileMessage(NSpPlayerID recipient, const PlayerProfileBody& profile) {
    MessageBytes bytes = NewMessage(kPlayerProfileMessage, recipient, kPlayerProfileLength);
    Put32(bytes, 28, profile.playerId);
    PutMacField(bytes, 32, kProfileInitialsField, profile.initials);
    PutMacField(bytes, 48, kProfilePuppetField, profile.puppet);
    Put32(bytes, 80, profile.rating);
    bytes[84] = profile.newJoiner;
    Put32(bytes, 86, profile.contentIdsValid);
    Put32(bytes, 90, profile.gender);
    for (std::size_t v = 0; v < 3; ++v) Put32(bytes, 94 + 4 * v, profile.contentIds[v]);
    return bytes;
}

MessageBytes BuildPlayerReadyMessage(NSpPlayerID recipient) {
    return NewMessage(kPlayerReadyMessage, recipient, kPlayerReadyLength);
}

MessageBytes BuildPlayerRemoveMessage(NSpPlayerID recipient, NSpPlayerID playerId) {
    MessageBytes bytes = NewMessage(kPlayerRemoveMessage, recipient, kPlayerRemoveLength);
    Put32(bytes, 28, playerId);
    return bytes;
}

MessageBytes BuildPlayerAddComputerMessage(NSpPlayerID recipient,
                                           const PlayerAddComputerBody& body) {
    MessageBytes bytes = NewMessage(kPlayerAddComputerMessage, recipient, kPlayerAddComputerLength);
    Put32(bytes, 28, body.pseudoId);
    bytes[32] = body.skill;
    bytes[33] = body.style;
    PutMacField(bytes, 34, kComputerPuppetField, body.puppet);
    return bytes;
}

MessageBytes BuildRatingPointsMessage(NSpPlayerID recipient, std::int32_t rating) {
    MessageBytes bytes = NewMessage(kRatingPointsMessage, recipient, kRatingPointsLength);
    Put32(bytes, 28, rating);
    return bytes;
}

std::optional<MessageBytes> BuildMumkinImageMessage(NSpPlayerID recipient,
                                                    std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() > kMaxPictureSize) return std::nullopt;
    MessageBytes bytes =
        NewMessage(kMumkinImageMessage, recipient, kMumkinImageLengthBase + jpeg.size());
    if (jpeg.empty()) return bytes;
    const auto size = static_cast<std::int32_t>(jpeg.size());
    Put32(bytes, 28, kPictureFollowsFlag);
    Put32(bytes, 38, size);
    Put16(bytes, 42, 1);
    Put16(bytes, 44, 1);
    Put16(bytes, 46, size & 0xFFFF);
    std::memcpy(bytes.data() + kMumkinImageLengthBase, jpeg.data(), jpeg.size());
    return bytes;
}

MessageBytes BuildWantsZKPuppetMessage(NSpPlayerID recipient, const WantsZKPuppetBody& body) {
    MessageBytes bytes = NewMessage(kPlayerWantsZKPuppetMessage, recipient, kWantsZKPuppetLength);
    Put32(bytes, 40, body.timestamp);
    Put32(bytes, 44, body.view);
    Put32(bytes, 48, body.imageIndex);
    Put32(bytes, 52, body.chunkIndex);
    return bytes;
}

std::optional<MessageBytes> BuildZKPuppetMessage(NSpPlayerID recipient, const ZKPuppetBody& body) {
    if (body.data.size() > static_cast<std::size_t>(kZKPuppetChunkSize)) return std::nullopt;
    MessageBytes bytes =
        NewMessage(kPlayerZKPuppetMessage, recipient, kZKPuppetLengthBase + body.data.size());
    Put32(bytes, 32, body.flags);
    Put32(bytes, 40, body.timestamp);
    Put32(bytes, 44, body.view);
    Put32(bytes, 48, body.imageIndex);
    Put32(bytes, 52, body.imageNumber);
    Put32(bytes, 56, body.imageSize);
    Put32(bytes, 60, body.chunkIndex);
    Put32(bytes, 64, body.chunkSize);
    Put32(bytes, 68, static_cast<std::int32_t>(body.data.size()));
    if (!body.data.empty())
        std::memcpy(bytes.data() + kZKPuppetLengthBase, body.data.data(), body.data.size());
    return bytes;
}

bool DecodeGameRestartMessage(std::span<const std::uint8_t> message) {
    return message.size() >= kGameRestartLength;
}

std::optional<PlayBeginBody> DecodePlayBeginMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kPlayBeginLength) return std::nullopt;
    PlayBeginBody body;
    body.trickNumber = Get16(m, 28);
    if (!InRange(body.trickNumber, 0, kHandSize - 1)) return std::nullopt;
    for (std::size_t i = 0; i < body.trick.size(); ++i) {
        body.trick[i] = static_cast<Card>(m[30 + i]);
        if (!InRange(body.trick[i], kNoCard, kDeckSize - 1)) return std::nullopt;
    }
    body.leaderId = Get32(m, 36);
    body.leaderIdAgain = Get32(m, 40);
    return body;
}

std::optional<PlayCardBody> DecodePlayCardMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kPlayCardLength) return std::nullopt;
    PlayCardBody body{Get32(m, 28), Get16(m, 32)};
    if (!InRange(body.slot, 0, kHandSize - 1)) return std::nullopt;
    return body;
}

std::optional<DealBody> DecodeDealMessage(std::span<const std::uint8_t> m) {
    return GetDealBody(m);
}

std::optional<std::string> DecodeChatMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kChatLengthBase) return std::nullopt;
    const auto text = m.subspan(28);
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    if (end == text.end()) return std::nullopt;
    const auto length = static_cast<std::size_t>(end - text.begin());
    if (length > kMaxChatLength) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text.data()), length);
}

std::optional<DealBody> DecodeHandInfoMessage(std::span<const std::uint8_t> m) {
    auto body = GetDealBody(m);
    if (body) body->firstBidderId = 0;  // not used by HandInfo
    return body;
}

std::optional<GameRules> DecodeRulesMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kRulesLength) return std::nullopt;
    GameRulesBytes packed{};
    std::copy(m.begin() + 28, m.begin() + 28 + kGameRulesSize, packed.begin());
    GameRules rules;
    UnpackGameRules(packed, rules, true);
    if (!IsValidGameTo(rules.gameTo) || !IsValidHandicap(rules.handicap)) return std::nullopt;
    return rules;
}

std::optional<LocationBody> DecodeLocationMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kLocationShortLength) return std::nullopt;
    auto name = GetField(m, 28, kLocationNameField);
    if (!name) return std::nullopt;
    LocationBody body;
    body.name = std::move(*name);
    if (m.size() == kLocationLength) body.word = Get16(m, 92);
    return body;
}

std::optional<TrumpBody> DecodeTrumpMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kTrumpLength) return std::nullopt;
    TrumpBody body{Get32(m, 28), m[32]};
    if (body.suit > 3) return std::nullopt;
    return body;
}

std::optional<BidBody> DecodeBidMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kBidLength) return std::nullopt;
    BidBody body{Get32(m, 28), Get16(m, 32)};
    if (!IsBid(body.bid)) return std::nullopt;
    return body;
}

std::optional<ReceivedPlayerList> DecodePlayerListMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kPlayerListShortLength) return std::nullopt;
    ReceivedPlayerList list;
    list.full = m.size() - 28 >= kPlayerListRecordSize;
    PlayerListRecord& record = list.record;
    record.count = Get32(m, kListCount);
    record.kind = m[kListKind];
    if (!InRange(record.count, 1, 4) || record.kind > 3) return std::nullopt;
    for (std::size_t k = 0; k < static_cast<std::size_t>(record.count); ++k) {
        PlayerListEntry& e = record.entries[k];
        auto name = GetNameField(m, kListNames + kPlayerListNameField * k, kPlayerListNameField);
        auto initials =
            GetNameField(m, kListInitials + kPlayerListInitialsField * k, kPlayerListInitialsField);
        auto puppet =
            GetField(m, kListPuppets + kPlayerListPuppetField * k, kPlayerListPuppetField);
        if (!name || !initials || !puppet) return std::nullopt;
        e.name = std::move(*name);
        e.initials = std::move(*initials);
        e.puppet = std::move(*puppet);
        e.id = Get32(m, kListIds + 4 * k);
        e.skill = m[kListSkills + k];
        e.style = m[kListStyles + k];
        if (e.skill > 4 || e.style > 3) return std::nullopt;
        e.rating = Get32(m, kListRatings + 4 * k);
        e.ready = m[kListReady + k];
        if (list.full) {
            e.gender = Get32(m, kListGenders + 4 * k);
            if (!InRange(e.gender, 0, 4)) return std::nullopt;
            for (std::size_t v = 0; v < 3; ++v)
                e.contentIds[v] = Get32(m, kListContentIds + 12 * k + 4 * v);
        }
    }
    if (list.full) record.contentIdsValid = Get32(m, kListContentValid);
    return list;
}

std::optional<ReceivedPlayerProfile> DecodePlayerProfileMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kPlayerProfileShortLength) return std::nullopt;
    ReceivedPlayerProfile received;
    received.full = m.size() >= kPlayerProfileLength;
    PlayerProfileBody& p = received.profile;
    p.playerId = Get32(m, 28);
    auto initials = GetNameField(m, 32, kProfileInitialsField);
    auto puppet = GetField(m, 48, kProfilePuppetField);
    if (!initials || !puppet) return std::nullopt;
    p.initials = std::move(*initials);
    p.puppet = std::move(*puppet);
    p.rating = Get32(m, 80);
    p.newJoiner = m[84];
    if (received.full) {
        p.contentIdsValid = Get32(m, 86);
        p.gender = Get32(m, 90);
        if (!InRange(p.gender, 0, 4)) return std::nullopt;
        for (std::size_t v = 0; v < 3; ++v) p.contentIds[v] = Get32(m, 94 + 4 * v);
    }
    return received;
}

bool DecodePlayerReadyMessage(std::span<const std::uint8_t> message) {
    return message.size() >= kPlayerReadyLength;
}

std::optional<NSpPlayerID> DecodePlayerRemoveMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kPlayerRemoveLength) return std::nullopt;
    return Get32(m, 28);
}

std::optional<PlayerAddComputerBody> DecodePlayerAddComputerMessage(
    std::span<const std::uint8_t> m) {
    if (m.size() < kPlayerAddComputerLength) return std::nullopt;
    PlayerAddComputerBody body;
    body.pseudoId = Get32(m, 28);
    body.skill = m[32];
    body.style = m[33];
    if (!IsPseudoId(body.pseudoId) || !InRange(body.skill, 1, 4) || !InRange(body.style, 1, 3)) {
        return std::nullopt;
    }
    auto puppet = GetField(m, 34, kComputerPuppetField);
    if (!puppet) return std::nullopt;
    body.puppet = std::move(*puppet);
    return body;
}

std::optional<std::int32_t> DecodeRatingPointsMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kRatingPointsLength) return std::nullopt;
    return Get32(m, 28);
}

std::optional<MumkinImageBody> DecodeMumkinImageMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kMumkinImageLengthBase) return std::nullopt;
    MumkinImageBody body;
    body.flags = Get32(m, 28);
    body.size = Get32(m, 38);
    body.chunkCount = Get16(m, 42);
    body.chunkNumber = Get16(m, 44);
    body.chunkLength = GetU16(m, 46);
    if ((body.flags & kPictureFollowsFlag) != 0) {
        // One picture in one chunk, all of it in this message.
        if (body.chunkCount != 1 || body.chunkNumber != 1 || body.size != body.chunkLength ||
            m.size() - kMumkinImageLengthBase < body.chunkLength) {
            return std::nullopt;
        }
        body.jpeg.assign(m.begin() + kMumkinImageLengthBase,
                         m.begin() + kMumkinImageLengthBase + body.chunkLength);
    }
    return body;
}

std::optional<WantsZKPuppetBody> DecodeWantsZKPuppetMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kWantsZKPuppetLength) return std::nullopt;
    WantsZKPuppetBody body{Get32(m, 40), Get32(m, 44), Get32(m, 48), Get32(m, 52)};
    if (!InRange(body.view, 0, kPuppetViewCount - 1) ||
        !InRange(body.imageIndex, 0, kZKPuppetImageCount - 1) || body.chunkIndex < 0) {
        return std::nullopt;
    }
    return body;
}

std::optional<ZKPuppetBody> DecodeZKPuppetMessage(std::span<const std::uint8_t> m) {
    if (m.size() < kZKPuppetLengthBase) return std::nullopt;
    ZKPuppetBody body;
    body.flags = Get32(m, 32);
    body.timestamp = Get32(m, 40);
    body.view = Get32(m, 44);
    body.imageIndex = Get32(m, 48);
    body.imageNumber = Get32(m, 52);
    body.imageSize = Get32(m, 56);
    body.chunkIndex = Get32(m, 60);
    body.chunkSize = Get32(m, 64);
    const std::int32_t length = Get32(m, 68);
    if (!InRange(body.view, 0, kPuppetViewCount - 1) ||
        !InRange(body.imageIndex, 0, kZKPuppetImageCount - 1) || body.imageSize < 0 ||
        body.chunkIndex < 0 || !InRange(length, 0, kZKPuppetChunkSize) ||
        m.size() - kZKPuppetLengthBase < static_cast<std::size_t>(length)) {
        return std::nullopt;
    }
    body.data.assign(m.begin() + kZKPuppetLengthBase, m.begin() + kZKPuppetLengthBase + length);
    return body;
}

namespace {

std::optional<HumanPlayerNotice> DecodeNotice(std::span<const std::uint8_t> m, std::size_t nameAt) {
    if (m.size() < nameAt + 32) return std::nullopt;
    auto name = GetNameField(m, nameAt, 32);
    if (!name) return std::nullopt;
    return HumanPlayerNotice{GetNative32(m, 32), std::move(*name)};
}

}  // namespace

std::optional<HumanPlayerNotice> DecodeHumanPlayerJoined(std::span<const std::uint8_t> m) {
    return DecodeNotice(m, 40);
}

std::optional<HumanPlayerNotice> DecodeHumanPlayerDropped(std::span<const std::uint8_t> m) {
    return DecodeNotice(m, 36);
}

bool IsAcceptableSender(std::int32_t code, std::span<const std::uint8_t> message,
                        NSpPlayerID senderId, NSpPlayerID hostId) {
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
            if (message.size() < 32) return false;
            const NSpPlayerID id = Get32(message, 28);
            return id == senderId || (senderId == hostId && IsPseudoId(id));
        }
        case kPlayerProfileMessage:
            return message.size() >= 32 && Get32(message, 28) == senderId;
        case kChatMessage:
        case kPlayerReadyMessage:
        case kRatingPointsMessage:
        case kMumkinImageMessage:
        case kPlayerWantsZKPuppetMessage:
        case kPlayerZKPuppetMessage:
            return true;
        default:
            return false;
    }
}

}  // namespace pallow
