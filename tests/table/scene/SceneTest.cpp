/*
 * Checks the drawing layer under the table scene at pixel level: blending, masked sprites, bitmap
 * decoding, nested clips, copies and outlines. The tests lean on one another: BlendChannel is held
 * to worked values first, then serves as the reference for BlendBytes and, through
 * CompositeEachPixel, for CompositeSprite on random input. The later composite tests fix exact
 * results for palettes, offsets and cut edges, which the random rounds would only report as a
 * mismatch. The clip tests work on a LocationScene, where a push hands back the clip it replaced
 * and the matching pop must return it, innermost first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/ResourceModule.h"
#include "table/scene/DibPictures.h"
#include "table/scene/LocationFixture.h"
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
    s.mask.SetPaletteEntry(index, opacity);
    return s;
}

TEST(BlendTest, PaletteValuesGiveOpacityPerChannel) {
    struct Case {
        std::uint8_t target, source, p, expected;
    };
    // The palette value p weighs the target: the result is target + (source - target) * (255 - p)
    // / 255. Rounding down applies to that result and not to the step. From 11 towards 10 at 254
    // it is 11 - 1/255 = 10.996, so 10; truncating the step first would leave 11.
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
                // The steps 15, 17 and 5 all divide 255, so the samples include both ends, 0 and
                // 255, of target, source and opacity.
                const int r = BlendChannel(t, s, p);
                EXPECT_GE(r, std::min(t, s));
                EXPECT_LE(r, std::max(t, s));
            }
}

TEST(BlendTest, BlendingBytesAtOnceGivesEveryChannelsValue) {
    // Every target, source and opacity.
    std::vector<std::uint8_t> target(65536), source(65536), opacity(65536);
    for (int t = 0; t < 256; ++t) {
        for (int i = 0; i < 65536; ++i) {
            // BlendBytes writes its results over the target, so the target has to be refilled
            // before each pass.
            target[i] = static_cast<std::uint8_t>(t);
            // The high byte of i is the source and the low byte the opacity, so one pass of 65536
            // covers every pair: i = 0x1280 gives source 18 and opacity 128.
            source[i] = static_cast<std::uint8_t>(i >> 8);
            opacity[i] = static_cast<std::uint8_t>(i);
        }
        BlendBytes(target.data(), source.data(), opacity.data(), target.size());
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(target[i], BlendChannel(t, source[i], opacity[i]))
                << t << " " << int(source[i]) << " " << int(opacity[i]);
    }
}

// The compositor's rule written pixel by pixel, as the masks and palettes define it.
void CompositeEachPixel(Picture24& target, const Rect& clip, const Picture24& sheet,
                        const MaskPicture& mask, bool usePalette, const Rect& d, const Rect& s) {
    // A source rectangle larger than the sheet or the mask draws nothing at all. One of legal size
    // that merely lies partly outside is cut pixel by pixel below.
    if (s.Width() > sheet.Width() || s.Width() > mask.Width()) return;
    if (s.Height() > sheet.Height() || s.Height() > mask.Height()) return;
    for (int y = s.top; y < s.bottom; ++y) {
        for (int x = s.left; x < s.right; ++x) {
            // Only the top left corner of d places the sprite; its right and bottom are not read.
            const int tx = d.left + x - s.left, ty = d.top + y - s.top;
            if (x < 0 || y < 0 || x >= sheet.Width() || y >= sheet.Height() || x >= mask.Width() ||
                y >= mask.Height() || !clip.Contains(tx, ty) || !target.Bounds().Contains(tx, ty))
                continue;
            const std::uint8_t m = mask.IndexAt(x, y);
            const Rgb from = sheet.PixelAt(x, y);
            if (!usePalette) {
                // Without the palette the mask is a plain stencil: index 0 copies the sheet's
                // pixel and every other index leaves the target.
                if (m == 0) target.SetPixel(tx, ty, from);
                continue;
            }
            // Index 255 is skipped before the palette is read, so whatever colour entry 255 holds
            // has no effect.
            if (m == 255) continue;
            const Rgb p = mask.Palette()[m];
            const Rgb to = target.PixelAt(tx, ty);
            target.SetPixel(tx, ty,
                            Rgb{BlendChannel(to.red, from.red, p.red),
                                BlendChannel(to.green, from.green, p.green),
                                BlendChannel(to.blue, from.blue, p.blue)});
        }
    }
}

TEST(CompositeTest, SpansGiveThePixelByPixelResultForAnyMaskClipAndPlace) {
    // The fixed seed makes a failing round come back on the next run. The numbers drawn can still
    // differ between standard libraries, since the standard leaves the distribution's method open.
    std::mt19937 random(11);
    const auto any = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int w = any(1, 40), h = any(1, 12);
        Picture24 sheet(w, h);
        MaskPicture mask(w, h, 0);
        // Opaque, transparent and edge entries, in runs of every length.
        for (int i = 0; i < 255; ++i) {
            // The four kinds are full copy, fully transparent, an equal partial blend, and a mix
            // in which red blends, green copies and blue stays. Entry 255 is left unset because
            // compositing ignores it.
            const int kind = i % 4;
            const auto level = static_cast<std::uint8_t>(any(1, 254));
            mask.SetPaletteEntry(static_cast<std::size_t>(i), kind == 0   ? Rgb{}
                                                              : kind == 1 ? Rgb{255, 255, 255}
                                                              : kind == 2 ? Rgb{level, level, level}
                                                                          : Rgb{level, 0, 255});
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w;) {
                // Runs give the compositor stretches of equal index to treat as spans. The inner
                // loop advances x itself, and the row's end cuts the last run short.
                const int run = any(1, 12);
                // Index 255 gets its own chance of 1 in 13, as the other draw stops at 254.
                const int index = any(0, 12) == 0 ? 255 : any(0, 254);
                for (int k = 0; k < run && x < w; ++k, ++x) {
                    mask.SetIndex(x, y, static_cast<std::uint8_t>(index));
                    sheet.SetPixel(x, y,
                                   Rgb{std::uint8_t(any(0, 255)), std::uint8_t(any(0, 255)),
                                       std::uint8_t(any(0, 255))});
                }
            }
        }
        const bool usePalette = any(0, 3) != 0;
        Picture24 target(any(1, 50), any(1, 16));
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                target.SetPixel(x, y, Rgb{std::uint8_t(x * 5), std::uint8_t(y * 9), 77});
        // s and d carry only a corner. The source may start up to 3 pixels before the sheet or
        // just past its end, but its size stays within w by h, so the rule for oversized sources
        // is left to SourcesTooLargeDrawNothingAndNothingOutsideIsTouched.
        const Rect s{any(-3, w), any(-3, h), 0, 0};
        const Rect source{s.left, s.top, s.left + any(0, w), s.top + any(0, h)};
        const Rect d{any(-10, 40), any(-6, 14), 0, 0};
        // The clip can come out empty or reversed, for example with left 30 and right 0, and both
        // drawings must agree there too.
        const Rect clip{any(-5, 30), any(-5, 10), any(0, 60), any(0, 20)};

        // Both drawings start from the same target and whole pictures are compared, so a pixel
        // written outside the sprite fails as well as a wrong blend.
        Picture24 expected = target;
        CompositeEachPixel(expected, clip, sheet, mask, usePalette, d, source);
        CompositeSprite(target, clip, sheet, mask, usePalette, d, source);
        ASSERT_EQ(target, expected);

        // A mask changed after it was drawn is drawn as it is now.
        mask.SetIndex(any(0, w - 1), any(0, h - 1), 0);
        mask.SetPaletteEntry(static_cast<std::size_t>(any(0, 254)), Rgb{9, 200, 255});
        // Both pictures already hold the first drawing, so the second one blends over equal pixels
        // and they stay comparable.
        CompositeEachPixel(expected, clip, sheet, mask, usePalette, d, source);
        CompositeSprite(target, clip, sheet, mask, usePalette, d, source);
        ASSERT_EQ(target, expected);
    }
}

TEST(DibPicturesTest, BitmapRowsReadStraightGiveTheDecodedPictures) {
    // A width of 7 forces row padding in both formats: 21 bytes of colour are padded to 24, and 7
    // bytes of indices to 8. A reader that forgot the padding would shift the second and third
    // rows.
    Picture24 picture(7, 3);
    MaskPicture mask(7, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            picture.SetPixel(x, y, Rgb{std::uint8_t(40 * x), std::uint8_t(70 * y), 9});
            mask.SetIndex(x, y, static_cast<std::uint8_t>(x + 3 * y));
        }
    // Twenty entries are set but only 16 are written to the file below, so entries 16 to 19 tell
    // whether the reader takes the file's palette length into account.
    for (std::size_t i = 0; i < 20; ++i)
        mask.SetPaletteEntry(i, Rgb{std::uint8_t(i * 12), 0, std::uint8_t(255 - i)});
    const auto dibOf = [](const std::vector<std::uint8_t>& file) {
        return std::vector<std::uint8_t>(file.begin() + 14, file.end());  // no file header
    };
    const auto colour = dibOf(testing::EncodeBmp24(picture));
    const auto paletted = dibOf(testing::EncodeBmp8(mask, 16));  // entries 16.. are white
    std::string error;
    const auto colourLayout = ReadDibLayout(colour, error);
    const auto palettedLayout = ReadDibLayout(paletted, error);
    ASSERT_TRUE(colourLayout && palettedLayout) << error;
    const auto colourImage = ParseDib(colour, error);
    const auto palettedImage = ParseDib(paletted, error);
    ASSERT_TRUE(colourImage && palettedImage) << error;

    EXPECT_EQ(Picture24FromDib(*colourLayout), picture);
    EXPECT_EQ(Picture24FromDib(*palettedLayout), Picture24FromDib(*palettedImage));
    // The first pair is a paletted bitmap read as a mask, the second a colour bitmap read as one.
    // Each sets the result from the raw rows beside that from the decoded image.
    for (const auto& [fromLayout, fromImage] :
         {std::pair{MaskFromDib(*palettedLayout), MaskFromDib(*palettedImage)},
          std::pair{MaskFromDib(*colourLayout), MaskFromDib(*colourImage)}}) {
        ASSERT_EQ(fromLayout.Width(), fromImage.Width());
        ASSERT_EQ(fromLayout.Height(), fromImage.Height());
        EXPECT_EQ(fromLayout.Palette(), fromImage.Palette());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(fromLayout.IndexAt(x, y), fromImage.IndexAt(x, y));
    }
    // The index at (6, 2) is 6 + 3 * 2 = 12. Entry 15, the last one written, is 15 * 12 = 180 and
    // 255 - 15 = 240.
    EXPECT_EQ(MaskFromDib(*palettedLayout).IndexAt(6, 2), 12);
    EXPECT_EQ(MaskFromDib(*palettedLayout).Palette()[15], (Rgb{180, 0, 240}));
    EXPECT_EQ(MaskFromDib(*palettedLayout).Palette()[16], (Rgb{255, 255, 255}));
    // A colour bitmap as a mask is its grey levels.
    EXPECT_EQ(MaskFromDib(*colourLayout).IndexAt(3, 1), MaskFromPicture(picture).IndexAt(3, 1));
}

// The memory of this process that holds pages of the file (its mappings' resident size).
std::size_t ResidentBytesOf(const std::string& file) {
    std::ifstream maps("/proc/self/smaps");
    std::size_t kilobytes = 0;
    bool inFile = false;
    for (std::string line; std::getline(maps, line);) {
        // A mapping starts with a line such as "start-end perms", with a dash before the first
        // space. The hex digit alone is not enough, because attribute lines such as "Anonymous:"
        // also begin with one.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' ')) {
            // The path ends the mapping's line, so its tail is compared. The flag then holds for
            // the attribute lines until the next mapping.
            inFile = line.size() >= file.size() &&
                     line.compare(line.size() - file.size(), file.size(), file) == 0;
        } else if (inFile && line.rfind("Rss:", 0) == 0) {
            // A library has several mappings, so their sizes are summed. stoul skips the leading
            // blanks and stops at the unit. If no mapping matches, the result is 0, which the
            // caller's first size check catches.
            kilobytes += std::stoul(line.substr(4));
        }
    }
    return kilobytes * 1024;
}

TEST(DibPicturesTest, APictureReadFromALibraryGivesItsPagesBackAndReadsTheSameAgain) {
    const std::string file = std::string(PALLOW_PROGRAM_DIR) + "/locOak_Parlour.dll";
    std::string error;
    const auto module = ResourceModule::OpenFile(file, error);
    ASSERT_NE(module, nullptr) << error;
    const auto dib = module->LoadBitmapLayout(127, &error);  // the background
    ASSERT_TRUE(dib) << error;
    // Decoding reads every row and so brings the file's pages into memory; the measurement has to
    // come after it.
    const Picture24 picture = Picture24FromDib(*dib);
    const std::size_t read = ResidentBytesOf(file);
    ASSERT_GE(read, dib->rows.size());
    module->ReleasePages(dib->rows);
    // Memory must shrink by at least the rows' size less two pages of 4096 bytes, since the first
    // and last page may be shared with neighbouring data. Rows filling 100 pages must free at
    // least 98. The terms are added before subtracting because the sizes are unsigned.
    EXPECT_LE(ResidentBytesOf(file) + dib->rows.size() - 2 * 4096, read);
    EXPECT_EQ(Picture24FromDib(*dib), picture);
}

TEST(CompositeTest, MaskAndPaletteDecideEachChannel) {
    Picture24 target(4, 1, Rgb{0, 100, 255});
    // A tinting palette entry: red fully opaque, green half, blue invisible.
    Sprite s = SolidSprite(4, 1, Rgb{255, 255, 255}, 7, Rgb{0, 128, 255});
    s.mask.SetIndex(3, 0, 255);
    s.mask.SetPaletteEntry(255, Rgb{0, 0, 0});  // even a black entry 255 stays transparent
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {0, 0, 4, 1}, {0, 0, 4, 1});
    EXPECT_EQ(target.PixelAt(0, 0), (Rgb{255, 177, 255}));  // green 100 + 155 * 127 / 255
    // Pixel 3 has index 255 and keeps the target; had its black entry counted, it would be white.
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
    // An empty Rgb is black, which as a palette entry means a full copy.
    mask.SetPaletteEntry(0, {});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) sheet.SetPixel(x, y, Rgb{std::uint8_t(x), std::uint8_t(y), 7});
    Picture24 target(10, 10);
    // Only d's corner counts; the size is the source's.
    CompositeSprite(target, target.Bounds(), sheet, mask, true, {5, 6, 5, 6}, {2, 1, 5, 3});
    EXPECT_EQ(target.PixelAt(5, 6), (Rgb{2, 1, 7}));
    // The source is 3 by 2 pixels from (2, 1), and each sheet pixel holds its own coordinates.
    // Target (7, 7) is 2 right and 1 down from the corner (5, 6), so it shows sheet pixel (4, 2).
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
    narrow.SetPaletteEntry(0, {});
    CompositeSprite(target, target.Bounds(), s.sheet, narrow, true, {0, 0, 0, 0}, {0, 0, 4, 3});
    EXPECT_EQ(target, blank);

    // A source of legal size lying partly outside the sheet draws only the part inside it.
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {0, 0, 0, 0}, {2, 1, 6, 4});
    // Columns 2 and 3 and rows 1 and 2 are all that {2, 1, 6, 4} shares with the 4 by 3 sheet, so
    // a 2 by 2 patch appears at the origin.
    EXPECT_EQ(target.PixelAt(0, 0), (Rgb{200, 200, 200}));
    EXPECT_EQ(target.PixelAt(1, 1), (Rgb{200, 200, 200}));
    EXPECT_EQ(target.PixelAt(2, 0), (Rgb{5, 5, 5}));
    EXPECT_EQ(target.PixelAt(0, 2), (Rgb{5, 5, 5}));

    // Destinations off every edge of the target and negative sources are cut, not wrapped.
    target = blank;
    // The clip here is larger than the target, so the target's own bounds must do the cutting.
    CompositeSprite(target, {-100, -100, 100, 100}, s.sheet, s.mask, true, {-2, -1, 0, 0},
                    {0, 0, 4, 3});
    CompositeSprite(target, {-100, -100, 100, 100}, s.sheet, s.mask, true, {6, 6, 0, 0},
                    {0, 0, 4, 3});
    CompositeSprite(target, target.Bounds(), s.sheet, s.mask, true, {3, 3, 0, 0}, {-2, -2, 2, 1});
    int painted = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) painted += target.PixelAt(x, y) != Rgb{5, 5, 5};
    // The first sprite keeps 2 by 2 pixels at the top left, the second 2 by 2 at the bottom right.
    // The third has only sheet columns 0 and 1 of row 0, landing at (5, 5) and (6, 5). The patches
    // do not overlap, so the count is exact and a wrapped pixel would raise it.
    EXPECT_EQ(painted, 2 * 2 + 2 * 2 + 2 * 1);
    EXPECT_EQ(target.PixelAt(5, 5), (Rgb{200, 200, 200}));  // the part of {-2,-2,2,1} inside
}

TEST(ClipStackTest, PushesNestAndPopsRestore) {
    LocationScene scene;
    scene.Background = Picture24(10, 10, Rgb{1, 1, 1});
    scene.BackBuffer = Picture24(10, 10, Rgb{0, 0, 0});
    EXPECT_EQ(scene.ClipBox(), (Rect{0, 0, 10, 10}));

    // A push returns the clip that was in force before it, which is none for the first push.
    const ClipRegion outer = scene.PushClipRect({2, 2, 8, 8});
    EXPECT_FALSE(outer.has_value());
    const ClipRegion inner = scene.PushClipRect({5, 0, 20, 6});
    ASSERT_TRUE(inner.has_value());
    // A push can only narrow: {2, 2, 8, 8} with {5, 0, 20, 6} leaves the larger left and top and
    // the smaller right and bottom.
    EXPECT_EQ(scene.ClipBox(), (Rect{5, 2, 8, 6}));
    scene.FillRect({0, 0, 10, 10}, Rgb{9, 9, 9});
    scene.PopClipRect(inner);
    EXPECT_EQ(scene.ClipBox(), (Rect{2, 2, 8, 8}));
    // The erase brings back the Background's colour across the outer clip, covering what the fill
    // painted inside the inner one.
    scene.EraseRect({0, 0, 10, 10});  // erases honour the clip too
    scene.PopClipRect(outer);
    EXPECT_EQ(scene.ClipBox(), (Rect{0, 0, 10, 10}));

    EXPECT_EQ(scene.BackBuffer.PixelAt(1, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(scene.BackBuffer.PixelAt(2, 2), (Rgb{1, 1, 1}));
    EXPECT_EQ(scene.BackBuffer.PixelAt(7, 7), (Rgb{1, 1, 1}));
    // Right and bottom edges are exclusive, so (7, 7) is the last pixel changed and (8, 8) keeps
    // the buffer's black.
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
        // Unwinding must run the scope's destructor; otherwise the clip would stay at {1, 1, 2, 2}
        // for later drawing.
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
    scene.SpriteMask.SetPaletteEntry(0, {});
    const ClipRegion saved = scene.PushClipRect({2, 2, 4, 10});
    scene.CompositeLocationSprite({1, 1, 0, 0}, {0, 0, 4, 4});
    scene.PopClipRect(saved);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The clip sets the left, top and right limits. The lower one is the sprite's own end,
            // 1 + 4 = 5, well above the clip's bottom of 10.
            const bool inside = x >= 2 && x < 4 && y >= 2 && y < 5;
            EXPECT_EQ(scene.BackBuffer.PixelAt(x, y), inside ? (Rgb{50, 60, 70}) : (Rgb{}))
                << x << "," << y;
        }
}

TEST(CopyTest, CopiesAreCutToBothPictures) {
    Picture24 source(4, 4, Rgb{3, 3, 3});
    Picture24 target(5, 5);
    // The target ends the copy here: only its pixels 3 and 4 each way lie inside the destination.
    CopyPictureRect(source, target, {3, 3, 9, 9}, {0, 0, 6, 6}, target.Bounds());
    EXPECT_EQ(target.PixelAt(4, 4), (Rgb{3, 3, 3}));
    EXPECT_EQ(target.PixelAt(2, 4), (Rgb{}));
    Picture24 other(5, 5);
    // The source ends the copy here: from (2, 2) it has two columns and two rows left, so target
    // (2, 2) stays black.
    CopyPictureRect(source, other, {0, 0, 5, 5}, {2, 2, 7, 7}, other.Bounds());
    EXPECT_EQ(other.PixelAt(1, 1), (Rgb{3, 3, 3}));
    EXPECT_EQ(other.PixelAt(2, 2), (Rgb{}));
}

TEST(OutlineTest, AFourPixelPenIsCentredOnTheEdges) {
    Picture24 target(20, 20);
    // The 4 pixel pen covers two pixels before an edge's coordinate and two from it on: 3 to 6 for
    // the edge at 5, and 13 to 16 for the edge at 15. The corners are filled square, as (3, 3) and
    // (16, 16) show.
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
