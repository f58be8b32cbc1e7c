// A player who changes persona during a network game tells the host, and the host's table, and
// with it every machine's, shows the new puppet. Real pallow-peer processes on 127.0.0.1.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PeerProcess.h"

namespace pallow::netgame {
namespace {

using PeerPersonaTest = PeerGameTest;

TEST_F(PeerPersonaTest, ANewPersonaReachesEveryMachinesTable) {
    const std::string change = "persona:plaMilo_Tally.dll";
    const struct {
        const char* who;
        bool hostChanges;
    } cases[] = {{"the host", true}, {"a joiner", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " changes persona");
        std::vector<std::string> hostArgs = {"--humans", "3",       "--computers",
                                             "1",        "--until", "seated"};
        std::vector<std::string> changerArgs = {"--until", "seated"};
        if (c.hostChanges) {
            hostArgs.insert(hostArgs.end(), {"--then", change});
        } else {
            changerArgs.insert(changerArgs.end(), {"--then", change});
        }
        int port = 0;
        auto host = StartHost(hostArgs, port);
        auto first = StartJoiner(port, "Ann", changerArgs);
        ASSERT_TRUE(first->WaitForLine("status Waiting for others to join."));
        auto second = StartJoiner(port, "Bob", {"--until", "seated"});
        ASSERT_EQ(host->Wait(), 0) << host->Stderr();
        ASSERT_EQ(first->Wait(), 0) << first->Stderr();
        ASSERT_EQ(second->Wait(), 0) << second->Stderr();

        const Json players = Json::Parse(host->Summary())["players"];
        ASSERT_EQ(players.items.size(), 4u);
        // The host sits in row 0, Ann in row 1; the others wear the default persona.
        const std::size_t changer = c.hostChanges ? 0 : 1;
        EXPECT_EQ(players[changer]["puppet"].text, "Milo Tally");
        EXPECT_EQ(players[1 - changer]["puppet"].text, "Juno Bell");
        EXPECT_EQ(players[2]["puppet"].text, "Juno Bell");
        EXPECT_EQ(Json::Parse(first->Summary())["players"].Dump(), players.Dump());
        EXPECT_EQ(Json::Parse(second->Summary())["players"].Dump(), players.Dump());
        // Each joiner seats the changer's new puppet, as the host's table told it.
        for (PeerProcess* joiner : {first.get(), second.get()}) {
            if (!c.hostChanges && joiner == first.get()) continue;
            bool seen = false;
            for (const std::string& line : joiner->Lines())
                seen =
                    seen || (line.rfind("puppet ", 0) == 0 && line.ends_with(" plaMilo_Tally.dll"));
            EXPECT_TRUE(seen) << joiner->Stderr();
        }
    }
}

}  // namespace
}  // namespace pallow::netgame
