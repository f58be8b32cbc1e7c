#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/NullForms.h"
#include "platform/ResourceModule.h"
#include "resources/ProgramResources.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "rules/StringSource.h"
#include "table/TableTestSupport.h"
#include "table/scene/DibPictures.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/MorwickLocation.h"
#include "table/scene/PanelText.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::FreshFolder;
using testing::LocationSource;
using testing::TableLocation;
using testing::WindowImage;
namespace tf = testing::table_fixture;

// Seat names as the puppets' form gives them.
class NamedSeats : public NullPlayers {
  public:
    std::string SeatName(Seat seat, int mode) override {
        static const char* const shortNames[] = {"", "Me", "Ada", "Bo", "Cy"};
        return mode == kSeatNameShort ? shortNames[seat] : "Player";
    }
};

Picture24 ProgramPicture(int id) {
    const auto dib = ProgramResources().LoadBitmap(static_cast<std::uint32_t>(id));
    EXPECT_TRUE(dib.has_value()) << id;
    return dib ? Picture24FromDib(*dib) : Picture24();
}

// The table's scene, as large as the program's default layout expects, with the panels' form on
// it and the program's string table behind the location's.
class MorwickLocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        gFirstSceneLoad = 1;
        gRules = GameRules{};
        SetProgramStrings(&ProgramResources());
        frmPlayers = &seats_;
        folder_ = FreshFolder("panels");
    }
    void TearDown() override {
        panels_.reset();
        frmPlayers = nullptr;
        SetProgramStrings(nullptr);
    }

    static LocationSource LargeTable() {
        LocationSource source = TableLocation();
        source.bitmaps[127] = Picture24(618, 420, tf::kBackground);
        return source;
    }

    void Load(const LocationSource& source = LargeTable()) {
        BuildLocation(source, folder_, "locTable.dll");
        form_ = std::make_unique<LocationForm>(folder_);
        form_->SetPresenter(&window_);
        ASSERT_EQ(form_->LoadLocation("locTable.dll"), 0);
        panels_ = std::make_unique<MorwickLocationForm>(*form_);
        form_->ComposeTable();
        window_.shown.clear();
    }

    Rgb At(int x, int y) const { return form_->BackBuffer().PixelAt(x, y); }

    // Every pixel of r on the scene is the picture's pixel at the same place relative to r's
    // source rectangle s (buttons are wholly opaque, so a drawn button is its picture exactly).
    bool SceneShows(const Rect& r, const Picture24& picture, const Rect& s) const {
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (At(r.left + x, r.top + y) != picture.PixelAt(s.left + x, s.top + y))
                    return false;
        return true;
    }

    // What the window shows equals a fresh composition of the whole table.
    void ExpectWindowShowsTheTable() { EXPECT_TRUE(WindowShowsTheTable(window_, *form_)); }

    // Pixels of r by kind of ink.
    struct Inks {
        int red = 0, green = 0, dark = 0, yellow = 0, white = 0;
    };
    Inks CountInks(const Rect& r) const {
        Inks inks;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const Rgb c = At(x, y);
                if (c.red > 180 && c.green < 120 && c.blue < 120) ++inks.red;
                if (c.green > c.red + 40 && c.green > c.blue + 40) ++inks.green;
                if (c.red < 110 && c.green < 110 && c.blue < 110) ++inks.dark;
                if (c.red > 200 && c.green > 200 && c.blue < 90) ++inks.yellow;
                if (c.red > 220 && c.green > 220 && c.blue > 220) ++inks.white;
            }
        }
        return inks;
    }

    std::filesystem::path folder_;
    WindowImage window_;
    NamedSeats seats_;
    std::unique_ptr<LocationForm> form_;
    std::unique_ptr<MorwickLocationForm> panels_;
};

// --- Layout -----------------------------------------------------------------------------------

TEST_F(MorwickLocationTest, DefaultLayoutGivesPanelsAndHitAreas) {
    Load();
    EXPECT_EQ(panels_->GetBidPanelRect(), (Rect{250, 231, 361, 333}));
    EXPECT_EQ(panels_->GetTrumpPanelRect(), (Rect{259, 224, 349, 314}));
    EXPECT_EQ(panels_->GetContractPanelRect(), (Rect{111, 305, 193, 354}));
    EXPECT_EQ(panels_->GetScorePanelRect(), (Rect{424, 1, 618, 54}));

    const struct {
        int bid;
        Rect hit;
    } bids[] = {
        {0, {260, 296, 356, 322}}, {2, {262, 266, 287, 292}}, {3, {296, 266, 321, 292}},
        {4, {330, 266, 355, 292}}, {5, {260, 235, 356, 261}},  // smudge
    };
    for (const auto& c : bids) EXPECT_EQ(panels_->GetBidButtonRect(c.bid), c.hit) << c.bid;

    const struct {
        int suit;
        Rect hit;
    } suits[] = {
        {kSpades, {271, 229, 300, 259}},
        {kHearts, {271, 272, 300, 302}},
        {kDiamonds, {314, 229, 343, 259}},  // rectangle 8103
        {kClubs, {314, 272, 343, 302}},     // rectangle 8104
    };
    for (const auto& c : suits) EXPECT_EQ(panels_->GetSuitButtonRect(c.suit), c.hit) << c.suit;

    // There is no button 1, nor any outside the panels: nothing lies in their rectangles.
    for (int bid : {1, 6, -1}) {
        const Rect r = panels_->GetBidButtonRect(bid);
        EXPECT_GT(r.left, r.right) << bid;
    }
    EXPECT_GT(panels_->GetSuitButtonRect(4).left, panels_->GetSuitButtonRect(4).right);
}

TEST_F(MorwickLocationTest, LocationRectanglesOverrideTheProgramsLayout) {
    LocationSource source = LargeTable();
    source.SetRect(8000, 20, 10, 0, 0);    // the bid panel at left 20, top 10
    source.SetRect(8005, 3, 2, 23, 12);    // a smaller smudge button
    source.SetRect(8104, 50, 40, 70, 60);  // clubs
    source.SetRect(8300, 300, 200, 0, 0);  // the score panel lower down
    Load(source);
    const Picture24 bid = ProgramPicture(8000);
    const Picture24 score = ProgramPicture(8300);
    EXPECT_EQ(panels_->GetBidPanelRect(), (Rect{20, 10, 20 + bid.Width(), 10 + bid.Height()}));
    EXPECT_EQ(panels_->GetBidButtonRect(5), (Rect{23, 12, 43, 22}));
    EXPECT_EQ(panels_->GetBidButtonRect(0), (Rect{30, 75, 126, 101}));  // still the default
    EXPECT_EQ(panels_->GetSuitButtonRect(kClubs), (Rect{259 + 50, 224 + 40, 259 + 70, 224 + 60}));
    EXPECT_EQ(panels_->GetScorePanelRect(),
              (Rect{300, 200, 300 + score.Width(), 200 + score.Height()}));
}

TEST_F(MorwickLocationTest, PanelPicturesFitTheirDefaultRectangles) {
    // The program's bitmaps are drawn to the sizes of its own layout rectangles.
    const struct {
        int bitmap;
        int width, height;
    } sizes[] = {{8000, 111, 102}, {8001, 111, 102}, {8002, 111, 102}, {8100, 90, 90},
                 {8101, 90, 90},   {8102, 90, 90},   {8200, 82, 49},   {8201, 82, 49},
                 {8300, 194, 53},  {8301, 194, 53}};
    for (const auto& c : sizes) {
        const auto dib = ProgramResources().LoadBitmap(static_cast<std::uint32_t>(c.bitmap));
        ASSERT_TRUE(dib.has_value()) << c.bitmap;
        EXPECT_EQ(dib->width, c.width) << c.bitmap;
        EXPECT_EQ(dib->height, c.height) << c.bitmap;
        const bool mask =
            c.bitmap == 8002 || c.bitmap == 8102 || c.bitmap == 8201 || c.bitmap == 8301;
        EXPECT_EQ(dib->bitsPerPixel, mask ? 8 : 24) << c.bitmap;
    }
    for (int icon = 8202; icon <= 8205; ++icon)
        EXPECT_EQ(ProgramResources().LoadBitmap(static_cast<std::uint32_t>(icon))->bitsPerPixel,
                  24);
}

// --- Bid panel and trump chooser --------------------------------------------------------------

TEST_F(MorwickLocationTest, LitButtonFollowsThePointerAndShowsTheWholePanel) {
    Load();
    const Picture24 normal = ProgramPicture(8000);
    const Picture24 lit = ProgramPicture(8001);
    const Rect panel = panels_->GetBidPanelRect();
    const Rect pass = panels_->GetBidButtonRect(0);
    const Rect three = panels_->GetBidButtonRect(3);
    auto source = [&](const Rect& r) { return Rect{r.left - panel.left, r.top - panel.top, 0, 0}; };

    // While the panel is hidden nothing lights.
    panels_->HighlightBidButton(0);
    EXPECT_EQ(panels_->LitBidButton, kNoLitBidButton);
    EXPECT_TRUE(window_.shown.empty());

    panels_->ShowBidPanel();
    EXPECT_TRUE(panels_->IsBidPanelShown());
    EXPECT_EQ(window_.shown.back(), panel);
    EXPECT_TRUE(SceneShows(pass, normal, source(pass)));

    panels_->HighlightBidButton(0);
    EXPECT_TRUE(SceneShows(pass, lit, source(pass)));
    panels_->HighlightBidButton(3);
    EXPECT_EQ(panels_->LitBidButton, 3);
    EXPECT_TRUE(SceneShows(pass, normal, source(pass)));
    EXPECT_TRUE(SceneShows(three, lit, source(three)));
    EXPECT_EQ(window_.shown.back(), panel);

    // Moving within the lit button changes nothing.
    const std::size_t shownBefore = window_.shown.size();
    panels_->HighlightBidButton(3);
    EXPECT_EQ(window_.shown.size(), shownBefore);

    // The lit button survives a full redraw.
    form_->ComposeTable();
    EXPECT_TRUE(SceneShows(three, lit, source(three)));

    panels_->UnhighlightBidButton();
    EXPECT_EQ(panels_->LitBidButton, kNoLitBidButton);
    EXPECT_TRUE(SceneShows(three, normal, source(three)));
    EXPECT_EQ(window_.shown.back(), three);
    ExpectWindowShowsTheTable();
}

TEST_F(MorwickLocationTest, HidingAPanelGivesBackTheTableBelow) {
    Load();
    const Rect panel = panels_->GetBidPanelRect();
    panels_->ShowBidPanel();
    panels_->HighlightBidButton(5);
    panels_->HideBidPanel();
    EXPECT_FALSE(panels_->IsBidPanelShown());
    EXPECT_EQ(panels_->LitBidButton, kNoLitBidButton);
    EXPECT_EQ(window_.shown.back(), panel);
    EXPECT_EQ(At(panel.left + 30, panel.top + 30), tf::kBackground);
    ExpectWindowShowsTheTable();

    const Rect chooser = panels_->GetTrumpPanelRect();
    const Rect hearts = panels_->GetSuitButtonRect(kHearts);
    panels_->ShowTrumpPanel();
    panels_->HighlightSuitButton(kHearts);
    EXPECT_TRUE(SceneShows(hearts, ProgramPicture(8101),
                           Rect{hearts.left - chooser.left, hearts.top - chooser.top, 0, 0}));
    panels_->HideTrumpPanel();
    EXPECT_FALSE(panels_->IsTrumpPanelShown());
    EXPECT_EQ(panels_->LitSuitButton, kNoLitSuitButton);
    EXPECT_EQ(At(hearts.left + 5, hearts.top + 5), tf::kBackground);
    ExpectWindowShowsTheTable();
}

TEST_F(MorwickLocationTest, ANewHandForgetsThePanelsWithoutDrawing) {
    Load();
    panels_->ShowBidPanel();
    panels_->HighlightBidButton(2);
    panels_->ShowTrumpPanel();
    const std::size_t shown = window_.shown.size();
    panels_->ForgetBidAndTrumpPanels();
    EXPECT_EQ(window_.shown.size(), shown);
    EXPECT_FALSE(panels_->IsBidPanelShown());
    EXPECT_FALSE(panels_->IsTrumpPanelShown());
    EXPECT_EQ(panels_->LitBidButton, kNoLitBidButton);
    // The next full redraw leaves them out.
    form_->ComposeTable();
    const Rect panel = panels_->GetBidPanelRect();
    EXPECT_EQ(At(panel.left + 30, panel.top + 30), tf::kBackground);
}

// --- Contract panel ---------------------------------------------------------------------------

Card CardOf(int rank, int suit) { return static_cast<Card>(MakeCard(rank, suit)); }

// Two tricks of an individual game with hearts trump; seat 1 declared 3 and took the first,
// seat 2 the second with four tens (so Game is seat 2's so far).
void PlayTwoTricks(Card second, Card third) {
    gRules.partners = 0;
    gGamePhase = kPhasePlay;
    gTrump = kHearts;
    gDeclarer = 1;
    gBids[1] = 3;
    gTricks[0] = Trick{kNoCard, CardOf(kRankAce, kHearts), second, third, CardOf(0, kSpades)};
    gTricks[1] = Trick{kNoCard, CardOf(3, kSpades), CardOf(kRankTen, kHearts),
                       CardOf(kRankTen, kClubs), CardOf(kRankTen, kDiamonds)};
    gTrickWinners[0] = 1;
    gTrickWinners[1] = 2;
    gTricksWon[1] = 1;
    gTricksWon[2] = 1;
    gTrickNumber = 1;
}

TEST_F(MorwickLocationTest, PointsAgainstTheBidAreRedBelowGreenWhenMadeElseUnchanged) {
    Load();
    const struct {
        Card second, third;
        const char* what;
        bool red, green;
    } cases[] = {
        // High alone (final): 1 below 3.
        {CardOf(1, kSpades), CardOf(2, kSpades), "below the bid", true, false},
        // High and Jack final, Low (the three) not yet: 3 of which 2 are final.
        {CardOf(kRankJack, kHearts), CardOf(1, kHearts), "not yet final", false, false},
        // High, Jack and the two of trump for Low: 3 final.
        {CardOf(kRankJack, kHearts), CardOf(0, kHearts), "made", false, true},
    };
    const Rect panel = panels_->GetContractPanelRect();
    // Where the bid stands: right of the name, inside the card's frame.
    const Rect bidText{panel.left + 50, panel.top + 24, panel.left + 77, panel.top + 40};
    for (const auto& c : cases) {
        PlayTwoTricks(c.second, c.third);
        panels_->RefreshContractPanel();
        const Inks inks = CountInks(bidText);
        EXPECT_EQ(inks.red > 0, c.red) << c.what;
        EXPECT_EQ(inks.green > 0, c.green) << c.what;
        EXPECT_EQ(inks.dark > 0, !c.red && !c.green) << c.what;
        EXPECT_EQ(window_.shown.back(), panel);
    }
    // Without the points the bid alone is written, in the canvas's black.
    panels_->SetShowContractPoints(false);
    PlayTwoTricks(CardOf(1, kSpades), CardOf(2, kSpades));
    panels_->RefreshContractPanel();
    const Inks plain = CountInks(bidText);
    EXPECT_EQ(plain.red, 0);
    EXPECT_GT(plain.dark, 0);
}

TEST_F(MorwickLocationTest, ContractPanelWritesTheHighBiddersNameAndBid) {
    Load();
    const Rect panel = panels_->GetContractPanelRect();
    const Picture24 contract = ProgramPicture(8200);
    const int slot = PanelTextWidth("XXXX", PanelFace::kPlain);
    gGamePhase = kPhaseBidding;
    gDealer = 1;
    const auto plain = PanelFace::kPlain;
    for (const auto& [bid, text] : {std::pair<BidValue, const char*>{0, " pass"}, {5, "5"}}) {
        // What the panel must hold: the empty panel with the name right-aligned on the slot of
        // "XXXX" and the bid centred on the same width, both 10 pixels above their anchors.
        gBids[2] = kBidNotYet;
        panels_->DrawContractPanel();
        LocationScene expected;
        expected.BackBuffer = form_->BackBuffer();
        DrawPanelText(expected, "Ada :", panel.left + 23 + slot - PanelTextWidth("Ada :", plain),
                      panel.top + 24, kContractInk, plain);
        DrawPanelText(expected, text, panel.left + 50 + (slot - PanelTextWidth(text, plain)) / 2,
                      panel.top + 24, kContractInk, plain);
        gBids[2] = bid;
        panels_->DrawContractPanel();
        EXPECT_TRUE(SamePixels(expected.BackBuffer, form_->BackBuffer())) << text;
        EXPECT_FALSE(
            CountInks(Rect{panel.left + 10, panel.top + 24, panel.right - 4, panel.top + 38})
                .dark == 0);
    }
    // Before the bidding only the panel (and no trump icon while trump is unnamed).
    gGamePhase = kPhaseDeal;
    panels_->DrawContractPanel();
    EXPECT_EQ(At(panel.left + 40, panel.top + 30), contract.PixelAt(40, 30));
    EXPECT_EQ(At(panel.left + 65, panel.top + 12), contract.PixelAt(65, 12));
}

TEST_F(MorwickLocationTest, TrumpIconIsCopiedWholeAtItsCorner) {
    Load();
    const Rect panel = panels_->GetContractPanelRect();
    const struct {
        std::uint8_t trump;
        int bitmap;
    } cases[] = {{kSpades, 8202}, {kHearts, 8203}, {kClubs, 8205}, {kDiamonds, 8204}};
    for (const auto& c : cases) {
        gTrump = c.trump;
        panels_->RefreshContractPanel();
        const Picture24 icon = ProgramPicture(c.bitmap);
        const Rect at{panel.left + 60, panel.top + 7, panel.left + 60 + icon.Width(),
                      panel.top + 7 + icon.Height()};
        EXPECT_TRUE(SceneShows(at, icon, icon.Bounds())) << c.bitmap;
    }
}

// --- Score panel ------------------------------------------------------------------------------

TEST_F(MorwickLocationTest, BlankScoreLeavesItsEntryEmpty) {
    Load();
    const Rect panel = panels_->GetScorePanelRect();
    const Rect firstLine{panel.left, panel.top + 9, panel.right, panel.top + 22};
    const Rect secondLine{panel.left, panel.top + 24, panel.right, panel.top + 37};

    panels_->UpdateScorePanel({7, kBlankScore, 0, 0, 0}, true);
    EXPECT_TRUE(panels_->IsScorePanelShown());
    EXPECT_EQ(window_.shown.back(), panel);
    EXPECT_GT(CountInks(firstLine).yellow, 0);
    EXPECT_GT(CountInks(firstLine).white, 0);
    EXPECT_EQ(CountInks(secondLine).yellow, 0);
    EXPECT_EQ(CountInks(secondLine).white, 0);

    // Individual scores: seat 3 (across, second line left) blank, seat 4 (second line right) not.
    panels_->UpdateScorePanel({0, 4, 6, kBlankScore, -2}, false);
    const int middle = panel.left + 118;
    EXPECT_EQ(CountInks(Rect{panel.left, secondLine.top, middle, secondLine.bottom}).yellow, 0);
    EXPECT_GT(CountInks(Rect{middle, secondLine.top, panel.right, secondLine.bottom}).yellow, 0);
    EXPECT_GT(CountInks(Rect{panel.left, firstLine.top, middle, firstLine.bottom}).white, 0);

    // The full redraw draws what was shown last; hiding gives the scene back.
    const Picture24 before = form_->BackBuffer();
    form_->ComposeTable();
    EXPECT_TRUE(SamePixels(before, form_->BackBuffer()));
    panels_->HideScorePanel();
    EXPECT_FALSE(panels_->IsScorePanelShown());
    EXPECT_EQ(At(panel.left + 50, panel.top + 20), tf::kBackground);
    ExpectWindowShowsTheTable();
}

// --- Bitmaps ----------------------------------------------------------------------------------

TEST_F(MorwickLocationTest, BitmapsAreReadAgainAfterTheLocationIsUnloaded) {
    Load();
    panels_->GetBidPanelRect();
    EXPECT_EQ(panels_->PanelBitmapsLoaded, 1);
    form_->UnloadLocation();
    EXPECT_EQ(panels_->PanelBitmapsLoaded, 0);
}

TEST_F(MorwickLocationTest, AModuleWithoutThePanelBitmapsFailsTheDrawing) {
    Load();
    std::string error;
    const auto location = ResourceModule::OpenFile(folder_ / "locTable.dll", error);
    ASSERT_TRUE(location) << error;
    MorwickLocationForm panels(*form_, location.get());
    EXPECT_THROW(panels.ShowBidPanel(), LocationError);
    EXPECT_EQ(panels.PanelBitmapsLoaded, 0);
}

}  // namespace
}  // namespace pallow
