/*
 * Checks how LocationForm finds, loads, switches and unloads location plug-ins, using real
 * libraries compiled into a fresh folder for each test. A test usually edits a LocationSource,
 * builds it, points a form at the folder, loads the file by name and then looks at the menus, the
 * pixels of the scene or the rectangles. Program strings, the first-load flag and the game state
 * are global, so the fixture resets the last two and ProgramStringTable puts the strings back when
 * it goes out of scope.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/StringSource.h"
#include "table/TableTestSupport.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/SoundEffects.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::ErrorBoxes;
using testing::FreshFolder;
using testing::LocationSource;
using testing::TableLocation;
using testing::WindowImage;
namespace tf = testing::table_fixture;

// The program's own string table, as the tests need it.
class ProgramStringTable : public StringSource {
  public:
    // Installs itself as the program's strings and remembers what was there, so instances must be
    // destroyed in reverse order of creation. Scoped locals do that, and the rectangle test nests
    // two of them.
    explicit ProgramStringTable(std::map<std::uint32_t, std::string> strings)
        : strings_(std::move(strings)) {
        previous_ = ProgramStrings();
        SetProgramStrings(this);
    }
    ~ProgramStringTable() override { SetProgramStrings(previous_); }
    // The length limit is ignored, and an id not in the map gives nullopt rather than an empty
    // string.
    std::optional<std::string> LoadString(std::uint32_t id, std::size_t) const override {
        const auto it = strings_.find(id);
        if (it == strings_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::uint32_t, std::string> strings_;
    const StringSource* previous_ = nullptr;
};

class LocationPlugInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = FreshFolder("program");
        // Marks the next scene load as the first one, the one that sizes the window; without the
        // reset the result would depend on which tests ran before.
        gFirstSceneLoad = 1;
        ResetGameState();
    }
    std::filesystem::path folder_;
};

TEST_F(LocationPlugInTest, ListsOnlyLocationFilesOfTheProgramFolder) {
    LocationSource source = TableLocation();
    BuildLocation(source, folder_, "locTest_Table.dll");
    BuildLocation(source, folder_, "LOCSecond.DLL");
    std::ofstream(folder_ / "locNotes.txt") << "not a plug-in";
    std::ofstream(folder_ / "plaSomebody.dll") << "a puppet";
    // A folder with a fitting name must be left out too. The upper-case file above shows that the
    // case of prefix and extension does not matter.
    std::filesystem::create_directories(folder_ / "locFolder.dll");
    EXPECT_EQ(ListLocationFiles(folder_),
              (std::vector<std::string>{"LOCSecond.DLL", "locTest_Table.dll"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(ListLocationFiles(folder_ / "missing").empty());
}

TEST_F(LocationPlugInTest, LoadsDescriptionViewsMenusAndNames) {
    LocationSource source = TableLocation();
    BuildLocation(source, folder_, "locTest_Table.dll");
    // The first library is already built, so only the second lacks a display name.
    source.strings.erase(50501);
    BuildLocation(source, folder_, "locOld_Town.dll");

    WindowImage window;
    LocationForm form(folder_);
    form.SetPresenter(&window);
    ASSERT_EQ(form.LoadLocation("locTest_Table.dll"), 0);
    EXPECT_TRUE(form.IsLocationLoaded());
    EXPECT_NE(form.SoundModule(), nullptr);
    EXPECT_EQ(LocationSoundModule(), form.SoundModule());
    EXPECT_EQ(form.Description, "A tiny table for tests.");
    EXPECT_EQ(form.GetLocationFile(), "locTest_Table.dll");
    EXPECT_EQ(form.GetLocationName(), "Test Table");
    EXPECT_EQ(window.width, tf::kWidth);

    // One view: its caption, no "Random".
    EXPECT_EQ(form.CountViews(), 151);
    ASSERT_EQ(form.ViewMenu().items.size(), 1u);
    EXPECT_EQ(form.ViewMenu().items[0].caption, "Daylight");
    EXPECT_TRUE(form.ViewMenu().items[0].checked);
    EXPECT_TRUE(form.ViewMenu().enabled);
    // The view is laid on the background at rectangle 529.
    EXPECT_EQ(form.Background().PixelAt(110, 0), tf::kView);
    // The view is 100 x 30 at (110, 0). This pixel lies just left of it, and (209, 29) below is
    // its last one.
    EXPECT_EQ(form.Background().PixelAt(109, 0), tf::kBackground);
    EXPECT_EQ(form.BackBuffer().PixelAt(209, 29), tf::kView);

    form.BuildLocationMenu();
    const auto& items = form.LocationMenu().items;
    ASSERT_EQ(items.size(), 2u);
    // The menu keeps the underscore of the file name, whereas GetLocationName gives "Old Town"
    // once that location is loaded.
    EXPECT_EQ(items[0].caption, "Old_Town");  // no string 50501: made from the file name
    EXPECT_EQ(items[1].caption, "Test Table");
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].checked);

    form.UnloadLocation();
    EXPECT_EQ(LocationSoundModule(), nullptr);
    ASSERT_EQ(form.LoadLocation("locOld_Town.dll"), 0);
    EXPECT_EQ(form.GetLocationName(), "Old Town");
    form.CheckLocationMenu();
    EXPECT_TRUE(form.LocationMenu().items[0].checked);
    EXPECT_FALSE(form.LocationMenu().items[1].checked);
    EXPECT_EQ(window.widthSettings, 1);  // only the first scene load sizes the window
}

TEST_F(LocationPlugInTest, ChosenViewIsKeptInRangeAndRandomDrawsEachLoad) {
    LocationSource source = TableLocation();
    source.strings.erase(151);
    // The red value carries the view's id, 51 for view 151 up to 55 for view 155, so one pixel
    // tells which view was drawn.
    for (int id = 151; id <= 155; ++id)
        source.bitmaps[id] = Picture24(100, 30, Rgb{static_cast<std::uint8_t>(id - 100), 0, 0});
    BuildLocation(source, folder_, "locViews.dll");
    source.bitmaps.erase(151);  // 152.. without 151 are no views at all
    BuildLocation(source, folder_, "locNoViews.dll");

    LocationForm form(folder_);
    // A stored view outside 151..155 becomes the first; random (-1) stays random.
    const std::pair<std::int16_t, std::int16_t> clamps[] = {{160, 151}, {156, 151}, {155, 155},
                                                            {152, 152}, {151, 151}, {150, 151},
                                                            {0, 151},   {-5, 151},  {-1, -1}};
    for (const auto& [stored, kept] : clamps) {
        // Must be set before loading, since LoadLocation is what brings the stored value into
        // range; each round unloads so that the next one loads afresh.
        form.ChosenView = stored;
        ASSERT_EQ(form.LoadLocation("locViews.dll"), 0);
        EXPECT_EQ(form.ChosenView, kept) << "stored " << stored;
        form.UnloadLocation();
    }
    form.ChosenView = 160;
    ASSERT_EQ(form.LoadLocation("locViews.dll"), 0);
    EXPECT_EQ(form.ChosenView, 151);
    const auto& items = form.ViewMenu().items;
    // Five views and, as there is more than one, a final "Random" entry with id -1. No string 151
    // exists here, so the captions are made from the ids.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].caption, "View 151");
    EXPECT_EQ(items[4].caption, "View 155");
    EXPECT_EQ(items[5].caption, "Random");
    EXPECT_EQ(items[5].id, -1);

    // Item 3 is view 154; the click redraws the scene at once, hence red 54 in the background.
    form.ViewMenuClick(items[3]);
    EXPECT_EQ(form.ChosenView, 154);
    EXPECT_EQ(form.Background().PixelAt(120, 10), (Rgb{54, 0, 0}));
    EXPECT_TRUE(form.ViewMenu().items[3].checked);
    // An item whose id is not on the menu changes nothing.
    form.ViewMenuClick(MenuItemModel{"not ours", false, true, 199});
    EXPECT_EQ(form.ChosenView, 154);

    form.ViewMenuClick(form.ViewMenu().items[5]);
    EXPECT_EQ(form.ChosenView, -1);
    EXPECT_TRUE(form.ViewMenu().items[5].checked);
    // A fixed seed makes the draws repeatable. With five equally likely views, 40 loads would miss
    // one less than once in a thousand seeds.
    SeedRandom(7);
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        form.ReloadScene();
        // Adding 100 to the red value gives back the view's id.
        drawn.insert(form.Background().PixelAt(120, 10).red + 100);
    }
    EXPECT_EQ(drawn, (std::set<int>{151, 152, 153, 154, 155}));

    // A stored random choice stays random; a location without views takes 0 and an empty,
    // disabled menu, and its background has no view.
    form.UnloadLocation();
    ASSERT_EQ(form.LoadLocation("locViews.dll"), 0);
    EXPECT_EQ(form.ChosenView, -1);
    form.UnloadLocation();
    ASSERT_EQ(form.LoadLocation("locNoViews.dll"), 0);
    EXPECT_EQ(form.ChosenView, 0);
    // The result is a view id, not a number of views: 151 for the single view of the earlier test,
    // -1 for none.
    EXPECT_EQ(form.CountViews(), -1);
    EXPECT_TRUE(form.ViewMenu().items.empty());
    EXPECT_FALSE(form.ViewMenu().enabled);
    EXPECT_EQ(form.Background().PixelAt(120, 10), tf::kBackground);
}

TEST_F(LocationPlugInTest, FilesNotListedOrNotLoadableFailWithTheMessage) {
    BuildLocation(TableLocation(), folder_, "locTest_Table.dll");
    std::ofstream(folder_ / "locBroken.dll") << "MZ but nothing more";
    // This location is sound and could be loaded by path, so its failure below shows that only
    // files listed in the form's own folder are accepted.
    const std::filesystem::path elsewhere = FreshFolder("elsewhere");
    BuildLocation(TableLocation(), elsewhere, "locAway.dll");

    ErrorBoxes boxes;
    LocationForm form(folder_);
    for (const std::string& name :
         std::vector<std::string>{"locBroken.dll", "locMissing.dll", "../elsewhere/locAway.dll",
                                  (elsewhere / "locAway.dll").string(), ""}) {
        // Emptied each round, so that the size check proves exactly one message per failed load.
        boxes.texts.clear();
        // Starts from a non-zero view to show that a failed load resets it to 0.
        form.ChosenView = 152;
        EXPECT_EQ(form.LoadLocation(name), 1) << name;
        EXPECT_FALSE(form.IsLocationLoaded());
        EXPECT_EQ(form.SoundModule(), nullptr);
        EXPECT_EQ(form.ChosenView, 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        // The name in the message is cut to 100 characters like the stored one, which matters for
        // the absolute path, as it may be longer.
        EXPECT_EQ(boxes.texts[0], "Error loading location plugin " + name.substr(0, 100) +
                                      ". (current directory is " + folder_.string() + ")");
    }
    // A name longer than the file field is cut to 100 characters.
    EXPECT_EQ(form.LoadLocation(std::string(150, 'x')), 1);
    EXPECT_EQ(form.GetLocationFile(), std::string(100, 'x'));
    // The name is matched without regard to case, and the form then keeps the spelling of the file
    // on disk.
    EXPECT_EQ(form.LoadLocation("LOCTEST_TABLE.DLL"), 0);
    EXPECT_EQ(form.GetLocationFile(), "locTest_Table.dll");
}

// The name is passed by reference and replaced by the file to use. The order is the name itself,
// then the fallback if there is one, then the first file of the folder.
TEST_F(LocationPlugInTest, VerifyingTheFileFallsBackThenGivesUp) {
    BuildLocation(TableLocation(), folder_, "locB.dll");
    BuildLocation(TableLocation(), folder_, "locA.dll");
    LocationForm form(folder_);
    std::string name = "locB.dll";
    EXPECT_TRUE(form.VerifyLocationFile(name, nullptr));
    EXPECT_EQ(name, "locB.dll");
    const std::string fallback = "locB.dll";
    name = "locGone.dll";
    EXPECT_TRUE(form.VerifyLocationFile(name, &fallback));
    EXPECT_EQ(name, "locB.dll");
    const std::string missingFallback = "locAlsoGone.dll";
    name = "locGone.dll";
    EXPECT_TRUE(form.VerifyLocationFile(name, &missingFallback));
    // Both names are missing, so the first listed file is taken: locA.dll, although locB.dll was
    // built earlier.
    EXPECT_EQ(name, "locA.dll");

    ErrorBoxes boxes;
    LocationForm empty(FreshFolder("empty"));
    name = "locGone.dll";
    // With no location in the folder there is nothing to fall back on, so the call returns false
    // and shows one message.
    EXPECT_FALSE(empty.VerifyLocationFile(name, nullptr));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "The location plugin \"locGone.dll\" could not be found.  Please make sure it "
              "exists in the installation folder, and try to start Zorrin's Pallow again.");
}

TEST_F(LocationPlugInTest, RectanglesComeFromTheLocationThenTheProgram) {
    LocationSource source = TableLocation();
    // Id 8000 is in both tables and the location's text must win. 8001 has one number too few,
    // 8002 is only in the program's table, 8003 is no rectangle at all, and 9999 is in neither.
    source.strings[8000] = "1,2,3,4";
    source.strings[8001] = "1,2,3";
    BuildLocation(source, folder_, "locTest_Table.dll");
    ProgramStringTable program({{8000, "50,60,70,80"}, {8002, "5,6,7,8"}, {8003, "bad"}});
    ErrorBoxes boxes;
    LocationForm form(folder_);
    ASSERT_EQ(form.LoadLocation("locTest_Table.dll"), 0);

    // The text gives top, left, bottom, right and Rect takes left, top, right, bottom, so
    // "1,2,3,4" becomes {2, 1, 4, 3}.
    EXPECT_EQ(form.GetLocationRect(8000), (Rect{2, 1, 4, 3}));
    EXPECT_EQ(form.GetLocationRect(8002), (Rect{6, 5, 8, 7}));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_THROW(form.GetLocationRect(8001), LocationError);
    EXPECT_THROW(form.GetLocationRect(8003), LocationError);
    EXPECT_TRUE(boxes.texts.empty());  // a bad text fails without the message
    // An id found in neither table both throws and shows the message.
    EXPECT_THROW(form.GetLocationRect(9999), LocationError);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Error loading location rectangle id 9999.");

    // Without a location only the program's rectangles remain.
    form.UnloadLocation();
    EXPECT_EQ(form.GetLocationRect(8000), (Rect{60, 50, 80, 70}));

    // Another location, or other program strings, give their own: none read before is kept.
    source.strings[8000] = "9,8,7,6";
    BuildLocation(source, folder_, "locOther.dll");
    // locOther.dll was built after the form was created, so the list of files is read again before
    // loading it.
    form.RefreshLocationFiles();
    ASSERT_EQ(form.LoadLocation("locOther.dll"), 0);
    // Right is less than left here, and the rectangle comes back as written, not put in order.
    EXPECT_EQ(form.GetLocationRect(8000), (Rect{8, 9, 6, 7}));
    {
        // Replaces the outer table until the closing brace; its destructor then brings the outer
        // one back, which the last check relies on.
        ProgramStringTable other({{8002, "1,1,2,2"}});
        EXPECT_EQ(form.GetLocationRect(8002), (Rect{1, 1, 2, 2}));
    }
    EXPECT_EQ(form.GetLocationRect(8002), (Rect{6, 5, 8, 7}));
}

TEST_F(LocationPlugInTest, MissingBitmapsAbandonTheStep) {
    LocationSource source = TableLocation();
    source.bitmaps.erase(127);
    BuildLocation(source, folder_, "locNoBackground.dll");
    source = TableLocation();
    source.masks.erase(130);
    BuildLocation(source, folder_, "locNoMask.dll");

    LocationForm form(folder_);
    // Loading draws the scene, so a missing background already throws here. The load was left half
    // done, hence the unload before the next one.
    EXPECT_THROW(form.LoadLocation("locNoBackground.dll"), LocationError);
    form.UnloadLocation();
    ASSERT_EQ(form.LoadLocation("locNoMask.dll"), 0);
    // The mask is first needed when a sprite is drawn, so this location loads and only drawing a
    // card throws.
    EXPECT_THROW(form.DrawCard(3, 0, 0), LocationError);
}

TEST_F(LocationPlugInTest, MenuClicksSwitchThroughTheSwitcher) {
    BuildLocation(TableLocation(), folder_, "locA.dll");
    BuildLocation(TableLocation(), folder_, "locB.dll");
    struct Recorder : LocationSwitcher {
        std::vector<std::string> files;
        // Only notes the file and loads nothing, so the form stays on locA.dll through all the
        // clicks below. The recorder is declared before the form and so outlives it.
        void SwitchLocation(const std::string& file) override { files.push_back(file); }
    } recorder;
    LocationForm form(folder_);
    ASSERT_EQ(form.LoadLocation("locA.dll"), 0);
    form.BuildLocationMenu();
    form.SetLocationSwitcher(&recorder);
    form.LocationMenuClick(form.LocationMenu().items[0]);  // the current one: nothing
    form.LocationMenuClick(form.LocationMenu().items[1]);
    // An item with an id the menu does not have is ignored, so one file is recorded for three
    // clicks.
    form.LocationMenuClick(MenuItemModel{"stale", false, true, 7});
    EXPECT_EQ(recorder.files, (std::vector<std::string>{"locB.dll"}));

    // Without a plug-in manager the form switches itself.
    form.SetLocationSwitcher(nullptr);
    // The same click that was only passed on before now loads the file, and the check mark moves
    // with it.
    form.LocationMenuClick(form.LocationMenu().items[1]);
    EXPECT_EQ(form.GetLocationFile(), "locB.dll");
    EXPECT_TRUE(form.LocationMenu().items[1].checked);
}

}  // namespace
}  // namespace pallow
