/*
 * Tests how puppet and location names are turned into plug-in files, and how those files reach the
 * seats and the table. The fixture builds small plug-ins in a fresh program folder and clears the
 * global game and player tables. Each test then calls the manager and checks the outcome in the
 * players form, the network player rows or the host log. The network fixture adds rows of players
 * and two more plug-ins for custom puppets, whose pictures come from a cache folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "TableTestSupport.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/PlugIns.h"
#include "table/puppets/PictureCache.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetFixture.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::ErrorBoxes;
using testing::FreshFolder;
using testing::LocationSource;
using testing::ProgramStringsInPlace;
using testing::PuppetPlugInSource;
using testing::SolidJpeg;
using testing::TableLocation;
using testing::WindowImage;
using testing::WriteBytes;

// Counts menu updates and keeps announced locations. The menu count shows when a change has really
// been carried through, as when the outermost update bracket closes.
class HostLog : public PlugInManagerHost {
  public:
    int menus = 0;
    std::vector<std::string> announced;
    void UpdateMainMenu() override { ++menus; }
    void SendLocationMessage(const std::string& name) override { announced.push_back(name); }
};

// Leaves players_, location_ and manager_ empty until they are needed, so that a test can add
// files or a location before the manager exists.
class PlugInManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = FreshFolder("program");
        cache_ = FreshFolder("cache");
        // These tables are global and would otherwise carry rows and modes from one test into the
        // next.
        ResetGameState();
        ResetNetPlayerTable();
        ResetNetGameState();
        SeedRandom(11);
        BuildLocation(PuppetPlugInSource("Tom", "Old Tom", "male"), program_, "plaOld_Tom.dll");
        BuildLocation(PuppetPlugInSource("Ann", "Lady Annabel", "female"), program_,
                      "plaAnnie.dll");
        // The substitute shown when a custom puppet cannot be. The plug-in after it has three
        // empty strings, for the cases without a display name or a known gender.
        BuildLocation(PuppetPlugInSource("Shd", "Shadow", "private"), program_, "plaShadow4zk.dll");
        BuildLocation(PuppetPlugInSource("", "", ""), program_, "plaNameless.dll");
        players_.emplace(PuppetFolders(program_, cache_));
    }
    // Builds the manager on first use and hands it the location form only if one exists by then. A
    // test that needs locations must therefore fill location_ before its first call here.
    TfrmPlugIns& Manager() {
        if (!manager_) {
            manager_.emplace(*players_, location_ ? &*location_ : nullptr);
            manager_->SetHost(&host_);
        }
        return *manager_;
    }

    std::filesystem::path program_;
    std::filesystem::path cache_;
    std::optional<PlayersForm> players_;
    std::optional<LocationForm> location_;
    // Declared after players_ and location_, which it is built on, so that it is destroyed before
    // them.
    std::optional<TfrmPlugIns> manager_;
    HostLog host_;
};

// Four plug-ins are built but two are listed: the nameless one and the substitute are left out.
// The order is not that of building, since Old Tom was built first and is listed second.
TEST_F(PlugInManagerTest, InstalledPuppetsHaveADisplayNameAndExcludeTheSubstitute) {
    const auto& installed = Manager().InstalledPuppets();
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed[0].file, "plaAnnie.dll");
    EXPECT_EQ(installed[0].displayName, "Lady Annabel");
    EXPECT_EQ(installed[1].file, "plaOld_Tom.dll");
}

// ResolvePuppetName rewrites its argument in place and returns whether the name was found. Case
// does not matter, and the result has the spelling of the file on disk. A spaced name becomes a
// candidate file: "Old Tom" gives "plaOld_Tom.dll". A bare folder name gains its parent, so "ZK
// Mine" gives "Plug Ins/ZK Mine".
TEST_F(PlugInManagerTest, NamesResolveToInstalledFilesFirstMatchWinning) {
    std::filesystem::create_directories(program_ / "Plug Ins" / "ZK Mine");
    struct Case {
        std::string name;
        bool found;
        std::string file;
    };
    const Case cases[] = {
        {"plaOld_Tom.dll", true, "plaOld_Tom.dll"},
        {"PLAOLD_TOM.DLL", true, "plaOld_Tom.dll"},
        {"Old Tom", true, "plaOld_Tom.dll"},     // the candidate file name
        {"lady annabel", true, "plaAnnie.dll"},  // the display name
        {"Annie", true, "plaAnnie.dll"},
        {"plaShadow4zk.dll", true, "plaShadow4zk.dll"},  // a file that exists
        {"ZK Mine", true, "Plug Ins/ZK Mine"},
        {"Plug Ins/ZK Mine", true, "Plug Ins/ZK Mine"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(Manager().ResolvePuppetName(name), c.found) << c.name;
        EXPECT_EQ(name, c.file) << c.name;
    }
    // Anything else, traversal included, gets a random installed plug-in.
    std::set<std::string> taken;
    // "Shadow" belongs here although "plaShadow4zk.dll" was found above: the substitute can be
    // reached by its file name but not by its display name.
    for (const char* name : {"???", "ZK Gone", "../program/plaOld_Tom.dll", "/etc/passwd",
                             "Plug Ins/../plaOld_Tom.dll", "Shadow", "plaNameless.dll/x"}) {
        for (int i = 0; i < 8; ++i) {
            std::string resolved = name;
            EXPECT_FALSE(Manager().ResolvePuppetName(resolved)) << name;
            EXPECT_TRUE(resolved == "plaAnnie.dll" || resolved == "plaOld_Tom.dll") << resolved;
            taken.insert(resolved);
        }
    }
    // Seven names tried eight times give 56 picks among two plug-ins. Both must turn up, which
    // shows that the choice is not fixed on one of them.
    EXPECT_EQ(taken.size(), 2u);
}

// The depth goes 1, 2, then 1 at the first EndUpdate, which leaves the menu alone, and 0 at the
// second, which updates it once. A further EndUpdate must leave the depth at 0, because a negative
// depth would throw off the next bracket.
TEST_F(PlugInManagerTest, OnlyTheOutermostBracketRedraws) {
    Manager().BeginUpdate();
    Manager().BeginUpdate();
    EXPECT_TRUE(Manager().SetSeatPuppet(2, "Old Tom"));
    Manager().EndUpdate();
    EXPECT_EQ(host_.menus, 0);
    Manager().EndUpdate();
    EXPECT_EQ(host_.menus, 1);
    EXPECT_EQ(gPlugInUpdateDepth, 0);
    Manager().EndUpdate();  // no bracket open
    EXPECT_EQ(host_.menus, 1);
    EXPECT_EQ(gPlugInUpdateDepth, 0);
    EXPECT_EQ(players_->PlugInFileOfSeat(2), "plaOld_Tom.dll");
}

// The module's address tells whether a reload took place: installing the same file again must keep
// it. An unknown name returns false, yet the seat still ends up with a puppet.
TEST_F(PlugInManagerTest, ASeatIsReloadedOnlyForAnotherPuppet) {
    EXPECT_TRUE(Manager().SetSeatPuppet(3, "plaAnnie.dll"));
    const ResourceModule* first = players_->PuppetOfSeat(3).module.get();
    ASSERT_NE(first, nullptr);
    Manager().InstallSeatPuppet(3, "plaAnnie.dll");
    EXPECT_EQ(players_->PuppetOfSeat(3).module.get(), first);
    EXPECT_FALSE(Manager().SetSeatPuppet(3, "Nobody At All"));
    EXPECT_FALSE(players_->PlugInFileOfSeat(3).empty());
}

// A cached puppet lies in a folder by name, side and id, so its name is read two levels above the
// last folder. A custom puppet's short name is the three letters after "ZK ", as in "ZK Roberta"
// to "Rob", while a plug-in supplies its own.
TEST_F(PlugInManagerTest, NamesGendersAndShortNames) {
    std::filesystem::create_directories(cache_ / "ZK Bob" / "Left" / "ZK 5");
    const std::string cached = (cache_ / "ZK Bob" / "Left" / "ZK 5").string();
    EXPECT_EQ(Manager().PuppetName("plaOld_Tom.dll"), "Old Tom");
    EXPECT_EQ(Manager().PuppetName("Plug Ins/ZK Bob"), "ZK Bob");
    EXPECT_EQ(Manager().PuppetName(cached), "ZK Bob");
    EXPECT_EQ(Manager().PuppetName("Someone"), "Someone");
    EXPECT_EQ(Manager().PuppetShortName("plaAnnie.dll"), "Ann");
    EXPECT_EQ(Manager().PuppetShortName("ZK Roberta"), "Rob");
    EXPECT_EQ(Manager().PuppetShortName(cached), "Bob");
    EXPECT_EQ(Manager().PuppetShortName("plaMissing.dll"), "");
    EXPECT_EQ(Manager().PuppetGender("plaOld_Tom.dll"), 2);
    EXPECT_EQ(Manager().PuppetGender("plaShadow4zk.dll"), 4);
    EXPECT_EQ(Manager().PuppetGender("plaNameless.dll"), 1);  // not in the name table
    // Either gender is accepted for a custom puppet, so the call is repeated to check that no
    // other value comes out.
    for (int i = 0; i < 20; ++i) {
        const std::uint8_t g = Manager().PuppetGender("ZK Bob");
        EXPECT_TRUE(g == 1 || g == 2);
    }
    // The name alone decides here: neither plaMarigold.dll nor a "ZK Hector" folder has been
    // built.
    EXPECT_EQ(Manager().GenderFromNameTable("plaOld_Tom.dll"), 2);
    EXPECT_EQ(Manager().GenderFromNameTable("plaMarigold.dll"), 1);
    EXPECT_EQ(Manager().GenderFromNameTable("ZK Hector"), 2);
}

// Adds a network game in which a player's row is one less than the seat: row 1 sits in seat 2 and
// row 2 in seat 3.
class NetPuppetTest : public PlugInManagerTest {
  protected:
    void SetUp() override {
        // Must come first: it sets program_ and resets the network state, which would wipe the
        // mode, count and gender set below.
        PlugInManagerTest::SetUp();
        // This plug-in and the next lend their strings to custom puppets, one for each gender.
        BuildLocation(PuppetPlugInSource("Gal", "Mumkin Gal", "female"), program_,
                      "plaMumkin_Gal.dll");
        BuildLocation(PuppetPlugInSource("Guy", "Mumkin Guy", "male"), program_,
                      "plaMumkin_Guy.dll");
        gGameMode = kNetworkMode;
        gNetPlayerCount = 3;  // rows 0..2: seats 1..3
        // Row 2 is male, so the custom puppet in seat 3 takes its strings from "Mumkin Guy".
        SetNetPlayerGender(2, 2);
    }
    ProgramStringsInPlace strings_;
};

TEST_F(NetPuppetTest, APlugInNameSetsGenderIdsAndMissingFlags) {
    SetNetPlayerPuppet(1, "Old Tom");
    // Starts true so that the check after the call proves that the call itself cleared it.
    bool zk = true;
    EXPECT_TRUE(Manager().ChangePuppetPlugInByNetPlayer(2, 1, &zk));
    EXPECT_FALSE(zk);
    EXPECT_EQ(players_->PlugInFileOfSeat(2), "plaOld_Tom.dll");
    EXPECT_EQ(GetNetPlayerGender(1), 2);
    EXPECT_EQ(GetNetPlayerPuppetId(1, 1), 0);
    EXPECT_EQ(gNetPlayers[1].puppetMissing, 0);

    // An unknown plug-in name still returns true, unlike a custom puppet without pictures; the two
    // flags in the row are what record the miss.
    SetNetPlayerPuppet(1, "The Unknown");
    EXPECT_TRUE(Manager().ChangePuppetPlugInByNetPlayer(2, 1, &zk));
    EXPECT_EQ(gNetPlayers[1].puppetMissing, 1);
    EXPECT_EQ(gNetPlayers[1].zkRequested, 1);

    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(1, 1, &zk));
    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(5, 1, &zk));
    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(3, 3, &zk));  // row 3 is not in use
}

// Follows one row from missing pictures to a complete cache folder, then a change of gender, an
// installed folder and a name that is refused.
TEST_F(NetPuppetTest, ACustomPuppetIsShownOnceItsPicturesAreComplete) {
    SetNetPlayerPuppet(2, "ZK Bob");
    SetNetPlayerPuppetId(2, 1, 4242);
    // The lookup joins the puppet's name, the side and the id: for seat 3 the side is "Across" and
    // the id is the 4242 stored at index 1.
    const std::filesystem::path folder = cache_ / "ZK Bob" / "Across" / "ZK 4242";
    WriteBytes(folder / "5002.jpg", SolidJpeg(4, 4, Rgb{1, 2, 3}));
    bool zk = false;
    // Without "6000.jpg" the cached folder is not used: the substitute is shown.
    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_TRUE(zk);
    EXPECT_EQ(players_->PlugInFileOfSeat(3), "plaShadow4zk.dll");
    EXPECT_EQ(gNetPlayers[2].puppetMissing, 1);

    WriteBytes(folder / "6000.jpg", SolidJpeg(4, 4, Rgb{1, 2, 3}));
    EXPECT_TRUE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_EQ(players_->PlugInFileOfSeat(3), folder.string());
    // Held as a reference, so that the later checks see what further calls put in the seat.
    const PuppetRecord& r = players_->PuppetOfSeat(3);
    EXPECT_EQ(r.zkPuppet, 1);
    EXPECT_EQ(r.displayName, "Bob");
    ASSERT_NE(r.module, nullptr);
    // The cached folder holds only pictures, so this string shows which plug-in was borrowed for
    // the player's gender.
    EXPECT_EQ(r.module->LoadString(50501, 255), "Mumkin Guy");
    EXPECT_EQ(r.basePicture.Width(), 4);

    // The same folder again: reloaded only when the player's gender changed.
    const ResourceModule* module = r.module.get();
    EXPECT_TRUE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_EQ(r.module.get(), module);
    SetNetPlayerGender(2, 1);
    EXPECT_TRUE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_EQ(r.module->LoadString(50501, 255), "Mumkin Gal");

    // An installed folder of the name is taken before the cache.
    std::filesystem::create_directories(program_ / "Plug Ins" / "ZK Bob");
    EXPECT_TRUE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_EQ(players_->PlugInFileOfSeat(3), "Plug Ins/ZK Bob");

    // A name that is a path never reaches the cache or the program folder.
    SetNetPlayerPuppet(2, "../ZK Bob");
    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_EQ(players_->PlugInFileOfSeat(3), "plaShadow4zk.dll");
}

// With the substitute's file gone, two failed calls must open one error box between them, naming
// the file. The seat must not be left empty, and the row is still marked as missing its puppet.
TEST_F(NetPuppetTest, AMissingSubstituteIsToldOnceAndAnotherPuppetKeepsTheSeat) {
    std::filesystem::remove(program_ / "plaShadow4zk.dll");
    SetNetPlayerPuppet(2, "ZK Nowhere");
    ErrorBoxes boxes;
    bool zk = false;
    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    EXPECT_FALSE(Manager().ChangePuppetPlugInByNetPlayer(3, 2, &zk));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("plaShadow4zk.dll"), std::string::npos);
    EXPECT_NE(players_->PlugInFileOfSeat(3), "plaShadow4zk.dll");
    EXPECT_FALSE(players_->PlugInFileOfSeat(3).empty());
    EXPECT_EQ(gNetPlayers[2].puppetMissing, 1);
}

TEST_F(PlugInManagerTest, LocationsBySpacedNameOrDisplayName) {
    BuildLocation(TableLocation(), program_, "locTest_Table.dll");
    // A copy with another display name. Its file name, locHall.dll, does not fit "the grand hall",
    // so only the display name can lead to it.
    LocationSource other = TableLocation();
    other.strings[50501] = "The Grand Hall";
    BuildLocation(other, program_, "locHall.dll");
    WindowImage window;
    // Done before the first Manager() call, which otherwise would build the manager without a
    // location form.
    location_.emplace(program_);
    location_->SetPresenter(&window);
    ASSERT_EQ(location_->LoadLocation("locTest_Table.dll"), 0);

    Manager().SelectLocation("the grand hall");
    EXPECT_EQ(location_->GetLocationFile(), "locHall.dll");
    EXPECT_EQ(host_.menus, 1);
    Manager().SelectLocation("Test Table");
    EXPECT_EQ(location_->GetLocationFile(), "locTest_Table.dll");
    // An unknown name keeps the current location and, as the count of 2 below shows, does not
    // update the menu.
    Manager().SelectLocation("Nowhere");
    EXPECT_EQ(location_->GetLocationFile(), "locTest_Table.dll");
    EXPECT_EQ(host_.menus, 2);
    EXPECT_TRUE(host_.announced.empty());  // not hosting a network game
    EXPECT_FALSE(window.shown.empty());
}

}  // namespace
}  // namespace pallow
