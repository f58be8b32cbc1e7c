/*
 * Checks that Windows PE libraries, bitmaps, strings and sounds are read correctly, and that
 * damaged input is refused with a reason. Fixture libraries on disk are the source. Tests on
 * intact files compare what a ResourceModule returns with values computed by the fixture helpers,
 * while tests on damage copy the bytes, overwrite one field and look for a phrase in the error
 * text. Locate supplies the offsets for those edits and has to run on an undamaged copy. Bitmap
 * damage is applied to raw resource bytes and goes straight to ParseDib.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "fixtures/pe/PeFixtures.h"
#include "platform/DibImage.h"
#include "platform/PeFormat.h"
#include "platform/ResourceModule.h"
#include "platform/WaveFile.h"
#include "resources/ProgramResources.h"

namespace pallow {
namespace {

using namespace fixtures;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not an error, because the stream iterator is
// at its end from the start. Callers notice through a size check or through the bounds-checked
// reads below.
Bytes ReadFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(PALLOW_PE_FIXTURE_DIR) / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads little-endian and throws std::out_of_range past the end. The top byte is cast before its
// shift because a byte promotes to signed int: for the bytes 00 00 00 80, the shift by 24 would
// otherwise reach the sign bit instead of plainly giving 0x80000000.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
           (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}
std::uint16_t Get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
// Writes the low byte first, so 0x20000000 is stored as 00 00 00 20 and Get32 reads the same value
// back.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

// Where the parts of a fixture library sit, found the plain way: one section, and down the tree
// by first entries (the "WAVE" type, then its name SNAP2, then its one language).
struct Layout {
    // These are file offsets too. resourceEntry is the data directory slot for resources, with the
    // address at +0 and the size at +4.
    std::size_t pe, optional, rvaCount, resourceEntry, sections;
    // The three directories hold entries, while dataEntry is the leaf that describes the bytes
    // themselves: address at +0, size at +4.
    std::size_t root, nameDir, languageDir, dataEntry;  // file offsets
};

// Follows the offsets without judging them, so the input must be a sound library. The damage tests
// compute the layout once from the good bytes and reuse it for each damaged copy of that library.
Layout Locate(const Bytes& b) {
    Layout l{};
    l.pe = Get32(b, pe::kDosNewHeaderOffset);
    // The 4 is the length of the PE signature, which stands before the COFF header.
    l.optional = l.pe + 4 + pe::kCoffHeaderSize;
    const bool plus = Get16(b, l.optional) == pe::kMagicPe32Plus;
    // The directory count sits further along in PE32+ because several optional header fields
    // before it are 64 bits wide there.
    l.rvaCount = l.optional + (plus ? pe::kPe32PlusRvaCountOffset : pe::kPe32RvaCountOffset);
    l.resourceEntry = l.rvaCount + 4 + pe::kResourceDataDirectory * pe::kDataDirectorySize;
    // The section table starts where the stated optional header size ends, so that size is read
    // from the file instead of being taken from the header kind.
    l.sections = l.optional + Get16(b, l.pe + 4 + pe::kCoffOptionalHeaderSize);
    const std::uint32_t va = Get32(b, l.sections + pe::kSectionVirtualAddress);
    const std::uint32_t raw = Get32(b, l.sections + pe::kSectionRawPointer);
    // Turns a memory address into a file offset by way of the first section. For example, address
    // 0x5000 in a section loaded at 0x5000 and stored at 0x600 gives file offset 0x600.
    l.root = Get32(b, l.resourceEntry) - va + raw;
    // A directory has a 16-byte header followed by 8-byte entries, so the first entry's target is
    // at 16 + 4 = 20. The top bit only marks a subdirectory and is masked off. Targets count from
    // the root of the tree, not from the directory that holds them.
    auto firstTarget = [&](std::size_t dir) { return l.root + (Get32(b, dir + 20) & 0x7FFFFFFFu); };
    l.nameDir = firstTarget(l.root);
    l.languageDir = firstTarget(l.nameDir);
    l.dataEntry = firstTarget(l.languageDir);
    return l;
}

std::unique_ptr<ResourceModule> Open(const Bytes& bytes, std::string& error) {
    return ResourceModule::FromMemory(std::span<const std::uint8_t>(bytes), error);
}

// --- Both fixture libraries: the same resources as PE32+ and as PE32 -----------------------------

class ResourceFixtureTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Runs before each test, so every test gets a module of its own. A failed ASSERT here keeps
    // the test body from running, which is why the bodies use module_ without a null check.
    void SetUp() override {
        std::string error;
        module_ = ResourceModule::OpenFile(
            std::filesystem::path(PALLOW_PE_FIXTURE_DIR) / GetParam(), error);
        ASSERT_NE(module_, nullptr) << error;
    }
    std::unique_ptr<ResourceModule> module_;
};

// Each TEST_P below runs once per library, so an expectation there has to hold for both header
// kinds.
INSTANTIATE_TEST_SUITE_P(Libraries, ResourceFixtureTest,
                         ::testing::Values("fixture64.dll", "fixture32.dll"));

TEST_P(ResourceFixtureTest, KnowsItsOptionalHeaderKind) {
    // The parameter is a char pointer. Wrapping it in std::string makes this a comparison of text
    // instead of addresses.
    EXPECT_EQ(module_->IsPe32Plus(), std::string(GetParam()) == "fixture64.dll");
}

TEST_P(ResourceFixtureTest, DecodesBitmapsOfEveryDepthIntoTopDownRows) {
    for (const FixtureBitmap& b : kFixtureBitmaps) {
        SCOPED_TRACE("bitmap " + std::to_string(b.id));
        std::string error;
        const auto image = module_->LoadBitmap(b.id, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, b.width);
        // A negative height in a bitmap header means its rows are stored top-down. The decoded
        // image reports the height without the sign, as its rows run from the top in either case.
        EXPECT_EQ(image->height, std::abs(b.height));
        EXPECT_EQ(image->bitsPerPixel, b.bitsPerPixel);
        const bool paletted = b.bitsPerPixel <= 8;
        // Above 8 bits a pixel holds its colour directly, so both the palette and the indices must
        // be empty. The sizes are asserted, not just expected, because the loops below index by
        // them.
        ASSERT_EQ(image->palette.size(), paletted ? std::size_t(FixturePaletteSize(b)) : 0u);
        for (std::size_t i = 0; i < image->palette.size(); ++i)
            EXPECT_EQ(image->palette[i], FixturePaletteColour(static_cast<int>(i)));
        ASSERT_EQ(image->pixels.size(), std::size_t(image->width) * image->height);
        ASSERT_EQ(image->indices.size(), paletted ? image->pixels.size() : 0u);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const std::size_t at = std::size_t(y) * image->width + x;
                if (!paletted) {
                    ASSERT_EQ(image->pixels[at], FixtureColour(b.id, x, y)) << x << "," << y;
                    continue;
                }
                const std::uint8_t index = FixtureIndex(b, x, y);
                ASSERT_EQ(image->indices[at], index) << x << "," << y;
                // An index past the colour table shows black.
                ASSERT_EQ(image->pixels[at],
                          index < image->palette.size() ? FixturePaletteColour(index) : 0u);
            }
        }
    }
    // Checked once by hand: the top-left pixel of the bottom-up and the top-down 24 bpp bitmaps.
    EXPECT_EQ(module_->LoadBitmap(24)->pixels[0], 0x38C818u);
    // Pixels are 0xRRGGBB, so this one has red 0x45, green 0xC8 and blue 0x19. The literals do not
    // depend on FixtureColour, which the loop above relies on.
    EXPECT_EQ(module_->LoadBitmap(25)->pixels[0], 0x45C819u);
}

// Compares two routes to the same picture: LoadBitmap decodes it whole, while LoadBitmapLayout
// describes where the rows lie and the ReadDib functions fetch one row at a time.
TEST_P(ResourceFixtureTest, BitmapRowsReadStraightFromTheFileMatchTheDecodedBitmap) {
    for (const FixtureBitmap& b : kFixtureBitmaps) {
        SCOPED_TRACE("bitmap " + std::to_string(b.id));
        EXPECT_TRUE(module_->HasResource(pe::kResourceTypeBitmap, b.id));
        const auto image = module_->LoadBitmap(b.id);
        std::string error;
        const auto layout = module_->LoadBitmapLayout(b.id, &error);
        ASSERT_TRUE(image && layout) << error;
        ASSERT_EQ(layout->width, image->width);
        ASSERT_EQ(layout->height, image->height);
        EXPECT_EQ(layout->palette, image->palette);
        // Each buffer holds one row and is reused. The colour row takes three bytes per pixel with
        // no padding, so pixel x starts at 3 * x.
        std::vector<std::uint8_t> indices(image->width), bgr(3 * image->width);
        for (int y = 0; y < image->height; ++y) {
            const std::size_t row = std::size_t(y) * image->width;
            ReadDibBgr(*layout, y, bgr.data());
            // Indices exist only up to 8 bits per pixel. For deeper bitmaps the buffer is neither
            // filled nor compared.
            if (b.bitsPerPixel <= 8) ReadDibIndices(*layout, y, indices.data());
            for (int x = 0; x < image->width; ++x) {
                const std::uint32_t pixel = image->pixels[row + x];
                ASSERT_EQ(bgr[3 * x], pixel & 0xFF) << x << "," << y;
                ASSERT_EQ(bgr[3 * x + 1], (pixel >> 8) & 0xFF) << x << "," << y;
                // The shift is not masked as the two above are, so a non-zero top byte in the
                // pixel would fail here too.
                ASSERT_EQ(bgr[3 * x + 2], pixel >> 16) << x << "," << y;
                if (b.bitsPerPixel <= 8) {
                    ASSERT_EQ(indices[x], image->indices[row + x]);
                }
            }
        }
    }
    std::string error;
    EXPECT_FALSE(module_->LoadBitmapLayout(2, &error));
    EXPECT_EQ(error, "no bitmap 2");
    EXPECT_FALSE(module_->HasResource(pe::kResourceTypeBitmap, 2));
    // An id counts only within its type: kWaveId exists under WAVE, which must not make it a
    // bitmap.
    EXPECT_FALSE(module_->HasResource(pe::kResourceTypeBitmap, kWaveId));
}

TEST(ResourceModuleTest, LastingBytesAreReadWhereTheyLie) {
    const Bytes bytes = ReadFixture("fixture64.dll");
    std::string error;
    // The module reads from the caller's bytes, so they must outlive it. Here bytes is declared
    // first and therefore destroyed last.
    const auto module = ResourceModule::FromStaticMemory(bytes, error);
    ASSERT_NE(module, nullptr) << error;
    const auto wave = module->LoadRawResource("WAVE", kWaveId);
    ASSERT_TRUE(wave);
    // The returned span has to lie inside the vector itself. A module that had copied the library
    // would return addresses outside this range.
    EXPECT_GE(wave->data(), bytes.data());
    EXPECT_LE(wave->data() + wave->size(), bytes.data() + bytes.size());
    EXPECT_EQ(module->LoadString(31, 255), "thirty-one");
    const Bytes cut(bytes.begin(), bytes.begin() + 100);
    EXPECT_EQ(ResourceModule::FromStaticMemory(cut, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_P(ResourceFixtureTest, MissingBitmapSaysWhich) {
    std::string error;
    EXPECT_FALSE(module_->LoadBitmap(2, &error));
    EXPECT_EQ(error, "no bitmap 2");
    EXPECT_FALSE(module_->LoadBitmap(kWaveId));  // a WAVE id is no bitmap
}

TEST_P(ResourceFixtureTest, StringsAreCutLikeThePlatformLoaderCutsThem) {
    // With the two-unit ace after it, this length puts the buffer limit on either side of the
    // surrogate pair.
    const std::string a253(253, 'a');
    // One character: four bytes in UTF-8, but two units in UTF-16, the form in which string
    // resources are stored.
    const std::string ace = "\xF0\x9F\x82\xA1";
    struct Case {
        std::uint32_t id;
        // Counts UTF-16 units including the terminator, not UTF-8 bytes. Size 5 leaves room for
        // four units, which is all of the accented word although it takes five bytes in UTF-8.
        // Size 255 leaves 254 for string 3: 253 letters and half a pair, so the half is dropped.
        // Size 256 fits the whole pair.
        std::size_t bufferSize;
        // No value stands for a missing string, an empty one, or a buffer with no room for text,
        // as with sizes 0 and 1.
        std::optional<std::string> expected;
    };
    // Strings are stored in blocks of 16, so 15 ends one block and 16 begins the next, and 48
    // would open the fourth. Id 0x10001 would turn into 1 if cut to 16 bits, so it must find
    // nothing. String 2 shows the limit exactly: size 300 gives 299 units and size 301 gives the
    // full text.
    const Case cases[] = {
        {1, 255, "Caf\xC3\xA9 \xE2\x99\xA0 \xE2\x99\xA5"},
        {1, 5, "Caf\xC3\xA9"},
        {1, 4, "Caf"},
        {1, 2, "C"},
        {1, 1, std::nullopt},
        {1, 0, std::nullopt},
        // Both sides of the boundary between the first two blocks and the next.
        {15, 255, "fifteen, the last of the first block"},
        {16, 255, "sixteen, the first of the second block"},
        {31, 255, "thirty-one"},
        {32, 255, "thirty-two"},
        {14, 255, std::nullopt},  // a zero-length entry of a block that exists
        {17, 255, std::nullopt},
        {0, 255, std::nullopt},
        {48, 255, std::nullopt},  // a block that does not exist
        {0x10001, 255, std::nullopt},
        {2, 255, kLongText.substr(0, 254)},
        {2, 300, kLongText.substr(0, 299)},
        {2, 301, kLongText},
        {2, 4000, kLongText},
        // The cut falls inside a surrogate pair: the pair goes, never half of it.
        {3, 255, a253},
        {3, 256, a253 + ace},
        {3, 257, a253 + ace + "t"},
        {3, 1000, kSurrogateText},
        {5, 255, "ab"},  // the text ends at an embedded NUL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(module_->LoadString(c.id, c.bufferSize), c.expected)
            << "string " << c.id << " into " << c.bufferSize;
    }
    // The same lookup has to work through the StringSource interface, which is how
    // SetProgramStrings takes its strings.
    const StringSource& strings = *module_;
    EXPECT_EQ(strings.LoadString(31, 255), "thirty-one");
}

TEST_P(ResourceFixtureTest, RawResourcesOfNamedAndNumericTypes) {
    const Bytes wave = FixtureWave();
    // Type names match without regard to case.
    for (const char* type : {"WAVE", "wave", "WaVe"}) {
        const auto bytes = module_->LoadRawResource(type, kWaveId);
        ASSERT_TRUE(bytes) << type;
        EXPECT_EQ(Bytes(bytes->begin(), bytes->end()), wave) << type;
    }
    std::string error;
    EXPECT_TRUE(ParseWave(*module_->LoadRawResource("WAVE", kWaveId), error)) << error;
    // Names must match over their full length: WAV is a prefix of the stored name and WAVES
    // extends it, and neither may find the resource.
    EXPECT_FALSE(module_->LoadRawResource("WAV", kWaveId));
    EXPECT_FALSE(module_->LoadRawResource("WAVES", kWaveId));
    EXPECT_FALSE(module_->LoadRawResource("WAVE", kWaveId + 1));
    EXPECT_FALSE(module_->LoadRawResource("BITMAP", 24));  // standard types are numbers

    const auto blob = module_->LoadRawResource(kBlobType, kBlobId);
    ASSERT_TRUE(blob);
    EXPECT_EQ(Bytes(blob->begin(), blob->end()), FixtureBlob());
    // Type and id must both match. This pairs an existing type with an id that belongs to another,
    // and the next line does the reverse.
    EXPECT_FALSE(module_->LoadRawResource(kBlobType, kWaveId));
    EXPECT_FALSE(module_->LoadRawResource(kBlobType + 1, kBlobId));
    EXPECT_TRUE(module_->LoadRawResource(pe::kResourceTypeBitmap, 24));
}

// --- Damaged libraries
// ----------------------------------------------------------------------------

TEST(ResourceModuleTest, EveryCutOfALibraryIsRefused) {
    for (const char* name : {"fixture64.dll", "fixture32.dll"}) {
        const Bytes good = ReadFixture(name);
        // A fixture that could not be read is empty, and the loop below would then pass without
        // trying a single cut.
        ASSERT_GT(good.size(), 1000u);
        // Stops short of the full size, so the last case lacks just one byte and must still be
        // refused.
        for (std::size_t length = 0; length < good.size(); ++length) {
            const Bytes cut(good.begin(), good.begin() + length);
            std::string error;
            ASSERT_EQ(Open(cut, error), nullptr) << name << " cut at " << length;
            ASSERT_FALSE(error.empty());
        }
        std::string error;
        EXPECT_EQ(Open({}, error), nullptr);
        EXPECT_EQ(error, "not a PE file: no MZ signature");
    }
}

TEST(ResourceModuleTest, DamagedHeadersAndTreesAreRefusedWithAReason) {
    struct Damage {
        const char* what;
        std::function<void(Bytes&, const Layout&)> apply;
        // A phrase expected somewhere in the error. Because each entry names its own, a refusal
        // for a different cause also fails the test.
        const char* reason;
    };
    // In a directory entry this bit marks the target as a subdirectory, or the identifier as a
    // name.
    const std::uint32_t kDir = pe::kResourceHighBit;
    // Far beyond a fixture's end with the top bit clear, so alone it reads as a data offset and
    // combined with kDir as a directory or name offset.
    const std::uint32_t kFar = 0x7FFFFFF0u;
    // Several values sit where careless arithmetic would let them through. A count of 0x20000000
    // data directories at 8 bytes each is 2^32, which wraps to 0 in 32 bits and would seem to fit.
    // A count of 90 sections is low enough to pass the limit on sections, so the table's length
    // has to be checked as well.
    const Damage damages[] = {
        {"bad MZ", [](Bytes& b, const Layout&) { b[0] = 'X'; }, "no MZ signature"},
        {"e_lfanew past the end",
         [](Bytes& b, const Layout&) { Put32(b, pe::kDosNewHeaderOffset, 0xFFFFFFF0u); },
         "PE header offset lies outside the file"},
        {"e_lfanew at the last bytes",
         [](Bytes& b, const Layout&) { Put32(b, pe::kDosNewHeaderOffset, b.size() - 8); },
         "PE header offset lies outside the file"},
        {"no PE signature", [](Bytes& b, const Layout& l) { b[l.pe + 1] = 'Q'; },
         "no PE signature"},
        {"unknown optional header", [](Bytes& b, const Layout& l) { Put16(b, l.optional, 0x1234); },
         "optional header magic"},
        {"optional header past the end",
         [](Bytes& b, const Layout& l) {
             Put16(b, l.pe + 4 + pe::kCoffOptionalHeaderSize, 0xFFFF);
         },
         "optional header runs past"},
        {"data directory count overflowing",
         [](Bytes& b, const Layout& l) { Put32(b, l.rvaCount, 0x20000000u); },
         "data directories run past"},
        {"too many sections",
         [](Bytes& b, const Layout& l) { Put16(b, l.pe + 4 + pe::kCoffSectionCount, 0xFFFF); },
         "too many sections"},
        {"section table past the end",
         [](Bytes& b, const Layout& l) { Put16(b, l.pe + 4 + pe::kCoffSectionCount, 90); },
         "section table runs past"},
        {"section pointing outside",
         [](Bytes& b, const Layout& l) {
             Put32(b, l.sections + pe::kSectionRawPointer, 0x7FFFFF00u);
         },
         "section .rsrc lies outside the file"},
        {"section longer than the file",
         [](Bytes& b, const Layout& l) { Put32(b, l.sections + pe::kSectionRawSize, 0x10000); },
         "section .rsrc lies outside the file"},
        {"resource directory offset outside",
         [](Bytes& b, const Layout& l) { Put32(b, l.resourceEntry, 0x7FFF0000u); },
         "resource directory outside the file"},
        {"resource directory longer than its section",
         [](Bytes& b, const Layout& l) { Put32(b, l.resourceEntry + 4, 0x100000); },
         "resource directory outside the file"},
        {"entry count overflowing",
         [](Bytes& b, const Layout& l) { Put16(b, l.root + pe::kResourceIdCount, 0xFFFF); },
         "entries of a resource directory run past"},
        {"named entry count overflowing",
         [](Bytes& b, const Layout& l) { Put16(b, l.nameDir + pe::kResourceNamedCount, 0x4000); },
         "entries of a resource directory run past"},
        {"type entry pointing back at the root",
         [=](Bytes& b, const Layout& l) { Put32(b, l.root + 20, kDir | 0); }, "loops back"},
        {"name directory pointing at itself",
         [=](Bytes& b, const Layout& l) {
             // Targets are relative to the root, so the difference of the two file offsets is what
             // makes this directory name itself.
             Put32(b, l.nameDir + 20, kDir | static_cast<std::uint32_t>(l.nameDir - l.root));
         },
         "loops back"},
        {"language entry pointing at a directory",
         [=](Bytes& b, const Layout& l) {
             // The third level must lead to data. The target is a real directory already on the
             // path, yet the expected reason is the wrong kind of target, not the loop.
             Put32(b, l.languageDir + 20, kDir | static_cast<std::uint32_t>(l.nameDir - l.root));
         },
         "points to a directory instead of data"},
        {"type entry pointing at data",
         [](Bytes& b, const Layout& l) { Put32(b, l.root + 20, Get32(b, l.root + 20) & kFar); },
         "points to data instead of a directory"},
        {"subdirectory outside the section",
         [=](Bytes& b, const Layout& l) { Put32(b, l.root + 20, kDir | kFar); },
         "a resource directory lies outside"},
        {"type name outside the section",
         [=](Bytes& b, const Layout& l) { Put32(b, l.root + 16, kDir | kFar); },
         "resource name lies outside"},
        {"data entry outside the section",
         [=](Bytes& b, const Layout& l) { Put32(b, l.languageDir + 20, kFar); },
         "data entry lies outside"},
        {"resource data outside the file",
         [=](Bytes& b, const Layout& l) { Put32(b, l.dataEntry, kFar); },
         "data of a resource lies outside the file"},
        {"resource data longer than the file",
         [=](Bytes& b, const Layout& l) { Put32(b, l.dataEntry + 4, 0x100000); },
         "data of a resource lies outside the file"},
    };
    for (const char* name : {"fixture64.dll", "fixture32.dll"}) {
        const Bytes good = ReadFixture(name);
        const Layout layout = Locate(good);
        std::string error;
        // The untouched bytes must open first, so that a later refusal can be put down to the
        // damage alone.
        ASSERT_NE(Open(good, error), nullptr) << error;
        // Named entries come before numbered ones, so the first root entry is WAVE only if a name
        // exists. Locate follows that entry, and the damaged type name needs it to be a name.
        ASSERT_EQ(Get16(good, layout.root + pe::kResourceNamedCount), 1) << "WAVE comes first";
        for (const Damage& d : damages) {
            // Damage goes into a fresh copy, so cases do not add up and their order does not
            // matter.
            Bytes bad = good;
            d.apply(bad, layout);
            std::string reason;
            EXPECT_EQ(Open(bad, reason), nullptr) << name << ": " << d.what;
            EXPECT_NE(reason.find(d.reason), std::string::npos)
                << name << ": " << d.what << " gave \"" << reason << "\"";
        }
    }
}

TEST(ResourceModuleTest, ImageWithoutResourcesOpensAndFindsNothing) {
    Bytes bytes = ReadFixture("fixture64.dll");
    // A zero address means the image has no resource directory. That is a valid library, unlike an
    // address pointing outside the file, so it opens and the lookups come back empty.
    Put32(bytes, Locate(bytes).resourceEntry, 0);
    std::string error;
    const auto module = Open(bytes, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_FALSE(module->LoadBitmap(24, &error));
    EXPECT_EQ(error, "no bitmap 24");
    EXPECT_FALSE(module->LoadString(1, 255));
    EXPECT_FALSE(module->LoadRawResource("WAVE", kWaveId));
}

TEST(ResourceModuleTest, OpenFileReportsFilesItCannotRead) {
    std::string error;
    EXPECT_EQ(
        ResourceModule::OpenFile(std::filesystem::path(PALLOW_PE_FIXTURE_DIR) / "none.dll", error),
        nullptr);
    EXPECT_NE(error.find("cannot read the file"), std::string::npos) << error;
    // Text left from the previous call would satisfy the check for a non-empty error below.
    error.clear();
    // Only a null result and some reason are expected for a directory, as platforms differ in
    // whether opening one fails.
    EXPECT_EQ(ResourceModule::OpenFile(PALLOW_PE_FIXTURE_DIR, error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    // An empty file, and a bitmap file, are no library.
    const auto empty = std::filesystem::path(PALLOW_TEST_WORK_DIR) / "empty.dll";
    std::filesystem::create_directories(empty.parent_path());
    // The unnamed stream creates the file and closes it at the end of this statement, so it is no
    // longer held when it is opened and removed below.
    std::ofstream{empty};
    EXPECT_EQ(ResourceModule::OpenFile(empty, error), nullptr);
    EXPECT_EQ(error, "not a PE file: no MZ signature");
    std::filesystem::remove(empty);
    // A bitmap file begins with the letters BM, so it fails at the very first signature.
    EXPECT_EQ(ResourceModule::OpenFile(
                  std::filesystem::path(PALLOW_PE_FIXTURE_DIR) / "bitmap_8.bmp", error),
              nullptr);
    EXPECT_EQ(error, "not a PE file: no MZ signature");
}

// --- Bitmaps the decoder refuses, made from the fixtures' own bytes
// -------------------------------

Bytes FixtureDib(std::uint32_t id) {
    // Returns a copy because the raw bytes belong to the module, which is destroyed on return. The
    // id must be a bitmap that the library holds, as the results are dereferenced directly. The
    // bytes begin at the bitmap header, with no file header before it.
    std::string error;
    const auto module = ResourceModule::OpenFile(
        std::filesystem::path(PALLOW_PE_FIXTURE_DIR) / "fixture64.dll", error);
    const auto dib = module->LoadRawResource(pe::kResourceTypeBitmap, id);
    return Bytes(dib->begin(), dib->end());
}

TEST(DibImageTest, RefusesWhatItDoesNotDecodeWithAReason) {
    struct Damage {
        const char* what;
        // Selects the fixture to damage. Its depth matters: 257 colours are too many only at 8
        // bits or fewer, and the broken mask needs a bitmap that uses bit fields.
        std::uint32_t bitmap;
        std::function<void(Bytes&)> apply;
        const char* reason;
    };
    // Some values aim at overflow. Height 0x80000000 is the lowest 32-bit integer and has no
    // positive counterpart. 0x40000000 colours at 4 bytes each come to 2^32, which wraps to 0 in
    // 32 bits. Mask 0xF0F00000 has a gap of four clear bits between its two groups.
    const Damage damages[] = {
        {"RLE8", 8, [](Bytes& b) { Put32(b, pe::kBitmapCompression, pe::kBitmapRle8); },
         "compressed bitmaps (RLE8) are not supported"},
        {"RLE4", 4, [](Bytes& b) { Put32(b, pe::kBitmapCompression, pe::kBitmapRle4); },
         "compressed bitmaps (RLE4)"},
        {"PNG", 24, [](Bytes& b) { Put32(b, pe::kBitmapCompression, pe::kBitmapPng); },
         "compressed bitmaps (PNG)"},
        {"unknown compression", 8, [](Bytes& b) { Put32(b, pe::kBitmapCompression, 9); },
         "unknown bitmap compression 9"},
        {"bit fields at 8 bpp", 8,
         [](Bytes& b) { Put32(b, pe::kBitmapCompression, pe::kBitmapBitfields); }, "only at 32"},
        {"16 bpp", 24, [](Bytes& b) { Put16(b, pe::kBitmapBitCount, 16); }, "depth of 16 bits"},
        {"zero width", 8, [](Bytes& b) { Put32(b, pe::kBitmapWidth, 0); }, "outside 1..8192"},
        {"negative width", 8, [](Bytes& b) { Put32(b, pe::kBitmapWidth, 0xFFFFFFFFu); },
         "outside 1..8192"},
        {"width 8193", 8, [](Bytes& b) { Put32(b, pe::kBitmapWidth, 8193); }, "outside 1..8192"},
        {"zero height", 8, [](Bytes& b) { Put32(b, pe::kBitmapHeight, 0); }, "outside 1..8192"},
        {"lowest height", 8, [](Bytes& b) { Put32(b, pe::kBitmapHeight, 0x80000000u); },
         "outside 1..8192"},
        {"large picture, few bytes", 24,
         [](Bytes& b) {
             // Both sides are exactly at the limit, so the range check passes and the size check
             // has to refuse. A row takes 8192 * 3 = 24576 bytes, and 8192 rows need 201326592,
             // far more than the fixture supplies.
             Put32(b, pe::kBitmapWidth, 8192);
             Put32(b, pe::kBitmapHeight, 0xFFFFE000u);  // -8192
         },
         "pixel rows run past"},
        {"OS/2 header", 8, [](Bytes& b) { Put32(b, 0, 12); }, "unsupported bitmap header"},
        {"header longer than the bitmap", 8, [](Bytes& b) { Put32(b, 0, 0x10000); },
         "header runs past"},
        {"colour table too large", 8, [](Bytes& b) { Put32(b, pe::kBitmapColoursUsed, 257); },
         "257 entries is too large for 8 bits per pixel"},
        {"colour table past the end", 24,
         [](Bytes& b) { Put32(b, pe::kBitmapColoursUsed, 0x40000000u); }, "colour table runs past"},
        {"pixel rows cut", 1, [](Bytes& b) { b.pop_back(); }, "pixel rows run past"},
        {"masks not contiguous", 33, [](Bytes& b) { Put32(b, pe::kBitmapMasks, 0xF0F00000u); },
         "not contiguous"},
    };
    for (const Damage& d : damages) {
        Bytes bad = FixtureDib(d.bitmap);
        d.apply(bad);
        std::string reason;
        EXPECT_FALSE(ParseDib(bad, reason)) << d.what;
        EXPECT_NE(reason.find(d.reason), std::string::npos)
            << d.what << " gave \"" << reason << "\"";
    }
}

TEST(DibImageTest, BitFieldMasksAfterAPlainHeader) {
    // The 32 bpp fixture with the three masks placed after its 40-byte header.
    Bytes dib = FixtureDib(32);
    Put32(dib, pe::kBitmapCompression, pe::kBitmapBitfields);
    // Little-endian masks for red 0x00FF0000, green 0x0000FF00 and blue 0x000000FF. They describe
    // the order that plain 32-bit pixels already have, so the picture must come out unchanged.
    const std::uint8_t masks[] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    // The masks push the pixels back by 12 bytes. A decoder that did not skip them would read them
    // as the first three pixels and shift the rest.
    dib.insert(dib.begin() + pe::kBitmapInfoHeaderSize, std::begin(masks), std::end(masks));
    std::string error;
    const auto image = ParseDib(dib, error);
    ASSERT_TRUE(image) << error;
    // The fixture is 4 pixels wide and 3 high, and image rows run from the top.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image->pixels[y * 4 + x], FixtureColour(32, x, y));
}

TEST(DibImageTest, NarrowMasksAreScaledToFullRange) {
    // A 1 x 1 bitmap, 32 bpp with 5-6-5 masks: the largest value of each field is 255.
    Bytes dib(pe::kBitmapInfoHeaderSize + 12 + 4, 0);
    // The buffer is 40 + 12 + 4 = 56 bytes: the header, three masks from offset 40 and one pixel
    // at 52. Fields not set here stay zero.
    Put32(dib, 0, pe::kBitmapInfoHeaderSize);
    Put32(dib, pe::kBitmapWidth, 1);
    Put32(dib, pe::kBitmapHeight, 1);
    Put16(dib, pe::kBitmapBitCount, 32);
    Put32(dib, pe::kBitmapCompression, pe::kBitmapBitfields);
    // Red has five bits, green six and blue five, so each field needs its own scale to reach 255.
    Put32(dib, 40, 0xF800);
    Put32(dib, 44, 0x07E0);
    Put32(dib, 48, 0x001F);
    // The red field is 0xF800 >> 11 = 31, the most five bits can hold, and must become 255. Merely
    // shifting it up to eight bits would give 248. Blue is 31 as well and green is 0, which gives
    // 0xFF00FF.
    Put32(dib, 52, 0xF81F);  // full red and blue, no green
    std::string error;
    const auto image = ParseDib(dib, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels[0], 0xFF00FFu);
}

// --- The program's own resources
// -------------------------------------------------------------------

TEST(ProgramResourcesTest, HoldTheVersionStringAndTheSounds) {
    const ResourceModule& resources = ProgramResources();
    EXPECT_EQ(&resources, &ProgramResources());  // opened once
    EXPECT_EQ(resources.LoadString(52000, 255), "0x01,0x00,0x80,0x00");
    // Sets a pointer shared by the whole program, and ProgramStrings then hands back the same
    // source.
    SetProgramStrings(&resources);
    EXPECT_EQ(ProgramStrings()->LoadString(52000, 255), "0x01,0x00,0x80,0x00");
    // Clears the shared pointer so that later tests in this process do not inherit it. A failed
    // EXPECT does not end the test, so a mismatch above still reaches this line.
    SetProgramStrings(nullptr);

    const auto sound = resources.LoadRawResource("WAVE", 9129);
    // The span is dereferenced below, so a missing sound has to stop the test here.
    ASSERT_TRUE(sound);
    std::string error;
    EXPECT_TRUE(ParseWave(*sound, error)) << error;
}

}  // namespace
}  // namespace pallow
