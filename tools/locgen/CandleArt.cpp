#include "tools/locgen/CandleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace pallow::locgen {

namespace {

constexpr int kWidth = 46;
constexpr int kHeight = 52;
constexpr double kCx = 20.0;         // the candle's axis
constexpr double kDishY = 44.0;      // middle of the dish
constexpr double kCandleTop = 22.0;  // the candle's top, where the flame stands

struct FlameShape {
    double height;
    double width;
    double lean;  // horizontal shift of the tip
    double glow;  // radius of the halo
    int glowAlpha;
};

constexpr FlameShape kFlames[kCandleFrames] = {
    {11.0, 3.4, 0.3, 15.0, 64},
    {14.0, 3.0, -2.6, 17.0, 84},
    {16.0, 3.9, 2.2, 19.0, 104},
};

QLinearGradient Brass(double x0, double x1) {
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0.0, QColor(96, 64, 22));
    g.setColorAt(0.3, QColor(212, 168, 80));
    g.setColorAt(0.45, QColor(252, 226, 156));
    g.setColorAt(0.7, QColor(178, 128, 50));
    g.setColorAt(1.0, QColor(86, 54, 18));
    return g;
}

}  // namespace

QPointF ChamberstickFlame() { return QPointF(kCx, kCandleTop - 6); }

QImage DrawChamberstick(int frame) {
    const FlameShape& flame = kFlames[frame < 0 || frame >= kCandleFrames ? 0 : frame];
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The dish's shadow on the baize.
    QRadialGradient shadow(QPointF(kCx + 3, kDishY + 3), 22);
    shadow.setColorAt(0, QColor(0, 0, 0, 150));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(QPointF(kCx + 3, kDishY + 3), 22, 6);

    // Finger ring on the right of the dish.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Brass(kCx + 14, kCx + 25), 2.6));
    p.drawEllipse(QRectF(kCx + 15, kDishY - 9, 9, 9));
    p.setPen(Qt::NoPen);

    // The dish: a shallow brass saucer seen from a little above.
    p.setBrush(Brass(kCx - 18, kCx + 18));
    p.drawEllipse(QRectF(kCx - 18, kDishY - 6, 36, 12));
    QRadialGradient inside(QPointF(kCx - 4, kDishY - 2), 16);
    inside.setColorAt(0, QColor(255, 232, 168));
    inside.setColorAt(1, QColor(150, 104, 40));
    p.setBrush(inside);
    p.drawEllipse(QRectF(kCx - 15, kDishY - 5, 30, 8));
    // Socket holding the candle.
    p.setBrush(Brass(kCx - 6, kCx + 6));
    p.drawRoundedRect(QRectF(kCx - 6, kDishY - 7, 12, 6), 2, 2);

    // The candle: ivory wax lit from its own flame, with a run of wax down one side.
    QLinearGradient wax(kCx - 5, 0, kCx + 5, 0);
    wax.setColorAt(0, QColor(214, 200, 170));
    wax.setColorAt(0.4, QColor(255, 250, 234));
    wax.setColorAt(1, QColor(196, 180, 150));
    p.setBrush(wax);
    p.drawRect(QRectF(kCx - 4.5, kCandleTop, 9, kDishY - 5 - kCandleTop));
    p.drawEllipse(QRectF(kCx - 4.5, kCandleTop - 1.5, 9, 3));
    p.setBrush(QColor(255, 252, 240));
    QPainterPath drip;
    drip.moveTo(kCx + 1.5, kCandleTop);
    drip.cubicTo(kCx + 2.5, kCandleTop + 5, kCx + 1.5, kCandleTop + 7, kCx + 2.5, kCandleTop + 9);
    drip.cubicTo(kCx + 3.5, kCandleTop + 7, kCx + 4.5, kCandleTop + 3, kCx + 4.5, kCandleTop);
    p.drawPath(drip);

    // Halo of warm light.
    const QPointF glowAt(kCx + flame.lean * 0.3, kCandleTop - flame.height * 0.45);
    QRadialGradient halo(glowAt, flame.glow);
    halo.setColorAt(0, QColor(255, 214, 130, flame.glowAlpha));
    halo.setColorAt(0.45, QColor(255, 190, 100, flame.glowAlpha / 3));
    halo.setColorAt(1, QColor(255, 170, 80, 0));
    p.setBrush(halo);
    p.drawEllipse(glowAt, flame.glow, flame.glow);

    // Wick and flame: a white core in yellow and orange, blue at its root.
    p.setPen(QPen(QColor(40, 26, 14), 1.0));
    p.drawLine(QPointF(kCx, kCandleTop), QPointF(kCx + flame.lean * 0.1, kCandleTop - 2.5));
    p.setPen(Qt::NoPen);
    const double base = kCandleTop - 1.0;
    const auto flamePath = [&](double scale) {
        QPainterPath f;
        const double h = flame.height * scale;
        const double w = flame.width * scale;
        f.moveTo(kCx + flame.lean * scale, base - h);
        f.cubicTo(kCx + w * 0.5 + flame.lean * 0.4, base - h * 0.6, kCx + w, base - h * 0.15, kCx,
                  base);
        f.cubicTo(kCx - w, base - h * 0.15, kCx - w * 0.5 + flame.lean * 0.4, base - h * 0.6,
                  kCx + flame.lean * scale, base - h);
        return f;
    };
    p.fillPath(flamePath(1.0), QColor(255, 146, 36, 220));
    p.fillPath(flamePath(0.8), QColor(255, 210, 86));
    p.fillPath(flamePath(0.52), QColor(255, 250, 224));
    p.setBrush(QColor(70, 100, 210, 140));
    p.drawEllipse(QRectF(kCx - 1.4, base - 2.0, 2.8, 2.2));
    return image;
}

}  // namespace pallow::locgen
