/*
 * Checks how the table is placed and painted, first as plain arithmetic, then pixel by pixel on a
 * form loaded from a location library built for the test. Game state lives in globals such as
 * gHands, gTricks and gTricksWon, which the tests set before they call the form. The form paints
 * into its back buffer and hands changed rectangles to a WindowImage, so both pictures can be
 * checked. A recorder takes the place of puppets and panels to show in which order, and inside
 * which clip, they are asked to draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/GameState.h"
#include "table/TableTestSupport.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/StatusFont.h"
#include "table/scene/TableElements.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::FreshFolder;
using testing::LocationSource;
using testing::TableLocation;
using testing::WindowImage;
namespace tf = testing::table_fixture;

constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// The left edge is the anchor, plus half of the seven unused slots, plus the slot's own offset:
// 100 + 7 * 20 / 2 + 5 * 20 = 270.
TEST(PlacementTest, HandSlotsSitInTheMiddleOfARowOfThirteen) {
    EXPECT_EQ(HandSlotLeft(100, 20, 0), 170);
    EXPECT_EQ(HandSlotLeft(100, 20, 5), 270);
    EXPECT_EQ(HandSlotLeft(0, -3, 0), -10);  // -21 / 2 truncates toward zero
    EXPECT_EQ(HandSlotLeft(0, -3, 1), -13);
}

// Offset 1000 is a marker for centring: (16 - 7) / 2 = 4 gives 54. The other offsets here, the
// negative one included, are added to the start as they are.
TEST(PlacementTest, GlyphsCentreOnOffsetThousand) {
    EXPECT_EQ(GlyphStart(50, 16, 6, 1000), 55);
    EXPECT_EQ(GlyphStart(50, 16, 7, 1000), 54);
    EXPECT_EQ(GlyphStart(50, 16, 6, 3), 53);
    EXPECT_EQ(GlyphStart(50, 16, 6, -2), 48);
}

TEST(PlacementTest, StatusBannerBoxesAndTheAreaToClear) {
    // Anchored: the box round the text, the clear area as wide as the wider text.
    StatusBannerLayout a = LayOutStatusBanner(40, 100, 90, 30, 320);
    EXPECT_EQ(a.textLeft, 40);
    // The box leaves five pixels on each side of the text, 40 - 5 to 40 + 30 + 5. The clear area
    // takes the width 90 instead, so it ends at 135, and it starts one row higher.
    EXPECT_EQ(a.box, (Rect{35, 89, 75, 104}));
    EXPECT_EQ(a.clear, (Rect{35, 88, 135, 104}));
    // Centred on the window: the clear area is centred on the wider text.
    StatusBannerLayout c = LayOutStatusBanner(-1, 100, 90, 30, 320);
    EXPECT_EQ(c.textLeft, 145);
    EXPECT_EQ(c.box, (Rect{140, 89, 180, 104}));
    EXPECT_EQ(c.clear, (Rect{110, 88, 210, 104}));
}

class TableSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        gFirstSceneLoad = 1;
        folder_ = FreshFolder("program");
    }

    // Has to run before a test uses form_, which is null until then. A failed ASSERT_EQ returns
    // from this function only, not from the test.
    void Load(const LocationSource& source) {
        BuildLocation(source, folder_, "locTable.dll");
        form_ = std::make_unique<LocationForm>(folder_);
        form_->SetPresenter(&window_);
        ASSERT_EQ(form_->LoadLocation("locTable.dll"), 0);
    }

    Rgb At(int x, int y) const { return form_->BackBuffer().PixelAt(x, y); }

    // Compares what the window shows with a fresh composition of the whole table.
    void ExpectWindowShowsTheTable(const char* after) {
        EXPECT_TRUE(WindowShowsTheTable(window_, *form_)) << "after " << after;
    }

    std::filesystem::path folder_;
    // Declared before form_, so it is destroyed after the form that was given its address.
    WindowImage window_;
    std::unique_ptr<LocationForm> form_;
};

TEST_F(TableSceneTest, HandCardsAreComposedAtTheirSlots) {
    Load(TableLocation());
    // A card is suit * 13 + rank, with the two as rank 0, so 14 is 1 * 13 + 1. Index 1 is the
    // local player's seat.
    gHands[1] = {0, 14, 28, 42, 51, 9};  // two of spades .. ace of diamonds
    form_->SetOwnCardsShown(true);
    EXPECT_EQ(form_->GetOwnCardRect(0), (Rect{124, 200, 144, 228}));
    EXPECT_EQ(form_->GetOwnCardRect(5), (Rect{244, 200, 264, 228}));

    form_->ShowOwnCard(14, 1);  // three of hearts at 148
    EXPECT_EQ(At(148, 200), tf::kFace);
    EXPECT_EQ(At(167, 225), tf::kFace);
    EXPECT_EQ(At(155, 204), tf::SuitColor(kHearts));  // suit glyph centred, 4 down
    EXPECT_EQ(At(160, 209), tf::SuitColor(kHearts));
    EXPECT_EQ(At(154, 204), tf::kFace);
    EXPECT_EQ(At(155, 214), tf::RankColor(1));  // rank glyph 14 down
    // The face's half-transparent bottom strip darkens the background by half.
    EXPECT_EQ(At(150, 226), (Rgb{5, 30, 10}));
    EXPECT_EQ(At(148, 228), tf::kBackground);
    EXPECT_EQ(At(147, 200), tf::kBackground);
    EXPECT_EQ(window_.shown.back(), (Rect{148, 200, 168, 228}));
    EXPECT_EQ(window_.window.PixelAt(155, 204), tf::SuitColor(kHearts));

    // 255 is the card back, alone.
    form_->ShowOwnCard(kNoCard, 2);
    // Glyphs of slot 2 would start at 172 + (20 - 6) / 2 = 179, so plain back at that column shows
    // that none were drawn.
    EXPECT_EQ(At(172, 200), tf::kBack);
    EXPECT_EQ(At(179, 204), tf::kBack);
    EXPECT_EQ(At(179, 214), tf::kBack);

    form_->RemoveOwnCard(1);
    EXPECT_EQ(At(155, 204), tf::kBackground);
    EXPECT_EQ(form_->OwnSlotShown[1], 0);

    // The hand draws only shown slots holding a card.
    form_->ComposeTable();
    // ShowOwnCard was not called for slot 0; SetOwnCardsShown(true) had marked it as shown.
    EXPECT_EQ(At(124, 200), tf::kFace);
    EXPECT_EQ(At(148, 200), tf::kBackground);  // slot 1 is not shown
    form_->SetOwnCardsShown(false);
    form_->ComposeTable();
    EXPECT_EQ(At(124, 200), tf::kBackground);
}

TEST_F(TableSceneTest, TutorFrameIsDrawnShownAndRemoved) {
    Load(TableLocation());
    gHands[1] = {0, 14, 28, 42, 51, 9};
    form_->SetOwnCardsShown(true);
    form_->ComposeTable();
    form_->HighlightOwnCard(2);  // slot 2: 172..192 x 200..228
    // On the left the frame covers columns 170 to 173, two outside the card and two over its edge,
    // so removing it has to restore background and card face alike.
    EXPECT_EQ(At(170, 198), kBlue);
    EXPECT_EQ(At(173, 210), kBlue);
    EXPECT_EQ(At(193, 229), kBlue);
    EXPECT_EQ(At(169, 210), tf::kBackground);
    EXPECT_EQ(At(174, 210), tf::kFace);
    EXPECT_EQ(window_.window.PixelAt(170, 198), kBlue);  // the part outside the slot is shown too
    form_->HighlightOwnCard(-1);
    form_->UnhighlightOwnCard(2);
    EXPECT_EQ(At(170, 198), tf::kBackground);
    EXPECT_EQ(At(173, 210), tf::kFace);
    EXPECT_EQ(window_.window.PixelAt(170, 198), tf::kBackground);
    EXPECT_EQ(window_.shown.back(), (Rect{169, 197, 195, 231}));
}

TEST_F(TableSceneTest, TrickCardsPilesAndCounts) {
    Load(TableLocation());
    // Position 2 at (110, 100), a 16 x 22 face.
    form_->ShowTrickCard(2, MakeCard(kRankQueen, kClubs));
    EXPECT_EQ(At(110, 100), tf::kTrickFace[2]);
    EXPECT_EQ(At(125, 121), tf::kTrickFace[2]);
    EXPECT_EQ(At(115, 103), tf::SuitColor(kClubs));      // centred across, 3 down
    EXPECT_EQ(At(115, 112), tf::RankColor(kRankQueen));  // 5 across, 12 down
    EXPECT_EQ(window_.shown.back(), (Rect{110, 100, 126, 122}));
    form_->ShowTrickCard(3, 52);  // not a card: nothing
    EXPECT_EQ(At(150, 60), tf::kBackground);

    form_->ClearTrickSlots();
    EXPECT_EQ(At(110, 100), tf::kBackground);

    // Piles: none below one trick; the count sprite of n on the pile.
    gTricksWon[1] = 0;
    gTricksWon[3] = 3;
    gTricksWon[4] = 3;
    form_->ShowTrickPiles();
    EXPECT_EQ(At(60, 150), tf::kBackground);
    EXPECT_EQ(At(60, 20), tf::kPile);
    EXPECT_EQ(At(62, 22), tf::CountColor(3));
    EXPECT_EQ(At(260, 90), tf::kPile);
    // The count is six pixels square and sits two in from the pile's corner: 262 to 267 on the
    // pile at 260, with bare pile again at 268.
    EXPECT_EQ(At(267, 97), tf::CountColor(3));
    EXPECT_EQ(At(268, 98), tf::kPile);
    gTricksWon[3] = 0;
    gTricksWon[4] = 0;
    form_->EraseTrickPiles();
    EXPECT_EQ(At(60, 20), tf::kBackground);
    EXPECT_EQ(window_.window.PixelAt(260, 90), tf::kBackground);
}

TEST_F(TableSceneTest, RightPileTakesTheLeftCountWhenItsOwnStartsAtTheTop) {
    LocationSource source = TableLocation();
    source.SetSprite(912, 100, 0, 6, 6);           // top 0: use 858 instead
    source.SetSprite(858, 100 + 6 * 4, 30, 6, 6);  // which shows the sprite of five
    Load(source);
    gTricksWon[4] = 3;
    form_->ShowTrickPiles();
    // Seat 4 has won three, so the colour of five can only come through sprite 858, which was
    // moved to the fifth count of the strip, 100 + 4 * 6 = 124.
    EXPECT_EQ(At(262, 92), tf::CountColor(5));
}

TEST_F(TableSceneTest, AmbientFramesAndHotSpots) {
    Load(TableLocation());
    EXPECT_EQ(form_->GetAmbientRect(), (Rect{280, 20, 292, 32}));
    EXPECT_EQ(form_->GetDeckRect(), (Rect{280, 150, 310, 190}));
    form_->ShowAmbientFrame(2);
    EXPECT_EQ(At(285, 25), tf::kAmbient[2]);
    EXPECT_EQ(window_.window.PixelAt(285, 25), tf::kAmbient[2]);
    form_->ShowAmbientFrame(1);
    EXPECT_EQ(At(285, 25), tf::kAmbient[1]);
    form_->ShowAmbientFrame(3);  // the frame last drawn
    EXPECT_EQ(At(285, 25), tf::kAmbient[1]);
    // The 3 asks for a repeat and is not stored; the last real frame, 1, stays.
    EXPECT_EQ(form_->AmbientFrame, 1);
    form_->ShowAmbientFrame(7);  // any other value draws the first frame
    EXPECT_EQ(At(285, 25), tf::kAmbient[0]);
}

TEST_F(TableSceneTest, StatusBannerIsCentredFramedAndClearedToTheWiderText) {
    Load(TableLocation());
    form_->ComposeTable();
    form_->ShowStatusText();  // nothing stored: nothing drawn
    EXPECT_FALSE(form_->IsStatusTextShown());

    const std::string longText = "Player two takes the trick with the queen of clubs";
    const int longWidth = StatusTextWidth(longText);
    form_->ShowStatusText(longText);
    EXPECT_TRUE(form_->IsStatusTextShown());
    const int left = (tf::kWidth - longWidth) / 2 - 5;
    EXPECT_EQ(form_->StatusBox, (Rect{left, 173, left + longWidth + 10, 189}));
    EXPECT_EQ(At(left, 173), (Rgb{0, 0, 0}));  // frame
    EXPECT_EQ(At(left + 1, 174), kYellow);
    EXPECT_EQ(At(left + longWidth + 9, 188), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(left - 1, 180), tf::kBackground);
    // Counts pixels inside the frame that differ from the fill. The low bound shows that text was
    // drawn without tying the test to exact glyph shapes.
    int ink = 0;
    for (int x = left + 5; x < left + 5 + longWidth; ++x)
        for (int y = 174; y < 188; ++y) ink += At(x, y) != kYellow;
    EXPECT_GT(ink, 50);

    const std::string shortText = "Bid?";
    form_->ShowStatusText(shortText);
    EXPECT_EQ(At(left + 2, 180), tf::kBackground);  // the long banner's width is cleared
    EXPECT_EQ(window_.window.PixelAt(left + 2, 180), tf::kBackground);
    const int shortLeft = (tf::kWidth - StatusTextWidth(shortText)) / 2 - 5;
    EXPECT_EQ(form_->StatusBox.left, shortLeft);

    // Texts are kept to 255 characters, whole UTF-8 characters.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "\xC3\xA9";
    form_->ShowStatusText(many);
    // Each character here takes two bytes, so 255 of them make 510; a cut at 255 bytes would split
    // one.
    EXPECT_EQ(form_->StatusText.size(), 510u);

    form_->EraseStatusText();
    EXPECT_FALSE(form_->IsStatusTextShown());
    // Erasing resets the box, while ForgetStatusText below leaves it in place, which is why its
    // left edge can still be read at the end.
    EXPECT_EQ(form_->StatusBox.top, -1);
    EXPECT_EQ(At(tf::kWidth / 2, 180), tf::kBackground);
    form_->ShowStatusText(shortText);
    form_->ForgetStatusText();
    EXPECT_FALSE(form_->IsStatusTextShown());
    EXPECT_EQ(At(form_->StatusBox.left + 2, 180), kYellow);  // forgotten, not erased
}

// Globals and form calls have to change together in each step: the full composition draws from the
// stored state, while the partial calls have painted just their own pieces.
TEST_F(TableSceneTest, PartialUpdatesShowWhatAFullCompositionDraws) {
    Load(TableLocation());
    gHands[1] = {3, 16, 22, 35, 40, 50};
    form_->ComposeTable();
    ExpectWindowShowsTheTable("the first composition");

    form_->SetOwnCardsShown(true);
    for (int slot = 0; slot < kHandSize; ++slot) form_->ShowOwnCard(gHands[1][slot], slot);
    ExpectWindowShowsTheTable("the deal");

    form_->ShowStatusText("Your bid?");
    form_->HighlightOwnCard(4);
    form_->UnhighlightOwnCard(4);
    form_->ShowAmbientFrame(1);
    ExpectWindowShowsTheTable("the banner and the Tutor");

    // A trick: the local card leaves the hand, four cards land, the trick is won.
    gTricks[0][1] = gHands[1][2];
    // gHands[1][2] keeps its card, 22. This call marks the slot as not shown, and that is what
    // keeps the card out of the full composition.
    form_->RemoveOwnCard(2);
    form_->ShowTrickCard(1, gTricks[0][1]);
    for (Seat p = 2; p <= 4; ++p) {
        gTricks[0][p] = static_cast<Card>(p * 5);
        form_->ShowTrickCard(p, gTricks[0][p]);
    }
    form_->ShowStatusText("Player three wins the trick");
    ExpectWindowShowsTheTable("the trick");

    // ClearTrick empties the stored trick and ClearTrickSlots the picture; with just one of them
    // the cards would remain on one side of the comparison.
    ClearTrick(gTricks[0]);
    form_->ClearTrickSlots();
    gTricksWon[3] = 1;
    form_->ShowTrickPiles();
    form_->ShowAmbientFrame(2);
    form_->EraseStatusText();
    ExpectWindowShowsTheTable("the piles");

    gTricksWon[3] = 0;
    form_->EraseTrickPiles();
    for (int slot = 0; slot < kHandSize; ++slot) form_->RemoveOwnCard(slot);
    form_->ShowStatusText("Click here to begin");
    ExpectWindowShowsTheTable("the end of the hand");
}

// Records the layers other forms are asked to draw, with the clip they are drawn in.
struct LayerRecorder : PuppetLayers, PanelLayers {
    // Has to be set before the first drawing call, since Note reads the clip through it;
    // RecordLayersOf does this.
    LocationForm* form = nullptr;
    std::vector<std::string> calls;
    void Note(const std::string& what) {
        const Rect c = form->Scene().ClipBox();
        calls.push_back(what + " @" + std::to_string(c.left) + "," + std::to_string(c.top));
    }
    void DrawPuppetBase(Seat seat) override { Note("base " + std::to_string(seat)); }
    void DrawPuppet(Seat seat) override { Note("puppet " + std::to_string(seat)); }
    void RedrawInFrontOfPuppet(Seat seat) override { Note("front " + std::to_string(seat)); }
    void DrawContractPanel() override { Note("contract"); }
    void DrawScorePanelIfShown() override { Note("score"); }
    void DrawBidPanelIfShown() override { Note("bid"); }
    void DrawTrumpPanelIfShown() override { Note("trump"); }
    void ForgetPanelBitmaps() override { calls.push_back("forget"); }
};

// The recorder as the table's puppets and panels.
void RecordLayersOf(LocationForm& form, LayerRecorder& layers) {
    layers.form = &form;
    form.SetPuppetLayers(&layers);
    form.SetPanelLayers(&layers);
}

TEST_F(TableSceneTest, OtherFormsLayersAreDrawnInStackingOrderInsideTheClip) {
    Load(TableLocation());
    LayerRecorder layers;
    RecordLayersOf(*form_, layers);

    form_->ComposeTable();
    // The order runs from the bottom up: the contract panel lies under the puppets, the other
    // three panels over them. Seat 1 gets no puppet call.
    EXPECT_EQ(layers.calls,
              (std::vector<std::string>{"contract @0,0", "puppet 3 @0,0", "puppet 2 @0,0",
                                        "puppet 4 @0,0", "score @0,0", "bid @0,0", "trump @0,0"}));
    layers.calls.clear();
    form_->ShowTrickCard(2, 7);
    form_->ClearTrickSlot(3);
    form_->ShowTrickPile(4);
    form_->EraseTrickPile(1);
    form_->ShowAmbientFrame(0);
    // Card and pile calls for seats 2 to 4 ask for the seat's base and then for what stands in
    // front of its puppet, clipped to the changed rectangle. Seat 1 gets no base call, and the
    // ambient frame asks for three bases with nothing in front.
    EXPECT_EQ(layers.calls,
              (std::vector<std::string>{"base 2 @110,100", "front 2 @110,100", "base 3 @150,60",
                                        "front 3 @150,60", "base 4 @260,90", "front 4 @260,90",
                                        "front 1 @60,150", "base 3 @280,20", "base 2 @280,20",
                                        "base 4 @280,20"}));
    // Erasing the banner brings back, inside its box, everything over the background: a long
    // banner reaches over the puppets.
    form_->ShowStatusText("A banner as long as a trick's winner and the prompt to go on");
    // Taken before the erase, which resets StatusBox. A text wider than the window puts the left
    // edge below 0, so the box is cut to the buffer as the clip is.
    const Rect box = IntersectRects(form_->StatusBox, form_->Scene().BackBuffer.Bounds());
    layers.calls.clear();
    form_->EraseStatusText();
    const std::string at = " @" + std::to_string(box.left) + "," + std::to_string(box.top);
    EXPECT_EQ(layers.calls,
              (std::vector<std::string>{"contract" + at, "puppet 3" + at, "puppet 2" + at,
                                        "puppet 4" + at, "score" + at, "bid" + at, "trump" + at}));
    EXPECT_EQ(form_->Scene().ClipBox(), form_->Scene().BackBuffer.Bounds());
    layers.calls.clear();
    form_->UnloadLocation();
    EXPECT_EQ(layers.calls, (std::vector<std::string>{"forget"}));
}

TEST_F(TableSceneTest, ABannerShownAgainUnchangedIsNotDrawnAgainButOneTouchedComesBack) {
    Load(TableLocation());
    LayerRecorder layers;
    RecordLayersOf(*form_, layers);
    form_->ComposeTable();
    const std::string prompt = " Place your bid.";
    form_->ShowStatusText(prompt);
    // This has to be a copy, not a reference, because the back buffer is compared with it after
    // more drawing.
    const Picture24 drawn = form_->BackBuffer();
    const Rect box = form_->StatusBox;

    // The prompt of every tick: nothing under it is drawn, the picture stays, the window is
    // handed the same pixels.
    layers.calls.clear();
    window_.shown.clear();
    for (int tick = 0; tick < 3; ++tick) form_->ShowStatusText(prompt);
    EXPECT_TRUE(layers.calls.empty());
    EXPECT_EQ(form_->BackBuffer(), drawn);
    // Skipping the drawing does not skip the window: each call still hands over one rectangle.
    EXPECT_EQ(window_.shown.size(), 3u);

    // A layer below drew over part of it and drew that part again inside its clip: still whole.
    {
        // The clip confines FillRect to the leftmost 20 columns, and ShowStatusText without an
        // argument repaints the stored text inside that same clip, so all the damage is mended
        // before the scope ends.
        ClipScope clip(form_->Scene(), {box.left, box.top, box.left + 20, box.bottom});
        form_->Scene().FillRect(box, Rgb{1, 2, 3});
        form_->ShowStatusText();
    }
    layers.calls.clear();
    form_->ShowStatusText(prompt);
    EXPECT_TRUE(layers.calls.empty());
    EXPECT_EQ(form_->BackBuffer(), drawn);

    // Drawn over and left so, or with another text between, or placed anew: drawn again whole.
    form_->Scene().FillRect({box.left + 3, box.top + 3, box.left + 6, box.top + 6}, Rgb{1, 2, 3});
    form_->ShowStatusText(prompt);
    EXPECT_FALSE(layers.calls.empty());
    EXPECT_EQ(form_->BackBuffer(), drawn);
    form_->ShowStatusText("Somebody else's turn");
    form_->ShowStatusText(prompt);
    EXPECT_EQ(form_->BackBuffer(), drawn);
    ExpectWindowShowsTheTable("the prompt again");
    form_->StatusText = "changed behind the form's back";
    form_->ShowStatusText(prompt);
    EXPECT_EQ(form_->BackBuffer(), drawn);
    // A window 40 pixels narrower moves the centred text 20 to the left, so the same text no
    // longer counts as unchanged.
    window_.width = tf::kWidth - 40;  // the banner centres in another width
    form_->ShowStatusText(prompt);
    EXPECT_NE(form_->StatusBox, box);
}

TEST_F(TableSceneTest, ANewLocationsSheetIsReadAtItsFirstUse) {
    Load(TableLocation());
    form_->ShowAmbientFrame(0);
    EXPECT_EQ(At(285, 25), tf::kAmbient[0]);

    LocationSource other = TableLocation();
    Picture24 sheet = other.bitmaps[129];
    // The first ambient frame is the 12 pixel square at 140, 30 on this sheet; the rest of the
    // sheet keeps its colours.
    for (int y = 30; y < 42; ++y)
        for (int x = 140; x < 152; ++x) sheet.SetPixel(x, y, Rgb{1, 2, 3});
    other.bitmaps[129] = sheet;
    BuildLocation(other, folder_, "locOther.dll");
    // The form was created before locOther.dll was written, so its view of the folder is renewed
    // before the load.
    form_->RefreshLocationFiles();
    form_->UnloadLocation();
    ASSERT_EQ(form_->LoadLocation("locOther.dll"), 0);
    // The 3 repeats the last frame, 0, so the new colour shows that the picture read for the old
    // location is not used again.
    form_->ShowAmbientFrame(3);
    EXPECT_EQ(At(285, 25), (Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace pallow
