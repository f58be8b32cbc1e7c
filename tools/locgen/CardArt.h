#pragma once
// Playing cards as they lie on the felt: blank faces with a soft shadow, rank and suit glyphs
// cut to line up with the face they are laid on, the card back, won-trick piles, the deck and
// the trick-count chips.

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSizeF>
#include <QTransform>

namespace pallow::locgen {

// A card of the given size turned by an angle, and where it lands in its sprite (the sprite
// leaves room around the card for its shadow).
struct CardPlacement {
    QSizeF body;
    QSize spriteSize;
    QTransform cardToSprite;  // card coordinates (0..width, 0..height) to sprite pixels
};

CardPlacement PlaceCard(QSizeF body, double angleDegrees);

// The blank face; the card back.
QImage DrawCardFace(const CardPlacement& placement);
QImage DrawCardBack(const CardPlacement& placement);

// The sprite box (in face sprite pixels) that holds whatever is drawn inside the card's slot.
QRect GlyphBox(const CardPlacement& placement, const QRectF& slotInCard);

// A glyph outline (in card coordinates) drawn into its box, transparent around it.
QImage DrawGlyph(const CardPlacement& placement, const QRect& box, const QPainterPath& glyph,
                 const QColor& ink);

// Rank outlines in card coordinates, centred on a point with the given cap height; "10" is set
// tight and squeezed to maxWidth when needed. Ranks 0..12 are 2..10, J, Q, K, A.
constexpr int kRankCount = 13;
QPainterPath RankPath(int rank, const QFont& font, QPointF centre, double capHeight,
                      double maxWidth);
QColor RankInk();

// A squared pile of face-down cards in a box of the given size, turned by a small angle; the
// drawing leaves the box's lower right corner free for the count chip.
QImage DrawTrickPile(QSize box, QSizeF card, double angleDegrees, unsigned seed);

// The deck lying on the table: a thick stack of backs, seen from above and a little in front.
QImage DrawDeck(QSizeF card, int thickness);

// A round counter with a number on it.
QImage DrawCountChip(int diameter, int number, const QFont& font);

}  // namespace pallow::locgen
