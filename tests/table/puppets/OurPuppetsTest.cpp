// The picture puppets and the shadow of our own program folder, as the table loads and draws them.

#include <gtest/gtest.h>

#include <filesystem>

#include "net/NetPlayers.h"
#include "platform/PeFormat.h"
#include "platform/ResourceModule.h"
#include "prefs/PlugInSettings.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/PlugIns.h"
#include "table/TableTestSupport.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/LocationRect.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::FreshFolder;
using testing::TableLocation;
using testing::WindowImage;

const std::filesystem::path kProgram = PALLOW_PROGRAM_DIR;

TEST(OurPuppetsTest, ThePicturePuppetsHaveAFacePlaceInEveryViewAndTheShadowIsNeverOffered) {
    struct Expected {
        const char* file;
        const char* name;
        const char* gender;
    };
    for (const Expected& e : {Expected{"plaMumkin_Guy.dll", "Mumkin Guy", "male"},
                              Expected{"plaMumkin_Gal.dll", "Mumkin Gal", "female"}}) {
        SCOPED_TRACE(e.file);
        std::string error;
        const auto module = ResourceModule::OpenFile(kProgram / e.file, error);
        ASSERT_NE(module, nullptr) << error;
        EXPECT_EQ(module->LoadString(50501, 255), e.name);
        EXPECT_EQ(module->LoadString(50510, 255), e.gender);
        const auto colour = module->LoadString(36600, 255);
        ASSERT_TRUE(colour.has_value());
        // The colour string must hold three decimal numbers with commas between them. sscanf
        // returns how many it filled, so a string such as "10,20" would give 2 and fail here.
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(std::sscanf(colour->c_str(), "%d,%d,%d", &r, &g, &b), 3);
        // Offsets 0, 2 and 4 belong to seats 2, 3 and 4, so at offset 2 the base picture is 5002
        // and both the face place and its mask are 6602.
        for (int offset : {0, 2, 4}) {
            const auto place = ParseLocationRect(module->LoadString(6600 + offset, 255).value());
            // A missing place string makes value() throw, which fails the test; a string that
            // doesn't parse is stopped by the ASSERT below, before anything is dereferenced.
            const auto base = module->LoadBitmapLayout(5000 + offset);
            const auto mask = module->LoadBitmap(6600 + offset);
            ASSERT_TRUE(place && base && mask);
            EXPECT_EQ(mask->bitsPerPixel, 8);
            EXPECT_EQ(mask->width, place->Width());
            EXPECT_EQ(mask->height, place->Height());
            // The place is measured in the base picture's own pixels, so it may not reach past
            // that picture's edges. The extra parentheses keep the commas in the braces from
            // splitting the macro's argument.
            EXPECT_TRUE((Rect{0, 0, base->width, base->height}.Contains(*place)));
        }
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(kProgram / kSubstitutePuppetFile));
    // Without this flag an empty list would pass, since the loop would have nothing to compare.
    bool mumkinsOffered = false;
    for (const InstalledPuppet& p : ListInstalledPuppets(kProgram)) {
        EXPECT_NE(p.file, kSubstitutePuppetFile);
        mumkinsOffered = mumkinsOffered || p.file == "plaMumkin_Gal.dll";
    }
    EXPECT_TRUE(mumkinsOffered);
}

// A network game whose three other players are humans with picture puppets.
class PicturePuppetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        ResetNetPlayerTable();
        SeedRandom(3);
        program_ = FreshFolder("program");
        BuildLocation(TableLocation(), program_, "locTable.dll");
        location_.emplace(program_);
        location_->SetPresenter(&window_);
        ASSERT_EQ(location_->LoadLocation("locTable.dll"), 0);
        players_.emplace(PuppetFolders(kProgram, FreshFolder("cache")));
        gGameMode = kNetworkMode;
        gNetPlayerCount = 4;
        // Row r sits in seat r + 1 and gets the same number as its player id, so seat 2 is row 1
        // with id 2.
        for (int row = 0; row < 4; ++row) SetNetPlayerId(row, row + 1);
        gShowCustomPuppets = 1;
        ASSERT_EQ(players_->LoadSeatPuppet(2, "plaMumkin_Guy.dll"), 0);
        // The two forms point at each other, and both must exist before they are joined.
        players_->SetLocation(&*location_);
        location_->SetPuppetLayers(&*players_);
        players_->ClearFaceCache();
        // The slot is reserved by player id, not by seat. It has to come before StoreSeatFace,
        // which drops a picture whose player has no slot.
        players_->ReserveFaceSlot(2);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, players_ before location_, so the location must
        // let go of its pointer first.
        location_->SetPuppetLayers(nullptr);
        gShowCustomPuppets = 1;
    }

    Rgb Shown(int x, int y) { return window_.window.PixelAt(x, y); }

    std::filesystem::path program_;
    WindowImage window_;
    std::optional<LocationForm> location_;
    std::optional<PlayersForm> players_;
};

TEST_F(PicturePuppetTest, ThePictureShowsThroughTheOvalAndStaysWholeUnderAnExpression) {
    const Rgb red{220, 10, 10};
    players_->StoreSeatFace(2, Picture24(64, 80, red));
    ASSERT_TRUE(players_->IsMumkinSeat(2));
    location_->ComposeTable();
    const Rect face = players_->FaceRect(2);
    const int cx = (face.left + face.right) / 2;
    const int cy = (face.top + face.bottom) / 2;
    EXPECT_EQ(Shown(cx, cy), red);
    // The oval leaves the place's corners to the puppet's own picture.
    EXPECT_NE(Shown(face.left, face.top), red);

    // Two points are read for each expression, the centre and one 12 pixels above the lower edge,
    // so an expression layer drawn over part of the picture would show.
    for (std::uint8_t expression : {1, 2}) {
        players_->SetExpression(2, expression);
        EXPECT_EQ(Shown(cx, cy), red) << "expression " << int(expression);
        EXPECT_EQ(Shown(cx, face.bottom - 12), red) << "expression " << int(expression);
    }
    // A talking puppet shows its own face; with the custom puppets turned off there is none.
    players_->SetExpression(2, 0);
    // Setting the flag draws nothing by itself; the SetExpression call that follows brings the
    // window up to date before the pixel is read.
    players_->PuppetOfSeat(2).talking = 1;
    players_->SetExpression(2, 0);
    EXPECT_NE(Shown(cx, cy), red);
    // The talking flag is cleared first, so that the setting alone accounts for the missing
    // picture below.
    players_->PuppetOfSeat(2).talking = 0;
    gShowCustomPuppets = 0;
    players_->SetExpression(2, 0);
    EXPECT_NE(Shown(cx, cy), red);
}

}  // namespace
}  // namespace pallow
