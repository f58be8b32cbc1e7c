// The picture puppet's slots with picture files the tests write themselves: BMP files with exact
// colours, JPEG files from the program's own encoder, and damaged or foreign files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PictureFile.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PictureSlotFiles.h"
#include "table/TableTestSupport.h"
#include "table/puppets/Mumkins.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/Scene.h"
#include "table/scene/SoundEffects.h"

namespace pallow {
namespace {

namespace fs = std::filesystem;
using testing::ErrorBoxes;
using testing::FreshFolder;

// Pixels are 0xRRGGBB in 32 bits, red in bits 16 to 23 and blue in the lowest byte.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// The width is widened before the multiplication, so the pixel count is not computed in int.
DibImage SolidPicture(int width, int height, std::uint32_t rgb) {
    DibImage picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, rgb);
    return picture;
}

// Binary mode keeps line-end bytes inside a picture from being translated. The parent folders are
// made too, which lets a test use a name such as holiday.2024/me.jpg.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit bottom-up BMP file of the picture.
std::vector<std::uint8_t> BmpBytes(const DibImage& picture) {
    // A BMP row is filled up to a multiple of 4 bytes. For a width of 3 that is (9 + 3) & ~3 = 12,
    // for a width of 10 it is (30 + 3) & ~3 = 32, and for a width of 8 it stays 24.
    const std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    std::vector<std::uint8_t> bytes;
    // Writes the low byte first, the order BMP headers use: put(54, 4) gives 54, 0, 0, 0.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    bytes.push_back('B');
    bytes.push_back('M');
    // The pixels start after 54 bytes: 14 of file header and 40 of information header. A 10 x 10
    // picture has rows of 32 bytes, so its file size is 54 + 320 = 374.
    put(54 + imageSize, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(picture.width), 4);
    // A positive height declares the rows bottom-up, which the loop below has to match by starting
    // with the last row.
    put(static_cast<std::uint32_t>(picture.height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(imageSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // The file wants blue, green, red, which is the pixel value from its lowest byte
            // upwards: 0x123456 becomes 56, 34, 12.
            bytes.push_back(static_cast<std::uint8_t>(p));
            bytes.push_back(static_cast<std::uint8_t>(p >> 8));
            bytes.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        // Fills the row up to the stride with zeros. A row of 3 pixels has 9 bytes and gets 3
        // more.
        for (std::uint32_t pad = static_cast<std::uint32_t>(picture.width) * 3; pad < stride; ++pad)
            bytes.push_back(0);
    }
    return bytes;
}

std::vector<std::uint8_t> JpegBytes(const DibImage& picture) {
    std::string error;
    // A failed encoding is reported with EXPECT, as ASSERT cannot be used in a function that
    // returns a value. The test then goes on with an empty file.
    const auto bytes = EncodeJpeg(picture, 90, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// The form with its sounds recorded instead of played.
class RecordingMumkins : public TfrmMumkins {
  public:
    std::vector<std::int16_t> sounds;

  protected:
    void PlayEffect(std::int16_t id) override { sounds.push_back(id); }
};

// Empty slots are listed too, with their empty name, so the expected lists in the tests spell out
// the whole row of five.
std::vector<std::string> SlotNames(const TfrmMumkins& form) {
    std::vector<std::string> names;
    for (const PictureSlot& slot : form.Slots()) names.push_back(slot.fileName);
    return names;
}

// The saved slot files and the persona are globals, so both are reset before and after a test. The
// persona is set before a test builds its form; a form that already exists learns of a later
// change through PersonaChanged. boxes_ lives as long as the fixture and catches the error boxes
// of the whole test.
class MumkinsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPictureSlotFiles();
        SetPersonaPuppet("Mumkin Portrait");
        folder_ = FreshFolder("pictures");
    }
    void TearDown() override {
        ResetPictureSlotFiles();
        SetPersonaPuppet("");
    }

    // A BMP file of one colour in the test's folder; its path.
    std::string Bmp(const std::string& name, int width, int height, std::uint32_t rgb) {
        const fs::path path = folder_ / name;
        WriteBytes(path, BmpBytes(SolidPicture(width, height, rgb)));
        return path.string();
    }
    // Fills the slots with five BMP files; slot k holds the picture named "k.bmp".
    void FillSlots(TfrmMumkins& form) {
        // Counts down because a new picture enters at slot 0 and pushes the others back: 4.bmp
        // goes in first and ends in slot 4. The colour is 0x010101 times k, so the pixels also
        // tell which picture a slot holds. An ASSERT that fails here leaves this helper but not
        // the test that called it.
        for (int k = 4; k >= 0; --k) {
            ASSERT_EQ(form.SetPictureFromFile(Bmp(std::to_string(k) + ".bmp", 8, 8, 0x010101u * k)),
                      0);
        }
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
    ErrorBoxes boxes_;
};

TEST_F(MumkinsTest, AFileIsTakenOrRefusedByTheExtensionOfItsOwnName) {
    struct Case {
        std::string name;
        bool jpegBytes;
        bool taken;
    };
    // The refused names all carry valid JPEG data, so the name decides and not the content.
    // Capitals make no difference. In pictures.jpg/me the dot belongs to the folder, which leaves
    // the file itself without an extension.
    const std::vector<Case> cases = {
        {"me.jpg", true, true},
        {"ME.JPEG", true, true},
        {"me.Bmp", false, true},
        // A dot in a folder's name, or an earlier dot in the file's, does not hide the extension.
        {"holiday.2024/me.jpg", true, true},
        {"me.at.home.bmp", false, true},
        {"me.jpg.txt", true, false},
        {"me.gif", true, false},
        {"no_extension", true, false},
        {"pictures.jpg/me", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new form, so a refusal can be seen by slot 0 being empty and no
        // slot being in use.
        RecordingMumkins form;
        boxes_.texts.clear();
        const DibImage picture = SolidPicture(10, 10, kRed);
        const fs::path path = folder_ / c.name;
        WriteBytes(path, c.jpegBytes ? JpegBytes(picture) : BmpBytes(picture));

        const int result = form.SetPictureFromFile(path.string());
        // A file that is taken raises no box, lands in slot 0 under its full path and is put in
        // use. A refused one returns -1 with a single box and changes nothing.
        if (c.taken) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(boxes_.texts.empty());
            EXPECT_EQ(form.Slots()[0].fileName, path.string());
            EXPECT_EQ(form.Slots()[0].bitmap.width, 10);
            EXPECT_EQ(form.SelectedSlot(), 0);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(boxes_.texts, std::vector<std::string>{std::string(kUnsupportedPictureText)});
            EXPECT_FALSE(form.Slots()[0].HasPicture());
            EXPECT_EQ(form.SelectedSlot(), -1);
        }
    }
}

TEST_F(MumkinsTest, DamagedAndForeignFilesAreRefusedAndNothingIsLost) {
    RecordingMumkins form;
    ASSERT_EQ(form.SetPictureFromFile(Bmp("kept.bmp", 20, 10, kBlue)), 0);
    ASSERT_EQ(form.SetPictureFromFile(Bmp("kept2.bmp", 6, 6, kRed)), 0);
    // kept2.bmp went in last and holds slot 0. Choosing slot 1 moves away from the slot a new
    // picture would take, so a refusal that disturbed the choice would be noticed.
    form.SelectSlot(1);
    // Declared with plain auto, this is a copy of the slots and does not follow later changes in
    // the form.
    const auto before = form.Slots();
    boxes_.texts.clear();
    form.sounds.clear();

    // Half a JPEG file still begins like a real one, so it gets past the check of its name and has
    // to be refused on its content.
    std::vector<std::uint8_t> cut = JpegBytes(SolidPicture(64, 64, kRed));
    cut.resize(cut.size() / 2);
    WriteBytes(folder_ / "cut.jpg", cut);
    WriteBytes(folder_ / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
    WriteBytes(folder_ / "photo.png", JpegBytes(SolidPicture(4, 4, kRed)));
    fs::create_directories(folder_ / "folder.jpg");

    // A file with a known extension that cannot be read, is missing or is a folder gets the open
    // error. photo.png holds readable JPEG data yet gets the other text, because the extension is
    // judged first.
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {Path("cut.jpg"), kPictureOpenErrorText},     {Path("text.bmp"), kPictureOpenErrorText},
        {Path("missing.jpg"), kPictureOpenErrorText}, {Path("folder.jpg"), kPictureOpenErrorText},
        {Path("photo.png"), kUnsupportedPictureText},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        boxes_.texts.clear();
        EXPECT_EQ(form.SetPictureFromFile(file), -1);
        EXPECT_EQ(boxes_.texts, std::vector<std::string>{std::string(message)});
        // Names and pixels are compared in all the slots, so a picture moved or overwritten by a
        // refused file would show.
        for (std::size_t k = 0; k < kPictureSlotCount; ++k) {
            EXPECT_EQ(form.Slots()[k].fileName, before[k].fileName);
            EXPECT_EQ(form.Slots()[k].bitmap.pixels, before[k].bitmap.pixels);
        }
        EXPECT_EQ(form.SelectedSlot(), 1);
    }
    // Refusals make no picture sound: the list was cleared before the first of them.
    EXPECT_TRUE(form.sounds.empty());
}

TEST_F(MumkinsTest, PicturesAreShrunkIntoTheBoxButNeverEnlarged) {
    // Each row is the width and height given, then those kept. The box is 64 x 80 and the smaller
    // of the two ratios counts: 640 x 480 has 64/640 = 0.1 and 80/480 = 0.17, so it becomes 64 x
    // 48, while 100 x 200 has 0.64 and 0.4 and becomes 40 x 80. A side that would shrink to
    // nothing stays 1, as for 1000 x 1.
    const std::vector<std::array<int, 4>> cases = {
        {640, 480, 64, 48}, {40, 40, 40, 40}, {64, 80, 64, 80}, {100, 200, 40, 80},
        {128, 80, 64, 40},  {1, 1, 1, 1},     {1000, 1, 64, 1}, {1, 4000, 1, 80},
    };
    for (const auto& [width, height, fittedWidth, fittedHeight] : cases) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        RecordingMumkins form;
        form.FitPicture(SolidPicture(width, height, 0x336699), "p.bmp");
        const DibImage& kept = form.Slots()[0].bitmap;
        EXPECT_EQ(kept.width, fittedWidth);
        EXPECT_EQ(kept.height, fittedHeight);
        // The mean of equal pixels is that same colour, so a rounding loss in the shrinking would
        // change the value.
        EXPECT_EQ(kept.pixels, std::vector<std::uint32_t>(kept.pixels.size(), 0x336699));
    }
}

TEST_F(MumkinsTest, AShrunkPictureAveragesThePixelsItCovers) {
    // 128 x 80: the left half red, the right half blue.
    DibImage picture = SolidPicture(128, 80, kRed);
    for (int y = 0; y < 80; ++y) {
        for (int x = 64; x < 128; ++x)
            picture.pixels[static_cast<std::size_t>(y) * 128 + x] = kBlue;
    }
    // Each new pixel covers a block of 2 x 2. Column 31 comes from columns 62 and 63, both red,
    // and column 32 from 64 and 65, both blue, so no mixed colour may appear at the border.
    DibImage shrunk = ShrinkPicture(picture, 64, 40);
    ASSERT_EQ(shrunk.width, 64);
    ASSERT_EQ(shrunk.height, 40);
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(shrunk.pixels[static_cast<std::size_t>(y) * 64 + 31], kRed);
        EXPECT_EQ(shrunk.pixels[static_cast<std::size_t>(y) * 64 + 32], kBlue);
    }
    // Two pixels, 0x000000 and 0x0A1420, become one of their mean.
    DibImage pair = SolidPicture(2, 1, 0);
    pair.pixels[1] = 0x0A1420;
    // The mean is taken for each channel on its own: 0x0A, 0x14 and 0x20 halved are 0x05, 0x0A and
    // 0x10.
    EXPECT_EQ(ShrinkPicture(pair, 1, 1).pixels, std::vector<std::uint32_t>{0x050A10});

    // A picture file's own pixels reach the slot exactly when it already fits.
    RecordingMumkins form;
    // Rows of 3 pixels carry 3 bytes of padding in the file, so a reader that took the padding for
    // pixels would spoil the second row.
    ASSERT_EQ(form.SetPictureFromFile(Bmp("small.bmp", 3, 2, 0x123456)), 0);
    EXPECT_EQ(form.Slots()[0].bitmap.pixels, std::vector<std::uint32_t>(6, 0x123456));
}

TEST_F(MumkinsTest, TheNewestPictureIsSlotZeroAndTheSixthPushesTheOldestOut) {
    RecordingMumkins form;
    // Picture i has the pixel value i and the name p<i>.bmp. After six pushes p1 is gone and slot
    // 4 holds p2, hence the value 2 in its pixels.
    for (int i = 1; i <= 6; ++i) {
        form.PushPicture(SolidPicture(2, 2, static_cast<std::uint32_t>(i)),
                         "p" + std::to_string(i) + ".bmp");
    }
    EXPECT_EQ(SlotNames(form),
              (std::vector<std::string>{"p6.bmp", "p5.bmp", "p4.bmp", "p3.bmp", "p2.bmp"}));
    EXPECT_EQ(form.Slots()[4].bitmap.pixels, std::vector<std::uint32_t>(4, 2));
    // A push puts the new picture in use, whatever was chosen before it.
    EXPECT_EQ(form.SelectedSlot(), 0);
    ASSERT_NE(form.SelectedPicture(), nullptr);
    EXPECT_EQ(form.SelectedPicture()->pixels, std::vector<std::uint32_t>(4, 6));

    // A pasted picture keeps no name.
    form.PushPicture(SolidPicture(2, 2, 7), std::string(kPastedPictureName));
    EXPECT_EQ(form.Slots()[0].fileName, "");
    EXPECT_EQ(form.Slots()[1].fileName, "p6.bmp");

    // Selecting an empty slot, or one outside the five, leaves none in use.
    TfrmMumkins fresh;
    fresh.PushPicture(SolidPicture(2, 2, 1), "a.bmp");
    fresh.SelectSlot(3);
    EXPECT_EQ(fresh.SelectedPicture(), nullptr);
    // Slot 0 is chosen first, so the -1 below comes from the call with 5 and is not left over from
    // slot 3.
    fresh.SelectSlot(0);
    fresh.SelectSlot(5);
    EXPECT_EQ(fresh.SelectedSlot(), -1);
}

TEST_F(MumkinsTest, ClearingRemovesThePictureInUseAndMovesTheLaterOnesUp) {
    RecordingMumkins form;
    FillSlots(form);
    form.SelectSlot(2);
    // Removes 2.bmp. 3.bmp and 4.bmp move up to slots 2 and 3, the last slot becomes empty, and no
    // picture is in use: the one that moved into slot 2 is not chosen in its place.
    form.ClearPicture();
    EXPECT_EQ(SlotNames(form), (std::vector<std::string>{Path("0.bmp"), Path("1.bmp"),
                                                         Path("3.bmp"), Path("4.bmp"), ""}));
    EXPECT_FALSE(form.Slots()[4].HasPicture());
    EXPECT_EQ(form.Slots()[2].bitmap.pixels, std::vector<std::uint32_t>(64, 0x030303));
    EXPECT_EQ(form.SelectedSlot(), -1);

    // With none in use nothing more is removed.
    form.ClearPicture();
    EXPECT_EQ(SlotNames(form)[3], Path("4.bmp"));
    EXPECT_EQ(form.SelectedSlot(), -1);
}

TEST_F(MumkinsTest, TheFirstChangeAfterLoadingIsSilentAndLaterOnesAreHeard) {
    // Names a saved file, so the load below has a picture to bring back and its silence means
    // something.
    gPictureSlotFiles[0] = Bmp("saved.bmp", 4, 4, kRed);
    RecordingMumkins form;
    form.PushPicture(SolidPicture(2, 2, 1), "before.bmp");  // during the start-up
    form.LoadPictureSlots();
    EXPECT_TRUE(form.sounds.empty());
    form.PersonaChanged();  // the start-up's persona change
    EXPECT_TRUE(form.sounds.empty());
    // PersonaChanged has used up the one silent change after loading, so the selection and the
    // clearing are each heard.
    form.SelectSlot(0);
    form.ClearPicture();
    EXPECT_EQ(form.sounds, (std::vector<std::int16_t>{kSoundPictureChanged, kSoundPictureChanged}));

    // A paste is heard as a paste, then as a change.
    form.sounds.clear();
    form.SetClipboardSource([] { return SolidPicture(3, 3, kBlue); });
    form.PasteFromClipboard();
    EXPECT_EQ(form.sounds, (std::vector<std::int16_t>{kSoundPicturePasted, kSoundPictureChanged}));
    EXPECT_EQ(form.Slots()[0].fileName, "");
}

TEST_F(MumkinsTest, SavedSlotsComeBackInTheirOrderWithTheSameOneInUse) {
    {
        RecordingMumkins form;
        FillSlots(form);
        form.SelectSlot(3);
        form.SavePictureSlots();
    }
    ASSERT_EQ(gPictureSlotFiles[0], Path("0.bmp"));
    ASSERT_EQ(gPictureSlotFiles[4], Path("4.bmp"));
    ASSERT_EQ(gSelectedPictureSlot, 3);

    RecordingMumkins loaded;
    loaded.LoadPictureSlots();
    // Loading has to undo the order in which pictures are pushed: the first saved name belongs in
    // slot 0 again, not in the last place.
    EXPECT_EQ(SlotNames(loaded),
              (std::vector<std::string>(gPictureSlotFiles.begin(), gPictureSlotFiles.end())));
    EXPECT_EQ(loaded.SelectedSlot(), 3);
    EXPECT_EQ(loaded.Slots()[3].bitmap.pixels, std::vector<std::uint32_t>(64, 0x030303));

    // A file that is gone leaves no slot; the picture in use is still the one chosen.
    fs::remove(Path("1.bmp"));
    RecordingMumkins shorter;
    shorter.LoadPictureSlots();
    EXPECT_EQ(SlotNames(shorter), (std::vector<std::string>{Path("0.bmp"), Path("2.bmp"),
                                                            Path("3.bmp"), Path("4.bmp"), ""}));
    // The choice follows the picture and not its number: 3.bmp was saved as slot 3 and now sits in
    // slot 2, because 1.bmp is missing before it.
    EXPECT_EQ(shorter.SelectedSlot(), 2);
    // A saved file that has gone is passed over without an error box, unlike a missing file given
    // to SetPictureFromFile.
    EXPECT_TRUE(boxes_.texts.empty());

    // None saved in use: the newest loaded picture is in use.
    gSelectedPictureSlot = -1;
    RecordingMumkins newest;
    newest.LoadPictureSlots();
    EXPECT_EQ(newest.SelectedSlot(), 0);
}

TEST_F(MumkinsTest, APastedPictureIsNotSavedAndANameTooLongIsNotCutShort) {
    RecordingMumkins form;
    ASSERT_EQ(form.SetPictureFromFile(Bmp("old.bmp", 4, 4, kRed)), 0);
    form.FitPicture(SolidPicture(4, 4, kBlue), std::string(kPastedPictureName));
    // With the slash and the extension the name is 5 characters over kPictureSlotFileMax.
    // PushPicture takes the picture as it is, so no such file has to exist.
    const std::string longName = "/" + std::string(kPictureSlotFileMax, 'x') + ".bmp";
    form.PushPicture(SolidPicture(4, 4, kBlue), longName);
    form.SelectSlot(1);  // the pasted one
    form.SavePictureSlots();
    // The slots hold the long name, the pasted picture and old.bmp, in that order. The first two
    // are saved as empty names: a shortened path would point to a different file, and a pasted
    // picture has no file to load again.
    EXPECT_EQ(gPictureSlotFiles[0], "");
    EXPECT_EQ(gPictureSlotFiles[1], "");
    EXPECT_EQ(gPictureSlotFiles[2], Path("old.bmp"));
    // The saved number is still that of the pasted picture, though its name is saved as empty.
    EXPECT_EQ(gSelectedPictureSlot, 1);

    RecordingMumkins loaded;
    loaded.LoadPictureSlots();
    // Empty names take up no slot on loading, so old.bmp moves up to slot 0. The picture that was
    // in use could not come back, and the newest one loaded is used instead.
    EXPECT_EQ(SlotNames(loaded)[0], Path("old.bmp"));
    EXPECT_FALSE(loaded.Slots()[1].HasPicture());
    EXPECT_EQ(loaded.SelectedSlot(), 0);
}

TEST_F(MumkinsTest, ThePuppetMenuFollowsTheSlotsAndThePersona) {
    RecordingMumkins form;
    ASSERT_EQ(form.SetPictureFromFile(Bmp("me.bmp", 4, 4, kRed)), 0);
    form.FitPicture(SolidPicture(4, 4, kBlue), std::string(kPastedPictureName));
    form.SelectSlot(1);

    // Looks the item up by its id on each call and returns a copy, so a later check sees the menu
    // as it is then. An id that is not there fails the test and gives a default item, which lets
    // the remaining checks run.
    const auto item = [&form](int id) {
        for (const MenuItemModel& entry : form.PuppetMenu.items)
            if (entry.id == id) return entry;
        ADD_FAILURE() << "no item " << id;
        return MenuItemModel{};
    };
    // A picture without a name is listed as Pasted Image, one from a file under its path, and an
    // empty slot as Mumkin Image, which is disabled. The tick is on the slot in use, here slot 1.
    EXPECT_EQ(item(kFirstPictureItem).caption, "Pasted Image");
    EXPECT_TRUE(item(kFirstPictureItem).enabled);
    EXPECT_FALSE(item(kFirstPictureItem).checked);
    EXPECT_EQ(item(kFirstPictureItem + 1).caption, Path("me.bmp"));
    EXPECT_TRUE(item(kFirstPictureItem + 1).checked);
    EXPECT_EQ(item(kFirstPictureItem + 2).caption, "Mumkin Image");
    EXPECT_FALSE(item(kFirstPictureItem + 2).enabled);
    EXPECT_EQ(item(kPasteFromClipboardItem).caption, "Paste from Clipboard");
    EXPECT_EQ(item(kSetFromFileItem).caption, "Set from File...");

    // A click on a picture item selects its slot.
    form.HandleMumkinMenuSelection(kFirstPictureItem);
    EXPECT_EQ(form.SelectedSlot(), 0);
    EXPECT_TRUE(item(kFirstPictureItem).checked);

    // Another persona: the pictures stay but can't be chosen, once the change is told.
    SetPersonaPuppet("Sir Reginald");
    // The form goes on answering by the persona it last heard of. The global alone changes nothing
    // in the menu until PersonaChanged is called.
    EXPECT_TRUE(form.IsPicturePersona());
    form.PersonaChanged();
    EXPECT_FALSE(form.IsPicturePersona());
    EXPECT_FALSE(item(kFirstPictureItem).enabled);
    EXPECT_FALSE(item(kFirstPictureItem + 1).enabled);
    EXPECT_EQ(item(kFirstPictureItem + 1).caption, Path("me.bmp"));
}

TEST_F(MumkinsTest, MyPuppetChoosesThePersonaAndMyIdentityOpensTheIdentityPage) {
    RecordingMumkins form;
    // The position in this list is the number that MyPuppetClick takes.
    form.BuildMyPuppetMenu({{"ZK Bob", "Plug Ins/ZK Bob", true},
                            {"Mumkin Gal", "plaMumkin_Gal.dll", false},
                            {"Old Tom", "plaOld_Tom.dll", false}});
    std::vector<std::string> order;
    form.SetPersonaAnnouncer([&] { order.push_back("announce " + std::string(PersonaPuppet())); });
    form.SetPictureChangedListener([&] { order.push_back("changed"); });
    form.SetIdentityOpener([&] { order.push_back("identity"); });
    ASSERT_EQ(form.MyPuppetMenu.items.size(), 3u);
    EXPECT_EQ(form.MyPuppetMenu.items[0].caption, "ZK Bob");

    form.MyPuppetClick(1);
    EXPECT_EQ(PersonaPuppet(), "plaMumkin_Gal.dll");
    EXPECT_TRUE(form.IsPicturePersona());
    // The announcer reads the global itself and already finds the new name there, so the persona
    // is set before it is announced. The picture listener is told after that.
    EXPECT_EQ(order, (std::vector<std::string>{"announce plaMumkin_Gal.dll", "changed"}));
    EXPECT_TRUE(form.MyPuppetMenu.items[1].checked);
    EXPECT_FALSE(form.MyPuppetMenu.items[2].checked);
    // The other spelling of a folder is the same puppet.
    SetPersonaPuppet("Plug Ins\\ZK Bob");
    form.UpdatePuppetMenu();
    EXPECT_TRUE(form.MyPuppetMenu.items[0].checked);
    // Numbers past the end or below zero are ignored and leave the persona as it was.
    form.MyPuppetClick(3);  // no such item
    form.MyPuppetClick(-1);
    EXPECT_EQ(PersonaPuppet(), "Plug Ins\\ZK Bob");

    order.clear();
    form.HandleMumkinMenuSelection(kMyIdentityItem);
    EXPECT_EQ(order, std::vector<std::string>{"identity"});
    // The menu's order: pictures, My Puppet, My Identity..., About Puppets....
    std::vector<std::string> captions;
    for (const MenuItemModel& item : form.PuppetMenu.items) captions.push_back(item.caption);
    // The comparison starts after the first eight entries, the pictures and the commands that set
    // one, whose captions the menu test above checks by id.
    EXPECT_EQ(
        std::vector<std::string>(captions.begin() + 8, captions.end()),
        (std::vector<std::string>{"-", "My Puppet", "My Identity...", "-", "About Puppets..."}));
}

// The puppet button's glyph: 4 pixels smaller than the button in its face colour, the picture
// shrunk in and centred, the triangle near the bottom right corner.
TEST_F(MumkinsTest, ThePuppetButtonGlyphShowsThePictureAndTheTriangle) {
    RecordingMumkins form;
    const Rgb face{200, 200, 200};
    const Rgb shadow{90, 90, 90};
    form.FitPicture(SolidPicture(640, 480, kRed), "photo.jpg");  // kept as 64 x 48
    const Picture24 glyph = form.RedrawPuppetButton(48, 48, face, shadow, nullptr);
    // 48 - 4 = 44. The kept 64 x 48 picture is shrunk by 44/64, which gives 44 x 33, and the 11
    // rows left over are split with 5 above and 6 below.
    ASSERT_EQ(glyph.Width(), 44);
    ASSERT_EQ(glyph.Height(), 44);
    // 64 x 48 shrinks to 44 x 33, rows 5..37.
    const Rgb red{255, 0, 0};
    // The probes sit on both sides of each border: rows 5 and 37 are the picture's first and last,
    // rows 4 and 38 already show the face.
    EXPECT_EQ(glyph.PixelAt(0, 5), red);
    EXPECT_EQ(glyph.PixelAt(43, 5), red);
    EXPECT_EQ(glyph.PixelAt(20, 37), red);
    EXPECT_EQ(glyph.PixelAt(20, 4), face);
    EXPECT_EQ(glyph.PixelAt(20, 38), face);
    // The triangle (35, 41), (35, 33), (42, 37): black inside, the shadow colour on its edge.
    EXPECT_EQ(glyph.PixelAt(37, 37), (Rgb{0, 0, 0}));
    EXPECT_EQ(glyph.PixelAt(35, 37), shadow);
    EXPECT_EQ(glyph.PixelAt(42, 37), shadow);
    EXPECT_EQ(glyph.PixelAt(35, 33), shadow);
    EXPECT_EQ(glyph.PixelAt(35, 41), shadow);
    // These two points lie just outside the triangle and below the picture's last row, so the
    // plain face has to show there.
    EXPECT_EQ(glyph.PixelAt(42, 38), face);
    EXPECT_EQ(glyph.PixelAt(34, 39), face);

    // Without a picture persona the picture is not shown: no thumbnail here, the face is plain.
    SetPersonaPuppet("Sir Reginald");
    form.PersonaChanged();
    const Picture24 plain = form.RedrawPuppetButton(48, 48, face, shadow, nullptr);
    // This pixel lay inside the red picture before. The triangle is drawn with or without a
    // picture.
    EXPECT_EQ(plain.PixelAt(20, 20), face);
    EXPECT_EQ(plain.PixelAt(37, 37), (Rgb{0, 0, 0}));
}

TEST_F(MumkinsTest, PictureCommandsNeedAPicturePersonaButADroppedFileDoesNot) {
    SetPersonaPuppet("Sir Reginald");
    RecordingMumkins form;
    // The two flags show whether the form got as far as asking for a file or a picture. With the
    // wrong persona it must refuse before that.
    bool chooserAsked = false;
    bool clipboardAsked = false;
    form.SetFileChooser([&] {
        chooserAsked = true;
        return Path("x.bmp");
    });
    form.SetClipboardSource([&] {
        clipboardAsked = true;
        return std::optional<DibImage>(SolidPicture(2, 2, kRed));
    });
    form.HandleMumkinMenuSelection(kSetFromFileItem);
    form.HandleMumkinMenuSelection(kPasteFromClipboardItem);
    // Both refusals end with the same explanation, set off by an empty line.
    const std::string purpose = "\n\n" + std::string(kMumkinPurposeText);
    EXPECT_EQ(boxes_.texts,
              (std::vector<std::string>{std::string(kSetFromFileRefusalText) + purpose,
                                        std::string(kPasteRefusalText) + purpose}));
    EXPECT_FALSE(chooserAsked);
    EXPECT_FALSE(clipboardAsked);
    EXPECT_FALSE(form.Slots()[0].HasPicture());

    // The file is what a drop hands on.
    EXPECT_EQ(form.SetPictureFromFile(Bmp("dropped.bmp", 4, 4, kRed)), 0);
    EXPECT_EQ(form.Slots()[0].fileName, Path("dropped.bmp"));

    // With a picture persona: the chosen file is loaded; an empty clipboard is refused.
    SetPersonaPuppet("Mumkin Portrait");
    form.PersonaChanged();
    boxes_.texts.clear();
    // Only writes the file; it reaches the form through the chooser below.
    Bmp("chosen.bmp", 5, 5, kBlue);
    form.SetFileChooser([this] { return Path("chosen.bmp"); });
    form.HandleMumkinMenuSelection(kSetFromFileItem);
    EXPECT_EQ(form.Slots()[0].fileName, Path("chosen.bmp"));
    form.SetFileChooser([] { return std::string(); });  // cancelled
    form.HandleMumkinMenuSelection(kSetFromFileItem);
    // An empty path means the chooser was cancelled. The slots stay as they are and no box
    // appears: the list checked below holds just the clipboard's message.
    EXPECT_EQ(form.Slots()[0].fileName, Path("chosen.bmp"));
    form.SetClipboardSource([] { return std::optional<DibImage>(); });
    form.HandleMumkinMenuSelection(kPasteFromClipboardItem);
    EXPECT_EQ(boxes_.texts,
              std::vector<std::string>{std::string(kNoClipboardPictureText) + purpose});
    // dropped.bmp is still right behind chosen.bmp, so neither the cancelled choice nor the
    // refused paste pushed a picture in.
    EXPECT_EQ(form.Slots()[1].fileName, Path("dropped.bmp"));
}

TEST_F(MumkinsTest, EveryChangeReachesTheListener) {
    RecordingMumkins form;
    std::vector<int> seen;
    // The listener reads the form while it is being told, so the values show that the selection is
    // already up to date at that moment.
    form.SetPictureChangedListener([&form, &seen] { seen.push_back(form.SelectedSlot()); });
    form.PushPicture(SolidPicture(2, 2, kRed), "a.bmp");
    form.PushPicture(SolidPicture(2, 2, kRed), "b.bmp");
    form.SelectSlot(1);
    form.ClearPicture();
    form.PersonaChanged();
    // One entry for each call: two pushes select slot 0, then slot 1 is chosen, and clearing it
    // leaves -1. PersonaChanged adds the last -1, as it tells the listener though the selection
    // did not change.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, -1, -1}));
}

}  // namespace
}  // namespace pallow
