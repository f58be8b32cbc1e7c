/*
 * Paints the lobby's pictures in code with QPainter: the service picture, the profile strip, the
 * lobby background, the room views, the list icons and the stock banner. Each public function
 * makes an RGB32 QImage, covers the whole of it first, then layers small helpers over that from
 * back to front and returns the image. All of them work on one painter, and helpers such as
 * GoldFrame, GoldSuit and Water leave their pen or brush set on it, so the order of calls matters
 * and a caller sets its own colours again before it draws. Positions are mostly fixed pixel
 * numbers fitted to one another, so moving one part usually means moving its neighbours.
 */
#include "tools/panelgen/LobbyArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "tools/artkit/SuitShapes.h"

namespace pallow::panelgen {

namespace {

const QColor kNavyLight(44, 64, 126);
const QColor kNavyDark(14, 22, 56);
const QColor kGoldLine(230, 192, 104);

// The gradient runs in the painter's coordinates and not relative to the shape being filled, so
// callers pass the box of the shape they are about to draw. Above or below that box the end
// colours simply carry on, and the shine is lost.
QLinearGradient Gold(const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(255, 236, 160));
    g.setColorAt(0.5, QColor(222, 176, 74));
    g.setColorAt(1.0, QColor(160, 112, 40));
    return g;
}

// Works on a copy, so the shared engraving font keeps its own size. The size is in pixels, not
// points, so the text fits the fixed boxes whatever the device's resolution.
QFont FontOf(const PanelFonts& fonts, int pixels) {
    QFont font = fonts.engraving;
    font.setPixelSize(pixels);
    return font;
}

// The card back: navy lit from above the middle, laced with faint gold diagonals.
void FillCardBack(QPainter& p, const QRectF& r) {
    // The light sits 35% of the way down and fades over 0.7 of the longer side. Past that radius
    // the gradient holds kNavyDark, so the far corners of a long strip stay evenly dark.
    QRadialGradient navy(QPointF(r.center().x(), r.top() + r.height() * 0.35),
                         std::max(r.width(), r.height()) * 0.7);
    navy.setColorAt(0.0, kNavyLight);
    navy.setColorAt(1.0, kNavyDark);
    p.fillRect(r, navy);
    // The clip and the faint pen last only until the restore. Without the clip the diagonals, each
    // drawn to its full span, would run far outside r.
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(QColor(214, 172, 84, 48), 1.0));
    // Each step draws two lines from one point on the top edge, one leaning right and one leaning
    // left. The left-leaning line that reaches the bottom right corner starts at k = width +
    // height, which is why the loop has to go as far as span. For a box of 100 by 50, that is k =
    // 150.
    const double span = r.width() + r.height();
    for (double k = -span; k <= span; k += 12.0) {
        p.drawLine(QPointF(r.left() + k, r.top()), QPointF(r.left() + k + span, r.top() + span));
        p.drawLine(QPointF(r.left() + k, r.top()), QPointF(r.left() + k - span, r.top() + span));
    }
    p.restore();
}

void GoldFrame(QPainter& p, const QRectF& r) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Gold(r)), 2.0));
    p.drawRoundedRect(r, 5, 5);
    // The inner line is kGoldLine thinned to alpha 170, so the navy shows through a little and the
    // outer ring stays the stronger of the two. It lies 4 pixels further in on every side.
    p.setPen(QPen(QColor(kGoldLine.red(), kGoldLine.green(), kGoldLine.blue(), 170), 1.0));
    p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 3, 3);
}

// c is the middle of the suit and size the side of its square box, so rows and rings can be laid
// out by centres. The gold is made anew for each box, which gives every suit the full run from
// light to dark.
void GoldSuit(QPainter& p, int suit, QPointF c, double size) {
    const QRectF box(c.x() - size / 2, c.y() - size / 2, size, size);
    p.setPen(QPen(QColor(70, 46, 14, 200), 0.8));
    p.setBrush(Gold(box));
    p.drawPath(artkit::SuitPath(suit, box, artkit::SuitStyle::kCard));
}

// The service's emblem: a sea-blue globe with gold meridians and a gold ring.
void DrawGlobe(QPainter& p, QPointF c, double r) {
    // The highlight lies up and to the left, about 0.53 r from the middle, so the far rim is 1.53
    // r away from it. The gradient ends at 1.3 r, which leaves the lower right edge in plain deep
    // blue as the shaded side.
    QRadialGradient sea(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
    sea.setColorAt(0.0, QColor(120, 200, 220));
    sea.setColorAt(0.6, QColor(30, 110, 150));
    sea.setColorAt(1.0, QColor(10, 50, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(c, r, r);
    // Lands in a soft green.
    p.save();
    // The clip holds the lands inside the ball however their curves are altered. It has to be gone
    // again before the ring is drawn, since it would cut away the outer half of that stroke; the
    // restore sees to this.
    QPainterPath ball;
    ball.addEllipse(c, r, r);
    p.setClipPath(ball);
    p.setBrush(QColor(96, 160, 88, 220));
    QPainterPath land;
    land.moveTo(c + QPointF(-r * 0.7, -r * 0.3));
    land.cubicTo(c + QPointF(-r * 0.3, -r * 0.8), c + QPointF(r * 0.1, -r * 0.5),
                 c + QPointF(-r * 0.05, -r * 0.1));
    land.cubicTo(c + QPointF(-r * 0.2, r * 0.3), c + QPointF(-r * 0.6, r * 0.2),
                 c + QPointF(-r * 0.7, -r * 0.3));
    land.moveTo(c + QPointF(r * 0.25, r * 0.05));
    land.cubicTo(c + QPointF(r * 0.7, -r * 0.2), c + QPointF(r * 0.9, r * 0.4),
                 c + QPointF(r * 0.5, r * 0.75));
    land.cubicTo(c + QPointF(r * 0.3, r * 0.6), c + QPointF(r * 0.1, r * 0.35),
                 c + QPointF(r * 0.25, r * 0.05));
    p.drawPath(land);
    p.restore();
    p.setBrush(Qt::NoBrush);
    // The width follows the radius but never drops below 0.8, so small globes keep visible lines:
    // r = 36 gives 0.9, while r = 19 would give 0.475 and gets 0.8. The ring below does the same
    // with r / 16 and a floor of 1.5.
    p.setPen(QPen(QColor(240, 210, 130, 150), std::max(0.8, r / 40)));
    // A meridian seen from the front is an ellipse of full height and reduced width. For k = 0 the
    // width would be nothing, and the added 0.01 keeps it a real, very thin ellipse that shows as
    // the upright middle line.
    for (double k : {-0.5, 0.0, 0.5}) p.drawEllipse(c, r * std::abs(k) + 0.01, r);
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
    for (double lat : {-0.55, 0.55}) {
        // Half the width of the circle at that height, so each parallel ends on the rim. For lat =
        // 0.55 the root is about 0.835: at r = 36 the line lies 19.8 from the middle and reaches
        // about 30 to either side.
        const double half = r * std::sqrt(1 - lat * lat);
        p.drawLine(c + QPointF(-half, r * lat), c + QPointF(half, r * lat));
    }
    // The ring comes last, so that it covers the ends of the lines and the edge of the sea.
    p.setPen(QPen(QBrush(Gold(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r))), std::max(1.5, r / 16)));
    p.drawEllipse(c, r, r);
}

// The four suits on a ring round the globe.
void DrawOrbit(QPainter& p, QPointF c, double rx, double ry, double size) {
    for (int suit = 0; suit < artkit::kSuitCount; ++suit) {
        // Gives -45, 45, 135 and 225 degrees. With y growing downwards the suits therefore go
        // clockwise from the upper right, clear of the points straight above, below and beside the
        // globe. With rx = 52 and ry = 46 the first suit lies about 36.8 right of and 32.5 above
        // c.
        const double a = (-90.0 + 90.0 * suit + 45.0) * M_PI / 180.0;
        GoldSuit(p, suit, c + QPointF(rx * std::cos(a), ry * std::sin(a)), size);
    }
}

// Draws the text twice, first dark and one pixel down and right as a shadow, then in gold over it.
// Both passes must use the same flags and font or the shadow comes apart from the letters. The
// gold spans the whole box, so a box much taller than the letters shows only the middle of the
// gradient on them.
void GoldText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              int flags = Qt::AlignCenter) {
    p.setFont(font);
    p.setPen(QColor(20, 12, 4, 200));
    p.drawText(box.translated(1, 1), flags, text);
    p.setPen(QPen(QBrush(Gold(box)), 1));
    p.drawText(box, flags, text);
}

}  // namespace

QImage DrawServicePicture(const PanelFonts& fonts) {
    QImage image(kServicePictureWidth, kServicePictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(0, 0, kServicePictureWidth, kServicePictureHeight);
    // A new QImage holds undefined pixels, so the background has to cover the whole picture before
    // anything else is drawn.
    FillCardBack(p, all);
    GoldFrame(p, all.adjusted(3.5, 3.5, -3.5, -3.5));
    const QPointF c(all.center().x(), 70);
    DrawGlobe(p, c, 36);
    DrawOrbit(p, c, 52, 46, 15);
    GoldText(p, QRectF(0, 120, all.width(), 26), "VordaWorld", FontOf(fonts, 19));
    p.setFont(FontOf(fonts, 10));
    p.setPen(QColor(236, 220, 180));
    p.drawText(QRectF(0, 146, all.width(), 16), Qt::AlignCenter, "card rooms online");
    return image;
}

QImage DrawProfileStrip(const PanelFonts& fonts) {
    QImage image(kProfileStripWidth, kProfileStripHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(0, 0, kProfileStripWidth, kProfileStripHeight);
    FillCardBack(p, all);
    GoldFrame(p, all.adjusted(3.5, 3.5, -3.5, -3.5));
    DrawGlobe(p, QPointF(all.center().x(), 52), 28);
    // The title reads up the strip.
    p.save();
    // The origin is moved first and turned second; the other way round the offset itself would be
    // turned. After the turn x runs up the strip, so the box of 260 by 40 covers heights 200 to
    // 460. That just fits between the last suit, which ends at 106 + 84 + 8 = 198, and the caption
    // that starts at 462.
    p.translate(all.center().x() + 2, 330);
    p.rotate(-90);
    GoldText(p, QRectF(-130, -20, 260, 40), "VordaWorld", FontOf(fonts, 30));
    p.restore();
    for (int suit = 0; suit < artkit::kSuitCount; ++suit)
        GoldSuit(p, suit, QPointF(all.center().x(), 106 + 28.0 * suit), 16);
    p.setFont(FontOf(fonts, 9));
    p.setPen(QColor(236, 220, 180));
    p.drawText(QRectF(0, 462, all.width(), 14), Qt::AlignCenter, "player profile");
    return image;
}

QImage DrawLobbyBackground(const PanelFonts& fonts) {
    QImage image(kLobbyBackgroundWidth, kLobbyBackgroundHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(0, 0, kLobbyBackgroundWidth, kLobbyBackgroundHeight);
    FillCardBack(p, all);

    // The emblem and title above the room chooser.
    const QPointF c(82, 68);
    DrawGlobe(p, c, 34);
    DrawOrbit(p, c, 50, 44, 14);
    GoldText(p, QRectF(0, 122, 164, 26), "VordaWorld", FontOf(fonts, 19));
    p.setFont(FontOf(fonts, 10));
    p.setPen(QColor(236, 220, 180));
    p.drawText(QRectF(8, 166, 148, 16), Qt::AlignLeft | Qt::AlignVCenter, "Room:");

    // Where the banner goes, a plaque of its own while no banner shows.
    const QRectF plaque(167, 3, 468, 60);
    QLinearGradient dark(plaque.topLeft(), plaque.bottomLeft());
    dark.setColorAt(0, QColor(24, 36, 80));
    dark.setColorAt(1, QColor(8, 14, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawRoundedRect(plaque, 4, 4);
    GoldFrame(p, plaque.adjusted(0.5, 0.5, -0.5, -0.5));
    // The plaque is shared by two lines of text through uneven margins. With the plaque at 3 to
    // 63, the title is centred in 7 to 45 and the smaller line in 39 to 59, so their middles lie
    // at 26 and 49.
    GoldText(p, plaque.adjusted(0, 4, 0, -18), "Welcome to VordaWorld", FontOf(fonts, 20));
    p.setFont(FontOf(fonts, 10));
    p.setPen(QColor(236, 220, 180));
    p.drawText(plaque.adjusted(0, 36, 0, -4), Qt::AlignCenter,
               "Pick a room, meet the players, join a table or host your own");
    for (int suit = 0; suit < artkit::kSuitCount; ++suit) {
        GoldSuit(p, suit, QPointF(plaque.left() + 18, plaque.top() + 12 + 12.0 * suit), 9);
        // The right column runs through the suits backwards, so the two sides mirror each other
        // top to bottom. The 3 holds only for four suits and would have to follow kSuitCount.
        GoldSuit(p, 3 - suit, QPointF(plaque.right() - 18, plaque.top() + 12 + 12.0 * suit), 9);
    }

    // A gold edge round the lists and along the button bar.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Gold(QRectF(162, 70, 480, 260))), 2.0));
    // The frame's lower edge is at 70.5 + 258 = 328.5, the very height of the gold line over the
    // bar. The bar is filled after the frame and that line is drawn last, so the seam between
    // lists and bar ends up gold.
    p.drawRect(QRectF(162.5, 70.5, 478, 258));
    QLinearGradient bar(QPointF(0, 328), QPointF(0, 352));
    bar.setColorAt(0, QColor(36, 52, 104));
    bar.setColorAt(1, QColor(12, 18, 46));
    p.fillRect(QRectF(0, 329, kLobbyBackgroundWidth, 23), bar);
    p.setPen(QPen(kGoldLine, 1.0));
    p.drawLine(QPointF(0, 328.5), QPointF(kLobbyBackgroundWidth, 328.5));
    return image;
}

// --- The rooms ---------------------------------------------------------------------------------

namespace {

struct Sky {
    QColor top;
    QColor bottom;
    QColor ink;  // the skyline's colour
};

void FillSky(QPainter& p, const QRectF& r, const Sky& sky) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, sky.top);
    g.setColorAt(1, sky.bottom);
    p.fillRect(r, g);
}

// Fills everything from top down to the foot of the picture, so anything that should stand in or
// on the water is drawn after this call. It leaves its faint white pen on the painter, and shapes
// drawn next are outlined with it unless the caller sets another.
void Water(QPainter& p, double top, const QColor& colour) {
    p.fillRect(QRectF(0, top, kRoomPictureWidth, kRoomPictureHeight - top), colour);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    // The rows stop 18 pixels above the foot, where the name plaque of 17 will lie.
    for (double y = top + 4; y < kRoomPictureHeight - 18; y += 5) {
        // The remainder shifts each row sideways so the dashes do not line up in columns. With top
        // = 98, the row at 102 gives 714 mod 23 = 1 and starts at x = 9, and the row at 107 gives
        // 749 mod 23 = 13 and starts at x = 21.
        for (double x = 8 + std::fmod(y * 7, 23); x < kRoomPictureWidth; x += 31)
            p.drawLine(QPointF(x, y), QPointF(x + 9, y));
    }
}

// Takes a height above the ground and turns it into a top edge, since y grows downwards: h = 26 on
// ground 96 gives a box from 70 to 96.
void Block(QPainterPath& path, double x, double w, double h, double ground) {
    path.addRect(QRectF(x, ground - h, w, h));
}

// Which windows are lit follows from their position and the seed, not from a random source, so the
// same call paints the same windows in every run. The loop limits leave room for a window of 2 by
// 3, so none reaches past the block's right or bottom edge.
void LitWindows(QPainter& p, const QRectF& r, const QColor& light, int seed) {
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    for (double y = r.top() + 4; y < r.bottom() - 3; y += 6) {
        for (double x = r.left() + 2; x < r.right() - 2; x += 5) {
            if ((static_cast<int>(x * 3 + y * 7) + seed) % 3 == 0) p.drawRect(QRectF(x, y, 2, 3));
        }
    }
}

void Sun(QPainter& p, QPointF c, double r, const QColor& colour) {
    QRadialGradient glow(c, r * 2.2);
    glow.setColorAt(0, colour);
    // The glow is 2.2 r wide, so the stop at 0.45 falls at 0.99 r, right at the rim of the disc
    // drawn over it: the halo starts there at alpha 110. The last stop keeps the same colour at
    // alpha 0, so it fades without turning grey.
    glow.setColorAt(0.45, QColor(colour.red(), colour.green(), colour.blue(), 110));
    glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 2.2, r * 2.2);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

// Spreads 18 stars by taking remainders of fixed steps, so a seed always gives the same sky. With
// seed 1 the first two are at (11, 8) and (48.3, 25.9). Heights stay between 3 and 47, and the
// scenes call this before their buildings, which then hide the stars behind them.
void Stars(QPainter& p, int seed) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220, 200));
    for (int i = 0; i < 18; ++i) {
        const double x = std::fmod(i * 37.3 + seed * 11, kRoomPictureWidth);
        const double y = std::fmod(i * 17.9 + seed * 5, 44);
        p.drawEllipse(QPointF(x, y + 3), 0.7, 0.7);
    }
}

void Palm(QPainter& p, QPointF foot, double height, const QColor& ink) {
    QPainterPath trunk;
    trunk.moveTo(foot);
    trunk.quadTo(foot + QPointF(4, -height * 0.6), foot + QPointF(2, -height));
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trunk);
    const QPointF top = foot + QPointF(2, -height);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 6; ++k) {
        // Six fronds fan out from -160 to -20 degrees, all in the upper half since y grows
        // downwards. The 5 added to each end lets the tips droop: the outermost ends about 2.3
        // below the crown, while one near the middle still ends about 2.8 above it.
        const double a = (-160 + 28.0 * k) * M_PI / 180.0;
        QPainterPath frond;
        frond.moveTo(top);
        const QPointF end = top + QPointF(std::cos(a) * 13, std::sin(a) * 8 + 5);
        frond.quadTo(top + QPointF(std::cos(a) * 7, std::sin(a) * 9 - 2), end);
        p.drawPath(frond);
    }
}

void DrawAustin(QPainter& p) {
    // The sky reaches to 100 although the ground starts at 96. The overlap is painted over later
    // and leaves no gap at the horizon. The other scenes do the same with their own heights.
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 100),
            {QColor(250, 140, 80), QColor(255, 214, 140), {}});
    Sun(p, QPointF(120, 70), 12, QColor(255, 236, 170));
    const QColor ink(70, 40, 60);
    QPainterPath city;
    const double ground = 96;
    // The capitol: wings, a drum, a dome and its lantern.
    city.addRect(QRectF(36, 78, 90, 18));
    city.addRect(QRectF(62, 62, 38, 18));
    city.addEllipse(QRectF(64, 40, 34, 34));
    city.addRect(QRectF(78, 30, 6, 12));
    city.addEllipse(QRectF(77.5, 26, 7, 7));
    Block(city, 4, 16, 26, ground);
    Block(city, 18, 12, 36, ground);
    Block(city, 132, 12, 30, ground);
    Block(city, 143, 16, 22, ground);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(city.simplified());
    p.fillRect(QRectF(0, ground, kRoomPictureWidth, kRoomPictureHeight - ground),
               QColor(96, 70, 60));
}

void DrawNewYork(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 100),
            {QColor(20, 30, 80), QColor(120, 110, 170), {}});
    Stars(p, 1);
    const QColor ink(16, 18, 40);
    const double ground = 98;
    // Each entry is left edge, width and height above the ground. The first one is 18 wide and 40
    // high, and so covers y from 58 to 98.
    const std::array<std::array<double, 3>, 9> blocks{{{2, 18, 40},
                                                       {18, 14, 56},
                                                       {30, 16, 44},
                                                       {48, 20, 62},
                                                       {96, 18, 58},
                                                       {112, 14, 70},
                                                       {124, 18, 46},
                                                       {140, 20, 52},
                                                       {84, 14, 40}}};
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const auto& b : blocks) p.drawRect(QRectF(b[0], ground - b[2], b[1], b[2]));
    // The tall stepped tower with its spire.
    QPainterPath tower;
    tower.addRect(QRectF(66, ground - 70, 22, 70));
    tower.addRect(QRectF(70, ground - 80, 14, 12));
    tower.addRect(QRectF(73, ground - 88, 8, 10));
    tower.moveTo(75.5, ground - 88);
    tower.lineTo(77, ground - 100);
    tower.lineTo(78.5, ground - 88);
    p.drawPath(tower.simplified());
    // The windows come after all the bodies and the tower, because LitWindows changes the brush
    // and the bodies need the ink colour.
    for (const auto& b : blocks)
        LitWindows(p, QRectF(b[0], ground - b[2], b[1], b[2]), QColor(255, 220, 120), 3);
    LitWindows(p, QRectF(66, ground - 70, 22, 70), QColor(255, 220, 120), 1);
    Water(p, ground, QColor(20, 28, 64));
}

void DrawLondon(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 96),
            {QColor(110, 140, 180), QColor(200, 210, 220), {}});
    const QColor ink(48, 52, 70);
    const double ground = 90;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The clock tower: its shaft, the belfry, a pointed roof and the clock.
    QPainterPath tower;
    tower.addRect(QRectF(28, 34, 18, 56));
    tower.addRect(QRectF(26, 24, 22, 12));
    tower.moveTo(26, 24);
    tower.lineTo(37, 6);
    tower.lineTo(48, 24);
    p.drawPath(tower.simplified());
    p.setBrush(QColor(240, 230, 200));
    p.drawEllipse(QPointF(37, 30), 5, 5);
    p.setPen(QPen(ink, 1));
    // The hand pointing up is 3.5 long and the one to the right 2.5, so the clock shows three.
    p.drawLine(QPointF(37, 30), QPointF(37, 26.5));
    p.drawLine(QPointF(37, 30), QPointF(39.5, 30));
    // The clock changed both pen and brush; the hall and the bridge need the plain ink without an
    // outline again.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The long hall and a bridge with its two towers.
    p.drawRect(QRectF(46, 62, 40, 28));
    QPainterPath bridge;
    bridge.addRect(QRectF(100, 44, 12, 46));
    bridge.addRect(QRectF(136, 44, 12, 46));
    // The deck starts at 86, exactly where the hall ends (46 + 40), and runs on to the right edge
    // of the picture.
    bridge.addRect(QRectF(86, 74, kRoomPictureWidth - 86, 5));
    bridge.moveTo(100, 44);
    bridge.lineTo(106, 34);
    bridge.lineTo(112, 44);
    bridge.moveTo(136, 44);
    bridge.lineTo(142, 34);
    bridge.lineTo(148, 44);
    p.drawPath(bridge.simplified());
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(112, 56), QPointF(136, 56));
    Water(p, ground, QColor(70, 90, 110));
}

void DrawParis(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 96),
            {QColor(120, 100, 170), QColor(250, 190, 180), {}});
    const QColor ink(50, 36, 70);
    const double ground = 92;
    // The lattice tower: two curved legs, an arch, its decks and the lacing.
    const double cx = 81;
    QPainterPath legs;
    // One closed outline: up the left leg, across the top, down the right leg, and back under the
    // arch. A quadratic curve rises to half its control point's height, so the arch, with its
    // control 26 above the ground, peaks at 13.
    legs.moveTo(cx - 30, ground);
    legs.quadTo(cx - 10, ground - 40, cx - 3, ground - 88);
    legs.lineTo(cx + 3, ground - 88);
    legs.quadTo(cx + 10, ground - 40, cx + 30, ground);
    legs.lineTo(cx + 18, ground);
    legs.quadTo(cx, ground - 26, cx - 18, ground);
    legs.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(legs);
    p.drawRect(QRectF(cx - 14, ground - 34, 28, 3));
    p.drawRect(QRectF(cx - 8, ground - 60, 16, 2.5));
    p.drawRect(QRectF(cx - 1, ground - 98, 2, 12));
    p.setPen(QPen(QColor(250, 200, 190, 120), 0.6));
    for (double y = ground - 84; y < ground - 4; y += 5) {
        // The lacing widens by 0.27 to each side for every pixel downwards, roughly following the
        // legs: about 4.1 in the first row at y = 8 and about 24.3 in the last at y = 83.
        const double half = 3 + (y - (ground - 88)) * 0.27;
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y + 5));
        p.drawLine(QPointF(cx + half, y), QPointF(cx - half, y + 5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const auto& b : std::array<std::array<double, 3>, 4>{
             {{0, 30, 18}, {26, 16, 24}, {124, 20, 22}, {142, 20, 16}}})
        p.drawRect(QRectF(b[0], ground - b[2], b[1], b[2]));
    Water(p, ground, QColor(80, 70, 120));
}

void DrawHongKong(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 90), {QColor(8, 10, 40), QColor(40, 40, 100), {}});
    Stars(p, 4);
    const double ground = 84;
    // Hills behind, then towers in front of them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 50));
    QPainterPath hills;
    hills.moveTo(0, ground);
    hills.cubicTo(30, 30, 70, 40, 90, 50);
    hills.cubicTo(120, 30, 150, 40, kRoomPictureWidth, 46);
    hills.lineTo(kRoomPictureWidth, ground);
    hills.closeSubpath();
    p.drawPath(hills);
    const std::array<std::array<double, 3>, 10> towers{{{4, 10, 30},
                                                        {16, 12, 44},
                                                        {30, 8, 36},
                                                        {40, 14, 58},
                                                        {58, 10, 40},
                                                        {70, 16, 66},
                                                        {90, 10, 46},
                                                        {104, 12, 54},
                                                        {120, 10, 38},
                                                        {134, 16, 48}}};
    for (const auto& t : towers) {
        // Set anew for every tower, because LitWindows leaves the window colour in the brush.
        p.setBrush(QColor(14, 16, 36));
        p.drawRect(QRectF(t[0], ground - t[2], t[1], t[2]));
        LitWindows(p, QRectF(t[0], ground - t[2], t[1], t[2]), QColor(140, 220, 255),
                   static_cast<int>(t[0]));
    }
    // The water has to come before the junk: the hull and sails lie between 80 and 106 and would
    // otherwise be painted over from 84 down.
    Water(p, ground, QColor(16, 20, 60));
    // A junk with its red fan sails.
    p.setBrush(QColor(40, 20, 14));
    QPainterPath hull;
    hull.moveTo(106, 100);
    hull.lineTo(146, 100);
    hull.lineTo(140, 106);
    hull.lineTo(112, 106);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(QColor(200, 60, 40));
    for (const double x : {116.0, 132.0}) {
        QPainterPath sail;
        sail.moveTo(x, 99);
        sail.lineTo(x, 80);
        sail.quadTo(x + 10, 84, x + 11, 99);
        sail.closeSubpath();
        p.drawPath(sail);
    }
}

void DrawRio(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 90),
            {QColor(40, 150, 220), QColor(180, 230, 250), {}});
    Sun(p, QPointF(30, 22), 9, QColor(255, 250, 200));
    p.setPen(Qt::NoPen);
    // The peak with the statue, and the rounded rock by the bay.
    p.setBrush(QColor(40, 100, 70));
    QPainterPath peak;
    peak.moveTo(0, 84);
    peak.cubicTo(20, 60, 44, 30, 58, 28);
    peak.cubicTo(70, 30, 84, 60, 104, 84);
    peak.closeSubpath();
    p.drawPath(peak);
    p.setBrush(QColor(60, 70, 60));
    // The upright and the arms are both centred on x = 58, the peak's summit. The upright ends at
    // 29, one pixel into the rock, so no sky shows under it.
    p.drawRect(QRectF(56.5, 18, 3, 11));
    p.drawRect(QRectF(52, 20.5, 12, 2.5));
    p.setBrush(QColor(70, 110, 80));
    QPainterPath rock;
    rock.moveTo(112, 84);
    rock.cubicTo(114, 40, 150, 40, 156, 84);
    rock.closeSubpath();
    p.drawPath(rock);
    Water(p, 84, QColor(30, 130, 170));
    // The beach and a palm.
    p.setBrush(QColor(240, 220, 160));
    QPainterPath sand;
    sand.moveTo(0, 104);
    sand.quadTo(80, 96, kRoomPictureWidth, 106);
    sand.lineTo(kRoomPictureWidth, kRoomPictureHeight);
    sand.lineTo(0, kRoomPictureHeight);
    sand.closeSubpath();
    p.drawPath(sand);
    Palm(p, QPointF(140, 108), 30, QColor(40, 70, 40));
}

void DrawMarrakech(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 96),
            {QColor(230, 150, 70), QColor(250, 220, 150), {}});
    Sun(p, QPointF(128, 30), 10, QColor(255, 240, 190));
    const QColor wall(170, 80, 50);
    const double ground = 96;
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    // The minaret with its small top tower and a lantern.
    p.drawRect(QRectF(40, 22, 22, 74));
    p.drawRect(QRectF(46, 12, 10, 11));
    p.drawEllipse(QRectF(48.5, 6, 5, 7));
    p.setBrush(QColor(120, 50, 30));
    for (double y : {34.0, 54.0, 74.0}) {
        QPainterPath arch;
        arch.moveTo(47, y + 10);
        arch.lineTo(47, y + 4);
        arch.quadTo(51, y - 1, 55, y + 4);
        arch.lineTo(55, y + 10);
        arch.closeSubpath();
        p.drawPath(arch);
    }
    // The town wall with its crenels and a gate.
    p.setBrush(wall.darker(115));
    QPainterPath town;
    town.addRect(QRectF(0, 74, kRoomPictureWidth, 22));
    for (double x = 0; x < kRoomPictureWidth; x += 10) town.addRect(QRectF(x, 70, 5, 5));
    p.drawPath(town.simplified());
    p.setBrush(QColor(90, 40, 24));
    QPainterPath gate;
    gate.moveTo(96, 96);
    gate.lineTo(96, 84);
    gate.quadTo(104, 72, 112, 84);
    gate.lineTo(112, 96);
    gate.closeSubpath();
    p.drawPath(gate);
    Palm(p, QPointF(14, 76), 28, QColor(60, 70, 30));
    Palm(p, QPointF(146, 76), 24, QColor(60, 70, 30));
    p.fillRect(QRectF(0, ground, kRoomPictureWidth, kRoomPictureHeight - ground),
               QColor(220, 170, 110));
}

void DrawSanFran(QPainter& p) {
    FillSky(p, QRectF(0, 0, kRoomPictureWidth, 90),
            {QColor(180, 120, 140), QColor(250, 200, 160), {}});
    // Fog over the hills.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 100, 120));
    QPainterPath hills;
    hills.moveTo(0, 80);
    hills.cubicTo(30, 58, 50, 62, 70, 72);
    hills.cubicTo(100, 56, 140, 58, kRoomPictureWidth, 70);
    hills.lineTo(kRoomPictureWidth, 84);
    hills.lineTo(0, 84);
    hills.closeSubpath();
    p.drawPath(hills);
    // A white veil at alpha 70, laid over the hills but before the bridge, so that it pales only
    // what lies behind.
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRect(QRectF(0, 62, kRoomPictureWidth, 14));
    Water(p, 84, QColor(50, 80, 120));
    // The bridge: two towers, the deck and the hanging cables.
    const QColor red(200, 70, 40);
    p.setBrush(red);
    for (const double x : {44.0, 118.0}) {
        // The towers reach down to 90, six pixels below the waterline at 84, and stand in the
        // water because they are drawn after it.
        p.drawRect(QRectF(x - 4, 26, 3, 64));
        p.drawRect(QRectF(x + 1, 26, 3, 64));
        p.drawRect(QRectF(x - 4, 34, 8, 2.5));
        p.drawRect(QRectF(x - 4, 50, 8, 2.5));
    }
    p.drawRect(QRectF(0, 74, kRoomPictureWidth, 4));
    p.setPen(QPen(red, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(0, 60);
    cable.quadTo(22, 66, 44, 27);
    cable.quadTo(81, 90, 118, 27);
    cable.quadTo(140, 66, kRoomPictureWidth, 60);
    p.drawPath(cable);
    p.setPen(QPen(red, 0.6));
    for (double x = 50; x < 114; x += 6) {
        // Works out the height of the middle cable at x, so each hanger starts on it. x can be
        // turned straight into t only because the control point 81 is midway between the towers at
        // 44 and 118. At x = 80, t is about 0.486 and y about 58.5, which leaves a hanger of 15.5
        // down to the deck at 74. The numbers 27 and 90 repeat those of the cable path and must
        // change with them.
        const double t = (x - 44) / 74;
        const double y = (1 - t) * (1 - t) * 27 + 2 * (1 - t) * t * 90 + t * t * 27;
        p.drawLine(QPointF(x, y), QPointF(x, 74));
    }
}

// The order must match the table of drawing functions in DrawRoomPicture: both are read with the
// same index, and a mismatch would put a wrong name under a view.
const std::array<const char*, kRoomCount> kRoomNames = {
    "Austin", "New York", "London", "Paris", "Hong Kong", "Rio", "Marrakech", "San Fran"};

}  // namespace

QImage DrawRoomPicture(int room, const PanelFonts& fonts) {
    QImage image(kRoomPictureWidth, kRoomPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    using Draw = void (*)(QPainter&);
    constexpr std::array<Draw, kRoomCount> kDraw = {DrawAustin,    DrawNewYork,  DrawLondon,
                                                    DrawParis,     DrawHongKong, DrawRio,
                                                    DrawMarrakech, DrawSanFran};
    // The remainder wraps numbers past the end, so room == kRoomCount shows Austin again. room
    // must not be negative, since a negative remainder would become a huge index.
    kDraw[static_cast<std::size_t>(room % kRoomCount)](p);
    // The city's name on a dark plaque along the foot.
    const QRectF plaque(0, kRoomPictureHeight - 17, kRoomPictureWidth, 17);
    // The plaque is partly see-through at alpha 190, so it goes on after the scene and lets a
    // trace of it show.
    p.fillRect(plaque, QColor(8, 12, 32, 190));
    p.setPen(QPen(kGoldLine, 1));
    // The half pixel puts the one-pixel pen on the middle of a pixel row; on the whole number,
    // smoothing would spread it over two paler rows. The border below uses 0.5 for the same
    // reason.
    p.drawLine(plaque.topLeft() + QPointF(0, 0.5), plaque.topRight() + QPointF(0, 0.5));
    GoldText(p, plaque, kRoomNames[static_cast<std::size_t>(room % kRoomCount)], FontOf(fonts, 11));
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kRoomPictureWidth - 1, kRoomPictureHeight - 1));
    return image;
}

// --- The list icons ----------------------------------------------------------------------------

namespace {

void DrawApplicationIcon(QPainter& p, int icon) {
    // A small card of the application's colour with a suit on it; the first is this program's
    // own ivory card.
    static const std::array<QColor, 16> kTiles = {
        QColor(255, 250, 235), QColor(70, 130, 200), QColor(200, 70, 70),  QColor(70, 160, 90),
        QColor(220, 160, 50),  QColor(140, 80, 180), QColor(40, 160, 170), QColor(200, 100, 150),
        QColor(120, 120, 130), QColor(160, 110, 60), QColor(90, 90, 200),  QColor(200, 200, 70),
        QColor(60, 110, 60),   QColor(180, 60, 110), QColor(70, 70, 90),   QColor(230, 120, 60)};
    // icon is used as a direct index and has to be from 0 to 15.
    const QColor tile = kTiles[static_cast<std::size_t>(icon)];
    const QRectF card(2.5, 0.5, 11, 15);
    p.setPen(QPen(QColor(60, 50, 40), 1));
    p.setBrush(tile);
    p.drawRoundedRect(card, 2, 2);
    const int suit = icon % artkit::kSuitCount;
    // Chooses between the suit's own ink and white by the tile's lightness. Of the sixteen tiles
    // only the ivory one passes, at 245; the blue after it has 135 and gets a white suit.
    const bool light = tile.lightness() > 160;
    // Inside the card the suit may blend: it lies on the card, never on the mask colour.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(light ? artkit::SuitInk(suit, artkit::SuitStyle::kPanel) : QColor(255, 255, 255));
    // The suit's box lies at least a pixel inside the card on every side, which keeps its smoothed
    // edge away from the mask colour.
    p.drawPath(artkit::SuitPath(suit, QRectF(3.5, 2.5, 9, 10.5), artkit::SuitStyle::kPanel));
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawHuman(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 60), 0.8));
    p.setBrush(QColor(60, 110, 200));
    QPainterPath body;
    body.moveTo(2.5, 15.5);
    // A cubic with both control points at 9.5 climbs only three quarters of the way towards them,
    // so the shoulders top out at 11, below the head, which spans 1.9 to 9.1.
    body.cubicTo(2.5, 9.5, 13.5, 9.5, 13.5, 15.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QPointF(8, 5.5), 3.4, 3.6);
}

void DrawComputer(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 50), 0.8));
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9.5), 1.2, 1.2);
    p.setBrush(QColor(40, 120, 170));
    p.drawRect(QRectF(3, 4, 10, 6.5));
    p.setBrush(QColor(160, 160, 170));
    p.drawRect(QRectF(6.5, 12, 3, 2));
    p.drawRect(QRectF(4, 14, 8, 1.5));
}

void DrawPadlock(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 120, 130), 1.8));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this is the
    // upper half. The oval's middle is at 1.5 + 4.5 = 6, where the two straight sides take over.
    // They run to 8, and the body drawn next, from 7.5 down, hides their ends.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    p.setPen(QPen(QColor(110, 72, 20), 0.8));
    p.setBrush(Gold(QRectF(2.5, 7.5, 11, 8)));
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 40, 14));
    p.drawEllipse(QPointF(8, 10.8), 1.3, 1.3);
    p.drawRect(QRectF(7.4, 11, 1.2, 2.8));
}

}  // namespace

// 0 to 15 are application tiles, 16 a person, 17 a computer, and any higher number the padlock. A
// negative icon would fall into the first branch and index outside the tiles, so callers must not
// pass one. The shapes are laid out in plain pixels and do not grow with kListIconSize.
QImage DrawListIcon(int icon, const PanelFonts&) {
    QImage image(kListIconSize, kListIconSize, QImage::Format_RGB32);
    // RGB32 carries no transparency, so this colour marks the pixels that are not part of the
    // icon.
    image.fill(kIconMaskColour);
    QPainter p(&image);
    // Hard edges: the mask colour must not blend into the picture's rim.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (icon < 16) {
        DrawApplicationIcon(p, icon);
    } else if (icon == 16) {
        DrawHuman(p);
    } else if (icon == 17) {
        DrawComputer(p);
    } else {
        DrawPadlock(p);
    }
    return image;
}

QImage DrawStockBanner(const PanelFonts& fonts) {
    QImage image(kStockBannerWidth, kStockBannerHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(0, 0, kStockBannerWidth, kStockBannerHeight);
    QLinearGradient sea(all.topLeft(), all.topRight());
    // These are the same numbers as kNavyDark, written out here and at the other end, so a change
    // to that colour has to be made here as well.
    sea.setColorAt(0, QColor(14, 22, 56));
    sea.setColorAt(0.6, QColor(30, 80, 120));
    sea.setColorAt(1, QColor(14, 22, 56));
    p.fillRect(all, sea);
    GoldFrame(p, all.adjusted(1.5, 1.5, -1.5, -1.5));
    DrawGlobe(p, QPointF(34, 30), 19);
    // Left aligned, unlike the other titles, so that it starts beside the globe, which ends at 34
    // + 19 = 53, and in line with the text under it at 64.
    GoldText(p, QRectF(64, 6, 340, 28), "VordaWorld", FontOf(fonts, 22),
             Qt::AlignLeft | Qt::AlignVCenter);
    p.setFont(FontOf(fonts, 11));
    p.setPen(QColor(236, 220, 180));
    p.drawText(QRectF(64, 34, 340, 18), Qt::AlignLeft | Qt::AlignVCenter,
               "Card rooms open day and night - bring your friends");
    for (int suit = 0; suit < artkit::kSuitCount; ++suit)
        GoldSuit(p, suit, QPointF(356 + 26.0 * suit, 30), 18);
    return image;
}

}  // namespace pallow::panelgen
