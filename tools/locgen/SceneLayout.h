#pragma once
// Where the program puts each scene element, worked out from the location's rectangles the
// way the table does it, so the generator can check the layout and preview the table.

#include <QPoint>
#include <array>
#include <map>

#include "tools/locgen/LocationScript.h"

namespace pallow::locgen {

class SceneLayout {
  public:
    explicit SceneLayout(std::map<int, Rect> rects) : rects_(std::move(rects)) {}

    // Throws std::runtime_error for a missing id.
    Rect Get(int id) const;

    Rect HandSlot(int slot) const;
    QPoint HandGlyph(QPoint card, int glyphSprite, int topOffsetId) const;
    Rect TrickCard(int position) const;
    QPoint TrickGlyph(int position, int glyphSprite, int offsetId) const;
    Rect Pile(int position) const;
    int CountSprite(int position, int tricks) const;
    Rect PileCount(int position, int tricks) const;
    Rect Ambient() const;
    Rect Deck() const;

    const std::map<int, Rect>& Rects() const { return rects_; }

  private:
    Rect Sized(int placeId, int spriteId) const;
    std::map<int, Rect> rects_;
};

// The areas the program's own puppet layout gives the opponents at seats 2, 3 and 4.
const std::array<Rect, 3>& PuppetAreas();

}  // namespace pallow::locgen
