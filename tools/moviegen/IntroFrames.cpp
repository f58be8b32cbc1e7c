/*
 * Draws a frame of the opening movie from its number alone. The constructor paints the backdrop
 * and the card once; Frame copies the backdrop, turns k into seconds and paints halo, card, glints
 * and name over it in that order, so later layers cover earlier ones. Frame changes no member, so
 * frames can be drawn in any order.
 */
#include "tools/moviegen/IntroFrames.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "tools/panelgen/HiddenPictureArt.h"

namespace pallow::moviegen {

namespace {

constexpr double kCardScale = 2.4;  // 576 x 384
const QPointF kCardCentre(kIntroWidth / 2.0, 212);

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// 0 before `from`, 1 after `to`, eased between.
double Ease(double t, double from, double to) {
    // Needs from < to. A quarter of the way along gives 0.0625 * 2.5 = 0.156 and halfway gives
    // 0.5, so motion starts and stops gently.
    const double p = Clamp01((t - from) / (to - from));
    return p * p * (3 - 2 * p);
}

// A four-pointed gold star of the given radius, brightest at its heart.
void DrawGlint(QPainter& p, QPointF c, double radius, double alpha) {
    if (radius <= 0 || alpha <= 0) return;
    QRadialGradient glow(c, radius);
    glow.setColorAt(0.0, QColor(255, 246, 210, static_cast<int>(230 * alpha)));
    glow.setColorAt(0.3, QColor(255, 214, 120, static_cast<int>(110 * alpha)));
    glow.setColorAt(1.0, QColor(255, 200, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, radius, radius);
    QPainterPath star;
    const double w = radius * 0.12;
    star.moveTo(c.x(), c.y() - radius);
    // The control points lie close to the centre, 0.12 of the radius along each axis, which pulls
    // the sides inwards and leaves thin points.
    star.quadTo(c.x() + w, c.y() - w, c.x() + radius, c.y());
    star.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + radius);
    star.quadTo(c.x() - w, c.y() + w, c.x() - radius, c.y());
    star.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - radius);
    p.setBrush(QColor(255, 250, 228, static_cast<int>(240 * alpha)));
    p.drawPath(star);
}

// The card with a band of light across it at `along` (0 left of the card .. 1 right of it),
// only where the card itself is.
QImage Gleam(const QImage& card, double along) {
    QImage lit = card.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&lit);
    // SourceAtop keeps the card's own alpha, so no light falls on its transparent parts.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // The band lies along lines of constant x + y. For a card of 576 x 384 this start runs from
    // -384 to 960 and the band covers the next 384 of that sum, so the light begins just off the
    // top left corner and ends just past the bottom right one.
    const double x = -card.height() + along * (card.width() + 2.0 * card.height());
    QLinearGradient band(QPointF(x, 0), QPointF(x + card.height() * 0.5, card.height() * 0.5));
    band.setColorAt(0.0, QColor(255, 240, 200, 0));
    band.setColorAt(0.5, QColor(255, 244, 214, 150));
    band.setColorAt(1.0, QColor(255, 240, 200, 0));
    p.fillRect(lit.rect(), band);
    p.end();
    return lit;
}

}  // namespace

IntroFrames::IntroFrames(const panelgen::PanelFonts& fonts)
    : backdrop_(kIntroWidth, kIntroHeight, QImage::Format_RGB32),
      card_(panelgen::DrawHiddenPicture(fonts, kCardScale)),
      fonts_(fonts) {
    QPainter p(&backdrop_);
    // The radius is 448, while the farthest corner is about 417 from the centre, so the gradient
    // still darkens all the way into the corners.
    QRadialGradient navy(kCardCentre, kIntroWidth * 0.7);
    navy.setColorAt(0.0, QColor(30, 44, 96));
    navy.setColorAt(1.0, QColor(6, 10, 28));
    p.fillRect(backdrop_.rect(), navy);
}

QImage IntroFrames::Frame(int k) const {
    const double t = static_cast<double>(k) / kIntroFramesPerSecond;
    QImage frame = backdrop_.copy();
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The warm halo behind the settled card.
    const double halo = Ease(t, 2.8, 4.4);
    if (halo > 0) {
        QRadialGradient warm(kCardCentre, 330);
        warm.setColorAt(0.0, QColor(255, 206, 110, static_cast<int>(90 * halo)));
        warm.setColorAt(1.0, QColor(255, 206, 110, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(warm);
        p.drawEllipse(kCardCentre, 330, 330);
    }

    // The card rises out of the dark, turning straight as it settles.
    const double rise = Ease(t, 0.0, kIntroCardSettles);
    // At 0.8 s rise is 0.5, so the scale is 0.3 + 0.7 * 0.875 = 0.9125 and the tilt is -2.5
    // degrees; the growth runs a little ahead of the straightening.
    const double scale = 0.3 + 0.7 * (1 - std::pow(1 - rise, 3));
    // The matching restore drops the transform and the opacity, which would otherwise carry over
    // to the glints and the name.
    p.save();
    p.translate(kCardCentre);
    p.rotate(-10.0 * (1 - rise) * (1 - rise));
    p.scale(scale, scale);
    p.setOpacity(0.15 + 0.85 * Ease(t, 0.0, 1.0));
    const double gleam = (t - 1.8) / 1.2;
    // The light crosses between 1.8 and 3.0 s. Both branches yield a temporary QImage whose life
    // the reference extends; for card_ that copy only shares the pixels.
    const QImage& card = gleam > 0 && gleam < 1 ? Gleam(card_, gleam) : card_;
    p.drawImage(QPointF(-card.width() / 2.0, -card.height() / 2.0), card);
    p.restore();

    // Glints at the card's corners, one after the other.
    const double halfW = card_.width() / 2.0 - 30;
    const double halfH = card_.height() / 2.0 - 30;
    const QPointF corners[] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    for (int i = 0; i < 4; ++i) {
        // The starts are 2.6, 2.95, 3.3 and 3.65 s, after the card has reached full size. Each
        // glint lasts 0.7 s, so one peaks just as the next begins.
        const double start = 2.6 + 0.35 * i;
        const double life = (t - start) / 0.7;
        if (life <= 0 || life >= 1) continue;
        const double bloom = std::sin(life * M_PI);
        DrawGlint(p, kCardCentre + corners[i], 26 * bloom, bloom);
    }

    // The maker's name comes up below the card.
    const double name = Ease(t, 3.2, 4.2);
    if (name > 0) {
        QFont font = fonts_.engraving;
        font.setPixelSize(18);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 7.0);
        p.setFont(font);
        p.setPen(QColor(236, 204, 120, static_cast<int>(255 * name)));
        p.drawText(QRectF(0, 420, kIntroWidth, 30), Qt::AlignCenter,
                   QStringLiteral("A  QUENBROOK  GAME"));
    }
    p.end();
    return frame;
}

}  // namespace pallow::moviegen
