// The game-over banner drawn by the real table stage from the program's own resources.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ResourceModule.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "table/TableTestSupport.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"
#include "table/sequencer/SequencerBindings.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::ErrorBoxes;
using testing::FreshFolder;
using testing::LocationSource;
using testing::TableLocation;
using testing::WindowImage;
namespace tf = testing::table_fixture;

constexpr int kTableWidth = 618;
constexpr int kTableHeight = 420;
constexpr int kBannerTop = 200;
constexpr int kRestoredBelow = 20;

class GameOverBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        // The fixture table at the main window's size, with a trick and piles under the banner.
        LocationSource source = TableLocation();
        source.bitmaps[127] = Picture24(kTableWidth, kTableHeight, tf::kBackground);
        // Trick cards and a pile across the banner's lower edge, one card under it, one away.
        const int trick[5][2] = {{}, {300, 288}, {210, 230}, {400, 296}, {560, 300}};
        for (int p = 1; p <= 4; ++p)
            source.SetRect(510 + 3 * (p - 1), trick[p][0], trick[p][1], trick[p][0], trick[p][1]);
        source.SetRect(527, 240, 292, 240, 292);
        const auto folder = FreshFolder("banner");
        BuildLocation(source, folder, "locBanner.dll");
        location_.emplace(folder);
        location_->SetPresenter(&window_);
        ASSERT_EQ(location_->LoadLocation("locBanner.dll"), 0);
        for (Seat seat = 1; seat <= 4; ++seat) gTricks[0][seat] = static_cast<Card>(seat * 5);
        gTricksWon[1] = 2;
        gTricksWon[4] = 1;
        location_->ComposeTable();
        table_ = location_->BackBuffer();
    }
    std::optional<LocationForm> location_;
    WindowImage window_;
    Picture24 table_;
};

TEST_F(GameOverBannerTest, EveryFrameLiesOverTheTableAndTheTableStaysWholeAroundIt) {
    LocationSequencerStage stage(*location_);
    ErrorBoxes boxes;
    std::set<std::string> frames;
    for (int id : {300, 301, 302, 303, 350, 351, 352}) {
        const auto picture = ProgramResources().LoadBitmap(static_cast<std::uint32_t>(id));
        ASSERT_TRUE(picture.has_value()) << "bitmap " << id;
        ASSERT_TRUE(ProgramResources().LoadBitmap(static_cast<std::uint32_t>(id + 25)).has_value())
            << "mask " << id + 25;
        window_.shown.clear();
        stage.ShowGameOverBanner(static_cast<std::int16_t>(id));
        const int left = (kTableWidth - picture->width) / 2;
        const Rect banner{left, kBannerTop, left + picture->width, kBannerTop + picture->height};
        const Rect area{banner.left, banner.top, banner.right, banner.bottom + kRestoredBelow};
        const Picture24& shown = location_->BackBuffer();
        // The banner covers most of its rectangle, and each frame is a picture of its own.
        EXPECT_GT(PixelsDifferingInside(shown, table_, banner),
                  picture->width * picture->height / 2)
            << id;
        std::string pixels;
        for (int y = banner.top; y < banner.bottom; ++y)
            for (int x = banner.left; x < banner.right; ++x) {
                const Rgb c = shown.PixelAt(x, y);
                pixels += {static_cast<char>(c.red), static_cast<char>(c.green),
                           static_cast<char>(c.blue)};
            }
        EXPECT_TRUE(frames.insert(pixels).second) << "frame " << id << " repeats another";
        // Below it the table as it stands (trick cards and piles), and nothing changes outside.
        EXPECT_EQ(PixelsDifferingInside(shown, table_,
                                        Rect{area.left, banner.bottom, area.right, area.bottom}),
                  0)
            << id;
        EXPECT_EQ(PixelsDifferingInside(shown, table_, Rect{0, 0, kTableWidth, kBannerTop}), 0);
        EXPECT_EQ(PixelsDifferingInside(shown, table_, Rect{0, kBannerTop, left, kTableHeight}), 0);
        EXPECT_EQ(PixelsDifferingInside(shown, table_,
                                        Rect{area.right, kBannerTop, kTableWidth, kTableHeight}),
                  0);
        ASSERT_EQ(window_.shown.size(), 1u);
        EXPECT_EQ(window_.shown[0], area);
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    // The table drawn again has no trace of the banner.
    location_->ComposeTable();
    EXPECT_EQ(PixelsDifferingInside(location_->BackBuffer(), table_, table_.Bounds()), 0);
}

TEST_F(GameOverBannerTest, AMissingBannerIsAnErrorSaidOnceNotASilentSkip) {
    LocationSequencerStage stage(*location_);
    // Resources without the banner: the location's own.
    stage.SetProgramResources([this] { return location_->SoundModule(); });
    ErrorBoxes boxes;
    stage.ShowGameOverBanner(301);
    stage.ShowGameOverBanner(302);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "The game-over banner (bitmap 301 and its mask 326) is missing from the program's "
              "resources.");
    EXPECT_EQ(PixelsDifferingInside(location_->BackBuffer(), table_, table_.Bounds()), 0);
}

}  // namespace
}  // namespace pallow
