#include <gtest/gtest.h>

#include "table/scene/LocationRect.h"
#include "table/scene/Scene.h"

namespace pallow {
namespace {

// A one-row sheet of `width` pixels of `source` colour, its mask all `index` with palette
// entry `index` = `opacity`.
struct Sprite {
    Picture24 sheet;
    MaskPicture mask;
};
Sprite SolidSprite(int width, int height, Rgb source, std::uint8_t index, Rgb opacity) {
    Sprite s{Picture24(width, height, source), MaskPicture(width, height, index)};
    s.mask.Palette()[index] = opacity;
    return s;
}

TEST(BlendTest, PaletteValuesGiveOpacityPerChannel) {
    struct Case {
        std::uint8_t target, source, p, expected;
    };
    const Case cases[] = {
        {0, 255, 128, 127},  // grey over black
        {37, 201, 0, 201},   // black palette entry copies the source exactly
        {37, 201, 255, 37},  // white leaves the target
        {255, 0, 128, 128},  // darkening: 255 - 127
        {200, 0, 100, 78},   // 200 - 121.57, truncated
        {10, 11, 254, 10},   // a step too small to show
        {11, 10, 254, 10},   // 10.996 truncates down
        {0, 255, 1, 254},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendChannel(c.target, c.source, c.p), c.expected)
            << int(c.target) << " " << int(c.source) << " " << int(c.p);
    }
    // Every combination stays between target and source.
    for (int t = 0; t < 256; t += 15)
        for (int s = 0; s < 256; s += 17)
            for (int p = 0; p < 256; p += 5) {
                const int r = BlendChannel(t, s, p);
                EXPECT_GE(r, std::min(t, s));
                EXPECT_LE(r, std::max(t, s));
            }
}

TEST(CompositeTest, MaskAndPaletteDecideEachChannel) {
    Picture24 target(4, 1, Rgb{0, 100, 255});
    // A tinting palette entry: red fully opaque, green half, blue invisible.
    Sprite s = SolidSprite(4, 1, Rgb{255, 255, 255}, 7, Rgb{0, 128, 255});
    s.mask.SetIndex(3, 0, 255);
    s.mask.Palette()[255] = Rgb{0, 0, 0};  // even a black entry 255 stays transparent
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {0, 0, 4, 1}, {0, 0, 4, 1});
    EXPECT_EQ(target.PixelAt(0, 0), (Rgb{255, 177, 255}));  // green 100 + 155 * 127 / 255
    EXPECT_EQ(target.PixelAt(3, 0), (Rgb{0, 100, 255}));
}

TEST(CompositeTest, WithoutPaletteOnlyMaskZeroCopies) {
    Picture24 target(3, 1, Rgb{1, 2, 3});
    Sprite s = SolidSprite(3, 1, Rgb{9, 9, 9}, 0, Rgb{255, 255, 255});
    s.mask.SetIndex(1, 0, 1);
    s.mask.SetIndex(2, 0, 255);
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, false, {0, 0, 3, 1}, {0, 0, 3, 1});
    EXPECT_EQ(target.PixelAt(0, 0), (Rgb{9, 9, 9}));  // entry 0 is white, yet opacity is off
    EXPECT_EQ(target.PixelAt(1, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(target.PixelAt(2, 0), (Rgb{1, 2, 3}));
}

TEST(CompositeTest, SourceRowsAndColumnsMapOntoTheDestination) {
    Picture24 sheet(6, 4);
    MaskPicture mask(6, 4, 0);
    mask.Palette()[0] = {};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) sheet.SetPixel(x, y, Rgb{std::uint8_t(x), std::uint8_t(y), 7});
    Picture24 target(10, 10);
    // Only d's corner counts; the size is the source's.
    CompositeSprite(target, target.Bounds(), sheet, mask, true, {5, 6, 5, 6}, {2, 1, 5, 3});
    EXPECT_EQ(target.PixelAt(5, 6), (Rgb{2, 1, 7}));
    EXPECT_EQ(target.PixelAt(7, 7), (Rgb{4, 2, 7}));
    EXPECT_EQ(target.PixelAt(8, 7), (Rgb{}));
    EXPECT_EQ(target.PixelAt(5, 8), (Rgb{}));
}

TEST(CompositeTest, SourcesTooLargeDrawNothingAndNothingOutsideIsTouched) {
    Sprite s = SolidSprite(4, 3, Rgb{200, 200, 200}, 0, Rgb{0, 0, 0});
    const Picture24 blank(8, 8, Rgb{5, 5, 5});

    // One pixel wider (or taller) than the sheet: nothing at all.
    Picture24 target = blank;
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {0, 0, 0, 0}, {0, 0, 5, 3});
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {0, 0, 0, 0}, {0, 0, 4, 4});
    EXPECT_EQ(target, blank);

    // A mask narrower than the sheet bounds the sprite the same way.
    MaskPicture narrow(3, 3, 0);
    narrow.Palette()[0] = {};
    CompositeSprite(target, target.Bounds(), s.sheet, narrow, true, {0, 0, 0, 0}, {0, 0, 4, 3});
    EXPECT_EQ(target, blank);

    // A source of legal size lying partly outside the sheet draws only the part inside it.
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {0, 0, 0, 0}, {2, 1, 6, 4});
    EXPECT_EQ(target.PixelAt(0, 0), (Rgb{200, 200, 200}));
    EXPECT_EQ(target.PixelAt(1, 1), (Rgb{200, 200, 200}));
    EXPECT_EQ(target.PixelAt(2, 0), (Rgb{5, 5, 5}));
    EXPECT_EQ(target.PixelAt(0, 2), (Rgb{5, 5, 5}));

    // Destinations off every edge of the target and negative sources are cut, not wrapped.
    target = blank;
    CompositeSprite(target, {-100, -100, 100, 100}, s.sheet, s.mask, true, {-2, -1, 0, 0},
                    {0, 0, 4, 3});
    CompositeSprite(target, {-100, -100, 100, 100}, s.sheet, s.mask, true, {6, 6, 0, 0},
                    {0, 0, 4, 3});
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {3, 3, 0, 0}, {-2, -2, 2, 1});
    int painted = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) painted += target.PixelAt(x, y) != Rgb{5, 5, 5};
    EXPECT_EQ(painted, 2 * 2 + 2 * 2 + 2 * 1);
    EXPECT_EQ(target.PixelAt(5, 5), (Rgb{200, 200, 200}));  // the part of {-2,-2,2,1} inside
}

TEST(ClipStackTest, PushesNestAndPopsRestore) {
    LocationScene scene;
    scene.Background = Picture24(10, 10, Rgb{1, 1, 1});
    scene.BackBuffer = Picture24(10, 10, Rgb{0, 0, 0});
    EXPECT_EQ(scene.ClipBox(), (Rect{0, 0, 10, 10}));

    const ClipRegion outer = scene.PushClipRect({2, 2, 8, 8});
    EXPECT_FALSE(outer.has_value());
    const ClipRegion inner = scene.PushClipRect({5, 0, 20, 6});
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(scene.ClipBox(), (Rect{5, 2, 8, 6}));
    scene.FillRect({0, 0, 10, 10}, Rgb{9, 9, 9});
    scene.PopClipRect(inner);
    EXPECT_EQ(scene.ClipBox(), (Rect{2, 2, 8, 8}));
    scene.EraseRect({0, 0, 10, 10});  // erases honour the clip too
    scene.PopClipRect(outer);
    EXPECT_EQ(scene.ClipBox(), (Rect{0, 0, 10, 10}));

    EXPECT_EQ(scene.BackBuffer.PixelAt(1, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(scene.BackBuffer.PixelAt(2, 2), (Rgb{1, 1, 1}));
    EXPECT_EQ(scene.BackBuffer.PixelAt(7, 7), (Rgb{1, 1, 1}));
    EXPECT_EQ(scene.BackBuffer.PixelAt(8, 8), (Rgb{0, 0, 0}));

    // Disjoint clips leave nothing to draw in; a clip reaching past the buffer is cut to it.
    const ClipRegion a = scene.PushClipRect({0, 0, 3, 3});
    const ClipRegion b = scene.PushClipRect({5, 5, 9, 9});
    EXPECT_TRUE(scene.ClipBox().IsEmpty());
    scene.PopClipRect(b);
    scene.PopClipRect(a);
    const ClipRegion wide = scene.PushClipRect({-5, -5, 50, 50});
    EXPECT_EQ(scene.ClipBox(), (Rect{0, 0, 10, 10}));
    scene.PopClipRect(wide);
}

TEST(ClipStackTest, AScopeRestoresTheClipWhenItEndsAlsoByAnException) {
    LocationScene scene;
    scene.BackBuffer = Picture24(10, 10);
    const ClipRegion outer = scene.PushClipRect({1, 1, 9, 9});
    {
        ClipScope clip(scene, {4, 4, 20, 20});
        EXPECT_EQ(scene.ClipBox(), (Rect{4, 4, 9, 9}));
    }
    EXPECT_EQ(scene.ClipBox(), (Rect{1, 1, 9, 9}));
    try {
        ClipScope clip(scene, {0, 0, 2, 2});
        throw LocationError("a rectangle the location lacks");
    } catch (const LocationError&) {
    }
    EXPECT_EQ(scene.ClipBox(), (Rect{1, 1, 9, 9}));
    scene.PopClipRect(outer);
    EXPECT_FALSE(scene.CurrentClip().has_value());
}

TEST(ClipStackTest, SpritesAreDrawnOnlyInsideTheClip) {
    LocationScene scene;
    scene.BackBuffer = Picture24(6, 6);
    scene.SpriteSheet = Picture24(4, 4, Rgb{50, 60, 70});
    scene.SpriteMask = MaskPicture(4, 4, 0);
    scene.SpriteMask.Palette()[0] = {};
    const ClipRegion saved = scene.PushClipRect({2, 2, 4, 10});
    scene.CompositeLocationSprite({1, 1, 0, 0}, {0, 0, 4, 4});
    scene.PopClipRect(saved);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 2 && y < 5;
            EXPECT_EQ(scene.BackBuffer.PixelAt(x, y), inside ? (Rgb{50, 60, 70}) : (Rgb{}))
                << x << "," << y;
        }
}

TEST(CopyTest, CopiesAreCutToBothPictures) {
    Picture24 source(4, 4, Rgb{3, 3, 3});
    Picture24 target(5, 5);
    CopyPictureRect(source, target, {3, 3, 9, 9}, {0, 0, 6, 6}, target.Bounds());
    EXPECT_EQ(target.PixelAt(4, 4), (Rgb{3, 3, 3}));
    EXPECT_EQ(target.PixelAt(2, 4), (Rgb{}));
    Picture24 other(5, 5);
    CopyPictureRect(source, other, {0, 0, 5, 5}, {2, 2, 7, 7}, other.Bounds());
    EXPECT_EQ(other.PixelAt(1, 1), (Rgb{3, 3, 3}));
    EXPECT_EQ(other.PixelAt(2, 2), (Rgb{}));
}

TEST(OutlineTest, AFourPixelPenIsCentredOnTheEdges) {
    Picture24 target(20, 20);
    DrawOutline(target, target.Bounds(), {5, 5, 15, 15}, Rgb{0, 0, 255}, 4);
    EXPECT_EQ(target.PixelAt(3, 3), (Rgb{0, 0, 255}));
    EXPECT_EQ(target.PixelAt(6, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(target.PixelAt(16, 16), (Rgb{0, 0, 255}));
    EXPECT_EQ(target.PixelAt(2, 2), (Rgb{}));
    EXPECT_EQ(target.PixelAt(7, 7), (Rgb{}));
    EXPECT_EQ(target.PixelAt(17, 17), (Rgb{}));
}

}  // namespace
}  // namespace pallow
