// The host's decision on join requests: the decision itself, the gate that the I/O thread asks,
// and a join refused by a host in this process to a real pallow-peer.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "NetMachine.h"
#include "PeerProcess.h"
#include "RawPeer.h"
#include "lobby/wire/LobbyRecords.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/game/JoinApproval.h"
#include "net/game/NetCommon.h"
#include "rules/GameState.h"

namespace pallow::netgame {
namespace {

// Only the password and the custom data vary between the tests; without the second argument the
// request carries no custom data.
NSpJoinRequestMessage Request(const std::string& password,
                              std::vector<std::uint8_t> customData = {}) {
    NSpJoinRequestMessage request;
    request.name = MakeStr31("Joiner");
    request.password = MakeStr31(password);
    request.customData = std::move(customData);
    return request;
}

NSpGameInfo GameWithPassword(const std::string& password) {
    NSpGameInfo info;
    info.password = MakeStr31(password);
    return info;
}

TEST(JoinApprovalTest, TheWaitingPhaseAFreeRowAndThePasswordInAnyCaseLetAJoinerIn) {
    struct Case {
        std::uint8_t phase;
        int rows;
        const char* hostPassword;
        const char* password;
        bool approve;
        const char* reason;
        bool announce;
    };
    // Four rows make a full table. The phase is looked at before the size: four rows during play
    // give "Game in Progress", not "Game is Full". "Sesam" against "Sesame" shows that the whole
    // password must match, and "guess" that a password is refused where the host has none. A wrong
    // password is the one refusal that is not announced.
    const Case cases[] = {
        {kPhaseNetPreGame, 1, "", "", true, "", false},
        {kPhaseNetPreGame, 3, "Sesame", "sESAME", true, "", false},
        {kPhaseNetPreGame, 3, "Sesame", "Sesam", false, "Invalid Password", false},
        {kPhaseNetPreGame, 2, "", "guess", false, "Invalid Password", false},
        {kPhaseNetPreGame, 4, "", "", false, "Game is Full", true},
        // Out of the waiting phase the table's size does not matter.
        {kPhaseNetBetweenHands, 2, "", "", false, "Game in Progress", true},
        {kPhasePlay, 4, "", "", false, "Game in Progress", true},
        {kPhaseGameOver, 1, "", "", false, "Game in Progress", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << int{c.phase} << " rows " << c.rows
                                          << " password " << c.password);
        const NSpGameInfo game = GameWithPassword(c.hostPassword);
        const JoinDecision decision = DecideJoin({c.phase, c.rows}, Request(c.password), &game);
        EXPECT_EQ(decision.approve, c.approve);
        EXPECT_EQ(decision.reason, c.reason);
        EXPECT_EQ(decision.announce, c.announce);
    }
    // Without the game's information no password matches.
    EXPECT_EQ(DecideJoin({kPhaseNetPreGame, 1}, Request(""), nullptr).reason, "Invalid Password");
}

TEST(JoinApprovalTest, CustomDataIsTheLobbysRecordOnlyWhenItIsWhole) {
    const NSpGameInfo game = GameWithPassword("");
    const auto record = BuildGameJoinData(GameJoinData{});
    const std::vector<std::uint8_t> whole(record.begin(), record.end());
    // One byte short of the record.
    const std::vector<std::uint8_t> cut(record.begin(), record.end() - 1);
    std::vector<std::uint8_t> wrongMagic = whole;
    wrongMagic[0] = 'X';
    const JoinDecision present = DecideJoin({kPhaseNetPreGame, 1}, Request("", whole), &game);
    ASSERT_TRUE(present.approve);
    ASSERT_TRUE(present.joinData.has_value());
    EXPECT_EQ(present.joinData->programVersion.majorRev, kDefaultProgramVersion.majorRev);
    // Nothing at all, a short record and one of full length with a wrong first byte are treated
    // alike: the joiner is let in and the data ignored.
    for (const auto& data : {std::vector<std::uint8_t>{}, cut, wrongMagic}) {
        const JoinDecision absent = DecideJoin({kPhaseNetPreGame, 1}, Request("", data), &game);
        EXPECT_TRUE(absent.approve) << data.size();
        EXPECT_FALSE(absent.joinData.has_value()) << data.size();
    }
}

// Three rows are taken. The first approval counts as pending at once, 3 + 1 = 4, so the second
// request finds the table full although nobody has arrived yet. Checking and counting must
// therefore be one step in the gate.
TEST(JoinApprovalTest, TwoRequestsAtOnceForTheLastFreeRowApproveExactlyOne) {
    JoinGate gate;
    const NSpGameInfo game = GameWithPassword("");
    // Two threads collide only now and then, hence the many rounds.
    for (int round = 0; round < 200; ++round) {
        // Clears what the last round left, whose approved joiner would otherwise still count.
        gate.Reset();
        gate.Publish(kPhaseNetPreGame, 3, 0);
        std::atomic<int> approved{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&] {
                while (!go) std::this_thread::yield();
                if (gate.Decide(Request(""), &game).approve) ++approved;
            });
        }
        // Both threads exist by now and spin on this flag, so their requests fall as close
        // together as possible.
        go = true;
        // Both must have finished before the count is read, and before the locals they refer to go
        // away.
        for (std::thread& t : threads) t.join();
        ASSERT_EQ(approved, 1) << "round " << round;
        // The approved joiner's arrival takes its row: the table is full, nothing is pending.
        EXPECT_EQ(gate.Pending(), 1);
        // The last argument reports one arrival: one approved less one arrived leaves none
        // pending. The row itself now keeps the table full.
        gate.Publish(kPhaseNetPreGame, 4, 1);
        EXPECT_EQ(gate.Pending(), 0);
        EXPECT_EQ(gate.Decide(Request(""), &game).reason, "Game is Full");
    }
}

TEST(JoinApprovalTest, AHostInProgressRefusesAPeerAndSaysSoOnItsStatusLine) {
    NetMachine host;
    ASSERT_EQ(host.net.HostDirect(0, ""), 0);
    ASSERT_TRUE(host.PollUntil([&] { return host.net.StatusText().starts_with("Waiting"); }));
    // Two seated, between two hands.
    gGamePhase = kPhaseNetBetweenHands;
    // The poll stands between the change of phase and the start of the joiner, so that the host
    // has taken up the new phase before a request can come.
    host.net.PollNetwork();
    const std::filesystem::path folder =
        std::filesystem::path(PALLOW_TEST_WORK_DIR) / "JoinApprovalTest.InProgress";
    PeerProcess joiner(folder.string(),
                       {"--join", "127.0.0.1:" + std::to_string(host.net.HostedPort()), "--name",
                        "Late", "--fast"});
    // Host and joiner have to move forward together. Pump is given no time to wait, so the loop
    // returns to polling the host at once.
    ASSERT_TRUE(host.PollUntil([&] {
        joiner.Pump(std::chrono::milliseconds(0));
        return joiner.Exited();
    }));
    EXPECT_EQ(joiner.Wait(), 4);
    EXPECT_EQ(joiner.LastErrorLine(), "Game in Progress");
    // The announcement may reach the status line some polls after the joiner has gone, so it is
    // waited for.
    EXPECT_TRUE(host.PollUntil(
        [&] { return host.net.StatusText() == "*** Late just attempted to join the game. ***"; }));
    // The refused joiner took no row.
    EXPECT_EQ(gNetPlayerCount, 1);
}

TEST(JoinApprovalTest, ASecondJoinerIsHeldOutWhileTheFirstIsOnItsWayIn) {
    // The host does not poll meanwhile: the first joiner's arrival waits in its queue.
    NetMachine host;
    ASSERT_EQ(host.net.HostDirect(0, ""), 0);
    ASSERT_TRUE(host.PollUntil([&] { return host.net.StatusText().starts_with("Waiting"); }));
    // The host and two computers fill three rows, which leaves exactly one for the two joiners.
    host.net.AddComputerPlayer(host.plugIns.InstalledPuppets().front().file);
    host.net.AddComputerPlayer(host.plugIns.InstalledPuppets().front().file);
    host.net.PollNetwork();
    ASSERT_EQ(gNetPlayerCount, 3);
    RawPeer first, second;
    // This succeeds without a poll by the host, because the request is answered on the I/O thread.
    // The row count is still 3 when the second joiner asks, so only the pending approval can keep
    // it out.
    EXPECT_TRUE(first.Join(host.net.HostedPort(), "First"));
    EXPECT_FALSE(second.Join(host.net.HostedPort(), "Second"));
    // Polling now takes the waiting arrival from the queue and seats it in the fourth row, index
    // 3.
    ASSERT_TRUE(host.PollUntil([&] { return gNetPlayerCount == 4; }));
    EXPECT_EQ(GetNetPlayerName(3), "First");
}

}  // namespace
}  // namespace pallow::netgame
