/*
 * Keeps a copy of the scene's pixels and paints it, either one to one or scaled and centred on
 * black. Presenting changes the copy and only schedules a paint; paintEvent later draws from the
 * copy, so the scene's buffer isn't needed then. Scale and Offset define the full-screen mapping,
 * and painting and both point conversions share them, so points match what is drawn.
 */
#include "app/TableWidget.h"

#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pallow {

TableWidget::TableWidget(QWidget* parent) : QWidget(parent) {
    // Qt skips erasing the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TableWidget::PresentSceneRect(const Picture24& backBuffer, const Rect& r) {
    if (backBuffer.IsEmpty()) return;
    // A buffer of another size starts a fresh black image, so the rows compared below have equal
    // widths.
    if (image_.width() != backBuffer.Width() || image_.height() != backBuffer.Height()) {
        image_ = QImage(backBuffer.Width(), backBuffer.Height(), QImage::Format_BGR888);
        image_.fill(Qt::black);
    }
    const Rect clipped = IntersectRects(r, backBuffer.Bounds());
    if (clipped.IsEmpty()) return;
    const std::size_t bytes = static_cast<std::size_t>(clipped.Width()) * 3;
    const std::size_t left = static_cast<std::size_t>(clipped.left) * 3;
    // Pixels the window shows already are not painted again.
    bool changed = false;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const std::uint8_t* drawn = backBuffer.Row(y) + left;
        if (std::memcmp(image_.constScanLine(y) + left, drawn, bytes) == 0) continue;
        std::memcpy(image_.scanLine(y) + left, drawn, bytes);
        changed = true;
    }
    if (!changed) return;
    // Once scaled, a scene rectangle is no longer a widget rectangle, so the whole widget is
    // repainted.
    if (mode_) {
        update();
        return;
    }
    update(clipped.left, clipped.top, clipped.Width(), clipped.Height());
}

void TableWidget::ShowPicture(const Picture24& picture) {
    if (picture.IsEmpty()) return;
    PresentSceneRect(picture, picture.Bounds());
    // repaint draws before it returns, where update would wait for the event loop.
    repaint();
}

int TableWidget::ClientWidth() const { return naturalWidth_ > 0 ? naturalWidth_ : width(); }

void TableWidget::SetClientWidth(int width) {
    if (width <= 0) return;
    // Kept in full screen too, where ClientWidth still answers with it.
    naturalWidth_ = width;
    // Full screen the window keeps the screen; the width applies when it is back.
    if (mode_) return;
    setFixedWidth(width);
    if (QWidget* top = window()) top->setFixedWidth(width);
}

void TableWidget::SetDisplayMode(std::optional<DisplaySize> mode) {
    mode_ = mode;
    update();
}

// A mode of 800 by 600 on a 1920 by 1080 screen gives min(2.4, 1.8) = 1.8.
double TableWidget::Scale() const {
    if (!mode_ || mode_->width <= 0 || mode_->height <= 0) return 1.0;
    // The table as large as it would be on a screen of the mode's size filling this one.
    const QScreen* screen = this->screen();
    const QSize real = screen != nullptr ? screen->size() : size();
    const double scale = std::min(static_cast<double>(real.width()) / mode_->width,
                                  static_cast<double>(real.height()) / mode_->height);
    // Never larger than the widget can hold.
    if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0) return scale;
    return std::min({scale, static_cast<double>(width()) / image_.width(),
                     static_cast<double>(height()) / image_.height()});
}

// Splits the space left over evenly: a 640 by 480 image at 1.8 is 1152 by 864, so a 1920 by 1080
// widget gets 384 and 108.
QPoint TableWidget::Offset() const {
    if (!mode_ || image_.isNull()) return {0, 0};
    const double scale = Scale();
    return {static_cast<int>((width() - image_.width() * scale) / 2),
            static_cast<int>((height() - image_.height() * scale) / 2)};
}

QPoint TableWidget::ToScene(QPoint widgetPoint) const {
    if (!mode_) return widgetPoint;
    const double scale = Scale();
    const QPoint p = widgetPoint - Offset();
    // Rounding down keeps a point just left of the table outside it: -1 / 1.8 gives -1, where
    // truncation would give 0.
    return {static_cast<int>(std::floor(p.x() / scale)),
            static_cast<int>(std::floor(p.y() / scale))};
}

QPoint TableWidget::SceneToScreen(QPoint scenePoint) const {
    if (!mode_) return mapToGlobal(scenePoint);
    const double scale = Scale();
    return mapToGlobal(Offset() + QPoint(static_cast<int>(scenePoint.x() * scale),
                                         static_cast<int>(scenePoint.y() * scale)));
}

void TableWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        if (mode_) {
            const double scale = Scale();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRectF(Offset(), QSizeF(image_.width() * scale, image_.height() * scale)), image_);
        } else {
            painter.drawImage(QPoint(0, 0), image_);
        }
    }
    (void)event;
}

}  // namespace pallow
