/*
 * Paints the overlay panels with QPainter and hands them back as straight ARGB32 pictures. Each
 * panel starts as a transparent premultiplied picture, then takes its shadow, the brass over it,
 * and wood or ivory inside the brass. The bid panel and trump chooser draw that ground once and
 * copy it for the normal and lit pictures before any button goes on, so both start with the same
 * coverage. Straight runs last, once the painting is done, and MaskOf later reads the coverage
 * back out of the result. The suit icon stands apart: it is opaque, with no shadow and no need of
 * a mask.
 */
#include "tools/panelgen/PanelArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/artkit/SuitShapes.h"

namespace pallow::panelgen {

namespace {

// The panels carry the panels' drawing of the suit symbols.
QPainterPath PanelSuit(int suit, const QRectF& box) {
    return artkit::SuitPath(suit, box, artkit::SuitStyle::kPanel);
}
QColor PanelInk(int suit) { return artkit::SuitInk(suit, artkit::SuitStyle::kPanel); }

// The offset moves the shadow in DrawShadow and is also taken off the right and bottom of the
// space that PlaqueAround, the contract panel and the score panel give the plaque, so the two uses
// must stay in step.
constexpr int kShadowX = kPlaqueShadowX;
constexpr int kShadowY = kPlaqueShadowY;
constexpr int kPlaqueMargin = 4;  // wood between the plaque's edge and its buttons
constexpr int kRim = 2;           // the brass rim
// The inner outlines take their radii from this one: 3.5 for the wood and 3 for the dark line on
// it, so the corners stay nested.
constexpr double kPlaqueRadius = 5.0;

const QColor kEngravingInk(68, 40, 14);
// Partly transparent, so the brass shows through the highlight under the letters.
const QColor kEngravingLight(255, 238, 180, 150);
const QColor kLitInk(120, 36, 8);

}  // namespace

QImage Blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill is needed before anything is blended over
    // it.
    image.fill(Qt::transparent);
    return image;
}

// Walnut with its grain running across, the same for every panel at the same size.
QImage WalnutTexture(QSize size) {
    // No fill is needed here because the loops write every pixel.
    QImage wood(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(wood.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Shifts the grain up or down by at most 3.7 pixels along the row, so the bands wave
            // instead of running dead straight.
            const double wobble = 2.6 * std::sin(x * 0.045 + 1.3) + 1.1 * std::sin(x * 0.13);
            // One band of grain takes 2 pi / 0.95, about 6.6 rows.
            const double grain = std::sin((y + wobble) * 0.95);
            const double fine = std::sin(x * 0.71 + y * 2.3) * std::sin(x * 0.23);
            // Cubing keeps the sign but flattens the middle, which leaves thin dark and light
            // streaks. The shade stays within 1 plus or minus 0.145, so the red base of 98 runs
            // from about 83 to 112. The clamp in channel only comes into play if these weights or
            // bases grow a good deal.
            const double shade = 1.0 + 0.11 * grain * grain * grain + 0.035 * fine;
            const auto channel = [&](double base) {
                return static_cast<int>(std::clamp(base * shade, 0.0, 255.0));
            };
            line[x] = qRgb(channel(98), channel(58), channel(32));
        }
    }
    return wood;
}

// Runs from the top edge of r to its bottom edge in r's own coordinates, so a gradient made for
// one rectangle does not suit another; callers build one per shape.
QLinearGradient BrassGradient(const QRectF& r, bool bright) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (bright) {
        g.setColorAt(0.0, QColor(255, 250, 214));
        g.setColorAt(0.45, QColor(252, 222, 128));
        g.setColorAt(1.0, QColor(226, 166, 52));
    } else {
        g.setColorAt(0.0, QColor(236, 206, 128));
        g.setColorAt(0.5, QColor(200, 158, 76));
        g.setColorAt(1.0, QColor(148, 106, 44));
    }
    return g;
}

namespace {

QPainterPath Rounded(const QRectF& r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// The plaque's outline: the given rectangle (in pixel cells, right and bottom inclusive).
QRectF PlaqueRect(const QRect& cells) { return QRectF(cells).adjusted(0, 0, 1, 1); }

// A soft shadow of the shape, offset down and right: blurred coverage of black.
void DrawShadow(QImage& image, const QPainterPath& shape) {
    // Only coverage is gathered here; the black and its strength are applied after the blur.
    QImage cover(image.size(), QImage::Format_Alpha8);
    cover.fill(0);
    {
        // The block ends the painter before the blur copies the picture and writes to its pixels
        // directly.
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(kShadowX, kShadowY);
        p.fillPath(shape, QColor(0, 0, 0, 255));
    }
    // Two passes of a 3 x 3 box blur.
    for (int pass = 0; pass < 2; ++pass) {
        // A copy of the pass's input: the first scanLine call on cover detaches it, so the sums
        // never read pixels this pass has already blurred.
        const QImage in = cover;
        for (int y = 0; y < cover.height(); ++y) {
            for (int x = 0; x < cover.width(); ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Neighbours beyond the border repeat the edge pixel, so each sum has nine
                        // terms and the edges don't fade.
                        const int sx = std::clamp(x + dx, 0, cover.width() - 1);
                        const int sy = std::clamp(y + dy, 0, cover.height() - 1);
                        sum += in.constScanLine(sy)[sx];
                    }
                }
                // Nine times 255 over nine is 255, so the result fits a byte. A lone full pixel
                // becomes 28 in each of its nine cells after one pass, and the second pass carries
                // it one pixel further out.
                cover.scanLine(y)[x] = static_cast<uchar>(sum / 9);
            }
        }
    }
    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < shadow.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        // Full coverage gives alpha 120, a little under half. Black has zero colour channels at
        // any alpha, so these values are valid premultiplied pixels as they stand.
        for (int x = 0; x < shadow.width(); ++x)
            line[x] = qRgba(0, 0, 0, cover.constScanLine(y)[x] * 120 / 255);
    }
    QPainter p(&image);
    p.drawImage(0, 0, shadow);
}

}  // namespace

void DrawPlaque(QImage& image, const QRect& cells) {
    const QRectF outer = PlaqueRect(cells);
    // The shadow comes first so that the brass covers all of it but the offset edge. It also has
    // to be finished before the painter below is opened, since DrawShadow opens its own on the
    // same image and a QImage takes one at a time.
    DrawShadow(image, Rounded(outer, kPlaqueRadius));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Rounded(outer, kPlaqueRadius), BrassGradient(outer, false));
    const QRectF inner = outer.adjusted(kRim, kRim, -kRim, -kRim);
    // The texture is as large as the whole picture and is laid from the picture's corner, so the
    // grain follows the pixel's place in the picture and does not tile inside the plaque.
    p.fillPath(Rounded(inner, kPlaqueRadius - 1.5), QBrush(WalnutTexture(image.size())));
    // The wood sits below the rim: a dark line along its top and left, a light one on the rim.
    p.setPen(QPen(QColor(40, 22, 8, 170), 1.0));
    // Half a pixel inwards puts the one-pixel pen on pixel centres, which keeps the line crisp
    // under antialiasing.
    p.drawPath(Rounded(inner.adjusted(0.5, 0.5, -0.5, -0.5), kPlaqueRadius - 2));
    p.setPen(QPen(QColor(255, 240, 190, 140), 1.0));
    // Both ends stop short by the corner radius, so the light line doesn't run out over the
    // rounded corners.
    p.drawLine(QPointF(outer.left() + kPlaqueRadius, outer.top() + 0.5),
               QPointF(outer.right() - kPlaqueRadius, outer.top() + 0.5));
}

namespace {

// A glow filling a button's rectangle, under a lit button's plate.
void DrawGlow(QPainter& p, const QRectF& cell) {
    // The radius follows the longer side. A 40 by 20 button gets 24.8 and its corners, 22.4 from
    // the centre, nearly reach the last colour; on a square one the corners lie past the radius
    // and simply keep that colour. The glow is translucent throughout, so it relies on the opaque
    // plaque beneath it for full coverage.
    QRadialGradient glow(cell.center(), std::max(cell.width(), cell.height()) * 0.62);
    glow.setColorAt(0.0, QColor(255, 244, 170, 230));
    glow.setColorAt(0.7, QColor(255, 214, 90, 170));
    glow.setColorAt(1.0, QColor(255, 190, 60, 60));
    p.fillPath(Rounded(cell, 4), glow);
}

// The light copy goes down first, one pixel lower, and the ink over it, so only a thin highlight
// is left below each stroke and the letters look cut in. Swapping the two would lay the highlight
// over the ink.
void DrawEngraved(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                  const QColor& ink) {
    p.setFont(font);
    p.setPen(kEngravingLight);
    p.drawText(box.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

// A brass bid button inside `cells`; lit, it glows and its plate is bright.
void DrawBidButton(QImage& image, const QRect& cells, const QString& text, const QFont& font,
                   bool lit) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF cell = PlaqueRect(cells);
    p.setClipRect(cell);
    if (lit) DrawGlow(p, cell);
    // The inset leaves a narrow ring round the plate, where the glow shows on a lit button and the
    // plaque's wood on a normal one.
    const QRectF plate = cell.adjusted(1.5, 1.5, -1.5, -1.5);
    p.fillPath(Rounded(plate, 3.5), BrassGradient(plate, lit));
    p.setPen(QPen(lit ? QColor(150, 86, 16) : QColor(74, 46, 16), 1.0));
    p.drawPath(Rounded(plate, 3.5));
    p.setPen(QPen(QColor(255, 248, 220, lit ? 220 : 150), 1.0));
    p.drawLine(QPointF(plate.left() + 3, plate.top() + 1.0),
               QPointF(plate.right() - 3, plate.top() + 1.0));
    // A box one pixel shorter lifts the centred text by half a pixel, which balances the highlight
    // drawn below it.
    DrawEngraved(p, plate.adjusted(0, 0, 0, -1), text, font, lit ? kLitInk : kEngravingInk);
}

// An ivory suit button inside `cells`.
void DrawSuitButton(QImage& image, const QRect& cells, int suit, bool lit) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cell = PlaqueRect(cells);
    p.setClipRect(cell);
    if (lit) DrawGlow(p, cell);
    const QRectF plate = cell.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    if (lit) {
        face.setColorAt(0.0, QColor(255, 252, 226));
        face.setColorAt(1.0, QColor(252, 220, 120));
    } else {
        face.setColorAt(0.0, QColor(250, 246, 232));
        face.setColorAt(1.0, QColor(218, 208, 182));
    }
    p.fillPath(Rounded(plate, 3.5), face);
    p.setPen(QPen(lit ? QColor(176, 110, 18) : QColor(80, 56, 28), lit ? 1.5 : 1.0));
    p.drawPath(Rounded(plate, 3.5));
    // The symbol is square and keeps 4 pixels clear on the tighter sides: a plate of 37 by 25
    // gives a side of 17. The plate has to be more than 8 pixels each way for any symbol to show.
    const double side = std::min(plate.width(), plate.height()) - 8.0;
    const QRectF box(plate.center().x() - side / 2, plate.center().y() - side / 2, side, side);
    const QPainterPath shape = PanelSuit(suit, box);
    QColor ink = PanelInk(suit);
    if (lit) ink = ink.lighter(118);
    p.fillPath(shape, ink);
    // The outline is taken from the ink after any lightening, so it brightens along with a lit
    // symbol.
    p.setPen(QPen(ink.darker(160), 0.6));
    p.drawPath(shape);
}

// The plaque round a panel's buttons: their union grown by the margin, kept inside the picture
// with room for the shadow.
QRect PlaqueAround(const QRect& buttons, QSize size) {
    // Where the buttons lie close to the border the margin gives way: a union starting at x = 2
    // grows to -2 and is cut back to 0.
    const QRect grown =
        buttons.adjusted(-kPlaqueMargin, -kPlaqueMargin, kPlaqueMargin, kPlaqueMargin);
    return grown.intersected(QRect(0, 0, size.width() - kShadowX, size.height() - kShadowY));
}

}  // namespace

QImage Straight(const QImage& premultiplied) {
    // Premultiplied colours are already scaled by their coverage, so a red of 200 at half coverage
    // is held as 100; the conversion divides that out again, within rounding.
    return premultiplied.convertToFormat(QImage::Format_ARGB32);
}

PanelPictures DrawBidPanel(const PanelLayout& layout, const PanelFonts& fonts) {
    const QSize size = layout.PanelSize(kBidPanelRect);
    QImage base = Blank(size);
    // There is no bid 1 here; BidButton would turn it into 8001, the rectangle that Pass already
    // has. The list in main must name the same bids, or a button goes unchecked.
    const int bids[] = {0, 2, 3, 4, 5};
    // Starts null, and uniting a null rectangle with another gives the other, so the corner (0, 0)
    // is not drawn into the union.
    QRect buttons;
    for (int bid : bids) buttons = buttons.united(layout.BidButton(bid));
    DrawPlaque(base, PlaqueAround(buttons, size));

    QFont words = fonts.engraving;
    words.setPixelSize(12);
    QFont digits = fonts.engraving;
    digits.setPixelSize(15);
    // Both copies share the pixels of base until a button is painted on one of them, which then
    // gets its own.
    PanelPictures pictures{base, base};
    for (int bid : bids) {
        const QString text = bid == 0   ? QStringLiteral("Pass")
                             : bid == 5 ? QStringLiteral("Smudge")
                                        : QString::number(bid);
        const QFont& font = (bid == 0 || bid == 5) ? words : digits;
        DrawBidButton(pictures.normal, layout.BidButton(bid), text, font, false);
        DrawBidButton(pictures.lit, layout.BidButton(bid), text, font, true);
    }
    return {Straight(pictures.normal), Straight(pictures.lit)};
}

PanelPictures DrawTrumpChooser(const PanelLayout& layout) {
    const QSize size = layout.PanelSize(kTrumpPanelRect);
    QImage base = Blank(size);
    QRect buttons;
    for (int suit = 0; suit < 4; ++suit) buttons = buttons.united(layout.SuitButton(suit));
    DrawPlaque(base, PlaqueAround(buttons, size));
    // Copied only after the plaque is complete, so that the two pictures can differ only in what
    // the buttons add.
    PanelPictures pictures{base, base};
    for (int suit = 0; suit < 4; ++suit) {
        DrawSuitButton(pictures.normal, layout.SuitButton(suit), suit, false);
        DrawSuitButton(pictures.lit, layout.SuitButton(suit), suit, true);
    }
    return {Straight(pictures.normal), Straight(pictures.lit)};
}

PanelPictures DrawContractPanel(const PanelLayout& layout, const PanelFonts& fonts) {
    const QSize size = layout.PanelSize(kContractPanelRect);
    QImage image = Blank(size);
    const QRect cells(0, 0, size.width() - kShadowX, size.height() - kShadowY);
    const QRectF outer = PlaqueRect(cells);
    // As in DrawPlaque, the shadow is finished before this function opens its own painter on the
    // image.
    DrawShadow(image, Rounded(outer, kPlaqueRadius));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A brass frame round an ivory card: black, red and green writing all read on it.
    p.fillPath(Rounded(outer, kPlaqueRadius), BrassGradient(outer, false));
    const QRectF card = outer.adjusted(kRim + 1, kRim + 1, -kRim - 1, -kRim - 1);
    QLinearGradient ivory(card.topLeft(), card.bottomLeft());
    ivory.setColorAt(0.0, QColor(252, 248, 234));
    ivory.setColorAt(1.0, QColor(236, 226, 200));
    p.fillPath(Rounded(card, 2.5), ivory);
    p.setPen(QPen(QColor(92, 62, 24), 1.0));
    p.drawPath(Rounded(card.adjusted(-0.5, -0.5, 0.5, 0.5), 3));

    // The trump icon's recess and its caption to the left of it.
    const QRect corner = layout.Rect(kContractIconCorner);
    // Only the top left corner of the layout's rectangle is used; the size comes from
    // kSuitIconSize, whatever the rectangle's own extent.
    const QRectF icon(corner.left(), corner.top(), kSuitIconSize, kSuitIconSize);
    if (!card.contains(icon))
        throw std::runtime_error("the trump icon does not fit on the contract panel");
    p.setPen(QPen(QColor(120, 92, 52), 1.0));
    // The pen covers the ring from 1 to 2 pixels outside the icon, so a 16 by 16 icon placed at
    // the corner leaves the frame visible with a pixel of ivory between.
    p.drawRect(icon.adjusted(-1.5, -1.5, 1.5, 1.5));
    QFont caption = fonts.engraving;
    caption.setPixelSize(10);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    p.setFont(caption);
    p.setPen(QColor(128, 96, 52));
    // The caption gets the width from the card's left edge to 3 pixels before the icon, and the
    // icon's height, so centring lines it up with the icon.
    const QRectF captionBox(card.left(), icon.top(), icon.left() - 3 - card.left(), icon.height());
    p.drawText(captionBox, Qt::AlignCenter, QStringLiteral("TRUMP"));
    // A rule between the caption and the contract's line.
    p.setPen(QPen(QColor(176, 150, 104), 1.0));
    p.drawLine(QPointF(card.left() + 5, icon.bottom() + 2.5),
               QPointF(icon.left() - 5, icon.bottom() + 2.5));
    p.end();
    // The null lit picture tells CheckPanel and WritePanel that this panel has one form only.
    return {Straight(image), {}};
}

PanelPictures DrawScorePanel(const PanelLayout& layout, const PanelFonts& fonts) {
    const QSize size = layout.PanelSize(kScorePanelRect);
    QImage image = Blank(size);
    const QRect cells(0, 0, size.width() - kShadowX, size.height() - kShadowY);
    DrawPlaque(image, cells);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A small brass name plate along the bottom, below the two lines of scores.
    const QRectF outer = PlaqueRect(cells);
    // With the outer bottom at 60 the plate spans 46 to 56 and the rim starts at 58, which leaves
    // 2 pixels of wood between them.
    const QRectF plate(outer.center().x() - 28, outer.bottom() - kRim - 12, 56, 10);
    p.fillPath(Rounded(plate, 2), BrassGradient(plate, false));
    p.setPen(QPen(QColor(60, 36, 12), 1.0));
    p.drawPath(Rounded(plate.adjusted(0.5, 0.5, -0.5, -0.5), 2));
    QFont caption = fonts.engraving;
    caption.setPixelSize(7);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(caption);
    p.setPen(kEngravingInk);
    p.drawText(plate, Qt::AlignCenter, QStringLiteral("SCORE"));
    p.end();
    return {Straight(image), {}};
}

QImage DrawSuitIcon(int suit) {
    QImage image(kSuitIconSize, kSuitIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 246, 232));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 124, 84), 1.0));
    // A one-pixel pen on these half-pixel coordinates fills exactly the outermost ring of the
    // icon.
    p.drawRect(QRectF(0.5, 0.5, kSuitIconSize - 1, kSuitIconSize - 1));
    const QPainterPath shape =
        PanelSuit(suit, QRectF(2.5, 2.5, kSuitIconSize - 5, kSuitIconSize - 5));
    p.fillPath(shape, PanelInk(suit));
    p.end();
    // The fill made every pixel opaque, so dropping the alpha channel loses nothing.
    return image.convertToFormat(QImage::Format_RGB32);
}

artkit::IndexedImage MaskOf(const QImage& picture) {
    // Any picture format is accepted; one without alpha converts to full coverage and gives a mask
    // of zeros.
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    artkit::IndexedImage mask{straight.width(), straight.height(), {}, artkit::MaskPalette()};
    // The cast comes before the product, so the multiplication is done in size_t and not in int.
    mask.pixels.reserve(static_cast<std::size_t>(mask.width) * mask.height);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        // Rows go in from the top with no padding between them, so pixel (x, y) is at y * width +
        // x, as CheckPanel reads it. Full coverage gives 0, and the shadow at its darkest, alpha
        // 120, gives 135.
        for (int x = 0; x < straight.width(); ++x)
            mask.pixels.push_back(static_cast<std::uint8_t>(255 - qAlpha(line[x])));
    }
    return mask;
}

}  // namespace pallow::panelgen
