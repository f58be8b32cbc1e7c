// The lobby client without a server: set-up, signing on through the dialog with a remembered
// logon, which sounds play when, the administrator text's and the banner's waits on the tick
// clock, and the boxes of failed sends.
#include <gtest/gtest.h>

#include "lobby/LobbyTexts.h"
#include "net/PeerSenders.h"
#include "rules/TickClock.h"
#include "support/LobbyClientFixture.h"

namespace pallow {
namespace {

class QuenbrookTest : public LobbyClientFixture {
  protected:
    void SetUp() override {
        LobbyClientFixture::SetUp();
        SetFakeTickClock(1000);
    }
    void TearDown() override {
        ResetTickSource();
        LobbyClientFixture::TearDown();
    }
};

TEST_F(QuenbrookTest, TheProductTitleMustHaveOneTo31Characters) {
    EXPECT_EQ(client_->InitLobbyClient("", kPallowGameCode, std::nullopt, 0, false, 4), -4);
    EXPECT_EQ(
        client_->InitLobbyClient(std::string(32, 'P'), kPallowGameCode, std::nullopt, 0, false, 4),
        -4);
    ASSERT_EQ(client_->InitLobbyClient(std::string(31, 'P'), kPallowGameCode,
                                       NumVersion{2, 0x33, 0x80, 0}, 0, false, 4),
              0);
    // The peer join data carries the program's version.
    EXPECT_EQ(DecodeGameJoinData(client_->peerJoinData)->programVersion.minorAndBugRev, 0x33);
    EXPECT_EQ(client_->settings.serverAddress, kDefaultLobbyServerAddress);
    EXPECT_EQ(client_->settings.serverPort, kDefaultLobbyServerPort);
}

TEST_F(QuenbrookTest, TheDialogOffersARememberedPasswordAndTheLogonIsSavedAfterOk) {
    PointAt("127.0.0.1", 1);
    client_->settings.savedLogons.push_back({"Pallow", "Bob", "remembered-pw", 1});
    client_->settings.savedLogons.push_back({"Pallow", "Ann", "", 0});
    client_->settings.useGuestLogon = false;
    ui_.dialogAnswer = true;
    ASSERT_TRUE(client_->SignOn("Bob", "ignored", true, true));
    ASSERT_EQ(ui_.dialogSetups.size(), 1u);
    EXPECT_EQ(ui_.dialogSetups[0].userName, "Bob");
    EXPECT_EQ(ui_.dialogSetups[0].offeredPassword, "remembered-pw");
    EXPECT_TRUE(ui_.dialogSetups[0].remember);
    EXPECT_FALSE(ui_.dialogSetups[0].guest);
    EXPECT_EQ(client_->settings.logonPassword, "remembered-pw");
    EXPECT_TRUE(client_->IsOnline());
    EXPECT_TRUE(ui_.online);
    const std::optional<RegistryKey> key = store_->OpenKey(kLobbyKeyPath, false);
    const auto saved = DecodeSavedLogon(key->ReadBinary(LobbyValueName(kLogonValueCode, 31765)));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->logon, (SavedLogon{"Pallow", "Bob", "remembered-pw", 1}));
    // A logon that remembers nothing offers nothing; a cancelled dialog signs nobody on.
    ui_.dialogAnswer = false;
    EXPECT_FALSE(client_->SignOn("Ann", "", true, false));
    EXPECT_EQ(ui_.dialogSetups[1].offeredPassword, "");
    EXPECT_FALSE(ui_.dialogSetups[1].remember);
    EXPECT_EQ(client_->gameLaunchAllowed, 0);
    // A name too long for the logon becomes no name.
    EXPECT_FALSE(client_->SignOn(std::string(32, 'x'), "", true, true));
    EXPECT_EQ(ui_.dialogSetups[2].userName, "");
}

TEST_F(QuenbrookTest, PagesAndPrivateLinesAlwaysSoundTheRestNeedAnActiveWindow) {
    struct Row {
        bool active;
        bool soundsOn;
        int sound;
        bool plays;
    };
    const Row rows[] = {
        {false, false, kLobbySoundPage, true},    {false, false, kLobbySoundPrivateChat, true},
        {false, true, kLobbySoundEntered, false}, {true, true, kLobbySoundEntered, true},
        {true, false, kLobbySoundEntered, false}, {true, false, kLobbySoundNotice, true},
        {false, true, kLobbySoundNotice, false},  {true, true, kLobbySoundChat, true},
    };
    for (const Row& row : rows) {
        ui_.sounds.clear();
        ui_.visible = true;
        ui_.active = row.active;
        row.soundsOn ? client_->SetLobbySoundsOn() : client_->SetLobbySoundsOff();
        client_->PlayLobbySound(row.sound);
        EXPECT_EQ(ui_.sounds.size(), row.plays ? 1u : 0u)
            << row.sound << " active " << row.active << " sounds " << row.soundsOn;
    }
}

TEST_F(QuenbrookTest, TheAdministratorTextWaitsMoreThan120TicksAndTheBannerMoreThan60) {
    ui_.visible = true;
    client_->adminText = "Maintenance at noon.";
    client_->adminTextTime = 1000;
    client_->bannerTime = 1000;
    AdvanceFakeTickClock(60);
    client_->RunLobbyTimers();
    EXPECT_EQ(ui_.bannersShown, 0);
    AdvanceFakeTickClock(1);
    client_->RunLobbyTimers();
    EXPECT_EQ(ui_.bannersShown, 1);
    // Showing the window puts the text off by another 120 ticks.
    client_->ShowLobbyWindow();
    AdvanceFakeTickClock(60);
    client_->RunLobbyTimers();
    EXPECT_TRUE(ui_.boxes.empty());
    // An inactive window keeps it waiting.
    ui_.active = false;
    AdvanceFakeTickClock(200);
    client_->RunLobbyTimers();
    EXPECT_TRUE(ui_.boxes.empty());
    ui_.active = true;
    client_->RunLobbyTimers();
    EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"Maintenance at noon."});
    EXPECT_EQ(ui_.sounds, std::vector<int>{kLobbySoundNotice});
    EXPECT_EQ(client_->adminTextTime, 0u);
    EXPECT_TRUE(client_->adminText.empty());
}

TEST_F(QuenbrookTest, AFailedSendSaysSoInAPlainBoxAndBoxesWaitTheirTurnWithinABound) {
    EXPECT_EQ(client_->SendNetMessage(nullptr, BuildKeepAliveMessage()), 1);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].kind, LobbyBoxKind::Plain);
    EXPECT_EQ(ui_.boxes[0].text, kNullGameSendFailureText);
    for (int i = 0; i < 20; ++i) client_->ShowServerMessage("text " + std::to_string(i));
    EXPECT_EQ(client_->WaitingBoxes(), kMaxWaitingBoxes);
    EXPECT_EQ(client_->droppedBoxes, 20u - kMaxWaitingBoxes);
    for (std::size_t i = 0; i < kMaxWaitingBoxes; ++i) client_->LobbyBoxClosed();
    EXPECT_EQ(ui_.LastBox(), "text 15");
    client_->LobbyBoxClosed();
    EXPECT_FALSE(client_->IsBoxOpen());
}

TEST_F(QuenbrookTest, AStoredProfileOpensItsWindowOnceNoBoxIsOpen) {
    MemberProfileBody body;
    body.playerId = 12;
    client_->async.profile.Request(12);
    ASSERT_TRUE(client_->async.profile.OfferMember(body));
    client_->async.profileWindowRequested = 1;
    client_->ShowServerMessage("a box");
    client_->LobbyIdle();
    EXPECT_TRUE(ui_.profiles.empty());
    client_->LobbyBoxClosed();
    client_->LobbyIdle();
    ASSERT_EQ(ui_.profiles.size(), 1u);
    EXPECT_EQ(ui_.profiles[0].playerId, 12u);
    EXPECT_EQ(ui_.profiles[0].email, kNotSuppliedText);
    client_->LobbyIdle();
    EXPECT_EQ(ui_.profiles.size(), 1u);
}

TEST_F(QuenbrookTest, ClosingTheLobbySavesTheLogonsAndForgetsThePasswords) {
    PointAt("127.0.0.1", 1);
    client_->settings.SetLogonUserName("Bob");
    client_->settings.SetLogonPassword("remembered-pw");
    client_->settings.SaveLogon(1);
    EXPECT_EQ(client_->CloseLobby(), 0);
    EXPECT_TRUE(client_->settings.logonPassword.empty());
    EXPECT_TRUE(client_->settings.savedLogons[0].password.empty());
    std::ifstream in(registryFile_);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(file.find("remembered-pw"), std::string::npos);
    // The next start reads it back from its protected form.
    TfrmQuenbrook next(*net_, ui_, clock_, *store_);
    ASSERT_EQ(next.InitLobbyClient("Pallow", kPallowGameCode, std::nullopt, 0, false, 4), 0);
    ASSERT_EQ(next.settings.savedLogons.size(), 1u);
    EXPECT_EQ(next.settings.savedLogons[0].password, "remembered-pw");
}

}  // namespace
}  // namespace pallow
