#include "tools/panelgen/BannerArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "tools/artkit/SuitShapes.h"

namespace pallow::panelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plaque leaves room right and below it for its shadow.
QRect PlaqueCells() {
    return QRect(0, 0, kBannerWidth - kPlaqueShadowX, kBannerHeight - kPlaqueShadowY);
}

// The outline of a text of the font, centred on a point.
QPainterPath TextPath(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre.x() - box.center().x(), centre.y() - box.center().y());
    return path;
}

// "GAME OVER", small and letter-spaced, inlaid in brass above the outcome.
void DrawCaption(QPainter& p, const PanelFonts& fonts) {
    QFont caption = fonts.engraving;
    caption.setPixelSize(10);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 3.0);
    const QPainterPath text = TextPath(QStringLiteral("GAME OVER"), caption, QPointF(107, 19));
    p.fillPath(text.translated(0, 1), QColor(30, 14, 4, 200));
    p.fillPath(text, QColor(232, 200, 128));
    // A brass rule either side of it.
    const QRectF box = text.boundingRect();
    p.setPen(QPen(QColor(206, 164, 80, 200), 1.0));
    p.drawLine(QPointF(22, 19.5), QPointF(box.left() - 7, 19.5));
    p.drawLine(QPointF(box.right() + 7, 19.5), QPointF(191, 19.5));
}

// The outcome in metal letters: a dark edge, the metal, and a light line along the top.
void DrawOutcome(QPainter& p, const QPainterPath& text, const QLinearGradient& metal) {
    p.setPen(QPen(QColor(40, 20, 4, 220), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text.translated(0.6, 1.2));
    p.setPen(QPen(QColor(52, 28, 8), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(metal);
    p.drawPath(text);
}

QFont OutcomeFont(const PanelFonts& fonts) {
    QFont font = fonts.engraving;
    font.setPixelSize(23);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    return font;
}

// A four-pointed star of the given reach centred on c.
QPainterPath Star(QPointF c, double reach) {
    QPainterPath star;
    const double waist = reach * 0.28;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kPi / 4 - kPi / 2;
        const double r = i % 2 == 0 ? reach : waist;
        const QPointF point(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

void DrawStar(QPainter& p, QPointF c, double reach) {
    QRadialGradient glow(c, reach * 1.6);
    glow.setColorAt(0.0, QColor(255, 240, 170, 150));
    glow.setColorAt(1.0, QColor(255, 220, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, reach * 1.6, reach * 1.6);
    p.setPen(QPen(QColor(120, 78, 14), 0.8));
    p.setBrush(QColor(255, 230, 130));
    p.drawPath(Star(c, reach));
}

// One frame: the plaque with its caption, and what `outcome` paints on it.
QImage BannerFrame(const PanelFonts& fonts, const std::function<void(QPainter&)>& outcome) {
    QImage image = Blank(QSize(kBannerWidth, kBannerHeight));
    DrawPlaque(image, PlaqueCells());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(PlaqueCells()).adjusted(0, 0, 1, 1));
    DrawCaption(p, fonts);
    outcome(p);
    p.end();
    return Straight(image);
}

}  // namespace

std::vector<QImage> DrawWonBanner(const PanelFonts& fonts) {
    std::vector<QImage> frames;
    const QPainterPath text = TextPath(QStringLiteral("YOU WON!"), OutcomeFont(fonts), {107, 52});
    const QRectF box = text.boundingRect();
    for (int frame = 0; frame < kWonBannerFrames; ++frame) {
        frames.push_back(BannerFrame(fonts, [&](QPainter& p) {
            // Bright gold, with a gleam that crosses the letters from left to right over the
            // frames.
            QLinearGradient gold(box.topLeft(), box.bottomLeft());
            gold.setColorAt(0.0, QColor(255, 248, 200));
            gold.setColorAt(0.45, QColor(252, 214, 96));
            gold.setColorAt(1.0, QColor(206, 138, 30));
            DrawOutcome(p, text, gold);
            const double along = box.left() + box.width() * (0.12 + 0.26 * frame);
            QLinearGradient gleam(QPointF(along - 14, box.top()),
                                  QPointF(along + 14, box.bottom()));
            gleam.setColorAt(0.0, QColor(255, 255, 255, 0));
            gleam.setColorAt(0.5, QColor(255, 255, 240, 210));
            gleam.setColorAt(1.0, QColor(255, 255, 255, 0));
            p.save();
            p.setClipPath(text, Qt::IntersectClip);
            p.fillRect(box.adjusted(-2, -2, 2, 2), gleam);
            p.restore();

            // Two stars either side, one growing while the other shrinks.
            const double grow = 0.5 + 0.5 * std::sin(frame * kPi / (kWonBannerFrames - 1));
            const double big = 4.0 + 3.5 * grow;
            const double small = 7.5 - 3.5 * grow;
            DrawStar(p, QPointF(20, 45), big);
            DrawStar(p, QPointF(31, 61), small);
            DrawStar(p, QPointF(194, 45), small);
            DrawStar(p, QPointF(183, 61), big);
        }));
    }
    return frames;
}

std::vector<QImage> DrawLostBanner(const PanelFonts& fonts) {
    std::vector<QImage> frames;
    const QPainterPath text = TextPath(QStringLiteral("YOU LOST"), OutcomeFont(fonts), {107, 52});
    const QRectF box = text.boundingRect();
    for (int frame = 0; frame < kLostBannerFrames; ++frame) {
        frames.push_back(BannerFrame(fonts, [&](QPainter& p) {
            // Dull, tarnished brass that dims a little from frame to frame.
            const int dim = 14 * frame;
            QLinearGradient brass(box.topLeft(), box.bottomLeft());
            brass.setColorAt(0.0, QColor(232 - dim, 222 - dim, 196 - dim));
            brass.setColorAt(0.5, QColor(186 - dim, 170 - dim, 136 - dim));
            brass.setColorAt(1.0, QColor(124 - dim / 2, 108 - dim / 2, 80 - dim / 2));
            DrawOutcome(p, text, brass);

            // A spade either side, rocking slowly as if shaking its head.
            const double tilt = (frame - 1) * 12.0;
            for (const auto& [x, sign] : {std::pair{24.0, 1.0}, std::pair{190.0, -1.0}}) {
                p.save();
                p.translate(x, 53);
                p.rotate(sign * tilt);
                const QRectF suitBox(-9, -10, 18, 20);
                const QPainterPath spade = artkit::SuitPath(0, suitBox, artkit::SuitStyle::kPanel);
                QLinearGradient pewter(suitBox.topLeft(), suitBox.bottomLeft());
                pewter.setColorAt(0.0, QColor(150, 148, 140));
                pewter.setColorAt(1.0, QColor(70, 66, 60));
                p.setPen(QPen(QColor(30, 22, 12), 1.0));
                p.setBrush(pewter);
                p.drawPath(spade);
                p.restore();
            }
        }));
    }
    return frames;
}

}  // namespace pallow::panelgen
