/*
 * Paints a round smiling or crying face into an opaque image, back to front: grey ground, shaded
 * disc, eyes, mouth and, when sad, a tear. The features are placed from the disc's centre, so they
 * sink with it.
 */
#include "tools/panelgen/ChatButtonArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace pallow::panelgen {

QImage DrawChatButton(bool happy, bool pressed) {
    QImage image(kChatButtonSize, kChatButtonSize, QImage::Format_RGB32);
    // The light grey of a window's buttons, so the picture sits on the button it is drawn on.
    image.fill(QColor(239, 239, 239));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Held down, the face sinks by a pixel and its light comes from below.
    const double sink = pressed ? 1.0 : 0.0;
    // The side is 26 - 5 = 21: the disc spans 2 to 23 when up and 3 to 24 when pressed, leaving
    // room for its outline.
    const QRectF disc(2 + sink, 2 + sink, kChatButtonSize - 4 - 1, kChatButtonSize - 4 - 1);
    QRadialGradient g(disc.center() + QPointF(-4, pressed ? 4 : -4), disc.width() * 0.75);
    g.setColorAt(0, pressed ? QColor(236, 196, 92) : QColor(255, 236, 140));
    g.setColorAt(1, pressed ? QColor(170, 120, 30) : QColor(212, 160, 48));
    p.setPen(QPen(QColor(110, 72, 20), 1.3));
    p.setBrush(g);
    p.drawEllipse(disc);

    const QColor ink(70, 40, 14);
    const QPointF c = disc.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(c + QPointF(-4, -3), 1.7, 2.2);
    p.drawEllipse(c + QPointF(4, -3), 1.7, 2.2);
    QPainterPath mouth;
    if (happy) {
        // y grows downwards, and the curve goes only halfway to its control point: (2.5 + 9) / 2
        // puts the smile's lowest point 5.75 below the centre.
        mouth.moveTo(c + QPointF(-6, 2.5));
        mouth.quadTo(c + QPointF(0, 9), c + QPointF(6, 2.5));
    } else {
        mouth.moveTo(c + QPointF(-5.5, 7));
        mouth.quadTo(c + QPointF(0, 1.5), c + QPointF(5.5, 7));
    }
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The brush still holds the eyes' ink and would fill the open curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    if (!happy) {
        // A tear.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 150, 230));
        QPainterPath tear;
        const QPointF t = c + QPointF(5.5, 0);
        tear.moveTo(t + QPointF(0, -2));
        tear.quadTo(t + QPointF(2.2, 1.5), t + QPointF(0, 2.6));
        tear.quadTo(t + QPointF(-2.2, 1.5), t + QPointF(0, -2));
        p.drawPath(tear);
    }
    return image;
}

}  // namespace pallow::panelgen
