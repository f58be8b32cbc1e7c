// The NetSprocket layer on loopback: a host and joiners as several instances in this process (and
// raw sockets where a peer must misbehave). Every wait is for a condition, bounded by kWait.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/NetFrame.h"
#include "platform/NetSprocket.h"
#include "support/NetTestPeers.h"

namespace pallow {
namespace {

using namespace std::chrono_literals;
using namespace nettest;

// A host with three joiners, every join notice taken.
class NetSprocketTable : public ::testing::Test {
  protected:
    // The default of four seats is filled by the host and three joiners. A derived fixture asks
    // for more when a test needs somebody else to join.
    explicit NetSprocketTable(NetSprocket::Timing hostTiming = {}, std::uint32_t maxPlayers = 4)
        : host(hostTiming), maxPlayers_(maxPlayers) {}

    // Joiners come in one at a time, and each notice is taken where it arrives, so a test body
    // starts with empty queues and known ids: 1 for the host, then 2, 3 and 4. An ASSERT that
    // fails in here makes GoogleTest skip the test body.
    void SetUp() override {
        ASSERT_EQ(Host(host, maxPlayers_), 0);
        port = host.ns.HostPort(host.game);
        ASSERT_NE(port, 0);
        auto self = host.Expect(kNSpPlayerJoined);
        ASSERT_TRUE(self);
        EXPECT_EQ(Native32(*self, 32), kNSpHostID);
        // With i = 2, the third joiner is approved and hears of its own joining as player 4, the
        // host hears of four players, and joiners 0 and 1 hear of player 4. The order matters
        // within each queue: approval comes before the joiner's own notice.
        for (int i = 0; i < 3; ++i) {
            Machine& j = joiners[i];
            const std::string name = "Joiner" + std::to_string(i);
            ASSERT_EQ(Join(j, port, name), 0);
            ASSERT_TRUE(j.Expect(kNSpJoinApproved));
            auto own = j.Expect(kNSpPlayerJoined);
            ASSERT_TRUE(own);
            EXPECT_EQ(Native32(*own, 32), 2 + i);
            EXPECT_EQ(PStrAt(*own, 40, 32), name);
            EXPECT_EQ(j.Id(), 2 + i);
            auto atHost = host.Expect(kNSpPlayerJoined);
            ASSERT_TRUE(atHost);
            // Offsets count from the start of the message, whose header takes 28 bytes. In a join
            // notice the player count is at 28, the id at 32 and the Pascal-string name at 40.
            EXPECT_EQ(Native32(*atHost, 28), 2 + i);  // players now in the game
            EXPECT_EQ(Native32(*atHost, 32), 2 + i);
            EXPECT_EQ(PStrAt(*atHost, 40, 32), name);
            // Only the joiners already at the table get this notice. Leaving it in their queues
            // would make the first Expect of a test body meet it instead of the message it wants.
            for (int k = 0; k < i; ++k) {
                auto atOther = joiners[k].Expect(kNSpPlayerJoined);
                ASSERT_TRUE(atOther);
                EXPECT_EQ(Native32(*atOther, 32), 2 + i);
            }
        }
    }

    Machine host;
    std::array<Machine, 3> joiners;
    std::uint16_t port = 0;

  private:
    std::uint32_t maxPlayers_;
};

TEST_F(NetSprocketTable, EveryMachineKnowsTheSamePlayersInJoiningOrder) {
    for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
        NSpPlayerEnumerationPtr players;
        ASSERT_EQ(m->ns.NSpPlayer_GetEnumeration(m->game, players), 0);
        ASSERT_EQ(players->playerInfo.size(), 4u);
        EXPECT_EQ(players->playerInfo[0].id, 1);
        EXPECT_EQ(PStrText(players->playerInfo[0].name), "Hostess");
        for (int i = 0; i < 3; ++i) {
            // The host holds slot 0, so joiner i sits in slot i + 1 with id 2 + i: Joiner1 is in
            // slot 2 and has id 3.
            EXPECT_EQ(players->playerInfo[i + 1].id, 2 + i);
            EXPECT_EQ(PStrText(players->playerInfo[i + 1].name), "Joiner" + std::to_string(i));
        }
        m->ns.NSpPlayer_ReleaseEnumeration(m->game, players);
        // Releasing also clears the caller's pointer.
        EXPECT_FALSE(players);

        NSpGameInfo info;
        ASSERT_EQ(m->ns.NSpGame_GetInfo(m->game, &info), 0);
        EXPECT_EQ(info.maxPlayers, 4u);
        EXPECT_EQ(info.currentPlayers, 4u);
        EXPECT_EQ(PStrText(info.name), "Table");
        EXPECT_EQ(info.topology, kNSpClientServer);

        NSpPlayerInfoPtr player;
        ASSERT_EQ(m->ns.NSpPlayer_GetInfo(m->game, 3, player), 0);
        EXPECT_EQ(PStrText(player->name), "Joiner1");
        // Id 9 was given to nobody, so the lookup fails with an error code.
        EXPECT_EQ(m->ns.NSpPlayer_GetInfo(m->game, 9, player), kNSpInvalidPlayerIDErr);
    }
    EXPECT_EQ(host.Id(), kNSpHostID);
}

TEST_F(NetSprocketTable, MessagesGoToAllToTheHostAndToOnePlayer) {
    Machine& a = joiners[0];  // id 2
    Machine& b = joiners[1];  // id 3
    Machine& c = joiners[2];  // id 4

    ASSERT_EQ(a.Send(500, kNSpAllPlayers, "to everyone"), 0);
    // The sender is missing from this list because a broadcast without the self-send flag gives it
    // no copy.
    for (Machine* m : {&host, &b, &c}) {
        auto message = m->Expect(500);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->From(), 2);
        EXPECT_EQ(message->Header().to, kNSpAllPlayers);
        // messageLen counts the header as well as the body: 28 bytes plus the 11 characters of "to
        // everyone".
        EXPECT_EQ(message->Header().messageLen, 28u + 11u);
        EXPECT_EQ(BodyOf(*message), "to everyone");
    }
    // It did not come back to its sender: the next thing a gets is b's answer.
    ASSERT_EQ(b.Send(501, kNSpAllPlayers), 0);
    ASSERT_TRUE(a.Expect(501));
    ASSERT_TRUE(c.Expect(501));
    ASSERT_TRUE(host.Expect(501));

    // The host can be addressed by its player id or by the host-only constant. Both must end up in
    // the host's queue and nowhere else.
    ASSERT_EQ(a.Send(502, kNSpHostID, "host"), 0);
    ASSERT_EQ(a.Send(503, kNSpHostOnly, "server"), 0);
    // One joiner writes to another by player id; the message still shows player 2 as its sender.
    ASSERT_EQ(a.Send(504, 4, "to c"), 0);
    ASSERT_EQ(a.Send(505, kNSpAllPlayers), 0);  // a fence: what each one gets before it was for it
    EXPECT_EQ(host.ExpectBody(502), "host");
    EXPECT_EQ(host.ExpectBody(503), "server");
    host.Expect(505);
    // The next message b gets is the fence, which shows that 502, 503 and 504 passed it by.
    b.Expect(505);
    auto toC = c.Expect(504);
    ASSERT_TRUE(toC);
    EXPECT_EQ(toC->From(), 2);
    EXPECT_EQ(toC->Header().to, 4);
    c.Expect(505);

    // The same fence method for a message from the host: b takes 506 and then 507, while a and c
    // must find 507 first.
    ASSERT_EQ(host.Send(506, 3, "from the host"), 0);
    ASSERT_EQ(host.Send(507, kNSpAllPlayers), 0);
    auto fromHost = b.Expect(506);
    ASSERT_TRUE(fromHost);
    EXPECT_EQ(fromHost->From(), kNSpHostID);
    b.Expect(507);
    a.Expect(507);
    c.Expect(507);
}

TEST_F(NetSprocketTable, SelfSendGivesTheSenderItsOwnCopy) {
    ASSERT_EQ(
        joiners[0].Send(128, kNSpAllPlayers, {}, kNSpSendFlag_Registered | kNSpSendFlag_SelfSend),
        0);
    // The flag adds the sender to the receivers, so all four machines get one copy, each naming
    // player 2.
    for (Machine* m : {&joiners[0], &host, &joiners[1], &joiners[2]}) {
        auto copy = m->Expect(128);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->From(), 2);
    }
    ASSERT_EQ(host.Send(128, kNSpAllPlayers, {}, kNSpSendFlag_Registered | kNSpSendFlag_SelfSend),
              0);
    // Both rounds use type 128, so the first loop has to empty all the queues. A copy left over
    // from it would show up here with sender 2 instead of the host.
    for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
        auto copy = m->Expect(128);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->From(), kNSpHostID);
    }
    // Addressed to itself, a message comes back without the flag, and only there.
    ASSERT_EQ(joiners[1].Send(600, 3, "me"), 0);
    EXPECT_EQ(joiners[1].ExpectBody(600), "me");
    // A later broadcast serves as a fence: had 600 gone to anybody but player 3, that machine
    // would find it ahead of 601.
    ASSERT_EQ(joiners[1].Send(601, kNSpAllPlayers), 0);
    for (Machine* m : {&host, &joiners[0], &joiners[2]}) m->Expect(601);
}

TEST_F(NetSprocketTable, GroupsChangeThroughTheHostAndCarryMessages) {
    // Zero on entry lets the host choose the id, which comes back in the same variable. A caller
    // can also ask for an id of its own by passing it in.
    NSpGroupID group = 0;
    ASSERT_EQ(host.ns.NSpGroup_New(host.game, &group), 0);
    // Group ids lie below the host-only constant, so an address in a message cannot mean both a
    // group and the host.
    EXPECT_LT(group, kNSpHostOnly);
    // The host moves a joiner; once everyone has heard of it, another joiner moves itself.
    auto expectAdded = [&](NSpPlayerID player) {
        // Every machine hears of a change, members and others alike. The ASSERT in this lambda
        // leaves only the lambda; the test body goes on after it.
        for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
            auto event = m->Expect(kNSpPlayerAddedToGroup);
            ASSERT_TRUE(event);
            EXPECT_EQ(event->Header().messageLen, kNSpGroupEventLength);
            EXPECT_EQ(Native32(*event, 28), group);
            EXPECT_EQ(Native32(*event, 32), player);
        }
    };
    ASSERT_EQ(host.ns.NSpGroup_AddPlayer(host.game, group, 2), 0);
    expectAdded(2);
    // For a joiner a result of zero says only that the request went out. The host decides, and the
    // added event is the sign that it agreed.
    ASSERT_EQ(joiners[2].ns.NSpGroup_AddPlayer(joiners[2].game, group, 4), 0);
    expectAdded(4);
    for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
        NSpGroupInfoPtr info;
        ASSERT_EQ(m->ns.NSpGroup_GetInfo(m->game, group, info), 0);
        // Each machine keeps its own view of the group, and all four views must agree once the
        // events have been taken.
        EXPECT_EQ(info->players, (std::vector<NSpPlayerID>{2, 4}));
        m->ns.NSpGroup_ReleaseInfo(m->game, info);
    }
    // A joiner changes no one's groups but its own.
    EXPECT_EQ(joiners[1].ns.NSpGroup_AddPlayer(joiners[1].game, group, 2), kNSpAddPlayerFailedErr);
    // Player 3 asks for itself here, which it may do, so the error comes from the unknown group
    // and not from the rule about other players.
    EXPECT_EQ(joiners[1].ns.NSpGroup_AddPlayer(joiners[1].game, -555, 3), kNSpInvalidGroupIDErr);

    // From outside the group to it: both members; from a member: the other one. Nobody else gets
    // them: the next thing the others get is a later message of a player who had them already.
    ASSERT_EQ(joiners[1].Send(700, group, "to the group"), 0);
    auto toGroup = joiners[0].Expect(700);
    ASSERT_TRUE(toGroup);
    EXPECT_EQ(toGroup->Header().to, group);
    joiners[2].Expect(700);
    // Player 4 is a member as well as the sender, so only player 2 gets this one. The 702 that
    // follows would expose a copy sent back to player 4.
    ASSERT_EQ(joiners[2].Send(701, group), 0);
    joiners[0].Expect(701);
    ASSERT_EQ(joiners[0].Send(702, kNSpAllPlayers), 0);
    for (Machine* m : {&host, &joiners[1], &joiners[2]}) m->Expect(702);

    ASSERT_EQ(joiners[2].ns.NSpGroup_RemovePlayer(joiners[2].game, group, 4), 0);
    // The player that left the group is told too, just like those who were not in it.
    for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
        auto event = m->Expect(kNSpPlayerRemovedFromGroup);
        ASSERT_TRUE(event);
        EXPECT_EQ(Native32(*event, 32), 4);
    }
}

TEST_F(NetSprocketTable, DisposingTheHostEndsTheGameForEveryone) {
    ASSERT_EQ(host.ns.NSpGame_Dispose(host.game, kNSpGameFlag_ForceTerminateGame), 0);
    for (Machine& j : joiners) {
        auto ended = j.Expect(kNSpGameTerminated);
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->Header().messageLen, kNSpGameTerminatedLength);
        // The joiner's game reference is still accepted after the end, but there is no connection
        // to send on, hence a send failure and not an invalid reference.
        EXPECT_EQ(j.Send(500, kNSpAllPlayers), kNSpSendFailedErr);
    }
    // The reference is stale now, and refused.
    EXPECT_FALSE(host.ns.NSpMessage_Get(host.game));
    // Disposing is different from being terminated: the host gave up its own reference, so each
    // later call with it is refused as invalid, a second Dispose included.
    NSpGameInfo info;
    EXPECT_EQ(host.ns.NSpGame_GetInfo(host.game, &info), kNSpInvalidGameRefErr);
    EXPECT_EQ(host.Send(500, kNSpAllPlayers), kNSpInvalidGameRefErr);
    EXPECT_EQ(host.ns.NSpGame_Dispose(host.game, 0), kNSpInvalidGameRefErr);
}

TEST_F(NetSprocketTable, AJoinerThatLeavesOrVanishesIsLeftForTheOthers) {
    ASSERT_EQ(joiners[0].ns.NSpGame_Dispose(joiners[0].game, 0), 0);
    for (Machine* m : {&host, &joiners[1], &joiners[2]}) {
        auto left = m->Expect(kNSpPlayerLeft);
        ASSERT_TRUE(left);
        EXPECT_EQ(left->Header().messageLen, kNSpPlayerLeftLength);
        // The count is taken after the departure: four players less one gives 3.
        EXPECT_EQ(Native32(*left, 28), 3);  // players still in the game
        EXPECT_EQ(Native32(*left, 32), 2);
        // The name starts at 36 here, four bytes earlier than in a join notice, where it starts at
        // 40.
        EXPECT_EQ(PStrAt(*left, 36, 32), "Joiner0");
    }
    // A machine that goes away without a word (its process ends) is left as well.
    joiners[2].instance.reset();
    for (Machine* m : {&host, &joiners[1]}) {
        auto left = m->Expect(kNSpPlayerLeft);
        ASSERT_TRUE(left);
        EXPECT_EQ(Native32(*left, 32), 4);
    }
    // Departed players leave no gap in the list. After players 2 and 4 have gone, the host is in
    // slot 0 and player 3 in slot 1.
    NSpPlayerEnumerationPtr players;
    ASSERT_EQ(joiners[1].ns.NSpPlayer_GetEnumeration(joiners[1].game, players), 0);
    ASSERT_EQ(players->playerInfo.size(), 2u);
    EXPECT_EQ(players->playerInfo[1].id, 3);
}

TEST(NetSprocketTest, ASilentPeerTimesOutAndIsLeft) {
    // Both machines get the short timing, so that the time-out passes within the test's real
    // waiting time.
    Machine host(FastTiming());
    ASSERT_EQ(Host(host), 0);
    const std::uint16_t port = host.ns.HostPort(host.game);
    host.Expect(kNSpPlayerJoined);
    Machine other(FastTiming());
    ASSERT_EQ(Join(other, port, "Awake"), 0);
    other.Expect(kNSpJoinApproved);
    other.Expect(kNSpPlayerJoined);
    host.Expect(kNSpPlayerJoined);

    // A raw peer is needed because a full instance would send keep-alives by itself. This one says
    // what JoinAs makes it say and then falls silent.
    RawPeer silent(port);
    ASSERT_TRUE(silent.Connected());
    // The host is 1 and Awake is 2, so the raw peer becomes player 3.
    ASSERT_EQ(silent.JoinAs("Sleepy"), 3);
    host.Expect(kNSpPlayerJoined);
    other.Expect(kNSpPlayerJoined);
    // It sends nothing more, not even a keep-alive: after the time-out it is gone.
    for (Machine* m : {&host, &other}) {
        auto left = m->Expect(kNSpPlayerLeft);
        ASSERT_TRUE(left);
        EXPECT_EQ(Native32(*left, 32), 3);
        EXPECT_EQ(PStrAt(*left, 36, 32), "Sleepy");
    }
    // The idle but living joiner stays, kept alive by its own keep-alives, well past the time-out.
    EXPECT_FALSE(host.ns.WaitMessage(host.game, 2 * FastTiming().peerTimeout));
    EXPECT_EQ(host.ns.NSpGame_GetInfo(host.game, nullptr), kNSpInvalidParameterErr);
    NSpGameInfo info;
    ASSERT_EQ(host.ns.NSpGame_GetInfo(host.game, &info), 0);
    // The host and Awake remain.
    EXPECT_EQ(info.currentPlayers, 2u);
}

// Adds raw peers to the full table and checks that a peer breaking the protocol costs nobody else
// anything. JoinRaw seats the peer and clears the notices; ExpectDropped then demands that its
// departure is the very next thing everybody hears. A test that leaves another message unread
// between the two calls would break that check.
class NetSprocketMisbehaviour : public NetSprocketTable {
  protected:
    // Host and joiners already take four seats, so eight leaves room for raw peers. With the
    // default of four they would be turned away because the game is full.
    NetSprocketMisbehaviour() : NetSprocketTable({}, 8) {}

    // The raw peer joins; everybody takes the notice.
    NSpPlayerID JoinRaw(RawPeer& peer, const std::string& name) {
        // EXPECT is used throughout because an ASSERT does a bare return, which does not compile
        // in a function that returns a value.
        EXPECT_TRUE(peer.Connected());
        const NSpPlayerID id = peer.JoinAs(name);
        // Ids 1 to 4 belong to the table. The exact id is left open because one test seats several
        // raw peers in turn and ids are not reused.
        EXPECT_GT(id, 4);
        for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
            auto joined = m->Expect(kNSpPlayerJoined);
            // A failed Expect has been reported already; the check only prevents reading through
            // an empty result.
            if (joined) {
                EXPECT_EQ(Native32(*joined, 32), id);
            }
        }
        return id;
    }

    // It is dropped: everybody hears it left, and nothing it sent reached anyone.
    void ExpectDropped(RawPeer& peer, NSpPlayerID id) {
        for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
            // If the bad frame had been passed on, it would stand in the queue ahead of this
            // notice and Expect would fail on it.
            auto left = m->Expect(kNSpPlayerLeft);
            if (left) {
                EXPECT_EQ(Native32(*left, 32), id);
            }
        }
        EXPECT_TRUE(peer.ClosedByHost());
        // The others carry on.
        ASSERT_EQ(joiners[0].Send(800, 3, "still here"), 0);
        EXPECT_EQ(joiners[1].ExpectBody(800), "still here");
    }
};

TEST_F(NetSprocketMisbehaviour, AJoinerForgingItsSenderLosesOnlyItsConnection) {
    RawPeer liar(port);
    const NSpPlayerID id = JoinRaw(liar, "Liar");
    // Taken after the join and before the bad frame, so the later comparison measures this one
    // frame.
    const std::uint64_t refused = host.ns.RefusedFrameCount();
    // The frame names the host as its sender, but it travels on the connection that belongs to
    // `id`. The host compares the two instead of believing the frame.
    liar.Send(MessageFrame{204, kNSpHostID, kNSpAllPlayers, kNSpSendFlag_Registered, {0, 0, 0, 2}});
    ExpectDropped(liar, id);
    // Read only after ExpectDropped has seen the departure. Any earlier, the host might not have
    // handled the frame yet.
    EXPECT_EQ(host.ns.RefusedFrameCount(), refused + 1);
}

TEST_F(NetSprocketMisbehaviour, AJoinerSendingASystemMessageLosesOnlyItsConnection) {
    RawPeer liar(port);
    const NSpPlayerID id = JoinRaw(liar, "Liar");
    // The sender id is the peer's true one this time, so it is the system type alone that gets the
    // frame refused.
    liar.Send(
        MessageFrame{kNSpPlayerLeft, id, kNSpAllPlayers, 0, std::vector<std::uint8_t>(40, 0)});
    ExpectDropped(liar, id);
}

TEST_F(NetSprocketMisbehaviour, GarbageFramesLoseOnlyTheirConnection) {
    // A frame opens with a four-byte length, highest byte first, that counts the type byte and
    // what follows. {0, 0, 0, 3, 99, 1, 2} announces three bytes: type 99 and two more. The two
    // encoded entries are well formed but come at the wrong time or from the wrong side.
    const std::vector<std::vector<std::uint8_t>> garbage = {
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},        // a length beyond the cap
        {0, 0, 0, 0},                             // an empty frame
        {0, 0, 0, 3, 99, 1, 2},                   // an unknown type
        {0, 0, 0, 2, 6, 0},                       // a frame cut short of its form
        EncodeFrame(HelloFrame{}),                // a second hello
        EncodeFrame(WelcomeFrame{9, 4, 1, "x"}),  // a host's frame
    };
    // Each entry needs a fresh peer, since the one before was cut off. ExpectDropped also waits
    // until the seat is free again, so six babblers get by with the four spare seats.
    for (const auto& bytes : garbage) {
        RawPeer babbler(port);
        const NSpPlayerID id = JoinRaw(babbler, "Babbler");
        babbler.Write(bytes);
        ExpectDropped(babbler, id);
    }
    // Garbage before joining, TLS or not, ends the connection without anyone noticing.
    RawPeer talker(port);
    talker.Write(std::vector<std::uint8_t>{0x47, 0x45, 0x54, 0x20, 0x2F, 0x20});
    EXPECT_TRUE(talker.ClosedByHost());
    // Without TLS the connection fails before a frame can be read at all; the peer before it
    // failed after the handshake.
    RawPeer stranger(port, PeerOptions{.tls = false});
    stranger.WriteRaw(std::vector<std::uint8_t>{0x47, 0x45, 0x54, 0x20, 0x2F, 0x20});
    EXPECT_TRUE(stranger.ClosedByHost());
    // A peer that did not join produces neither a join notice nor a departure notice.
    host.ExpectEmpty();
}

TEST(NetSprocketTest, JoinRequestsAreDecidedByTheHandlerOnTheIoThread) {
    // Filled in by the handler on another thread. The vector has no lock, so the test reads it
    // only after the denial has arrived, and the denial carries the reason the handler wrote.
    // Being declared before the host, the struct also outlives it.
    struct Seen {
        std::atomic<bool> offMainThread{false};
        std::vector<std::uint8_t> customData;
        std::thread::id main = std::this_thread::get_id();
    } seen;
    Machine host(QuickRefusals());
    ASSERT_EQ(Host(host), 0);
    host.Expect(kNSpPlayerJoined);
    // The handler's answer settles the request: false denies it with the text put into `reason`,
    // true lets the joiner in.
    host.ns.NSpInstallJoinRequestHandler(
        [](NSpGameReference, const NSpJoinRequestMessage& request, void* context, Str255& reason) {
            auto& s = *static_cast<Seen*>(context);
            s.offMainThread = std::this_thread::get_id() != s.main;
            s.customData = request.customData;
            if (PStrText(request.name) == "Late") {
                reason = MakeStr255("Game in Progress");
                return false;
            }
            return true;
        },
        &seen);
    const std::uint16_t port = host.ns.HostPort(host.game);

    Machine late;
    const std::vector<std::uint8_t> data = {'V', 'Q', 'Z',  '!', 0, 0, 0, 0,
                                            2,   0,   0x80, 0,   0, 0, 0, 1};
    // Join succeeds although the player will be turned away. Its result covers the connection and
    // the handshake; the host's decision follows as a message.
    ASSERT_EQ(Join(late, port, "Late", "", data), 0);
    auto denied = late.Expect(kNSpJoinDenied);
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->Header().messageLen, kNSpJoinDeniedLength);
    // The reason follows the header as a Pascal string in a field of 256 bytes.
    EXPECT_EQ(PStrAt(*denied, 28, 256), "Game in Progress");
    EXPECT_TRUE(seen.offMainThread);
    EXPECT_EQ(seen.customData, data);
    // A joiner has id 0 until it is approved, and it cannot send.
    EXPECT_EQ(late.Id(), 0);
    EXPECT_EQ(late.Send(500, kNSpAllPlayers), kNSpSendFailedErr);
    // A refused request leaves no trace in the host's own queue.
    host.ExpectEmpty();

    Machine early;
    ASSERT_EQ(Join(early, port, "Early"), 0);
    early.Expect(kNSpJoinApproved);
    // The denial used up no id, so the first player let in still becomes 2.
    EXPECT_EQ(early.Id(), 2);
}

TEST(NetSprocketTest, WithoutAHandlerThePasswordDecidesIgnoringLetterCase) {
    Machine host(QuickRefusals());
    ASSERT_EQ(Host(host, 3, "Secret"), 0);
    const std::uint16_t port = host.ns.HostPort(host.game);
    struct Case {
        const char* password;
        bool approved;
    };
    // Besides a wrong and an empty password there is one cut short by a letter, which a comparison
    // that stops at the shorter length would accept.
    const Case cases[] = {
        {"wrong", false}, {"", false}, {"Secre", false}, {"sECRET", true}, {"Secret", true}};
    for (const Case& c : cases) {
        Machine joiner;
        ASSERT_EQ(Join(joiner, port, "Guest", c.password), 0);
        // Next takes whatever comes, because the type of the answer depends on the case.
        auto answer = joiner.Next();
        ASSERT_TRUE(answer) << c.password;
        if (c.approved) {
            EXPECT_EQ(answer->What(), kNSpJoinApproved) << c.password;
            ASSERT_EQ(joiner.ns.NSpGame_Dispose(joiner.game, 0), 0);
        } else {
            ASSERT_EQ(answer->What(), kNSpJoinDenied) << c.password;
            EXPECT_EQ(PStrAt(*answer, 28, 256), "Invalid Password");
        }
    }
    // Two empty passwords match, so a game without one lets in a joiner who gives none.
    EXPECT_TRUE(PasswordsMatchNoCase(MakeStr31(""), MakeStr31("")));
    // '[' is 0x5B and '{' is 0x7B. They differ by 0x20, just as 'A' and 'a' do, so folding case by
    // that bit alone would wrongly treat them as equal.
    EXPECT_FALSE(PasswordsMatchNoCase(MakeStr31("a["), MakeStr31("A{")));  // only letters fold
}

TEST(NetSprocketTest, AFullGameRefusesAndIdsAreNeverReused) {
    Machine host;
    // Two seats: one for the host and one for a single joiner.
    ASSERT_EQ(Host(host, 2), 0);
    const std::uint16_t port = host.ns.HostPort(host.game);
    host.Expect(kNSpPlayerJoined);

    Machine first;
    ASSERT_EQ(Join(first, port, "First"), 0);
    first.Expect(kNSpJoinApproved);
    host.Expect(kNSpPlayerJoined);
    Machine second;
    ASSERT_EQ(Join(second, port, "Second"), 0);
    auto denied = second.Expect(kNSpJoinDenied);
    ASSERT_TRUE(denied);
    EXPECT_EQ(PStrAt(*denied, 28, 256), "Game is Full");

    ASSERT_EQ(first.ns.NSpGame_Dispose(first.game, 0), 0);
    // The host must have noticed the departure before the next join. Otherwise Third could arrive
    // while the seat still counts as taken and be refused.
    host.Expect(kNSpPlayerLeft);
    Machine third;
    ASSERT_EQ(Join(third, port, "Third"), 0);
    third.Expect(kNSpJoinApproved);
    // First was 2 and Second got no id, so Third becomes 3. The freed 2 stays unused, and a late
    // message addressed to it cannot reach the wrong player.
    EXPECT_EQ(third.Id(), 3);
}

TEST(NetSprocketTest, AJoinerFindsTheGroupsAsTheyStand) {
    Machine host;
    ASSERT_EQ(Host(host, 40), 0);
    host.Expect(kNSpPlayerJoined);
    // A value other than zero asks for exactly that id, while the zero in `room` leaves the choice
    // to the host.
    NSpGroupID busy = -26;
    NSpGroupID room = 0;
    ASSERT_EQ(host.ns.NSpGroup_New(host.game, &room), 0);
    ASSERT_EQ(host.ns.NSpGroup_New(host.game, &busy), 0);
    EXPECT_EQ(busy, -26);
    NSpGroupID taken = -26;
    // An id in use is refused, not replaced by a free one.
    EXPECT_EQ(host.ns.NSpGroup_New(host.game, &taken), kNSpCreateGroupFailedErr);
    NSpGroupID notAGroup = kNSpHostOnly;
    // The host-only constant lies outside the range of group ids, so it cannot name a group.
    EXPECT_EQ(host.ns.NSpGroup_New(host.game, &notAGroup), kNSpCreateGroupFailedErr);
    ASSERT_EQ(host.ns.NSpGroup_AddPlayer(host.game, busy, kNSpHostID), 0);
    host.Expect(kNSpPlayerAddedToGroup);

    Machine joiner;
    ASSERT_EQ(Join(joiner, host.ns.HostPort(host.game), "Late"), 0);
    joiner.Expect(kNSpJoinApproved);
    joiner.Expect(kNSpPlayerJoined);
    NSpGroupEnumerationPtr groups;
    // The groups were made before this joiner came, and it receives no event for them. It knows
    // them from joining itself, with their members and empty ones included.
    ASSERT_EQ(joiner.ns.NSpGroup_GetEnumeration(joiner.game, groups), 0);
    ASSERT_EQ(groups->groups.size(), 2u);
    EXPECT_EQ(groups->groups[0].id, room);
    EXPECT_TRUE(groups->groups[0].players.empty());
    EXPECT_EQ(groups->groups[1].id, -26);
    EXPECT_EQ(groups->groups[1].players, std::vector<NSpPlayerID>{kNSpHostID});
    NSpPlayerInfoPtr hostInfo;
    ASSERT_EQ(joiner.ns.NSpPlayer_GetInfo(joiner.game, kNSpHostID, hostInfo), 0);
    // Membership can be read from both sides: the group lists player 1, and player 1 lists the
    // group.
    EXPECT_EQ(hostInfo->groups, std::vector<NSpGroupID>{-26});

    NSpGroupID mine = 0;
    // Only the host makes groups. A joiner may just enter and leave those that exist.
    EXPECT_EQ(joiner.ns.NSpGroup_New(joiner.game, &mine), kNSpCreateGroupFailedErr);
    ASSERT_EQ(joiner.ns.NSpGroup_AddPlayer(joiner.game, room, joiner.Id()), 0);
    // Taken so that 900 is the next message in the joiner's queue. The disposal below puts no
    // message of its own there, which is why a later message has to mark the moment.
    joiner.Expect(kNSpPlayerAddedToGroup);

    // A group the host disposes of is gone on the joiner by the time a later message arrives.
    ASSERT_EQ(host.ns.NSpGroup_Dispose(host.game, room), 0);
    ASSERT_EQ(host.Send(900, kNSpAllPlayers), 0);
    joiner.Expect(900);
    NSpGroupInfoPtr info;
    EXPECT_EQ(joiner.ns.NSpGroup_GetInfo(joiner.game, room, info), kNSpInvalidGroupIDErr);
}

TEST(NetSprocketTest, FullQueuesPauseReadingAndLoseNothing) {
    constexpr int kMessages = 300;
    Machine host({}, 4);
    ASSERT_EQ(Host(host), 0);
    host.Expect(kNSpPlayerJoined);
    Machine joiner({}, 4);
    ASSERT_EQ(Join(joiner, host.ns.HostPort(host.game), "Chatty"), 0);
    joiner.Expect(kNSpJoinApproved);
    joiner.Expect(kNSpPlayerJoined);
    host.Expect(kNSpPlayerJoined);

    const std::string padding(1000, 'p');
    // All 600 messages are sent before the first one is taken. Send therefore must not wait for
    // the receiver: this thread is also the one that empties both queues, and it would wait for
    // itself.
    for (int i = 0; i < kMessages; ++i) {
        ASSERT_EQ(joiner.Send(1000, kNSpHostID, std::to_string(i) + padding), 0);
        ASSERT_EQ(host.Send(1001, 2, std::to_string(i) + padding), 0);
    }
    for (int i = 0; i < kMessages; ++i) {
        auto atHost = host.Expect(1000);
        ASSERT_TRUE(atHost);
        // The number in front makes each body different, so comparing them in turn finds lost,
        // doubled and reordered messages. ASSERT stops at the first mismatch, which would
        // otherwise repeat for all the later ones.
        ASSERT_EQ(BodyOf(*atHost), std::to_string(i) + padding);
        auto atJoiner = joiner.Expect(1001);
        ASSERT_TRUE(atJoiner);
        ASSERT_EQ(BodyOf(*atJoiner), std::to_string(i) + padding);
    }
}

TEST(NetSprocketTest, TheAsyncHandlerSeesEveryMessageAndMayKeepItOut) {
    // The handler appends on another thread while the test may look, so both sides take the mutex.
    struct Seen {
        std::vector<std::int32_t> codes;
        std::mutex mutex;
    } seen;
    Machine host;
    ASSERT_EQ(Host(host), 0);
    host.Expect(kNSpPlayerJoined);
    Machine joiner;
    // Installed before joining, since the approval is among the messages the handler has to see.
    joiner.ns.NSpInstallAsyncMessageHandler(
        [](NSpGameReference, NSpMessage& message, void* context) {
            auto& s = *static_cast<Seen*>(context);
            std::lock_guard lock(s.mutex);
            s.codes.push_back(message.What());
            // Returning false keeps a message out of the queue; here only 553 is held back.
            return message.What() != 553;
        },
        &seen);
    ASSERT_EQ(Join(joiner, host.ns.HostPort(host.game), "Lobbyist"), 0);
    joiner.Expect(kNSpJoinApproved);
    joiner.Expect(kNSpPlayerJoined);
    ASSERT_EQ(host.Send(553, 2), 0);
    ASSERT_EQ(host.Send(554, 2), 0);
    // Finding 554 next shows that 553 did not get into the queue. It also means the handler has
    // finished with 554, so the list below is complete.
    joiner.Expect(554);
    std::lock_guard lock(seen.mutex);
    // The handler recorded 553 even though it kept it from the queue.
    EXPECT_EQ(seen.codes,
              (std::vector<std::int32_t>{kNSpJoinApproved, kNSpPlayerJoined, 553, 554}));
}

TEST(NetSprocketTest, JoiningFailsAtOnceWhenNoOneListens) {
    // A port that was bound a moment ago and is closed now.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // The port in the zeroed address is 0, so the system picks a free one. It is read back with
    // getsockname before the socket is closed, and joining that port then meets a refusal at once.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);

    Machine joiner;
    EXPECT_EQ(Join(joiner, ntohs(address.sin_port), "Nobody"), kNSpConnectFailedErr);
    EXPECT_EQ(joiner.game, nullptr);
    // Nobody listens here either, so getting the name error shows that the name is checked before
    // any connection is tried.
    EXPECT_EQ(Join(joiner, ntohs(address.sin_port), ""), kNSpNameRequiredErr);
}

TEST(NetSprocketTest, AHostThatNeverAnswersEndsTheJoinWithATimeOutError) {
    // A host that finishes TLS and then says nothing: the joiner gives up at its deadline (the
    // handshake time-out and the longest refusal delay), short of the silence time-out.
    FakeClock clock;
    RawHost silent;
    Machine joiner(clock.Timing());
    // Accepting runs on its own thread because Join returns only after the TLS handshake, which
    // needs the other side to take part at the same time.
    auto accepting = std::async(std::launch::async, [&] { return silent.Accept(); });
    ASSERT_EQ(Join(joiner, silent.Port(), "Patient"), 0);
    auto accepted = accepting.get();
    ASSERT_TRUE(accepted);
    // The clock may move only once the Hello has arrived, so that the joiner is already waiting
    // for its answer when the deadline passes.
    ASSERT_TRUE(accepted->Read());  // the Hello
    const NetSprocket::Timing timing;
    // One millisecond beyond the sum, so the deadline has passed and is not merely reached.
    clock.Advance(timing.handshakeTimeout + timing.maxRefusalDelay + 1ms);
    // If the sum reached the silence time-out, that one could end the join as well and the error
    // below would no longer prove that the join has a deadline of its own.
    ASSERT_LT(timing.handshakeTimeout + timing.maxRefusalDelay, timing.peerTimeout);
    auto error = joiner.Expect(kNSpError);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Header().messageLen, kNSpErrorLength);
    // The error code is the single 32-bit value after the header.
    EXPECT_EQ(Native32(*error, 28), kNSpTimeOutErr);
    EXPECT_EQ(joiner.Id(), 0);

    // Something that takes the connection and never speaks TLS: the join fails in its time-out.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = nettest::Loopback(0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes TCP connections for a listening socket even if accept is not called.
    // The joiner thus connects and then waits for a handshake nobody answers.
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    Machine other;
    // This machine does not run on the fake clock, so the wait is real and has to be kept short.
    other.ns.NSpSetConnectTimeout(1);
    // Here the failure comes from Join itself and no game is created. In the first part Join had
    // succeeded, so the failure had to arrive as a message.
    EXPECT_EQ(Join(other, ntohs(address.sin_port), "Patient"), kNSpConnectFailedErr);
    EXPECT_EQ(other.game, nullptr);
    ::close(listener);
}

TEST(NetSprocketTest, CallsAreCheckedBeforeAnythingIsSent) {
    NetSprocket ns;
    NSpGameReference game = nullptr;
    NSpProtocolListReference list = nullptr;
    ASSERT_EQ(NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &list), 0);
    // Hosting before NSpInitialize is refused. The same list serves all the attempts that follow,
    // so a failed call must leave it usable.
    EXPECT_EQ(ns.NSpGame_Host(&game, list, 4, MakeStr31("T"), MakeStr31(""), MakeStr31("H"), 0,
                              kNSpClientServer, 0),
              kNSpNotInitializedErr);
    ASSERT_EQ(ns.NSpInitialize(0, 0, 0, kGameCode, 0), 0);
    EXPECT_EQ(ns.NSpInitialize(0, 0, 0, kGameCode, 0), kNSpAlreadyInitializedErr);
    EXPECT_EQ(
        ns.NSpGame_Host(&game, list, 4, MakeStr31("T"), MakeStr31(""), MakeStr31("H"), 0, 2, 0),
        kNSpTopologyNotSupportedErr);
    EXPECT_EQ(ns.NSpGame_Host(&game, list, 4, MakeStr31("T"), MakeStr31(""), MakeStr31(""), 0,
                              kNSpClientServer, 0),
              kNSpNameRequiredErr);
    ASSERT_EQ(ns.NSpGame_Host(&game, list, 4, MakeStr31("T"), MakeStr31(""), MakeStr31("H"), 0,
                              kNSpClientServer, 0),
              0);
    // The game goes on without the list, as the sends below show.
    NSpProtocolList_Dispose(list);

    // 28 bytes of header and 4 of body make 32.
    auto message = Message(500, kNSpAllPlayers, "body");
    // 27 bytes are one short of a header. The next call passes a whole header but 31 bytes, one
    // fewer than the 32 the header claims.
    EXPECT_EQ(ns.NSpMessage_Send(game, std::span(message).first(27), 0), kNSpInvalidParameterErr);
    EXPECT_EQ(ns.NSpMessage_Send(game, std::span(message).first(31), 0),
              kNSpInvalidParameterErr);  // shorter than its length
    // Types of the system's own messages are not open to callers.
    EXPECT_EQ(ns.NSpMessage_Send(game, Message(kNSpGameTerminated, 0), 0), kNSpInvalidParameterErr);
    // A positive address is looked up among the players and -40 among the groups, which is why the
    // two unknown addresses give different errors.
    EXPECT_EQ(ns.NSpMessage_Send(game, Message(500, 7), 0), kNSpInvalidPlayerIDErr);
    EXPECT_EQ(ns.NSpMessage_Send(game, Message(500, -40), 0), kNSpInvalidGroupIDErr);
    // The body alone is as long as the limit, and the header takes the whole message over it: the
    // limit covers both.
    EXPECT_EQ(ns.NSpMessage_Send(game, Message(500, 0, std::string(kNSpMaxMessageSize, 'x')), 0),
              kNSpMessageTooBigErr);
    EXPECT_EQ(ns.NSpMessage_Send(nullptr, message, 0), kNSpInvalidGameRefErr);
    EXPECT_EQ(ns.NSpMessage_Send(game, message, 0), 0);

    const NumVersion version = ns.NSpGetVersion();
    EXPECT_EQ(version.majorRev, 1);
    // Minor and bug revision share this byte, four bits each: 7 and 1.
    EXPECT_EQ(version.minorAndBugRev, 0x71);
    // Ports run from 1 to 65535, so 0 and 65536 are the nearest values outside. "80a" must not be
    // read as 80 with the rest ignored.
    EXPECT_EQ(NSpCreateIPAddressReference("127.0.0.1", "0"), nullptr);
    EXPECT_EQ(NSpCreateIPAddressReference("127.0.0.1", "65536"), nullptr);
    EXPECT_EQ(NSpCreateIPAddressReference("127.0.0.1", "80a"), nullptr);
    EXPECT_EQ(NSpCreateIPAddressReference("", "80"), nullptr);
}

TEST_F(NetSprocketTable, TheHostDropsAPlayerWithOrWithoutNotice) {
    struct Case {
        NSpPlayerID player;
        bool withNotice;
    };
    const Case cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withNotice);
        ASSERT_EQ(host.ns.DropPlayer(host.game, c.player, c.withNotice), 0);
        // Joiner ids start at 2, so player 3 is joiners[1].
        Machine& dropped = joiners[c.player - 2];
        dropped.Expect(kNSpGameTerminated);
        EXPECT_EQ(dropped.Send(500, kNSpAllPlayers), kNSpSendFailedErr);
        for (Machine* m : {&host, &joiners[1], &joiners[2]}) {
            // Dropping player 2 is announced to the host and to joiners 1 and 2; dropping player 3
            // only to the host and joiner 2. Joiner 0 is not in the list because it is gone from
            // the first pass on.
            if (m == &dropped || (m == &joiners[1] && c.player == 3)) continue;
            auto left = m->Expect(kNSpPlayerLeft);
            ASSERT_TRUE(left);
            EXPECT_EQ(Native32(*left, 32), c.player);
        }
    }
    // Player 3 has already gone, the host cannot drop itself, and a joiner cannot drop anybody,
    // not even itself. All three get the same error.
    EXPECT_EQ(host.ns.DropPlayer(host.game, 3, true), kNSpInvalidPlayerIDErr);
    EXPECT_EQ(host.ns.DropPlayer(host.game, kNSpHostID, true), kNSpInvalidPlayerIDErr);
    EXPECT_EQ(joiners[2].ns.DropPlayer(joiners[2].game, 4, true), kNSpInvalidPlayerIDErr);
    ASSERT_EQ(joiners[2].Send(501, kNSpHostID, "left alone"), 0);
    EXPECT_EQ(host.ExpectBody(501), "left alone");
}

TEST_F(NetSprocketTable, TheHostsPolicyDecidesWhatGroupsAJoinerMayEnter) {
    // The policy runs off the test's thread, hence the atomics. `host` and `closed` are plain, so
    // they are set before the policy is installed and not changed afterwards.
    struct Policy {
        NetSprocket* host = nullptr;
        NSpGroupID closed = 0;
        std::atomic<int> asked{0};
        std::atomic<bool> couldAsk{false};
    } policy;
    NSpGroupID open = 0;
    ASSERT_EQ(host.ns.NSpGroup_New(host.game, &open), 0);
    ASSERT_EQ(host.ns.NSpGroup_New(host.game, &policy.closed), 0);
    ASSERT_EQ(host.Send(900, kNSpAllPlayers), 0);  // the joiners have heard of the groups
    for (Machine& j : joiners) j.Expect(900);
    policy.host = &host.ns;
    host.ns.InstallGroupRequestPolicy(
        [](NSpGameReference game, NSpPlayerID, NSpGroupID group, bool add, void* context) {
            auto& p = *static_cast<Policy*>(context);
            ++p.asked;
            NSpGroupInfoPtr info;  // the instance may be asked while the policy decides
            // Calling back into the same instance would hang if it held a lock that this query
            // needs while it waits for the policy.
            p.couldAsk = p.host->NSpGroup_GetInfo(game, group, info) == 0;
            // Refuses only entering the closed group; leaving it, or entering another one, is
            // allowed.
            return !(add && group == p.closed);
        },
        &policy);
    // The call itself succeeds because the joiner may ask for itself. The refusal is made at the
    // host and comes back as an error message to this joiner alone.
    ASSERT_EQ(joiners[0].ns.NSpGroup_AddPlayer(joiners[0].game, policy.closed, 2), 0);
    auto refused = joiners[0].Expect(kNSpError);
    ASSERT_TRUE(refused);
    EXPECT_EQ(Native32(*refused, 28), kNSpAddPlayerFailedErr);
    ASSERT_EQ(joiners[0].ns.NSpGroup_AddPlayer(joiners[0].game, open, 2), 0);
    for (Machine* m : {&host, &joiners[0], &joiners[1], &joiners[2]}) {
        auto added = m->Expect(kNSpPlayerAddedToGroup);  // nobody heard of the refused one
        ASSERT_TRUE(added);
        EXPECT_EQ(Native32(*added, 28), open);
    }
    // Two requests from joiners, one refused and one granted, make two questions.
    EXPECT_EQ(policy.asked, 2);
    EXPECT_TRUE(policy.couldAsk);
    NSpGroupInfoPtr info;
    ASSERT_EQ(host.ns.NSpGroup_GetInfo(host.game, policy.closed, info), 0);
    EXPECT_TRUE(info->players.empty());
}

TEST_F(NetSprocketTable, EachEndOfAConnectionKnowsBothAddresses) {
    for (NSpPlayerID id = 2; id <= 4; ++id) {
        NetEndpoint hostLocal, hostPeer, joinerLocal, joinerPeer;
        ASSERT_EQ(host.ns.GetConnectionEndpoints(host.game, id, &hostLocal, &hostPeer), 0);
        Machine& j = joiners[id - 2];
        // A joiner names the host's id to ask about its own connection. What is local to one end
        // is the peer at the other, so the two pairs must mirror each other.
        ASSERT_EQ(j.ns.GetConnectionEndpoints(j.game, kNSpHostID, &joinerLocal, &joinerPeer), 0);
        EXPECT_EQ(hostLocal.address, "127.0.0.1");
        // The host's end of each connection keeps the port it listens on; only the joiners' ports
        // differ.
        EXPECT_EQ(hostLocal.port, port);
        EXPECT_EQ(joinerPeer.address, hostLocal.address);
        EXPECT_EQ(joinerPeer.port, hostLocal.port);
        EXPECT_EQ(joinerLocal.address, hostPeer.address);
        EXPECT_EQ(joinerLocal.port, hostPeer.port);
    }
    NetEndpoint ignored;
    EXPECT_EQ(host.ns.GetConnectionEndpoints(host.game, 9, &ignored, nullptr),
              kNSpInvalidPlayerIDErr);
    // A joiner is connected to the host alone. Player 3 exists, but there is no connection to it
    // from here.
    EXPECT_EQ(joiners[0].ns.GetConnectionEndpoints(joiners[0].game, 3, nullptr, &ignored),
              kNSpInvalidPlayerIDErr);
}

TEST(NetSprocketTest, GamesHostedOnOnePortAtSeveralAddresses) {
    // The protocol goes into the list and only the list is disposed of afterwards. The result is
    // returned, not asserted, so each caller can stop its own test.
    auto hostOn = [](Machine& machine, const char* address, std::uint16_t port) {
        NSpProtocolReference protocol = NSpProtocol_CreateIP(port, 0, 0);
        EXPECT_EQ(SetProtocolBindAddress(protocol, address), 0);
        NSpProtocolListReference list = nullptr;
        EXPECT_EQ(NSpProtocolList_New(protocol, &list), 0);
        const OSStatus result =
            machine.ns.NSpGame_Host(&machine.game, list, 4, MakeStr31("T"), MakeStr31(""),
                                    MakeStr31("H"), 0, kNSpClientServer, 0);
        NSpProtocolList_Dispose(list);
        return result;
    };
    Machine main, backup;
    ASSERT_EQ(hostOn(main, "127.0.0.2", 0), 0);
    const std::uint16_t port = main.ns.HostPort(main.game);
    // The same port can be taken twice only because each game is bound to a single address. A game
    // listening on all addresses would stand in the way of the second one.
    ASSERT_EQ(hostOn(backup, "127.0.0.3", port), 0);
    EXPECT_EQ(backup.ns.HostPort(backup.game), port);
    for (auto [machine, address] : {std::pair{&main, "127.0.0.2"}, {&backup, "127.0.0.3"}}) {
        Machine joiner;
        NSpAddressReference to = NSpCreateIPAddressReference(address, std::to_string(port).c_str());
        ASSERT_EQ(joiner.ns.NSpGame_Join(&joiner.game, to, MakeStr31("J"), MakeStr31(""), 0, {}, 0),
                  0);
        NSpReleaseAddressReference(to);
        joiner.Expect(kNSpJoinApproved);
        NetEndpoint local;
        // Each game counts its own ids, so the joiner is player 2 in both.
        ASSERT_EQ(machine->ns.GetConnectionEndpoints(machine->game, 2, &local, nullptr), 0);
        EXPECT_EQ(local.address, address);
    }
    Machine nowhere;  // nothing listens at the address that was not bound
    EXPECT_EQ(Join(nowhere, port, "J"), kNSpConnectFailedErr);
    NSpProtocolReference protocol = NSpProtocol_CreateIP(0, 0, 0);
    // Only numeric addresses are taken, IPv6 among them; a host name is not looked up.
    EXPECT_EQ(SetProtocolBindAddress(protocol, "localhost"), kNSpInvalidAddressErr);
    EXPECT_EQ(SetProtocolBindAddress(protocol, "::1"), 0);
    NSpProtocol_Dispose(protocol);
}

TEST(NetSprocketTest, AJoinerChecksTheHostsCertificateBeforeItSaysAWord) {
    Machine host;
    ASSERT_EQ(Host(host, 4, "Secret"), 0);
    host.Expect(kNSpPlayerJoined);
    PeerCertificate presented;
    ASSERT_EQ(host.ns.GetHostCertificate(host.game, &presented), 0);
    const std::string port = std::to_string(host.ns.HostPort(host.game));
    struct Case {
        bool accept;
        OSStatus result;
    };
    for (const Case& c : {Case{false, kNSpConnectFailedErr}, Case{true, 0}}) {
        PeerCertificate seen;
        NSpAddressReference address = NSpCreateIPAddressReference("127.0.0.1", port.c_str());
        // The lambda refers to locals of this pass and runs during NSpGame_Join. The address
        // holding it is released before those locals go out of scope.
        SetCertificateCheck(address, [&](const PeerCertificate& certificate) {
            seen = certificate;
            return c.accept;
        });
        Machine joiner;
        EXPECT_EQ(joiner.ns.NSpGame_Join(&joiner.game, address, MakeStr31("Careful"),
                                         MakeStr31("Secret"), 0, {}, 0),
                  c.result);
        NSpReleaseAddressReference(address);
        // The certificate was seen in both cases, so the refused join failed by the check's answer
        // and not before it.
        EXPECT_EQ(seen.sha256, presented.sha256);
        EXPECT_EQ(seen.der, presented.der);
        if (c.accept) joiner.Expect(kNSpJoinApproved);
    }
    host.Expect(kNSpPlayerJoined);  // only the joiner that accepted the host got as far as a Hello
    // A joiner that turns the host down sends no request, so there is nothing for the host to
    // count as refused.
    EXPECT_EQ(host.ns.GetCounters().joinsRefused, 0u);

    // Each game makes its own; a given one is presented by every game hosted after it.
    Machine other;
    ASSERT_EQ(Host(other), 0);
    PeerCertificate fresh;
    ASSERT_EQ(other.ns.GetHostCertificate(other.game, &fresh), 0);
    EXPECT_NE(fresh.sha256, presented.sha256);
    // A file that cannot be opened yields an empty string, which the ASSERT on `pem` catches
    // before it is mistaken for a rejected certificate.
    auto read = [](const char* name) {
        std::ifstream in(std::string(PALLOW_TLS_FIXTURE_DIR) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string pem = read("host.pem");
    const std::string der = read("host.der");
    ASSERT_FALSE(pem.empty());
    // A certificate with a key that does not belong to it is refused when it is set, not later
    // when a joiner connects.
    EXPECT_EQ(other.ns.SetHostCertificate(pem, read("other.key")), kNSpInvalidParameterErr);
    EXPECT_EQ(other.ns.SetHostCertificate("not a certificate", read("host.key")),
              kNSpInvalidParameterErr);
    ASSERT_EQ(other.ns.SetHostCertificate(pem, read("host.key")), 0);
    NSpGameReference given = nullptr;
    NSpProtocolListReference list = nullptr;
    ASSERT_EQ(NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &list), 0);
    // This second game runs on the same instance. The first was hosted before the certificate was
    // set and showed a generated one; this one must show the loaded one.
    ASSERT_EQ(other.ns.NSpGame_Host(&given, list, 4, MakeStr31("G"), MakeStr31(""), MakeStr31("H"),
                                    0, kNSpClientServer, 0),
              0);
    NSpProtocolList_Dispose(list);
    PeerCertificate loaded;
    ASSERT_EQ(other.ns.GetHostCertificate(given, &loaded), 0);
    EXPECT_EQ(std::string(loaded.der.begin(), loaded.der.end()), der);
}

TEST(NetSprocketTest, AJoinWithoutANameIsRefusedAtTheHostToo) {
    Machine host;
    ASSERT_EQ(Host(host), 0);
    host.Expect(kNSpPlayerJoined);
    // A full instance stops an empty name before it connects, so only a raw peer can bring one to
    // the host.
    RawPeer nameless(host.ns.HostPort(host.game));
    nameless.Send(HelloFrame{kFrameProtocolVersion, 0, "", "", {}});
    auto answer = nameless.Read();
    ASSERT_TRUE(answer);
    // get_if yields null for any other kind of frame, so a wrong answer fails the next line
    // instead of throwing.
    const auto* denied = std::get_if<DeniedFrame>(&*answer);
    ASSERT_NE(denied, nullptr);
    EXPECT_EQ(denied->reason, "A player name is required");
    EXPECT_TRUE(nameless.ClosedByHost());
    host.ExpectEmpty();
    NSpGameInfo info;
    ASSERT_EQ(host.ns.NSpGame_GetInfo(host.game, &info), 0);
    // Only the host itself is counted.
    EXPECT_EQ(info.currentPlayers, 1u);
}

TEST(NetSprocketTest, AnInjectedSystemMessagePassesTheAsyncHandlerFirst) {
    struct Seen {
        std::atomic<std::int32_t> what{0};
        std::atomic<bool> offMainThread{false};
        std::thread::id main = std::this_thread::get_id();
    } seen;
    Machine host;
    // Installed before hosting, so the host's own join notice passes through it too; the handler
    // lets that one by.
    host.ns.NSpInstallAsyncMessageHandler(
        [](NSpGameReference, NSpMessage& message, void* context) {
            auto& s = *static_cast<Seen*>(context);
            s.what = message.What();
            s.offMainThread = std::this_thread::get_id() != s.main;
            return message.What() != kNSpPlayerAddedToGroup;
        },
        &seen);
    ASSERT_EQ(Host(host), 0);
    host.Expect(kNSpPlayerJoined);
    // The body of a group event as two little-endian 32-bit values: 0xFFFFFFE6 is group -26, then
    // comes player 2. The header is left to InjectMessage.
    const std::array<std::uint8_t, 8> event{0xE6, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0};
    ASSERT_EQ(host.ns.InjectMessage(host.game, kNSpPlayerAddedToGroup, event), 0);
    const std::array<std::uint8_t, 4> code{0x62, 0x89, 0xFF, 0xFF};  // -30366
    ASSERT_EQ(host.ns.InjectMessage(host.game, kNSpError, code), 0);
    auto error = host.Expect(kNSpError);  // the group event was kept out by the handler
    ASSERT_TRUE(error);
    // An injected message comes from no player, so its sender is 0.
    EXPECT_EQ(error->From(), 0);
    EXPECT_EQ(error->Header().messageLen, kNSpErrorLength);
    EXPECT_EQ(Native32(*error, 28), -30366);
    // `what` keeps the last type seen. The handler runs before a message is queued, so it has
    // already handled the error by the time Expect returns it.
    EXPECT_EQ(seen.what, kNSpError);
    EXPECT_TRUE(seen.offMainThread);
    EXPECT_EQ(host.ns.InjectMessage(nullptr, kNSpError, code), kNSpInvalidGameRefErr);
}

}  // namespace
}  // namespace pallow
