#include "table/scene/TableElements.h"

#include <algorithm>

#include "common/TextCodec.h"
#include "rules/GameState.h"
#include "table/scene/Location.h"
#include "table/scene/StatusFont.h"

namespace pallow {

namespace lr = location_rect;

namespace {

constexpr Rgb kStatusFill = ColorFromRef(0x0000FFFF);  // yellow
constexpr Rgb kStatusFrame = ColorFromRef(0x00000000);
constexpr Rgb kTutorFrame = ColorFromRef(0x00FF0000);  // blue
constexpr int kTutorPenWidth = 4;
// The Tutor's frame reaches this far outside the slot; erasing and showing take it all.
constexpr int kTutorFrameReach = 3;

bool IsPosition(int p) { return p >= 1 && p <= 4; }
// A card of the deck (IsValidCard also lets "no card" through).
bool IsDeckCard(int card) { return card >= 0 && card < kDeckSize; }
// Seats 2..4 are puppets; the local player at position 1 has none.
bool HasPuppet(int p) { return p >= 2 && p <= 4; }
bool IsOwnSlot(int slot) { return slot >= 0 && slot < 7; }

// The local hand's card in a slot; slots past the hand hold none.
Card OwnCardIn(int slot) {
    if (slot < 0 || slot >= kHandSize) return kNoCard;
    return gHands[kSeatLocal][static_cast<std::size_t>(slot)];
}

}  // namespace

StatusBannerLayout LayOutStatusBanner(int anchorX, int anchorY, int oldWidth, int newWidth,
                                      int windowWidth) {
    const int widest = std::max(oldWidth, newWidth);
    int x = anchorX;
    int clearLeft = x;
    if (anchorX == -1) {
        x = (windowWidth - newWidth) / 2;
        clearLeft = (windowWidth - widest) / 2;
    }
    StatusBannerLayout layout;
    layout.textLeft = x;
    layout.box = {x - 5, anchorY - 11, x + newWidth + 5, anchorY + 4};
    layout.clear = {clearLeft - 5, anchorY - 12, clearLeft + widest + 5, anchorY + 4};
    return layout;
}

// --- Hand row -------------------------------------------------------------------------------

Rect LocationForm::GetOwnCardRect(int slot) {
    const Rect origin = GetLocationRect(lr::kHandOrigin);
    const int step = GetLocationRect(lr::kHandStep).left;
    const Rect face = GetLocationRect(lr::kHandFace);
    return PlaceRect(HandSlotLeft(origin.left, step, slot), origin.top, face);
}

void LocationForm::DrawCard(Card card, int x, int y) {
    LoadSpriteSheet();
    if (card == kNoCard) {
        const Rect back = GetLocationRect(lr::kCardBack);
        scene_.CompositeLocationSprite(PlaceRect(x, y, back), back);
        return;
    }
    if (!IsDeckCard(card)) return;
    const Rect face = GetLocationRect(lr::kHandFace);
    scene_.CompositeLocationSprite(PlaceRect(x, y, face), face);
    const Rect suit =
        GetLocationRect(static_cast<std::int16_t>(lr::kHandSuitGlyph + CardSuit(card)));
    const Rect rank =
        GetLocationRect(static_cast<std::int16_t>(lr::kHandRankGlyph + CardRank(card)));
    const int suitTop = GetLocationRect(lr::kHandSuitOffset).top;
    const int rankTop = GetLocationRect(lr::kHandRankOffset).top;
    // Both glyphs are centred on the face by the suit glyph's width.
    const int glyphLeft = x + (face.Width() - suit.Width()) / 2;
    scene_.CompositeLocationSprite(PlaceRect(glyphLeft, y + suitTop, suit), suit);
    scene_.CompositeLocationSprite(PlaceRect(glyphLeft, y + rankTop, rank), rank);
}

void LocationForm::DrawOwnHand() {
    for (int slot = 0; slot < kHandSize; ++slot) {
        const Card card = OwnCardIn(slot);
        if (card == kNoCard || !OwnSlotShown[static_cast<std::size_t>(slot)]) continue;
        const Rect r = GetOwnCardRect(slot);
        DrawCard(card, r.left, r.top);
    }
}

void LocationForm::ShowOwnCard(Card card, int slot) {
    if (!IsOwnSlot(slot)) return;
    OwnSlotShown[static_cast<std::size_t>(slot)] = 1;
    if (!IsValidCard(card)) return;  // a card, or -1 for the back
    const Rect r = GetOwnCardRect(slot);
    scene_.EraseRect(r);
    DrawCard(card, r.left, r.top);
    scene_.ShowRect(r);
}

void LocationForm::RemoveOwnCard(int slot) {
    if (!IsOwnSlot(slot)) return;
    OwnSlotShown[static_cast<std::size_t>(slot)] = 0;
    const Rect r = GetOwnCardRect(slot);
    scene_.EraseRect(r);
    scene_.ShowRect(r);
}

void LocationForm::SetOwnCardsShown(bool shown) {
    for (int slot = 0; slot < kHandSize; ++slot)
        OwnSlotShown[static_cast<std::size_t>(slot)] = shown ? 1 : 0;
}

void LocationForm::HighlightOwnCard(int slot) {
    if (!IsOwnSlot(slot)) return;
    const Rect r = GetOwnCardRect(slot);
    scene_.DrawOutline(r, kTutorFrame, kTutorPenWidth);
    // The pen reaches outside the slot, so all of the frame is shown.
    scene_.ShowRect(InflateRect(r, kTutorFrameReach));
}

void LocationForm::UnhighlightOwnCard(int slot) {
    if (!IsOwnSlot(slot)) return;
    const Rect r = GetOwnCardRect(slot);
    const Rect grown = InflateRect(r, kTutorFrameReach);
    scene_.EraseRect(grown);
    const Card card = OwnCardIn(slot);
    if (card != kNoCard) DrawCard(card, r.left, r.top);
    scene_.ShowRect(grown);
}

// --- Trick cards ----------------------------------------------------------------------------

Rect LocationForm::GetTrickCardRect(Seat position) {
    const Rect corner = GetLocationRect(lr::kTrickCorner[position]);
    return PlaceRect(corner.left, corner.top, GetLocationRect(lr::kTrickFace[position]));
}

void LocationForm::DrawGlyph(const Rect& card, std::int16_t glyphId, std::int16_t offsetId) {
    const Rect glyph = GetLocationRect(glyphId);
    const Rect offset = GetLocationRect(offsetId);
    const int x = GlyphStart(card.left, card.Width(), glyph.Width(), offset.left);
    const int y = GlyphStart(card.top, card.Height(), glyph.Height(), offset.top);
    scene_.CompositeLocationSprite(PlaceRect(x, y, glyph), glyph);
}

void LocationForm::DrawTrickCard(Seat position, Card card) {
    if (!IsPosition(position) || !IsDeckCard(card)) return;
    LoadSpriteSheet();
    const Rect face = GetLocationRect(lr::kTrickFace[position]);
    const Rect r = GetTrickCardRect(position);
    scene_.CompositeLocationSprite(r, face);
    DrawGlyph(r, static_cast<std::int16_t>(lr::kTrickFace[position] + 1 + CardSuit(card)),
              lr::kTrickSuitOffset[position]);
    DrawGlyph(r, static_cast<std::int16_t>(lr::kTrickRankGlyph[position] + CardRank(card)),
              lr::kTrickRankOffset[position]);
}

void LocationForm::DrawTrickCards(const Trick& trick) {
    for (Seat p = 1; p <= 4; ++p) {
        if (IsDeckCard(trick[p])) DrawTrickCard(p, trick[p]);
    }
}

void LocationForm::ShowTrickCard(Seat position, Card card) {
    if (!IsPosition(position) || !IsDeckCard(card)) return;
    // Everything that reaches the slot is composed again over the erased slot, so nothing in it
    // is blended twice.
    const Rect r = GetTrickCardRect(position);
    scene_.EraseRect(r);
    {
        ClipScope clip(scene_, r);
        DrawTrickPiles();
        DrawTrickCard(position, card);
        DrawPuppetBaseAndFront(position);
    }
    scene_.ShowRect(r);
}

void LocationForm::ClearTrickSlot(Seat position) {
    if (!IsPosition(position)) return;
    const Rect r = GetTrickCardRect(position);
    scene_.EraseRect(r);
    {
        ClipScope clip(scene_, r);
        DrawTrickPiles();
        DrawPuppetBaseAndFront(position);
    }
    scene_.ShowRect(r);
}

// A seat's puppet base and what stands in front of it, the layers over a trick slot or pile.
void LocationForm::DrawPuppetBaseAndFront(Seat position) {
    if (puppets_ && HasPuppet(position)) puppets_->DrawPuppetBase(position);
    DrawInFrontOfPuppet(position);
}

void LocationForm::ClearTrickSlots() {
    for (Seat p : {Seat{2}, Seat{3}, Seat{4}, Seat{1}}) ClearTrickSlot(p);
}

// --- Won-trick piles ------------------------------------------------------------------------

Rect LocationForm::GetTrickPileRect(Seat position) {
    const Rect corner = GetLocationRect(lr::kPileCorner[position]);
    return PlaceRect(corner.left, corner.top, GetLocationRect(lr::kPileSprite[position]));
}

void LocationForm::DrawTrickPile(Seat position) {
    if (!IsPosition(position)) return;
    const Rect pile = GetTrickPileRect(position);
    scene_.EraseRect(pile);
    const int won = gTricksWon[position];
    if (won < 1) return;
    LoadSpriteSheet();
    scene_.CompositeLocationSprite(pile, GetLocationRect(lr::kPileSprite[position]));
    if (won > kHandSize) return;  // a hand has six tricks; there is no count sprite beyond
    Rect count = GetLocationRect(static_cast<std::int16_t>(lr::kPileCount[position] + won));
    if (position == kSeatRight && count.top == 0)
        count = GetLocationRect(static_cast<std::int16_t>(lr::kPileCountFallback4 + won));
    const Rect offset = GetLocationRect(lr::kPileCountOffset[position]);
    scene_.CompositeLocationSprite(PlaceRect(pile.left + offset.left, pile.top + offset.top, count),
                                   count);
}

void LocationForm::DrawTrickPiles() {
    for (Seat p : {Seat{1}, Seat{4}, Seat{2}, Seat{3}}) DrawTrickPile(p);
}

void LocationForm::ShowTrickPile(Seat position) {
    if (!IsPosition(position)) return;
    const Rect r = GetTrickPileRect(position);
    {
        ClipScope clip(scene_, r);
        DrawTrickPile(position);
        DrawPuppetBaseAndFront(position);
    }
    scene_.ShowRect(r);
}

void LocationForm::ShowTrickPiles() {
    for (Seat p : {Seat{1}, Seat{4}, Seat{2}, Seat{3}}) ShowTrickPile(p);
}

void LocationForm::EraseTrickPile(Seat position) {
    if (!IsPosition(position)) return;
    const Rect r = GetTrickPileRect(position);
    {
        ClipScope clip(scene_, r);
        scene_.EraseRect(r);
        if (puppets_ && HasPuppet(position)) puppets_->DrawPuppet(position);
        DrawInFrontOfPuppet(position);
    }
    scene_.ShowRect(r);
}

void LocationForm::EraseTrickPiles() {
    for (Seat p : {Seat{1}, Seat{4}, Seat{2}, Seat{3}}) EraseTrickPile(p);
}

// --- Ambient element and hot spots ----------------------------------------------------------

Rect LocationForm::GetAmbientRect() {
    const Rect corner = GetLocationRect(lr::kAmbientCorner);
    return PlaceRect(corner.left, corner.top, GetLocationRect(lr::kAmbientSprite));
}

Rect LocationForm::GetDeckRect() {
    const Rect corner = GetLocationRect(lr::kDeckCorner);
    return PlaceRect(corner.left, corner.top, GetLocationRect(lr::kDeckSprite));
}

void LocationForm::DrawAmbientFrame(int frame) {
    if (frame == 3) frame = AmbientFrame;
    AmbientFrame = static_cast<std::uint8_t>(frame);
    const int sprite = (frame >= 0 && frame <= 2) ? lr::kAmbientSprite + frame : lr::kAmbientSprite;
    LoadSpriteSheet();
    const Rect s = GetLocationRect(static_cast<std::int16_t>(sprite));
    scene_.CompositeLocationSprite(GetAmbientRect(), s);
}

void LocationForm::ShowAmbientFrame(int frame) {
    const Rect r = GetAmbientRect();
    scene_.EraseRect(r);
    {
        ClipScope clip(scene_, r);
        DrawTrickPiles();
        DrawAmbientFrame(frame);
        if (puppets_) {
            for (Seat seat : {kSeatAcross, kSeatLeft, kSeatRight}) puppets_->DrawPuppetBase(seat);
        }
        DrawTrickPile(kSeatLocal);
    }
    scene_.ShowRect(r);
}

// --- What lies in front of the puppets ------------------------------------------------------

void LocationForm::DrawInFrontOfPuppet(Seat seat) {
    if (puppets_) {
        puppets_->RedrawInFrontOfPuppet(seat);
        return;
    }
    // No puppets: the same layers without them.
    DrawOwnHand();
    if (gTutorCard != -1) HighlightOwnCard(gTutorCard);
    DrawAmbientFrame(3);
    if (panels_) {
        panels_->DrawScorePanelIfShown();
        panels_->DrawBidPanelIfShown();
        panels_->DrawTrumpPanelIfShown();
    }
    if (StatusShown) ShowStatusText();
}

// --- Status banner --------------------------------------------------------------------------

void LocationForm::ShowStatusText(const std::string& text) { DrawStatusBanner(&text, true); }

void LocationForm::ShowStatusText() { DrawStatusBanner(nullptr, true); }

int LocationForm::WindowWidth() const {
    if (ScenePresenter* presenter = scene_.Presenter()) return presenter->ClientWidth();
    return scene_.Background.Width();
}

void LocationForm::DrawStatusBanner(const std::string* text, bool show) {
    const Rect anchor = GetLocationRect(lr::kStatusAnchor);
    const BannerPlace place{anchor.left, anchor.top, WindowWidth()};
    // The same text in the same place covers the same pixels whatever lay under it: while the
    // back buffer still holds the banner as it was drawn, it is not drawn again (the steps that
    // wait for the player show their prompt on every tick).
    if (show && text != nullptr && StatusShown != 0 && !scene_.CurrentClip() &&
        place == bannerPlace_ && !bannerRect_.IsEmpty() && StatusText == bannerText_ &&
        // A text of no more bytes than the limit has no more characters either.
        (text->size() <= kStatusTextMax ? *text == bannerText_
                                        : FirstCharacters(*text, kStatusTextMax) == bannerText_) &&
        scene_.HoldsPicture(bannerPixels_, bannerRect_)) {
        scene_.ShowRect(bannerRect_);
        return;
    }
    const int oldWidth = StatusText.empty() ? 0 : StatusTextWidth(StatusText);
    if (text == nullptr) {
        if (StatusText.empty()) {
            if (show) scene_.ShowRect(StatusBox);
            return;
        }
    } else {
        StatusText = FirstCharacters(*text, kStatusTextMax);
    }
    const int x = static_cast<std::int16_t>(anchor.left);
    const int y = static_cast<std::int16_t>(anchor.top);
    const int newWidth = StatusText.empty() ? 0 : StatusTextWidth(StatusText);
    const StatusBannerLayout layout = LayOutStatusBanner(x, y, oldWidth, newWidth, place.window);

    scene_.EraseRect(layout.clear);
    // A wider banner before left the background showing beside the new one: what lies under
    // it is drawn again there (the full redraw draws every layer itself).
    if (show) RedrawUnderBanner(layout.clear);
    scene_.FillRect(layout.box, kStatusFill);
    if (!StatusText.empty()) {
        const Picture24 line = RenderStatusText(StatusText, kStatusFill);
        // The text stays inside its box, whatever the font's line height.
        ClipScope clip(scene_, layout.box);
        scene_.DrawPicture(line, layout.textLeft, layout.box.top);
    }
    Rect box = layout.box;
    box.top -= 1;
    scene_.FrameRect(box, kStatusFrame);
    StatusShown = 1;
    StatusBox = box;
    // The banner's own place (box and frame) as drawn whole is what the back buffer must hold to
    // be left as it is. Drawn again inside a narrower clip (a layer below changed), it may be
    // only partly there: the pixels kept from before still say what the whole one looks like.
    if (!scene_.CurrentClip()) {
        const Rect own = LayOutStatusBanner(x, y, newWidth, newWidth, place.window).clear;
        bannerRect_ = IntersectRects(own, scene_.BackBuffer.Bounds());
        bannerPlace_ = place;
        bannerText_ = StatusText;
        bannerPixels_ = scene_.CopyOfBackBuffer(bannerRect_);
    }
    if (show) scene_.ShowRect(layout.clear);
}

void LocationForm::RedrawUnderBanner(const Rect& r) {
    ClipScope clip(scene_, r);
    DrawTrickPiles();
    const Trick& trick =
        gTricks[gTrickNumber >= 0 && gTrickNumber < kTrickRecords ? gTrickNumber : 0];
    for (Seat p = 1; p <= 4; ++p)
        if (IsDeckCard(trick[p])) DrawTrickCard(p, trick[p]);
    if (panels_) panels_->DrawContractPanel();
    DrawAmbientFrame(3);
    if (puppets_) {
        for (Seat seat : {kSeatAcross, kSeatLeft, kSeatRight}) puppets_->DrawPuppet(seat);
    }
    if (panels_) panels_->DrawScorePanelIfShown();
    DrawOwnHand();
}

void LocationForm::EraseStatusText() {
    if (StatusBox.top == -1) return;
    const Rect box = StatusBox;
    StatusBox.top = -1;
    StatusShown = 0;
    // What lies under the banner and in front of it comes back too: a long banner reaches
    // over the side puppets' hands.
    {
        ClipScope clip(scene_, box);
        scene_.EraseRect(box);
        DrawTableLayers();
    }
    scene_.ShowRect(box);
}

void LocationForm::ForgetStatusText() {
    StatusBox.top = -1;
    StatusShown = 0;
}

// --- The whole table ------------------------------------------------------------------------

void LocationForm::ComposeTable() {
    scene_.EraseRect(scene_.Background.Bounds());
    DrawTableLayers();
    scene_.ShowAll();
}

void LocationForm::DrawTableLayers() {
    DrawTrickPiles();
    if (StatusShown) DrawStatusBanner(nullptr, false);
    const Trick& trick =
        gTricks[gTrickNumber >= 0 && gTrickNumber < kTrickRecords ? gTrickNumber : 0];
    for (Seat p = 1; p <= 4; ++p) {
        if (IsDeckCard(trick[p]))
            DrawTrickCard(p, trick[p]);
        else
            scene_.EraseRect(GetTrickCardRect(p));
    }
    if (panels_) panels_->DrawContractPanel();
    DrawAmbientFrame(3);
    if (puppets_) {
        for (Seat seat : {kSeatAcross, kSeatLeft, kSeatRight}) puppets_->DrawPuppet(seat);
    }
    if (panels_) panels_->DrawScorePanelIfShown();
    DrawOwnHand();
    if (StatusShown) DrawStatusBanner(nullptr, false);
    if (panels_) {
        panels_->DrawBidPanelIfShown();
        panels_->DrawTrumpPanelIfShown();
    }
}

}  // namespace pallow
