#include "table/scene/PanelText.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <stdexcept>

#include "table/windows/GuiApplication.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {

namespace {

QFont LoadFont(ProgramFont face, const char* file, int pixels, bool bold) {
    EnsureGuiApplication("panel text");
    const QString family = ProgramFontFamily(face);
    if (family.isEmpty())
        throw std::runtime_error(std::string("the program's font ") + file + " is missing");
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

const QFont& PanelFont(PanelFace face) {
    static const QFont plain =
        LoadFont(ProgramFont::kSans, "DejaVuSans.ttf", kPlainFacePixels, false);
    static const QFont bold =
        LoadFont(ProgramFont::kSansBold, "DejaVuSans-Bold.ttf", kBoldFacePixels, true);
    return face == PanelFace::kBold ? bold : plain;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int PanelTextWidth(std::string_view text, PanelFace face) {
    return QFontMetrics(PanelFont(face)).horizontalAdvance(ToQString(text));
}

void DrawPanelText(LocationScene& scene, std::string_view text, int x, int y, Rgb color,
                   PanelFace face) {
    const QFont& font = PanelFont(face);
    const QFontMetrics metrics(font);
    const QString string = ToQString(text);
    // Room for glyphs that reach past their advance (italic overhangs, a bold face's edges).
    const int pad = 2;
    const int width = metrics.horizontalAdvance(string) + 2 * pad;
    const int height = metrics.height();
    if (string.isEmpty() || width <= 0 || height <= 0) return;

    QImage coverage(width, height, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 255));
        painter.drawText(QPoint(pad, metrics.ascent()), string);
    }
    Picture24& target = scene.BackBuffer;
    const Rect clip = scene.ClipBox();
    const int left = x - pad;
    for (int row = 0; row < height; ++row) {
        const int ty = y + row;
        if (ty < clip.top || ty >= clip.bottom) continue;
        const uchar* line = coverage.constScanLine(row);
        std::uint8_t* out = target.Row(ty);
        for (int column = 0; column < width; ++column) {
            const int tx = left + column;
            if (tx < clip.left || tx >= clip.right || line[column] == 0) continue;
            // Coverage a lays the colour on like a mask entry of opacity 255 - a.
            const auto opacity = static_cast<std::uint8_t>(255 - line[column]);
            std::uint8_t* pixel = out + static_cast<std::size_t>(tx) * 3;
            pixel[0] = BlendChannel(pixel[0], color.blue, opacity);
            pixel[1] = BlendChannel(pixel[1], color.green, opacity);
            pixel[2] = BlendChannel(pixel[2], color.red, opacity);
        }
    }
}

}  // namespace pallow
