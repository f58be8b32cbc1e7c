/*
 * Draws the bid panel, the trump chooser, the contract panel and the score panel into the
 * location's back buffer. The pictures come from the program's resources and are loaded at the
 * first rectangle request; the positions come from the location's rectangles, so a missing one
 * throws LocationError out of the drawing. The location form calls back through PanelLayers
 * whenever it composes the table, and the shown flags and lit buttons kept here decide what those
 * calls draw. Hiding therefore clears the state first and redraws afterwards, while showing and
 * highlighting draw first and then pass the changed rectangle to the window.
 */
#include "table/scene/MorwickLocation.h"

#include <algorithm>
#include <cctype>

#include "engine/HandEngine.h"
#include "platform/ResourceModule.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"
#include "table/ProgramResources.h"
#include "table/scene/DibPictures.h"
#include "table/scene/PanelText.h"

namespace pallow {

namespace pb = panel_bitmap;
namespace pr = panel_rect;

namespace {

// A rectangle that holds no point, even with its edges counted.
constexpr Rect kNoButton{0, 0, -1, -1};

// Only the width of this text is used. It fixes one slot width, so names of different lengths end
// at the same place.
constexpr const char* kWidestShortName = "XXXX";  // names and bids are set to its width
// Applies to the contract panel's texts; score entries are drawn level with their anchors.
constexpr int kTextRaise = 10;                    // texts stand this far above their anchors
constexpr int kNameIndent = 3;
constexpr int kPanelFrameInset = 6;  // the contract panel's drawn frame
constexpr int kLabelGap = 3;         // between a score label's end and its anchor
constexpr int kValueGap = 5;         // between the anchor and the score

// A bid of 1 has no button, so it is refused along with everything outside 0 and 2..5.
bool IsBidButton(int bid) { return bid == 0 || (bid >= 2 && bid <= 5); }
bool IsSuit(int suit) { return suit >= 0 && suit <= 3; }

// Button ids are consecutive with the gap at 1 closed up: pass gives kPassButton + 0, bid 2 gives
// + 1 and bid 5 gives + 4. Callers check IsBidButton first, since a bid of 1 would come out as the
// pass button.
std::int16_t BidButtonId(int bid) {
    return static_cast<std::int16_t>(pr::kPassButton + (bid == 0 ? 0 : bid - 1));
}

Rect MoveRect(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The high bidder as the hand engine finds it; the search reads only the game state.
Seat CurrentHighBidder() {
    // One engine is built at the first call and kept for later redraws.
    static const HandEngine search;
    return search.FindHighBidder();
}

// Seats count from 1, so the partner is two places on with wraparound: 1 gives 3, 2 gives 4, 3
// gives 1 and 4 gives 2.
Seat PartnerOf(Seat seat) { return static_cast<Seat>((seat + 1) % 4 + 1); }

std::string UpperCase(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which accented letters have where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

DibLayout LoadDib(const ResourceModule& module, int id) {
    std::string error;
    auto dib = module.LoadBitmapLayout(static_cast<std::uint32_t>(id), &error);
    if (!dib)
        throw LocationError("the program's panel bitmap " + std::to_string(id) +
                            " can't be loaded: " + error);
    // Moves the layout out of its holder; a plain return of *dib would copy it.
    return std::move(*dib);
}

// The layout is converted before its pages are released, because the conversion still needs the
// rows. An empty result counts as damage and throws, so callers get a picture with a real size.
Picture24 LoadPicture(const ResourceModule& module, int id) {
    const DibLayout dib = LoadDib(module, id);
    Picture24 picture = Picture24FromDib(dib);
    module.ReleasePages(dib.rows);
    if (picture.IsEmpty())
        throw LocationError("the program's panel bitmap " + std::to_string(id) + " is damaged");
    return picture;
}

MaskPicture LoadMask(const ResourceModule& module, int id) {
    const DibLayout dib = LoadDib(module, id);
    MaskPicture mask = MaskFromDib(dib);
    module.ReleasePages(dib.rows);
    if (mask.IsEmpty())
        throw LocationError("the program's panel mask " + std::to_string(id) + " is damaged");
    return mask;
}

}  // namespace

MorwickLocationForm::MorwickLocationForm(LocationForm& location,
                                         const ResourceModule* programModule)
    : location_(location), module_(programModule) {
    // Registers this object by address, so the location form has to outlive it: the destructor
    // uses the same reference to take the registration back.
    location_.SetPanelLayers(this);
}

MorwickLocationForm::~MorwickLocationForm() { location_.SetPanelLayers(nullptr); }

// The module given to the constructor wins; without one the program's own is looked up at each
// call. Having neither ends in a LocationError instead of a null reference.
const ResourceModule& MorwickLocationForm::Module() const {
    const ResourceModule* module = module_ ? module_ : ProgramResourceModule();
    if (!module) throw LocationError("the program's resources can't be read");
    return *module;
}

// --- Bitmaps ----------------------------------------------------------------------------------

void MorwickLocationForm::LoadPanelBitmaps() {
    // Makes the call cheap enough for each rectangle getter to start with it.
    if (PanelBitmapsLoaded) return;
    const ResourceModule& module = Module();
    BidPanel = LoadPicture(module, pb::kBidPanel);
    BidPanelLit = LoadPicture(module, pb::kBidPanelLit);
    BidPanelMask = LoadMask(module, pb::kBidPanelMask);
    TrumpPanel = LoadPicture(module, pb::kTrumpPanel);
    TrumpPanelLit = LoadPicture(module, pb::kTrumpPanelLit);
    TrumpPanelMask = LoadMask(module, pb::kTrumpPanelMask);
    ContractPanel = LoadPicture(module, pb::kContractPanel);
    ContractPanelMask = LoadMask(module, pb::kContractPanelMask);
    SuitIcons[kSpades] = LoadPicture(module, pb::kSpadesIcon);
    SuitIcons[kHearts] = LoadPicture(module, pb::kHeartsIcon);
    SuitIcons[kClubs] = LoadPicture(module, pb::kClubsIcon);
    SuitIcons[kDiamonds] = LoadPicture(module, pb::kDiamondsIcon);
    ScorePanel = LoadPicture(module, pb::kScorePanel);
    ScorePanelMask = LoadMask(module, pb::kScorePanelMask);
    // Set last: if any load above throws, the flag stays clear and the next call starts again from
    // the first bitmap.
    PanelBitmapsLoaded = 1;
}

// --- Rectangles -------------------------------------------------------------------------------

Rect MorwickLocationForm::PanelRect(std::int16_t rectId, const Picture24& picture) {
    // Only the left and top of the location's rectangle count; the size is the picture's. A place
    // at 100,50 with a 200 by 80 picture gives {100, 50, 300, 130}. The picture must be loaded by
    // then, or the size would be wrong.
    const Rect place = location_.GetLocationRect(rectId);
    return {place.left, place.top, place.left + picture.Width(), place.top + picture.Height()};
}

// Button rectangles are stored relative to their panel. With the panel at 300,200, a button {10,
// 20, 50, 40} lands at {310, 220, 350, 240}.
Rect MorwickLocationForm::ButtonRect(const Rect& panel, std::int16_t rectId) {
    return MoveRect(location_.GetLocationRect(rectId), panel.left, panel.top);
}

Rect MorwickLocationForm::GetBidPanelRect() {
    LoadPanelBitmaps();
    return PanelRect(pr::kBidPanel, BidPanel);
}

Rect MorwickLocationForm::GetBidButtonRect(int bid) {
    // A hit test on the result then finds no point, so callers need no check of their own.
    if (!IsBidButton(bid)) return kNoButton;
    return ButtonRect(GetBidPanelRect(), BidButtonId(bid));
}

Rect MorwickLocationForm::GetTrumpPanelRect() {
    LoadPanelBitmaps();
    return PanelRect(pr::kTrumpPanel, TrumpPanel);
}

Rect MorwickLocationForm::GetSuitButtonRect(int suit) {
    if (!IsSuit(suit)) return kNoButton;
    return ButtonRect(GetTrumpPanelRect(), pr::kSuitButton[suit]);
}

Rect MorwickLocationForm::GetContractPanelRect() {
    LoadPanelBitmaps();
    return PanelRect(pr::kContractPanel, ContractPanel);
}

Rect MorwickLocationForm::GetScorePanelRect() {
    LoadPanelBitmaps();
    return PanelRect(pr::kScorePanel, ScorePanel);
}

// --- Redrawing a part of the table ------------------------------------------------------------

void MorwickLocationForm::RedrawTableInside(const Rect& r) {
    // Rebuilds one rectangle from the background up. The calls run bottom to top, and a layer
    // moved earlier would be covered by the ones after it. The clip keeps whole-layer drawing from
    // touching pixels outside r, and its block closes before the finished part is shown.
    LocationScene& scene = location_.Scene();
    scene.EraseRect(r);
    {
        ClipScope clip(scene, r);
        location_.DrawTrickPiles();
        // A trick number outside the records, such as -1, falls back to record 0 so the index
        // stays in range.
        const Trick& trick =
            gTricks[gTrickNumber >= 0 && gTrickNumber < kTrickRecords ? gTrickNumber : 0];
        for (Seat p = 1; p <= 4; ++p) {
            // Seats that have not played hold no real card and are skipped.
            if (IsRealCard(trick[p])) location_.DrawTrickCard(p, trick[p]);
        }
        DrawContractPanel();
        location_.DrawAmbientFrame(3);
        if (puppets_) {
            for (Seat seat : {kSeatAcross, kSeatLeft, kSeatRight}) puppets_->DrawPuppet(seat);
        }
        DrawScorePanelIfShown();
        location_.DrawOwnHand();
        // -1 means no card is marked. The mark goes on after the hand, which would otherwise paint
        // over it.
        if (gTutorCard != -1) location_.HighlightOwnCard(gTutorCard);
        if (location_.IsStatusTextShown()) location_.ShowStatusText();
        DrawBidPanelIfShown();
        DrawTrumpPanelIfShown();
    }
    scene.ShowRect(r);
}

// --- Bid panel --------------------------------------------------------------------------------

void MorwickLocationForm::DrawBidPanel() {
    const Rect panel = GetBidPanelRect();
    // Set before the lit button is drawn below, because DrawBidButton does nothing while the panel
    // counts as hidden.
    BidPanelShown = 1;
    LocationScene& scene = location_.Scene();
    scene.EraseRect(panel);
    scene.CompositeSprite(BidPanel, BidPanelMask, true, panel, BidPanel.Bounds());
    // The panel picture has just covered the lit button with its plain form, so a redraw has to
    // light it again.
    if (LitBidButton != kNoLitBidButton) DrawBidButton(LitBidButton, true);
}

void MorwickLocationForm::DrawBidButton(int bid, bool lit) {
    if (!BidPanelShown || !IsBidButton(bid)) return;
    const Rect panel = GetBidPanelRect();
    const std::int16_t id = BidButtonId(bid);
    // The same rectangle serves twice: unmoved it cuts the button out of the panel picture, and
    // moved by the panel's corner it says where to draw. The plain picture, the lit picture and
    // the mask must therefore share one layout.
    const Rect source = location_.GetLocationRect(id);
    const Rect place = MoveRect(source, panel.left, panel.top);
    LocationScene& scene = location_.Scene();
    scene.EraseRect(place);
    scene.CompositeSprite(lit ? BidPanelLit : BidPanel, BidPanelMask, true, place, source);
}

void MorwickLocationForm::HighlightBidButton(int bid) {
    // Asking for the button that is already lit returns here, so repeated calls for one button
    // cause no redraw.
    if (!BidPanelShown || !IsBidButton(bid) || bid == LitBidButton) return;
    if (LitBidButton != kNoLitBidButton) DrawBidButton(LitBidButton, false);
    LitBidButton = bid;
    DrawBidButton(bid, true);
    // Shows the whole panel because two buttons may have changed: going from 3 to 4 redraws 3
    // plain and 4 lit.
    location_.ShowRect(GetBidPanelRect());
}

void MorwickLocationForm::UnhighlightBidButton() {
    if (!BidPanelShown || LitBidButton == kNoLitBidButton) return;
    // Kept in a local because the member is reset before the button's rectangle is shown.
    const int bid = LitBidButton;
    DrawBidButton(bid, false);
    LitBidButton = kNoLitBidButton;
    location_.ShowRect(GetBidButtonRect(bid));
}

void MorwickLocationForm::ShowBidPanel() {
    const Rect panel = GetBidPanelRect();
    location_.EraseRect(panel);
    DrawBidPanel();
    location_.ShowRect(panel);
}

void MorwickLocationForm::HideBidPanel() {
    // Fetched before the flags change, so a missing rectangle throws with the panel's state
    // untouched.
    const Rect panel = GetBidPanelRect();
    BidPanelShown = 0;
    LitBidButton = kNoLitBidButton;
    // With the flag already clear, the redraw leaves the panel out and brings back what it
    // covered.
    RedrawTableInside(panel);
}

void MorwickLocationForm::DrawBidPanelIfShown() {
    if (BidPanelShown) DrawBidPanel();
}

// --- Trump chooser ----------------------------------------------------------------------------

void MorwickLocationForm::DrawTrumpPanel() {
    const Rect panel = GetTrumpPanelRect();
    TrumpPanelShown = 1;
    LocationScene& scene = location_.Scene();
    scene.EraseRect(panel);
    scene.CompositeSprite(TrumpPanel, TrumpPanelMask, true, panel, TrumpPanel.Bounds());
    if (LitSuitButton != kNoLitSuitButton) DrawSuitButton(LitSuitButton, true);
}

// Works like DrawBidButton, but suits 0..3 index their rectangle ids directly.
void MorwickLocationForm::DrawSuitButton(int suit, bool lit) {
    if (!TrumpPanelShown || !IsSuit(suit)) return;
    const Rect panel = GetTrumpPanelRect();
    const Rect source = location_.GetLocationRect(pr::kSuitButton[suit]);
    const Rect place = MoveRect(source, panel.left, panel.top);
    LocationScene& scene = location_.Scene();
    scene.EraseRect(place);
    scene.CompositeSprite(lit ? TrumpPanelLit : TrumpPanel, TrumpPanelMask, true, place, source);
}

void MorwickLocationForm::HighlightSuitButton(int suit) {
    if (!TrumpPanelShown || !IsSuit(suit) || suit == LitSuitButton) return;
    if (LitSuitButton != kNoLitSuitButton) DrawSuitButton(LitSuitButton, false);
    LitSuitButton = static_cast<std::uint8_t>(suit);
    DrawSuitButton(suit, true);
    location_.ShowRect(GetTrumpPanelRect());
}

void MorwickLocationForm::UnhighlightSuitButton() {
    if (!TrumpPanelShown || LitSuitButton == kNoLitSuitButton) return;
    const int suit = LitSuitButton;
    DrawSuitButton(suit, false);
    LitSuitButton = kNoLitSuitButton;
    location_.ShowRect(GetSuitButtonRect(suit));
}

void MorwickLocationForm::ShowTrumpPanel() {
    const Rect panel = GetTrumpPanelRect();
    location_.EraseRect(panel);
    DrawTrumpPanel();
    location_.ShowRect(panel);
}

void MorwickLocationForm::HideTrumpPanel() {
    const Rect panel = GetTrumpPanelRect();
    TrumpPanelShown = 0;
    // Cleared along with the flag, so the chooser opens with no suit lit next time.
    LitSuitButton = kNoLitSuitButton;
    // Whatever the chooser covered comes back, as under the bid panel.
    RedrawTableInside(panel);
}

void MorwickLocationForm::DrawTrumpPanelIfShown() {
    if (TrumpPanelShown) DrawTrumpPanel();
}

// Changes state only; pixels already in the back buffer stay until something redraws that area.
void MorwickLocationForm::ForgetBidAndTrumpPanels() {
    BidPanelShown = 0;
    TrumpPanelShown = 0;
    LitBidButton = kNoLitBidButton;
    LitSuitButton = kNoLitSuitButton;
}

// --- Contract panel ---------------------------------------------------------------------------

void MorwickLocationForm::DrawContractPanel() {
    const Rect panel = GetContractPanelRect();
    LocationScene& scene = location_.Scene();
    // Erasing first keeps old text from showing through, but also wipes anything drawn earlier in
    // this rectangle. Layers meant to lie over the panel must come after it.
    scene.EraseRect(panel);
    scene.CompositeSprite(ContractPanel, ContractPanelMask, true, panel, ContractPanel.Bounds());

    // Any trump value outside 0..3 leaves the icon out and also guards the array index.
    if (IsSuit(gTrump)) {
        const Rect corner = location_.GetLocationRect(pr::kTrumpIconCorner);
        scene.DrawPicture(SuitIcons[gTrump], panel.left + corner.left, panel.top + corner.top);
    }
    if (gGamePhase < kPhaseBidding) return;

    // While bidding is open the leader is searched for afresh at each draw; later the declarer is
    // fixed. Without a valid seat the panel stays without name and bid.
    const Seat seat = gGamePhase == kPhaseBidding ? CurrentHighBidder() : gDeclarer;
    if (!IsValidSeat(seat)) return;
    const BidValue bid = gBids[seat];
    if (bid == kBidNotYet) return;

    const int slotWidth = PanelTextWidth(kWidestShortName, PanelFace::kPlain);
    const std::string name = FormOf(frmPlayers).SeatName(seat, kSeatNameShort) + " :";
    const Rect nameAnchor = location_.GetLocationRect(pr::kBidderNameAnchor);
    // The name is set flush right in the slot. With the panel at 100, the anchor at 10 and a 40
    // wide slot, x0 is 113: a 30 wide name starts at 123, while a 60 wide one would start at 93
    // and is held at 106.
    const int x0 = panel.left + nameAnchor.left + kNameIndent;
    const int y0 = panel.top + nameAnchor.top;
    // A name wider than the slot grows to the left, but never out over the panel's frame.
    const int nameLeft = std::max(panel.left + kPanelFrameInset,
                                  x0 + slotWidth - PanelTextWidth(name, PanelFace::kPlain));
    DrawPanelText(scene, name, nameLeft, y0 - kTextRaise, kContractInk, PanelFace::kPlain);

    std::string text = bid == kBidPass ? " pass" : std::to_string(bid);
    Rgb ink = kContractInk;
    // In play the text becomes points won over the bid. For a bid of 4, 3 points give "3 / 4" in
    // kBelowBidInk; 4 points keep the normal ink until finalPoints also reaches 4, which switches
    // to kBidMadeInk.
    if (gGamePhase == kPhasePlay && ShowContractPoints) {
        int finalPoints = 0;
        const int points = gRules.partners ? TeamPointsWon(seat, PartnerOf(seat), finalPoints)
                                           : PlayerPointsWon(seat, finalPoints);
        text = std::to_string(points) + " / " + text;
        if (points < bid)
            ink = kBelowBidInk;
        else if (finalPoints >= bid)
            ink = kBidMadeInk;
    }
    const Rect bidAnchor = location_.GetLocationRect(pr::kBidTextAnchor);
    const int x = panel.left + bidAnchor.left;
    // Centred in the slot: a 20 wide text in a 40 wide slot starts 10 in, and a 50 wide one starts
    // 5 before it, spilling evenly on both sides.
    DrawPanelText(scene, text, x + (slotWidth - PanelTextWidth(text, PanelFace::kPlain)) / 2,
                  panel.top + bidAnchor.top - kTextRaise, ink, PanelFace::kPlain);
}

// Goes through the full partial redraw because layers drawn after the contract panel may overlap
// it and must be laid on top again.
void MorwickLocationForm::RefreshContractPanel() { RedrawTableInside(GetContractPanelRect()); }

// --- Score panel ------------------------------------------------------------------------------

void MorwickLocationForm::DrawScorePanel(const ScoreArray& scores, bool partners) {
    const Rect panel = GetScorePanelRect();
    ScorePanelShown = 1;
    // No erase here, unlike the other panels: the mask lets the layers below show through, so the
    // caller must have redrawn them first or old scores would remain.
    location_.Scene().CompositeSprite(ScorePanel, ScorePanelMask, true, panel, ScorePanel.Bounds());
    if (partners) {
        // With partners, entries 0 and 1 hold the two sides; otherwise entries 1..4 are indexed by
        // seat.
        DrawScoreEntry(panel, pr::kUsEntry, " Us", scores[0]);
        DrawScoreEntry(panel, pr::kThemEntry, " Them", scores[1]);
    } else {
        for (Seat seat = 1; seat <= 4; ++seat) {
            DrawScoreEntry(panel, static_cast<std::int16_t>(pr::kSeatEntryBase + seat),
                           FormOf(frmPlayers).SeatName(seat, kSeatNameShort), scores[seat]);
        }
    }
}

void MorwickLocationForm::DrawScoreEntry(const Rect& panel, std::int16_t anchorId,
                                         const std::string& label, std::int16_t value) {
    // A blank score drops the label as well as the number.
    if (value == kBlankScore) return;
    const Rect anchor = location_.GetLocationRect(anchorId);
    const int x = panel.left + anchor.left;
    const int y = panel.top + anchor.top;
    const std::string text = UpperCase(label) + ":";
    LocationScene& scene = location_.Scene();
    // Label and number meet at the anchor: with x at 200, a 50 wide label runs from 147 to 197 and
    // the number starts at 205.
    DrawPanelText(scene, text, x - PanelTextWidth(text, PanelFace::kBold) - kLabelGap, y,
                  kScoreLabelInk, PanelFace::kBold);
    DrawPanelText(scene, std::to_string(value), x + kValueGap, y, kScoreValueInk, PanelFace::kBold);
}

void MorwickLocationForm::UpdateScorePanel(const ScoreArray& scores, bool partners) {
    // The scores are copied because later table redraws draw the panel again without being given
    // them. They and the flag must be set before the redraw, which reads them.
    ScorePanelScores = scores;
    ScorePanelPartners = partners;
    ScorePanelShown = 1;
    // The panel is laid over what lies below it, as in the full redraw.
    RedrawTableInside(GetScorePanelRect());
}

void MorwickLocationForm::HideScorePanel() {
    const Rect panel = GetScorePanelRect();
    ScorePanelShown = 0;
    location_.EraseRect(panel);
    // Composes the whole table instead of one rectangle; the flag is already clear, so the panel
    // is left out.
    location_.ComposeTable();
}

void MorwickLocationForm::DrawScorePanelIfShown() {
    if (ScorePanelShown) DrawScorePanel(ScorePanelScores, ScorePanelPartners);
}

}  // namespace pallow
