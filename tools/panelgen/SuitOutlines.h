#pragma once
// The four suit symbols as outlines of our own, so they never depend on a font.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

namespace pallow::panelgen {

// Suit 0 spades, 1 hearts, 2 clubs, 3 diamonds, filling `box`.
QPainterPath SuitOutline(int suit, const QRectF& box);
// Red for hearts and diamonds, near-black for spades and clubs.
QColor SuitColour(int suit);

}  // namespace pallow::panelgen
