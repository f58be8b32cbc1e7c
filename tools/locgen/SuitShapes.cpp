/*
 * Builds each suit's outline in a unit square with y running downwards, then fits it to the box
 * the caller gives. SuitPath picks the builder by suit number, merges the pieces it drew into one
 * outline and only then scales it, so the coordinates in the builders are fractions of the box.
 */
#include "tools/locgen/SuitShapes.h"

#include <QTransform>

namespace pallow::locgen {

namespace {

// Each shape is drawn in a unit box and mapped onto the caller's box.
QPainterPath UnitHeart() {
    // The outline runs from the tip up the left side to the cleft at y 0.21, then back down
    // through mirrored points (x becomes 1 - x), so a change to one half needs its twin in the
    // other.
    QPainterPath p;
    p.moveTo(0.5, 0.99);
    p.cubicTo(0.40, 0.84, 0.01, 0.64, 0.01, 0.33);
    p.cubicTo(0.01, 0.12, 0.15, 0.02, 0.29, 0.02);
    p.cubicTo(0.41, 0.02, 0.48, 0.10, 0.50, 0.21);
    p.cubicTo(0.52, 0.10, 0.59, 0.02, 0.71, 0.02);
    p.cubicTo(0.85, 0.02, 0.99, 0.12, 0.99, 0.33);
    p.cubicTo(0.99, 0.64, 0.60, 0.84, 0.5, 0.99);
    p.closeSubpath();
    return p;
}

// The flared foot shared by spades and clubs, from the joint at height jointY.
void AddFoot(QPainterPath& p, double jointY) {
    QPainterPath foot;
    foot.moveTo(0.455, jointY);
    foot.cubicTo(0.45, 0.86, 0.38, 0.95, 0.27, 0.99);
    foot.lineTo(0.73, 0.99);
    foot.cubicTo(0.62, 0.95, 0.55, 0.86, 0.545, jointY);
    foot.closeSubpath();
    p.addPath(foot);
}

QPainterPath UnitSpade() {
    QPainterPath p;
    p.moveTo(0.5, 0.01);
    p.cubicTo(0.60, 0.18, 0.99, 0.36, 0.99, 0.60);
    p.cubicTo(0.99, 0.77, 0.87, 0.85, 0.74, 0.85);
    p.cubicTo(0.63, 0.85, 0.55, 0.79, 0.51, 0.70);
    p.lineTo(0.49, 0.70);
    p.cubicTo(0.45, 0.79, 0.37, 0.85, 0.26, 0.85);
    p.cubicTo(0.13, 0.85, 0.01, 0.77, 0.01, 0.60);
    p.cubicTo(0.01, 0.36, 0.40, 0.18, 0.5, 0.01);
    p.closeSubpath();
    AddFoot(p, 0.66);
    return p;
}

QPainterPath UnitClub() {
    QPainterPath p;
    const double r = 0.235;
    p.addEllipse(QPointF(0.5, 0.255), r, r);
    p.addEllipse(QPointF(0.255, 0.60), r, r);
    p.addEllipse(QPointF(0.745, 0.60), r, r);
    // The side circles end at x 0.49 and begin at x 0.51; this core closes the gap between them.
    QPainterPath core;
    core.moveTo(0.5, 0.35);
    core.lineTo(0.66, 0.62);
    core.lineTo(0.5, 0.70);
    core.lineTo(0.34, 0.62);
    core.closeSubpath();
    p.addPath(core);
    AddFoot(p, 0.60);
    return p;
}

// The control points lie inside the straight edges, so the sides curve inwards: at y 0.17 a
// straight edge would be at x 0.63, the control point is at 0.60.
QPainterPath UnitDiamond() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.60, 0.17, 0.72, 0.33, 0.88, 0.5);
    p.cubicTo(0.72, 0.67, 0.60, 0.83, 0.5, 1.0);
    p.cubicTo(0.40, 0.83, 0.28, 0.67, 0.12, 0.5);
    p.cubicTo(0.28, 0.33, 0.40, 0.17, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

}  // namespace

QPainterPath SuitPath(int suit, const QRectF& box) {
    QPainterPath unit;
    switch (suit) {
        case 0: unit = UnitSpade(); break;
        case 1: unit = UnitHeart(); break;
        case 2: unit = UnitClub(); break;
        default: unit = UnitDiamond(); break;
    }
    // simplified() merges by the path's fill rule, so the rule comes first; the default odd-even
    // rule would cut holes where the club's core overlaps its circles.
    unit.setFillRule(Qt::WindingFill);
    // Points are scaled first and moved second, though the calls read the other way round: with
    // left 10 and width 20, x 0.5 lands at 20.
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    return t.map(unit.simplified());
}

QColor SuitInk(int suit) { return suit == 1 || suit == 3 ? QColor(196, 18, 36) : QColor(20, 20, 24); }

}  // namespace pallow::locgen
