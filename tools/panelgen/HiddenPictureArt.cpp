#include "tools/panelgen/HiddenPictureArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "tools/artkit/SuitShapes.h"

namespace pallow::panelgen {

namespace {

// Room right and below the card for its shadow.
constexpr double kShadowDx = 3.0;
constexpr double kShadowDy = 4.0;
constexpr int kShadowBlurRadius = 2;
constexpr int kShadowBlurPasses = 3;
constexpr int kShadowAlpha = 130;

constexpr double kCardRadius = 12.0;
constexpr double kMargin = 8.0;        // the ivory border round the back
constexpr double kFrameInset = 4.5;    // the inner gold line, inside the back's edge
constexpr double kLatticeStep = 12.0;  // spacing of the gold lacing

const QColor kNavyLight(44, 64, 126);
const QColor kNavyDark(14, 22, 56);
const QColor kIvoryTop(255, 252, 240);
const QColor kIvoryBottom(236, 226, 200);
const QColor kEdge(96, 80, 56);
const QColor kTitleInk(22, 32, 78);
const QColor kSubtitleInk(132, 28, 36);

QPainterPath Rounded(const QRectF& r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QLinearGradient Gold(const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(255, 236, 160));
    g.setColorAt(0.5, QColor(222, 176, 74));
    g.setColorAt(1.0, QColor(160, 112, 40));
    return g;
}

// One pass of a box blur of the given radius over an 8-bit coverage picture.
void BoxBlur(QImage& cover, int radius) {
    const QImage in = cover;
    const int w = cover.width();
    const int h = cover.height();
    const int side = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const uchar* row = in.constScanLine(std::clamp(y + dy, 0, h - 1));
                for (int dx = -radius; dx <= radius; ++dx) sum += row[std::clamp(x + dx, 0, w - 1)];
            }
            cover.scanLine(y)[x] = static_cast<uchar>(sum / (side * side));
        }
    }
}

// A soft shadow of the shape, moved down and right: blurred coverage of black. The shape is in
// picture units, `scale` pixels each.
void DrawShadow(QImage& image, const QPainterPath& shape, double scale) {
    QImage cover(image.size(), QImage::Format_Alpha8);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(kShadowDx, kShadowDy);
        p.fillPath(shape, QColor(0, 0, 0, 255));
    }
    const int radius = std::max(1, static_cast<int>(std::lround(kShadowBlurRadius * scale)));
    for (int pass = 0; pass < kShadowBlurPasses; ++pass) BoxBlur(cover, radius);
    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < shadow.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x)
            line[x] = qRgba(0, 0, 0, cover.constScanLine(y)[x] * kShadowAlpha / 255);
    }
    QPainter p(&image);
    p.drawImage(0, 0, shadow);
}

// Gold lacing over the back: two sets of diagonal lines with a small lozenge at each crossing.
void DrawLattice(QPainter& p, const QRectF& back) {
    p.save();
    p.setClipPath(Rounded(back, kCardRadius - kMargin + 1));
    p.setPen(QPen(QColor(214, 172, 84, 70), 1.0));
    const double span = back.width() + back.height();
    const QPointF origin = back.center();
    for (double k = -span; k <= span; k += kLatticeStep) {
        p.drawLine(QPointF(origin.x() + k - span, origin.y() - span),
                   QPointF(origin.x() + k + span, origin.y() + span));
        p.drawLine(QPointF(origin.x() + k + span, origin.y() - span),
                   QPointF(origin.x() + k - span, origin.y() + span));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 200, 110, 120));
    // Lines k and j cross at (origin.x + (k + j) / 2, origin.y + (j - k) / 2).
    for (double k = -span; k <= span; k += kLatticeStep) {
        for (double j = -span; j <= span; j += kLatticeStep) {
            const QPointF c(origin.x() + (k + j) / 2, origin.y() + (j - k) / 2);
            if (!back.adjusted(-2, -2, 2, 2).contains(c)) continue;
            QPainterPath lozenge;
            lozenge.moveTo(c.x(), c.y() - 1.8);
            lozenge.lineTo(c.x() + 1.8, c.y());
            lozenge.lineTo(c.x(), c.y() + 1.8);
            lozenge.lineTo(c.x() - 1.8, c.y());
            lozenge.closeSubpath();
            p.drawPath(lozenge);
        }
    }
    p.restore();
}

// A gold suit symbol of the given size centred on c, with a dark edge so it reads on navy.
void DrawGoldSuit(QPainter& p, int suit, QPointF c, double size) {
    const QRectF box(c.x() - size / 2, c.y() - size / 2, size, size);
    const QPainterPath shape = artkit::SuitPath(suit, box, artkit::SuitStyle::kCard);
    p.setPen(QPen(QColor(70, 46, 14, 200), 0.8));
    p.setBrush(Gold(box));
    p.drawPath(shape);
}

// A scroll reaching out from `from` by `reach` (negative: to the left): a stem that parts into
// an upper and a lower curl, each ending in a small ball.
void DrawScroll(QPainter& p, QPointF from, double reach) {
    const double s = reach < 0 ? -1.0 : 1.0;
    const double len = std::abs(reach);
    const auto at = [&](double along, double up) {
        return QPointF(from.x() + s * along, from.y() - up);
    };
    QPainterPath path;
    path.moveTo(at(0, 0));
    path.lineTo(at(len * 0.28, 0));
    for (double side : {1.0, -1.0}) {
        path.moveTo(at(len * 0.28, 0));
        path.cubicTo(at(len * 0.55, side * 1.0), at(len * 0.95, side * 3.5),
                     at(len * 0.92, side * 9.0));
        path.cubicTo(at(len * 0.90, side * 13.0), at(len * 0.62, side * 13.5),
                     at(len * 0.60, side * 9.5));
        path.cubicTo(at(len * 0.59, side * 7.0), at(len * 0.72, side * 6.0),
                     at(len * 0.76, side * 8.5));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 38, 10, 150), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(QBrush(Gold(QRectF(at(0, 14), at(len, -14)).normalized())), 1.8, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 206, 120));
    p.drawEllipse(at(len * 0.28, 0), 2.0, 2.0);
    p.drawEllipse(at(len * 1.0, 0), 1.6, 1.6);
}

// The ivory cartouche with the title and the four suits.
void DrawCartouche(QPainter& p, const QRectF& oval, const PanelFonts& fonts) {
    QPainterPath shape;
    shape.addEllipse(oval);
    p.setPen(QPen(QColor(50, 32, 8, 160), 4.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    QLinearGradient ivory(oval.topLeft(), oval.bottomLeft());
    ivory.setColorAt(0.0, kIvoryTop);
    ivory.setColorAt(1.0, kIvoryBottom);
    p.setPen(QPen(QBrush(Gold(oval)), 2.6));
    p.setBrush(ivory);
    p.drawPath(shape);
    p.setPen(QPen(QColor(180, 140, 70, 170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(oval.adjusted(4, 4, -4, -4));

    const QPointF c = oval.center();
    QFont small = fonts.engraving;
    small.setPixelSize(10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    p.setFont(small);
    p.setPen(kSubtitleInk);
    p.drawText(QRectF(oval.left(), c.y() - 27, oval.width(), 12), Qt::AlignCenter,
               QStringLiteral("ZORRIN'S"));

    QFont title = fonts.engraving;
    title.setPixelSize(27);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(title);
    const QRectF titleBox(oval.left(), c.y() - 16, oval.width(), 30);
    p.setPen(QColor(228, 190, 100, 200));
    p.drawText(titleBox.translated(0.8, 1.0), Qt::AlignCenter, QStringLiteral("Pallow"));
    p.setPen(kTitleInk);
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Pallow"));

    // The four suits in a row below the title, in their own inks, a small rule either side.
    const double pip = 9.0;
    const double step = 13.0;
    const double y = c.y() + 23;
    for (int suit = 0; suit < artkit::kSuitCount; ++suit) {
        const double x = c.x() + (suit - 1.5) * step;
        const QRectF box(x - pip / 2, y - pip / 2, pip, pip);
        p.setPen(Qt::NoPen);
        p.setBrush(artkit::SuitInk(suit, artkit::SuitStyle::kCard));
        p.drawPath(artkit::SuitPath(suit, box, artkit::SuitStyle::kCard));
    }
    p.setPen(QPen(QColor(176, 136, 66), 1.0));
    const double ruleOut = 2.0 * step + 4;
    p.drawLine(QPointF(c.x() - ruleOut - 14, y), QPointF(c.x() - ruleOut, y));
    p.drawLine(QPointF(c.x() + ruleOut, y), QPointF(c.x() + ruleOut + 14, y));
}

// Text centred in a box, with a gold drop behind it and the ink over it.
void DrawEngraved(QPainter& p, const QRectF& box, const QString& text, const QColor& ink) {
    p.setPen(QColor(228, 190, 100, 200));
    p.drawText(box.translated(1.0, 1.2), Qt::AlignCenter, text);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

QImage DrawAboutPicture(const PanelFonts& fonts) {
    QImage image(kAboutPictureWidth, kAboutPictureHeight, QImage::Format_RGB32);
    image.fill(kNavyDark);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The whole picture is the card's back: navy lit from above the middle, laced with gold.
    const QRectF all(0, 0, kAboutPictureWidth, kAboutPictureHeight);
    QRadialGradient navy(QPointF(all.center().x(), all.height() * 0.4), all.width() * 0.6);
    navy.setColorAt(0.0, kNavyLight);
    navy.setColorAt(1.0, kNavyDark);
    p.fillRect(all, navy);
    DrawLattice(p, all.adjusted(-8, -8, 8, 8));

    // A double gold frame with a suit in each corner.
    const QRectF outer = all.adjusted(9.5, 9.5, -9.5, -9.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Gold(outer)), 2.4));
    p.drawPath(Rounded(outer, 6));
    const QRectF inner = outer.adjusted(7, 7, -7, -7);
    p.setPen(QPen(QColor(230, 192, 104, 190), 1.0));
    p.drawPath(Rounded(inner, 3));
    const double corner = 18.0;
    const double in = corner / 2 + 6;
    DrawGoldSuit(p, 0, QPointF(inner.left() + in, inner.top() + in), corner);
    DrawGoldSuit(p, 1, QPointF(inner.right() - in, inner.top() + in), corner);
    DrawGoldSuit(p, 2, QPointF(inner.left() + in, inner.bottom() - in), corner);
    DrawGoldSuit(p, 3, QPointF(inner.right() - in, inner.bottom() - in), corner);

    // The title cartouche, the hidden picture's own, drawn larger, with its scrolls.
    constexpr double kScale = 2.3;
    const QPointF c(all.center().x(), 168);
    p.save();
    p.translate(c);
    p.scale(kScale, kScale);
    const QRectF oval(-74, -41, 148, 82);
    const double reach = (inner.width() / 2 - 30) / kScale - oval.right();
    DrawScroll(p, QPointF(oval.left() + 1, 0), -reach);
    DrawScroll(p, QPointF(oval.right() - 1, 0), reach);
    DrawCartouche(p, oval, fonts);
    p.restore();

    // The maker's line under it, and a darker band at the foot where the version is written.
    QFont maker = fonts.engraving;
    maker.setPixelSize(15);
    maker.setLetterSpacing(QFont::AbsoluteSpacing, 6.0);
    p.setFont(maker);
    p.setPen(QColor(236, 204, 120));
    p.drawText(QRectF(0, 296, all.width(), 22), Qt::AlignCenter, QStringLiteral("QUENBROOK"));
    QFont line = fonts.engraving;
    line.setPixelSize(12);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(line);
    DrawEngraved(p, QRectF(0, 322, all.width(), 18),
                 QStringLiteral("A card game of bids, trumps and tricks"), kIvoryTop);
    const QRectF band(inner.left() + 40, 362, inner.width() - 80, 26);
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0.0, QColor(8, 12, 34, 200));
    shade.setColorAt(1.0, QColor(10, 16, 44, 200));
    p.setPen(QPen(QColor(214, 172, 84, 150), 1.0));
    p.setBrush(shade);
    p.drawPath(Rounded(band, 8));
    p.end();
    return image;
}

QImage DrawHiddenPicture(const PanelFonts& fonts, double scale) {
    QImage image(static_cast<int>(std::lround(kHiddenPictureWidth * scale)),
                 static_cast<int>(std::lround(kHiddenPictureHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF card(1.0, 1.0, kHiddenPictureWidth - 2.0 - kShadowDx - 2.0,
                      kHiddenPictureHeight - 2.0 - kShadowDy - 2.0);
    const QPainterPath outline = Rounded(card, kCardRadius);
    DrawShadow(image, outline, scale);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);

    // The card: an ivory border with a fine edge.
    QLinearGradient ivory(card.topLeft(), card.bottomRight());
    ivory.setColorAt(0.0, kIvoryTop);
    ivory.setColorAt(1.0, kIvoryBottom);
    p.setPen(Qt::NoPen);
    p.fillPath(outline, ivory);
    p.setPen(QPen(kEdge, 1.0));
    p.drawPath(Rounded(card.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius - 0.5));

    // The back: navy, lit from the middle, laced with gold, in a gold frame.
    const QRectF back = card.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QPainterPath backShape = Rounded(back, kCardRadius - kMargin + 1);
    QRadialGradient navy(back.center(), back.width() * 0.62);
    navy.setColorAt(0.0, kNavyLight);
    navy.setColorAt(1.0, kNavyDark);
    p.fillPath(backShape, navy);
    DrawLattice(p, back);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Gold(back)), 1.6));
    p.drawPath(backShape);
    const QRectF frame = back.adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
    p.setPen(QPen(QColor(230, 192, 104, 190), 1.0));
    p.drawPath(Rounded(frame, 2.5));

    // A suit in each corner of the frame: spades and hearts above, clubs and diamonds below.
    const double corner = 12.0;
    const double in = corner / 2 + 3.5;
    DrawGoldSuit(p, 0, QPointF(frame.left() + in, frame.top() + in), corner);
    DrawGoldSuit(p, 1, QPointF(frame.right() - in, frame.top() + in), corner);
    DrawGoldSuit(p, 2, QPointF(frame.left() + in, frame.bottom() - in), corner);
    DrawGoldSuit(p, 3, QPointF(frame.right() - in, frame.bottom() - in), corner);

    // The cartouche in the middle with a scroll reaching out either side of it.
    const QPointF c = back.center();
    const QRectF oval(c.x() - 74, c.y() - 41, 148, 82);
    DrawScroll(p, QPointF(oval.left() + 1, c.y()), -(oval.left() - frame.left() - 6));
    DrawScroll(p, QPointF(oval.right() - 1, c.y()), frame.right() - oval.right() - 6);
    DrawCartouche(p, oval, fonts);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace pallow::panelgen
