#pragma once
// The four suit symbols as outlines, so they never depend on a font having them.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

namespace pallow::locgen {

// Suits in the program's order: 0 spades, 1 hearts, 2 clubs, 3 diamonds.
constexpr int kSuitCount = 4;

// The outline of a suit filling the given box (a diamond is narrower than the box).
QPainterPath SuitPath(int suit, const QRectF& box);

// Ink of a suit: black for spades and clubs, red for hearts and diamonds.
QColor SuitInk(int suit);

}  // namespace pallow::locgen
