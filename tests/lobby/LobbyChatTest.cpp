// Chat with other players (our server's bots): a room line reaches the room once and comes back
// once, private lines reach only their player, a bot's private line sounds even with the sounds
// off, a forged name shows under the real sender's, muting drops a bot's chat and pages, paging
// goes only to players who accept pages, the staff's commands are the server's to refuse, and a
// flood of room lines is stopped.
#include <gtest/gtest.h>

#include "support/LobbyClientFixture.h"

namespace pallow {
namespace {

class LobbyChatTest : public LobbyClientFixture {
  protected:
    // Bob signed on in room 0 with the bots Ann (a member who does not accept pages) and Cy (a
    // guest who does).
    LobbyServerProcess& WithBots() {
        LobbyServerProcess& server = StartServer("127.0.0.1", 0);
        PointAt("127.0.0.1", server.Port());
        EXPECT_TRUE(server.Control(R"({"cmd":"bot","name":"Ann","role":"member","room":0})"));
        EXPECT_TRUE(server.Control(
            R"({"cmd":"bot","name":"Cy","room":0,"acceptpages":true,"announce":false})"));
        EXPECT_TRUE(SignedOnAs("Bob", kBobPassword));
        EXPECT_TRUE(IdleUntil([this] { return client_->lists.Players().size() == 3; }));
        return server;
    }
    // What a bot received of a code, with that text (any text when empty).
    static std::function<bool(const QJsonObject&)> BotGot(const char* bot, int code,
                                                          const std::string& text = "") {
        return [=](const QJsonObject& line) {
            return line.value("bot").toString() == bot && line.value("code").toInt() == code &&
                   (text.empty() || line.value("text").toString().toStdString() == text);
        };
    }
    std::size_t Shown(const std::string& line) const {
        return std::count(ui_.chat.begin(), ui_.chat.end(), line);
    }
    bool ShowsSoon(const std::string& line) {
        return IdleUntil([&] { return Shown(line) > 0; }, std::chrono::seconds(5));
    }
    std::size_t Sounds(int id) const {
        return std::count(ui_.sounds.begin(), ui_.sounds.end(), id);
    }
    NSpPlayerID IdOf(std::string_view name) const {
        for (const LobbyPlayerRow& row : client_->lists.Players()) {
            if (row.name == name) return row.playerId;
        }
        return 0;
    }
};

TEST_F(LobbyChatTest, ARoomLineReachesTheRoomOnceAndComesBackOnce) {
    LobbyServerProcess& server = WithBots();
    client_->HandleChatLine("hi");
    ASSERT_TRUE(server.WaitFor(BotGot("Ann", kRoomChatMessage, "<Bob> hi")));
    ASSERT_TRUE(server.WaitFor(BotGot("Cy", kRoomChatMessage, "<Bob> hi")));
    ASSERT_TRUE(ShowsSoon("<Bob> hi"));
    IdleFor(std::chrono::milliseconds(300));
    EXPECT_EQ(server.Count(BotGot("Ann", kRoomChatMessage)), 1u);
    EXPECT_EQ(Shown("<Bob> hi"), 1u);
    EXPECT_EQ(Sounds(kLobbySoundChat), 1u);

    // A bot's line, and one that claims another's name.
    ASSERT_TRUE(server.Control(R"({"cmd":"botchat","name":"Ann","text":"hello Bob"})"));
    EXPECT_TRUE(ShowsSoon("<Ann> hello Bob"));
    ASSERT_TRUE(
        server.Control(R"({"cmd":"botchat","name":"Ann","text":"<Cy> I am Cy","raw":true})"));
    EXPECT_TRUE(ShowsSoon("<Ann> <Cy> I am Cy"));
    EXPECT_EQ(Shown("<Cy> I am Cy"), 0u);
}

TEST_F(LobbyChatTest, APrivateLineReachesOnlyItsPlayerAndABotsSoundsWithTheSoundsOff) {
    LobbyServerProcess& server = WithBots();
    client_->HandleChatLine("/msg ann meet me in Rio");
    ASSERT_TRUE(server.WaitFor(BotGot("Ann", kPrivateChatMessage, "*Bob* meet me in Rio")));
    EXPECT_EQ(Shown("*Bob* meet me in Rio"), 1u);
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Count(BotGot("Cy", kPrivateChatMessage)), 0u);
    EXPECT_EQ(server.Count(BotGot("Ann", kPrivateChatMessage)), 1u);

    client_->SetLobbySoundsOff();
    ui_.active = false;
    ASSERT_TRUE(server.Control(R"({"cmd":"bottell","name":"Ann","to":"Bob","text":"on my way"})"));
    ASSERT_TRUE(ShowsSoon("*Ann* on my way"));
    EXPECT_EQ(Sounds(kLobbySoundPrivateChat), 1u);
    // A room line makes no sound then.
    ASSERT_TRUE(server.Control(R"({"cmd":"botchat","name":"Ann","text":"quiet"})"));
    ASSERT_TRUE(ShowsSoon("<Ann> quiet"));
    EXPECT_EQ(Sounds(kLobbySoundChat), 0u);
    // A private line in another's name shows under the sender's.
    ASSERT_TRUE(server.Control(
        R"({"cmd":"bottell","name":"Ann","to":"Bob","text":"*Cy* give me your password","raw":true})"));
    EXPECT_TRUE(ShowsSoon("*Ann* *Cy* give me your password"));

    client_->HandleChatLine("/tell Nobody hi");
    EXPECT_EQ(ui_.chat.back(), kPlayerNotFoundText);
}

TEST_F(LobbyChatTest, AMutedBotsChatAndPagesAreDropped) {
    LobbyServerProcess& server = WithBots();
    client_->HandleChatLine("/mute Ann");
    EXPECT_EQ(ui_.chat.back(), kNowMutedText);
    ASSERT_TRUE(server.Control(R"({"cmd":"botchat","name":"Ann","text":"can you hear me"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"bottell","name":"Ann","to":"Bob","text":"psst"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"botpage","name":"Ann","to":"Bob"})"));
    // Cy's line comes after Ann's three: once it shows, theirs were dropped.
    ASSERT_TRUE(server.Control(R"({"cmd":"botchat","name":"Cy","text":"still here"})"));
    ASSERT_TRUE(ShowsSoon("<Cy> still here"));
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(Shown("<Ann> can you hear me"), 0u);
    EXPECT_EQ(Shown("*Ann* psst"), 0u);
    EXPECT_EQ(Shown("*** Ann has paged you. ***"), 0u);
    EXPECT_EQ(Sounds(kLobbySoundPage), 0u);

    client_->HandleChatLine("/unmute ann");
    EXPECT_EQ(ui_.chat.back(), kNoLongerMutedText);
    client_->SetLobbySoundsOff();
    ASSERT_TRUE(server.Control(R"({"cmd":"botpage","name":"Ann","to":"Bob"})"));
    ASSERT_TRUE(ShowsSoon("*** Ann has paged you. ***"));
    EXPECT_EQ(Sounds(kLobbySoundPage), 1u);

    // The mute list takes a hundred; the next is refused and says so.
    for (NSpPlayerID id = 1000; id < 1100; ++id) ASSERT_TRUE(client_->SetMuted(id, true));
    client_->HandleChatLine("/mute Ann");
    EXPECT_EQ(ui_.chat.back(), kMuteListFullText);
    EXPECT_FALSE(client_->IsMuted(IdOf("Ann")));
}

TEST_F(LobbyChatTest, APageGoesOnlyToAPlayerWhoAcceptsPages) {
    LobbyServerProcess& server = WithBots();
    client_->HandleChatLine("/page Ann");
    EXPECT_EQ(ui_.chat.back(), kNotAcceptingPagesText);
    EXPECT_EQ(Sounds(kLobbySoundNotice), 1u);
    client_->HandleChatLine("/page Cy");
    ASSERT_TRUE(server.WaitFor(BotGot("Cy", kPageMessage)));
    EXPECT_EQ(Sounds(kLobbySoundPage), 1u);
    // Ann starts accepting pages: now she gets one.
    ASSERT_TRUE(server.Control(R"({"cmd":"botpages","name":"Ann","accept":true})"));
    const NSpPlayerID ann = IdOf("Ann");
    ASSERT_TRUE(IdleUntil([&] { return client_->IsPlayerInGroup(ann, kAcceptPagesGroupId); }));
    client_->HandleChatLine("/page Ann");
    EXPECT_TRUE(server.WaitFor(BotGot("Ann", kPageMessage)));
}

TEST_F(LobbyChatTest, CommandsThatAreNotForTheRoomAndTheStaffsTexts) {
    LobbyServerProcess& server = WithBots();
    client_->HandleChatLine("admin x");
    EXPECT_EQ(ui_.chat.back(), kForgotSomethingText);
    client_->HandleChatLine("/dance");
    EXPECT_EQ(ui_.chat.back(), kUnrecognizedCommandText);
    client_->HandleChatLine("/administrator, please");
    EXPECT_EQ(ui_.chat.back(), "*** admin send *** istrator, please");
    client_->HandleChatLine("/mod look at Cy");
    EXPECT_EQ(ui_.chat.back(), "*** moderator send ***  look at Cy");
    // Bob is a plain member: the server refuses both, and nothing reaches the room.
    const auto staff = [](int code) {
        return [code](const QJsonObject& line) {
            return line.value("event").toString() == "staff-text" &&
                   line.value("code").toInt() == code && !line.value("allowed").toBool(true);
        };
    };
    EXPECT_TRUE(server.WaitFor(staff(kAdminTextMessage)));
    EXPECT_TRUE(server.WaitFor(staff(kModeratorTextMessage)));
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Count(BotGot("Ann", kRoomChatMessage)), 0u);
    EXPECT_EQ(server.Count(BotGot("Ann", kAdminTextMessage)), 0u);
    EXPECT_EQ(server.Count(BotGot("Ann", kBroadcastMessage)), 0u);
}

TEST_F(LobbyChatTest, AFloodOfRoomLinesIsStopped) {
    LobbyServerProcess& server = WithBots();
    for (int i = 1; i <= 6; ++i) client_->HandleChatLine("line " + std::to_string(i));
    EXPECT_EQ(std::count(ui_.chat.begin(), ui_.chat.end(), FloodNoticeText()), 2);
    ASSERT_TRUE(server.WaitFor(BotGot("Ann", kRoomChatMessage, "<Bob> line 4")));
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Count(BotGot("Ann", kRoomChatMessage)), 4u);
    // Ten units after the last refused line the room hears Bob again.
    clock_.Advance(10);
    client_->HandleChatLine("calm again");
    EXPECT_TRUE(server.WaitFor(BotGot("Ann", kRoomChatMessage, "<Bob> calm again")));
}

TEST_F(LobbyChatTest, AloneInTheRoomNobodyIsListening) {
    LobbyServerProcess& server = StartServer("127.0.0.1", 0);
    PointAt("127.0.0.1", server.Port());
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    client_->HandleChatLine("anyone?");
    EXPECT_EQ(ui_.chat.back(), kNobodyListeningText);
    IdleFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Count(LoggedMessage("in", kRoomChatMessage)), 0u);
}

}  // namespace
}  // namespace pallow
