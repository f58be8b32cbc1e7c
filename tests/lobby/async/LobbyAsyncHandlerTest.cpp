// The lobby's asynchronous handler on a real joined game: what it keeps for the dispatcher, what
// it takes itself, which group events reach the ring, profile replies (the one asked for, once,
// even when it comes before the request returns; never from a player), and the handler taken off
// while the I/O thread is busy.
#include <gtest/gtest.h>

#include <thread>

#include "lobby/LobbyAsyncHandler.h"
#include "support/NetTestPeers.h"

namespace pallow {
namespace {

using namespace nettest;

class LobbyAsyncHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(Host(server_, 16), 0);
        ASSERT_EQ(Join(client_, server_.ns.HostPort(server_.game), "Me"), 0);
        client_.Expect(kNSpJoinApproved);
        server_.Expect(kNSpPlayerJoined);
        me_ = client_.Id();
        context_.lobbyGame = client_.game;
        for (int i = 0; i < kLobbyRoomCount; ++i) rooms_.SetRoomId(i, -2 - i);
        rooms_.SetGame(client_.game);
    }

    // A message as the handler is given it.
    static NSpMessage Received(const std::vector<std::uint8_t>& bytes, NSpPlayerID from) {
        NSpMessageHeader header = LoadMessageHeader(bytes);
        header.from = from;
        return NSpMessage(header, std::span(bytes).subspan(kNSpMessageHeaderSize));
    }
    static std::vector<std::uint8_t> GroupEventBytes(std::int32_t what, NSpGroupID group,
                                                     NSpPlayerID player) {
        std::vector<std::uint8_t> bytes(kNSpGroupEventLength);
        NSpMessageHeader header;
        header.what = what;
        header.messageLen = kNSpGroupEventLength;
        StoreMessageHeader(header, bytes);
        std::memcpy(bytes.data() + kNSpGroupEventGroup, &group, 4);
        std::memcpy(bytes.data() + kNSpGroupEventPlayer, &player, 4);
        return bytes;
    }
    bool Handle(const std::vector<std::uint8_t>& bytes, NSpPlayerID from = kLobbyServerId,
                NSpGameReference game = nullptr) {
        NSpMessage message = Received(bytes, from);
        return LobbyAsyncHandler(game != nullptr ? game : client_.game, message, context_);
    }
    MemberProfileBody Profile(NSpPlayerID id) {
        MemberProfileBody body;
        body.playerId = id;
        body.ranks = {3, 1};
        body.points = {1200, 40};
        body.wins = {9, 0};
        body.losses = {2, 1};
        body.email = "ann@example.org";
        body.notes = "Caf\x8E";  // Mac Roman e-acute
        body.address = "10.1.2.3";
        return body;
    }

    Machine server_;
    Machine client_;
    NSpPlayerID me_ = 0;
    LobbyRoomSet rooms_{client_.ns};
    LobbyAsyncContext context_{client_.ns, rooms_};
};

TEST_F(LobbyAsyncHandlerTest, KeepsOrTakesEachCodeAndSetsItsFlags) {
    struct Row {
        std::vector<std::uint8_t> message;
        NSpPlayerID from;
        bool kept;
        std::uint8_t alternate;
        std::uint8_t tables;
    };
    const Row rows[] = {
        {BuildKeepAliveMessage(), 5, false, 0, 0},
        {BuildAlternateServerMessage(me_), kLobbyServerId, false, 1, 0},
        {BuildAlternateServerMessage(me_), 5, false, 0, 0},  // forged by a player
        {BuildApplicationListMessage(me_, {}), kLobbyServerId, true, 0, 1},
        {BuildIconListMessage(me_, {}), kLobbyServerId, true, 0, 1},
        {BuildIconListMessage(me_, {}), 5, true, 0, 0},  // kept, for the dispatcher to refuse
        {BuildPingMessage(me_), kLobbyServerId, true, 0, 0},
        {BuildRoomChatMessage(-2, "<Ann> hi"), 5, true, 0, 0},
        {BuildGuestProfileMessage(me_, {}), 5, false, 0, 0},
    };
    int line = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(line++);
        context_.alternateServer = 0;
        context_.serverTables = 0;
        EXPECT_EQ(Handle(row.message, row.from), row.kept);
        EXPECT_EQ(context_.alternateServer.load(), row.alternate);
        EXPECT_EQ(context_.serverTables.load(), row.tables);
    }
    EXPECT_EQ(context_.refused.load(), 2u);  // the forged notice and the forged profile
    // Another game's messages are not the lobby's business.
    EXPECT_TRUE(Handle(BuildKeepAliveMessage(), 5, server_.game));
}

TEST_F(LobbyAsyncHandlerTest, GroupEventsWaitForTheOwnRoomThenOnlyTheRoomAndBusyGroupCount) {
    context_.waitingForRoom = 1;
    rooms_.SetCurrentIndex(-1);
    // Before the client is in a room nothing is kept; another player's entry does not end the
    // wait, nor does the client's own entry into a group that is no room.
    EXPECT_FALSE(Handle(GroupEventBytes(kNSpPlayerAddedToGroup, -2, me_ + 1), 0));
    EXPECT_FALSE(Handle(GroupEventBytes(kNSpPlayerAddedToGroup, kAcceptPagesGroupId, me_), 0));
    EXPECT_EQ(context_.waitingForRoom.load(), 1);
    EXPECT_FALSE(Handle(GroupEventBytes(kNSpPlayerAddedToGroup, -4, me_), 0));
    EXPECT_EQ(context_.waitingForRoom.load(), 0);
    EXPECT_EQ(context_.groupEvents.Waiting(), 0u);

    rooms_.SetCurrentIndex(2);  // group -4
    struct Row {
        std::int32_t what;
        NSpGroupID group;
        bool ringed;
    };
    const Row rows[] = {
        {kNSpPlayerAddedToGroup, -4, true},
        {kNSpPlayerRemovedFromGroup, -4, true},
        {kNSpPlayerAddedToGroup, -3, false},  // another room
        {kNSpPlayerAddedToGroup, kBusyGroupId, true},
        {kNSpPlayerRemovedFromGroup, kBusyGroupId, true},
        {kNSpPlayerAddedToGroup, kCaptainsGroupId, false},
        {kNSpPlayerAddedToGroup, kAcceptPagesGroupId, false},
        {kNSpPlayerAddedToGroup, kApplicationGroupBase, false},
    };
    for (const Row& row : rows) {
        const std::size_t before = context_.groupEvents.Waiting();
        EXPECT_FALSE(Handle(GroupEventBytes(row.what, row.group, 9), 0));
        EXPECT_EQ(context_.groupEvents.Waiting() - before, row.ringed ? 1u : 0u) << row.group;
    }
    EXPECT_EQ(context_.groupEvents.Pop(), (GroupEvent{kNSpPlayerAddedToGroup, -4, 9}));
    // A cut-off event is dropped and counted.
    std::vector<std::uint8_t> cut = GroupEventBytes(kNSpPlayerAddedToGroup, -4, 9);
    cut.resize(32);
    NSpMessageHeader header = LoadMessageHeader(cut);
    header.messageLen = 32;
    StoreMessageHeader(header, cut);
    EXPECT_FALSE(Handle(cut, 0));
    EXPECT_EQ(context_.refused.load(), 1u);
}

TEST_F(LobbyAsyncHandlerTest, MoreThan127UndrainedEventsAreCountedAndAskForAResync) {
    context_.waitingForRoom = 0;
    rooms_.SetCurrentIndex(0);
    for (int n = 0; n < 140; ++n) Handle(GroupEventBytes(kNSpPlayerAddedToGroup, -2, 100 + n), 0);
    EXPECT_EQ(context_.groupEvents.Waiting(), 127u);
    EXPECT_EQ(context_.groupEvents.Overflows(), 13u);
    EXPECT_TRUE(context_.groupEvents.TakeResync());
}

TEST_F(LobbyAsyncHandlerTest, StoresTheProfileAskedForOnceAndOnlyFromTheServer) {
    context_.profile.Request(7);
    EXPECT_FALSE(Handle(BuildMemberProfileMessage(me_, Profile(8))));  // another player's
    EXPECT_FALSE(context_.profile.Arrived());
    EXPECT_FALSE(Handle(BuildMemberProfileMessage(me_, Profile(7)), 5));  // a player's forgery
    EXPECT_FALSE(context_.profile.Arrived());
    EXPECT_FALSE(Handle(BuildMemberProfileMessage(me_, Profile(7))));
    ASSERT_TRUE(context_.profile.Arrived());
    EXPECT_EQ(context_.profileWindowRequested.load(), 1);
    LobbyProfileRecord record = context_.profile.Record();
    EXPECT_EQ(record.playerId, 7u);
    EXPECT_EQ(record.rank[0], 3u);
    EXPECT_EQ(record.losses[1], 1u);
    EXPECT_EQ(record.rank[2], 0u);
    EXPECT_EQ(record.email, "ann@example.org");
    EXPECT_EQ(record.emailSupplied, 1);
    EXPECT_EQ(record.homePage, kNotSuppliedText);
    EXPECT_EQ(record.homePageSupplied, 0);
    EXPECT_EQ(record.notes, "Caf\xE9");
    EXPECT_EQ(record.address, "10.1.2.3");
    // A second reply is dropped until the next request.
    MemberProfileBody again = Profile(7);
    again.email = "other@example.org";
    Handle(BuildMemberProfileMessage(me_, again));
    EXPECT_EQ(context_.profile.Record().email, "ann@example.org");

    // A guest's reply answers only the request for that guest.
    context_.profile.Request(9);
    Handle(BuildGuestProfileMessage(me_, GuestProfileBody{4, 0, "10.0.0.4"}));
    EXPECT_FALSE(context_.profile.Arrived());
    Handle(BuildGuestProfileMessage(me_, GuestProfileBody{9, 0, "10.0.0.9"}));
    ASSERT_TRUE(context_.profile.Arrived());
    record = context_.profile.Record();
    EXPECT_EQ(record.notes, kNotForGuestText);
    EXPECT_EQ(record.address, "10.0.0.9");
    EXPECT_EQ(record.rank[0], 0u);
}

TEST_F(LobbyAsyncHandlerTest, RunsOnTheIoThreadForInjectedEventsAndComesOffWhileBusy) {
    LobbyAsyncInstallation installation;
    ASSERT_EQ(installation.Install(client_.ns, context_), 0);
    context_.waitingForRoom = 0;
    rooms_.SetCurrentIndex(0);
    // Events of the current room land in the ring; the game's queue never sees them.
    std::array<std::uint8_t, 8> body{};
    const NSpGroupID room = -2;
    std::memcpy(body.data(), &room, 4);
    std::memcpy(body.data() + 4, &me_, 4);
    std::thread injector([&] {
        for (int n = 0; n < 2000; ++n)
            client_.ns.InjectMessage(client_.game, kNSpPlayerAddedToGroup, body);
    });
    // Some events are handled (taken from the ring or refused by a full one) before the handler
    // comes off.
    std::size_t drained = 0;
    while (drained + context_.groupEvents.Overflows() < 300) {
        if (context_.groupEvents.Pop()) ++drained;
    }
    installation.Uninstall();  // while events still come
    injector.join();
    // Every event went to the ring (or was refused by a full one) before the handler came off,
    // or to the game's queue after.
    std::size_t queued = 0;
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (drained + context_.groupEvents.Overflows() + queued < 2000 &&
           std::chrono::steady_clock::now() < until) {
        while (context_.groupEvents.Pop()) ++drained;
        while (NSpMessagePtr message = client_.ns.NSpMessage_Get(client_.game)) {
            if (message->What() == kNSpPlayerAddedToGroup) ++queued;
        }
    }
    EXPECT_EQ(drained + context_.groupEvents.Overflows() + queued, 2000u);
}

}  // namespace
}  // namespace pallow
