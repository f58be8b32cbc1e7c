/*
 * Builds the suit symbols as closed paths in a 100 by 100 box and stretches the chosen one onto
 * the caller's rectangle, so a box that isn't square distorts the symbol.
 */
#include "tools/panelgen/SuitOutlines.h"

#include <QTransform>

namespace pallow::panelgen {

namespace {

// Shapes in a 100 x 100 box, mapped onto the caller's.
QPainterPath Heart() {
    QPainterPath p;
    p.moveTo(50, 96);
    p.cubicTo(36, 78, 3, 60, 3, 32);
    p.cubicTo(3, 14, 15, 5, 28, 5);
    p.cubicTo(39, 5, 47, 12, 50, 24);
    p.cubicTo(53, 12, 61, 5, 72, 5);
    p.cubicTo(85, 5, 97, 14, 97, 32);
    p.cubicTo(97, 60, 64, 78, 50, 96);
    p.closeSubpath();
    return p;
}

// `top` is where the stem starts; callers set it inside the body so that uniting leaves no gap.
QPainterPath Stem(double top) {
    QPainterPath p;
    p.moveTo(46, top);
    p.quadTo(44, 86, 28, 97);
    p.lineTo(72, 97);
    p.quadTo(56, 86, 54, top);
    p.closeSubpath();
    return p;
}

QPainterPath Spade() {
    QPainterPath p;
    p.moveTo(50, 3);
    p.cubicTo(62, 22, 97, 40, 97, 62);
    p.cubicTo(97, 76, 87, 84, 75, 84);
    p.cubicTo(64, 84, 56, 78, 52, 70);
    p.lineTo(48, 70);
    p.cubicTo(44, 78, 36, 84, 25, 84);
    p.cubicTo(13, 84, 3, 76, 3, 62);
    p.cubicTo(3, 40, 38, 22, 50, 3);
    p.closeSubpath();
    return p.united(Stem(66));
}

QPainterPath Club() {
    QPainterPath p;
    p.addEllipse(QPointF(50, 26), 23, 23);
    QPainterPath left;
    left.addEllipse(QPointF(26, 60), 23, 23);
    QPainterPath right;
    right.addEllipse(QPointF(74, 60), 23, 23);
    QPainterPath middle;
    middle.addRect(40, 36, 20, 30);
    // The lower circles end at x 49 and x 51, so the rectangle from x 40 to 60 closes the gap.
    // United shapes give one outline, with no inner edges or odd-even holes.
    return p.united(left).united(right).united(middle).united(Stem(58));
}

QPainterPath Diamond() {
    QPainterPath p;
    p.moveTo(50, 2);
    p.quadTo(66, 28, 88, 50);
    p.quadTo(66, 72, 50, 98);
    p.quadTo(34, 72, 12, 50);
    p.quadTo(34, 28, 50, 2);
    p.closeSubpath();
    return p;
}

}  // namespace

QPainterPath SuitOutline(int suit, const QRectF& box) {
    QPainterPath unit;
    switch (suit) {
        case 0:
            unit = Spade();
            break;
        case 1:
            unit = Heart();
            break;
        case 2:
            unit = Club();
            break;
        default:
            unit = Diamond();
            break;
    }
    // Qt applies the later call first: points are scaled, then moved. With a box at (10, 20) of 50
    // by 50, (50, 96) lands on (35, 68).
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t.map(unit);
}

QColor SuitColour(int suit) {
    return (suit == 1 || suit == 3) ? QColor(196, 24, 32) : QColor(22, 22, 28);
}

}  // namespace pallow::panelgen
