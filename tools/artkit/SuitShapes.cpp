/*
 * Draws each suit as a fixed outline in a small design box and maps that outline onto the box the
 * caller asks for. The card style is designed in a box of side 1 and the panel style in one of
 * side 100, so each has its own scale step. Card symbols are collected as overlapping subpaths and
 * simplified at the end, while panel symbols are joined piece by piece with united(). In all of
 * them y grows downward, so the foot of a symbol has the larger y.
 */
#include "tools/artkit/SuitShapes.h"

#include <QTransform>

namespace pallow::artkit {

namespace {

// --- The cards' symbols, drawn in a unit box ---------------------------------------------------

QPainterPath CardHeart() {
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
void AddCardFoot(QPainterPath& p, double jointY) {
    QPainterPath foot;
    // The neck is 0.09 wide at the joint and spreads to 0.46 at the base, symmetric about x = 0.5.
    foot.moveTo(0.455, jointY);
    foot.cubicTo(0.45, 0.86, 0.38, 0.95, 0.27, 0.99);
    foot.lineTo(0.73, 0.99);
    foot.cubicTo(0.62, 0.95, 0.55, 0.86, 0.545, jointY);
    foot.closeSubpath();
    p.addPath(foot);
}

QPainterPath CardSpade() {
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
    // The joint at 0.66 lies above the notch at 0.70 between the lobes, so the foot starts inside
    // the body and no gap shows.
    AddCardFoot(p, 0.66);
    return p;
}

QPainterPath CardClub() {
    QPainterPath p;
    const double r = 0.235;
    p.addEllipse(QPointF(0.5, 0.255), r, r);
    p.addEllipse(QPointF(0.255, 0.60), r, r);
    p.addEllipse(QPointF(0.745, 0.60), r, r);
    // The lower circles' centres are 0.49 apart but their radii add up to 0.47, which leaves a
    // slit on the axis. This kite covers it and ties the three circles together.
    QPainterPath core;
    core.moveTo(0.5, 0.35);
    core.lineTo(0.66, 0.62);
    core.lineTo(0.5, 0.70);
    core.lineTo(0.34, 0.62);
    core.closeSubpath();
    p.addPath(core);
    AddCardFoot(p, 0.60);
    return p;
}

QPainterPath CardDiamond() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.60, 0.17, 0.72, 0.33, 0.88, 0.5);
    p.cubicTo(0.72, 0.67, 0.60, 0.83, 0.5, 1.0);
    p.cubicTo(0.40, 0.83, 0.28, 0.67, 0.12, 0.5);
    p.cubicTo(0.28, 0.33, 0.40, 0.17, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

// The pieces overlap: one winding-filled outline of them.
QPainterPath CardSymbol(int suit) {
    QPainterPath unit;
    switch (suit) {
        case 0:
            unit = CardSpade();
            break;
        case 1:
            unit = CardHeart();
            break;
        case 2:
            unit = CardClub();
            break;
        default:
            unit = CardDiamond();
            break;
    }
    // simplified() resolves overlaps by the path's current fill rule, so the rule has to be set
    // first. Under Qt's default odd-even rule the areas where the club's circles overlap would
    // become holes.
    unit.setFillRule(Qt::WindingFill);
    return unit.simplified();
}

// --- The panels' symbols, drawn in a 100 x 100 box ---------------------------------------------

QPainterPath PanelHeart() {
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

// `top` is where the stem enters the symbol; it must lie inside the body for united() to give one
// connected shape.
QPainterPath PanelStem(double top) {
    QPainterPath p;
    p.moveTo(46, top);
    p.quadTo(44, 86, 28, 97);
    p.lineTo(72, 97);
    p.quadTo(56, 86, 54, top);
    p.closeSubpath();
    return p;
}

QPainterPath PanelSpade() {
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
    return p.united(PanelStem(66));
}

QPainterPath PanelClub() {
    QPainterPath p;
    p.addEllipse(QPointF(50, 26), 23, 23);
    QPainterPath left;
    left.addEllipse(QPointF(26, 60), 23, 23);
    QPainterPath right;
    right.addEllipse(QPointF(74, 60), 23, 23);
    QPainterPath middle;
    // Bridges the slit between the lower circles, whose centres are 48 apart with radii of 23
    // each, and reaches below the stem's top at 58.
    middle.addRect(40, 36, 20, 30);
    return p.united(left).united(right).united(middle).united(PanelStem(58));
}

QPainterPath PanelDiamond() {
    QPainterPath p;
    p.moveTo(50, 2);
    p.quadTo(66, 28, 88, 50);
    p.quadTo(66, 72, 50, 98);
    p.quadTo(34, 72, 12, 50);
    p.quadTo(34, 28, 50, 2);
    p.closeSubpath();
    return p;
}

QPainterPath PanelSymbol(int suit) {
    switch (suit) {
        case 0:
            return PanelSpade();
        case 1:
            return PanelHeart();
        case 2:
            return PanelClub();
        default:
            return PanelDiamond();
    }
}

// Any other number counts as black, while the symbol switches draw it as a diamond.
bool IsRed(int suit) { return suit == 1 || suit == 3; }

}  // namespace

QPainterPath SuitPath(int suit, const QRectF& box, SuitStyle style) {
    QTransform t;
    // Qt applies the call made last to the points first, so the outline is scaled and then moved.
    // For a panel box at (10, 20) of 50 x 50, the point (50, 96) becomes (25, 48) and then (35,
    // 68). A box that isn't square stretches the symbol.
    t.translate(box.left(), box.top());
    if (style == SuitStyle::kCard) {
        t.scale(box.width(), box.height());
        return t.map(CardSymbol(suit));
    }
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t.map(PanelSymbol(suit));
}

QColor SuitInk(int suit, SuitStyle style) {
    if (style == SuitStyle::kCard) return IsRed(suit) ? QColor(196, 18, 36) : QColor(20, 20, 24);
    return IsRed(suit) ? QColor(196, 24, 32) : QColor(22, 22, 28);
}

}  // namespace pallow::artkit
