// Every decoder reads through the checked byte reader: a message cut short of its form fails to
// decode wherever the cut falls, and the older, shorter forms still decode as such.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/wire/PeerMessages.h"
#include "support/PeerMessageSamples.h"

namespace pallow {
namespace {

using Decoder = std::function<bool(std::span<const std::uint8_t>)>;

// The decoders' results differ in type, so this folds each into a plain yes or no and one table
// can hold them all. The explicit conversion matters: an optional does not turn into bool by
// itself in a return statement.
template <typename Decode>
Decoder Decodes(Decode decode) {
    return [decode](std::span<const std::uint8_t> m) { return bool(decode(m)); };
}

// A game to 21 with a handicap of -3 lies within what the rules decoder accepts. Rules outside
// that range would be refused even at full length, and the cuts would then prove nothing.
GameRules SampleRules() {
    GameRules rules;
    rules.gameTo = 21;
    rules.handicap = -3;
    return rules;
}

// Fills all four entries, with ids 1 to 4 and a kind and genders the list decoder accepts. A value
// out of range here would turn the expected Short and Full results into Refused.
PlayerListRecord SampleList() {
    PlayerListRecord record;
    record.count = 4;
    record.kind = 1;
    for (std::size_t k = 0; k < 4; ++k) {
        PlayerListEntry& e = record.entries[k];
        e.name = "Player" + std::to_string(k);
        e.initials = "P" + std::to_string(k);
        e.puppet = "Ogre";
        e.id = static_cast<NSpPlayerID>(k + 1);
        e.gender = 1;
    }
    return record;
}

TEST(PeerMessageCutTest, AFixedLengthMessageCutAnywhereFailsToDecode) {
    struct Case {
        const char* what;
        MessageBytes message;
        std::uint32_t length;
        Decoder decodes;
    };
    const Case cases[] = {
        {"GameRestart", BuildGameRestartMessage(0), kGameRestartLength,
         Decodes(DecodeGameRestartMessage)},
        {"PlayBegin", BuildPlayBeginMessage(0, {2, Trick{-1, -1, 7, -1, -1}, 3, 3}),
         kPlayBeginLength, Decodes(DecodePlayBeginMessage)},
        {"PlayCard", BuildPlayCardMessage(0, 2, 5), kPlayCardLength,
         Decodes(DecodePlayCardMessage)},
        {"Deal", BuildDealMessage(0, SampleDeal()), kDealLength, Decodes(DecodeDealMessage)},
        {"HandInfo", BuildHandInfoMessage(0, SampleDeal()), kHandInfoLength,
         Decodes(DecodeHandInfoMessage)},
        {"Rules", BuildRulesMessage(0, SampleRules()), kRulesLength, Decodes(DecodeRulesMessage)},
        {"Trump", BuildTrumpMessage(0, 2, 3), kTrumpLength, Decodes(DecodeTrumpMessage)},
        {"Bid", BuildBidMessage(0, -4, kBidSmudge), kBidLength, Decodes(DecodeBidMessage)},
        {"PlayerReady", BuildPlayerReadyMessage(0), kPlayerReadyLength,
         Decodes(DecodePlayerReadyMessage)},
        {"PlayerRemove", BuildPlayerRemoveMessage(0, 3), kPlayerRemoveLength,
         Decodes(DecodePlayerRemoveMessage)},
        {"PlayerAddComputer", BuildPlayerAddComputerMessage(0, {-3, 4, 1, "Robot"}),
         kPlayerAddComputerLength, Decodes(DecodePlayerAddComputerMessage)},
        {"RatingPoints", BuildRatingPointsMessage(0, 1234), kRatingPointsLength,
         Decodes(DecodeRatingPointsMessage)},
        {"PlayerWantsZKPuppet", BuildWantsZKPuppetMessage(0, {1, 2, 10, 7}), kWantsZKPuppetLength,
         Decodes(DecodeWantsZKPuppetMessage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both asserts must hold before the cuts mean anything: the length has to match the
        // constant, and the whole message has to decode, so that a later refusal can only come
        // from the missing bytes.
        ASSERT_EQ(c.message.size(), c.length);
        ASSERT_TRUE(c.decodes(c.message));
        // Runs from an empty span to one byte short of the whole. The 34-byte PlayCard message is
        // tried at 0 to 33 bytes, so cuts fall inside the header, between fields and inside a
        // field.
        for (std::size_t cut = 0; cut < c.length; ++cut)
            EXPECT_FALSE(c.decodes(std::span(c.message).first(cut))) << "cut to " << cut;
    }
}

// What a decoder made of a message: refused, its older short form, or its full form.
enum class Form { Refused, Short, Full };

// The predicate sees the decoded value only after the decoder has accepted the message, so it may
// read fields without checking for a refusal itself.
template <typename Decode, typename IsFull>
std::function<Form(std::span<const std::uint8_t>)> FormOf(Decode decode, IsFull isFull) {
    return [decode, isFull](std::span<const std::uint8_t> m) {
        const auto decoded = decode(m);
        if (!decoded) return Form::Refused;
        return isFull(*decoded) ? Form::Full : Form::Short;
    };
}

// For messages with one form only: whatever decodes counts as Full. Their table rows must
// therefore give the same number for shortest and fullFrom.
template <typename Decode>
std::function<Form(std::span<const std::uint8_t>)> FormOf(Decode decode) {
    return FormOf(decode, [](const auto&) { return true; });
}

TEST(PeerMessageCutTest, AVariableLengthMessageFailsBelowItsShortestFormAndKeepsItsShortForms) {
    const std::vector<std::uint8_t> picture = {0xFF, 0xD8, 0xFF, 0xD9};
    ZKPuppetBody chunk;
    chunk.imageIndex = 3;
    chunk.data = {1, 2, 3};
    PlayerProfileBody profile;
    profile.playerId = 2;
    profile.initials = "AB";
    profile.puppet = "Ogre";
    profile.gender = 2;

    struct Case {
        const char* what;
        MessageBytes message;  // the newest form
        std::size_t shortest;  // the shortest length that decodes
        std::size_t fullFrom;  // the length from which the newest form decodes
        std::function<Form(std::span<const std::uint8_t>)> form;
    };
    // The dereferenced builders give no value when their data is too long, so these samples must
    // stay small. The added 5, 4 and 3 are the sizes of "hello", the picture and the chunk data,
    // and must change with them.
    const Case cases[] = {
        {"Location", BuildLocationMessage(0, "Parlour", 7), kLocationShortLength, kLocationLength,
         FormOf(DecodeLocationMessage, [](const LocationBody& b) { return b.word.has_value(); })},
        {"PlayerList", BuildPlayerListMessage(0, SampleList()), kPlayerListShortLength,
         kPlayerListLength,
         FormOf(DecodePlayerListMessage, [](const ReceivedPlayerList& l) { return l.full; })},
        {"PlayerProfile", BuildPlayerProfileMessage(1, profile), kPlayerProfileShortLength,
         kPlayerProfileLength,
         FormOf(DecodePlayerProfileMessage, [](const ReceivedPlayerProfile& p) { return p.full; })},
        // The rest have no older form: their text, picture or chunk must be there whole.
        {"Chat", BuildChatMessage(0, "hello"), kChatLengthBase + 5, kChatLengthBase + 5,
         FormOf(DecodeChatMessage)},
        {"MumkinImage", *BuildMumkinImageMessage(0, picture), kMumkinImageLengthBase + 4,
         kMumkinImageLengthBase + 4, FormOf(DecodeMumkinImageMessage)},
        {"MumkinImage without a picture", *BuildMumkinImageMessage(0, {}), kMumkinImageLengthBase,
         kMumkinImageLengthBase, FormOf(DecodeMumkinImageMessage)},
        {"PlayerZKPuppet", *BuildZKPuppetMessage(0, chunk), kZKPuppetLengthBase + 3,
         kZKPuppetLengthBase + 3, FormOf(DecodeZKPuppetMessage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.message.size(), c.fullFrom);
        // The bound is inclusive, so the last round passes the whole message and expects the full
        // form.
        for (std::size_t cut = 0; cut <= c.message.size(); ++cut) {
            // A Location message is refused up to 91 bytes, short at 92 and 93, and full at 94.
            // Where shortest equals fullFrom the middle band is empty and the result goes straight
            // from Refused to Full.
            const Form expected =
                cut < c.shortest ? Form::Refused : (cut < c.fullFrom ? Form::Short : Form::Full);
            EXPECT_EQ(c.form(std::span(c.message).first(cut)), expected) << "cut to " << cut;
        }
    }
}

TEST(PeerMessageCutTest, PlayerNoticesFailBelowTheirNames) {
    std::vector<std::uint8_t> joinedBody(kNSpPlayerJoinedLength - kNSpMessageHeaderSize, 0);
    // Field offsets count from the start of the message, while this vector holds the body alone,
    // hence the subtraction. The byte set is the name's length, so the decoder meets a name of
    // three characters rather than an empty one.
    joinedBody[kNSpPlayerJoinedName - kNSpMessageHeaderSize] = 3;
    const NSpMessage joined(NSpMessageHeader{}, joinedBody);
    std::vector<std::uint8_t> leftBody(kNSpPlayerLeftLength - kNSpMessageHeaderSize, 0);
    leftBody[kNSpPlayerLeftName - kNSpMessageHeaderSize] = 3;
    const NSpMessage left(NSpMessageHeader{}, leftBody);
    const std::size_t joinedNameEnd = kNSpPlayerJoinedName + kNSpStr31Size;
    // The joined notice goes on after its name, and the decoder does without that tail. The name
    // ends at byte 72 of 80, so cuts from 72 on decode.
    for (std::size_t cut = 0; cut <= joined.Bytes().size(); ++cut) {
        EXPECT_EQ(bool(DecodeHumanPlayerJoined(joined.Bytes().first(cut))), cut >= joinedNameEnd)
            << cut;
    }
    // In the left notice the name is the last field and ends at byte 68, the message's own length,
    // so nothing but the uncut notice decodes.
    for (std::size_t cut = 0; cut <= left.Bytes().size(); ++cut)
        EXPECT_EQ(bool(DecodeHumanPlayerDropped(left.Bytes().first(cut))),
                  cut == left.Bytes().size())
            << cut;
}

}  // namespace
}  // namespace pallow
