#pragma once
// The four suit symbols as outlines of our own, so they never depend on a font having them.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

namespace pallow::artkit {

// Suits in the program's order: 0 spades, 1 hearts, 2 clubs, 3 diamonds.
constexpr int kSuitCount = 4;

// The two drawings of the symbols: the cards' (cubic curves, a flared foot, a narrow diamond)
// and the overlay panels' (a plainer foot, a fuller diamond).
enum class SuitStyle { kCard, kPanel };

// The outline of a suit filling the given box (a diamond is narrower than the box).
QPainterPath SuitPath(int suit, const QRectF& box, SuitStyle style);

// Ink of a suit: red for hearts and diamonds, near-black for spades and clubs.
QColor SuitInk(int suit, SuitStyle style);

}  // namespace pallow::artkit
