/*
 * Joins two kinds of numbered rectangle into positions on the table: a place gives the top-left
 * corner, a sprite gives the size, and Sized combines them. The class reads its rectangles through
 * Get, so a missing id surfaces as an exception from whichever query needed it. No query changes
 * the map, so they can run in any order.
 */
#include "tools/locgen/SceneLayout.h"

#include "tools/locgen/SpriteIds.h"

#include <stdexcept>
#include <string>

namespace pallow::locgen {

LocRect SceneLayout::Get(int id) const {
    const auto it = rects_.find(id);
    if (it == rects_.end()) throw std::runtime_error("rectangle " + std::to_string(id) + " is missing");
    return it->second;
}

LocRect SceneLayout::Sized(int placeId, int spriteId) const {
    const LocRect at = Get(placeId);
    const LocRect sprite = Get(spriteId);
    return LocRect{at.left, at.top, at.left + sprite.Width(), at.top + sprite.Height()};
}

LocRect SceneLayout::HandSlot(int slot) const {
    const int step = Get(kHandStep).left;
    const LocRect origin = Get(kHandOrigin);
    const LocRect face = Get(kHandFace);
    // Slot 0 starts three and a half steps right of the origin. Multiplying before halving keeps
    // the half step: a step of 15 gives 105 / 2 = 52, where 7 / 2 first would give 45.
    const int left = origin.left + step * slot + step * 7 / 2;
    return LocRect{left, origin.top, left + face.Width(), origin.top + face.Height()};
}

QPoint SceneLayout::HandGlyph(QPoint card, int glyphSprite, int topOffsetId) const {
    const LocRect glyph = Get(glyphSprite);
    return QPoint(card.x() + (Get(kHandFace).Width() - glyph.Width()) / 2,
                  card.y() + Get(topOffsetId).top);
}

LocRect SceneLayout::TrickCard(int position) const {
    return Sized(TrickPlace(position), TrickFace(position));
}

QPoint SceneLayout::TrickGlyph(int position, int glyphSprite, int offsetId) const {
    const LocRect card = TrickCard(position);
    const LocRect glyph = Get(glyphSprite);
    const LocRect o = Get(offsetId);
    // An offset of 1000 centres the glyph on that axis alone. A glyph 20 wide on a card 70 wide
    // then lands 25 in.
    const int x = o.left == 1000 ? card.left + (card.Width() - glyph.Width()) / 2 : card.left + o.left;
    const int y = o.top == 1000 ? card.top + (card.Height() - glyph.Height()) / 2 : card.top + o.top;
    return QPoint(x, y);
}

LocRect SceneLayout::Pile(int position) const { return Sized(PilePlace(position), PileSprite(position)); }

int SceneLayout::CountSprite(int position, int tricks) const {
    const int id = PileCountBase(position) + tricks;
    // A top of 0 makes position 4 borrow position 2's sprite: for 3 tricks, 912 becomes 858. The
    // entry must still exist, since Get throws otherwise.
    if (position == 4 && Get(id).top == 0) return PileCountBase(2) + tricks;
    return id;
}

LocRect SceneLayout::PileCount(int position, int tricks) const {
    const LocRect pile = Pile(position);
    const LocRect o = Get(PileCountOffset(position));
    const LocRect chip = Get(CountSprite(position, tricks));
    return LocRect{pile.left + o.left, pile.top + o.top, pile.left + o.left + chip.Width(),
                   pile.top + o.top + chip.Height()};
}

LocRect SceneLayout::Ambient() const { return Sized(kAmbientPlace, kAmbientSprite); }

LocRect SceneLayout::Deck() const { return Sized(kDeckPlace, kDeckSprite); }

// Seat s is at index s - 2.
const std::array<LocRect, 3>& PuppetAreas() {
    // Left, across and right, as "top,left,bottom,right" 31,1,366,218 / 35,227,200,395 /
    // 31,396,366,613.
    static const std::array<LocRect, 3> kAreas{
        LocRect{1, 31, 218, 366}, LocRect{227, 35, 395, 200}, LocRect{396, 31, 613, 366}};
    return kAreas;
}

}  // namespace pallow::locgen
