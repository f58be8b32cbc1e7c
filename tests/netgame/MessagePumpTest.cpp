// The message pump of a joiner in this process, fed by a scripted host: one message at a time,
// never re-entered from a box that a handler opens, while NetSprocket's queue is still drained.

#include <gtest/gtest.h>

#include "NetMachine.h"
#include "RawPeer.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/wire/PeerMessages.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow::netgame {
namespace {

// A joiner seated by a scripted host at a table of the two of them.
class MessagePumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        port_ = host_.Host("Host");
        ASSERT_EQ(joiner_.net.JoinDirect("127.0.0.1", port_, ""), 0);
        ASSERT_TRUE(joiner_.PollUntil([] { return gNetGame != nullptr; }));
        ASSERT_TRUE(host_.WaitFor(kPlayerProfileMessage));
        PlayerListRecord list;
        list.count = 2;
        list.entries[0].name = "Host";
        list.entries[0].id = kNSpHostID;
        list.entries[1].name = "Tester";
        me_ = list.entries[1].id = joiner_.net.MyId();
        ASSERT_EQ(host_.Send(BuildPlayerListMessage(kNSpAllPlayers, list)), 0);
        ASSERT_TRUE(joiner_.PollUntil([] { return gNetPlayerCount == 2; }));
        ASSERT_EQ(GetNetPlayerId(gLocalNetPlayer), me_);
    }
    RawPeer host_;
    NetMachine joiner_;
    std::uint16_t port_ = 0;
    NSpPlayerID me_ = 0;
};

TEST_F(MessagePumpTest, ABoxOfAHandlerOnlyQueuesWhatArrivesAndTheRestFollowsInOrder) {
    constexpr int kRatings = 20;
    GameRules rules;
    rules.gameTo = 21;
    rules.partners = 0;
    int nestedPolls = 0;
    std::int32_t ratingDuringBox = -1;
    joiner_.ui.onQuestion = [&] {
        // While the box is open the host goes on; the box's own loop runs the timer, and the
        // pump is asked again and again meanwhile.
        for (int k = 1; k <= kRatings; ++k) host_.Send(BuildRatingPointsMessage(kNSpAllPlayers, k));
        joiner_.PollUntil([&] {
            ++nestedPolls;
            return joiner_.net.QueuedCount() >= static_cast<std::size_t>(kRatings);
        });
        ratingDuringBox = GetNetPlayerRating(0);
    };
    ASSERT_EQ(host_.Send(BuildRulesMessage(kNSpAllPlayers, rules)), 0);
    ASSERT_TRUE(joiner_.PollUntil([&] { return !joiner_.ui.questions.empty(); }));
    // Inside the box nothing was handled, but every rating was taken out of NetSprocket.
    EXPECT_GT(nestedPolls, 1);
    EXPECT_EQ(ratingDuringBox, 0);
    EXPECT_EQ(gRules.gameTo, 21);
    // After it, the ratings come one by one, the last one last.
    ASSERT_TRUE(joiner_.PollUntil([] { return GetNetPlayerRating(0) == kRatings; }));
    EXPECT_EQ(joiner_.net.QueuedCount(), 0u);
    EXPECT_TRUE(joiner_.net.DroppedCounts().empty());
}

TEST_F(MessagePumpTest, EndingTheGameInsideABoxLeavesNothingQueuedAndTheOwnRulesBack) {
    GameRules rules;
    rules.gameTo = 15;
    ASSERT_EQ(host_.Send(BuildRulesMessage(kNSpAllPlayers, rules)), 0);
    ASSERT_TRUE(joiner_.PollUntil([] { return gRules.gameTo == 15; }));
    // While the box of the next rules is open more of the game arrives, and the game ends.
    joiner_.ui.onQuestion = [&] {
        for (int k = 1; k <= 3; ++k) host_.Send(BuildRatingPointsMessage(kNSpAllPlayers, 100 + k));
        joiner_.PollUntil([&] { return joiner_.net.QueuedCount() >= 3; });
        joiner_.net.TerminateNetworkGame();
    };
    ASSERT_EQ(host_.Send(BuildRulesMessage(kNSpAllPlayers, rules)), 0);
    ASSERT_TRUE(joiner_.PollUntil([] { return gNetGame == nullptr; }));
    EXPECT_EQ(joiner_.net.QueuedCount(), 0u);
    // The player's own rules are back.
    EXPECT_EQ(gRules.gameTo, gOwnRules.gameTo);
    EXPECT_EQ(GetNetPlayerRating(0), 0);
}

}  // namespace
}  // namespace pallow::netgame
