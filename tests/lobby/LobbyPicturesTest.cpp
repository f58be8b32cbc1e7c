// The lobby's icons and banners against our server, in a cache folder of the test's own: asked for
// once and then taken from the cache, asked for again for a raised version or a lost file; every
// bad picture the server sends leaves no file, no version and no crash; a banner shows a while
// after its announcement (and only of the ids banners have), is hidden when the server says so,
// and its link opens only when it is a web address.
#include <gtest/gtest.h>

#include <QByteArray>

#include "lobby/LobbyTexts.h"
#include "rules/TickClock.h"
#include "support/LobbyClientFixture.h"

namespace pallow {
namespace {

class LobbyPicturesTest : public LobbyClientFixture {
  protected:
    void SetUp() override {
        LobbyClientFixture::SetUp();
        SetFakeTickClock(1000);
    }
    void TearDown() override {
        ResetTickSource();
        LobbyClientFixture::TearDown();
    }
    LobbyServerProcess& Server() {
        LobbyServerProcess& server = StartServer("127.0.0.1", 0);
        PointAt("127.0.0.1", server.Port());
        return server;
    }
    std::string Online() const { return folder_ + "/cache/zorrins-pallow/Online"; }
    std::string IconFile(int id) const {
        return Online() + "/Icons/" + std::to_string(id) + ".jpg";
    }
    std::string BannerFile(int id) const {
        return Online() + "/Banners/" + std::to_string(id) + ".jpg";
    }
    std::string Contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Signs on (the n-th time) and waits until the sign-on is complete.
    void SignOnNumber(std::uint32_t n) {
        ASSERT_TRUE(SignOnAs("Bob", kBobPassword));
        ASSERT_TRUE(IdleUntil([&] { return client_->signOnsCompleted == n; }));
    }
    void SignOffAndWait(LobbyServerProcess& server, std::size_t leaves) {
        client_->SignOff();
        ASSERT_TRUE(server.WaitFor(LoggedEvent("left"), leaves));
    }
    std::uint64_t Refused() const {
        return client_->pictures.refused + client_->refusals.malformed;
    }
    static std::function<bool(const QJsonObject&)> Logged(std::string_view dir, int code, int id) {
        return [=](const QJsonObject& line) {
            return LoggedMessage(dir, code)(line) && line.value("id").toInt(-1) == id;
        };
    }
};

TEST_F(LobbyPicturesTest, IconsAreAskedForOnceAndAgainForARaisedVersionOrALostFile) {
    LobbyServerProcess& server = Server();
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(server.Count(LoggedMessage("in", kIconRequestMessage)), 1u);
    ASSERT_TRUE(fs::exists(IconFile(0)));
    EXPECT_EQ(client_->settings.ReadIconVersion(0), 1u);
    ASSERT_TRUE(client_->pictures.Icon(0));
    EXPECT_EQ(client_->pictures.Icon(0)->width, 16);
    // The cache folders are the user's alone.
    EXPECT_EQ(fs::status(Online() + "/Icons").permissions() & fs::perms::all, fs::perms::owner_all);

    // Cached and current: not asked for again.
    SignOffAndWait(server, 1);
    SignOnNumber(2);
    IdleFor(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Count(LoggedMessage("in", kIconRequestMessage)), 1u);
    EXPECT_TRUE(client_->pictures.Icon(0));

    // A raised version is asked for once.
    ASSERT_TRUE(server.Control(R"({"cmd":"icon","version":2})"));
    SignOffAndWait(server, 2);
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(server.Count(LoggedMessage("in", kIconRequestMessage)), 2u);
    EXPECT_EQ(client_->settings.ReadIconVersion(0), 2u);

    // So is a file that went missing.
    fs::remove(IconFile(0));
    SignOffAndWait(server, 3);
    SignOnNumber(4);
    ASSERT_TRUE(IdleUntil([&] { return fs::exists(IconFile(0)); }));
    EXPECT_EQ(server.Count(LoggedMessage("in", kIconRequestMessage)), 3u);
}

TEST_F(LobbyPicturesTest, EveryBadIconLeavesNoFileAndNoVersion) {
    LobbyServerProcess& server = Server();
    std::uint32_t signOns = 0;
    for (const char* fault :
         {"truncated", "notjpeg", "huge", "empty", "short", "oversize", "wrongid"}) {
        ASSERT_TRUE(server.Control(std::string(R"({"cmd":"icon","fault":")") + fault + "\"}"));
        const std::uint64_t refused = Refused();
        SignOnNumber(++signOns);
        ASSERT_TRUE(server.WaitFor(LoggedMessage("out", kIconDataMessage), signOns)) << fault;
        ASSERT_TRUE(IdleUntil([&] { return Refused() == refused + 1; })) << fault;
        EXPECT_TRUE(client_->IsOnline()) << fault;
        EXPECT_FALSE(fs::exists(IconFile(0))) << fault;
        EXPECT_FALSE(fs::exists(IconFile(100))) << fault;
        EXPECT_EQ(client_->settings.ReadIconVersion(0), 0u) << fault;
        EXPECT_FALSE(client_->pictures.Icon(0)) << fault;
        EXPECT_TRUE(ui_.boxes.empty()) << fault << ": " << ui_.LastBox();
        SignOffAndWait(server, signOns);
    }
    // A good one is kept; one nobody asked for afterwards changes nothing.
    ASSERT_TRUE(server.Control(R"({"cmd":"icon","fault":"none"})"));
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    const std::string kept = Contents(IconFile(0));
    ASSERT_FALSE(kept.empty());
    const std::uint64_t refused = Refused();
    ASSERT_TRUE(server.Control(
        R"({"cmd":"raw","to":"Bob","code":573,"hex":"00000000000953686f756c64206e6f7420626520686572652e"})"));
    ASSERT_TRUE(IdleUntil([&] { return Refused() == refused + 1; }));
    EXPECT_EQ(Contents(IconFile(0)), kept);
    EXPECT_EQ(client_->settings.ReadIconVersion(0), 1u);
}

TEST_F(LobbyPicturesTest, ADamagedCachedIconIsAskedForAgainAndOneThatCannotBeWrittenSaysSo) {
    LobbyServerProcess& server = Server();
    // A current version over a file that is no picture.
    fs::create_directories(Online() + "/Icons");
    std::ofstream(IconFile(0)) << "scribbled over";
    client_->settings.WriteIconVersion(0, 1);
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    EXPECT_EQ(NextBox(), OpeningFileErrorText(IconFile(0)));
    EXPECT_EQ(server.Count(LoggedMessage("in", kIconRequestMessage)), 1u);
    EXPECT_TRUE(client_->pictures.Icon(0));
    EXPECT_NE(Contents(IconFile(0)), "scribbled over");

    // Where the file would go stands a folder: the write fails, nothing is recorded.
    SignOffAndWait(server, 1);
    fs::remove(IconFile(0));
    fs::create_directory(IconFile(0));
    ASSERT_TRUE(server.Control(R"({"cmd":"icon","version":5})"));
    SignOnNumber(2);
    EXPECT_EQ(NextBox(), PictureWriteErrorText(0));
    EXPECT_EQ(client_->settings.ReadIconVersion(0), 1u);
    EXPECT_TRUE(fs::is_directory(IconFile(0)));
}

TEST_F(LobbyPicturesTest, TheBannerShowsAWhileAfterItsInfoAndOnlyItsWebLinkOpens) {
    LobbyServerProcess& server = Server();
    const std::string link = "https://www.quenbrook.example/offer";
    ASSERT_TRUE(
        server.Control(R"({"cmd":"banner","id":32000,"version":3,"link":")" + link + "\"}"));
    // Ids that are no banner's: refused as they come, never asked for.
    ASSERT_TRUE(server.Control(R"({"cmd":"banner","id":31999,"link":"https://a.example"})"));
    ASSERT_TRUE(server.Control(R"({"cmd":"banner","id":32011,"link":"https://b.example"})"));
    ASSERT_TRUE(SignedOnAs("Bob", kBobPassword));
    ASSERT_TRUE(IdleUntil([&] { return client_->bannerTime != 0; }));
    EXPECT_EQ(server.Count(LoggedMessage("in", kBannerRequestMessage)), 1u);
    EXPECT_EQ(server.Count(Logged("in", kBannerRequestMessage, 32000)), 1u);
    EXPECT_EQ(client_->refusals.malformed, 2u);
    ASSERT_TRUE(fs::exists(BannerFile(32000)));
    EXPECT_EQ(client_->settings.ReadBannerVersion(32000), 3u);
    ASSERT_TRUE(client_->pictures.Banner());
    EXPECT_EQ(client_->pictures.Banner()->width, 468);
    EXPECT_EQ(client_->pictures.Banner()->height, 60);

    // More than 60 ticks after it came.
    AdvanceFakeTickClock(60);
    client_->LobbyIdle();
    EXPECT_EQ(ui_.bannersShown, 0);
    AdvanceFakeTickClock(1);
    client_->LobbyIdle();
    EXPECT_EQ(ui_.bannersShown, 1);
    ASSERT_TRUE(client_->BannerHasLink());
    client_->BannerClick();
    ASSERT_EQ(ui_.documents.size(), 1u);
    EXPECT_EQ(ui_.documents[0], link);

    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":539})"));
    EXPECT_TRUE(IdleUntil([&] { return ui_.bannersHidden > 0; }));
    // 538 shows it again a while later.
    ASSERT_TRUE(server.Control(R"({"cmd":"send","to":"Bob","code":538,"text":""})"));
    ASSERT_TRUE(IdleUntil([&] { return client_->bannerTime != 0; }));
    AdvanceFakeTickClock(61);
    client_->LobbyIdle();
    EXPECT_EQ(ui_.bannersShown, 2);

    // Links that are no web address do not open, with or without a new picture.
    int version = 4;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "pallow:host"}) {
        ASSERT_TRUE(server.Control(R"({"cmd":"banner","id":32000,"announce":true,"version":)" +
                                   std::to_string(version++) + R"(,"link":")" + bad + "\"}"));
        ASSERT_TRUE(IdleUntil([&] { return client_->pictures.BannerLink() == bad; })) << bad;
        EXPECT_FALSE(client_->BannerHasLink()) << bad;
        client_->BannerClick();
        EXPECT_EQ(NextBox(), kCouldNotAccessUrlText) << bad;
        EXPECT_EQ(ui_.documents.size(), 1u) << bad;
    }
    // A link of 128 characters without its end does not fit the message.
    const std::uint64_t malformed = client_->refusals.malformed;
    ASSERT_TRUE(server.Control(R"({"cmd":"raw","to":"Bob","code":544,"hex":"7d00)" +
                               std::string(256, '6') + R"(00000009"})"));
    EXPECT_TRUE(IdleUntil([&] { return client_->refusals.malformed == malformed + 1; }));

    // The next sign-on takes the banner from the cache and shows it.
    SignOffAndWait(server, 1);
    const std::size_t requests = server.Count(LoggedMessage("in", kBannerRequestMessage));
    SignOnNumber(2);
    ASSERT_TRUE(IdleUntil([&] { return client_->bannerTime != 0; }));
    EXPECT_EQ(server.Count(LoggedMessage("in", kBannerRequestMessage)), requests);
    AdvanceFakeTickClock(61);
    client_->LobbyIdle();
    EXPECT_EQ(ui_.bannersShown, 3);
}

TEST_F(LobbyPicturesTest, EveryBadBannerLeavesNoFileAndNoVersion) {
    LobbyServerProcess& server = Server();
    std::uint32_t signOns = 0;
    for (const char* fault :
         {"truncated", "notjpeg", "huge", "empty", "short", "oversize", "wrongid"}) {
        ASSERT_TRUE(server.Control(
            std::string(R"({"cmd":"banner","id":32000,"link":"https://c.example","fault":")") +
            fault + "\"}"));
        const std::uint64_t refused = Refused();
        SignOnNumber(++signOns);
        ASSERT_TRUE(server.WaitFor(LoggedMessage("out", kBannerDataMessage), signOns)) << fault;
        ASSERT_TRUE(IdleUntil([&] { return Refused() == refused + 1; })) << fault;
        EXPECT_TRUE(client_->IsOnline()) << fault;
        for (int id : {32000, 32010}) EXPECT_FALSE(fs::exists(BannerFile(id))) << fault;
        EXPECT_EQ(client_->settings.ReadBannerVersion(32000), 0u) << fault;
        EXPECT_FALSE(client_->pictures.Banner()) << fault;
        EXPECT_EQ(client_->bannerTime, 0u) << fault;
        SignOffAndWait(server, signOns);
    }
}

}  // namespace
}  // namespace pallow
