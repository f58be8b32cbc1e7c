// Network games of real processes on 127.0.0.1: a pallow-peer hosts, others join, and every
// machine's own report is compared. Deadlines here only guard against a hang.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PeerProcess.h"

namespace pallow::netgame {
namespace {

namespace fs = std::filesystem;
using Peers = std::vector<std::unique_ptr<PeerProcess>>;

using PeerSeatingTest = PeerGameTest;

// Summary() is just the last stdout line read so far, so this gives the JSON report only once the
// peer has ended. Call Wait() first; on a running peer it would parse a status line.
Json SummaryOf(const PeerProcess& peer) { return Json::Parse(peer.Summary()); }

std::vector<std::string> Kinds(const Json& players) {
    std::vector<std::string> kinds;
    for (const Json& p : players.items) kinds.push_back(p["kind"].text);
    return kinds;
}

TEST_F(PeerSeatingTest, EveryMachineEndsSeatedWithTheSameTableAndTheDealBeginning) {
    // The host is one of the humans, and humans plus computers make four in each case: {3, 1} is
    // the host, two joiners and one computer.
    const struct { int humans, computers; } cases[] = {{4, 0}, {2, 2}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.humans) + " humans, " + std::to_string(c.computers) +
                     " computers");
        int port = 0;
        auto host = StartHost({"--humans", std::to_string(c.humans), "--computers",
                               std::to_string(c.computers), "--until", "seated"},
                              port);
        Peers joiners;
        // One name carries a letter the wire's code pages share, and an emoji, which becomes "?".
        const std::vector<std::string> names = {"Zo\u00EB \U0001F600", "Bo", "Cy"};
        // One joiner fewer than the humans, since the host already counts: {2, 2} starts only the
        // first name, {4, 0} all three.
        for (int k = 0; k + 1 < c.humans; ++k)
            joiners.push_back(
                StartJoiner(port, names[static_cast<std::size_t>(k)], {"--until", "seated"}));
        // The peers end by themselves once seated. A failed ASSERT leaves the test here, so no
        // summary of a peer that failed is parsed below.
        ASSERT_EQ(host->Wait(), 0) << host->Stderr();
        std::vector<Json> summaries = {SummaryOf(*host)};
        for (auto& j : joiners) {
            ASSERT_EQ(j->Wait(), 0) << j->Stderr();
            summaries.push_back(SummaryOf(*j));
        }
        // Taken only after the last push_back: the reference points into the vector's first
        // element, which a later growth would move.
        const Json& players = summaries.front()["players"];
        ASSERT_EQ(players.items.size(), 4u);
        EXPECT_EQ(players[0]["id"].number, 1);
        EXPECT_EQ(players[0]["name"].text, "Host");
        std::vector<std::string> kinds = Kinds(players);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "human"), c.humans);
        // Computers come after the humans the host waited for, from the first pseudo id on.
        for (int k = 0; k < c.computers; ++k)
            EXPECT_EQ(players[static_cast<std::size_t>(c.humans + k)]["id"].number, -2 - k);
        std::set<long long> locals;
        std::set<std::string> names_seen;
        for (const Json& s : summaries) {
            // The whole table is compared as text, so one differing name, id, kind or skill in any
            // row fails, not only the fields looked at above.
            EXPECT_EQ(s["players"].Dump(), players.Dump());
            // rfind with position 0 can match only at the start, which makes it a prefix test; the
            // rest of the line differs between machines and is checked further down.
            EXPECT_EQ(s["status"].text.rfind("Dealing cards", 0), 0u) << s["status"].text;
            // "local" is a row number, counted from 0. The set drops duplicates, so two machines
            // claiming one row would leave it smaller than the number of summaries.
            locals.insert(s["local"].number);
            // The row is looked up in the host's table for the joiners too, which works because
            // the tables were just compared.
            names_seen.insert(players[static_cast<std::size_t>(s["local"].number)]["name"].text);
            EXPECT_EQ(s["dropped"].Dump(), "{}");
        }
        // Each machine sits in its own row and sees itself there by its own name.
        EXPECT_EQ(locals.size(), summaries.size());
        EXPECT_TRUE(names_seen.contains("Host"));
        if (c.humans == 4) {
            EXPECT_TRUE(names_seen.contains("Zo\u00EB ?"));
        }
        // The first bidder is the seat after the host's on every machine.
        for (std::size_t k = 0; k < summaries.size(); ++k) {
            const std::string& status = summaries[k]["status"].text;
            const long long local = summaries[k]["local"].number;
            // The host sits in row 0, so row 1 bids first. The machine in that row is addressed as
            // "your bid"; the others, the host included, read that player's name.
            if (local == 1) {
                EXPECT_EQ(status, "Dealing cards, your bid.");
            } else {
                EXPECT_EQ(status, "Dealing cards, " + players[1]["name"].text + " bids first.");
            }
        }
    }
}

// A skill belongs to a seat, not to the order in which computers are added. The test varies how
// many seats humans take and checks which entries of the list are left for the computers.
TEST_F(PeerSeatingTest, AddedComputersTakeTheHostsSkillOfTheSeatTheyFill) {
    // The host's own choice for seats 2, 3 and 4.
    const std::vector<std::string> skills = {"--computer-skills", "1,2,4"};
    // With two humans, seats 1 and 2 are taken and the computers fill seats 3 and 4. They get the
    // second and third entries of "1,2,4", so 2 and 4, while their ids still start at -2.
    const struct {
        int humans;
        std::vector<long long> ids, skills;
    } cases[] = {
        {1, {-2, -3, -4}, {1, 2, 4}},
        {2, {-2, -3}, {2, 4}},
        {3, {-2}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.humans) + " humans");
        // The computers fill up whatever the humans leave of four seats, so the table is complete
        // and the peers reach "seated".
        std::vector<std::string> args = {"--humans",    std::to_string(c.humans),
                                         "--computers", std::to_string(4 - c.humans),
                                         "--until",     "seated"};
        args.insert(args.end(), skills.begin(), skills.end());
        int port = 0;
        auto host = StartHost(args, port);
        Peers joiners;
        // Starts at 1 because the host is the first human; with one human no joiner is started at
        // all.
        for (int k = 1; k < c.humans; ++k)
            joiners.push_back(StartJoiner(port, "J" + std::to_string(k), {"--until", "seated"}));
        ASSERT_EQ(host->Wait(), 0) << host->Stderr();
        for (auto& j : joiners) ASSERT_EQ(j->Wait(), 0) << j->Stderr();
        // Copied, not bound to a reference: the parsed summary is a temporary that is gone at the
        // end of this statement.
        const Json players = SummaryOf(*host)["players"];
        // Computer rows follow the human ones: with two humans, k = 0 and 1 read rows 2 and 3.
        for (std::size_t k = 0; k < c.ids.size(); ++k) {
            const Json& row = players[static_cast<std::size_t>(c.humans) + k];
            EXPECT_EQ(row["id"].number, c.ids[k]);
            EXPECT_EQ(row["skill"].number, c.skills[k]);
            EXPECT_EQ(row["kind"].text, "computer");
        }
        for (auto& j : joiners) EXPECT_EQ(SummaryOf(*j)["players"].Dump(), players.Dump());
    }
}

TEST_F(PeerSeatingTest, JoinersAreRefusedAFullTableAWrongPasswordAndApprovedInAnyLetterCase) {
    int port = 0;
    // The table plays on (game after game) while late joiners knock.
    auto host = StartHost({"--humans", "4", "--password", "Sesame", "--games", "1000"}, port);
    // Destroying a PeerProcess kills it, so the approved joiners are kept here to hold their rows
    // until the end of the test.
    Peers seated;
    // Another case of the password is the same password.
    const std::string seatedLine = "status Waiting for others to join. Click anywhere when ready.";
    seated.push_back(StartJoiner(port, "A", {"--password", "sESAME"}));
    // Waiting for the seat before the next joiner starts keeps the order fixed. With the host, A
    // and B seated, one row of four is left for the race below.
    ASSERT_TRUE(seated.back()->WaitForLine(seatedLine)) << seated.back()->Stderr();
    auto wrong = StartJoiner(port, "W", {"--password", "Simsim"});
    // The refusals in this test share exit code 4; the last stderr line tells them apart.
    EXPECT_EQ(wrong->Wait(), 4);
    EXPECT_EQ(wrong->LastErrorLine(), "Invalid Password");
    seated.push_back(StartJoiner(port, "B", {"--password", "Sesame"}));
    ASSERT_TRUE(seated.back()->WaitForLine(seatedLine)) << seated.back()->Stderr();
    // Two at once for the last free row: exactly one is let in.
    auto first = StartJoiner(port, "C", {"--password", "Sesame"});
    auto second = StartJoiner(port, "D", {"--password", "Sesame"});
    // Dealing starts when the fourth row is filled, so from here on one of the two has won the
    // race.
    ASSERT_TRUE(host->WaitForLine("status Dealing cards")) << host->Stderr();
    // Exited() only returns a stored flag, so both peers must be pumped for it to change. The 3000
    // rounds of two waits of up to 5 ms bound the polling to about 30 seconds.
    for (int i = 0; i < 3000 && !first->Exited() && !second->Exited(); ++i) {
        first->Pump(std::chrono::milliseconds(5));
        second->Pump(std::chrono::milliseconds(5));
    }
    // Either may win, so the roles are chosen by who has exited. If neither has, second is taken
    // as the refused one and the Wait() below decides.
    PeerProcess& refused = first->Exited() ? *first : *second;
    PeerProcess& approved = first->Exited() ? *second : *first;
    EXPECT_EQ(refused.Wait(), 4);
    EXPECT_FALSE(approved.Exited());
    // Moving the unique_ptr leaves the process object where it is, so the references refused and
    // approved stay valid; first or second is empty afterwards.
    seated.push_back(first->Exited() ? std::move(second) : std::move(first));
    EXPECT_EQ(refused.LastErrorLine(), "Game is Full");
    // By now the cards are dealt: the game is under way.
    auto fifth = StartJoiner(port, "E", {"--password", "Sesame"});
    EXPECT_EQ(fifth->Wait(), 4);
    EXPECT_EQ(fifth->LastErrorLine(), "Game in Progress");
    // Every refusal of a full table is on the host's status line; the password never is.
    EXPECT_TRUE(host->WaitForLine("status *** E just attempted to join the game. ***"));
    host->Stop();
    ASSERT_EQ(host->Wait(), 0);
    const Json summary = SummaryOf(*host);
    EXPECT_EQ(summary["players"].items.size(), 4u);
    // The search leaves out the first letter, so it finds both "Sesame" and "sesame".
    for (const std::string& line : host->Lines())
        EXPECT_EQ(line.find("esame"), std::string::npos) << line;
    EXPECT_EQ(host->Stderr().find("esame"), std::string::npos);
    for (auto& p : seated) p->Stop();
}

// The rules and computer skills a joiner had before the game, after each way a game ends.
void ExpectOwnSettingsBack(const Json& summary, const std::string& hostRules) {
    // The joiner must have played under the host's rules; otherwise finding its own rules in place
    // afterwards would prove nothing.
    EXPECT_EQ(summary["game_rules"].Dump(), hostRules);
    EXPECT_EQ(summary["rules"].Dump(), summary["own_rules"].Dump());
    EXPECT_EQ(summary["skills"].Dump(), summary["own_skills"].Dump());
    // The skills during the game must differ from the joiner's own, or the comparison above would
    // hold even if nothing had been restored.
    EXPECT_NE(summary["game_skills"].Dump(), summary["own_skills"].Dump());
}

TEST_F(PeerSeatingTest, EveryEndOfTheGameGivesAJoinerItsOwnRulesAndSkillsBack) {
    const std::vector<std::string> hostRules = {"--partners",        "0",    "--game-to", "15",
                                                "--computer-skills", "1,1,1"};
    // Both inserts go to the front, so the later one comes first: the seats, then the host's
    // rules, then the case's own arguments. Three humans means the host and two joiners.
    const auto hostArgs = [&](std::vector<std::string> more) {
        more.insert(more.begin(), hostRules.begin(), hostRules.end());
        more.insert(more.begin(), {"--humans", "3", "--computers", "1"});
        return more;
    };
    // Filled by the first block and compared against in the next two, so that block has to run
    // first.
    std::string rulesOfHost;
    {
        SCOPED_TRACE("a joiner leaves");
        int port = 0;
        auto host = StartHost(hostArgs({}), port);
        auto stays = StartJoiner(port, "Stays");
        // Stays is seated first, so Leaves takes the last human place.
        ASSERT_TRUE(stays->WaitForLine("status Waiting for others to join."));
        auto leaves = StartJoiner(port, "Leaves", {"--then", "leave"});
        ASSERT_EQ(leaves->Wait(), 0) << leaves->Stderr();
        ASSERT_TRUE(host->WaitForLine("status Leaves has left the game.")) << host->Stderr();
        host->Stop();
        ASSERT_EQ(host->Wait(), 0);
        rulesOfHost = SummaryOf(*host)["own_rules"].Dump();
        ExpectOwnSettingsBack(SummaryOf(*leaves), rulesOfHost);
        // Guards the comparison itself: if the host's rules equalled the joiner's defaults, taking
        // them over and giving them back could not be told apart.
        EXPECT_NE(rulesOfHost, SummaryOf(*leaves)["own_rules"].Dump());
        stays->Stop();
    }
    {
        SCOPED_TRACE("the host leaves");
        int port = 0;
        auto host = StartHost(hostArgs({"--then", "leave"}), port);
        Peers joiners;
        joiners.push_back(StartJoiner(port, "A"));
        joiners.push_back(StartJoiner(port, "B"));
        ASSERT_EQ(host->Wait(), 0) << host->Stderr();
        for (auto& j : joiners) {
            // Exit code 3 marks a game ended from the host's side, here and for the removed joiner
            // below; a joiner leaving by its own choice exits with 0.
            EXPECT_EQ(j->Wait(), 3);
            EXPECT_EQ(j->LastErrorLine(), "The host has disappeared. This game is over.");
            ExpectOwnSettingsBack(SummaryOf(*j), rulesOfHost);
        }
    }
    {
        SCOPED_TRACE("the host removes a joiner");
        int port = 0;
        auto host = StartHost(hostArgs({"--then", "remove:2"}), port);
        auto first = StartJoiner(port, "First");
        // remove:2 has to hit Second, so First must be seated before Second starts; joining at
        // once, they could swap rows.
        ASSERT_TRUE(first->WaitForLine("status Waiting for others to join."));
        auto second = StartJoiner(port, "Second");
        EXPECT_EQ(second->Wait(), 3) << second->Stderr();
        EXPECT_EQ(second->LastErrorLine(), "The host has removed you from the game.");
        const Json removed = SummaryOf(*second);
        int boxes = 0;
        // Counts the message boxes with this text: the removal must be shown once, neither missed
        // nor repeated.
        for (const Json& box : removed["boxes"].items)
            boxes += box.text == "The host has removed you from the game." ? 1 : 0;
        EXPECT_EQ(boxes, 1);
        ExpectOwnSettingsBack(removed, rulesOfHost);
        EXPECT_TRUE(first->WaitForLine(
            "status Second has been removed from the game. Click anywhere when ready."));
        EXPECT_TRUE(host->WaitForLine(
            "status Second has been removed from the game. Click anywhere when ready."));
        host->Stop();
        first->Stop();
        EXPECT_EQ(first->Wait(), 0);
        // Three humans and a computer made four rows; the removed joiner's row is gone, not filled
        // again.
        EXPECT_EQ(SummaryOf(*first)["players"].items.size(), 3u);
    }
}

TEST_F(PeerSeatingTest, AfterARestartEveryMachineKeepsTheHostsRules) {
    int port = 0;
    auto host = StartHost({"--humans", "3", "--computers", "1", "--partners", "0", "--game-to",
                           "21", "--then", "restart", "--until", "seated"},
                          port);
    Peers joiners;
    joiners.push_back(StartJoiner(port, "A", {"--until", "seated"}));
    joiners.push_back(StartJoiner(port, "B", {"--until", "seated"}));
    ASSERT_EQ(host->Wait(), 0) << host->Stderr();
    // The rules in force at the host after the restart, kept as text to compare with each
    // joiner's.
    const std::string rules = SummaryOf(*host)["rules"].Dump();
    for (auto& j : joiners) {
        ASSERT_EQ(j->Wait(), 0) << j->Stderr();
        // The peer has exited, so its lines are complete and HasLine is enough. Without this
        // check, the dealing status below could stem from the game before the restart.
        EXPECT_TRUE(j->HasLine("status Host has restarted the game. Click anywhere when ready."));
        const Json summary = SummaryOf(*j);
        EXPECT_EQ(summary["rules"].Dump(), rules);
        EXPECT_EQ(summary["status"].text.rfind("Dealing cards", 0), 0u);
    }
    EXPECT_TRUE(host->HasLine("status Host has restarted the game. Click anywhere when ready."));
}

}  // namespace
}  // namespace pallow::netgame
