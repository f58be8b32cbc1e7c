// Signing on to our lobby server in another process: members and guests, each refusal, the
// servers a refusal names, backups in order, nothing reachable, and the logon's time limit on the
// lobby clock.
#include <gtest/gtest.h>

#include "lobby/LobbyTexts.h"
#include "support/LobbyClientFixture.h"
#include "table/ShellFunctions.h"

namespace pallow {
namespace {

class LobbySignOnTest : public LobbyClientFixture {};

std::function<bool(const QJsonObject&)> JoinOf(std::string_view name, std::string_view result) {
    return [name = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
            result = QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size()))](
               const QJsonObject& line) {
        return line.value("event").toString() == "join" && line.value("name").toString() == name &&
               line.value("result").toString() == result;
    };
}

TEST_F(LobbySignOnTest, AMemberSignsOnEntersTheFirstRoomAndListsIt) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    ASSERT_TRUE(server.Control(R"({"cmd":"bot","name":"Watcher"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Watcher","room":0})"));
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    EXPECT_TRUE(client_->IsOnline());
    ASSERT_TRUE(SignOnCompletes());
    EXPECT_TRUE(ui_.online);
    EXPECT_EQ(ui_.windowShown, 1);
    EXPECT_EQ(client_->rooms.CurrentIndex(), 0);
    EXPECT_EQ(client_->ownPlayer.rank, 3);
    EXPECT_EQ(client_->ownPlayer.points, 1200);
    EXPECT_EQ(client_->ownPlayer.name, "Bob");
    EXPECT_EQ(client_->roomNames[2], "London");
    // The completed sign-on: the room listed once, its sound, the member's rank to the room.
    EXPECT_EQ(client_->signOnsCompleted, 1u);
    ASSERT_EQ(client_->lists.Players().size(), 2u);
    EXPECT_EQ(client_->lists.Players()[0].name, "Watcher");
    EXPECT_EQ(client_->lists.Players()[1].name, "Bob");
    EXPECT_EQ(client_->roomItems[0].text, "Austin, 2");
    EXPECT_EQ(ui_.sounds, std::vector<int>{kLobbySoundEntered});
    EXPECT_TRUE(server.WaitFor(JoinOf("Bob", "approved")));
    // The room hears the member's rank.
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("dir").toString() == "bot" &&
               line.value("code").toInt() == kPlayerRankMessage && line.value("to").toInt() == -2;
    }));
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("event").toString() == "added" && line.value("group").toInt() == -2;
    }));
    EXPECT_TRUE(ui_.boxes.empty()) << ui_.LastBox();
    EXPECT_EQ(client_->refusals.Total(), 0u);
}

TEST_F(LobbySignOnTest, TheServerReportsTheAddressItIsToldToAndRefusesGroupsThatAreItsOwn) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0, {"--seen-address", "203.0.113.9"});
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(SocketAddressText(client_->seenAddress), "203.0.113.9");
    // The captains' group is the server's to give: the request is refused with the layer's
    // group error, whose text shows, and the connection stays.
    const NSpPlayerID me = client_->ownPlayer.playerId;
    ASSERT_EQ(net_->NSpGroup_AddPlayer(client_->lobbyGame, kCaptainsGroupId, me), 0);
    EXPECT_EQ(NextBox(), "NetSprocket Error:An attempt to add a player to a group failed.");
    EXPECT_TRUE(client_->IsOnline());
    // The busy group is the player's own.
    ASSERT_EQ(net_->NSpGroup_AddPlayer(client_->lobbyGame, kBusyGroupId, me), 0);
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("event").toString() == "added" &&
               line.value("group").toInt() == kBusyGroupId;
    }));
    EXPECT_EQ(server.Count([](const QJsonObject& line) {
        return line.value("event").toString() == "group-request" &&
               line.value("allowed").toBool() == false;
    }),
              1u);
}

TEST_F(LobbySignOnTest, AGuestStartsOutsideTheMembersRoomsAndARefusedChangeGoesBack) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0, {"--premier-mask", "3"});
    PointAt("127.0.0.1", server.Port());
    // Rooms 0 and 1 are for members: a guest starts in room 2.
    ASSERT_TRUE(SignedOnAs("Visitor", "", kGuestPlayerType));
    EXPECT_EQ(client_->premierRoomMask, 3u);
    EXPECT_EQ(client_->rooms.CurrentIndex(), 2);
    EXPECT_TRUE(ui_.boxes.empty()) << ui_.LastBox();
    EXPECT_TRUE(client_->roomItems[0].unavailable);
    EXPECT_EQ(client_->roomItems[0].text, "Austin <VIP>, 0");
    EXPECT_FALSE(client_->roomItems[2].unavailable);
    // The chooser says why without asking the server.
    client_->RoomListChange(0);
    EXPECT_EQ(NextBox(), kPremierRoomText);
    EXPECT_EQ(client_->rooms.CurrentIndex(), 2);
    // Asked all the same, the server refuses; the client goes back to its room and its list.
    ASSERT_EQ(client_->ChangeRoom(1), 0);
    EXPECT_FALSE(client_->roomListEnabled);
    EXPECT_EQ(NextBox(), "NetSprocket Error:An attempt to add a player to a group failed.");
    ASSERT_TRUE(IdleUntil([this] { return client_->roomListEnabled; }));
    EXPECT_EQ(client_->rooms.CurrentIndex(), 2);
    EXPECT_TRUE(client_->IsOnline());
    ASSERT_EQ(client_->lists.Players().size(), 1u);
    EXPECT_EQ(client_->lists.Players()[0].name, "Visitor");
    EXPECT_TRUE(server.WaitFor(
        [](const QJsonObject& line) {
            return line.value("event").toString() == "added" && line.value("group").toInt() == -4;
        },
        2));
}

TEST_F(LobbySignOnTest, AGuestSignsOnWithoutAPasswordAndSendsNoRank) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Control(R"({"cmd":"bot","name":"Watcher"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Watcher","room":0})"));
    ASSERT_TRUE(SignedOnAs("Visitor", "held-over", kGuestPlayerType));
    const std::vector<QJsonObject> log = server.Log();
    const auto join = std::find_if(log.begin(), log.end(), JoinOf("Visitor", "approved"));
    ASSERT_NE(join, log.end());
    EXPECT_EQ(join->value("type").toInt(), 1);
    EXPECT_EQ(join->value("password").toString(), "");  // none was sent
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Count(LoggedMessage("bot", kPlayerRankMessage)), 0u);
}

TEST_F(LobbySignOnTest, EachRefusalShowsItsTextAndLeavesTheClientOffline) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Control(R"({"cmd":"bot","name":"Taken"})"));
    ASSERT_TRUE(
        server.Control(R"({"cmd":"deny","name":"Late","reason":"The lobby closes at ten."})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"deny","name":"Old","reason":"Version: 3.0 needed"})"));
    struct Row {
        std::string name;
        std::string password;
        NSpPlayerType type;
        std::string text;
    };
    const Row rows[] = {
        {"Bob", "wrong", kPremierMemberPlayerType, "The password for Bob is wrong."},
        {"Nobody", "x", kPremierMemberPlayerType, "There is no member named Nobody here."},
        {"Mallory", "", kGuestPlayerType, "Mallory is banned from this server."},
        {"Bob", "", kGuestPlayerType, "Bob is a member's name; a guest must choose another."},
        {"Taken", "", kGuestPlayerType, "Taken is already signed on."},
        {"Late", "", kGuestPlayerType, "The lobby closes at ten."},
        {"Old", "", kGuestPlayerType, ProgramTooOldText(kSupportWebAddress)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(SignOnAs(row.name, row.password, row.type));
        EXPECT_EQ(NextBox(), row.text);
        EXPECT_FALSE(client_->IsOnline());
        EXPECT_FALSE(ui_.online);
        EXPECT_EQ(client_->lobbyGame, nullptr);
    }
    // A program older than the server wants is refused the same way, and "Version:" opens the
    // support page each time.
    ASSERT_TRUE(server.Control(R"({"cmd":"minversion","major":3,"minor":0})"));
    ASSERT_TRUE(SignOnAs("Anyone", "", kGuestPlayerType));
    EXPECT_EQ(NextBox(), ProgramTooOldText(kSupportWebAddress));
    EXPECT_EQ(ui_.documents, std::vector<std::string>(2, std::string(kSupportWebAddress)));
}

TEST_F(LobbySignOnTest, AnAltServerTakesTheLogonOnTheSamePortAndIsNotKept) {
    LobbyServerProcess& main = StartServer("127.0.0.1", 0);
    LobbyServerProcess& alt = StartServer("127.0.0.2", main.Port());
    ASSERT_TRUE(main.Control(R"({"cmd":"deny","name":"Bob","reason":"Alt Server: 127.0.0.2"})"));
    PointAt("127.0.0.1", main.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_TRUE(client_->IsOnline());
    EXPECT_EQ(client_->connectedAddress, "127.0.0.2");
    EXPECT_TRUE(alt.WaitFor(JoinOf("Bob", "approved")));
    EXPECT_TRUE(ui_.boxes.empty()) << ui_.LastBox();
    // The main server stays the one to ask next time; the alternate has a certificate of its
    // own, kept under its own address.
    EXPECT_EQ(store_->OpenKey(kLobbyKeyPath, false)->ReadString(kServerAddressValue, ""),
              "127.0.0.1");
    EXPECT_TRUE(client_->trust.Pin("127.0.0.2"));
    EXPECT_NE(*client_->trust.Pin("127.0.0.2"), *client_->trust.Pin("127.0.0.1"));
}

TEST_F(LobbySignOnTest, ANewServerIsKeptOnlyOnceItTookTheLogon) {
    LobbyServerProcess& main = StartServer("127.0.0.1", 0);
    LobbyServerProcess& moved = StartServer("127.0.0.2", main.Port());
    ASSERT_TRUE(main.Control(R"({"cmd":"deny","name":"Bob","reason":"New Server: 127.0.0.2"})"));
    ASSERT_TRUE(moved.Control(R"({"cmd":"deny","name":"Bob","reason":"Not today."})"));
    PointAt("127.0.0.1", main.Port());
    const auto storedServer = [this] {
        return store_->OpenKey(kLobbyKeyPath, false)->ReadString(kServerAddressValue, "");
    };
    // The new server refuses: the old address stays.
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(NextBox(), "Not today.");
    EXPECT_EQ(storedServer(), "127.0.0.1");
    // It takes the logon: its address is kept.
    ASSERT_TRUE(moved.Control(R"({"cmd":"undeny","name":"Bob"})"));
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(storedServer(), "127.0.0.2");
    EXPECT_EQ(client_->settings.serverAddress, "127.0.0.2");
}

TEST_F(LobbySignOnTest, ARedirectLoopStopsAfterThreeAndABadAddressIsNotFollowed) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    ASSERT_TRUE(server.Control(R"({"cmd":"deny","name":"Bob","reason":"Alt Server: 127.0.0.1"})"));
    ASSERT_TRUE(
        server.Control(R"({"cmd":"deny","name":"Eve","reason":"Alt Server: evil.example.org"})"));
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(NextBox(), kTooManyRedirectsText);
    EXPECT_EQ(server.Count(JoinOf("Bob", "denied")), 4u);  // the logon and three redirects
    EXPECT_FALSE(client_->IsOnline());

    ASSERT_TRUE(SignOnAs("Eve", "", kGuestPlayerType));
    EXPECT_EQ(NextBox(), BadRedirectText("Alt Server: evil.example.org"));
    EXPECT_EQ(server.Count(JoinOf("Eve", "denied")), 1u);
}

TEST_F(LobbySignOnTest, BackupsAreTriedInOrderOnTheSamePort) {
    // Nothing listens on 127.0.0.1 or 127.0.0.3 at this port; the second backup answers first.
    LobbyServerProcess& second = StartServer("127.0.0.2", 0);
    LobbyServerProcess& third = StartServer("127.0.0.4", second.Port());
    PointAt("127.0.0.1", second.Port(), {"127.0.0.3", "127.0.0.2", "127.0.0.4"});
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(client_->connectedAddress, "127.0.0.2");
    EXPECT_TRUE(second.WaitFor(JoinOf("Bob", "approved")));
    EXPECT_EQ(third.Count(LoggedEvent("join")), 0u);
}

TEST_F(LobbySignOnTest, AServerThatClosesOrSpeaksNoTlsGivesConnectionFailed) {
    for (const char* mode : {"close-on-accept", "garbage"}) {
        SCOPED_TRACE(mode);
        LobbyServerProcess& server = StartServer("127.0.0.1", 0, {"--mode", mode}, mode);
        client_->settings.serverAddress = "127.0.0.1";
        client_->settings.serverPort = server.Port();
        EXPECT_FALSE(SignOnAs("Bob", kBobPassword));
        EXPECT_EQ(NextBox(), ConnectionFailedText(kSupportWebAddress));
        EXPECT_TRUE(server.WaitFor(LoggedEvent("accept")));
    }
}

TEST_F(LobbySignOnTest, NothingReachableGivesConnectionFailed) {
    LobbyServerProcess& server = StartServer("127.0.0.2", 0);
    const std::uint16_t port = server.Port();
    server.Stop();
    PointAt("127.0.0.1", port, {"127.0.0.2", "127.0.0.3"});
    EXPECT_FALSE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{ConnectionFailedText(kSupportWebAddress)});
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_EQ(client_->lobbyGame, nullptr);
}

TEST_F(LobbySignOnTest, ServersThatNeverAnswerUseUpOneDeadlineNotOneEach) {
    // Four servers that take the connection and never speak: each would hold the logon for the
    // whole connect time-out; the deadline ends the round after the first two.
    LobbyServerProcess& first = StartServer("127.0.0.1", 0, {"--mode", "blackhole"});
    std::vector<LobbyServerProcess*> backups;
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        backups.push_back(&StartServer(address, first.Port(), {"--mode", "blackhole"}));
    PointAt("127.0.0.1", first.Port(), {"127.0.0.2", "127.0.0.3", "127.0.0.4"});
    client_->connectTimeoutSeconds = 1;
    client_->connectDeadline = std::chrono::milliseconds(1500);
    EXPECT_FALSE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(ui_.LastBox(), ConnectionFailedText(kSupportWebAddress));
    EXPECT_TRUE(first.WaitFor(LoggedEvent("accept")));
    EXPECT_TRUE(backups[0]->WaitFor(LoggedEvent("accept")));
    EXPECT_EQ(backups[1]->Count(LoggedEvent("accept")) + backups[2]->Count(LoggedEvent("accept")),
              0u);
}

TEST_F(LobbySignOnTest, WithoutTheServerTablesTheLogonTimesOutAfterMoreThanTenUnits) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    ASSERT_TRUE(server.Control(R"({"cmd":"script","step":540,"mode":"omit"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"script","step":548,"mode":"omit"})"));
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    // In its room, but the tables never come.
    ASSERT_TRUE(IdleUntil([this] {
        return client_->rooms.CurrentIndex() == 0 && client_->async.waitingForRoom == 0;
    }));
    clock_.Advance(10);
    IdleFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_TRUE(client_->IsOnline());
    clock_.Advance(1);
    EXPECT_EQ(NextBox(), kLogonTimedOutText);
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_EQ(client_->signOnsCompleted, 0u);
    EXPECT_TRUE(server.WaitFor(LoggedEvent("left")));
}

TEST_F(LobbySignOnTest, ACorruptStepIsRefusedAndCountedAndADelayedOneStillCompletes) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    ASSERT_TRUE(server.Control(R"({"cmd":"script","step":548,"mode":"corrupt"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"script","step":551,"mode":"corrupt"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"script","step":525,"mode":"delay","ms":300})"));
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(client_->refusals.malformed, 2u);
}

}  // namespace
}  // namespace pallow
