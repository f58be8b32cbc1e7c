/*
 * Builds a still of the table by laying sprites from one sheet over a copy of the background view,
 * back to front: piles, trick, ambient frame, optional outlines, hand, then the card frame and
 * banner. SceneLayout supplies both the source rectangle and the place of a sprite, and
 * CompositeSprite blends its pixels. The cards and counts are fixed samples.
 */
#include "tools/locgen/Preview.h"

#include <QFontMetrics>
#include <QPainter>

#include "tools/locgen/SpriteIds.h"

namespace pallow::locgen {

// Sheet and mask share coordinates, and both sheet and target are accessed as 32-bit pixels. Parts
// falling outside the target are clipped, but source columns are not checked, so left and right
// must lie within the sheet and the mask.
void CompositeSprite(QImage& target, const QImage& sheet, const artkit::IndexedImage& mask,
                     const Rect& source, QPoint at) {
    for (int y = source.top; y < source.bottom; ++y) {
        const int ty = y - source.top + at.y();
        if (ty < 0 || ty >= target.height() || y >= sheet.height()) continue;
        const QRgb* src = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(target.scanLine(ty));
        for (int x = source.left; x < source.right; ++x) {
            const int tx = x - source.left + at.x();
            if (tx < 0 || tx >= target.width()) continue;
            const int m = mask.pixels[static_cast<std::size_t>(y) * mask.width + x];
            if (m == 255) continue;
            // The cast drops the fraction: with m = 127, k is 128/255, so 100 blended toward 200
            // gives 150.196 and stores 150.
            const long double k = (255 - m) * (1.0L / 255);
            const auto blend = [k](int t, int s) { return static_cast<int>(t + (s - t) * k); };
            dst[tx] =
                qRgb(blend(qRed(dst[tx]), qRed(src[x])), blend(qGreen(dst[tx]), qGreen(src[x])),
                     blend(qBlue(dst[tx]), qBlue(src[x])));
        }
    }
}

namespace {

struct PreviewCard {
    int rank;
    int suit;
};

}  // namespace

QImage ComposePreview(const QImage& view, const QImage& sheet, const artkit::IndexedImage& mask,
                      const SceneLayout& layout, const QFont& bannerFont, bool outlinePuppets) {
    // CompositeSprite needs 32-bit pixels, and writing to this copy leaves view unchanged.
    QImage scene = view.convertToFormat(QImage::Format_RGB32);
    const auto draw = [&](int sprite, QPoint at) {
        CompositeSprite(scene, sheet, mask, layout.Get(sprite), at);
    };
    const auto corner = [](const Rect& r) { return QPoint(r.left, r.top); };

    // Won-trick piles with their counts, in the program's order 1, 4, 2, 3.
    const int tricksWon[5] = {0, 2, 1, 0, 3};
    // Index 0 of tricksWon is unused and seat 3 has won nothing, so three piles appear.
    for (int pos : {1, 4, 2, 3}) {
        if (tricksWon[pos] < 1) continue;
        draw(PileSprite(pos), corner(layout.Pile(pos)));
        draw(layout.CountSprite(pos, tricksWon[pos]),
             corner(layout.PileCount(pos, tricksWon[pos])));
    }

    // A full trick: the ten shows how a two-figure rank reads at trick size.
    const PreviewCard trick[5] = {{0, 0}, {12, 1}, {8, 2}, {10, 3}, {5, 0}};
    for (int pos = 1; pos <= 4; ++pos) {
        const Rect card = layout.TrickCard(pos);
        draw(TrickFace(pos), corner(card));
        // Seat 2 holds {8, 2}: suit 631 + 2 = 633 and rank 635 + 8 = 643.
        const int suit = TrickSuit(pos) + trick[pos].suit;
        const int rank = TrickRank(pos) + trick[pos].rank;
        draw(suit, layout.TrickGlyph(pos, suit, TrickSuitOffset(pos)));
        draw(rank, layout.TrickGlyph(pos, rank, TrickRankOffset(pos)));
    }

    draw(kAmbientSprite + 2, corner(layout.Ambient()));

    // Drawn before the hand, so cards cover the outlines; this painter ends before draw writes to
    // the scene's pixels again.
    if (outlinePuppets) {
        QPainter p(&scene);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::DashLine));
        for (const Rect& a : PuppetAreas())
            p.drawRect(a.left, a.top, a.Width() - 1, a.Height() - 1);
        // The program's panels at their usual places: contract, bid, trump and score.
        p.setPen(QPen(QColor(255, 220, 0, 170), 1, Qt::DotLine));
        for (const QRect& r : {QRect(111, 305, 82, 49), QRect(250, 231, 111, 102),
                               QRect(259, 224, 90, 90), QRect(424, 1, 194, 53)}) {
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    const PreviewCard hand[6] = {{11, 0}, {9, 1}, {8, 3}, {7, 2}, {1, 1}, {12, 0}};
    for (int s = 0; s < 6; ++s) {
        const Rect slot = layout.HandSlot(s);
        const QPoint at(slot.left, slot.top);
        // The last slot shows a card back, so hand[5] is never read.
        if (s == 5) {
            draw(kCardBack, at);
            continue;
        }
        draw(kHandFace, at);
        const int suit = kHandSuit + hand[s].suit;
        const int rank = kHandRank + hand[s].rank;
        draw(suit, layout.HandGlyph(at, suit, kHandSuitTop));
        draw(rank, layout.HandGlyph(at, rank, kHandRankTop));
    }

    QPainter p(&scene);
    // Tutor's frame around the suggested card, as the program draws it.
    {
        const Rect r = layout.HandSlot(2);
        p.setPen(QPen(QColor(0, 0, 255), 4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(
            QPolygon({QPoint(r.left, r.top), QPoint(r.right, r.top), QPoint(r.right, r.bottom),
                      QPoint(r.left, r.bottom), QPoint(r.left, r.top)}));
    }
    // The status banner: yellow box, black frame, text in the canvas font.
    {
        const QString text = "Hazel led the Ace of Hearts";
        p.setFont(bannerFont);
        const QFontMetrics metrics(bannerFont);
        const int width = metrics.horizontalAdvance(text);
        const Rect anchor = layout.Get(kBannerAnchor);
        // A left of -1 asks for centring: text 180 wide in a 618 scene starts at 219.
        const int x = anchor.left == -1 ? (scene.width() - width) / 2 : anchor.left;
        const int y = anchor.top;
        // QRect includes its bottom-right point, hence the -1s: the box is width + 10 by 15
        // pixels.
        QRect box(QPoint(x - 5, y - 11), QPoint(x + width + 5 - 1, y + 4 - 1));
        p.fillRect(box, QColor(255, 255, 0));
        p.setPen(Qt::black);
        p.drawText(QPoint(box.left() + 5, box.top() + metrics.ascent()), text);
        // Only the top edge moves out, so the frame adds a row above the yellow and overlays its
        // outer pixels on the other sides.
        box.setTop(box.top() - 1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    return scene;
}

}  // namespace pallow::locgen
