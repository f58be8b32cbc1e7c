#pragma once
// The layout of the peer messages of a network game: each message's length, the sizes of its
// fields and where they sit. Every message begins with NetSprocket's header; offsets count from the
// start of the message, header included. Bodies are big-endian; texts are Mac Roman,
// length-prefixed in fixed fields (the chat text NUL-terminated).

#include <cstddef>
#include <cstdint>

#include "platform/NetSprocketLayout.h"
#include "rules/Cards.h"
#include "rules/Rules.h"

namespace pallow {

// Total lengths, header included.
constexpr std::uint32_t kGameRestartLength = kNSpMessageHeaderSize;
constexpr std::uint32_t kPlayBeginLength = 44;
constexpr std::uint32_t kPlayCardLength = 34;
constexpr std::uint32_t kDealLength = 72;
constexpr std::uint32_t kChatLengthBase = 29;  // plus the text length (its NUL included here)
constexpr std::uint32_t kHandInfoLength = 72;
constexpr std::uint32_t kRulesLength = 50;
constexpr std::uint32_t kLocationLength = 94;
constexpr std::uint32_t kLocationShortLength = 92;  // the older form, without the 16-bit word
constexpr std::uint32_t kTrumpLength = 34;
constexpr std::uint32_t kBidLength = 34;
constexpr std::uint32_t kPlayerListLength = 466;
constexpr std::uint32_t kPlayerListRecordSize = 438;
constexpr std::uint32_t kPlayerListShortLength = 398;  // the older form ends with the ready flags
constexpr std::uint32_t kPlayerProfileLength = 106;
constexpr std::uint32_t kPlayerProfileShortLength = 85;  // the older form ends with the joiner flag
constexpr std::uint32_t kPlayerReadyLength = kNSpMessageHeaderSize;
constexpr std::uint32_t kPlayerRemoveLength = 32;
constexpr std::uint32_t kPlayerAddComputerLength = 98;
constexpr std::uint32_t kRatingPointsLength = 32;
constexpr std::uint32_t kMumkinImageLengthBase = 48;  // plus the picture
constexpr std::uint32_t kWantsZKPuppetLength = 56;
constexpr std::uint32_t kZKPuppetLengthBase = 72;  // plus the chunk

// Field sizes and limits.
constexpr std::size_t kMaxChatLength = 255;
constexpr std::size_t kPlayerListNameField = 32;
constexpr std::size_t kPlayerListInitialsField = 16;
constexpr std::size_t kPlayerListPuppetField = 32;
constexpr std::size_t kProfileInitialsField = 16;
constexpr std::size_t kProfilePuppetField = 32;
constexpr std::size_t kLocationNameField = 64;
constexpr std::size_t kComputerPuppetField = 64;
constexpr std::size_t kMaxPictureSize = 0xFFFF;  // the picture's length travels in 16 bits
constexpr std::int32_t kZKPuppetChunkSize = 1536;

namespace peer {

constexpr std::size_t kSeats = 4;           // per-seat fields hold the table's four seats
constexpr std::size_t kContentIdCount = 3;  // content ids per player
constexpr std::size_t kInt32Size = 4;

// The first field of every body.
constexpr std::size_t kBody = kNSpMessageHeaderSize;
// The player a PlayCard, Trump, Bid or PlayerProfile speaks for.
constexpr std::size_t kSpeakerId = kBody;

// PlayBegin: trick number (16 bits), the trick's cards by seat (a byte each), a pad byte, the
// leader's id twice.
constexpr std::size_t kPlayBeginTrickNumber = kBody;
constexpr std::size_t kPlayBeginTrick = 30;
constexpr std::size_t kPlayBeginLeaderId = 36;

// PlayCard: player id, slot (16 bits).
constexpr std::size_t kPlayCardPlayerId = kBody;

// Deal and HandInfo: four player ids, four hands of a byte per card, the first bidder's id.
constexpr std::size_t kDealPlayerIds = kBody;
constexpr std::size_t kDealHands = 44;
constexpr std::size_t kDealFirstBidder = kDealHands + kSeats * kHandSize;

// Chat: the text and its NUL.
constexpr std::size_t kChatText = kBody;

// Rules: the packed record.
constexpr std::size_t kRulesRecord = kBody;
static_assert(kRulesRecord + kGameRulesSize == kRulesLength);

// Location: the name, then (the newer form) a 16-bit word.
constexpr std::size_t kLocationName = kBody;
constexpr std::size_t kLocationWord = kLocationName + kLocationNameField;
static_assert(kLocationWord == kLocationShortLength);

// Trump: player id, suit, a pad byte. Bid: player id, bid (16 bits).
constexpr std::size_t kTrumpPlayerId = kBody;
constexpr std::size_t kBidPlayerId = kBody;

// PlayerList: count, kind, then each field for all four seats in turn (the names, the
// initials, ...); the older form ends after the ready flags.
constexpr std::size_t kListCount = kBody;
constexpr std::size_t kListKind = 32;
constexpr std::size_t kListNames = 33;
constexpr std::size_t kListInitials = kListNames + kSeats * kPlayerListNameField;
constexpr std::size_t kListPuppets = kListInitials + kSeats * kPlayerListInitialsField;
constexpr std::size_t kListIds = 354;  // after a pad byte
constexpr std::size_t kListSkills = 370;
constexpr std::size_t kListStyles = 374;
constexpr std::size_t kListRatings = 378;
constexpr std::size_t kListReady = 394;
constexpr std::size_t kListContentValid = 398;
constexpr std::size_t kListGenders = 402;
constexpr std::size_t kListContentIds = 418;
static_assert(kListPuppets + kSeats * kPlayerListPuppetField + 1 == kListIds);
static_assert(kListContentValid == kPlayerListShortLength);
static_assert(kListContentIds + kSeats * kContentIdCount * kInt32Size == kPlayerListLength);
static_assert(kBody + kPlayerListRecordSize == kPlayerListLength);

// PlayerProfile: player id, initials, puppet, rating, new-joiner flag; the newer form adds, after
// a pad byte, the content-ids flag, the gender and three content ids.
constexpr std::size_t kProfilePlayerId = kBody;
constexpr std::size_t kProfileContentValid = 86;
static_assert(kProfilePlayerId + kInt32Size + kProfileInitialsField + kProfilePuppetField +
                  kInt32Size + 1 ==
              kPlayerProfileShortLength);

// PlayerRemove: player id. RatingPoints: the rating.
constexpr std::size_t kRemovePlayerId = kBody;
constexpr std::size_t kRatingPoints = kBody;

// PlayerAddComputer: pseudo id, skill, style, puppet.
constexpr std::size_t kComputerPseudoId = kBody;
static_assert(kComputerPseudoId + 6 + kComputerPuppetField == kPlayerAddComputerLength);

// MumkinImage: flags, six unused bytes, the picture's size, chunk count and number (16 bits
// each), the chunk's length (16 bits unsigned), the picture.
constexpr std::size_t kPictureFlags = kBody;
constexpr std::size_t kPictureSize = 38;
constexpr std::size_t kPictureData = kMumkinImageLengthBase;

// PlayerWantsZKPuppet: twelve unused bytes, time stamp, view, image index, chunk index.
constexpr std::size_t kWantsTimestamp = 40;

// PlayerZKPuppet: four unused bytes, flags, four unused bytes, time stamp, view, image index,
// image number, image size, chunk index, chunk size, the chunk's length, the chunk.
constexpr std::size_t kChunkFlags = 32;
constexpr std::size_t kChunkTimestamp = 40;
constexpr std::size_t kChunkData = kZKPuppetLengthBase;

}  // namespace peer

}  // namespace pallow
