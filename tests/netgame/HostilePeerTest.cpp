// A scripted peer of its own NetSprocket instance in the test process plays false: as a joiner it
// sends what only the host may send and every seating message cut short, as a host lists a table
// that cannot be. The honest pallow-peer processes refuse and count each message once and end with
// the same table.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PeerProcess.h"
#include "RawPeer.h"
#include "net/wire/PeerMessages.h"

namespace pallow::netgame {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own below the work directory; the processes of a test get
// subfolders of it.
std::string Folder(const std::string& name) {
    return (fs::path(PALLOW_TEST_WORK_DIR) / ("HostilePeerTest." + name)).string();
}

// The message cut to `length` bytes, its header saying so.
MessageBytes Cut(MessageBytes message, std::size_t length) {
    // The header is read while the message is whole and stored again after the resize, so that its
    // length agrees with the bytes sent. The refusal then concerns a body that is too short, not a
    // header that contradicts its message. The length must leave room for the header itself.
    NSpMessageHeader header = LoadMessageHeader(message);
    header.messageLen = static_cast<std::uint32_t>(length);
    message.resize(length);
    StoreMessageHeader(header, message);
    return message;
}

// A player list whose count field says `count`.
MessageBytes WithCount(MessageBytes message, std::uint8_t count) {
    // The count is four bytes, high byte first, at the start of the body: 9 becomes 00 00 00 09.
    // The length and the entries stay as built, so the count alone is false.
    message[28] = message[29] = message[30] = 0;
    message[31] = count;
    return message;
}

bool ListNames(const NSpMessage& message, NSpPlayerID id) {
    // A list that cannot be decoded names nobody, so a caller waiting for a name goes on waiting.
    const auto list = DecodePlayerListMessage(message.Bytes());
    if (!list) return false;
    // Only the first count entries belong to the table.
    for (int k = 0; k < list->record.count; ++k)
        if (list->record.entries[static_cast<std::size_t>(k)].id == id) return true;
    return false;
}

// Turns the object of message codes into a map, so that one comparison fails on a missing code, on
// a wrong number and on a code nobody expected.
std::map<std::string, long long> Counts(const Json& counts) {
    std::map<std::string, long long> out;
    for (const auto& [code, n] : counts.fields) out[code] = n.number;
    return out;
}

TEST(HostilePeerTest, AJoinerSpeakingForTheHostIsRefusedAndCountedOnEveryMachine) {
    // Cleared before the processes start, so that nothing from an earlier run is left in their
    // folders.
    fs::remove_all(Folder("Joiner"));
    PeerProcess host(Folder("Joiner") + "/host",
                     {"--host", "0", "--fast", "--name", "Host", "--humans", "3", "--computers",
                      "1", "--until", "seated"});
    // The host is started with port 0, so the port it really got must be known before anyone can
    // join.
    const int port = host.WaitForPort();
    ASSERT_GT(port, 0);
    PeerProcess honest(Folder("Joiner") + "/honest",
                       {"--join", "127.0.0.1:" + std::to_string(port), "--fast", "--name", "Honest",
                        "--until", "seated"});
    // Honest must be seated before Mallory comes, because the list that Mallory waits for below
    // has to contain the id of Honest as well.
    ASSERT_TRUE(honest.WaitForLine("status Waiting for others to join.")) << honest.Stderr();

    RawPeer mallory;
    ASSERT_TRUE(mallory.Join(static_cast<std::uint16_t>(port), "Mallory"));
    const NSpPlayerID me = mallory.MyId();
    PlayerProfileBody profile;
    profile.playerId = me;
    profile.initials = "MAL";
    profile.puppet = "Juno Bell";
    profile.newJoiner = 1;
    ASSERT_EQ(mallory.Send(BuildPlayerProfileMessage(kNSpHostID, profile)), 0);
    // Lists that do not yet name Mallory are passed over; the profile sent above is what gets it a
    // row.
    const NSpMessagePtr seating =
        mallory.WaitFor(kPlayerListMessage, [&](const NSpMessage& m) { return ListNames(m, me); });
    ASSERT_TRUE(seating);
    // The result can be used without a check, since ListNames has already decoded this same
    // message.
    const PlayerListRecord table = DecodePlayerListMessage(seating->Bytes())->record;
    NSpPlayerID honestId = 0;
    for (int k = 0; k < table.count; ++k)
        if (table.entries[static_cast<std::size_t>(k)].name == "Honest")
            honestId = table.entries[static_cast<std::size_t>(k)].id;
    // Zero here means that no row had the name, and the forged messages need a real id to aim at.
    ASSERT_NE(honestId, 0);

    // What only the host says, in full and cut short, to everyone.
    PlayerAddComputerBody computer{-2, 3, 2, "Juno Bell"};
    const MessageBytes list = BuildPlayerListMessage(kNSpAllPlayers, table);
    const MessageBytes remove = BuildPlayerRemoveMessage(kNSpAllPlayers, honestId);
    const MessageBytes add = BuildPlayerAddComputerMessage(kNSpAllPlayers, computer);
    // Twelve messages: nine kinds in full, of which list, remove and add come a second time cut
    // short. Thirty bytes leave two of the four bytes of the list's count.
    const std::vector<MessageBytes> toAll = {
        BuildGameRestartMessage(kNSpAllPlayers),
        WithCount(list, 9),
        remove,
        add,
        BuildRulesMessage(kNSpAllPlayers, GameRules{}),
        BuildLocationMessage(kNSpAllPlayers, "Oak Parlour", 0),
        BuildDealMessage(kNSpAllPlayers, DealBody{}),
        BuildHandInfoMessage(kNSpAllPlayers, DealBody{}),
        BuildPlayBeginMessage(kNSpAllPlayers, PlayBeginBody{}),
        Cut(list, 30),
        Cut(remove, 30),
        Cut(add, 33),
    };
    for (const MessageBytes& m : toAll) ASSERT_EQ(mallory.Send(m), 0);
    // A profile in another's name, and one cut short, to the host.
    PlayerProfileBody forged = profile;
    // The body names Honest while the message still comes from Mallory.
    forged.playerId = honestId;
    ASSERT_EQ(mallory.Send(BuildPlayerProfileMessage(kNSpHostID, forged)), 0);
    ASSERT_EQ(mallory.Send(Cut(BuildPlayerProfileMessage(kNSpHostID, profile), 30)), 0);
    // Readiness is something a joiner may tell everyone, and it does not appear in the counts. It
    // goes last, after all the false messages.
    ASSERT_EQ(mallory.Send(BuildPlayerReadyMessage(kNSpAllPlayers)), 0);

    // Both processes must have ended before their summaries are compared.
    ASSERT_EQ(host.Wait(), 0) << host.Stderr();
    ASSERT_EQ(honest.Wait(), 0) << honest.Stderr();
    const Json hostSummary = Json::Parse(host.Summary());
    const Json honestSummary = Json::Parse(honest.Summary());
    EXPECT_EQ(hostSummary["players"].Dump(), honestSummary["players"].Dump());
    // Three humans and one computer: the forged removal took nobody away and the forged computer
    // added no row.
    EXPECT_EQ(hostSummary["players"].items.size(), 4u);
    // Six kinds sent once and three sent twice make up the twelve messages to everyone.
    std::map<std::string, long long> expected = {{"128", 1}, {"129", 1}, {"131", 1},
                                                 {"133", 1}, {"136", 1}, {"137", 1},
                                                 {"201", 2}, {"204", 2}, {"205", 2}};
    EXPECT_EQ(Counts(honestSummary["dropped"]), expected);
    // The two bad profiles went to the host alone, so only its count has them.
    expected["202"] = 2;
    EXPECT_EQ(Counts(hostSummary["dropped"]), expected);
}

TEST(HostilePeerTest, AHostListingATableThatCannotBeIsRefusedAndTheJoinerStaysSeated) {
    fs::remove_all(Folder("Host"));
    RawPeer host;
    const std::uint16_t port = host.Host("Host");
    PeerProcess joiner(Folder("Host") + "/joiner",
                       {"--join", "127.0.0.1:" + std::to_string(port), "--fast", "--name", "Honest",
                        "--until", "seated"});
    // The joiner's id is not known beforehand. It is taken from the sender of the profile, and the
    // list must use it for the joiner to find itself.
    const NSpMessagePtr profile = host.WaitFor(kPlayerProfileMessage);
    ASSERT_TRUE(profile) << joiner.Stderr();
    const NSpPlayerID id = profile->From();

    PlayerListRecord table;
    table.count = 2;
    table.entries[0].name = "Host";
    table.entries[0].id = kNSpHostID;
    table.entries[1].name = "Honest";
    table.entries[1].id = id;
    ASSERT_EQ(host.Send(BuildPlayerListMessage(kNSpAllPlayers, table)), 0);
    // The joiner must have accepted a good table before the false ones come, for the test is
    // whether it keeps that table.
    ASSERT_TRUE(joiner.WaitForLine("status Waiting for others to join.")) << joiner.Stderr();

    const MessageBytes list = BuildPlayerListMessage(kNSpAllPlayers, table);
    PlayerListRecord without = table;
    // The joiner's own id is missing from this list.
    without.entries[1].id = id + 5;
    PlayerListRecord twice = table;
    // The host's id stands in both rows, which also leaves the joiner out.
    twice.entries[1].id = kNSpHostID;
    PlayerListRecord hostMoved = table;
    // Both ids are right, but the host is no longer in the first row.
    std::swap(hostMoved.entries[0], hostMoved.entries[1]);
    PlayerAddComputerBody strange{-7, 3, 2, "Juno Bell"};
    const std::vector<MessageBytes> lies = {
        WithCount(list, 9),
        Cut(list, 31),
        BuildPlayerListMessage(kNSpAllPlayers, without),
        BuildPlayerListMessage(kNSpAllPlayers, twice),
        BuildPlayerListMessage(kNSpAllPlayers, hostMoved),
        BuildPlayerRemoveMessage(kNSpAllPlayers, kNSpHostID),
        BuildPlayerAddComputerMessage(kNSpAllPlayers, strange),
    };
    // All seven are sent before the honest messages, so the joiner has to carry on after each
    // refusal.
    for (const MessageBytes& m : lies) ASSERT_EQ(host.Send(m), 0);
    // Then the table filled honestly, and the host ready.
    ASSERT_EQ(host.Send(BuildPlayerAddComputerMessage(kNSpAllPlayers, {-2, 2, 2, "Juno Bell"})), 0);
    ASSERT_EQ(host.Send(BuildPlayerAddComputerMessage(kNSpAllPlayers, {-3, 4, 1, "Juno Bell"})), 0);
    ASSERT_EQ(host.Send(BuildPlayerReadyMessage(kNSpAllPlayers)), 0);
    // The host may leave only after this line; going earlier could end the game before the joiner
    // is seated.
    ASSERT_TRUE(joiner.WaitForLine("status Dealing cards")) << joiner.Stderr();
    host.Leave();
    ASSERT_EQ(joiner.Wait(), 0) << joiner.Stderr();

    const Json summary = Json::Parse(joiner.Summary());
    // The five false lists share one code; the removal and the computer add one each.
    const std::map<std::string, long long> expected = {{"201", 5}, {"204", 1}, {"205", 1}};
    EXPECT_EQ(Counts(summary["dropped"]), expected);
    const Json& players = summary["players"];
    ASSERT_EQ(players.items.size(), 4u);
    // The rows keep the order of seating: host, joiner, then the computers as they were added,
    // with the skills 2 and 4 from their messages.
    EXPECT_EQ(players[0]["id"].number, kNSpHostID);
    EXPECT_EQ(players[1]["id"].number, id);
    EXPECT_EQ(players[2]["id"].number, -2);
    EXPECT_EQ(players[2]["skill"].number, 2);
    EXPECT_EQ(players[3]["id"].number, -3);
    EXPECT_EQ(players[3]["skill"].number, 4);
}

}  // namespace
}  // namespace pallow::netgame
