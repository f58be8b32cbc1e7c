/*
 * Paints the cards, piles, deck and count chips as transparent sprites with soft shadows. A
 * placement fixes a sprite's size and the transform from card coordinates to sprite pixels; faces,
 * backs and glyphs drawn with the same placement therefore line up. Card painters work in card
 * coordinates with the origin at the body's top left, while shadows are made in sprite pixels. The
 * shadow goes onto the empty or partly built picture first, before the caller opens its own
 * painter, because a QImage takes one active painter at a time.
 */
#include "tools/locgen/CardArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pallow::locgen {

namespace {

// A radius of 1 averages three pixels; two passes let the shadow spread two pixels each way.
constexpr int kShadowBlurRadius = 1;
constexpr double kShadowDrop = 1.4;
constexpr double kShadowOpacity = 0.55;

QImage Transparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the fill is needed before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    return image;
}

// Taken from the shorter side, so a card lying sideways has the same corners as an upright one: 71
// x 96 and 96 x 71 both give about 6.
double CornerRadius(QSizeF body) { return std::min(body.width(), body.height()) * 0.085; }

QPainterPath CardOutline(QSizeF body) {
    QPainterPath outline;
    const double r = CornerRadius(body);
    outline.addRoundedRect(QRectF(QPointF(0, 0), body), r, r);
    return outline;
}

// Blurs the alpha of a black shadow picture in place (two box passes each way).
void BlurAlpha(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    std::vector<int> a(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y) * w + x] = qAlpha(row[x]);
    }
    // Each direction reads one buffer and writes the other, so a sum never includes pixels already
    // blurred in that direction.
    std::vector<int> tmp(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int xx = x + k;
                    // Neighbours outside the picture count as zero while the divisor stays the
                    // same, so the shadow fades toward the edges. With radius 1, a lone alpha of
                    // 255 becomes 85 in three columns, then 28 in a 3 x 3 block after the first
                    // pass.
                    if (xx >= 0 && xx < w) sum += a[static_cast<std::size_t>(y) * w + xx];
                }
                tmp[static_cast<std::size_t>(y) * w + x] = sum / (2 * radius + 1);
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int yy = y + k;
                    if (yy >= 0 && yy < h) sum += tmp[static_cast<std::size_t>(yy) * w + x];
                }
                a[static_cast<std::size_t>(y) * w + x] = sum / (2 * radius + 1);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Black with any alpha is also a valid premultiplied value, so the pixel can be stored
        // directly.
        for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, a[static_cast<std::size_t>(y) * w + x]);
    }
}

// A soft shadow of a shape (in picture pixels), dropped a little toward the viewer.
void PaintShadow(QImage& target, const QPainterPath& shape, double opacity = kShadowOpacity) {
    QImage shadow = Transparent(target.size());
    {
        // The inner scope ends this painter before BlurAlpha reads and rewrites the pixels.
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        // The drop is in picture pixels and not in card units, so the shadow falls straight down
        // however the card is turned.
        p.translate(0, kShadowDrop);
        p.fillPath(shape, QColor(0, 0, 0, static_cast<int>(255 * opacity)));
    }
    BlurAlpha(shadow, kShadowBlurRadius);
    QPainter p(&target);
    p.drawImage(0, 0, shadow);
}

void PaintFaceOn(QPainter& p, QSizeF body) {
    const QPainterPath outline = CardOutline(body);
    QLinearGradient paper(0, 0, body.width() * 0.3, body.height());
    paper.setColorAt(0, QColor(255, 254, 250));
    paper.setColorAt(1, QColor(240, 235, 224));
    p.fillPath(outline, paper);
    const double r = CornerRadius(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(205, 188, 150), 0.8));
    p.drawRoundedRect(QRectF(2.6, 2.6, body.width() - 5.2, body.height() - 5.2), r * 0.6, r * 0.6);
    p.setPen(QPen(QColor(92, 88, 80), 1.0));
    // Inset by half the pen's width, so the one-pixel edge stays within the body.
    p.drawRoundedRect(QRectF(0.5, 0.5, body.width() - 1, body.height() - 1), r - 0.4, r - 0.4);
}

// The parlour's emblem on the backs: a gold lozenge holding a smaller one, which still reads
// as an ornament on the small cards of a pile.
void PaintEmblem(QPainter& p, QPointF c, double height, const QColor& gold) {
    const auto lozenge = [&](double h) {
        const double w = h * 0.66;
        QPainterPath d;
        d.moveTo(c.x(), c.y() - h / 2);
        d.lineTo(c.x() + w / 2, c.y());
        d.lineTo(c.x(), c.y() + h / 2);
        d.lineTo(c.x() - w / 2, c.y());
        d.closeSubpath();
        return d;
    };
    p.fillPath(lozenge(height), gold);
    // The middle lozenge is a darker red than the field, which leaves the outer one as a gold
    // frame. At height 40 the three are 40, 24.8 and 12 high.
    p.fillPath(lozenge(height * 0.62), QColor(96, 18, 30));
    p.fillPath(lozenge(height * 0.3), gold.lighter(112));
}

void PaintBackOn(QPainter& p, QSizeF body) {
    const QPainterPath outline = CardOutline(body);
    p.fillPath(outline, QColor(246, 240, 228));
    const double r = CornerRadius(body);
    // Both this border and the lattice step below have a lower limit, so the pattern doesn't close
    // up on small cards.
    const double border = std::max(2.0, std::min(body.width(), body.height()) * 0.065);
    const QRectF inner(border, border, body.width() - 2 * border, body.height() - 2 * border);
    QPainterPath field;
    field.addRoundedRect(inner, r * 0.6, r * 0.6);
    const QColor wine(124, 28, 42);
    p.fillPath(field, wine);
    // Guards the clip and the emblem's move and turn; without the matching restore the frame lines
    // would be clipped and drawn in the wrong place.
    p.save();
    p.setClipPath(field);
    p.setPen(QPen(QColor(160, 58, 70), 0.7));
    const double step = std::max(3.2, body.width() * 0.085);
    const double span = body.width() + body.height();
    // A line shifts sideways by the card's height on its way down, so lines must start well left
    // of the card to reach its lower left corner. The clip cuts off the surplus.
    for (double d = -span; d < span; d += step) {
        p.drawLine(QPointF(d, 0), QPointF(d + body.height(), body.height()));
        p.drawLine(QPointF(d + body.height(), 0), QPointF(d, body.height()));
    }
    const QColor gold(214, 178, 104);
    const QPointF centre(body.width() / 2, body.height() / 2);
    // The emblem runs along the card's length, also on a card lying sideways.
    const double length = std::max(body.width(), body.height());
    const double breadth = std::min(body.width(), body.height());
    p.translate(centre);
    if (body.width() > body.height()) p.rotate(90);
    // The height is held by both sides of the card. For 71 x 96 the limits are 42.2 along the
    // length and 45.4 across, so 42.2 is used.
    PaintEmblem(p, QPointF(0, 0), std::min(length * 0.44, breadth * 0.64), gold);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 0.7));
    p.drawRoundedRect(inner.adjusted(0.9, 0.9, -0.9, -0.9), r * 0.5, r * 0.5);
    p.setPen(QPen(QColor(92, 88, 80), 1.0));
    p.drawRoundedRect(QRectF(0.5, 0.5, body.width() - 1, body.height() - 1), r - 0.4, r - 0.4);
}

// The baseline lies at y = 0, so capitals extend into negative y; the centring by cap / 2 further
// down relies on this.
QPainterPath TextPath(const QFont& font, const QString& text) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

}  // namespace

CardPlacement PlaceCard(QSizeF body, double angleDegrees) {
    QTransform rotate;
    rotate.rotate(angleDegrees);
    // Centring is applied to the points before the turn. Just the size of the resulting bounds is
    // used, as the position is set again below.
    rotate.translate(-body.width() / 2, -body.height() / 2);
    const QRectF bounds = rotate.mapRect(QRectF(QPointF(0, 0), body));
    // Room for the shadow: a pixel and a half on the sides, more below where it falls.
    const double side = 1.5;
    const double below = 3.0;
    const int w = static_cast<int>(std::ceil(bounds.width() + 2 * side));
    const int h = static_cast<int>(std::ceil(bounds.height() + side + below));
    CardPlacement placement;
    placement.body = body;
    placement.spriteSize = QSize(w, h);
    QTransform t;
    // The horizontal centre comes from the rounded width, so the rounding is shared by both sides;
    // vertically it goes below. An upright 71 x 96 card gets a 74 x 101 sprite, with its centre at
    // (37, 49.5).
    t.translate(w / 2.0, side + bounds.height() / 2);
    t.rotate(angleDegrees);
    t.translate(-body.width() / 2, -body.height() / 2);
    placement.cardToSprite = t;
    return placement;
}

QImage DrawCardFace(const CardPlacement& placement) {
    QImage image = Transparent(placement.spriteSize);
    // The outline is mapped to sprite pixels first, since PaintShadow knows nothing of the card's
    // transform.
    PaintShadow(image, placement.cardToSprite.map(CardOutline(placement.body)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(placement.cardToSprite);
    PaintFaceOn(p, placement.body);
    return image;
}

QImage DrawCardBack(const CardPlacement& placement) {
    QImage image = Transparent(placement.spriteSize);
    PaintShadow(image, placement.cardToSprite.map(CardOutline(placement.body)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(placement.cardToSprite);
    PaintBackOn(p, placement.body);
    return image;
}

QRect GlyphBox(const CardPlacement& placement, const QRectF& slotInCard) {
    // All four corners are mapped, so the box also encloses a slot on a turned card.
    const QRectF r = placement.cardToSprite.map(QPolygonF(slotInCard)).boundingRect();
    // Rounded outward to keep partly covered pixels: edges at 3.2 and 10.1 give left 3, right 11
    // and a width of 8.
    const int left = static_cast<int>(std::floor(r.left()));
    const int top = static_cast<int>(std::floor(r.top()));
    const int right = static_cast<int>(std::ceil(r.right()));
    const int bottom = static_cast<int>(std::ceil(r.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

QImage DrawGlyph(const CardPlacement& placement, const QRect& box, const QPainterPath& glyph,
                 const QColor& ink) {
    QImage image = Transparent(box.size());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QTransform t = placement.cardToSprite;
    // Multiplying on this side applies the shift after the card's transform, in sprite pixels.
    // t.translate() would shift in card coordinates and go astray on a turned card. The result
    // fits the sprite when placed at the box's top left.
    t *= QTransform::fromTranslate(-box.left(), -box.top());
    p.setTransform(t);
    p.fillPath(glyph, ink);
    return image;
}

QPainterPath RankPath(int rank, const QFont& font, QPointF centre, double capHeight,
                      double maxWidth) {
    QFont f(font);
    // Measured large and scaled down afterwards, so the size asked for needn't be a whole number
    // of font pixels.
    f.setPixelSize(200);
    const double cap = TextPath(f, "H").boundingRect().height();
    QPainterPath path;
    if (rank == 8) {
        // "10" set tight, as on real cards, so it keeps the height of the other ranks.
        QPainterPath one = TextPath(f, "1");
        QPainterPath zero = TextPath(f, "0");
        const double gap = cap * 0.06;
        // Placed by the visible edges of the digits, so the font's own spacing around them has no
        // effect.
        zero.translate(one.boundingRect().right() + gap - zero.boundingRect().left(), 0);
        path = one.united(zero);
    } else {
        static const char* const kLabels[] = {"2", "3",  "4", "5", "6", "7", "8",
                                              "9", "10", "J", "Q", "K", "A"};
        // Rank 0 is "2" and 12 is "A". The "10" keeps the later labels at their indexes, as rank 8
        // is handled above. A negative rank is drawn as "2".
        path = TextPath(f, kLabels[std::clamp(rank, 0, kRankCount - 1)]);
    }
    const QRectF b = path.boundingRect();
    const double sy = capHeight / cap;
    // Height follows the capitals, and a wide label is squeezed in x alone. With cap 140 and
    // capHeight 14 the scale is 0.1; a label 180 wide held to 15 gets 0.083 across.
    const double sx = std::min(sy, maxWidth / b.width());
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(sx, sy);
    // Centred vertically on the capitals and not on the label's own bounds, so a Q with a tail
    // sits level with the others.
    t.translate(-b.center().x(), cap / 2);
    return t.map(path);
}

QColor RankInk() { return QColor(22, 22, 28); }

QImage DrawTrickPile(QSize box, QSizeF card, double angleDegrees, unsigned seed) {
    QImage image = Transparent(box);
    const QPointF centre(box.width() * 0.44, box.height() * 0.44);
    // Three tricks' worth of cards squared roughly on top of each other.
    const double jitter[3][3] = {{-1.2, 0.8, -4.0}, {1.0, -0.6, 3.0}, {0.0, 0.0, 0.0}};
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer takes its own three bits of the seed, giving a nudge from -0.5 to 0.5, so a
        // seed always yields the same pile. Seed 56 sets bits 3 to 5: the middle card gets 0.5,
        // the others -0.5.
        const double k = ((seed >> (layer * 3)) & 7) / 7.0 - 0.5;
        QTransform t;
        t.translate(centre.x() + jitter[layer][0] + k, centre.y() + jitter[layer][1] - layer * 0.8);
        t.rotate(angleDegrees + jitter[layer][2] + 2 * k);
        t.translate(-card.width() / 2, -card.height() / 2);
        // Cast once per layer, so each card also darkens those beneath it. The painter below ends
        // with the loop body, which frees the picture for the next shadow.
        PaintShadow(image, t.map(CardOutline(card)), 0.45);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(t);
        PaintBackOn(p, card);
    }
    return image;
}

QImage DrawDeck(QSizeF card, int thickness) {
    const double side = 1.5;
    const QSize size(static_cast<int>(std::ceil(card.width() + 2 * side)),
                     static_cast<int>(std::ceil(card.height() + thickness + side + 3)));
    QImage image = Transparent(size);
    // One outline for the whole stack gives one even shadow; a shadow per card would add up and
    // darken. With thickness 0 it is a single card.
    QPainterPath all = CardOutline(card).translated(side, side);
    for (int i = 1; i <= thickness; ++i)
        all = all.united(CardOutline(card).translated(side, side + i));
    PaintShadow(image, all);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The stack's front edge: paper edges with a thin line between cards.
    for (int i = thickness; i >= 1; --i) {
        // Painted from the lowest up, so each card covers the one beneath except for a one-pixel
        // strip at the bottom.
        const QPainterPath edge = CardOutline(card).translated(side, side + i);
        p.fillPath(edge, i % 2 ? QColor(226, 219, 204) : QColor(206, 198, 182));
    }
    p.translate(side, side);
    PaintBackOn(p, card);
    return image;
}

QImage DrawCountChip(int diameter, int number, const QFont& font) {
    const QSize size(diameter + 3, diameter + 4);
    QImage image = Transparent(size);
    const QPointF c(1.5 + diameter / 2.0, 1.0 + diameter / 2.0);
    const double r = diameter / 2.0;
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    PaintShadow(image, disc, 0.6);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ivory(c - QPointF(r * 0.3, r * 0.35), r * 1.3);
    ivory.setColorAt(0, QColor(255, 251, 238));
    ivory.setColorAt(1, QColor(226, 212, 180));
    p.fillPath(disc, ivory);
    const QColor ring(26, 74, 44);
    // The ring's centre line is at 0.9 r and its pen 0.2 r wide, so at r = 10 it runs from 8 to
    // 10. The spots are drawn over it afterwards.
    p.setPen(QPen(ring, std::max(1.4, r * 0.2)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r - r * 0.1, r - r * 0.1);
    // Edge spots, as on a gaming chip.
    p.setPen(QPen(QColor(245, 238, 220), std::max(1.0, r * 0.16)));
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees, so the four spots sit on the diagonals.
        const double a = M_PI / 4 + i * M_PI / 2;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * (r * 0.82), c + d * (r * 0.98));
    }
    p.setPen(QPen(QColor(60, 48, 30), 0.8));
    p.drawEllipse(c, r - 0.4, r - 0.4);
    QFont f(font);
    f.setPixelSize(200);
    QPainterPath digit = TextPath(f, QString::number(number));
    const double cap = TextPath(f, "H").boundingRect().height();
    const QRectF b = digit.boundingRect();
    // Capitals come out 1.05 r high, 10.5 at r = 10. The scale ignores the width, so more digits
    // make the number wider at the same height.
    const double s = (r * 1.05) / cap;
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(s, s);
    t.translate(-b.center().x(), cap / 2);
    p.setPen(Qt::NoPen);
    p.fillPath(t.map(digit), QColor(22, 40, 28));
    return image;
}

}  // namespace pallow::locgen
