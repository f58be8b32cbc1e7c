/*
 * Turns pictures, masks, sounds and strings held in memory into a resource-only library that the
 * table code can load. A test fills a LocationSource, often starting from TableLocation and
 * changing a few entries, and hands it to BuildLocation with a folder from FreshFolder.
 * BuildLocation encodes each entry as a BMP or WAVE file, lists them in a resource script and runs
 * the resource compiler and then the linker. The ids in the source's maps become the resource ids,
 * so they must match what the loading code asks for.
 */
#include "table/scene/LocationFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pallow::testing {

namespace {

// Low byte first, as BMP and WAVE files need on any host; bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// File header and BITMAPINFOHEADER of a bottom-up bitmap.
void PutHeaders(std::vector<std::uint8_t>& v, int width, int height, int bits, int colors,
                std::uint32_t imageBytes) {
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry: 54 for a 24-bit picture, 1078 for a mask with 256 entries.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(colors) * 4;
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + imageBytes);
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom first, so both encoders below write the
    // last row first.
    Put32(v, static_cast<std::uint32_t>(height));
    Put16(v, 1);
    Put16(v, static_cast<std::uint32_t>(bits));
    Put32(v, 0);
    Put32(v, imageBytes);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, static_cast<std::uint32_t>(colors));
    Put32(v, 0);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string RcString(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A quote inside a resource script string is written twice; a single one would end the
        // string early.
        if (c == '"') out += '"';
        out += c;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const Picture24& picture) {
    // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and takes
    // 304, so one zero byte follows each row.
    const int stride = (picture.Width() * 3 + 3) & ~3;
    std::vector<std::uint8_t> v;
    PutHeaders(v, picture.Width(), picture.Height(), 24, 0,
               static_cast<std::uint32_t>(stride * picture.Height()));
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.PixelAt(x, y);
            v.push_back(c.blue);
            v.push_back(c.green);
            v.push_back(c.red);
        }
        for (int pad = picture.Width() * 3; pad < stride; ++pad) v.push_back(0);
    }
    return v;
}

std::vector<std::uint8_t> EncodeBmp8(const MaskPicture& mask, int paletteEntries) {
    const int stride = (mask.Width() + 3) & ~3;
    std::vector<std::uint8_t> v;
    PutHeaders(v, mask.Width(), mask.Height(), 8, paletteEntries,
               static_cast<std::uint32_t>(stride * mask.Height()));
    // Palette entries are stored blue, green, red and a zero byte. The palette goes between
    // headers and pixels, and its length must be the count given to PutHeaders, or the pixel
    // offset would be wrong.
    for (int i = 0; i < paletteEntries; ++i) {
        const Rgb c = mask.Palette()[static_cast<std::size_t>(i)];
        v.push_back(c.blue);
        v.push_back(c.green);
        v.push_back(c.red);
        v.push_back(0);
    }
    for (int y = mask.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < mask.Width(); ++x) v.push_back(mask.IndexAt(x, y));
        for (int pad = mask.Width(); pad < stride; ++pad) v.push_back(0);
    }
    return v;
}

std::vector<std::uint8_t> MakeWave(int frames, std::uint8_t level) {
    std::vector<std::uint8_t> v;
    const auto n = static_cast<std::uint32_t>(frames);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own field: 4 bytes for the WAVE tag, 24 for the
    // format chunk, 8 for the data chunk's header, and the samples.
    Put32(v, 36 + n);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, 1);
    Put32(v, 11025);
    Put32(v, 11025);
    Put16(v, 1);
    Put16(v, 8);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, n);
    // A square wave with a period of 20 samples, about 551 Hz at this rate. The default level 160
    // alternates with 95, evenly around the middle of the unsigned 8-bit range.
    for (std::uint32_t i = 0; i < n; ++i) v.push_back(i % 20 < 10 ? level : 255 - level);
    return v;
}

// The text lists top before left and bottom before right, unlike the parameters: SetRect(600, 0,
// 60, 30, 100) stores "60,0,100,30". A second call with the same id replaces the first.
void LocationSource::SetRect(int id, int left, int top, int right, int bottom) {
    std::ostringstream text;
    text << top << ',' << left << ',' << bottom << ',' << right;
    strings[id] = text.str();
}

// The path holds the running test's suite and name, so tests do not share folders. What an earlier
// run left is deleted first; a second call with the same name in one test therefore empties the
// folder again.
std::filesystem::path FreshFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    const std::filesystem::path folder = std::filesystem::path(PALLOW_TEST_WORK_DIR) / test / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path BuildLocation(const LocationSource& source,
                                    const std::filesystem::path& folder,
                                    const std::string& fileName) {
    // Intermediate files stay in a folder of their own beside the output, named after it so that
    // several locations can be built into one folder.
    const std::filesystem::path work = folder / (".build-" + fileName);
    std::filesystem::create_directories(work);
    std::ostringstream rc;
    for (const auto& [id, picture] : source.bitmaps) {
        const auto file = work / ("b" + std::to_string(id) + ".bmp");
        WriteFile(file, EncodeBmp24(picture));
        rc << id << " BITMAP \"" << file.string() << "\"\n";
    }
    // Masks are BITMAP resources too, so an id must not be used in both maps.
    for (const auto& [id, mask] : source.masks) {
        const auto file = work / ("m" + std::to_string(id) + ".bmp");
        WriteFile(file, EncodeBmp8(mask));
        rc << id << " BITMAP \"" << file.string() << "\"\n";
    }
    for (const auto& [id, wave] : source.waves) {
        const auto file = work / ("w" + std::to_string(id) + ".wav");
        WriteFile(file, wave);
        rc << id << " WAVE \"" << file.string() << "\"\n";
    }
    if (!source.strings.empty()) {
        rc << "STRINGTABLE\nBEGIN\n";
        for (const auto& [id, text] : source.strings)
            rc << "  " << id << ", \"" << RcString(text) << "\"\n";
        rc << "END\n";
    }
    {
        // The inner scope closes the script, and so flushes it, before the resource compiler reads
        // it.
        std::ofstream out(work / "location.rc");
        out << rc.str();
    }
    const std::filesystem::path output = folder / fileName;
    // Code page 65001 makes the compiler read the script as UTF-8. The -- ends the options, so a
    // path that starts with a slash is not taken for one.
    const std::string compile = std::string("'") + PALLOW_LLVM_RC + "' /C 65001 /FO '" +
                                (work / "location.res").string() + "' -- '" +
                                (work / "location.rc").string() + "'";
    // The library holds resources and no code, hence no entry point.
    const std::string link = std::string("'") + PALLOW_LLD_LINK +
                             "' /nologo /dll /noentry /machine:x64 /out:'" + output.string() +
                             "' /implib:'" + (work / "location.lib").string() + "' '" +
                             (work / "location.res").string() + "'";
    // A failed step fails the test but does not return, so the work folder is still removed below.
    EXPECT_EQ(std::system(compile.c_str()), 0) << compile;
    EXPECT_EQ(std::system(link.c_str()), 0) << link;
    std::filesystem::remove_all(work);
    return output;
}

namespace table_fixture {

// Every value fits a byte over the ranges used: suits run from 200 down to 80, ranks from 40 up to
// 220, counts from 40 up to 240.
Rgb SuitColor(int suit) { return Rgb{static_cast<std::uint8_t>(200 - 40 * suit), 0, 40}; }
Rgb RankColor(int rank) { return Rgb{0, static_cast<std::uint8_t>(40 + 15 * rank), 90}; }
Rgb CountColor(int n) { return Rgb{90, 30, static_cast<std::uint8_t>(40 * n)}; }

}  // namespace table_fixture

LocationSource TableLocation() {
    namespace tf = table_fixture;
    LocationSource s;
    s.bitmaps[127] = Picture24(tf::kWidth, tf::kHeight, tf::kBackground);
    s.bitmaps[151] = Picture24(100, 30, tf::kView);

    // The sheet starts magenta, a colour no sprite uses, with mask index 255 throughout. Each
    // sprite then paints its own pixels and sets their mask index: 0 for solid, 1 for
    // half-transparent.
    Picture24 sheet(200, 100, Rgb{255, 0, 255});
    MaskPicture mask(200, 100, 255);
    mask.SetPaletteEntry(0, Rgb{0, 0, 0});
    mask.SetPaletteEntry(1, Rgb{128, 128, 128});
    auto sprite = [&](int id, int x, int y, int w, int h, Rgb color, std::uint8_t index = 0) {
        // With id 0 the pixels are painted but no rectangle is stored, for strips laid over
        // another sprite and for pixels that several ids share.
        if (id != 0) s.SetSprite(id, x, y, w, h);
        for (int yy = y; yy < y + h; ++yy) {
            for (int xx = x; xx < x + w; ++xx) {
                sheet.SetPixel(xx, yy, color);
                mask.SetIndex(xx, yy, index);
            }
        }
    };
    sprite(690, 0, 0, 20, 28, tf::kFace);
    // Has to come after the face, whose last two rows it overwrites.
    sprite(0, 0, 26, 20, 2, Rgb{0, 0, 0}, 1);  // a half-transparent shadow along the bottom
    sprite(708, 20, 0, 20, 28, tf::kBack);
    for (int suit = 0; suit < 4; ++suit) {
        sprite(691 + suit, 40 + 6 * suit, 0, 6, 6, tf::SuitColor(suit));
        // Each seat has its own ids for the same glyph pixels, 20 apart. Here p counts from 0,
        // while the loop over trick cards counts seats from 1, so that 610 for seat 1's card is
        // followed by 611 to 614 for its suits and 615 to 627 for its ranks.
        for (int p = 0; p < 4; ++p) s.SetSprite(611 + 20 * p + suit, 40 + 6 * suit, 0, 6, 6);
    }
    for (int rank = 0; rank < 13; ++rank) {
        sprite(695 + rank, 40 + 6 * rank, 6, 6, 6, tf::RankColor(rank));
        for (int p = 0; p < 4; ++p) s.SetSprite(615 + 20 * p + rank, 40 + 6 * rank, 6, 6, 6);
    }
    for (int p = 1; p <= 4; ++p) {
        sprite(590 + 20 * p, 16 * (p - 1), 30, 16, 22, tf::kTrickFace[p]);
        // All four seats point at one pile picture, painted once after the loop.
        s.SetSprite(589 + 20 * p, 70, 30, 24, 16);
    }
    sprite(0, 70, 30, 24, 16, tf::kPile);
    for (int n = 1; n <= 6; ++n) {
        sprite(891 + n, 100 + 6 * (n - 1), 30, 6, 6, tf::CountColor(n));
        for (int base : {855, 873, 909}) s.SetSprite(base + n, 100 + 6 * (n - 1), 30, 6, 6);
    }
    for (int f = 0; f < 3; ++f) sprite(601 + f, 140 + 12 * f, 30, 12, 12, tf::kAmbient[f]);
    // Nothing is painted at this rectangle, so the mask keeps index 255 there.
    s.SetSprite(600, 0, 60, 30, 40);
    s.bitmaps[129] = sheet;
    s.masks[130] = mask;

    // Places: hand slots at 124 + 24 s, tricks round the middle, piles by the seats.
    s.SetRect(501, 40, 200, 40, 200);
    // Left and top are repeated as right and bottom where an entry is only a point or a distance,
    // giving a rectangle of no size.
    s.SetRect(502, 24, 0, 24, 0);
    s.SetRect(522, 0, 4, 0, 4);
    s.SetRect(523, 0, 14, 0, 14);
    s.SetRect(503, 280, 150, 280, 150);
    s.SetRect(505, -1, 185, -1, 185);
    s.SetRect(507, 280, 20, 280, 20);
    s.SetRect(529, 110, 0, 110, 0);
    // Entry 0 is a filler, so the arrays are indexed by seat number 1 to 4.
    const int trick[5][2] = {{}, {150, 140}, {110, 100}, {150, 60}, {190, 100}};
    const int pile[5][2] = {{}, {60, 150}, {20, 90}, {60, 20}, {260, 90}};
    // Seat 1 has the last id of each group, not the first: its pile is 527 and seats 2 to 4 follow
    // from 524. The count ids are ten higher.
    const int pileIds[5] = {0, 527, 524, 525, 526};
    const int countIds[5] = {0, 537, 534, 535, 536};
    for (int p = 1; p <= 4; ++p) {
        const int corner = 510 + 3 * (p - 1);
        s.SetRect(corner, trick[p][0], trick[p][1], trick[p][0], trick[p][1]);
        s.SetRect(corner + 1, 1000, 3, 1000, 3);  // suit glyph centred across, 3 down
        s.SetRect(corner + 2, 5, 12, 5, 12);      // rank glyph 5 across, 12 down
        s.SetRect(pileIds[p], pile[p][0], pile[p][1], pile[p][0], pile[p][1]);
        s.SetRect(countIds[p], 2, 2, 2, 2);
    }
    s.strings[50501] = "Test Table";
    s.strings[30000] = "A tiny table";
    // Begins with a space because the description is expected to be 30000 and 30001 joined with
    // nothing between them.
    s.strings[30001] = " for tests.";
    s.strings[151] = "Daylight";
    return s;
}

}  // namespace pallow::testing
