// The rooms with other players in them (our server's bots): the starting room, the join and leave
// notices and their sounds, busy marks, ranks that come before their players, and the games the
// room announces.
#include <gtest/gtest.h>

#include "lobby/LobbyTexts.h"
#include "support/LobbyClientFixture.h"

namespace pallow {
namespace {

// The tests start a server process on the loopback, make bots and steer them with JSON commands,
// and read the result from the client's state and from what ui_ has recorded. The effect of a
// command reaches the client later than the command returns, so the tests idle until the awaited
// state shows before they check the rest.
class LobbyRoomsTest : public LobbyClientFixture {
  protected:
    // Has to run before a sign-on, since it also points the client at the server. Port 0 is asked
    // for and the real one is read back, so no test depends on a fixed port being free.
    LobbyServerProcess& Server(std::vector<std::string> extra = {}) {
        LobbyServerProcess& server = StartServer("127.0.0.1", 0, std::move(extra));
        PointAt("127.0.0.1", server.Port());
        return server;
    }
    // A bot made by the control line; its player id.
    NSpPlayerID Bot(LobbyServerProcess& server, const std::string& json) {
        QJsonObject reply;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. A reply without an id gives 0.
        EXPECT_TRUE(server.Control(json, &reply)) << json;
        return reply.value("id").toInt();
    }
    // Returns the first row of that name, or null while there is none, so it also serves as the
    // test for presence. The pointer leads into the client's own list: look the row up again after
    // idling instead of keeping it.
    const LobbyPlayerRow* Row(std::string_view name) const {
        for (const LobbyPlayerRow& row : client_->lists.Players()) {
            if (row.name == name) return &row;
        }
        return nullptr;
    }
    // In list order, so that a test can check places as well as presence.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const LobbyPlayerRow& row : client_->lists.Players()) names.push_back(row.name);
        return names;
    }
    // Looks through the whole chat so far for an exact line. Once true it stays true as long as
    // the chat only grows, so it cannot show that a notice came a second time.
    bool Chatted(const std::string& line) const {
        return std::find(ui_.chat.begin(), ui_.chat.end(), line) != ui_.chat.end();
    }
    // A total since the start of the test, not since the last step; later checks have to count
    // what came before.
    std::size_t Sounds(int id) const {
        return std::count(ui_.sounds.begin(), ui_.sounds.end(), id);
    }
};

TEST_F(LobbyRoomsTest, TheFirstRoomWithAPlaceIsTheStart) {
    // A seed is the room's index and its number of players. Rooms 0 and 1 are full at 40, so Bob
    // lands in room 2, where the 12 seeded players and he make the 13 checked below.
    Server({"--seed-room", "0:40", "--seed-room", "1:40", "--seed-room", "2:12"});
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(client_->rooms.CurrentIndex(), 2);
    EXPECT_EQ(client_->roomItems[0].text, "Austin, FULL");
    EXPECT_TRUE(client_->roomItems[0].unavailable);
    EXPECT_EQ(client_->roomItems[2].text, "London, 13");
    EXPECT_FALSE(client_->roomItems[2].unavailable);
    // A full room is refused by the chooser itself.
    client_->RoomListChange(1);
    EXPECT_EQ(NextBox(), kFullRoomText);
    EXPECT_EQ(client_->rooms.CurrentIndex(), 2);
}

TEST_F(LobbyRoomsTest, ARoomOf39StillTakesOneMore) {
    // Bob is the 40th player: the text turns to FULL, yet the item is not marked unavailable,
    // unlike the full rooms in the test above that he is not in.
    Server({"--seed-room", "0:39"});
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(client_->rooms.CurrentIndex(), 0);
    EXPECT_EQ(client_->roomItems[0].text, "Austin, FULL");
    // The client's own room stays available while it may launch a game.
    EXPECT_FALSE(client_->roomItems[0].unavailable);
}

TEST_F(LobbyRoomsTest, EveryRoomFullEndsTheSignOn) {
    std::vector<std::string> seeds;
    for (int room = 0; room < 8; ++room) {
        // Option and value are two separate arguments, so eight rooms give sixteen strings.
        seeds.push_back("--seed-room");
        seeds.push_back(std::to_string(room) + ":40");
    }
    LobbyServerProcess& server = Server(seeds);
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(NextBox(), kNoStartingRoomText);
    EXPECT_FALSE(client_->IsOnline());
    // The client being offline is only its own view; the server's log shows that the player is
    // gone there too.
    EXPECT_TRUE(server.WaitFor(LoggedEvent("left")));
}

TEST_F(LobbyRoomsTest, EntriesAndLeavesAreNoticedWithTheirSoundsButNotInACrowdedRoom) {
    // Room 0 stays empty so that Bob starts there. Room 1 gets 25 so that he makes it 26 when he
    // moves in later.
    LobbyServerProcess& server = Server({"--seed-room", "1:25"});
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    ASSERT_EQ(client_->rooms.CurrentIndex(), 0);
    Bot(server, R"({"cmd":"bot","name":"Ann","room":0})");
    ASSERT_TRUE(IdleUntil([&] { return Row("Ann") != nullptr; }));
    EXPECT_TRUE(Chatted("*** Ann has entered the room. ***"));
    EXPECT_EQ(Sounds(kLobbySoundEntered), 2u);  // the sign-on's and Ann's
    // A change of room and a disconnection play the same sound but give different notices, so Ann
    // goes through both.
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Ann","room":3})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Ann") == nullptr; }));
    EXPECT_TRUE(Chatted("*** Ann has left the room. ***"));
    EXPECT_EQ(Sounds(kLobbySoundLeft), 1u);
    EXPECT_EQ(client_->roomItems[3].text, "Paris, 1");
    // She has to be back in Bob's room first, or her disconnection would not be one from the room
    // he sees.
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Ann","room":0})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Ann") != nullptr; }));
    ASSERT_TRUE(server.Control(R"({"cmd":"botleave","name":"Ann"})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Ann") == nullptr; }));
    EXPECT_TRUE(Chatted("*** Ann has disconnected. ***"));
    EXPECT_EQ(Sounds(kLobbySoundLeft), 2u);

    // In a room of 26 the sounds go on, the notices stop.
    ASSERT_EQ(client_->ChangeRoom(1), 0);
    // The 0 from ChangeRoom does not mean that the new room's list is there yet; the room list
    // being enabled again marks the end of the change.
    ASSERT_TRUE(IdleUntil([&] { return client_->roomListEnabled; }));
    EXPECT_EQ(client_->lists.Players().size(), 26u);
    // Taken after Bob's own entry, so that only what Cy causes is counted.
    const std::size_t lines = ui_.chat.size();
    const std::size_t entered = Sounds(kLobbySoundEntered);
    Bot(server, R"({"cmd":"bot","name":"Cy","room":1})");
    ASSERT_TRUE(IdleUntil([&] { return Row("Cy") != nullptr; }));
    ASSERT_TRUE(server.Control(R"({"cmd":"botleave","name":"Cy"})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Cy") == nullptr; }));
    EXPECT_EQ(ui_.chat.size(), lines);
    EXPECT_EQ(Sounds(kLobbySoundEntered), entered + 1);
    // Ann's two departures and Cy's one. Bob's own move out of room 0 added none.
    EXPECT_EQ(Sounds(kLobbySoundLeft), 3u);
}

TEST_F(LobbyRoomsTest, RanksRolesAndBusyMarksShowInTheirRowsWhichKeepTheirPlaces) {
    LobbyServerProcess& server = Server();
    // The bots are in the room before Bob signs on, so the expected order is the order they were
    // made in, with Bob last.
    Bot(server, R"({"cmd":"bot","name":"Cap","role":"captain","rank":5,"room":0})");
    Bot(server, R"({"cmd":"bot","name":"Adm","role":"admiral","rank":0,"room":0})");
    Bot(server, R"({"cmd":"bot","name":"Quiet","role":"member","announce":false,"room":0})");
    Bot(server, R"({"cmd":"bot","name":"Guest","room":0})");
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    // The members tell the newcomer their ranks; what comes before the list waits for it.
    ASSERT_TRUE(IdleUntil(
        [&] { return Row("Cap") != nullptr && Row("Cap")->rankKnown && Row("Adm")->rankKnown; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cap", "Adm", "Quiet", "Guest", "Bob"}));
    // Four cases of the rank column: a rank is shown as its number, rank 0 as NR, a member who has
    // not told a rank as a question mark, and a player without a role as dashes.
    EXPECT_EQ(RankText(*Row("Cap")), "5");
    EXPECT_EQ(RankText(*Row("Adm")), "NR");
    EXPECT_EQ(RankText(*Row("Quiet")), "?");
    EXPECT_EQ(RankText(*Row("Guest")), "--");
    EXPECT_EQ(RankText(*Row("Bob")), "3");
    EXPECT_EQ(ColorFromRef(client_->PlayerColour(*Row("Cap"))), (Rgb{255, 0, 0}));
    EXPECT_EQ(ColorFromRef(client_->PlayerColour(*Row("Adm"))), (Rgb{128, 0, 128}));
    EXPECT_EQ(ColorFromRef(client_->PlayerColour(*Row("Bob"))), (Rgb{0, 0, 0}));

    // Busy marks come from the busy group and keep the row where it was.
    ASSERT_TRUE(server.Control(R"({"cmd":"botbusy","name":"Adm","busy":true})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Adm")->busy == 1; }));
    EXPECT_EQ(Names()[1], "Adm");
    // The busy colour is the admiral's own moved three fifths of the way to white: 128 becomes 204
    // and 0 becomes 153.
    EXPECT_EQ(ColorFromRef(client_->PlayerColour(*Row("Adm"))), (Rgb{204, 153, 204}));
    ASSERT_TRUE(server.Control(R"({"cmd":"botbusy","name":"Adm","busy":false})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Adm")->busy == 0; }));
    EXPECT_EQ(Names()[1], "Adm");

    // A rank sent before its player enters shows when it is listed; the client tells the
    // newcomer its own rank.
    const NSpPlayerID early =
        Bot(server, R"({"cmd":"bot","name":"Early","role":"member","announce":false})");
    ASSERT_TRUE(server.Control(R"({"cmd":"botrank","name":"Early","to":"Bob","rank":9})"));
    // The rank has to be waiting before Early enters, or the test would not cover a rank that
    // comes first.
    ASSERT_TRUE(IdleUntil([&] { return client_->pendingRanks.Count() == 1; }));
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Early","room":0})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Early") != nullptr; }));
    EXPECT_EQ(RankText(*Row("Early")), "9");
    EXPECT_EQ(client_->pendingRanks.Count(), 0u);
    // The log line sought is a rank message addressed to Early's own id, so it is the client's
    // answer to this newcomer and not a message to another player.
    EXPECT_TRUE(server.WaitFor([&](const QJsonObject& line) {
        return line.value("bot").toString() == "Early" && line.value("to").toInt() == early &&
               line.value("code").toInt() == kPlayerRankMessage;
    }));

    // 65 ranks of a player not listed: the oldest gives way.
    Bot(server, R"({"cmd":"bot","name":"Many","role":"member","announce":false})");
    for (int rank = 1; rank <= 65; ++rank) {
        ASSERT_TRUE(server.Control(R"({"cmd":"botrank","name":"Many","to":"Bob","rank":)" +
                                   std::to_string(rank) + "}"));
    }
    // One eviction means that the 65th rank has arrived: 64 fit, and rank 1 made way for it.
    ASSERT_TRUE(IdleUntil([&] { return client_->pendingRanks.Evicted() == 1; }));
    EXPECT_EQ(client_->pendingRanks.Count(), 64u);
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Many","room":0})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Many") != nullptr; }));
    // The oldest waiting rank is used, not the latest, which would show 65.
    EXPECT_EQ(RankText(*Row("Many")), "2");  // the first left waiting
    // Leaving takes its other waiting ranks with it.
    ASSERT_TRUE(server.Control(R"({"cmd":"botleave","name":"Many"})"));
    ASSERT_TRUE(IdleUntil([&] { return Row("Many") == nullptr; }));
    EXPECT_EQ(client_->pendingRanks.Count(), 0u);
}

TEST_F(LobbyRoomsTest, GamesOfTheRoomAreListedUpdatedAndWithdrawnAndForgedOnesDropped) {
    LobbyServerProcess& server = Server();
    const NSpPlayerID host = Bot(server, R"({"cmd":"bot","name":"Host","role":"member","room":0})");
    Bot(server, R"({"cmd":"bot","name":"Forger","room":0})");
    Bot(server, R"({"cmd":"bot","name":"Away","room":5})");
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    using M = LobbySeatMark;
    ASSERT_TRUE(server.Control(
        R"({"cmd":"bothost","name":"Host","game":"Host's table","humans":2,"computers":1})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.Games().size() == 1; }));
    // Used only until the next announcement. After that the row is fetched again, since an update
    // may replace it.
    const LobbyGameRow& row = client_->lists.Games().front();
    EXPECT_EQ(row.record.hostId, host);
    EXPECT_EQ(row.record.gameName, "Host's table");
    EXPECT_EQ(row.applicationName, "Pallow");
    EXPECT_EQ(row.icon, 0);
    // Seats fill with humans first, then computers, and what is left of the four is empty.
    EXPECT_EQ(row.seats, (std::array<M, 4>{M::Human, M::Human, M::Computer, M::Empty}));
    // Three humans and three computers are more than four seats: the humans keep theirs and one
    // computer fits. The same host announcing again changes its row instead of adding one.
    ASSERT_TRUE(server.Control(
        R"({"cmd":"bothost","name":"Host","game":"Host's table","humans":3,"computers":3,"joinable":false})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.Games().front().record.humans == 3; }));
    EXPECT_EQ(client_->lists.Games().size(), 1u);
    EXPECT_EQ(client_->lists.Games().front().seats,
              (std::array<M, 4>{M::Human, M::Human, M::Human, M::Computer}));
    EXPECT_FALSE(IsGameOpen(client_->lists.Games().front().record));

    // A game in another player's name, and one from outside the room: neither is listed.
    const std::uint64_t refused = client_->refusals.sender;
    // Forger sends a record that carries Host's id. The refusal is counted, which gives the test
    // something to wait for.
    ASSERT_TRUE(server.Control(R"({"cmd":"bothost","name":"Forger","game":"Fake","hostid":)" +
                               std::to_string(host) + "}"));
    ASSERT_TRUE(IdleUntil([&] { return client_->refusals.sender == refused + 1; }));
    ASSERT_TRUE(server.Control(R"({"cmd":"bothost","name":"Away","game":"Elsewhere","to":"Bob"})"));
    // Nothing is expected to change here, so there is no state to wait for; the pause gives the
    // message time to arrive before the list is checked.
    IdleFor(std::chrono::milliseconds(300));
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(client_->lists.Games().size(), 1u);
    EXPECT_EQ(client_->lists.Games().front().record.gameName, "Host's table");

    // Withdrawn, it goes; a host that disconnects takes its game along.
    ASSERT_TRUE(server.Control(R"({"cmd":"botgone","name":"Host"})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.Games().empty(); }));
    // Under its own id the same bot is listed: the earlier refusal concerned that message, not its
    // sender from then on.
    ASSERT_TRUE(server.Control(R"({"cmd":"bothost","name":"Forger","game":"Short"})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.Games().size() == 1; }));
    ASSERT_TRUE(server.Control(R"({"cmd":"botleave","name":"Forger"})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.Games().empty(); }));
    // A newcomer hears of the games already there.
    ASSERT_TRUE(server.Control(R"({"cmd":"bothost","name":"Away","game":"Old news"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Away","room":0})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->lists.Games().size() == 1; }));
    EXPECT_EQ(client_->lists.Games().front().record.gameName, "Old news");
}

}  // namespace
}  // namespace pallow
