// The bytes every client-sent lobby message and both join records put on the wire, and the
// records read back as they were sent.
#include <gtest/gtest.h>

#include <string>

#include "lobby/wire/LobbyMessages.h"
#include "support/LobbyMessageSamples.h"
#include "support/NetMessageChecks.h"

namespace pallow {
namespace {

// Spells one report entry as hex: 32 bytes of name, a four-byte score, one byte for human or not,
// and 13 zero bytes, 50 in all. Two hex digits make a byte, so "416e6e" counts as 3 and gets 29
// zero bytes after it. Four such entries, the eight bytes before them and the 28-byte header give
// the 236 bytes expected of the start report.
std::string EntryHex(const std::string& nameHex, const std::string& scoreHex, bool human) {
    return nameHex + ZeroHex(32 - nameHex.size() / 2) + scoreHex + (human ? "01" : "00") +
           ZeroHex(13);
}

TEST(LobbyMessagesTest, EveryClientSentMessageHasItsGoldenBytes) {
    // The result report carries this one byte after its entries, which is why it is 237 bytes long
    // and the start report 236.
    const std::uint8_t partners[] = {1};
    // Scores are signed and big-endian: 0000000b is 11 and fffffffd is -3. The third entry alone
    // has its human byte at 00.
    const std::string reportEntries =
        EntryHex("416e6e", "0000000b", true) + EntryHex("426f91", "fffffffd", true) +
        EntryHex("4379", "00000007", false) + EntryHex("4469", "00000000", true);
    // The record is 120 bytes, so the message is 148 with its header. Both names start with a
    // length byte: 0a before ten bytes, 06 before six, with zeros filling the rest. The 00000000
    // before "0100" lies at offset 78 of the record, where the host's game reference would be.
    const std::string hostedGame = "31302e302e302e35" + ZeroHex(8) + "5f72" + "00000007" +
                                   "010001" + "0a5a6f91d5732047616d65" + ZeroHex(22) + "0002" +
                                   "0001" + "00025f72cb007109" + ZeroHex(8) + "00000000" + "0100" +
                                   "4d4f5257" + "0650616c6c6f77" + ZeroHex(25);
    // The length counts the 28-byte header, while the body is the hex of what follows it.
    struct Case {
        const char* what;
        LobbyMessageBytes message;
        std::int32_t code;
        NSpPlayerID to;
        std::size_t length;
        std::string body;
    };
    // A builder that takes no recipient is expected to address -1. The 9 given to the profile
    // request is the player asked about, so it shows up in the body and not in the header. A
    // hosted game has the same body whether it goes to room -3 or to player 12. Texts end in a NUL
    // that counts towards the length: "<Ann> hi" is 8 characters, so 28 + 8 + 1 = 37.
    const Case cases[] = {
        {"room chat", BuildRoomChatMessage(-3, "<Ann> hi"), 512, -3, 37, "3c416e6e3e20686900"},
        {"hosted game", BuildHostedGameMessage(-3, SampleHostedGame()), 513, -3, 148, hostedGame},
        {"hosted game to a newcomer", BuildHostedGameMessage(12, SampleHostedGame()), 513, 12, 148,
         hostedGame},
        {"hosted game gone", BuildHostedGameGoneMessage(-3), 514, -3, 28, ""},
        {"keep-alive", BuildKeepAliveMessage(), 515, -1, 28, ""},
        {"pong", BuildPongMessage(9), 517, 9, 28, ""},
        {"admin text", BuildAdminTextMessage("help"), 519, -1, 33, "68656c7000"},
        {"new password", BuildNewPasswordMessage("s3cret"), 529, -1, 35, "73336372657400"},
        {"ghost reply", BuildGhostReplyMessage(), 542, -1, 28, ""},
        {"rank to the room", BuildPlayerRankMessage(-3, {3, -2}), 547, -3, 34, "0003fffffffe"},
        {"profile request", BuildProfileRequestMessage(9), 552, -1, 32, "00000009"},
        {"profile e-mail", BuildProfileEmailMessage("a@b"), 554, -1, 32, "61406200"},
        {"profile web", BuildProfileWebMessage("w"), 555, -1, 30, "7700"},
        {"profile notes", BuildProfileNotesMessage(""), 556, -1, 29, "00"},
        {"private chat", BuildPrivateChatMessage(9, "*Ann* psst"), 558, 9, 39,
         "2a416e6e2a207073737400"},
        {"kick", BuildKickPlayerMessage("Bob"), 559, -1, 32, "426f6200"},
        {"ban", BuildBanPlayerMessage("Bob"), 560, -1, 32, "426f6200"},
        {"promote", BuildPromotePlayerMessage("Bob"), 561, -1, 32, "426f6200"},
        {"demote", BuildDemotePlayerMessage("Bob"), 562, -1, 32, "426f6200"},
        {"page", BuildPageMessage(9), 563, 9, 28, ""},
        {"moderator text", BuildModeratorTextMessage("hey"), 564, -1, 32, "68657900"},
        {"start report", BuildTableStartReportMessage(SampleReport()), 566, -1, 236,
         "00000000"
         "00000004" +
             reportEntries},
        {"result report", BuildTableResultReportMessage(SampleReport(), partners), 567, -1, 237,
         "00000001"
         "00000004" +
             reportEntries + "01"},
        {"icon request", BuildIconRequestMessage(3), 572, -1, 30, "0003"},
        {"banner request", BuildBannerRequestMessage(32005), 573, -1, 30, "7d05"},
    };
    // ExpectHeader covers the first 28 bytes and the hex comparison the rest, so a change to
    // either part of a message fails under its own label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectHeader(c.message, c.code, c.to, c.length);
        EXPECT_EQ(Hex(std::span(c.message).subspan(28)), c.body);
    }
}

TEST(LobbyMessagesTest, TextsAreCutToTheirFieldAtTheirFirstNul) {
    // Of the 300 characters 255 stay, and the NUL comes on top of them, which makes 284 bytes with
    // the header.
    const LobbyMessageBytes longLine = BuildRoomChatMessage(-3, std::string(300, 'x'));
    ASSERT_EQ(longLine.size(), 28u + 255 + 1);
    EXPECT_EQ(longLine.back(), 0);
    EXPECT_EQ(DecodeLobbyTextMessage(longLine), std::string(255, 'x'));

    // The explicit length 5 keeps the NUL inside the view; without it the view would end at "ab"
    // and there would be nothing to cut. The result is 28 + 2 + 1 = 31 bytes.
    const LobbyMessageBytes cut = BuildAdminTextMessage(std::string_view("ab\0cd", 5));
    EXPECT_EQ(cut.size(), 31u);
    EXPECT_EQ(DecodeLobbyTextMessage(cut), "ab");
}

TEST(LobbyMessagesTest, BothJoinRecordsHaveTheirGoldenBytes) {
    // Seven four-byte fields, 28 bytes. The protocol version (02218000) stands at offset 12,
    // before the program version (02202000) at offset 16.
    EXPECT_EQ(Hex(BuildLobbyJoinData({})),
              "56515a21"
              "00000000"
              "4d4f5257"
              "02218000"
              "02202000"
              "00000001"
              "00000001");
    // The game's record is 16 bytes: it has neither the game code nor the protocol version, so the
    // program version moves up to offset 8.
    EXPECT_EQ(Hex(BuildGameJoinData({})),
              "56515a21"
              "00000000"
              "02202000"
              "00000001");

    // Four different values show that each part of the version lands in its own byte, and that
    // setting the program version leaves the default protocol version alone.
    LobbyJoinData lobby;
    lobby.programVersion = {3, 0x10, 0x60, 7};
    const auto lobbyBytes = BuildLobbyJoinData(lobby);
    EXPECT_EQ(Hex(std::span(lobbyBytes).subspan(16, 4)), "03106007");
    const auto decoded = DecodeLobbyJoinData(lobbyBytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->gameCode, kPallowGameCode);
    EXPECT_EQ(decoded->programVersion.majorRev, 3);
    EXPECT_EQ(decoded->programVersion.nonRelRev, 7);
    EXPECT_EQ(decoded->protocolVersion.minorAndBugRev, 0x21);

    const auto gameBytes = BuildGameJoinData({{3, 0x10, 0x60, 7}});
    const auto game = DecodeGameJoinData(gameBytes);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->programVersion.stage, 0x60);

    // Short data, or data without the magic, is no join record of ours.
    for (std::size_t cut = 0; cut < gameBytes.size(); ++cut)
        EXPECT_FALSE(DecodeGameJoinData(std::span(gameBytes).first(cut))) << cut;
    // Each proper prefix is tried, the empty one included, so a record one byte short is refused
    // like one of no bytes.
    for (std::size_t cut = 0; cut < lobbyBytes.size(); ++cut)
        EXPECT_FALSE(DecodeLobbyJoinData(std::span(lobbyBytes).first(cut))) << cut;
    // The length is right here and one byte of the four-byte magic is wrong, so the magic alone
    // must cause the refusal.
    auto wrongMagic = gameBytes;
    wrongMagic[3] = '?';
    EXPECT_FALSE(DecodeGameJoinData(wrongMagic));
}

TEST(LobbyMessagesTest, AHostedGameComesBackWithItsNamesInMemoryFormAndNoGameReference) {
    HostedGameRecord record = SampleHostedGame();
    LobbyMessageBytes m = BuildHostedGameMessage(-3, record);
    // The decoder returns an optional, and an empty one never equals a record, so this also fails
    // if decoding does.
    EXPECT_EQ(DecodeHostedGameMessage(m), record);

    // Whatever a host puts where its own game reference sits means nothing here.
    m[28 + 78] = 0xAB;
    EXPECT_EQ(DecodeHostedGameMessage(m), record);

    // Names longer than their fields go out cut to 31 characters.
    record.gameName = std::string(40, 'g');
    record.applicationName = std::string(40, 'a');
    const auto cut = DecodeHostedGameMessage(BuildHostedGameMessage(-3, record));
    ASSERT_TRUE(cut);
    // The length byte takes the first of a name field's 32 bytes, which leaves 31 for characters.
    EXPECT_EQ(cut->gameName, std::string(31, 'g'));
    EXPECT_EQ(cut->applicationName, std::string(31, 'a'));
}

TEST(LobbyMessagesTest, ReportsAreBuiltFromTheCallersRecordAndReadBack) {
    const GameResultReport report = SampleReport();
    const std::uint8_t partners[] = {1};
    // The partner bytes come back as the extra part, apart from the entries. A start report has
    // none, so its extra part is empty.
    const auto result = DecodeTableReportMessage(BuildTableResultReportMessage(report, partners));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->report, report);
    EXPECT_EQ(result->extra, std::vector<std::uint8_t>{1});

    const auto start = DecodeTableReportMessage(BuildTableStartReportMessage(report));
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->extra.empty());

    // A full 32-byte name field goes out with its NUL: 31 characters.
    GameResultReport full = report;
    // Filling the whole array leaves no NUL in it. The string below is read up to the first NUL,
    // so the name that comes back must have one of its own at index 31.
    full.entries[0].name.fill('n');
    const auto back = DecodeTableReportMessage(BuildTableStartReportMessage(full));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->report.entries[0].name.data()), std::string(31, 'n'));
}

}  // namespace
}  // namespace pallow
