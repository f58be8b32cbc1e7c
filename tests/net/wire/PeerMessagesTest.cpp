/*
 * Pins the exact bytes of the peer messages and checks that the decoders read them back. Most
 * layout tests build a message, check its code, recipient and length with ExpectHeader, compare
 * the bytes after the header as hex, and decode it again. Offsets and lengths are written as plain
 * numbers instead of the header's constants, so a changed constant shows up as a failure. Later
 * tests start from messages that decode, overwrite single fields and expect a refusal. The last
 * test leaves layout aside and checks which sender may send which message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "net/wire/PeerMessages.h"
#include "support/HexBytes.h"
#include "support/NetMessageChecks.h"
#include "support/PeerMessageSamples.h"

namespace pallow {
namespace {

// Skips the 28-byte header, which ExpectHeader covers. The message must be at least that long,
// since subspan does not check its offset.
std::string BodyHex(const MessageBytes& message) { return Hex(std::span(message).subspan(28)); }

// Reads a signed word at a byte offset, independent of the machine's own order: FF FF FF FE gives
// -2. The widening to 32 unsigned bits comes before the shift, because a byte of 0x80 or more
// shifted by 24 would not fit a signed int. Four bytes must be there from the offset on.
std::int32_t BigEndian32(const MessageBytes& m, std::size_t at) {
    return static_cast<std::int32_t>((std::uint32_t{m[at]} << 24) |
                                     (std::uint32_t{m[at + 1]} << 16) |
                                     (std::uint32_t{m[at + 2]} << 8) | m[at + 3]);
}

// Makes a list of one to four entries; a larger count would run past the record's four. Entry 3
// stands for a computer player, with id -2, skill 4 and style 3, while the others have positive
// ids and zero for both. Most other values grow with k, so a field written to the wrong entry is
// noticed.
PlayerListRecord SampleList(int count) {
    PlayerListRecord record;
    record.count = count;
    record.kind = 3;
    record.contentIdsValid = 1;
    for (int k = 0; k < count; ++k) {
        PlayerListEntry& e = record.entries[k];
        e.name = k == 1 ? "Zo\xEB's" : "Player" + std::to_string(k);  // ë and an apostrophe
        e.initials = "P" + std::to_string(k);
        e.puppet = "Ogre";
        e.id = k == 3 ? -2 : k + 1;
        e.skill = k == 3 ? 4 : 0;
        e.style = k == 3 ? 3 : 0;
        e.rating = 100 * k + 7;
        e.ready = k % 2;
        // Gives genders 1 to 4, up to the top of the accepted range; 5 is refused by the decoder.
        e.gender = 1 + k;
        e.contentIds = {1000 * k + 1, 1000 * k + 2, 1000 * k + 3};
    }
    return record;
}

TEST(PeerMessagesTest, GameRestartAndPlayerReadyAreHeaderOnly) {
    const MessageBytes restart = BuildGameRestartMessage(kNSpAllPlayers);
    ExpectHeader(restart, 128, 0, 28);
    EXPECT_TRUE(DecodeGameRestartMessage(restart));
    const MessageBytes ready = BuildPlayerReadyMessage(kNSpAllPlayers);
    ExpectHeader(ready, 203, 0, 28);
    EXPECT_TRUE(DecodePlayerReadyMessage(ready));
    EXPECT_FALSE(DecodePlayerReadyMessage(std::span(ready).first(27)));
}

TEST(PeerMessagesTest, PlayBegin) {
    const PlayBeginBody body{2, Trick{-1, -1, -1, -1, -1}, 3, 3};
    const MessageBytes m = BuildPlayBeginMessage(kNSpAllPlayers, body);
    ExpectHeader(m, 129, 0, 44);
    // The trick number takes two bytes and the five cards one each, -1 being ff. That makes seven,
    // so a zero byte follows to bring the two words after it to an even offset: 2 + 5 + 1 + 4 + 4
    // = 16, and 44 with the header.
    EXPECT_EQ(BodyHex(m), "0002ffffffffff000000000300000003");
    EXPECT_EQ(DecodePlayBeginMessage(m), body);
}

TEST(PeerMessagesTest, PlayCardBidAndTrump) {
    const MessageBytes card = BuildPlayCardMessage(kNSpAllPlayers, 2, 5);
    ExpectHeader(card, 130, 0, 34);
    EXPECT_EQ(BodyHex(card), "000000020005");
    EXPECT_EQ(DecodePlayCardMessage(card), (PlayCardBody{2, 5}));

    // The negative id -4 travels as the word fffffffc, and the bid after it takes two bytes, with
    // kBidSmudge going out as 5.
    const MessageBytes bid = BuildBidMessage(kNSpAllPlayers, -4, kBidSmudge);
    ExpectHeader(bid, 200, 0, 34);
    EXPECT_EQ(BodyHex(bid), "fffffffc0005");
    EXPECT_EQ(DecodeBidMessage(bid), (BidBody{-4, 5}));

    // Mind the order: the builder takes the suit before the player, but the message and TrumpBody
    // put the player first. Suit 2 from player 3 thus becomes 00000003 02, with a zero byte
    // filling up the length.
    const MessageBytes trump = BuildTrumpMessage(kNSpAllPlayers, 2, 3);
    ExpectHeader(trump, 199, 0, 34);
    EXPECT_EQ(BodyHex(trump), "000000030200");
    EXPECT_EQ(DecodeTrumpMessage(trump), (TrumpBody{3, 2}));
}

TEST(PeerMessagesTest, DealAndHandInfo) {
    const DealBody body = SampleDeal();
    const MessageBytes deal = BuildDealMessage(kNSpAllPlayers, body);
    ExpectHeader(deal, 131, 0, 72);
    // Four words of ids come first, then 24 cards of one byte each, six to a hand, then one more
    // id: 16 + 24 + 4 = 44 bytes after the header. The last card, 0x33, is 51, the highest the
    // decoder takes.
    EXPECT_EQ(BodyHex(deal),
              "0000000100000002fffffffe00000003"
              "000102030405060708090a0b0c0d0e0f10112e2f30313233"
              "fffffffe");
    EXPECT_EQ(DecodeDealMessage(deal), body);

    DealBody info = body;
    info.firstBidderId = 0;
    const MessageBytes handInfo = BuildHandInfoMessage(kNSpAllPlayers, info);
    ExpectHeader(handInfo, 133, 0, 72);
    // Eighty hex digits are 40 bytes, the ids and the cards, which both messages lay out alike.
    // The last four bytes are left out of the comparison, since the two bodies may differ there in
    // their first bidder.
    EXPECT_EQ(BodyHex(handInfo).substr(0, 80), BodyHex(deal).substr(0, 80));
    EXPECT_EQ(DecodeHandInfoMessage(handInfo), info);
}

TEST(PeerMessagesTest, ChatCarriesItsTerminator) {
    // The literal is split because a hex escape takes in all the hex digits that follow it, and
    // the letter a is one. The text goes out byte for byte, 0xD5 included, with a zero at the end:
    // 28 + 5 + 1 = 34.
    const MessageBytes chat = BuildChatMessage(kNSpAllPlayers,
                                               "Hi \xD5"
                                               "a");
    ExpectHeader(chat, 132, 0, 34);
    EXPECT_EQ(BodyHex(chat), "486920d56100");
    EXPECT_EQ(DecodeChatMessage(chat),
              "Hi \xD5"
              "a");

    // The builder cuts long text to 255 characters instead of failing, which gives 28 + 255 + 1 =
    // 284 bytes.
    const MessageBytes longChat = BuildChatMessage(kNSpAllPlayers, std::string(300, 'x'));
    ExpectHeader(longChat, 132, 0, 284);
    EXPECT_EQ(DecodeChatMessage(longChat)->size(), 255u);
}

TEST(PeerMessagesTest, RulesTravelWithTheirWordsBigEndian) {
    GameRules rules;
    rules.reserved = 0x01020304;
    rules.gameTo = 21;
    rules.handicap = -3;
    rules.partners = 1;
    rules.smudgeAllowed = 1;
    rules.needFourForSmudge = 0;
    rules.offleading = 1;
    rules.makeBidToWin = 0;
    rules.dealerSteal = 1;
    rules.smudgeWinGame = 0;
    rules.positiveScoreForSmudge = 1;
    rules.showPoints = 1;
    rules.showGamePoints = 0;
    const MessageBytes m = BuildRulesMessage(kNSpHostID + 2, rules);
    ExpectHeader(m, 136, 3, 50);
    // The reserved word is the exception to the order of the others: 0x01020304 goes out low byte
    // first as 04030201, while 21 and -3 go high byte first. Ten one-byte flags follow in the
    // order they are set above, so 12 + 10 = 22 bytes of body.
    EXPECT_EQ(BodyHex(m), "0403020100000015fffffffd01010001000100010100");
    const auto decoded = DecodeRulesMessage(m);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->gameTo, 21);
    EXPECT_EQ(decoded->handicap, -3);
    EXPECT_EQ(decoded->reserved, 0x01020304);
    EXPECT_EQ(decoded->offleading, 1);
    EXPECT_EQ(decoded->showGamePoints, 0);

    // A host's rules outside what the game knows are refused, not put in force.
    for (auto [gameTo, handicap] :
         {std::pair{12, 0}, std::pair{0, 0}, std::pair{11, 6}, std::pair{15, -6}}) {
        // The builder writes whatever rules it is given, so these reach the wire unchanged and the
        // decoder has to refuse them.
        rules.gameTo = gameTo;
        rules.handicap = handicap;
        EXPECT_FALSE(DecodeRulesMessage(BuildRulesMessage(kNSpHostID + 2, rules)))
            << gameTo << " " << handicap;
    }
}

TEST(PeerMessagesTest, LocationAndItsShortForms) {
    const MessageBytes m = BuildLocationMessage(kNSpAllPlayers, "Caf\xE9", 7);
    ExpectHeader(m, 137, 0, 94);
    // The name fills a fixed field of 64 bytes: a length byte, four characters and 59 zeros. The
    // word 7 follows in two bytes, so the length stays 94 whatever the name.
    EXPECT_EQ(BodyHex(m), "044361668e" + std::string(59 * 2, '0') + "0007");
    EXPECT_EQ(DecodeLocationMessage(m), (LocationBody{"Caf\x8E", 7}));  // left in Mac Roman

    // The word is read only from a message of exactly 94 bytes. At 93 half of it is gone, and at
    // 95 there is a byte too many; both count as the short form, which has a name and no word.
    for (std::size_t length : {92u, 93u, 95u}) {
        MessageBytes other = m;
        other.resize(length);
        const auto decoded = DecodeLocationMessage(other);
        ASSERT_TRUE(decoded) << length;
        EXPECT_FALSE(decoded->word) << length;
        EXPECT_EQ(decoded->name, "Caf\x8E");
    }
    // One byte less than 92 cuts into the name field itself, and then not even the short form is
    // left.
    EXPECT_FALSE(DecodeLocationMessage(std::span(m).first(91)));
}

TEST(PeerMessagesTest, PlayerListLaysOutEveryFilledEntry) {
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        const PlayerListRecord record = SampleList(count);
        const MessageBytes m = BuildPlayerListMessage(kNSpAllPlayers, record);
        // The length does not depend on the count: all four entries have their place in the
        // message, and unfilled ones travel as zeros.
        ExpectHeader(m, 201, 0, 466);
        EXPECT_EQ(BigEndian32(m, 28), count);
        EXPECT_EQ(m[32], 3);
        EXPECT_EQ(BigEndian32(m, 398), 1);
        // Fields are grouped by kind, not by player, so each offset is the start of a group plus k
        // times the field's size. The third id of entry 1, for instance, lies at 346 + 8 + 64 + 20
        // = 438 in the content id group and holds 1003.
        for (int k = 0; k < 4; ++k) {
            const bool filled = k < count;
            const std::size_t at = static_cast<std::size_t>(k);
            EXPECT_EQ(BigEndian32(m, 354 + 4 * at), filled ? record.entries[k].id : 0);
            EXPECT_EQ(BigEndian32(m, 378 + 4 * at), filled ? record.entries[k].rating : 0);
            EXPECT_EQ(BigEndian32(m, 402 + 4 * at), filled ? record.entries[k].gender : 0);
            for (std::size_t v = 0; v < 3; ++v) {
                EXPECT_EQ(BigEndian32(m, 418 + 12 * at + 4 * v),
                          filled ? record.entries[k].contentIds[v] : 0);
            }
            EXPECT_EQ(m[370 + at], filled ? record.entries[k].skill : 0);
            EXPECT_EQ(m[374 + at], filled ? record.entries[k].style : 0);
            EXPECT_EQ(m[394 + at], filled ? record.entries[k].ready : 0);
            // Names, initials and puppets begin with a length byte, and that is what is checked
            // here. "P0" to "P3" have length 2 and "Ogre" has 4; an unfilled entry has length 0.
            EXPECT_EQ(m[33 + 32 * at], filled ? record.entries[k].name.size() : 0u);
            EXPECT_EQ(m[161 + 16 * at], filled ? 2 : 0);
            EXPECT_EQ(m[225 + 32 * at], filled ? 4 : 0);
        }
        const auto decoded = DecodePlayerListMessage(m);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->full);
        EXPECT_EQ(decoded->record, record);
    }
    // The second name goes out in Mac Roman: ë is 0x91 there, the apostrophe 0xD5.
    const MessageBytes m = BuildPlayerListMessage(kNSpAllPlayers, SampleList(2));
    // Entry 1's name starts at 33 + 32 = 65, and its length byte 05 comes before the five
    // characters.
    EXPECT_EQ(Hex(std::span(m).subspan(65, 6)), "055a6f91d573");
}

TEST(PeerMessagesTest, ShortPlayerListHasNoGendersOrContentIds) {
    const MessageBytes full = BuildPlayerListMessage(kNSpAllPlayers, SampleList(4));
    // Keeps 465 of the 466 bytes. Nearly all the genders and content ids are still there, yet one
    // missing byte makes the decoder drop the whole newer part rather than fill in half of it.
    const MessageBytes shortForm(full.begin(), full.begin() + 28 + 437);
    const auto decoded = DecodePlayerListMessage(shortForm);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->full);
    for (const PlayerListEntry& e : decoded->record.entries) {
        EXPECT_EQ(e.gender, 0);
        EXPECT_EQ(e.contentIds, (std::array<std::int32_t, 3>{0, 0, 0}));
    }
    // The full message says 1 here. The flag lies in the newer part too, so it goes back to 0
    // along with the ids it vouches for.
    EXPECT_EQ(decoded->record.contentIdsValid, 0);
    EXPECT_EQ(decoded->record.entries[2].name, "Player2");
    // Byte 397 holds the last of the ready flags, so 398 bytes is the shortest list that decodes
    // and 397 already cuts into it.
    EXPECT_TRUE(DecodePlayerListMessage(std::span(full).first(398)));
    EXPECT_FALSE(DecodePlayerListMessage(std::span(full).first(397)));
}

TEST(PeerMessagesTest, PlayerProfileAndItsShortForm) {
    PlayerProfileBody profile;
    profile.playerId = 2;
    profile.initials = "J\xD6";  // Ö
    profile.puppet = "Ogre";
    profile.newJoiner = 1;
    profile.contentIdsValid = 1;
    profile.gender = 2;
    profile.contentIds = {10, 20, 30};
    const MessageBytes m = BuildPlayerProfileMessage(kNSpHostID, profile);
    ExpectHeader(m, 202, 1, 106);
    // The initials have a field of 16 bytes and the puppet one of 32, each a length byte, the text
    // and zeros. Ö goes out as 0x85, its Mac Roman code, and the decoder turns it back into 0xD6.
    // The single 00 after the 01 of newJoiner is filler that puts the following words at an even
    // offset.
    EXPECT_EQ(BodyHex(m),
              "00000002"
              "024a85" +
                  std::string(26, '0') + "044f677265" + std::string(54, '0') +
                  "00000000"
                  "01"
                  "00"
                  "00000001"
                  "00000002"
                  "0000000a"
                  "00000014"
                  "0000001e");
    const auto decoded = DecodePlayerProfileMessage(m);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->full);
    EXPECT_EQ(decoded->profile, profile);

    // Lacking the last byte of the last content id, the message counts as short: gender and ids
    // read as zero, while the initials survive. The short form ends at byte 85, right after
    // newJoiner.
    const auto shortForm = DecodePlayerProfileMessage(std::span(m).first(105));
    ASSERT_TRUE(shortForm);
    EXPECT_FALSE(shortForm->full);
    EXPECT_EQ(shortForm->profile.gender, 0);
    EXPECT_EQ(shortForm->profile.contentIds, (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(shortForm->profile.initials, "J\xD6");
    EXPECT_TRUE(DecodePlayerProfileMessage(std::span(m).first(85)));
    EXPECT_FALSE(DecodePlayerProfileMessage(std::span(m).first(84)));
}

TEST(PeerMessagesTest, RemoveAddComputerAndRating) {
    const MessageBytes remove = BuildPlayerRemoveMessage(kNSpAllPlayers, 3);
    ExpectHeader(remove, 204, 0, 32);
    EXPECT_EQ(BodyHex(remove), "00000003");
    EXPECT_EQ(DecodePlayerRemoveMessage(remove), 3);

    const PlayerAddComputerBody computer{-3, 4, 1, "Robot"};
    const MessageBytes add = BuildPlayerAddComputerMessage(kNSpAllPlayers, computer);
    ExpectHeader(add, 205, 0, 98);
    // Skill and style take one byte each after the id. The puppet name has a field of 64 bytes
    // here, not 32: the length 5, five letters and 58 zeros, which brings the message to 98.
    EXPECT_EQ(BodyHex(add),
              "fffffffd0401"
              "05526f626f74" +
                  std::string(58 * 2, '0'));
    EXPECT_EQ(DecodePlayerAddComputerMessage(add), computer);

    const MessageBytes rating = BuildRatingPointsMessage(kNSpAllPlayers, 1234);
    ExpectHeader(rating, 206, 0, 32);
    EXPECT_EQ(BodyHex(rating), "000004d2");
    EXPECT_EQ(DecodeRatingPointsMessage(rating), 1234);
}

TEST(PeerMessagesTest, PictureMessageWithAndWithoutAPicture) {
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    const auto m = BuildMumkinImageMessage(kNSpAllPlayers, jpeg);
    ASSERT_TRUE(m);
    ExpectHeader(*m, 300, 0, 52);
    // The picture's size is written twice, as a word at offset 38 and as a two-byte length at 46,
    // just before the data. The two-byte 1 at 42 counts the chunks. The decoder checks these
    // against each other and against the bytes present.
    EXPECT_EQ(BodyHex(*m),
              "00000001"
              "00000000"
              "0000"
              "00000004"
              "0001"
              "0001"
              "0004"
              "ffd8ffd9");
    const auto decoded = DecodeMumkinImageMessage(*m);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->jpeg, jpeg);

    // Having no picture is a valid message, not a failure: the 20 bytes after the header are zero,
    // flags and chunk count included.
    const auto none = BuildMumkinImageMessage(kNSpAllPlayers, {});
    ASSERT_TRUE(none);
    ExpectHeader(*none, 300, 0, 48);
    EXPECT_EQ(BodyHex(*none), std::string(40, '0'));
    EXPECT_EQ(DecodeMumkinImageMessage(*none)->flags, 0);

    // 0x10000 bytes is one more than the two-byte length can express, so the builder returns
    // nothing.
    EXPECT_FALSE(BuildMumkinImageMessage(kNSpAllPlayers, std::vector<std::uint8_t>(0x10000, 1)));
}

TEST(PeerMessagesTest, CustomPuppetRequestAndChunk) {
    const WantsZKPuppetBody want{0x01020304, 2, 10, 7};
    const MessageBytes request = BuildWantsZKPuppetMessage(3, want);
    ExpectHeader(request, 301, 3, 56);
    // Three zero words come before the fields of the body, so the timestamp starts at offset 40,
    // followed by view, image and chunk.
    EXPECT_EQ(BodyHex(request),
              "000000000000000000000000"
              "01020304"
              "00000002"
              "0000000a"
              "00000007");
    EXPECT_EQ(DecodeWantsZKPuppetMessage(request), want);

    ZKPuppetBody chunk;
    chunk.flags = kZKMoreChunksFlag;
    chunk.timestamp = 5;
    chunk.view = 1;
    chunk.imageIndex = 3;
    chunk.imageNumber = 5102;
    chunk.imageSize = 3000;
    chunk.chunkIndex = 1;
    chunk.data = {1, 2, 3};
    const auto answer = BuildZKPuppetMessage(2, chunk);
    ASSERT_TRUE(answer);
    ExpectHeader(*answer, 302, 2, 75);
    // Eleven words precede the data, 28 + 44 + 3 = 75 in all. The word before the data length is
    // 0x600, or 1536, although only three bytes are carried here. 5102 appears as 13ee and 3000 as
    // 0bb8.
    EXPECT_EQ(BodyHex(*answer),
              "00000000"
              "00000002"
              "00000000"
              "00000005"
              "00000001"
              "00000003"
              "000013ee"
              "00000bb8"
              "00000001"
              "00000600"
              "00000003"
              "010203");
    EXPECT_EQ(DecodeZKPuppetMessage(*answer), chunk);

    // One byte above 1536 and the builder returns nothing.
    chunk.data.assign(1537, 0);
    EXPECT_FALSE(BuildZKPuppetMessage(2, chunk));
}

TEST(PeerMessagesTest, NetSprocketNoticesOfPlayersJoiningAndLeaving) {
    NSpMessageHeader header;
    header.what = kNSpPlayerJoined;
    std::vector<std::uint8_t> body(52, 0);
    const std::int32_t id = 7;
    // These notices hold their numbers in the machine's own order, unlike the big-endian words of
    // the peer messages, so the id is copied in as it lies in memory. It sits at offset 4 of the
    // body, and the name at 12.
    std::memcpy(body.data() + 4, &id, 4);     // this machine's order
    const Str31 name = MakeStr31("Ren\xE9");  // é in Mac Roman
    std::memcpy(body.data() + 12, name.data(), name.size());
    const NSpMessage joined(header, body);
    // The name's bytes go in unconverted, and the decoder reads them as Mac Roman. That is why
    // 0xE9 comes back as a different letter, 0xC8.
    const auto notice = DecodeHumanPlayerJoined(joined.Bytes());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, 7);
    EXPECT_EQ(notice->name, "Ren\xC8");  // Mac Roman 0xE9 is È

    // The left notice is laid out more tightly: its name is at offset 8 of the body instead of 12
    // and ends the message at 28 + 8 + 32 = 68 bytes. Dropping one byte cuts the name.
    std::vector<std::uint8_t> leftBody(40, 0);
    std::memcpy(leftBody.data() + 4, &id, 4);
    std::memcpy(leftBody.data() + 8, name.data(), name.size());
    header.what = kNSpPlayerLeft;
    const NSpMessage left(header, leftBody);
    EXPECT_EQ(DecodeHumanPlayerDropped(left.Bytes())->name, "Ren\xC8");
    EXPECT_FALSE(DecodeHumanPlayerDropped(std::span(left.Bytes()).first(67)));
}

// Every decoder refuses a message one byte shorter than its (shortest) form.
TEST(PeerMessagesTest, EveryDecoderRefusesAShortMessage) {
    // Must be at least as long as the longest length asked for below, since first() does not check
    // its bound; the player list's 398 is the largest.
    const std::vector<std::uint8_t> zeros(600, 0);
    // Takes the shortest valid length and tries one byte less. The decoder parameter is generic
    // because the decoders return different types.
    auto refuses = [&](std::size_t length, auto decode) {
        EXPECT_FALSE(decode(std::span(zeros).first(length - 1))) << length;
    };
    refuses(28, DecodeGameRestartMessage);
    refuses(44, DecodePlayBeginMessage);
    refuses(34, DecodePlayCardMessage);
    refuses(72, DecodeDealMessage);
    refuses(29, DecodeChatMessage);
    refuses(72, DecodeHandInfoMessage);
    refuses(50, DecodeRulesMessage);
    refuses(92, DecodeLocationMessage);
    refuses(34, DecodeTrumpMessage);
    refuses(34, DecodeBidMessage);
    refuses(398, DecodePlayerListMessage);
    refuses(85, DecodePlayerProfileMessage);
    refuses(28, DecodePlayerReadyMessage);
    refuses(32, DecodePlayerRemoveMessage);
    refuses(98, DecodePlayerAddComputerMessage);
    refuses(32, DecodeRatingPointsMessage);
    refuses(48, DecodeMumkinImageMessage);
    refuses(56, DecodeWantsZKPuppetMessage);
    refuses(72, DecodeZKPuppetMessage);
    refuses(72, DecodeHumanPlayerJoined);
    refuses(68, DecodeHumanPlayerDropped);
}

// One message with a bad field and the decoder that must refuse it. The message is built by a
// function when the loop reaches it, and the decoder's own result type is hidden behind a bool.
struct OutOfRange {
    const char* what;
    std::function<MessageBytes()> build;
    std::function<bool(const MessageBytes&)> decodes;
};

// Takes the message by value, so the shared good sample stays as it was for the next case. The
// bytes overwrite those from the offset on; the length does not change, and the offset must lie
// within the message.
MessageBytes With(MessageBytes m, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) m[at++] = b;
    return m;
}

// Changes one field at a time in messages first shown to decode, so that a refusal can be put down
// to that field. Bad values sit mostly just outside the range, to catch a bound that is off by
// one.
TEST(PeerMessagesTest, FieldsOutOfTheirRangeAreRefused) {
    const auto card = BuildPlayCardMessage(0, 2, 0);
    const auto begin = BuildPlayBeginMessage(0, PlayBeginBody{0, Trick{-1, -1, -1, -1, -1}, 1, 1});
    const auto deal = BuildDealMessage(0, SampleDeal());
    const auto bid = BuildBidMessage(0, 2, 3);
    const auto trump = BuildTrumpMessage(0, 0, 2);
    const auto list = BuildPlayerListMessage(0, SampleList(2));
    const auto profile =
        BuildPlayerProfileMessage(1, PlayerProfileBody{2, "AB", "Ogre", 0, 1, 1, 3, {}});
    const auto computer =
        BuildPlayerAddComputerMessage(0, PlayerAddComputerBody{-2, 2, 2, "Robot"});
    const auto picture = *BuildMumkinImageMessage(0, std::vector<std::uint8_t>{1, 2, 3});
    const auto want = BuildWantsZKPuppetMessage(2, WantsZKPuppetBody{0, 0, 0, 0});
    const auto chunk =
        *BuildZKPuppetMessage(2, ZKPuppetBody{0, 0, 0, 0, 5000, 3, 0, 1536, {1, 2, 3}});
    const auto chat = BuildChatMessage(0, "hello");
    auto decodes = [](auto decode) {
        return [decode](const MessageBytes& m) { return bool(decode(m)); };
    };

    // Each unchanged message decodes.
    ASSERT_TRUE(DecodePlayCardMessage(card) && DecodePlayBeginMessage(begin) &&
                DecodeDealMessage(deal) && DecodeBidMessage(bid) && DecodeTrumpMessage(trump) &&
                DecodePlayerListMessage(list) && DecodePlayerProfileMessage(profile) &&
                DecodePlayerAddComputerMessage(computer) && DecodeMumkinImageMessage(picture) &&
                DecodeWantsZKPuppetMessage(want) && DecodeZKPuppetMessage(chunk) &&
                DecodeChatMessage(chat));

    const OutOfRange cases[] = {
        {"slot 6",
         [&] {
             // The slot follows the four-byte player id, at 32, and takes two bytes. A hand has
             // six cards, so 5 is the last slot.
             return With(card, 32, {0, 6});
         },
         decodes(DecodePlayCardMessage)},
        {"slot -1",
         [&] {
             return With(card, 32, {0xFF, 0xFF});
         },
         decodes(DecodePlayCardMessage)},
        {"trick 6",
         [&] {
             return With(begin, 28, {0, 6});
         },
         decodes(DecodePlayBeginMessage)},
        {"trick card 52", [&] { return With(begin, 31, {52}); }, decodes(DecodePlayBeginMessage)},
        {"trick card -2", [&] { return With(begin, 34, {0xFE}); }, decodes(DecodePlayBeginMessage)},
        {"dealt card -1", [&] { return With(deal, 44, {0xFF}); }, decodes(DecodeDealMessage)},
        {"dealt card 52", [&] { return With(deal, 67, {52}); }, decodes(DecodeHandInfoMessage)},
        {"bid 1",
         [&] {
             return With(bid, 32, {0, 1});
         },
         decodes(DecodeBidMessage)},
        {"bid 6",
         [&] {
             return With(bid, 32, {0, 6});
         },
         decodes(DecodeBidMessage)},
        {"bid -2",
         [&] {
             // 0xFFFE is -2 in two bytes, so the bid has to be read as a signed number.
             return With(bid, 32, {0xFF, 0xFE});
         },
         decodes(DecodeBidMessage)},
        {"suit 4", [&] { return With(trump, 32, {4}); }, decodes(DecodeTrumpMessage)},
        {"count 0",
         [&] {
             return With(list, 28, {0, 0, 0, 0});
         },
         decodes(DecodePlayerListMessage)},
        {"count 5",
         [&] {
             return With(list, 28, {0, 0, 0, 5});
         },
         decodes(DecodePlayerListMessage)},
        {"count -1",
         [&] {
             return With(list, 28, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         decodes(DecodePlayerListMessage)},
        {"kind 4", [&] { return With(list, 32, {4}); }, decodes(DecodePlayerListMessage)},
        {"name length 32", [&] { return With(list, 33 + 32, {32}); },
         decodes(DecodePlayerListMessage)},
        {"initials length 16", [&] { return With(list, 161, {16}); },
         decodes(DecodePlayerListMessage)},
        {"puppet length 255", [&] { return With(list, 225 + 32, {255}); },
         decodes(DecodePlayerListMessage)},
        {"skill 5", [&] { return With(list, 371, {5}); }, decodes(DecodePlayerListMessage)},
        {"style 4", [&] { return With(list, 374, {4}); }, decodes(DecodePlayerListMessage)},
        {"gender 5",
         [&] {
             return With(list, 402, {0, 0, 0, 5});
         },
         decodes(DecodePlayerListMessage)},
        {"profile initials 16", [&] { return With(profile, 32, {16}); },
         decodes(DecodePlayerProfileMessage)},
        {"profile puppet 32", [&] { return With(profile, 48, {32}); },
         decodes(DecodePlayerProfileMessage)},
        {"profile gender 9",
         [&] {
             return With(profile, 90, {0, 0, 0, 9});
         },
         decodes(DecodePlayerProfileMessage)},
        {"computer id -1",
         [&] {
             // Computer players have ids from -2 to -4, so -1 and -5 are just outside. The case
             // after this one changes the low byte alone, turning fffffffe into fffffffb, which is
             // -5.
             return With(computer, 28, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         decodes(DecodePlayerAddComputerMessage)},
        {"computer id -5", [&] { return With(computer, 31, {0xFB}); },
         decodes(DecodePlayerAddComputerMessage)},
        {"computer skill 0", [&] { return With(computer, 32, {0}); },
         decodes(DecodePlayerAddComputerMessage)},
        {"computer style 4", [&] { return With(computer, 33, {4}); },
         decodes(DecodePlayerAddComputerMessage)},
        {"computer puppet 64", [&] { return With(computer, 34, {64}); },
         decodes(DecodePlayerAddComputerMessage)},
        {"picture longer than message",
         [&] {
             // Claims four bytes where three follow.
             return With(picture, 46, {0, 4});
         },
         decodes(DecodeMumkinImageMessage)},
        {"picture in two chunks",
         [&] {
             return With(picture, 42, {0, 2});
         },
         decodes(DecodeMumkinImageMessage)},
        {"picture size mismatch",
         [&] {
             // Gives the whole size as 0x103, or 259, while the chunk length still says 3.
             return With(picture, 38, {0, 0, 1, 3});
         },
         decodes(DecodeMumkinImageMessage)},
        {"wanted view 3", [&] { return With(want, 47, {3}); }, decodes(DecodeWantsZKPuppetMessage)},
        {"wanted image 11", [&] { return With(want, 51, {11}); },
         decodes(DecodeWantsZKPuppetMessage)},
        {"wanted chunk -1",
         [&] {
             return With(want, 52, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         decodes(DecodeWantsZKPuppetMessage)},
        {"chunk view -1",
         [&] {
             return With(chunk, 44, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         decodes(DecodeZKPuppetMessage)},
        {"chunk image 11", [&] { return With(chunk, 51, {11}); }, decodes(DecodeZKPuppetMessage)},
        {"chunk data 1537",
         [&] {
             // 0x0601 is 1537, one above the limit the builder keeps as well.
             return With(chunk, 68, {0, 0, 6, 1});
         },
         decodes(DecodeZKPuppetMessage)},
        {"chunk data beyond message",
         [&] {
             return With(chunk, 68, {0, 0, 0, 4});
         },
         decodes(DecodeZKPuppetMessage)},
        {"image size -1",
         [&] {
             return With(chunk, 56, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         decodes(DecodeZKPuppetMessage)},
        {"chat without terminator", [&] { return With(chat, 33, {'!'}); },
         decodes(DecodeChatMessage)},
        {"chat of 256",
         [&] {
             // The builder would cut a longer text to 255, so the 256th character is put in by
             // hand: it replaces the terminator, and a new zero is added behind it. What is wrong
             // is then the text's length, not a missing terminator.
             MessageBytes m = BuildChatMessage(0, std::string(255, 'a'));
             m.back() = 'a';
             m.push_back(0);
             return m;
         },
         decodes(DecodeChatMessage)},
    };
    for (const OutOfRange& c : cases) EXPECT_FALSE(c.decodes(c.build())) << c.what;
}

// Only the player id matters to the sender check; the other fields keep their defaults.
PlayerProfileBody ProfileOf(NSpPlayerID id) {
    PlayerProfileBody profile;
    profile.playerId = id;
    return profile;
}

TEST(PeerMessagesTest, TheSenderMustBeTheHostOrTheSeatItSpeaksFor) {
    constexpr NSpPlayerID host = 1;
    struct Case {
        std::int32_t code;
        MessageBytes message;
        NSpPlayerID sender;
        bool acceptable;
    };
    // A bare header is enough for the cases decided by the code and the sender alone. Bids,
    // trumps, cards and profiles need a real body, because the check reads the player id out of
    // it.
    const MessageBytes empty(28, 0);
    const Case cases[] = {
        {kDealMessage, BuildDealMessage(0, SampleDeal()), host, true},
        {kDealMessage, BuildDealMessage(0, SampleDeal()), 2, false},
        {kHandInfoMessage, empty, 3, false},
        {kPlayBeginMessage, empty, 3, false},
        {kPlayerListMessage, empty, 2, false},
        {kPlayerRemoveMessage, empty, 2, false},
        {kPlayerAddComputerMessage, empty, 4, false},
        {kGameRestartMessage, empty, 2, false},
        {kGameRestartMessage, empty, host, true},
        {kRulesMessage, empty, 2, false},
        {kLocationMessage, empty, 2, false},
        {kBidMessage, BuildBidMessage(0, 2, 3), 2, true},
        {kBidMessage, BuildBidMessage(0, 3, 3), 2, false},
        {kBidMessage, BuildBidMessage(0, -2, 3), host, true},  // the host speaks for its computers
        {kBidMessage, BuildBidMessage(0, -3, 3), 2, false},
        {kBidMessage, BuildBidMessage(0, -5, 3), host, false},
        {kTrumpMessage, BuildTrumpMessage(0, 1, 4), 4, true},
        {kTrumpMessage, BuildTrumpMessage(0, 1, 1), 4, false},
        {kPlayCardMessage, BuildPlayCardMessage(0, -4, 2), host, true},
        {kPlayCardMessage, BuildPlayCardMessage(0, 2, 2), host, false},
        {kPlayCardMessage, MessageBytes(31, 0), 2, false},  // too short to tell
        {kPlayerProfileMessage, BuildPlayerProfileMessage(1, ProfileOf(3)), 3, true},
        {kPlayerProfileMessage, BuildPlayerProfileMessage(1, ProfileOf(3)), 2, false},
        {kChatMessage, BuildChatMessage(0, "hi"), 3, true},
        {kPlayerReadyMessage, empty, 4, true},
        {kRatingPointsMessage, BuildRatingPointsMessage(0, 5), 2, true},
        {kMumkinImageMessage, *BuildMumkinImageMessage(0, {}), 2, true},
        {512, empty, host, false},  // not a peer message
    };
    for (const Case& c : cases) {
        // The id read from the body decides for whom a sender speaks. Player 2 may bid as 2 but
        // not as 3 or -3; the host may act for -2 or -4, but not for player 2 nor for -5, which is
        // no computer's id. A card message of 31 bytes ends inside the id and is refused.
        EXPECT_EQ(IsAcceptableSender(c.code, c.message, c.sender, host), c.acceptable)
            << c.code << " from " << c.sender;
    }
}

}  // namespace
}  // namespace pallow
