// The pump of the lobby's messages over the real queue: each code the server sends a client, sent
// by our server in another process, and what it does; a message queued behind a disconnect
// notice, and a second request for a new password while its dialog is up.
#include <gtest/gtest.h>

#include <QByteArray>

#include "lobby/LobbyTexts.h"
#include "rules/TickClock.h"
#include "support/LobbyClientFixture.h"

namespace pallow {
namespace {

// Adds a fixed tick clock to the lobby fixture, so that ticks stand still during a test, and a
// helper that turns a built message into a control line for the server.
class LobbyDispatcherTest : public LobbyClientFixture {
  protected:
    void SetUp() override {
        LobbyClientFixture::SetUp();
        SetFakeTickClock(1000);
    }
    void TearDown() override {
        // The tick source is shared by the whole process, so it must be put back or later tests
        // would run on the fake one.
        ResetTickSource();
        LobbyClientFixture::TearDown();
    }
    // The control line that sends this message, as built, from the server to Bob.
    static std::string Raw(const LobbyMessageBytes& message) {
        // The control line carries the message's code and body separately, so the header is cut
        // off here. The message must be at least as long as the header, or the unsigned
        // subtraction would wrap.
        const QByteArray body(reinterpret_cast<const char*>(message.data()) + kNSpMessageHeaderSize,
                              static_cast<qsizetype>(message.size() - kNSpMessageHeaderSize));
        // Hex keeps zero bytes and quotes in the body from breaking the JSON line.
        return R"({"cmd":"raw","to":"Bob","code":)" +
               std::to_string(LoadMessageHeader(message).what) + R"(,"hex":")" +
               body.toHex().toStdString() + R"("})";
    }
};

// All rows run in one session and build on one another, so their order matters. The dialog opened
// by 528, for example, is still up while the rows after it are handled.
TEST_F(LobbyDispatcherTest, EachServerCodeThroughTheQueueHasItsEffect) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    // The bot is in room 0 before Bob signs on, so that it is there to receive his rank.
    ASSERT_TRUE(server.Control(R"({"cmd":"bot","name":"Watcher","room":0})"));
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    const std::uint16_t port = server.Port();
    const auto logged = [&](std::string_view dir, int code) {
        // The inner lambda copies `dir` and `code`, because it runs long after this call has
        // returned; the server outlives the rows.
        return [&server, dir, code] { return server.Count(LoggedMessage(dir, code)) > 0; };
    };
    ApplicationListBody applications;
    applications.count = 2;
    // The client's own game stands at index 1 of the list, and the row for 540 expects the game
    // port worked out from that same index.
    applications.codes[0] = MakeApplicationCode("ABCD");
    applications.codes[1] = kPallowGameCode;
    GameNameListBody names;
    names.names = {"Other", "Pallow"};
    names.places = {2, 1};
    HostedGameRecord serverGame;
    // A hosted game that names the server as its host, sent by the server itself. The last row
    // expects it to be refused because of its sender.
    serverGame.address = "127.0.0.1";
    serverGame.hostId = kLobbyServerId;
    MemberProfileBody profile;
    profile.email = "ann@example.org";

    struct Row {
        const char* what;
        std::string control;  // one line, or a raw message
        // Polled between idle steps until it holds, so it must be cheap and free of side effects.
        std::function<bool()> done;
    };
    // The loop looks at the first three digits of `what`: "553" sends a request first and "527"
    // expects a box. Rewording those two rows would change what is tested.
    const std::vector<Row> rows = {
        {"516 answered with a pong", R"({"cmd":"send","to":"Bob","code":516})",
         logged("in", kPongMessage)},
        {"541 noted and answered", R"({"cmd":"send","to":"Bob","code":541})",
         [&] {
             return server.Count(LoggedMessage("in", kGhostReplyMessage)) > 0 &&
                    !ui_.chat.empty() && ui_.chat.back() == kGhostCheckText;
         }},
        {"536 in the memo with its sound",
         R"({"cmd":"send","to":"Bob","code":536,"text":"Tea <b>%s</b> %n"})",
         [&] {
             // Tags and percent signs must come through as plain characters; a text used as a
             // format string or as markup would not compare equal.
             return !ui_.chat.empty() && ui_.chat.back() == "**** Tea <b>%s</b> %n ****" &&
                    ui_.sounds.back() == kLobbySoundChat;
         }},
        {"519 waits as the administrator's text",
         R"({"cmd":"send","to":"Bob","code":519,"text":"Maintenance at ten."})",
         [&] { return client_->adminText == "Maintenance at ten."; }},
        {"538 shows the banner after a while", R"({"cmd":"send","to":"Bob","code":538,"text":""})",
         [&] { return client_->bannerTime != 0; }},
        {"539 hides the banner", R"({"cmd":"send","to":"Bob","code":539})",
         [&] { return ui_.bannersHidden > 0; }},
        {"540 sets the applications and the game port",
         Raw(BuildApplicationListMessage(kLobbyServerId, applications)),
         [&] {
             return client_->applications.count == 2 &&
                    client_->gamePort == ApplicationGamePort(port, 1);
         }},
        {"551 names the games", Raw(BuildGameNameListMessage(kLobbyServerId, names)),
         [&] { return client_->gameNames.count == 2 && client_->gameNames.byPosition[1] == 1; }},
        {"531 is the client's own points", R"({"cmd":"send","to":"Bob","code":531,"points":4321})",
         [&] { return client_->ownPlayer.points == 4321; }},
        {"547 from the server is the client's own rank, told to the room",
         R"({"cmd":"send","to":"Bob","code":547,"rank":12,"points":5000})",
         [&] {
             // The rank must also reach another player, so the log is searched for the line of the
             // Watcher bot with rank 12.
             return client_->ownPlayer.rank == 12 && server.Count([](const QJsonObject& line) {
                 return line.value("bot").toString() == "Watcher" &&
                        line.value("code").toInt() == kPlayerRankMessage &&
                        line.value("rank").toInt() == 12;
             }) > 0;
         }},
        {"571 sets the members' rooms", R"({"cmd":"send","to":"Bob","code":571,"mask":6})",
         [&] { return client_->premierRoomMask == 6u; }},
        {"565 keeps the backups",
         R"({"cmd":"send","to":"Bob","code":565,"addresses":["127.0.0.8"]})",
         [&] {
             return store_->OpenKey(kLobbyKeyPath, false)
                        ->ReadString(LobbyValueName(kBackupValueCode, 0), "") == "127.0.0.8";
         }},
        {"543 keeps the new address", R"({"cmd":"send","to":"Bob","code":543,"text":"127.0.0.9"})",
         [&] { return client_->settings.serverAddress == "127.0.0.9"; }},
        {"528 asks for a new password", R"({"cmd":"send","to":"Bob","code":528})",
         [&] { return ui_.newPasswordDialogs == 1; }},
        {"527 says the server is an alternate", R"({"cmd":"send","to":"Bob","code":527})",
         [&] { return ui_.LastBox() == kAlternateServerText; }},
        {"553 for the profile asked for opens it", Raw(BuildMemberProfileMessage(1, profile)),
         [&] { return ui_.profiles.size() == 1 && ui_.profiles[0].email == "ann@example.org"; }},
        {"513 from the server is refused", Raw(BuildHostedGameMessage(1, serverGame)),
         [&] { return client_->refusals.sender == 1; }},
    };
    for (const Row& row : rows) {
        // A profile is opened only as the answer to a request, so one is made just before the
        // server's message.
        if (std::string_view(row.what).starts_with("553")) client_->SendProfileRequestMessage(0);
        ASSERT_TRUE(server.Control(row.control)) << row.what;
        // A missing effect is noted without ending the test, so the rows after it still run and
        // one failure doesn't hide others.
        EXPECT_TRUE(IdleUntil(row.done, std::chrono::seconds(5))) << row.what;
        // Only the alternate server's notice is a box.
        const bool box = std::string_view(row.what).starts_with("527");
        // Boxes already accounted for are in `boxesTaken_`, so any row but 527 that opens one
        // fails here, with its text in the message.
        EXPECT_EQ(ui_.boxes.size(), boxesTaken_ + (box ? 1 : 0)) << row.what << ui_.LastBox();
        if (box) {
            ++boxesTaken_;
            // The box is closed so that it doesn't hold back a later one.
            client_->LobbyBoxClosed();
        }
    }
    EXPECT_TRUE(client_->IsOnline());
    // The single refusal is that of the last row: no other message of the table was turned down
    // for any reason.
    EXPECT_EQ(client_->refusals.Total(), 1u);
}

TEST_F(LobbyDispatcherTest, NothingQueuedBehindADisconnectNoticeIsHandled) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    // The number of chat lines before the notice, since a text with code 536 would add one.
    const std::size_t lines = ui_.chat.size();
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":526,"text":"Goodbye."})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":536,"text":"After."})"));
    // Both wait in the queue before one idle step takes them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // One step takes what is waiting in the queue. After the notice the game is gone, so the pump
    // must stop there instead of going on with the next message.
    client_->LobbyIdle();
    EXPECT_EQ(ui_.LastBox(), "Goodbye.");
    EXPECT_FALSE(client_->IsOnline());
    EXPECT_EQ(client_->lobbyGame, nullptr);
    // "After." had arrived but added no line.
    EXPECT_EQ(ui_.chat.size(), lines);
}

TEST_F(LobbyDispatcherTest, ANewPasswordIsCheckedSentOnceAndKeptOnlyWhenItWentOut) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    // Saves the logon with its remember choice at 1, so that the check further down can tell
    // whether a password change keeps that choice.
    client_->settings.SaveLogon(1);
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":528})"));
    ASSERT_TRUE(IdleUntil([&] { return ui_.newPasswordDialogs == 1; }));
    // A second request while the dialog is up opens nothing more.
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":528})"));
    // The dropped request is counted, which gives the test something to wait for; the number of
    // dialogs alone would look the same before the message came in.
    ASSERT_TRUE(IdleUntil([&] { return client_->droppedPasswordRequests == 1; }));
    EXPECT_EQ(ui_.newPasswordDialogs, 1);
    // Keep-alives go on while it is open: the server's idle time-out never fires.
    for (int i = 0; i < 3; ++i) {
        // Eleven units are just over the limit of ten, so each of the three rounds makes one
        // keep-alive due.
        clock_.Advance(11);
        IdleFor(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(server.WaitFor(LoggedMessage("in", kKeepAliveMessage), 3));

    // An empty password, the present one and one of 32 characters are each refused with a text of
    // their own. The dialog stays open for another try, and nothing goes to the server.
    EXPECT_FALSE(client_->ChooseNewPassword(""));
    EXPECT_EQ(NextBox(), kEmptyNewPasswordText);
    EXPECT_FALSE(client_->ChooseNewPassword(kBobPassword));
    EXPECT_EQ(NextBox(), kSameNewPasswordText);
    EXPECT_FALSE(client_->ChooseNewPassword(std::string(32, 'x')));
    EXPECT_EQ(NextBox(), kLongNewPasswordText);
    EXPECT_TRUE(client_->IsNewPasswordOpen());
    EXPECT_EQ(server.Count(LoggedMessage("in", kNewPasswordMessage)), 0u);
    // The letter t and the hyphen end the two hex escapes. A hex digit in their place would be
    // read as part of the escape.
    ASSERT_TRUE(client_->ChooseNewPassword("\xC9t\xE9-2027"));  // Windows-1252 accents
    EXPECT_FALSE(client_->IsNewPasswordOpen());
    EXPECT_EQ(client_->settings.logonPassword, "\xC9t\xE9-2027");
    ASSERT_TRUE(server.WaitFor(LoggedEvent("password-changed")));
    // The event alone doesn't say that the password was accepted; its `changed` flag does.
    EXPECT_TRUE(server.WaitFor([](const QJsonObject& line) {
        return line.value("event").toString() == "password-changed" &&
               line.value("changed").toBool();
    }));
    // The saved logon keeps its choice and the new password.
    const auto saved = client_->settings.FindSavedLogon("Pallow", "Bob");
    ASSERT_TRUE(saved);
    EXPECT_EQ(client_->settings.savedLogons[*saved].password, "\xC9t\xE9-2027");
    EXPECT_EQ(client_->settings.savedLogons[*saved].remember, 1);

    // Later sends nothing; and one that cannot go out is not kept.
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":528})"));
    ASSERT_TRUE(IdleUntil([&] { return ui_.newPasswordDialogs == 2; }));
    client_->NewPasswordLater();
    EXPECT_FALSE(client_->IsNewPasswordOpen());
    client_->HandleChooseNewPassword();
    const NSpGameReference game = client_->lobbyGame;
    // Taking the game away for a moment makes the send fail. It is put back right after, because
    // the idle steps below still need the connection.
    client_->lobbyGame = nullptr;
    // True says that the dialog is done with, not that the password went out. The check below
    // shows that the old one is still kept.
    EXPECT_TRUE(client_->ChooseNewPassword("Never-Sent-1"));
    client_->lobbyGame = game;
    EXPECT_EQ(client_->settings.logonPassword, "\xC9t\xE9-2027");
    IdleFor(std::chrono::milliseconds(200));
    // Still the one message from the accepted choice: neither "later" nor the failed send added
    // another.
    EXPECT_EQ(server.Count(LoggedMessage("in", kNewPasswordMessage)), 1u);
}

TEST_F(LobbyDispatcherTest, TheNextSignOnUsesTheNewPassword) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":528})"));
    ASSERT_TRUE(IdleUntil([&] { return ui_.newPasswordDialogs == 1; }));
    ASSERT_TRUE(client_->ChooseNewPassword("Fresh-Start-8"));
    ASSERT_TRUE(server.WaitFor(LoggedEvent("password-changed")));
    client_->SignOff();
    // The server must have seen the first session end before the same name signs on again.
    ASSERT_TRUE(server.WaitFor(LoggedEvent("left")));
    // The connection itself succeeds, so this is true even with the old password. The server's
    // refusal comes afterwards, as a box.
    ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
    EXPECT_EQ(NextBox(), "The password for Bob is wrong.");
    std::ifstream in(folder_ + "/accounts.json");
    const std::string accounts(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(accounts.find("Fresh-Start-8"), std::string::npos);  // only its hash
    ASSERT_TRUE(SignOnAs("Bob", "Fresh-Start-8"));
    // The first sign-on and this one make two; the refused attempt between them doesn't count as
    // completed.
    EXPECT_TRUE(IdleUntil([this] { return client_->signOnsCompleted == 2; }));
}

}  // namespace
}  // namespace pallow
