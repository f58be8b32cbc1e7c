// The lobby connection once signed on to our server in another process: the keep-alive's cadence
// on the lobby clock (also while a box is open), ping and ghost replies, the text of each
// NetSprocket error, the server killed, forged server-only messages from another player, what a
// listener on the wire sees, and whom the client trusts.
#include <gtest/gtest.h>

#include "lobby/LobbyTexts.h"
#include "lobby/QuenbrookLobbyPort.h"
#include "support/LobbyClientFixture.h"
#include "support/NetTestPeers.h"
#include "table/ShellFunctions.h"

namespace pallow {
namespace {

// The four entries are told apart by one letter each, from 'A' in entry 0 to 'D' in entry 3. The
// tests check only whether a report goes out, so the other fields don't matter here.
GameResultReport MakeReport() {
    GameResultReport report;
    for (int i = 0; i < 4; ++i) report.entries[static_cast<std::size_t>(i)].name[0] = 'A' + i;
    return report;
}

// Each test starts its own server process and drives the one client of the base fixture, with a
// lobby clock that the test moves by hand. What the client did is read from two sides: the
// recording UI (`ui_`) and the server's log.
class LobbyConnectionTest : public LobbyClientFixture {
  protected:
    // Bob signed on to a server on 127.0.0.1.
    LobbyServerProcess& SignedOnServer(std::vector<std::string> extra = {}) {
        // The port is read back from the running server rather than assumed. The process belongs
        // to the fixture, and the caller gets only a reference, so a test can start several and
        // keep using the first.
        LobbyServerProcess& server = StartServer("127.0.0.1", 0, std::move(extra));
        PointAt("127.0.0.1", server.Port());
        // An ASSERT can't stand in a function that returns a value, so a failed sign-on is
        // recorded here and the test still goes on.
        EXPECT_TRUE(SignedOnAs("Bob", kBobPassword));
        return server;
    }
    // Puts a message straight into the queue of the client's current game, without the server or
    // the wire. The body is the four bytes of the value in the machine's own order. The client
    // must be connected, because `lobbyGame` names the queue.
    void Inject(std::int32_t what, std::int32_t value) {
        std::array<std::uint8_t, 4> body{};
        std::memcpy(body.data(), &value, sizeof value);
        // In a helper, ASSERT leaves only the helper: the test itself goes on after a failed
        // injection and then fails where it waits for the effect.
        ASSERT_EQ(net_->InjectMessage(client_->lobbyGame, what, body), 0);
    }
};

// Time is moved by hand, so the limit can be tried to the unit: at 10 units since the last turn
// nothing goes, at 11 (22 seconds) one message does.
TEST_F(LobbyConnectionTest, KeepAlivesGoOncePerMoreThanTenUnitsAlsoWhileABoxIsOpen) {
    LobbyServerProcess& server = SignedOnServer();
    // Counted in the server's log, so a message counts only once it has crossed the connection.
    const auto keepAlives = [&] { return server.Count(LoggedMessage("in", kKeepAliveMessage)); };
    // The first turn came at the first idle step, before the logon was approved: nothing went.
    EXPECT_EQ(keepAlives(), 0u);
    // 10 > 10 is false, so the wait isn't over yet.
    clock_.Advance(10);
    // The lobby clock stands still during this real time. It gives a message sent too early the
    // chance to reach the log before the count is read.
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(keepAlives(), 0u);
    // The eleventh unit makes 11 > 10 true, and a single idle step must be enough to send.
    clock_.Advance(1);
    client_->LobbyIdle();
    EXPECT_TRUE(server.WaitFor(LoggedMessage("in", kKeepAliveMessage), 1));
    // A box opens and stays open; the idle step goes on, and a second box waits its turn.
    client_->ShowServerMessage("first");
    // Only the first text is on show; the second is held back and counted as waiting until the
    // first box is closed.
    client_->ShowServerMessage("second");
    EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"first"});
    EXPECT_EQ(client_->WaitingBoxes(), 1u);
    // The wait runs from the last keep-alive, sent at unit 11, so eleven more units make the next
    // one due at unit 22.
    clock_.Advance(11);
    client_->LobbyIdle();
    EXPECT_TRUE(server.WaitFor(LoggedMessage("in", kKeepAliveMessage), 2));
    // Many idle steps with the clock standing still must add nothing: a turn that isn't noted as
    // taken would send again on each step, and the count would pass 2.
    IdleFor(std::chrono::milliseconds(100));
    EXPECT_EQ(keepAlives(), 2u);
    // Closing the first box brings up the waiting one. `BoxTexts` keeps the closed box too, so
    // both appear in the order they were shown.
    client_->LobbyBoxClosed();
    EXPECT_EQ(ui_.BoxTexts(), (std::vector<std::string>{"first", "second"}));
}

// The time-out is counted in the server's process, out of reach of the client's fake clock, so
// this test waits in real time for the server to act.
TEST_F(LobbyConnectionTest, ASilentClientIsDroppedByTheServersIdleTimeOut) {
    LobbyServerProcess& server = SignedOnServer({"--idle-timeout", "1"});
    // No idle steps: no keep-alives, and the server lets the client go.
    EXPECT_TRUE(server.WaitFor(LoggedEvent("idle-timeout"), 1, std::chrono::seconds(5)));
    // The client learns of the drop only afterwards, from the closed connection, and signs itself
    // off with the general text.
    EXPECT_EQ(NextBox(), kNetworkUnavailableText);
    EXPECT_FALSE(client_->IsOnline());
}

TEST_F(LobbyConnectionTest, PingsAndGhostChecksAreAnswered) {
    LobbyServerProcess& server = SignedOnServer();
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":516})"));
    // Waiting for exactly one reply also catches a client that answers a ping twice, as long as
    // the second answer is there when the count is read.
    ASSERT_TRUE(IdleUntil([&] { return server.Count(LoggedMessage("in", kPongMessage)) == 1; }));
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":541})"));
    ASSERT_TRUE(
        IdleUntil([&] { return server.Count(LoggedMessage("in", kGhostReplyMessage)) == 1; }));
    // The list holds one line after both messages: the ghost check is noted in the chat, while the
    // ping leaves no trace there.
    EXPECT_EQ(ui_.chat, std::vector<std::string>{std::string(kGhostCheckText)});
    // Both answers went to the server.
    for (const QJsonObject& line : server.Log()) {
        // The log holds other traffic as well, so only the two replies are looked at. They use
        // different addresses, 1 for the pong and -1 for the ghost reply.
        if (line.value("code").toInt() == kPongMessage ||
            line.value("code").toInt() == kGhostReplyMessage) {
            EXPECT_EQ(line.value("to").toInt(),
                      line.value("code").toInt() == kPongMessage ? 1 : -1);
        }
    }
}

TEST_F(LobbyConnectionTest, TheServersNoticesAreShownAndItsBackupListKept) {
    LobbyServerProcess& server = SignedOnServer();
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":527})"));
    EXPECT_EQ(NextBox(), kAlternateServerText);
    // The backup list replaces the stored one for the next start; what is no dotted IPv4
    // address leaves its number free.
    ASSERT_TRUE(server.Control(
        R"({"cmd":"send","to":"Bob","code":565,"addresses":["127.0.0.8","not-an-address","127.0.0.9"]})"));
    const auto backup = [this](int i) {
        return store_->OpenKey(kLobbyKeyPath, false)
            ->ReadString(LobbyValueName(kBackupValueCode, i), "<none>");
    };
    ASSERT_TRUE(IdleUntil([&] { return backup(0) == "127.0.0.8"; }));
    EXPECT_EQ(backup(1), "<none>");
    EXPECT_EQ(backup(2), "127.0.0.9");
    EXPECT_TRUE(client_->settings.backupServers.empty());  // the running client keeps its list
    ASSERT_TRUE(
        server.Control(R"({"cmd":"send","to":"Bob","code":526,"text":"Closing for the night."})"));
    // The server's own words are shown, and the client then leaves by itself, which the server
    // logs as "left".
    EXPECT_EQ(NextBox(), "Closing for the night.");
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_TRUE(server.WaitFor(LoggedEvent("left")));
}

// The codes are injected one after another into one signed-on session, so each row also proves
// that the rows before it left the connection usable.
TEST_F(LobbyConnectionTest, EachNetSprocketErrorShowsItsTextAndOnlyUnknownCodesEndTheConnection) {
    SignedOnServer();
    struct Row {
        // An empty text means that the code must show no box at all.
        OSStatus code;
        std::string text;
    };
    // The texts are compared whole, so spelling, spacing and the joins between split literals all
    // count. A changed text in the client needs the same change here.
    const std::vector<Row> rows = {
        {-30360, "NetSprocket Error:NetSprocket could not be initialized."},
        {-30361, "NetSprocket Error:NetSprocket has already been initialized."},
        {-30362, "NetSprocket Error:The requested topology is unimplemented + or invalid value."},
        {-30364, "NetSprocket Error:The buffer allocated is too small to handle the data."},
        {-30365, "NetSprocket Error:An attempt to host a game failed."},
        {-30366,
         "NetSprocket Error:A protocol reference indicated a protocol that is unavailable."},
        {-30367, "NetSprocket Error:An invalid game reference was passed."},
        {-30369, "NetSprocket Error: A generic parameter (-30369) occurred."},
        {-30370, "NetSprocket Error:Open Transport is not installed or not installed correctly."},
        {-30371, "NetSprocket Error:Your version of Open Transport is too old."},
        {-30373, "NetSprocket Error:NetSprocket has run out of memory."},
        {-30374,
         "NetSprocket Error:The game is already being advertised on the specified protocol."},
        {-30376, "NetSprocket Error:The game is not being advertised at this time."},
        {-30377, "NetSprocket Error:An invalid address was passed."},
        {-30378,
         "NetSprocket Error:NetSprocket has exhausted its allocated queue elements and new "
         "messages will be dropped."},
        {-30379, "NetSprocket Error:Your attempt to remove a player has failed."},
        {-30380, "NetSprocket Error:You are attempting to use an address that is already in use."},
        {-30381, "NetSprocket Error:You called a function that is not implemented."},
        {-30382, "NetSprocket Error:You attemped to join a game without specifying a player name."},
        {-30383,
         "NetSprocket Error:You tried to send a message to or get information about a "
         "player that is not currently in the game."},
        {-30384,
         "NetSprocket Error:You tried to send a message to, or get information about a "
         "group that is not currently in the game."},
        {-30385, "NetSprocket Error:Returned by NSpPlayer_Enumerate when there are no players."},
        {-30386, "NetSprocket Error:Returned by NSpGroup_Enumerate when there are no groups."},
        {-30387, ""},  // nothing is shown
        {-30388, "NetSprocket Error:An attempt to create a group failed."},
        {-30389, "NetSprocket Error:An attempt to add a player to a group failed."},
        {-30390,
         "NetSprocket Error:An invalid protocol definition string was passed to "
         "NSpProtocol_Create."},
        {-30391, "NetSprocket Error:An invalid protocol reference was passed."},
        {-30392, "NetSprocket Error:An invalid protocol list was passed."},
        {-30393, "NetSprocket Error:A time out (-30393) has occurred."},
        {-30394, "NetSprocket Error:An attempt to terminate the game has failed."},
        {-30395, "NetSprocket Error:A connection attempt has failed."},
        {-30396, "NetSprocket Error:An attempt to send a message has failed."},
        {-30399, "NetSprocket Error:An attempt to join a game has failed."},
    };
    for (const Row& row : rows) {
        // All rows share the checks below; the trace adds the code of the failing row to the
        // message.
        SCOPED_TRACE(row.code);
        // Boxes pile up over the rows, so a silent code can be judged only by the count staying
        // the same.
        const std::size_t before = ui_.boxes.size();
        Inject(kNSpError, row.code);
        if (row.text.empty()) {
            // There is no event to wait for when nothing is shown, so a short stretch of idle
            // steps gives a wrong box time to appear.
            IdleFor(std::chrono::milliseconds(50));
            EXPECT_EQ(ui_.boxes.size(), before);
        } else {
            EXPECT_EQ(NextBox(), row.text);
        }
        EXPECT_TRUE(client_->IsOnline());
        // The next row injects into this game, so the test can't go on without it.
        ASSERT_NE(client_->lobbyGame, nullptr);
    }
    // A code of the range that the table leaves out ends the connection.
    Inject(kNSpError, -30363);
    // Two boxes follow. The first gives the bare number, -30363, and a second line about the
    // disconnection; the other is the general text of a lost connection.
    EXPECT_EQ(NextBox(),
              "NetSprocket Error: -30363\nYou have been disconnected from the Quenbrook.");
    EXPECT_EQ(NextBox(), kNetworkUnavailableText);
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_EQ(client_->lobbyGame, nullptr);
}

// The time-out code -30393 leaves an approved client online, as the table test shows. Here the
// same code comes before the approval and must end in a sign-off, since the client counts as
// online from the connection onwards.
TEST_F(LobbyConnectionTest, AnErrorBeforeTheApprovalSignsOffInsteadOfStayingOnline) {
    // A host that takes the connection and then never answers the logon.
    nettest::RawHost host;
    std::unique_ptr<nettest::TlsStream> accepted;
    // The accept must run beside the sign-on, because the client needs the other end of the TLS
    // handshake while it connects. `accepted` is read only after the join, so the two threads
    // don't touch it at once.
    std::thread acceptor([&] { accepted = host.Accept(); });
    PointAt("127.0.0.1", host.Port());
    // `SignOnAs` is used instead of `SignedOnAs`, since the approval that the latter waits for
    // doesn't come from this host.
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    acceptor.join();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(client_->IsOnline());
    Inject(kNSpError, kNSpTimeOutErr);
    // The error's own text comes first, then the text of the lost connection that goes with the
    // sign-off.
    EXPECT_EQ(NextBox(), "NetSprocket Error:A time out (-30393) has occurred.");
    EXPECT_EQ(NextBox(), kNetworkUnavailableText);
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_EQ(client_->lobbyGame, nullptr);
}

TEST_F(LobbyConnectionTest, AKilledServerGivesTheUnavailableText) {
    LobbyServerProcess& server = SignedOnServer();
    // The process ends without a disconnect notice, so the client has only the broken connection
    // to go by. It must still hide the window and go offline.
    server.Kill();
    EXPECT_EQ(NextBox(), kNetworkUnavailableText);
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_FALSE(ui_.visible);
}

// The bot is an ordinary player on the same server, so its messages reach the client over the same
// connection as the server's own. Only the sender tells them apart.
TEST_F(LobbyConnectionTest, ServerOnlyMessagesForgedByAnotherPlayerChangeNothing) {
    LobbyServerProcess& server = SignedOnServer();
    ASSERT_TRUE(server.Control(R"({"cmd":"bot","name":"Forger"})"));
    // The whole registry file is kept as text, so that a change to any stored value shows, not
    // just to the ones this test knows of.
    const std::string registryBefore = [&] {
        std::ifstream in(registryFile_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A new server address, a backup list, a disconnect notice and a new-password demand.
    ASSERT_TRUE(server.Control(
        R"({"cmd":"botsend","name":"Forger","to":"Bob","code":543,"text":"127.0.0.66"})"));
    ASSERT_TRUE(server.Control(
        R"({"cmd":"botsend","name":"Forger","to":"Bob","code":565,"hex":"000000013132372e302e302e363600"})"));
    ASSERT_TRUE(
        server.Control(R"({"cmd":"botsend","name":"Forger","to":"Bob","code":526,"text":"Bye."})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"botsend","name":"Forger","to":"Bob","code":528})"));
    // One refusal is counted for each of the four messages. Waiting for the count proves that they
    // arrived; without it, unchanged settings could simply mean that nothing had come in yet.
    ASSERT_TRUE(IdleUntil([&] { return client_->refusals.sender == 4; }));
    IdleFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(client_->IsOnline());
    EXPECT_TRUE(ui_.boxes.empty()) << ui_.LastBox();
    EXPECT_EQ(client_->settings.serverAddress, "127.0.0.1");
    std::ifstream in(registryFile_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), registryBefore);
    // The same from the server is taken: the address is stored.
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":543,"text":"127.0.0.77"})"));
    // The address from the server changes both the running client's settings and the store, unlike
    // a backup list, which goes to the store alone.
    ASSERT_TRUE(IdleUntil([&] { return client_->settings.serverAddress == "127.0.0.77"; }));
    EXPECT_EQ(store_->OpenKey(kLobbyKeyPath, false)->ReadString(kServerAddressValue, ""),
              "127.0.0.77");
}

TEST_F(LobbyConnectionTest, TheBytesOnTheWireHoldNoPassword) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    // The relay sits between client and server and keeps the bytes that pass. The client is
    // pointed at the relay's port, so the whole sign-on runs through it.
    nettest::Relay relay(server.Port());
    PointAt("127.0.0.1", relay.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    const std::string seen = relay.Captured();
    // Without a lower bound, an empty capture would pass all the searches below.
    EXPECT_GT(seen.size(), 1000u);
    EXPECT_EQ(seen.find(kBobPassword), std::string::npos);
    EXPECT_EQ(seen.find("Correct"), std::string::npos);
    EXPECT_EQ(seen.find("VQZ!"), std::string::npos);  // nothing of the logon in clear
    // The server's log keeps no password either, nor a new one.
    client_->SendNetMessage(client_->lobbyGame, BuildNewPasswordMessage("Another-Secret-9"));
    // The log entry proves that the message has gone through the relay, so the second capture is
    // sure to include it.
    ASSERT_TRUE(server.WaitFor(LoggedMessage("in", kNewPasswordMessage)));
    EXPECT_EQ(relay.Captured().find("Another-Secret-9"), std::string::npos);
    std::ifstream in(folder_ + "/log-127.0.0.1.jsonl");
    const std::string log(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(log.find(kBobPassword), std::string::npos);
    EXPECT_EQ(log.find("Another-Secret-9"), std::string::npos);
    // The mark shows that the log did record a message with a password field and masked it; the
    // two searches above would also succeed on an empty log.
    EXPECT_NE(log.find("<redacted>"), std::string::npos);
}

TEST_F(LobbyConnectionTest, AServerWithAnotherCertificateAtAKnownAddressIsRefused) {
    LobbyServerProcess& first = SignedOnServer();
    // The first sign-on to an address stores a pin for it. The value is kept to compare with
    // later.
    const auto pin = client_->trust.Pin("127.0.0.1");
    ASSERT_TRUE(pin);
    client_->SignOff();
    // Another server at the same address, with a certificate of its own.
    LobbyServerProcess& other = StartServer("127.0.0.1", 0, {}, "other");
    // Only the port changes. Pins go by address, so the other server is measured against the pin
    // of the first one.
    client_->settings.serverPort = other.Port();
    EXPECT_FALSE(SignOnAs("Bob", kBobPassword));
    const std::string text = ui_.LastBox();
    EXPECT_NE(text.find("The lobby server at 127.0.0.1 did not show the certificate it showed "
                        "before"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("SP-127.0.0.1"), std::string::npos);
    // Nothing of the logon reached it, and the pin is as it was.
    IdleFor(std::chrono::milliseconds(100));
    // No "join" in the log means that the client turned away before it entered the game there.
    EXPECT_EQ(other.Count(LoggedEvent("join")), 0u);
    EXPECT_EQ(client_->trust.Pin("127.0.0.1"), pin);
    // The first server is still trusted.
    client_->settings.serverPort = first.Port();
    // This succeeds only because the refusal left the old pin in place instead of replacing or
    // removing it.
    EXPECT_TRUE(SignedOnAs("Bob", kBobPassword));
}

TEST_F(LobbyConnectionTest, WithAnAuthorityFileOnlyServersItVouchesForAreTrusted) {
    const std::string ca = std::string(PALLOW_LOBBY_CA_DIR) + "/ca.pem";
    // The authority must be set before the first sign-on; otherwise that sign-on would go by pins.
    client_->trust.SetCaFile(ca);
    LobbyServerProcess& vouched =
        StartServer("127.0.0.1", 0,
                    {"--cert", std::string(PALLOW_LOBBY_CA_DIR) + "/server.pem", "--key",
                     std::string(PALLOW_LOBBY_CA_DIR) + "/server.key"},
                    "vouched");
    PointAt("127.0.0.1", vouched.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_FALSE(client_->trust.Pin("127.0.0.1"));  // no pin with an authority
    client_->SignOff();

    // Started without the certificate options, it shows a certificate that the authority didn't
    // sign. It is refused although no pin for the address exists to disagree with.
    LobbyServerProcess& selfMade = StartServer("127.0.0.1", 0, {}, "self-made");
    client_->settings.serverPort = selfMade.Port();
    EXPECT_FALSE(SignOnAs("Bob", kBobPassword));
    EXPECT_NE(ui_.LastBox().find("The lobby server at 127.0.0.1 could not be trusted"),
              std::string::npos)
        << ui_.LastBox();
    // The vouched-for certificate names 127.0.0.1 only.
    LobbyServerProcess& elsewhere =
        StartServer("127.0.0.2", 0,
                    {"--cert", std::string(PALLOW_LOBBY_CA_DIR) + "/server.pem", "--key",
                     std::string(PALLOW_LOBBY_CA_DIR) + "/server.key"},
                    "elsewhere");
    // This server shows the very certificate accepted above, so the address it is reached at is
    // the only thing left to refuse it for.
    client_->settings.serverAddress = "127.0.0.2";
    client_->settings.serverPort = elsewhere.Port();
    EXPECT_FALSE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(elsewhere.Count(LoggedEvent("join")), 0u);
}

// Follows one network game through the port from start to end: set-up, sign-on, hosting, seats,
// report, end and sign-off. The Watcher bot sits in room 0 and shows what the room gets to see.
TEST_F(LobbyConnectionTest, TheNetworkGameReachesTheLobbyThroughItsPort) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    ASSERT_TRUE(server.Control(R"({"cmd":"bot","name":"Watcher"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"botroom","name":"Watcher","room":0})"));
    PointAt("127.0.0.1", server.Port());
    QuenbrookLobbyPort port(*client_);
    // Collects the kinds of game handed over to the network game. This client hosts for itself, so
    // the list must still be empty at the end.
    std::vector<int> handOvers;
    ASSERT_TRUE(
        port.InitLobbyClient("Pallow", 0x4D4F5257, 0x02218000, 4,
                             [&](NSpGameReference, int kind) { handOvers.push_back(kind); }));
    EXPECT_EQ(client_->applicationCode, kPallowGameCode);
    // The version is packed one byte per part: in 0x02218000 the bytes are 02, 21, 80 and 00, and
    // the second one holds the minor and bug revision.
    EXPECT_EQ(client_->programVersion.minorAndBugRev, 0x21);
    port.SetLobbySoundsOn(false);
    EXPECT_EQ(client_->lobbySoundsOn, 0);
    EXPECT_FALSE(port.IsOnline());
    // The network game signs on through the dialog, which connects.
    ui_.dialogAnswer = true;
    // The fake dialog only answers yes; the password and the connection, which come with the real
    // dialog, are supplied by the next lines.
    ASSERT_TRUE(port.SignOn("Bob", "", true));
    client_->settings.SetLogonPassword(kBobPassword);
    ASSERT_TRUE(client_->ConnectToServer());
    ASSERT_TRUE(SignOnCompletes());
    EXPECT_TRUE(port.IsOnline());
    EXPECT_EQ(port.GetUserName(), "Bob");
    EXPECT_EQ(port.GetPassword(), kBobPassword);

    // A network game starts: no other may be launched until it ends.
    port.DisableGameLaunch();
    EXPECT_EQ(client_->gameLaunchAllowed, 0);
    EXPECT_FALSE(ui_.gameLaunchEnabled);
    // The client hosts a game from the lobby: its seats go to the room as they change.
    // (on the client's own instance, as the network game hosts on the program's)
    NSpGameReference hosted = nullptr;
    NSpProtocolListReference protocols = nullptr;
    ASSERT_EQ(NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &protocols), 0);
    ASSERT_EQ(net_->NSpGame_Host(&hosted, protocols, 4, MakeStr31("Table"), MakeStr31(""),
                                 MakeStr31("Bob"), 0, kNSpClientServer, 0),
              0);
    // The list was needed only for the hosting call and is the caller's to dispose of.
    NSpProtocolList_Dispose(protocols);
    // These fields are set by hand, as the hosting itself went past the client. The seat calls
    // below work on this record, so it must be filled in first.
    client_->hostedGame = hosted;
    client_->gamesInProgress = 1;
    client_->ownHostedGame.address = "127.0.0.1";
    client_->ownHostedGame.hostId = client_->ownPlayer.playerId;
    client_->ownHostedGame.gameName = "Bob's table";
    client_->ownHostedGame.applicationCode = kPallowGameCode;
    port.AddSeatPlayer(kLobbySeatHuman);
    port.AddSeatPlayer(kLobbySeatComputer);
    port.SetGameJoinable(true);
    const auto watched = [&](int code) {
        return server.Count([code](const QJsonObject& line) {
            // "bot" marks lines for messages that a bot received, so this counts what reached the
            // room and not what the client sent.
            return line.value("dir").toString() == "bot" && line.value("code").toInt() == code;
        });
    };
    // Two seats and the joinable flag make three changes, and each sends the room one message with
    // the game's current state.
    ASSERT_TRUE(IdleUntil([&] { return watched(kHostedGameMessage) == 3; }));
    // The own row is brought up to date, never added twice.
    ASSERT_EQ(client_->lists.Games().size(), 1u);
    // A reference into the list: it must not be used after `EndLobbyGame`, which empties the list.
    const LobbyGameRow& own = client_->lists.Games().front();
    EXPECT_EQ(own.record.humans, 1);
    EXPECT_EQ(own.record.computers, 1);
    EXPECT_EQ(own.record.joinable, 1);
    EXPECT_EQ(own.applicationName, "Pallow");
    port.SendTableStartReportMessage(MakeReport());
    EXPECT_TRUE(server.WaitFor(LoggedMessage("in", kTableStartReportMessage)));
    // It ends: disposed of, the game withdrawn from the room, launching allowed again.
    port.EndLobbyGame(hosted);
    NSpGameInfo info;
    // `hosted` still holds the old value, and asking with it must now fail as an invalid
    // reference.
    EXPECT_EQ(net_->NSpGame_GetInfo(hosted, &info), kNSpInvalidGameRefErr);  // disposed of
    EXPECT_EQ(client_->hostedGame, nullptr);
    EXPECT_EQ(client_->gamesInProgress, 0);
    EXPECT_TRUE(client_->lists.Games().empty());
    ASSERT_TRUE(IdleUntil([&] { return watched(kHostedGameGoneMessage) == 1; }));
    port.EnableGameLaunch();
    EXPECT_TRUE(ui_.gameLaunchEnabled);
    port.SignOff();
    EXPECT_FALSE(port.IsOnline());
    // Offline, the result report is not sent.
    EXPECT_EQ(client_->SendTableResultReportMessage(MakeReport(), {}), 1);
    EXPECT_TRUE(handOvers.empty());
}

TEST_F(LobbyConnectionTest, SigningOffWithoutAGameStillHidesAndEmptiesTheWindow) {
    PointAt("127.0.0.1", 1);
    // Set by hand, so that the hidden window below is the work of `SignOff` and not the starting
    // state.
    ui_.visible = true;
    // -1 says that there was no game to leave. The clean-up of window, chat and player list must
    // not depend on that result.
    EXPECT_EQ(client_->SignOff(), -1);
    EXPECT_FALSE(ui_.visible);
    EXPECT_EQ(ui_.chatCleared, 1);
    EXPECT_GE(ui_.playerListChanges, 1);
    EXPECT_FALSE(ui_.online);
}

}  // namespace
}  // namespace pallow
