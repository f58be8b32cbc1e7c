/*
 * Turns the location's numbered rectangles into scene positions. Some entries are used as full
 * rectangles, while others supply just a corner, a step or an offset through left and top. The
 * placement methods read them through Get, so a missing id stops the calculation with an
 * exception.
 */
#include "tools/locgen/SceneLayout.h"

#include <stdexcept>
#include <string>

#include "tools/locgen/SpriteIds.h"

namespace pallow::locgen {

Rect SceneLayout::Get(int id) const {
    const auto it = rects_.find(id);
    if (it == rects_.end())
        throw std::runtime_error("rectangle " + std::to_string(id) + " is missing");
    return it->second;
}

// Only the place's corner counts; its right and bottom are ignored in favour of the sprite's size.
Rect SceneLayout::Sized(int placeId, int spriteId) const {
    const Rect at = Get(placeId);
    const Rect sprite = Get(spriteId);
    return Rect{at.left, at.top, at.left + sprite.Width(), at.top + sprite.Height()};
}

// Slot 0 starts three and a half steps past the origin. The product comes before the division: a
// step of 25 gives 175 / 2 = 87, not 75.
Rect SceneLayout::HandSlot(int slot) const {
    const int step = Get(kHandStep).left;
    const Rect origin = Get(kHandOrigin);
    const Rect face = Get(kHandFace);
    const int left = origin.left + step * slot + step * 7 / 2;
    return Rect{left, origin.top, left + face.Width(), origin.top + face.Height()};
}

QPoint SceneLayout::HandGlyph(QPoint card, int glyphSprite, int topOffsetId) const {
    const Rect glyph = Get(glyphSprite);
    return QPoint(card.x() + (Get(kHandFace).Width() - glyph.Width()) / 2,
                  card.y() + Get(topOffsetId).top);
}

Rect SceneLayout::TrickCard(int position) const {
    return Sized(TrickPlace(position), TrickFace(position));
}

// An offset of 1000 centres the glyph on that axis alone: on a card at 200, 70 wide, a glyph 20
// wide lands at 225, while an offset of 6 gives 206.
QPoint SceneLayout::TrickGlyph(int position, int glyphSprite, int offsetId) const {
    const Rect card = TrickCard(position);
    const Rect glyph = Get(glyphSprite);
    const Rect o = Get(offsetId);
    const int x =
        o.left == 1000 ? card.left + (card.Width() - glyph.Width()) / 2 : card.left + o.left;
    const int y =
        o.top == 1000 ? card.top + (card.Height() - glyph.Height()) / 2 : card.top + o.top;
    return QPoint(x, y);
}

Rect SceneLayout::Pile(int position) const {
    return Sized(PilePlace(position), PileSprite(position));
}

int SceneLayout::CountSprite(int position, int tricks) const {
    const int id = PileCountBase(position) + tricks;
    // A top of 0 makes seat 4 borrow seat 2's sprites, so three tricks give 858 instead of 912.
    // The seat 4 entry must still exist, or Get throws.
    if (position == 4 && Get(id).top == 0) return PileCountBase(2) + tricks;
    return id;
}

Rect SceneLayout::PileCount(int position, int tricks) const {
    const Rect pile = Pile(position);
    const Rect o = Get(PileCountOffset(position));
    const Rect chip = Get(CountSprite(position, tricks));
    return Rect{pile.left + o.left, pile.top + o.top, pile.left + o.left + chip.Width(),
                pile.top + o.top + chip.Height()};
}

Rect SceneLayout::Ambient() const { return Sized(kAmbientPlace, kAmbientSprite); }

Rect SceneLayout::Deck() const { return Sized(kDeckPlace, kDeckSprite); }

const std::array<Rect, 3>& PuppetAreas() {
    // Left, across and right, as "top,left,bottom,right" 31,1,366,218 / 35,227,200,395 /
    // 31,396,366,613.
    static const std::array<Rect, 3> kAreas{Rect{1, 31, 218, 366}, Rect{227, 35, 395, 200},
                                            Rect{396, 31, 613, 366}};
    return kAreas;
}

}  // namespace pallow::locgen
