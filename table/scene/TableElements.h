#pragma once
// Where the elements of the card table go: the rectangle ids a location defines for them and
// the placement rules that turn those rectangles into places on the scene. The drawing itself is
// done by LocationForm (table/Location.h).

#include <cstdint>

#include "rules/Cards.h"
#include "table/scene/Scene.h"

namespace pallow {

// Rectangle ids of the scene elements. Positions 1..4 are the seats as drawn.
namespace location_rect {
constexpr std::int16_t kHandOrigin = 501;
constexpr std::int16_t kHandStep = 502;
constexpr std::int16_t kDeckCorner = 503;
constexpr std::int16_t kStatusAnchor = 505;
constexpr std::int16_t kAmbientCorner = 507;
constexpr std::int16_t kViewCorner = 529;
constexpr std::int16_t kHandSuitOffset = 522;
constexpr std::int16_t kHandRankOffset = 523;

constexpr std::int16_t kDeckSprite = 600;
constexpr std::int16_t kAmbientSprite = 601;  // frames 601, 602, 603
constexpr std::int16_t kHandFace = 690;
constexpr std::int16_t kHandSuitGlyph = 691;  // + suit
constexpr std::int16_t kHandRankGlyph = 695;  // + rank
constexpr std::int16_t kCardBack = 708;

// Indexed by position 1..4 (element 0 unused).
constexpr std::int16_t kTrickCorner[5] = {0, 510, 513, 516, 519};
constexpr std::int16_t kTrickSuitOffset[5] = {0, 511, 514, 517, 520};
constexpr std::int16_t kTrickRankOffset[5] = {0, 512, 515, 518, 521};
constexpr std::int16_t kTrickFace[5] = {0, 610, 630, 650, 670};       // suit glyph: + 1 + suit
constexpr std::int16_t kTrickRankGlyph[5] = {0, 615, 635, 655, 675};  // + rank
constexpr std::int16_t kPileCorner[5] = {0, 527, 524, 525, 526};
constexpr std::int16_t kPileCountOffset[5] = {0, 537, 534, 535, 536};
constexpr std::int16_t kPileSprite[5] = {0, 609, 629, 649, 669};
constexpr std::int16_t kPileCount[5] = {0, 891, 855, 873, 909};  // + tricks won, 1..6
// Position 4 takes this count instead when the top of its own count rectangle is 0.
constexpr std::int16_t kPileCountFallback4 = 855;
}  // namespace location_rect

// An offset of 1000 centres a glyph on that axis.
constexpr int kCentredOffset = 1000;

// Left of hand slot s: the six cards sit in the middle of a row of thirteen, so slot 0 starts
// three and a half steps right of the origin (step * 7 / 2 truncated toward zero).
constexpr int HandSlotLeft(int originLeft, int step, int slot) {
    return originLeft + step * slot + step * 7 / 2;
}

// A rectangle of the size of `size` with its top-left at (x, y).
constexpr Rect PlaceRect(int x, int y, const Rect& size) {
    return {x, y, x + (size.right - size.left), y + (size.bottom - size.top)};
}

// One axis of a glyph inside a trick card: centred for offset 1000, else moved by the offset.
constexpr int GlyphStart(int cardStart, int cardExtent, int glyphExtent, int offset) {
    return offset == kCentredOffset ? cardStart + (cardExtent - glyphExtent) / 2
                                    : cardStart + offset;
}

// The status banner's rectangles for a text of newWidth pixels replacing one of oldWidth, at
// anchor (x, y) of rectangle 505 (x -1 centres it on a window of windowWidth pixels).
struct StatusBannerLayout {
    int textLeft = 0;  // where the text goes; its top is box.top
    Rect box;          // the yellow box (before its frame moves the top up by one)
    Rect clear;        // the area erased and shown
};
StatusBannerLayout LayOutStatusBanner(int anchorX, int anchorY, int oldWidth, int newWidth,
                                      int windowWidth);

}  // namespace pallow
