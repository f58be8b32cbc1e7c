#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "platform/ResourceModule.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "table/TableTestSupport.h"
#include "table/scene/DibPictures.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::FreshFolder;
using testing::LocationSource;
using testing::TableLocation;
using testing::WindowImage;
namespace tf = testing::table_fixture;

constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 160;

DibImage ProgramBitmap(int id) {
    const auto dib = ProgramResources().LoadBitmap(static_cast<std::uint32_t>(id));
    EXPECT_TRUE(dib.has_value()) << "bitmap " << id;
    return dib.value_or(DibImage{});
}

// A background whose every pixel differs from its neighbours, so a misplaced copy shows.
Picture24 Gradient(int width, int height) {
    Picture24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y,
                             Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                 static_cast<std::uint8_t>(x * 7 + y * 3)});
    return picture;
}

class HiddenPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        gFirstSceneLoad = 1;
        gHiddenPicture = 0;
        folder_ = FreshFolder("hidden_picture");
    }
    void TearDown() override { gHiddenPicture = 0; }

    std::filesystem::path folder_;
};

// The program's own picture is a 24-bit bitmap with an 8-bit mask of the same size whose grey
// palette gives opacity: clear at the corners, solid in the middle, soft along the edges.
TEST_F(HiddenPictureTest, TheProgramShipsThePictureWithASoftEdgedMask) {
    const DibImage picture = ProgramBitmap(30000);
    const DibImage mask = ProgramBitmap(30001);
    EXPECT_EQ(picture.bitsPerPixel, 24);
    ASSERT_EQ(mask.bitsPerPixel, 8);
    ASSERT_EQ(picture.width, kPictureWidth);
    ASSERT_EQ(picture.height, kPictureHeight);
    ASSERT_EQ(mask.width, picture.width);
    ASSERT_EQ(mask.height, picture.height);

    const MaskPicture m = MaskFromDib(mask);
    for (int i : {0, 1, 128, 254, 255})
        EXPECT_EQ(m.Palette()[static_cast<std::size_t>(i)],
                  (Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                       static_cast<std::uint8_t>(i)}))
            << "palette entry " << i;
    const int w = m.Width();
    const int h = m.Height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(m.IndexAt(x, y), 255) << x << "," << y;
    EXPECT_EQ(m.IndexAt(w / 2, h / 2), 0);
    // Inward from each corner the mask steps from clear to solid through greys, never back.
    for (auto [x0, y0, dx, dy] :
         {std::array{0, 0, 1, 1}, {w - 1, 0, -1, 1}, {0, h - 1, 1, -1}, {w - 1, h - 1, -1, -1}}) {
        int partial = 0;
        int last = 255;
        for (int i = 0; i < h / 4; ++i) {
            const int index = m.IndexAt(x0 + i * dx, y0 + i * dy);
            if (index > 0 && index < 255) ++partial;
            EXPECT_LE(index, last) << x0 << "," << y0 << " step " << i;
            last = index;
        }
        EXPECT_GE(partial, 1) << x0 << "," << y0;
        EXPECT_EQ(last, 0) << x0 << "," << y0;
    }
}

// Loading the scene with the hidden picture set lays the program's picture through its mask,
// centred by halves truncated toward zero, on both layers; clearing it and loading again gives
// the plain scene back.
TEST_F(HiddenPictureTest, SceneLoadsLayItCentredOnBothLayers) {
    struct Case {
        int width, height;  // of the location's background
        int left, top;      // where the picture's top-left corner lands
    };
    const Case cases[] = {
        {321, 241, 40, 40},    // odd halves are truncated, not rounded up
        {618, 420, 189, 130},  // the program's own table size
        {101, 81, -70, -40},   // larger than the scene: only what falls on it is drawn
    };
    const Picture24 picture = Picture24FromDib(ProgramBitmap(30000));
    const MaskPicture mask = MaskFromDib(ProgramBitmap(30001));
    ASSERT_EQ(picture.Width(), kPictureWidth);
    ASSERT_EQ(picture.Height(), kPictureHeight);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        LocationSource source = TableLocation();
        source.bitmaps[127] = Gradient(c.width, c.height);
        const std::string file = "locHidden" + std::to_string(c.width) + ".dll";
        BuildLocation(source, folder_, file);
        WindowImage window;
        LocationForm form(folder_);
        form.SetPresenter(&window);
        ASSERT_EQ(form.LoadLocation(file), 0);
        const Picture24 plain = form.Background();
        ASSERT_EQ(plain.Width(), c.width);

        gHiddenPicture = 1;
        form.LoadScene();
        Picture24 expected = plain;
        CompositeSprite(expected, expected.Bounds(), picture, mask, true,
                        {c.left, c.top, c.left + kPictureWidth, c.top + kPictureHeight},
                        picture.Bounds());
        EXPECT_TRUE(SamePixels(form.Background(), expected));
        EXPECT_TRUE(SamePixels(form.BackBuffer(), expected));
        EXPECT_NE(form.Background().PixelAt(c.width / 2, c.height / 2),
                  plain.PixelAt(c.width / 2, c.height / 2));
        if (c.left > 0) {
            // The scene's corner, and the picture's clear corner, are left as they were.
            EXPECT_EQ(form.Background().PixelAt(0, 0), plain.PixelAt(0, 0));
            EXPECT_EQ(form.Background().PixelAt(c.left, c.top), plain.PixelAt(c.left, c.top));
            EXPECT_EQ(form.Background().PixelAt(c.left - 1, c.top + kPictureHeight / 2),
                      plain.PixelAt(c.left - 1, c.top + kPictureHeight / 2));
        }

        gHiddenPicture = 0;
        form.LoadScene();
        EXPECT_TRUE(SamePixels(form.Background(), plain));
        EXPECT_TRUE(SamePixels(form.BackBuffer(), plain));
    }
}

}  // namespace
}  // namespace pallow
