#include "tools/locgen/RoomArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/locgen/Textures.h"

namespace pallow::locgen {

namespace {

// Heights of the wall's parts and the table's far edge.
constexpr int kCorniceBottom = 10;
constexpr int kUpperRailBottom = 18;
constexpr int kDadoTop = 108;
constexpr int kDadoBottom = 116;
constexpr int kLowerRailBottom = 122;
constexpr int kSkirtingTop = 164;
constexpr int kFloorTop = 174;
constexpr int kFeltTop = 198;     // where the baize begins
constexpr int kPanelPitch = 103;  // six panels across the wall
constexpr int kStile = 14;
constexpr double kTableCorner = 34;  // far corners of the baize
constexpr double kSideSlope = 0.85;  // the table's sides open toward the viewer

const WoodTone kOak{QColor(178, 124, 72), QColor(104, 64, 32)};
const WoodTone kOakDark{QColor(138, 90, 50), QColor(76, 44, 22)};
const WoodTone kRailWood{QColor(126, 70, 38), QColor(62, 30, 14)};
const WoodTone kFloorWood{QColor(96, 62, 38), QColor(48, 28, 16)};
const QColor kBaize(44, 118, 66);

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

QColor Shade(const QColor& c, double k) {
    return QColor::fromRgbF(std::clamp(c.redF() * k, 0.0, 1.0),
                            std::clamp(c.greenF() * k, 0.0, 1.0),
                            std::clamp(c.blueF() * k, 0.0, 1.0));
}

double FeltLeft(double y) { return kTableCorner - (y - kFeltTop) * kSideSlope; }
double FeltRight(double y) { return kSceneWidth - kTableCorner + (y - kFeltTop) * kSideSlope; }

constexpr double kRailWidth = 14;

// The table's outline, offset outward by grow pixels, with rounded far corners; it runs past
// the bottom of the picture toward the viewer.
QPainterPath TableOutline(double grow, double radius) {
    const double top = kFeltTop - grow;
    const double bottom = kSceneHeight + 60;
    const double shift = grow * std::sqrt(1 + kSideSlope * kSideSlope);
    const QPointF farLeft(FeltLeft(kFeltTop) - shift + grow * kSideSlope, top);
    const QPointF farRight(FeltRight(kFeltTop) + shift - grow * kSideSlope, top);
    const QPointF nearLeft(FeltLeft(bottom) - shift, bottom);
    const QPointF nearRight(FeltRight(bottom) + shift, bottom);
    const auto toward = [](QPointF from, QPointF to, double d) {
        const QPointF v = to - from;
        return from + v * (d / std::hypot(v.x(), v.y()));
    };
    QPainterPath path;
    path.moveTo(nearLeft);
    path.lineTo(toward(farLeft, nearLeft, radius));
    path.quadTo(farLeft, toward(farLeft, farRight, radius));
    path.lineTo(toward(farRight, farLeft, radius));
    path.quadTo(farRight, toward(farRight, nearRight, radius));
    path.lineTo(nearRight);
    path.closeSubpath();
    return path;
}

// How much of each pixel a shape covers, 0..255, antialiased.
std::vector<unsigned char> Coverage(const QPainterPath& shape) {
    QImage mask(kSceneWidth, kSceneHeight, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, Qt::white);
    }
    std::vector<unsigned char> out(static_cast<std::size_t>(kSceneWidth) * kSceneHeight);
    for (int y = 0; y < kSceneHeight; ++y) {
        std::copy_n(mask.constScanLine(y), kSceneWidth,
                    out.data() + static_cast<std::size_t>(y) * kSceneWidth);
    }
    return out;
}

// Distance outward from the baize's edge, and the distance along that edge.
void RailCoordinates(double x, double y, double& across, double& along) {
    const double norm = std::sqrt(1 + kSideSlope * kSideSlope);
    const double fromTop = kFeltTop - y;
    const double fromLeft = (FeltLeft(y) - x) / norm;
    const double fromRight = (x - FeltRight(y)) / norm;
    across = fromTop;
    along = x;
    if (fromLeft > across) {
        across = fromLeft;
        along = y * 1.3;
    }
    if (fromRight > across) {
        across = fromRight;
        along = y * 1.3 + 400;
    }
}

// The raised panel at (x, y): the shade factor of its bevels, or 1 on flat wood.
double PanelRelief(int x, int y, int top, int bottom, bool& inField) {
    const int k = (x + kStile / 2) % kPanelPitch;
    const int left = kStile;
    const int right = kPanelPitch;
    inField = k >= left && k < right && y >= top && y < bottom;
    if (!inField) return 1.0;
    const int dx0 = k - left;
    const int dx1 = right - 1 - k;
    const int dy0 = y - top;
    const int dy1 = bottom - 1 - y;
    const int bevel = 4;
    const int m = std::min({dx0, dx1, dy0, dy1});
    if (m == 0) return 0.55;  // the groove where the panel meets its frame
    if (m > bevel) return 1.02;
    if (m == dy0) return 1.22;  // facing up, toward the lamps
    if (m == dy1) return 0.70;
    if (m == dx0) return 1.06;
    return 0.82;
}

QColor WallAlbedo(int x, int y) {
    const int board = (x + kStile / 2) / kPanelPitch;
    if (y < kCorniceBottom) {
        // Cornice: a moulding catching light on its rounded lip.
        const double profile[kCorniceBottom] = {0.55, 0.7, 1.15, 1.3, 1.0,
                                                0.75, 0.6, 0.9,  1.1, 0.5};
        return Shade(OakAt(y * 0.6, x, kOakDark, 7), profile[y]);
    }
    if (y >= kFloorTop) {
        // Floorboards running away from the viewer's eye, seen at a slant.
        const QColor c = OakAt(y * 3.0, x * 0.6 + (y % 6) * 37.0, kFloorWood, 300 + y / 6);
        return Shade(c, y % 6 == 0 ? 0.6 : 0.85);
    }
    if (y >= kSkirtingTop) {
        const double k = y == kSkirtingTop ? 1.3 : (y == kSkirtingTop + 1 ? 0.7 : 0.8);
        return Shade(OakAt(y * 0.8, x, kOakDark, 11), k);
    }
    const bool rail = (y < kUpperRailBottom) || (y >= kDadoTop && y < kLowerRailBottom);
    if (rail) {
        double k = 1.0;
        if (y >= kDadoTop && y < kDadoBottom) {
            // The dado rail stands out: lit on top, shadowed under.
            const double dado[kDadoBottom - kDadoTop] = {1.3, 1.25, 1.1, 1.0, 0.95, 0.85, 0.7, 0.5};
            k = dado[y - kDadoTop];
        }
        if (y == kUpperRailBottom - 1 || y == kLowerRailBottom - 1) k *= 0.8;
        return Shade(OakAt(y * 0.9, x, kOak, 13 + (y >= kDadoTop ? 1 : 0)), k);
    }
    const bool upper = y < kDadoTop;
    const int top = upper ? kUpperRailBottom + 6 : kLowerRailBottom + 5;
    const int bottom = upper ? kDadoTop - 6 : kSkirtingTop - 5;
    bool inField = false;
    const int k = (x + kStile / 2) % kPanelPitch;
    if (k < kStile) {
        // Stile between two panels.
        const double edge = k == 0 ? 0.75 : (k == kStile - 1 ? 0.8 : 1.0);
        return Shade(OakAt(x, y, kOak, 40 + board), edge);
    }
    const double relief = PanelRelief(x, y, top, bottom, inField);
    if (!inField) {
        // The frame around the field: rails run across, the grain with them.
        const bool shadowed = (y == top - 1) || (k == kStile);
        return Shade(OakAt(y, x, kOak, 60 + board + (upper ? 0 : 20)), shadowed ? 0.72 : 0.96);
    }
    return Shade(OakAt(x * 1.1, y, kOak, 100 + board * 7 + (upper ? 0 : 3)), relief);
}

QColor RailAlbedo(int x, int y) {
    // A rounded rail: a dark lip against the baize, a bright crown, falling off outward.
    double across, along;
    RailCoordinates(x + 0.5, y + 0.5, across, along);
    const double t = std::clamp(across / kRailWidth, 0.0, 1.0);
    const double crown = std::exp(-std::pow((t - 0.32) / 0.22, 2));
    const double shade =
        0.55 + 0.45 * std::sin(t * M_PI * 0.95 + 0.08) + 0.5 * crown - 0.25 * t * t;
    return Shade(OakAt(across * 1.5, along, kRailWood, 500), shade);
}

QColor FeltAlbedo(int x, int y) {
    QColor c = BaizeAt(x, y, kBaize);
    // The rail throws a soft shadow on the baize just inside it.
    const double fromTop = y - kFeltTop;
    const double fromSide = std::min(x - FeltLeft(y), FeltRight(y) - x);
    const double d = std::min(fromTop, fromSide * 0.8);
    if (d < 10) c = Shade(c, 0.62 + 0.38 * (d / 10.0));
    return c;
}

// How much of a window's light falls on (x, y): the window's image is the parallelogram
// origin + s * across + t * down for s, t in 0..1, with soft edges and a cross of bars.
double WindowLight(double x, double y, QPointF origin, QPointF across, QPointF down) {
    const double det = across.x() * down.y() - across.y() * down.x();
    const double px = x - origin.x();
    const double py = y - origin.y();
    const double s = (px * down.y() - py * down.x()) / det;
    const double t = (across.x() * py - across.y() * px) / det;
    const auto soft = [](double v, double width) {
        return std::clamp(v / width, 0.0, 1.0) * std::clamp((1 - v) / width, 0.0, 1.0);
    };
    double light = soft(s, 0.09) * soft(t, 0.09);
    const double bar = std::min(std::abs(s - 0.5), std::abs(t - 0.5));
    light *= std::clamp((bar - 0.018) / 0.02, 0.0, 1.0);
    return light;
}

// Light falling on a point, as a multiplier per channel.
Rgb LightAt(RoomLight light, double x, double y, bool onTable, const RoomItems& items) {
    const auto pool = [](double x, double y, double cx, double cy, double rx, double ry) {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return std::exp(-(dx * dx + dy * dy));
    };
    const double fx = items.flame.x();
    const double fy = items.flame.y();
    Rgb l;
    if (light == RoomLight::kLamplight) {
        l = {0.24, 0.20, 0.17};
        if (onTable) {
            l = l + Rgb{0.55, 0.47, 0.33} * pool(x, y, 309, 292, 330, 190);
            l = l + Rgb{0.62, 0.54, 0.38} * pool(x, y, 309, 285, 190, 105);
            l = l + Rgb{0.55, 0.38, 0.16} * pool(x, y, fx, fy + 30, 70, 50);
        } else {
            // The lamp lights the wall above it; the sconces make pools of their own.
            l = l + Rgb{0.62, 0.50, 0.30} * pool(x, y, 309, 30, 170, 60);
            l = l + Rgb{0.65, 0.48, 0.26} * pool(x, y, 96, 22, 70, 46);
            l = l + Rgb{0.65, 0.48, 0.26} * pool(x, y, 522, 22, 70, 46);
            l = l + Rgb{0.25, 0.20, 0.12} * pool(x, y, 309, 190, 320, 60);
        }
        // Corners fall away into the dark.
        const double vx = (x - 309) / 380.0;
        const double vy = (y - 250) / 300.0;
        const double vignette = std::clamp(1.0 - 0.55 * (vx * vx + vy * vy), 0.55, 1.0);
        return l * vignette;
    }
    l = {0.74, 0.72, 0.70};
    // Afternoon sun through a window off to the left: its panes lie slanted on the wall and
    // across the baize, divided by the shadows of the glazing bars.
    const double sun = onTable ? WindowLight(x, y, {40, 222}, {210, -14}, {100, 128})
                               : WindowLight(x, y, {14, 26}, {150, 0}, {34, 104});
    l = l + Rgb{0.52, 0.42, 0.26} * sun;
    if (onTable) l = l + Rgb{0.22, 0.22, 0.20} * pool(x, y, 309, 300, 300, 160);
    l = l + Rgb{0.22, 0.12, 0.04} * pool(x, y, fx, fy + 30, 40, 28);
    const double vx = (x - 309) / 420.0;
    const double vy = (y - 230) / 340.0;
    return l * std::clamp(1.0 - 0.35 * (vx * vx + vy * vy), 0.7, 1.0);
}

void PaintPendantLamp(QPainter& p, RoomLight light) {
    const double cx = kSceneWidth / 2.0;
    const bool lit = light == RoomLight::kLamplight;
    // The rod disappears into the ceiling above the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 24));
    p.drawRect(QRectF(cx - 1.5, 0, 3, 4));
    QPainterPath shade;
    shade.moveTo(cx - 30, 2);
    shade.cubicTo(cx - 50, 4, cx - 66, 14, cx - 72, 25);
    shade.lineTo(cx + 72, 25);
    shade.cubicTo(cx + 66, 14, cx + 50, 4, cx + 30, 2);
    shade.closeSubpath();
    QLinearGradient glass(cx - 72, 0, cx + 72, 0);
    if (lit) {
        glass.setColorAt(0, QColor(14, 70, 36));
        glass.setColorAt(0.35, QColor(40, 150, 78));
        glass.setColorAt(0.5, QColor(110, 210, 130));
        glass.setColorAt(0.7, QColor(34, 132, 66));
        glass.setColorAt(1, QColor(12, 60, 30));
    } else {
        glass.setColorAt(0, QColor(10, 46, 24));
        glass.setColorAt(0.3, QColor(22, 88, 46));
        glass.setColorAt(0.42, QColor(150, 200, 160));
        glass.setColorAt(0.5, QColor(30, 100, 54));
        glass.setColorAt(1, QColor(10, 42, 22));
    }
    p.setBrush(glass);
    p.drawPath(shade);
    // A brass cap and the rolled brass rim.
    QLinearGradient brass(cx - 72, 0, cx + 72, 0);
    brass.setColorAt(0, QColor(90, 60, 20));
    brass.setColorAt(0.45, QColor(244, 208, 128));
    brass.setColorAt(1, QColor(96, 64, 22));
    p.setBrush(brass);
    p.drawRoundedRect(QRectF(cx - 30, 0, 60, 4), 2, 2);
    p.drawRoundedRect(QRectF(cx - 74, 24, 148, 4), 2, 2);
    // The underside: the glow of the bulbs seen from below the rim.
    QRadialGradient under(QPointF(cx, 29), 70);
    if (lit) {
        under.setColorAt(0, QColor(255, 250, 226));
        under.setColorAt(0.6, QColor(255, 226, 160));
        under.setColorAt(1, QColor(230, 170, 90));
    } else {
        under.setColorAt(0, QColor(150, 140, 120));
        under.setColorAt(1, QColor(90, 80, 64));
    }
    p.setBrush(under);
    p.drawEllipse(QRectF(cx - 70, 27, 140, 5));
}

void PaintSconce(QPainter& p, double cx, RoomLight light) {
    const bool lit = light == RoomLight::kLamplight;
    if (lit) {
        QRadialGradient glow(QPointF(cx, 12), 26);
        glow.setColorAt(0, QColor(255, 220, 150, 150));
        glow.setColorAt(1, QColor(255, 200, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(cx, 12), 26, 26);
    }
    QLinearGradient brass(cx - 9, 0, cx + 9, 0);
    brass.setColorAt(0, QColor(96, 64, 22));
    brass.setColorAt(0.45, QColor(236, 200, 120));
    brass.setColorAt(1, QColor(90, 60, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(brass);
    // Back plate, arm and drip pan.
    p.drawRoundedRect(QRectF(cx - 3, 17, 6, 13), 2, 2);
    QPainterPath arm;
    arm.moveTo(cx - 1.2, 26);
    arm.cubicTo(cx - 1.2, 22, cx - 1.2, 22, cx - 1.2, 20);
    arm.lineTo(cx + 1.2, 20);
    arm.lineTo(cx + 1.2, 26);
    p.drawPath(arm);
    p.drawEllipse(QRectF(cx - 8, 18, 16, 4));
    // Candle and flame.
    p.setBrush(QColor(246, 238, 220));
    p.drawRect(QRectF(cx - 2.5, 8, 5, 11));
    if (lit) {
        QPainterPath flame;
        flame.moveTo(cx, 0.5);
        flame.cubicTo(cx + 2.6, 4, cx + 2.4, 7, cx, 8);
        flame.cubicTo(cx - 2.4, 7, cx - 2.6, 4, cx, 0.5);
        p.setBrush(QColor(255, 214, 120));
        p.drawPath(flame);
        p.setBrush(QColor(255, 250, 230));
        p.drawEllipse(QRectF(cx - 1, 4.5, 2, 3));
    } else {
        p.setPen(QPen(QColor(40, 30, 20), 0.8));
        p.drawLine(QPointF(cx, 8), QPointF(cx, 6));
    }
}

}  // namespace

QImage DrawRoom(RoomLight light, const RoomItems& items) {
    QImage albedo(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    const std::vector<unsigned char> felt = Coverage(TableOutline(0, 8));
    const std::vector<unsigned char> table = Coverage(TableOutline(kRailWidth, 16));
    const auto mix = [](const QColor& a, const QColor& b, double t) {
        return qRgb(static_cast<int>(a.red() + (b.red() - a.red()) * t + 0.5),
                    static_cast<int>(a.green() + (b.green() - a.green()) * t + 0.5),
                    static_cast<int>(a.blue() + (b.blue() - a.blue()) * t + 0.5));
    };
    for (int y = 0; y < kSceneHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(albedo.scanLine(y));
        for (int x = 0; x < kSceneWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kSceneWidth + x;
            const double onTable = table[i] / 255.0;
            const double onFelt = felt[i] / 255.0;
            QColor c = onTable < 1 ? WallAlbedo(x, y) : QColor();
            if (onTable > 0) {
                const QColor top = onFelt >= 1 ? FeltAlbedo(x, y)
                                   : onFelt <= 0
                                       ? RailAlbedo(x, y)
                                       : QColor(mix(RailAlbedo(x, y), FeltAlbedo(x, y), onFelt));
                c = onTable >= 1 ? top : QColor(mix(c, top, onTable));
            }
            row[x] = c.rgb();
        }
    }
    {
        // The deck lies on the baize before the light falls on the scene.
        QPainter p(&albedo);
        p.drawImage(items.deckAt, items.deck);
    }

    QImage scene(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    for (int y = 0; y < kSceneHeight; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(albedo.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(scene.scanLine(y));
        for (int x = 0; x < kSceneWidth; ++x) {
            const double t = table[static_cast<std::size_t>(y) * kSceneWidth + x] / 255.0;
            const Rgb l = LightAt(light, x + 0.5, y + 0.5, true, items) * t +
                          LightAt(light, x + 0.5, y + 0.5, false, items) * (1 - t);
            const auto ch = [](int v, double k) {
                return std::clamp(static_cast<int>(v * k + 0.5), 0, 255);
            };
            dst[x] = qRgb(ch(qRed(src[x]), l.r), ch(qGreen(src[x]), l.g), ch(qBlue(src[x]), l.b));
        }
    }

    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);
    PaintSconce(p, 96, light);
    PaintSconce(p, 522, light);
    PaintPendantLamp(p, light);
    return scene;
}

}  // namespace pallow::locgen
