// The lobby window's rows and the server's tables as plain data: room items, seat marks, rank
// texts, name colours, a re-announced game, the waiting ranks and the game-name places.
#include <gtest/gtest.h>

#include "lobby/LobbyLists.h"
#include "lobby/LobbyTables.h"

namespace pallow {
namespace {

// Calls the row and table helpers directly, with no client, server or window, and compares what
// they return. The helpers that give texts, marks and colours are fed flags and counts, so their
// tests are tables of inputs. The tests of the lists, the rank queue and the name table each build
// one object and change it step by step, so there the order of the calls matters.
TEST(LobbyListsTest, RoomItemsFollowMembershipPremierFullCurrentAndLaunch) {
    const struct {
        // A count below 40 is printed as it is and 40 or more turns into FULL; 0 becomes 1 in the
        // current room.
        int count;
        bool premier, member, current, launch;
        const char* text;
        bool unavailable;
    } cases[] = {
        {12, false, false, false, true, "Paris, 12", false},
        {39, false, false, false, true, "Paris, 39", false},
        {40, false, true, false, true, "Paris, FULL", true},
        {41, false, true, false, true, "Paris, FULL", true},
        {3, true, false, false, true, "Paris <VIP>, 3", true},  // a guest
        {3, true, true, false, true, "Paris <VIP>, 3", false},  // a member
        {40, true, false, true, true, "Paris <VIP>, FULL", false},
        {40, false, true, true, false, "Paris, FULL", true},  // current, but no launch allowed
        {0, false, false, true, true, "Paris, 1", false},     // the server does not count me yet
        {0, false, false, false, true, "Paris, 0", false},
    };
    for (const auto& c : cases) {
        // The braces fill the argument by position. Four of the five values are bools, so two
        // swapped ones would still compile and test the wrong case.
        const LobbyRoomItem item =
            RoomItemFor("Paris", {c.count, c.premier, c.member, c.current, c.launch});
        EXPECT_EQ(item.text, c.text) << c.count << c.premier << c.member << c.current << c.launch;
        EXPECT_EQ(item.unavailable, c.unavailable) << c.text;
    }
}

TEST(LobbyListsTest, SeatMarksHumansFirstAtMostFour) {
    using M = LobbySeatMark;
    using Marks = std::array<LobbySeatMark, 4>;
    EXPECT_EQ(SeatMarks(2, 1), (Marks{M::Human, M::Human, M::Computer, M::Empty}));
    // Six players for four seats: the three humans keep theirs and two of the computers are
    // dropped.
    EXPECT_EQ(SeatMarks(3, 3), (Marks{M::Human, M::Human, M::Human, M::Computer}));
    EXPECT_EQ(SeatMarks(0, 0), (Marks{M::Empty, M::Empty, M::Empty, M::Empty}));
    EXPECT_EQ(SeatMarks(0, 4), (Marks{M::Computer, M::Computer, M::Computer, M::Computer}));
}

TEST(LobbyListsTest, RankTextsAndNameColoursInRedGreenBlue) {
    LobbyPlayerRow row;
    // One row is reused and each step overrides the text before it: unranked wins although rank 7
    // is still set.
    EXPECT_EQ(RankText(row), "?");
    row.rankKnown = 1;
    EXPECT_EQ(RankText(row), "NR");
    row.rank = 7;
    EXPECT_EQ(RankText(row), "7");
    row.unranked = true;
    EXPECT_EQ(RankText(row), "--");

    // Windows colour values are 0x00BBGGRR: a captain is red, not blue.
    EXPECT_EQ(ColorFromRef(PlayerRowColour(true, false, false)), (Rgb{255, 0, 0}));
    EXPECT_EQ(ColorFromRef(PlayerRowColour(false, true, false)), (Rgb{128, 0, 128}));
    EXPECT_EQ(ColorFromRef(PlayerRowColour(false, false, false)), (Rgb{0, 0, 0}));
    // The third flag picks the pale shade. Purple reads the same with red and blue swapped, so the
    // two captain checks are the ones that would show a swap.
    EXPECT_EQ(ColorFromRef(PlayerRowColour(true, false, true)), (Rgb{255, 191, 191}));
    EXPECT_EQ(ColorFromRef(PlayerRowColour(false, true, true)), (Rgb{204, 153, 204}));
    EXPECT_EQ(ColorFromRef(PlayerRowColour(false, false, true)), (Rgb{191, 191, 191}));
    EXPECT_EQ(ColorFromRef(GameRowColour(true)), (Rgb{0, 0, 0}));
    EXPECT_EQ(ColorFromRef(GameRowColour(false)), (Rgb{191, 191, 191}));
}

TEST(LobbyListsTest, ARowKeepsItsPlaceAndAReannouncedGameIsUpdatedNotAdded) {
    LobbyLists lists;
    for (NSpPlayerID id : {5, 6, 7}) {
        LobbyPlayerRow row;
        row.playerId = id;
        lists.AddPlayerRow(row);
    }
    EXPECT_TRUE(lists.SetPlayerBusy(6, true));
    EXPECT_FALSE(lists.SetPlayerBusy(9, true));
    EXPECT_EQ(lists.Players()[1].playerId, 6);
    EXPECT_EQ(lists.Players()[1].busy, 1);
    // Removal hands back the row it took out, so a second removal of 5 gives an empty result.
    EXPECT_EQ(lists.RemovePlayerRow(5)->playerId, 5);
    EXPECT_FALSE(lists.RemovePlayerRow(5));

    LobbyGameRow game;
    game.record.hostId = 6;
    game.record.gameName = "First";
    game.record.humans = 1;
    // The host's id is the key: this call adds a row for 6, and the next one with the same id
    // finds it.
    lists.UpdateGameRow(game);
    game.record.gameName = "Renamed";
    game.record.humans = 2;
    game.record.joinable = 1;
    game.seats = SeatMarks(2, 0);
    lists.UpdateGameRow(game);
    ASSERT_EQ(lists.Games().size(), 1u);
    EXPECT_EQ(lists.Games()[0].record.gameName, "First");  // only the set-up's fields change
    EXPECT_EQ(lists.Games()[0].record.humans, 2);
    EXPECT_EQ(lists.Games()[0].seats[1], LobbySeatMark::Human);
    EXPECT_TRUE(IsGameOpen(lists.Games()[0].record));
    EXPECT_TRUE(lists.RemoveGameRow(6));
    EXPECT_TRUE(lists.Games().empty());
}

TEST(LobbyListsTest, The65thWaitingRankEvictsTheOldestAndALeaverTakesItsOwn) {
    PendingRankQueue queue;
    // Rank i and points 10 * i mark each entry: player 164 has rank 64, player 101 has 10 points.
    for (int i = 0; i < 65; ++i)
        queue.Push(100 + i, PlayerRankBody{static_cast<std::int16_t>(i), i * 10});
    EXPECT_EQ(queue.Count(), 64u);
    EXPECT_EQ(queue.Evicted(), 1u);
    EXPECT_FALSE(queue.Take(100));  // the oldest went
    EXPECT_EQ(queue.Take(164)->rank, 64);
    EXPECT_EQ(queue.Take(101)->points, 10);
    queue.Push(200, {1, 1});
    queue.Push(200, {2, 2});
    // Two ranks were pushed for 200, and none may be left for a later player to pick up.
    queue.Forget(200);
    EXPECT_FALSE(queue.Take(200));
}

TEST(LobbyListsTest, GameNamesAreConvertedAndOnlyPlacesOneToSixteenAreListed) {
    LobbyGameNameTable table;
    GameNameListBody body;
    body.names = {"Pallow", "Caf\x8E", "Third"};  // Mac Roman e-acute
    // Each place belongs to the name at the same index, and 0 leaves a name unlisted: "Pallow"
    // goes to position 2 and "Third" to 16.
    body.places = {2, 0, 16};
    table.Fill(body);
    EXPECT_EQ(table.count, 3u);
    EXPECT_EQ(table.names[1], "Caf\xE9");
    EXPECT_EQ(table.listed, 2u);
    EXPECT_EQ(table.byPosition[2], 0);
    EXPECT_EQ(table.byPosition[16], 2);
    body.places = {17, 0, 0};  // out of range: nothing is written anywhere
    // Filling the same table again must also clear the earlier result, or listed would stay 2.
    table.Fill(body);
    EXPECT_EQ(table.listed, 0u);
    EXPECT_EQ(table.position[0], 0u);

    // 31765 - 7331 = 24434, and each step of the second argument adds 10.
    EXPECT_EQ(ApplicationGamePort(31765, 0), 24434);
    EXPECT_EQ(ApplicationGamePort(31765, 2), 24454);
    // 1000 - 7331 is -6331, which wraps to 59205 in 16 bits.
    EXPECT_EQ(ApplicationGamePort(1000, 0), static_cast<std::uint16_t>(1000 - 7331));
}

}  // namespace
}  // namespace pallow
