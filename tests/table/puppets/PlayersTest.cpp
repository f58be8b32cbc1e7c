/*
 * Drives PlayersForm through a puppet's life at a seat: finding its file, loading its layers,
 * naming it, unloading it, and keeping the players' face pictures. The tests build small plug-in
 * libraries and picture folders in a fresh program folder, load them into seats 2 to 4, and read
 * the seat's record back. Pictures get a size and colour that depend on their resource number and
 * seat offset, so a layer taken from the wrong place shows up. Much of the state is global (game
 * mode, player rows, face cache), so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineForms.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "prefs/PersonaPuppet.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/StringSource.h"
#include "table/TableTestSupport.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetFixture.h"
#include "table/scene/LocationFixture.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::ErrorBoxes;
using testing::FreshFolder;
using testing::LayerColour;
using testing::LayerHeight;
using testing::LayerWidth;
using testing::LocationSource;
using testing::ProgramStringsInPlace;
using testing::PuppetPlugInSource;
using testing::SolidJpeg;
using testing::WriteBytes;

// Writes the form's notices into one list in the order they arrive, so a test can check both their
// number and their order.
class SeatEventLog : public PuppetSeatEvents {
  public:
    std::vector<std::string> events;
    void HideBubble(Seat seat) override { events.push_back("hide " + std::to_string(seat)); }
    void UpdateAboutText() override { events.push_back("about"); }
};

// Rows in use for seats 1.. with the local player in row 0; row r sits in seat r + 1.
void SeatNetPlayers(int count) {
    gNetPlayerCount = static_cast<std::int16_t>(count);
    gLocalNetPlayer = 0;
}

class PuppetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = FreshFolder("program");
        cache_ = FreshFolder("cache");
        ResetGameState();
        ResetNetPlayerTable();
        ResetNetGameState();
        SetPersonaPuppet("");
        SeedRandom(7);
        form_.emplace(PuppetFolders(program_, cache_));
        // The face cache is a global that outlives the form, so faces from an earlier test would
        // still be there.
        form_->ClearFaceCache();
    }
    PlayersForm& Form() { return *form_; }

    std::filesystem::path program_;
    std::filesystem::path cache_;
    std::optional<PlayersForm> form_;
};

TEST_F(PuppetTest, LoadsTheLayersNamesAndPlacesOfEachSeat) {
    LocationSource s = PuppetPlugInSource("Tobi", "Old Tobias", "MALE");
    // Rectangles as top, left, bottom, right.
    s.strings[5002] = "50,100,0,0";  // base position
    s.strings[5202] = "60,120,0,0";  // looking eyes; 5212 is missing
    s.strings[6107] = "0,0,20,30";   // expression 1's cell
    s.strings[5402] = "70,130,0,0";  // mouth position
    s.strings[6502] = "1,2,3,4";     // info hit rectangle
    s.strings[6604] = "5,6,25,36";   // seat 4's face rectangle
    s.masks[6604] = MaskPicture(20, 30, 9);
    s.strings[45102] = "1";  // seat 3's expressions are full frames
    s.strings[45304] = "1";  // seat 4's pose 1 is
    s.strings[45500] = "1";
    s.strings[36600] = "10,20,30";
    // The description is joined from consecutive strings starting at 30000 and ends at the first
    // missing one. 30002 is absent, so 30003 is not reached.
    s.strings[30000] = "Part one";
    s.strings[30001] = ", part two";
    s.strings[30003] = " (never read)";
    BuildLocation(s, program_, "plaOld_Tobias.dll");

    SeatEventLog log;
    Form().SetSeatEvents(&log);
    for (Seat seat : {Seat{2}, Seat{3}, Seat{4}}) {
        ASSERT_EQ(Form().LoadSeatPuppet(seat, "plaOld_Tobias.dll"), 0) << int{seat};
        // The offset starts at a value no seat has, which proves that the call filled it in. It is
        // twice the seat minus two: 0, 2 and 4 for seats 2, 3 and 4.
        int offset = -1;
        const PuppetRecord& r = Form().PuppetOfSeat(seat, &offset);
        EXPECT_EQ(offset, 2 * (seat - 2));
        EXPECT_EQ(r.plugInFile, "plaOld_Tobias.dll");
        EXPECT_EQ(r.shortName, "Tobi");
        EXPECT_EQ(r.displayName, "Old Tobias");
        EXPECT_EQ(r.description, "Part one, part two");
        EXPECT_EQ(r.gender, kPuppetMale);
        // Content ids belong to picture folders; a puppet from a library has 0 for each of its
        // three views.
        EXPECT_EQ(r.contentIds, (std::array<std::int32_t, 3>{0, 0, 0}));
        EXPECT_EQ(r.zkPuppet, 0);
        EXPECT_NE(r.module, nullptr);
        EXPECT_EQ(r.resourceModule, r.module.get());
        EXPECT_EQ(r.lastVoiceClip, -1);
        EXPECT_EQ(r.blendFlag, 1);
        // Red goes in the lowest byte: "10,20,30" is 0A, 14 and 1E in hex, which gives 0x001E140A.
        EXPECT_EQ(r.faceColour, 0x001E140Au);
        // Every layer is the one of this seat's position.
        EXPECT_EQ(r.basePicture.Width(), LayerWidth(5000, offset));
        EXPECT_EQ(r.basePicture.PixelAt(0, 0), LayerColour(5000, offset));
        EXPECT_EQ(r.baseSize, (Rect{0, 0, LayerWidth(5000, offset), LayerHeight(offset)}));
        EXPECT_EQ(r.baseMask.IndexAt(0, 0), 3);
        // The mask keeps its own palette, whose greys differ by seat, so the check would notice
        // another seat's mask.
        const auto grey = static_cast<std::uint8_t>(40 + offset);
        EXPECT_EQ(r.baseMask.Palette()[3], (Rgb{grey, grey, grey}));
        EXPECT_EQ(r.expressionStrip.PixelAt(0, 0), LayerColour(5100, offset));
        EXPECT_EQ(r.mouthStrip.PixelAt(0, 0), LayerColour(5400, offset));
        EXPECT_EQ(r.eyesPictures[1].PixelAt(0, 0), LayerColour(5210, offset));
        EXPECT_EQ(r.eyesSizes[1], (Rect{0, 0, LayerWidth(5210, offset), LayerHeight(offset)}));
        EXPECT_EQ(r.pose2Picture.PixelAt(0, 0), LayerColour(5310, offset));
        EXPECT_EQ(r.poseSize, (Rect{0, 0, LayerWidth(5300, offset), LayerHeight(offset)}));
    }
    // This is a reference to the live record and not a copy, so the checks after the unload below
    // see its new state.
    const PuppetRecord& across = Form().PuppetOfSeat(3);
    // The string lists top before left, but Rect takes left first, so "50,100,0,0" becomes {100,
    // 50, 0, 0}.
    EXPECT_EQ(across.basePosition, (Rect{100, 50, 0, 0}));
    EXPECT_EQ(across.eyesPositions[0], (Rect{120, 60, 0, 0}));
    EXPECT_EQ(across.eyesPositions[1], across.eyesPositions[0]);  // no 5212: the 5202 place
    EXPECT_EQ(across.expressionCells[1], (Rect{0, 0, 30, 20}));
    EXPECT_EQ(across.mouthPosition, (Rect{130, 70, 0, 0}));
    EXPECT_EQ(across.infoHitRect, (Rect{2, 1, 4, 3}));
    EXPECT_EQ(across.speechBubbleAnchor, across.infoAnchor);
    // The single string 45102 sets the flag for all three of seat 3's expressions.
    EXPECT_EQ(across.expressionFullFrame, (std::array<std::uint8_t, 3>{1, 1, 1}));
    EXPECT_EQ(across.mouthFullFrame, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(Form().PuppetOfSeat(4).pose1FullFrame, 1);
    EXPECT_EQ(Form().PuppetOfSeat(2).pose1FullFrame, 0);

    // Without rectangle 6600 the face is 70 x 82 at the seat's own distance from the base.
    EXPECT_EQ(Form().PuppetOfSeat(2).faceRect, (Rect{34, 19, 104, 101}));
    // The default face is 70 wide and 82 high: from (40, 5) it reaches 40 + 70 = 110 and 5 + 82 =
    // 87. Seat 4 has its own string, "5,6,25,36", which is used in place of that size.
    EXPECT_EQ(across.faceRect, (Rect{40, 5, 110, 87}));
    EXPECT_EQ(Form().PuppetOfSeat(4).faceRect, (Rect{6, 5, 36, 25}));
    EXPECT_FALSE(Form().PuppetOfSeat(2).faceMask.has_value());
    ASSERT_TRUE(Form().PuppetOfSeat(4).faceMask.has_value());
    EXPECT_EQ(Form().PuppetOfSeat(4).faceMask->Width(), 20);

    // Each successful load sends one notice to refresh the about text, and none of them hides a
    // bubble; that comes with the unload.
    EXPECT_EQ(log.events, (std::vector<std::string>{"about", "about", "about"}));
    Form().UnloadSeatPuppet(3);
    EXPECT_EQ(log.events.back(), "hide 3");
    EXPECT_EQ(across.module, nullptr);
    EXPECT_EQ(across.resourceModule, nullptr);
    // Unloading gives up the module, and with it the voice, but leaves the pictures so that the
    // seat can still be drawn.
    EXPECT_EQ(across.basePicture.PixelAt(0, 0), LayerColour(5000, 2));  // pictures stay
}

TEST_F(PuppetTest, GenderStringInAnyCaseElseTheNameTable) {
    struct Case {
        const char* file;
        const char* gender;
        std::uint8_t expected;
    };
    // "manly" is no known gender, so the name table decides, just as for an empty string. It goes
    // by the words of the file name: Henry is male, but "Henry2" is a different word that the
    // table lacks, and an unknown name counts as female.
    const Case cases[] = {
        {"plaA.dll", "Female", kPuppetFemale},    {"plaB.dll", "mAlE", kPuppetMale},
        {"plaC.dll", "PRIVATE", kPuppetPrivate},  {"plaHenry.dll", "manly", kPuppetMale},
        {"plaHenry2.dll", "", kPuppetFemale},     {"plaAunt_Mabel.dll", "", kPuppetFemale},
        {"plaCaptain_Jack.dll", "", kPuppetMale},
    };
    for (const Case& c : cases) {
        // Both names inside the plug-in are "X", so the file name is the one place a gender could
        // be read from.
        BuildLocation(PuppetPlugInSource("X", "X", c.gender), program_, c.file);
        ASSERT_EQ(Form().LoadSeatPuppet(2, c.file), 0) << c.file;
        EXPECT_EQ(Form().SeatGender(2), c.expected) << c.file;
    }
}

TEST_F(PuppetTest, AFailedLoadKeepsThePreviousPicturesWithoutAModule) {
    BuildLocation(PuppetPlugInSource("One", "First", "male"), program_, "plaFirst.dll");
    LocationSource lacking = PuppetPlugInSource("Two", "Second", "female");
    // The second plug-in has a good base picture in a new colour but lacks a later mask. If layers
    // were put in the record as they were read, the new base would replace the old one before the
    // failure.
    lacking.bitmaps[5002] = Picture24(3, 3, Rgb{200, 1, 1});
    lacking.masks.erase(5313);  // seat 3's pose 2 mask
    BuildLocation(lacking, program_, "plaSecond.dll");
    std::ofstream(program_ / "plaJunk.dll") << "not a library";
    std::ofstream(program_ / "elsewhere.dll") << "not a plug-in name";

    ASSERT_EQ(Form().LoadSeatPuppet(3, "plaFirst.dll"), 0);
    const PuppetRecord& r = Form().PuppetOfSeat(3);
    // This has to be a copy, because r refers to the record that the failed loads below work on.
    const Picture24 before = r.basePicture;

    ErrorBoxes boxes;
    Form().UnloadSeatPuppet(3);
    EXPECT_EQ(Form().LoadSeatPuppet(3, "plaSecond.dll"), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("5313"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(r.basePicture, before);
    EXPECT_EQ(r.module, nullptr);
    // The record already names the new file although its load failed, so plugInFile doesn't prove
    // that the pictures shown came from that file.
    EXPECT_EQ(r.plugInFile, "plaSecond.dll");

    for (const char* file :
         {"plaJunk.dll", "elsewhere.dll", "../program/plaFirst.dll", "plaMissing.dll"}) {
        EXPECT_EQ(Form().LoadSeatPuppet(3, file), 1) << file;
        EXPECT_EQ(r.basePicture, before) << file;
        EXPECT_EQ(r.module, nullptr) << file;
    }
    // Seat 1 is the local player's and takes no puppet, even from a file that loads well
    // elsewhere.
    EXPECT_EQ(Form().LoadSeatPuppet(1, "plaFirst.dll"), 1);
    // Only the installed file that can't be read says so, naming it and why; a missing or
    // outside file is the caller's to replace.
    ASSERT_EQ(boxes.texts.size(), 2u);
    // rfind with position 0 can match at the start alone, so this checks how the message begins.
    EXPECT_EQ(boxes.texts[1].rfind("Error loading puppet plugin plaJunk.dll: ", 0), 0u)
        << boxes.texts[1];
    // The message must be longer than the same text with nothing between the colon and the full
    // stop, so some reason has to be given.
    EXPECT_GT(boxes.texts[1].size(),
              std::string("Error loading puppet plugin plaJunk.dll: .").size());
}

// Sets up a puppet made of loose JPEG files, together with the two library puppets that can lend
// it a voice. The player in seat 3 is female at first, which selects the Gal library. The two
// libraries differ in name, and Gal alone is given a face mask and colour here, so a test can tell
// which one was used.
class ZKPuppetTest : public PuppetTest {
  protected:
    void SetUp() override {
        PuppetTest::SetUp();
        LocationSource gal = PuppetPlugInSource("Gal", "Mumkin Gal", "female");
        gal.masks[6602] = MaskPicture(70, 82, 0);
        gal.strings[36600] = "1,2,3";
        BuildLocation(gal, program_, "plaMumkin_Gal.dll");
        BuildLocation(PuppetPlugInSource("Guy", "Mumkin Guy", "male"), program_,
                      "plaMumkin_Guy.dll");
        zed_ = program_ / "Plug Ins" / "ZK Zed";
        WriteBytes(zed_ / "5002.jpg", SolidJpeg(30, 20, Rgb{200, 40, 40}));
        // Each mask has the number after its picture. This one is white all over, which makes the
        // whole base picture transparent.
        WriteBytes(zed_ / "5003.jpg", SolidJpeg(30, 20, Rgb{255, 255, 255}));
        WriteBytes(zed_ / "5102.jpg", SolidJpeg(40, 10, Rgb{40, 200, 40}));
        WriteBytes(zed_ / "6000.jpg", SolidJpeg(8, 8, Rgb{40, 40, 200}));
        SeatNetPlayers(3);
        SetNetPlayerGender(2, kPuppetFemale);  // the player in seat 3
    }
    std::uintmax_t SizeOf(const char* file) { return std::filesystem::file_size(zed_ / file); }

    ProgramStringsInPlace strings_;
    std::filesystem::path zed_;
};

TEST_F(ZKPuppetTest, DrawsTheFolderOverTheProgramsLayoutVoicedByTheBase) {
    // Returns 0 although most layer files are missing from the folder: for a picture folder a
    // missing file is no failure, unlike a missing resource in a library.
    ASSERT_EQ(Form().LoadSeatPuppet(3, "Plug Ins/ZK Zed"), 0);
    const PuppetRecord& r = Form().PuppetOfSeat(3);
    EXPECT_EQ(r.zkPuppet, 1);
    EXPECT_EQ(r.displayName, "Zed");
    EXPECT_EQ(r.shortName, "Zed");
    EXPECT_EQ(r.gender, kPuppetFemale);
    EXPECT_EQ(r.description, kZKPuppetDescription);
    ASSERT_NE(r.module, nullptr);
    EXPECT_EQ(r.module->LoadString(50501, 255), "Mumkin Gal");
    // The id is the sum of the byte sizes of the view's base picture, its mask and the thumbnail.
    // Just the view of the loaded seat is worked out; the entries of the other two stay -1.
    const auto id =
        static_cast<std::int32_t>(SizeOf("5002.jpg") + SizeOf("5003.jpg") + SizeOf("6000.jpg"));
    EXPECT_EQ(r.contentIds, (std::array<std::int32_t, 3>{-1, id, -1}));
    EXPECT_EQ(Form().PuppetId(3, 1), id);

    // The across layout of the program's own table.
    EXPECT_EQ(r.basePosition, (Rect{227, 35, 395, 200}));
    EXPECT_EQ(r.mouthPosition, (Rect{289, 83, 322, 127}));
    EXPECT_EQ(r.posePosition, (Rect{199, 0, 402, 196}));
    // A cell has the size of the base place: 395 - 227 = 168 wide and 200 - 35 = 165 high. Cells
    // are stacked with one row between them, so this one runs from 166 to 331.
    EXPECT_EQ(r.expressionCells[2], (Rect{0, 166, 168, 331}));
    // The mouth follows the same pattern. Its place is 33 by 44, so the cell after the first
    // starts at 45 and ends at 89.
    EXPECT_EQ(r.mouthCells[1], (Rect{0, 45, 33, 89}));
    EXPECT_EQ(r.infoHitRect, (Rect{276, 35, 339, 116}));
    EXPECT_EQ(r.infoAnchor, (Rect{311, 56, 0, 0}));
    EXPECT_EQ(r.expressionFullFrame, (std::array<std::uint8_t, 3>{1, 1, 1}));
    EXPECT_EQ(r.mouthFullFrame, (std::array<std::uint8_t, 3>{0, 0, 0}));  // across has none
    EXPECT_EQ(r.eyeState2FullFrame, 1);
    EXPECT_EQ(r.pose2FullFrame, 1);
    EXPECT_EQ(r.blendFlag, 1);
    EXPECT_EQ(r.faceRect, (Rect{40, 5, 110, 87}));
    // The face mask and colour come from the base plug-in.
    ASSERT_TRUE(r.faceMask.has_value());
    EXPECT_EQ(r.faceMask->Width(), 70);
    EXPECT_EQ(r.faceColour, 0x00030201u);

    // Pictures from the folder's JPEG files; a missing file leaves its layer empty.
    ASSERT_EQ(r.basePicture.Width(), 30);
    EXPECT_EQ(r.basePicture.Height(), 20);
    const Rgb base = r.basePicture.PixelAt(15, 10);
    // JPEG loses some precision, so colours are compared with a margin of 6 and white is accepted
    // from index 250.
    EXPECT_NEAR(base.red, 200, 6);
    EXPECT_NEAR(base.green, 40, 6);
    EXPECT_GE(r.baseMask.IndexAt(15, 10), 250);  // white: transparent
    // The mask's palette is a grey ramp in which an index equals its brightness, so the mask's
    // values can be used directly as levels.
    EXPECT_EQ(r.baseMask.Palette()[128], (Rgb{128, 128, 128}));
    EXPECT_EQ(r.expressionStrip.Width(), 40);
    EXPECT_TRUE(r.pose1Picture.IsEmpty());
    EXPECT_TRUE(r.mouthStrip.IsEmpty());

    // A male player's custom puppet is voiced by the other base.
    SetNetPlayerGender(2, kPuppetMale);
    // The base is chosen while loading, so a change of gender takes effect with the next load. No
    // unload is needed in between.
    ASSERT_EQ(Form().LoadSeatPuppet(3, "Plug Ins/ZK Zed"), 0);
    EXPECT_EQ(r.module->LoadString(50501, 255), "Mumkin Guy");
}

// A missing file adds -1 to the sum where its size would be. For 5004 both the picture and its
// mask are missing, giving the thumbnail's size minus 2, and a folder that doesn't exist gives -3.
TEST_F(ZKPuppetTest, AMissingFileCountsMinusOneInTheContentId) {
    std::filesystem::remove(zed_ / "5002.jpg");
    EXPECT_EQ(PlayersForm::ComputePuppetId(5002, zed_),
              static_cast<std::int32_t>(SizeOf("5003.jpg") + SizeOf("6000.jpg")) - 1);
    EXPECT_EQ(PlayersForm::ComputePuppetId(5004, zed_),
              static_cast<std::int32_t>(SizeOf("6000.jpg")) - 2);
    std::filesystem::create_directories(zed_ / "5004.jpg");  // a folder is no file
    EXPECT_EQ(PlayersForm::ComputePuppetId(5004, zed_),
              static_cast<std::int32_t>(SizeOf("6000.jpg")) - 2);
    EXPECT_EQ(PlayersForm::ComputePuppetId(5000, program_ / "nothing"), -3);
}

TEST_F(ZKPuppetTest, TheOwnPersonaFolderGivesItsIdForEveryView) {
    WriteBytes(zed_ / "5000.jpg", SolidJpeg(5, 5, Rgb{1, 1, 1}));
    SetPersonaPuppet("Plug Ins/ZK Zed");
    // Seat 0 asks for the local player's own puppet, taken from the persona setting and not from a
    // loaded seat. View 0 uses 5000, 5001 and 6000; 5001 is missing, hence the minus one.
    EXPECT_EQ(Form().PuppetId(0, 0),
              static_cast<std::int32_t>(SizeOf("5000.jpg") + SizeOf("6000.jpg")) - 1);
    EXPECT_EQ(Form().PuppetId(0, 1), PlayersForm::ComputePuppetId(5002, zed_));
    // Views run from 0 to 2. A view beyond them gives 0, as does a persona that is a library and
    // not a folder.
    EXPECT_EQ(Form().PuppetId(0, 3), 0);
    SetPersonaPuppet("plaMumkin_Gal.dll");
    EXPECT_EQ(Form().PuppetId(0, 0), 0);
}

TEST_F(ZKPuppetTest, WithoutABasePlugInTheSeatKeepsItsPicturesAndHasNoVoice) {
    ASSERT_EQ(Form().LoadSeatPuppet(3, "plaMumkin_Guy.dll"), 0);
    const Picture24 before = Form().PuppetOfSeat(3).basePicture;
    // The female player needs this library. The male one is still installed, but it is not used in
    // its place.
    std::filesystem::remove(program_ / "plaMumkin_Gal.dll");
    ErrorBoxes boxes;
    Form().UnloadSeatPuppet(3);
    // The load returns 0 even though nothing new can be shown, so callers can't take 0 to mean
    // that the seat has a module. The message box is the sign that the base was missing.
    EXPECT_EQ(Form().LoadSeatPuppet(3, "Plug Ins/ZK Zed"), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(
        boxes.texts[0],
        "Could not find the appropriate puppet base to display ZK puppet.  Current directory is " +
            program_.string() + ".");
    EXPECT_EQ(Form().PuppetOfSeat(3).module, nullptr);
    EXPECT_EQ(Form().PuppetOfSeat(3).basePicture, before);
}

TEST_F(ZKPuppetTest, ADamagedPictureIsReportedAndLeavesItsLayerEmpty) {
    std::vector<std::uint8_t> cut = SolidJpeg(30, 20, Rgb{10, 10, 10});
    // Half of the file still starts like a JPEG, so the fault lies in the picture data and not in
    // the file type.
    cut.resize(cut.size() / 2);
    WriteBytes(zed_ / "5102.jpg", cut);
    ErrorBoxes boxes;
    // One damaged layer doesn't stop the load: the remaining files are still read, and the damaged
    // one is reported a single time with its full path.
    ASSERT_EQ(Form().LoadSeatPuppet(3, "Plug Ins/ZK Zed"), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "An error occurred opening the file " + (zed_ / "5102.jpg").string());
    EXPECT_TRUE(Form().PuppetOfSeat(3).expressionStrip.IsEmpty());
    EXPECT_FALSE(Form().PuppetOfSeat(3).basePicture.IsEmpty());
}

TEST_F(ZKPuppetTest, ThumbnailsOfFoldersAndPlugIns) {
    Picture24 bitmap(4, 4);
    // The result is true when no thumbnail was found, so false means success here. A found
    // thumbnail replaces the bitmap with its own size, from 4 to 8 pixels wide.
    EXPECT_FALSE(Form().LoadPuppetThumbnail("Plug Ins/ZK Zed", bitmap, Rgb{1, 2, 3}));
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_NEAR(bitmap.PixelAt(4, 4).blue, 200, 6);
    EXPECT_FALSE(Form().LoadPuppetThumbnail("plaMumkin_Guy.dll", bitmap, Rgb{1, 2, 3}));
    EXPECT_EQ(bitmap.Width(), 6);
    EXPECT_EQ(bitmap.PixelAt(0, 0), (Rgb{9, 9, 9}));
    for (const char* name : {"plaNobody.dll", "Plug Ins/ZK Nobody", "../plaMumkin_Guy.dll"}) {
        EXPECT_TRUE(Form().LoadPuppetThumbnail(name, bitmap, Rgb{1, 2, 3})) << name;
        // When nothing is found, the bitmap keeps the size it had, 6 wide from the call before,
        // and is filled with the given colour.
        EXPECT_EQ(bitmap.Width(), 6) << name;
        EXPECT_EQ(bitmap.PixelAt(5, 4), (Rgb{1, 2, 3})) << name;
    }
}

TEST_F(PuppetTest, AConfiguredPuppetIsInstalledTheFallbackOrTheFirstInstalled) {
    BuildLocation(PuppetPlugInSource("B", "Bee", ""), program_, "plaBee.dll");
    // The copy is made later but sorts first by name, so "the first installed" below has to be
    // plaAnt.dll and not the file made first.
    std::filesystem::copy_file(program_ / "plaBee.dll", program_ / "plaAnt.dll");
    std::filesystem::copy_file(program_ / "plaBee.dll", program_ / "plaShadow4zk.dll");
    std::filesystem::create_directories(program_ / "Plug Ins" / "ZK Mine");
    std::filesystem::create_directories(program_ / "sub");
    std::filesystem::copy_file(program_ / "plaBee.dll", program_ / "sub" / "plaSub.dll");
    const std::string bee = "plaBee.dll";
    struct Case {
        std::string path;
        const std::string* fallback;
        bool folders;
        std::string expected;
    };
    // The asked path wins if it is installed, in any case of letters, and comes back spelled as on
    // disk. Otherwise the fallback is taken, and with no fallback the first installed library. A
    // picture folder counts only where folders are allowed. Paths with "..", subfolders, absolute
    // paths and names with a zero byte inside are treated as not installed, even when they would
    // lead to a real file.
    const Case cases[] = {
        {"plaBee.dll", nullptr, false, "plaBee.dll"},
        {"PLABEE.DLL", nullptr, false, "plaBee.dll"},
        {"plaGone.dll", &bee, false, "plaBee.dll"},
        {"plaGone.dll", nullptr, false, "plaAnt.dll"},  // the first installed, not the substitute
        {"Plug Ins/ZK Mine", nullptr, true, "Plug Ins/ZK Mine"},
        {"Plug Ins/ZK Mine", &bee, false, "plaBee.dll"},
        {"sub/plaSub.dll", &bee, false, "plaBee.dll"},
        {"../program/plaBee.dll", &bee, false, "plaBee.dll"},
        {(program_ / "plaAnt.dll").string(), &bee, false, "plaBee.dll"},
        {std::string("plaBee.dll\0x", 12), &bee, false, "plaBee.dll"},
        {"Plug Ins/../plaBee.dll", nullptr, true, "plaAnt.dll"},
    };
    ErrorBoxes boxes;
    for (const Case& c : cases) {
        // The function writes its choice back into the string, so each case works on a copy and
        // keeps its own path for the failure text.
        std::string path = c.path;
        EXPECT_TRUE(Form().ValidatePlugInPath(path, c.fallback, c.folders)) << c.path;
        EXPECT_EQ(path, c.expected) << c.path;
    }
    EXPECT_TRUE(boxes.texts.empty());

    // With these two gone, just the substitute is left in the program folder. It is not offered,
    // so the call fails and shows the message with the name that was asked for.
    for (const char* file : {"plaBee.dll", "plaAnt.dll"}) std::filesystem::remove(program_ / file);
    std::string path = "plaGone.dll";
    EXPECT_FALSE(Form().ValidatePlugInPath(path, nullptr, false));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(
        boxes.texts[0],
        "The player plugin \"plaGone.dll\" could not be found.  Please make sure it exists in "
        "the installation folder, and try to start Zorrin's Pallow again.");
}

TEST_F(PuppetTest, SeatNamesInSoloAndNetworkGames) {
    BuildLocation(PuppetPlugInSource("Tobi", "Old Tobias", ""), program_, "plaOld_Tobias.dll");
    ASSERT_EQ(Form().LoadSeatPuppet(3, "plaOld_Tobias.dll"), 0);
    for (Seat seat = 0; seat <= 5; ++seat) {
        // In a solo game that has not begun, even seat 3 with its loaded puppet has no name to
        // show, and neither do the seats outside 1 to 4.
        for (int mode = 0; mode <= 2; ++mode) EXPECT_EQ(Form().SeatName(seat, mode), "---");
    }
    gGamePhase = kPhaseBidding;
    // Seats 0 and 1 both stand for the local player. A puppet's "both" name is just its full name,
    // and a seat past 4 gives the marker "eek".
    EXPECT_EQ(Form().SeatName(0, kSeatNameFull), "You");
    EXPECT_EQ(Form().SeatName(1, kSeatNameShort), "You");
    EXPECT_EQ(Form().SeatName(3, kSeatNameFull), "Old Tobias");
    EXPECT_EQ(Form().SeatName(3, kSeatNameShort), "Tobi");
    EXPECT_EQ(Form().SeatName(3, kSeatNameBoth), "Old Tobias");
    EXPECT_EQ(Form().SeatName(5, kSeatNameFull), "eek");

    gGameMode = kNetworkMode;
    SeatNetPlayers(2);
    // Network names are held as Windows-1252 bytes, where E9 is é and 80 is the euro sign, and
    // SeatName returns them as UTF-8. The space ends the first hex escape.
    SetNetPlayerName(1, "Jos\xE9 \x80");
    SetNetPlayerInitials(1, "JO");
    EXPECT_EQ(Form().SeatName(2, kSeatNameFull), "Jos\u00e9 \u20ac");
    EXPECT_EQ(Form().SeatName(2, kSeatNameShort), "JO");
    EXPECT_EQ(Form().SeatName(2, kSeatNameBoth), "Jos\u00e9 \u20ac (aka JO)");
    // Two rows are in use, so seat 3 has no player and gets an empty name. The puppet still loaded
    // there is not used in its place.
    EXPECT_EQ(Form().SeatName(3, kSeatNameFull), "");
    gGamePhase = kPhaseIdle;
    // Unlike in a solo game, the idle phase doesn't hide the names of network players.
    EXPECT_EQ(Form().SeatName(2, kSeatNameShort), "JO");
}

TEST_F(PuppetTest, PictureFilesByTheirExtension) {
    WriteBytes(program_ / "a.JPEG", SolidJpeg(3, 2, Rgb{250, 0, 0}));
    WriteBytes(program_ / "b.jpg", {0xFF, 0xD8, 0xFF, 0x00});
    // The content is a good JPEG, but the extension decides, so the file is refused. That and a
    // missing file are silent; a message appears just for a .jpg that exists and can't be decoded.
    WriteBytes(program_ / "c.png", SolidJpeg(3, 2, Rgb{250, 0, 0}));
    const auto picture = PlayersForm::LoadPictureFile((program_ / "a.JPEG").string());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 3);
    ErrorBoxes boxes;
    EXPECT_FALSE(PlayersForm::LoadPictureFile((program_ / "c.png").string()).has_value());
    EXPECT_FALSE(PlayersForm::LoadPictureFile((program_ / "none.jpg").string()).has_value());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(PlayersForm::LoadPictureFile((program_ / "b.jpg").string()).has_value());
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"An error occurred opening the file " +
                                                     (program_ / "b.jpg").string()}));
}

TEST_F(PuppetTest, InfoHitRectangleAndAnchorDefaults) {
    LocationSource s = PuppetPlugInSource("A", "A", "");
    s.strings[5200] = "40,100,0,0";
    // Left and right are both 10, so the rectangle has no width and the default is worked out from
    // the eyes.
    s.strings[6500] = "10,10,50,10";  // no width: replaced
    s.SetRect(6504, 10, 20, 30, 40);
    s.SetRect(6514, 7, 8, 0, 0);
    BuildLocation(s, program_, "plaA.dll");
    ASSERT_EQ(Form().LoadSeatPuppet(2, "plaA.dll"), 0);
    ASSERT_EQ(Form().LoadSeatPuppet(4, "plaA.dll"), 0);
    const int w = LayerWidth(5200, 0), h = LayerHeight(0);
    // The default grows the eyes' rectangle by 20 on each side and 35 above and below. The eyes
    // start at (100, 40), so the corner is 100 - 20 = 80 and 40 - 35 = 5.
    const Rect hit{80, 5, 100 + w + 20, 40 + h + 35};
    EXPECT_EQ(Form().InfoHitRect(2), hit);
    const int x = (hit.left + hit.right) / 2;
    // With no anchor string, the anchor is a single point halfway across the hit rectangle and 20
    // below its top, 5 + 20 = 25.
    EXPECT_EQ(Form().InfoBubbleAnchor(2), (Rect{x, 25, x, 25}));
    EXPECT_EQ(Form().InfoHitRect(4), (Rect{10, 20, 30, 40}));
    // An anchor string gives a point: left and top are repeated as right and bottom, whatever the
    // string held there.
    EXPECT_EQ(Form().InfoBubbleAnchor(4), (Rect{7, 8, 7, 8}));
}

TEST_F(PuppetTest, FaceCacheSlotsByPlayerId) {
    gGameMode = kNetworkMode;
    SeatNetPlayers(4);
    for (int row = 0; row < 4; ++row) SetNetPlayerId(row, 10 + row);
    SetNetPlayerSkill(3, 2);  // seat 4 is a computer player
    // The second 11 finds its own slot and takes no new one, so the four ids fill slots 0 to 3 in
    // order of arrival and 14 is in the last.
    for (std::int32_t id : {11, 12, 13, 14, 11}) Form().ReserveFaceSlot(id);
    Form().ReserveFaceSlot(15);  // a fifth id finds no free slot
    EXPECT_EQ(gFaceCache[3].playerId, 14);
    EXPECT_EQ(gFaceCache[0].playerId, 11);

    Form().StoreSeatFace(2, Picture24(2, 2, Rgb{5, 5, 5}));
    ASSERT_NE(Form().SeatFace(2), nullptr);
    EXPECT_EQ(Form().SeatFace(2)->PixelAt(1, 1), (Rgb{5, 5, 5}));
    EXPECT_EQ(Form().SeatFace(3), nullptr);
    // Seat 4 has id 13, which does hold slot 2, so it is the computer player's skill that keeps
    // the picture out.
    Form().StoreSeatFace(4, Picture24(2, 2));  // a computer's seat has no face
    EXPECT_EQ(Form().SeatFace(4), nullptr);
    EXPECT_FALSE(gFaceCache[2].picture.has_value());
    Form().StoreSeatFace(1, Picture24(1, 1));  // id 10 has no slot: not stored
    EXPECT_EQ(Form().SeatFace(1), nullptr);

    Form().ReleaseFaceSlot(11);
    EXPECT_EQ(Form().SeatFace(2), nullptr);
    // The freed slot is the first one empty, so 15 now fits where it was turned away before. It
    // must start without a picture, or the new player would show the old one's face.
    Form().ReserveFaceSlot(15);
    EXPECT_EQ(gFaceCache[0].playerId, 15);
    EXPECT_FALSE(gFaceCache[0].picture.has_value());
    gGameMode = kSoloMode;
    // Id 12 still has a slot, so what stops the store here is the solo mode.
    Form().StoreSeatFace(3, Picture24(1, 1));
    EXPECT_EQ(Form().SeatFace(3), nullptr);
    Form().ClearFaceCache();
    // A player id of 0 marks a free slot, so real player ids must not be 0.
    for (const FaceCacheSlot& slot : gFaceCache) EXPECT_EQ(slot.playerId, 0);
}

}  // namespace
}  // namespace pallow
