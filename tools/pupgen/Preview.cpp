/*
 * Composes check pictures of a puppet from its finished layers: a sheet with every view in nine
 * states beside the thumbnail, and one state of all views placed on a scene. Both go through the
 * same state drawing, which puts a base down and one changed part over it, or a whole pose
 * instead. Layer positions are scene coordinates, shifted so that a chosen scene point lands on a
 * chosen picture point. Pixels are mixed directly in 32-bit rows, so the target must be a 32-bit
 * image.
 */
#include "tools/pupgen/Preview.h"

#include <QPainter>

namespace pallow::pupgen {
namespace {

// The table's blend: mask index m gives the palette grey p = m; the target moves toward the
// source by (255 - p) / 255, and 255 leaves it alone.
void Blend(QImage& target, const Layer& layer, const Rect& cell, int atX, int atY) {
    for (int y = cell.top; y < cell.bottom; ++y) {
        const int ty = atY + y - cell.top;
        // Rows and columns outside the target are skipped, so a layer may hang over the picture's
        // edge.
        if (ty < 0 || ty >= target.height()) continue;
        QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(ty));
        for (int x = cell.left; x < cell.right; ++x) {
            const int tx = atX + x - cell.left;
            if (tx < 0 || tx >= target.width()) continue;
            const int m = layer.mask.At(x, y);
            if (m == 255) continue;
            const QRgb s = layer.colour.palette[layer.colour.At(x, y)];
            const QRgb t = row[tx];
            // Mask 0 copies the source. With mask 55, k is 200 / 255, about 0.78, and a channel
            // going from 100 toward 200 ends at 178, the fraction being cut off.
            const double k = (255 - m) / 255.0;
            auto mix = [k](int tc, int sc) { return static_cast<int>(tc + (sc - tc) * k); };
            row[tx] =
                qRgb(mix(qRed(t), qRed(s)), mix(qGreen(t), qGreen(s)), mix(qBlue(t), qBlue(s)));
        }
    }
}

Rect Whole(const artkit::IndexedImage& image) { return {0, 0, image.width, image.height}; }

// Draws a view in one state at `origin`, which stands for the scene point `sceneOrigin`.
void DrawState(QImage& target, const ViewArt& v, int state, QPoint origin, QPoint sceneOrigin) {
    // With origin (6, 6) and scene point (100, 50), a place at (120, 80) is drawn at (26, 36).
    auto at = [&](const Rect& place) {
        return QPoint(origin.x() + place.left - sceneOrigin.x(),
                      origin.y() + place.top - sceneOrigin.y());
    };
    auto layer = [&](const Layer& l, const Rect& cell, const Rect& place) {
        const QPoint p = at(place);
        Blend(target, l, cell, p.x(), p.y());
    };
    // Poses replace the base rather than lying over it, so they return before it is drawn.
    if (state == 7 || state == 8) {
        const Layer& pose = state == 7 ? v.pose1 : v.pose2;
        layer(pose, Whole(pose.colour), v.pose);
        return;
    }
    layer(v.baseLayer, Whole(v.baseLayer.colour), v.base);
    switch (state) {
        // States 1 to 6 each change one part: eyes closed, eyes looking, two mouth cells, two
        // expression cells. State 0 falls to the default and shows the bare base.
        case 1:
            layer(v.eyesClosed, Whole(v.eyesClosed.colour), v.eyes);
            break;
        case 2:
            layer(v.eyesLooking, Whole(v.eyesLooking.colour), v.eyes);
            break;
        case 3:
            layer(v.mouthStrip, v.mouthCells[0], v.mouth);
            break;
        case 4: {
            // Drawn at the size of the first cell, as the table does.
            Rect c = v.mouthCells[1];
            c.right = c.left + v.mouthCells[0].Width();
            c.bottom = c.top + v.mouthCells[0].Height();
            layer(v.mouthStrip, c, v.mouth);
            break;
        }
        case 5:
            // Expression cells 1 and 2 serve states 5 and 6; cell 0 isn't drawn here.
            layer(v.expressionStrip, v.expressionCells[1], v.expression);
            break;
        case 6:
            layer(v.expressionStrip, v.expressionCells[2], v.expression);
            break;
        default:
            break;
    }
}

Rect CanvasOf(const ViewArt& v) {
    // The union of base and pose, as a pose may reach beyond the base. Every state of a view then
    // shares one canvas and its figure stays in the same spot across the row.
    return {std::min(v.base.left, v.pose.left), std::min(v.base.top, v.pose.top),
            std::max(v.base.right, v.pose.right), std::max(v.base.bottom, v.pose.bottom)};
}

}  // namespace

QImage ComposeStates(const std::array<ViewArt, 3>& views, const QImage& thumbnail) {
    constexpr int kStates = 9;
    constexpr int kGap = 6;
    int cellW = 0;
    std::array<int, 3> heights{};
    for (int i = 0; i < 3; ++i) {
        const Rect c = CanvasOf(views[i]);
        // Columns take the width of the widest view so that states line up between rows, while
        // each row keeps its own height.
        cellW = std::max(cellW, c.Width());
        heights[i] = c.Height();
    }
    // Nine state columns plus one for the thumbnail. With cells 200 wide this is 6 + 10 * 206 =
    // 2066, and the thumbnail starts at 6 + 9 * 206 = 1860.
    const int width = kGap + (kStates + 1) * (cellW + kGap);
    const int height = kGap + heights[0] + heights[1] + heights[2] + 3 * kGap;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(70, 60, 52));
    int y = kGap;
    for (int i = 0; i < 3; ++i) {
        const Rect c = CanvasOf(views[i]);
        for (int s = 0; s < kStates; ++s) {
            const QPoint origin(kGap + s * (cellW + kGap), y);
            {
                // The inner scope ends this painter before DrawState writes to the same image
                // through scanLine.
                QPainter p(&image);
                // Felt where the table is, wood above it.
                p.fillRect(QRect(origin, QSize(c.Width(), c.Height())), QColor(112, 84, 58));
                // Felt begins at scene y 190. A canvas with its top at 150 gets 40 rows of wood
                // first; one starting at 190 or lower is felt throughout, and one ending above 190
                // gets a felt height of 0.
                const int felt = std::max(0, 190 - c.top);
                p.fillRect(QRect(origin + QPoint(0, felt),
                                 QSize(c.Width(), std::max(0, c.Height() - felt))),
                           QColor(40, 110, 60));
            }
            DrawState(image, views[i], s, origin, QPoint(c.left, c.top));
        }
        y += heights[i] + kGap;
    }
    QPainter p(&image);
    p.drawImage(QPoint(kGap + kStates * (cellW + kGap), kGap), thumbnail);
    return image;
}

QImage ComposeOnScene(const std::array<ViewArt, 3>& views, const QImage& scene, int state) {
    // Gives Blend the 32-bit rows it writes and leaves the caller's scene unchanged. Both points
    // passed below are (0, 0), so layer places are used as scene pixels directly.
    QImage image = scene.convertToFormat(QImage::Format_RGB32);
    // The table's stacking: across first, then the two sides over it.
    for (int i : {1, 0, 2}) DrawState(image, views[i], state, QPoint(0, 0), QPoint(0, 0));
    return image;
}

}  // namespace pallow::pupgen
