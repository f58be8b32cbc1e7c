// A host on 127.0.0.1 under attack, and a joiner whose host attacks it: strangers that never finish
// joining, too many of them, floods, a reader that stops, guessed passwords, endless notices. The
// clock is moved by hand where a deadline matters; what the layer refused, dropped and held is
// read from its counters, never from timings.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "support/NetTestPeers.h"

namespace pallow {
namespace {

using namespace nettest;

NetSprocket::Counters CountersOf(Machine& machine) { return machine.ns.GetCounters(); }

// Waits (bounded) until the condition holds; the condition's last value.
template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return condition();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Two full passes of the host's timer have run since now.
void WaitTwoSweeps(Machine& machine) {
    const std::uint64_t before = CountersOf(machine).sweeps;
    EXPECT_TRUE(WaitUntil([&] { return CountersOf(machine).sweeps >= before + 2; }));
}

// Takes every message queued now; how many there were.
int Drain(Machine& machine) {
    int taken = 0;
    while (machine.ns.NSpMessage_Get(machine.game)) ++taken;
    return taken;
}

// A host with its own notice taken, and a joiner, all of it read.
struct HostAndJoiner {
    explicit HostAndJoiner(const NetSprocket::Timing& hostTiming = {},
                           std::string_view password = "")
        : host(hostTiming) {
        EXPECT_EQ(Host(host, 8, password), 0);
        port = host.ns.HostPort(host.game);
        host.Expect(kNSpPlayerJoined);
        if (password.empty()) {
            EXPECT_EQ(Join(joiner, port, "Honest"), 0);
            joiner.Expect(kNSpJoinApproved);
            joiner.Expect(kNSpPlayerJoined);
            host.Expect(kNSpPlayerJoined);
        }
    }
    Machine host;
    Machine joiner;
    std::uint16_t port = 0;
};

TEST(NetSprocketHostileTest, StrangersThatNeverFinishJoiningAreDroppedAtTheHandshakeDeadline) {
    FakeClock clock;
    NetSprocket::Timing quick;
    quick.refusalDelay = 20ms;  // the timer then sweeps every 5 ms
    const NetSprocket::Timing timing = clock.Timing(quick);
    HostAndJoiner game(timing);

    RawPeer silent(game.port);                            // finishes TLS, then says nothing
    RawPeer plain(game.port, PeerOptions{.tls = false});  // never speaks TLS
    RawPeer trickler(game.port);  // a byte of its Hello now and then, never the whole of it
    ASSERT_TRUE(silent.Connected() && plain.Connected() && trickler.Connected());
    const std::vector<std::uint8_t> hello = EncodeFrame(HelloFrame{2, 0, "Slow", "", {}});
    ASSERT_TRUE(WaitUntil([&] { return CountersOf(game.host).unjoined == 3; }));

    std::size_t sent = 0;
    for (auto waited = 0ms; waited + 1000ms < timing.handshakeTimeout; waited += 1000ms) {
        clock.Advance(1000ms);
        trickler.Write(std::span(hello).subspan(sent++, 1));
        WaitTwoSweeps(game.host);
        ASSERT_EQ(CountersOf(game.host).unjoined, 3u) << "after " << waited.count() << " ms";
    }
    ASSERT_LT(sent, hello.size());
    clock.Advance(2000ms);  // past the deadline, well short of the silence time-out
    ASSERT_LT(timing.handshakeTimeout + 1000ms, timing.peerTimeout);
    EXPECT_TRUE(silent.ClosedByHost());
    EXPECT_TRUE(plain.ClosedByHost());
    EXPECT_TRUE(trickler.ClosedByHost());
    const NetSprocket::Counters counters = CountersOf(game.host);
    EXPECT_EQ(counters.handshakeTimeouts, 3u);
    EXPECT_EQ(counters.unjoined, 0u);
    // Nobody noticed them, and a real player still joins.
    game.host.ExpectEmpty();
    Machine late;
    ASSERT_EQ(Join(late, game.port, "Late"), 0);
    late.Expect(kNSpJoinApproved);
}

TEST(NetSprocketHostileTest, StrangersBeyondTheCapAreRefusedWhileARealPlayerJoins) {
    HostAndJoiner game;
    // From one address: the first ones are kept waiting, the rest closed as they come.
    std::vector<std::unique_ptr<RawPeer>> crowd;
    for (std::size_t i = 0; i < kMaxUnjoinedPerAddress + 3; ++i)
        crowd.push_back(std::make_unique<RawPeer>(game.port, PeerOptions{.source = "127.0.0.2"}));
    ASSERT_TRUE(WaitUntil([&] { return CountersOf(game.host).strangersRefused == 3; }));
    EXPECT_EQ(CountersOf(game.host).unjoined, kMaxUnjoinedPerAddress);
    for (std::size_t i = 0; i < crowd.size(); ++i)
        EXPECT_EQ(crowd[i]->Connected(), i < kMaxUnjoinedPerAddress) << i;

    Machine real;
    ASSERT_EQ(Join(real, game.port, "Real"), 0);
    real.Expect(kNSpJoinApproved);
    game.host.Expect(kNSpPlayerJoined);

    // From many addresses: no more than the cap in all.
    for (int address = 3; CountersOf(game.host).unjoined < kMaxUnjoinedConnections; ++address) {
        const std::string source = "127.0.0." + std::to_string(address);
        for (std::size_t i = 0; i < kMaxUnjoinedPerAddress; ++i) {
            crowd.push_back(
                std::make_unique<RawPeer>(game.port, PeerOptions{.source = source.c_str()}));
        }
    }
    RawPeer oneTooMany(game.port, PeerOptions{.source = "127.0.0.200"});
    EXPECT_FALSE(oneTooMany.Connected());
    EXPECT_EQ(CountersOf(game.host).unjoined, kMaxUnjoinedConnections);
    EXPECT_EQ(CountersOf(game.host).strangersRefused, 4u);
}

TEST(NetSprocketHostileTest, AFloodOfGroupRequestsKeepsEveryQueueWithinItsCap) {
    constexpr int kRequests = 200000;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    HostAndJoiner game;
    NSpGroupID group = 0;
    ASSERT_EQ(game.host.ns.NSpGroup_New(game.host.game, &group), 0);

    // It asks and asks and reads nothing of the answers.
    RawPeer flooder(game.port, PeerOptions{.receiveBuffer = 4096});
    const NSpPlayerID id = flooder.JoinAs("Flooder");
    ASSERT_GT(id, 0);
    std::thread flood([&] {
        std::vector<std::uint8_t> requests;
        for (int i = 0; i < kRequests; ++i) {
            const std::vector<std::uint8_t> frame =
                EncodeFrame(GroupRequestFrame{i % 2 == 0, group, id});
            requests.insert(requests.end(), frame.begin(), frame.end());
            if (requests.size() > 16000 || i + 1 == kRequests) {
                flooder.Write(requests);  // ends early once the host has let it go
                requests.clear();
            }
        }
    });
    // The host's program and the honest joiner take what comes, until the flooder has gone.
    bool flooderLeft = false;

    while (!flooderLeft && std::chrono::steady_clock::now() < deadline) {
        Drain(game.host);
        while (NSpMessagePtr message = game.joiner.ns.NSpMessage_Get(game.joiner.game)) {
            if (message->What() == kNSpPlayerLeft && Native32(*message, 32) == id)
                flooderLeft = true;
        }
        std::this_thread::sleep_for(1ms);
    }
    ::shutdown(flooder.Stream().fd(), SHUT_RDWR);
    flood.join();
    ASSERT_TRUE(flooderLeft);

    const NetSprocket::Counters host = CountersOf(game.host);
    EXPECT_LE(host.highestQueued, kNSpDefaultQueueElements);
    EXPECT_LE(host.highestOutputBytes, kMaxOutputBytes);
    EXPECT_EQ(host.slowReadersDropped, 1u);
    // Beyond its rate a joiner's requests are refused, so the others hear few of them.
    EXPECT_GT(host.groupRequestsRefused, 0u);
    EXPECT_LE(CountersOf(game.joiner).highestQueued, kNSpDefaultQueueElements);
    // The honest joiner heard every change the host made and is still there.
    ASSERT_EQ(game.joiner.Send(800, kNSpHostID, "still here"), 0);
    while (NSpMessagePtr message = game.host.Next()) {
        if (message->What() == 800) break;
    }
}

TEST(NetSprocketHostileTest, APlayerThatStopsReadingIsDroppedWhileTheOthersMessagesArrive) {
    struct Case {
        NSpFlags flags;
        bool dropped;  // else its copies are lost (and counted) and it stays
    };
    const Case cases[] = {{kNSpSendFlag_Registered, true}, {kNSpSendFlag_Normal, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        HostAndJoiner game;
        Machine other;
        ASSERT_EQ(Join(other, game.port, "Other"), 0);
        other.Expect(kNSpJoinApproved);
        other.Expect(kNSpPlayerJoined);
        game.host.Expect(kNSpPlayerJoined);
        game.joiner.Expect(kNSpPlayerJoined);

        RawPeer stalled(game.port, PeerOptions{.receiveBuffer = 4096});
        const NSpPlayerID stalledId = stalled.JoinAs("Stalled");
        ASSERT_GT(stalledId, 0);
        for (Machine* m : {&game.host, &game.joiner, &other}) m->Expect(kNSpPlayerJoined);

        // Big messages to everybody, each taken by the others before the next one goes.
        const std::string body(64 * 1024, 'b');
        int sent = 0;
        auto gone = [&] {
            const NetSprocket::Counters counters = CountersOf(game.host);
            return c.dropped ? counters.slowReadersDropped > 0 : counters.copiesLost > 0;
        };
        while (!gone() && sent < 1000) {
            ASSERT_EQ(game.joiner.Send(900, kNSpAllPlayers, body, c.flags), 0);
            ++sent;
            for (Machine* m : {&game.host, &other}) {
                NSpMessagePtr message = m->Next();
                while (message && message->What() != 900) message = m->Next();
                ASSERT_TRUE(message) << sent;
            }
        }
        ASSERT_TRUE(gone());
        if (c.dropped) {
            for (Machine* m : {&game.host, &game.joiner, &other}) {
                auto left = m->Expect(kNSpPlayerLeft);
                ASSERT_TRUE(left);
                EXPECT_EQ(Native32(*left, 32), stalledId);
            }
        } else {
            NSpPlayerInfoPtr info;
            EXPECT_EQ(game.host.ns.NSpPlayer_GetInfo(game.host.game, stalledId, info), 0);
        }
        // And the others carry on.
        ASSERT_EQ(other.Send(901, kNSpAllPlayers, "after"), 0);
        EXPECT_EQ(game.joiner.ExpectBody(901), "after");
        EXPECT_LE(CountersOf(game.host).highestOutputBytes, kMaxOutputBytes);
    }
}

TEST(NetSprocketHostileTest, EachWrongPasswordFromOneAddressWaitsLongerForItsAnswer) {
    FakeClock clock;
    NetSprocket::Timing quick;
    quick.refusalDelay = 20ms;  // the timer then sweeps every 5 ms
    const NetSprocket::Timing timing = clock.Timing(quick);
    HostAndJoiner game(timing, "Secret");
    auto guess = [&](std::string_view password, std::chrono::milliseconds expectedDelay,
                     const char* source = "127.0.0.1") {
        SCOPED_TRACE(std::string(password) + " from " + source);
        const NetSprocket::Counters before = CountersOf(game.host);
        RawPeer guesser(game.port, PeerOptions{.source = source});
        guesser.Send(HelloFrame{kFrameProtocolVersion, 0, "Guesser", std::string(password), {}});
        ASSERT_TRUE(WaitUntil(
            [&] { return CountersOf(game.host).joinsRefused == before.joinsRefused + 1; }));
        EXPECT_EQ(CountersOf(game.host).lastRefusalDelay, expectedDelay);
        clock.Advance(expectedDelay - 1ms);
        WaitTwoSweeps(game.host);
        EXPECT_EQ(CountersOf(game.host).refusalsAnswered, before.refusalsAnswered);
        clock.Advance(1ms);
        auto answer = guesser.Read();
        ASSERT_TRUE(answer);
        const auto* denied = std::get_if<DeniedFrame>(&*answer);
        ASSERT_NE(denied, nullptr);
        EXPECT_EQ(denied->reason, "Invalid Password");
        EXPECT_EQ(CountersOf(game.host).refusalsAnswered, before.refusalsAnswered + 1);
    };
    guess("secreT?", timing.refusalDelay);
    guess("Secre", timing.refusalDelay * 2);
    guess("", timing.refusalDelay * 4);
    guess("x", timing.refusalDelay * 8);
    guess("y", timing.refusalDelay, "127.0.0.2");  // another address starts at the beginning
    // The right password is approved at once and the address starts again.
    Machine right;
    ASSERT_EQ(Join(right, game.port, "Right", "sECRET"), 0);
    right.Expect(kNSpJoinApproved);
    guess("z", timing.refusalDelay);
}

TEST(NetSprocketHostileTest, AJoinerLeavesAHostWhoseNoticesGoBeyondItsBounds) {
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(int i)> frame;  // the i-th frame after approval
        std::uint32_t players;
        std::uint32_t groups;
    };
    const Case cases[] = {
        {"players",
         [](int i) {
             return EncodeFrame(PlayerJoinedFrame{false, 3 + i, 0, "Ghost"});
         },
         4, 0},
        {"groups", [](int i) { return EncodeFrame(GroupCreatedFrame{-2 - i}); }, 2,
         static_cast<std::uint32_t>(kMaxGroupsPerGame)},
        {"a message beyond the size cap",
         [](int) {
             std::vector<std::uint8_t> frame = EncodeFrame(MessageFrame{500, 1, 0, 0, {1, 2}});
             const std::uint32_t length = kMaxFrameLength + 1;
             frame[0] = static_cast<std::uint8_t>(length >> 24);
             frame[1] = static_cast<std::uint8_t>(length >> 16);
             frame[2] = static_cast<std::uint8_t>(length >> 8);
             frame[3] = static_cast<std::uint8_t>(length);
             return frame;
         },
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawHost hostile;
        Machine joiner;
        auto accepting = std::async(std::launch::async, [&] { return hostile.Accept(); });
        ASSERT_EQ(Join(joiner, hostile.Port(), "Victim"), 0);
        auto stream = accepting.get();
        ASSERT_TRUE(stream);
        ASSERT_TRUE(stream->Read());  // the Hello
        stream->Send(WelcomeFrame{2, 4, kNSpClientServer, "Trap"});
        stream->Send(PlayerJoinedFrame{true, 1, 0, "Trapper"});
        stream->Send(ApprovedFrame{});
        stream->Send(PlayerJoinedFrame{false, 2, 0, "Victim"});
        joiner.Expect(kNSpJoinApproved);
        joiner.Expect(kNSpPlayerJoined);
        for (int i = 0; i < 2000 && !stream->Closed(); ++i) stream->Write(c.frame(i));
        // What it took within the bounds, and then the end of the game.
        NSpMessagePtr message = joiner.Next();
        while (message && message->What() == kNSpPlayerJoined) message = joiner.Next();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->What(), kNSpGameTerminated);
        NSpGameInfo info;
        ASSERT_EQ(joiner.ns.NSpGame_GetInfo(joiner.game, &info), 0);
        EXPECT_EQ(info.currentPlayers, c.players);
        EXPECT_EQ(info.currentGroups, c.groups);
        EXPECT_EQ(joiner.ns.RefusedFrameCount(), 1u);
    }
}

TEST(NetSprocketHostileTest, AJoinCapturedOnTheWayHoldsNoPassword) {
    HostAndJoiner game({}, "Swordfish");
    Relay relay(game.port);
    Machine joiner;
    ASSERT_EQ(Join(joiner, relay.Port(), "Eavesdropped", "Swordfish"), 0);
    joiner.Expect(kNSpJoinApproved);
    ASSERT_EQ(joiner.Send(700, kNSpHostID, "a private word"), 0);
    game.host.Expect(kNSpPlayerJoined);
    EXPECT_EQ(game.host.ExpectBody(700), "a private word");
    const std::string captured = relay.Captured();
    EXPECT_GT(captured.size(), 1000u);  // the handshake and the join went through it
    EXPECT_EQ(captured[0], '\x16');     // a TLS handshake record
    for (const char* secret : {"Swordfish", "Eavesdropped", "a private word"})
        EXPECT_EQ(captured.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace pallow
