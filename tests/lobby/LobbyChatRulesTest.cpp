// The chat line's parser, name matching, the mute list, the room chat's flood rule on a fake lobby
// clock, and the line a received chat text becomes.
#include <gtest/gtest.h>

#include "lobby/LobbyChatRules.h"
#include "lobby/LobbyClock.h"

namespace pallow {
namespace {

using enum ChatCommandKind;

TEST(LobbyChatRulesTest, EachLineIsTheCommandItStartsWith) {
    struct Row {
        const char* line;
        ChatCommandKind kind;
        const char* argument;
    };
    const Row rows[] = {
        {"/admin restart at ten", AdminText, " restart at ten"},
        // Six characters, no blank needed: "/administrator" sends what follows them.
        {"/administrator help", AdminText, "istrator help"},
        {"/mod watch Bob", ModeratorText, " watch Bob"},
        {"/moderate", ModeratorText, "erate"},
        {"/msg Bob hello there", Tell, "Bob hello there"},
        {"/tell Bob hello", Tell, "Bob hello"},
        {"/mute Bob", Mute, "Bob"},
        {"/unmute Bob", Unmute, "Bob"},
        {"/page Bob", Page, "Bob"},
        {"/msg", Unrecognized, ""},
        {"/dance", Unrecognized, ""},
        {"/", Unrecognized, ""},
        {"admin x", Forgotten, ""},
        {"mod please kick Bob", Forgotten, ""},
        {"administrator says hi", RoomChat, "administrator says hi"},
        {"hello room", RoomChat, "hello room"},
        {"<Other> I am someone else", RoomChat, "<Other> I am someone else"},
    };
    for (const Row& row : rows) {
        const ChatCommand command = ParseChatLine(row.line);
        EXPECT_EQ(command.kind, row.kind) << row.line;
        EXPECT_EQ(command.argument, row.argument) << row.line;
    }
    // Only the first 476 characters count.
    const std::string longLine(600, 'x');
    EXPECT_EQ(ParseChatLine(longLine).argument.size(), kMaxChatLineLength);
    EXPECT_EQ(ParseChatLine("/msg " + std::string(600, 'y')).argument.size(),
              kMaxChatLineLength - 5);
}

TEST(LobbyChatRulesTest, TheLongestNameThatBeginsTheTextWins) {
    const std::vector<ChatPlayer> players = {
        {1, "Bob"},  // entry 0 is the server, whatever its name
        {5, "Bob"},
        {6, "Bobby"},
        {7, "Bo"},
        {8, "\xC9lise"},
        {9, "bo"},
        {10, ""},
        {11, std::string(31, 'Q')},
    };
    struct Row {
        const char* what;
        std::string argument;
        bool withBlank;
        std::optional<ChatNameMatch> match;
    };
    const Row rows[] = {
        // Only Bob's name with its blank begins "bob hi"; Bobby's does not.
        {"Bob, not Bobby", "bob hi", true, ChatNameMatch{5, 4}},
        {"Bobby with its blank", "BOBBY hi", true, ChatNameMatch{6, 6}},
        // Bo and Bob: "bo hi" is Bo's.
        {"Bo, not Bob", "bo hi", true, ChatNameMatch{7, 3}},
        {"case does not count, the earlier of equals wins", "BO hi", true, ChatNameMatch{7, 3}},
        {"accented capitals too", "\xE9LISE salut", true, ChatNameMatch{8, 6}},
        {"without the blank the longest prefix", "bobby", false, ChatNameMatch{6, 5}},
        {"without the blank Bob begins Bobbie", "bobbie", false, ChatNameMatch{5, 3}},
        {"nobody", "alice hi", true, std::nullopt},
        {"the blank is needed", "bobhi", true, std::nullopt},
        {"a name of 31 characters and its blank", std::string(31, 'q') + " hi", true,
         ChatNameMatch{11, 32}},
        {"empty", "", false, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MatchPlayerName(players, row.argument, row.withBlank), row.match) << row.what;
    // Entry 0 is never matched.
    const std::vector<ChatPlayer> onlyServer = {{1, "VordaWorld"}};
    EXPECT_EQ(MatchPlayerName(onlyServer, "vordaworld hi", true), std::nullopt);
}

TEST(LobbyChatRulesTest, TheMuteListHoldsAHundredAndRefusesTheNext) {
    LobbyMuteList mutes;
    for (NSpPlayerID id = 2; id < 102; ++id) ASSERT_TRUE(mutes.SetMuted(id, true));
    EXPECT_EQ(mutes.Count(), 100u);
    EXPECT_TRUE(mutes.SetMuted(50, true));  // listed already: nothing changes
    EXPECT_EQ(mutes.Count(), 100u);
    EXPECT_FALSE(mutes.SetMuted(500, true));
    EXPECT_FALSE(mutes.IsMuted(500));
    EXPECT_EQ(mutes.Count(), 100u);
    // Unmuting closes the gap and makes room.
    EXPECT_TRUE(mutes.SetMuted(50, false));
    EXPECT_FALSE(mutes.IsMuted(50));
    EXPECT_TRUE(mutes.IsMuted(51));
    EXPECT_TRUE(mutes.SetMuted(500, true));
    EXPECT_TRUE(mutes.IsMuted(500));
    EXPECT_TRUE(mutes.SetMuted(9999, false));  // not listed: nothing to do
    EXPECT_EQ(mutes.Count(), 100u);
}

TEST(LobbyChatRulesTest, TheFifthLineWithinThreeUnitsIsRefusedUntilTenUnitsAfterTheLast) {
    FakeLobbyClock clock;
    LobbyFloodGuard guard;
    const auto line = [&](std::uint32_t at) {
        clock.Set(kLobbyClockStart + at);
        return guard.IsFlooding(clock.Now());
    };
    // Four lines at once pass; the fifth within three units of the first does not.
    EXPECT_FALSE(line(0));
    EXPECT_FALSE(line(0));
    EXPECT_FALSE(line(1));
    EXPECT_FALSE(line(2));
    EXPECT_TRUE(line(2));
    // Typing on keeps it closed: each refused attempt moves the end.
    EXPECT_TRUE(line(5));
    EXPECT_TRUE(line(14));
    EXPECT_TRUE(line(23));
    // Ten units after the last refused attempt it opens again.
    EXPECT_FALSE(line(33));
    // Lines at the pace of one in three units never flood.
    for (std::uint32_t at = 100; at < 160; at += 3) EXPECT_FALSE(line(at)) << at;

    EXPECT_EQ(FloodNoticeText(), "*** Please do not flood. Chat disabled for 20 seconds. ***");
}

TEST(LobbyChatRulesTest, AClockThatStartsAgainDoesNotBlockChat) {
    FakeLobbyClock clock;
    LobbyFloodGuard guard;
    clock.Set(kLobbyClockStart + 1000);
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(guard.IsFlooding(clock.Now()));
    ASSERT_TRUE(guard.IsFlooding(clock.Now()));
    // Far behind everything it remembers: the history is forgotten, not taken for a block.
    clock.Set(kLobbyClockStart);
    EXPECT_FALSE(guard.IsFlooding(clock.Now()));
    clock.Advance(5);
    EXPECT_FALSE(guard.IsFlooding(clock.Now()));
}

TEST(LobbyChatRulesTest, AReceivedLineShowsItsRealSender) {
    struct Row {
        const char* what;
        const char* text;
        const char* sender;
        bool privateLine;
        const char* shown;
    };
    const Row rows[] = {
        {"its own name", "<Bob> hi", "Bob", false, "<Bob> hi"},
        {"another's name", "<Ann> I am Ann", "Bob", false, "<Bob> <Ann> I am Ann"},
        {"no name", "hi", "Bob", false, "<Bob> hi"},
        {"the name without its blank", "<Bob>hi", "Bob", false, "<Bob> <Bob>hi"},
        {"a private line", "*Bob* psst", "Bob", true, "*Bob* psst"},
        {"a private line as another", "*Ann* psst", "Bob", true, "*Bob* *Ann* psst"},
        {"a room line's form in private", "<Bob> psst", "Bob", true, "*Bob* <Bob> psst"},
        // Mac Roman to Windows-1252: é is 0x8E on the wire.
        {"converted", "<Ren\x8E> caf\x8E", "Ren\x8E", false, "<Ren\xE9> caf\xE9"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReceivedChatLine(row.text, row.sender, row.privateLine), row.shown) << row.what;
}

}  // namespace
}  // namespace pallow
