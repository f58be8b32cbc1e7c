// This test process as the machine that pulls another player's custom puppet: what it cannot keep
// ends the pull, and nothing more is asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NetMachine.h"
#include "RawPeer.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/wire/PeerMessages.h"
#include "platform/ErrorBox.h"

namespace pallow::netgame {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ZKPullMachineTest, AChunkTheCacheCannotKeepEndsThePull) {
    NetMachine machine;
    std::vector<std::string> boxes;
    const ErrorBoxHandler previous =
        SetErrorBoxHandler([&boxes](const std::string& text) { boxes.push_back(text); });
    ASSERT_EQ(machine.net.HostDirect(0, ""), 0);
    RawPeer owner;
    ASSERT_TRUE(owner.Join(machine.net.HostedPort(), "Owner"));
    ASSERT_TRUE(machine.PollUntil([] { return gNetPlayerCount == 2; }));

    // Where the first piece must go stands a folder that can't be replaced.
    const fs::path folder = fs::path(PALLOW_TEST_WORK_DIR) / "cache" / "ZK Full" / "Left" / "ZK 7";
    fs::remove_all(folder.parent_path().parent_path());
    fs::create_directories(folder / "5000.jpg.0");
    std::ofstream(folder / "5000.jpg.0" / "keep") << "x";

    PlayerProfileBody profile;
    profile.playerId = owner.MyId();
    profile.initials = "OW";
    profile.puppet = "ZK Full";
    profile.newJoiner = 1;
    profile.contentIdsValid = 1;
    profile.gender = 1;
    profile.contentIds = {7, 7, 7};
    ASSERT_EQ(owner.Send(BuildPlayerProfileMessage(kNSpHostID, profile)), 0);
    auto request = owner.WaitFor(
        kPlayerWantsZKPuppetMessage, [](const NSpMessage&) { return true; }, 1s);
    for (int i = 0; i < 200 && !request; ++i) {
        machine.PollUntil([] { return false; }, 10ms);
        request = owner.WaitFor(
            kPlayerWantsZKPuppetMessage, [](const NSpMessage&) { return true; }, 10ms);
    }
    ASSERT_TRUE(request);
    ASSERT_EQ(machine.net.Pulls().size(), 1u);
    ZKPuppetBody chunk;
    chunk.flags = kZKMoreChunksFlag;
    chunk.timestamp = 9;
    chunk.imageNumber = 5000;
    chunk.imageSize = 4000;
    chunk.data.assign(kZKPuppetChunkSize, 1);
    ASSERT_EQ(owner.Send(BuildZKPuppetMessage(kNSpHostID, chunk).value()), 0);
    EXPECT_TRUE(machine.PollUntil([&] { return machine.net.Pulls().empty(); }));
    // The failed write was told, and nothing more is asked for.
    EXPECT_FALSE(boxes.empty());
    machine.PollUntil([] { return false; }, 200ms);
    EXPECT_FALSE(owner.WaitFor(
        kPlayerWantsZKPuppetMessage, [](const NSpMessage&) { return true; }, 200ms));
    SetErrorBoxHandler(previous);
}

}  // namespace
}  // namespace pallow::netgame
