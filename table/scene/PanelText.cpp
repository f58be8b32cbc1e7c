/*
 * Renders lines of panel text into glyph coverage with Qt and blends that coverage, in a given
 * colour, into the scene's back buffer. Text and face alone are the key of both caches, so the
 * same line drawn in another colour or place reuses its coverage. Measuring has a cache of its own
 * and renders nothing. Both paths go through one pair of fonts, loaded on first use, so measured
 * and drawn widths agree.
 */
#include "table/scene/PanelText.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "table/scene/RecentCache.h"
#include "table/windows/GuiApplication.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {

namespace {

// Sizes are in pixels, not points, so the text keeps its place on the panels whatever the screen's
// resolution. NoFontMerging keeps Qt from taking missing glyphs from other fonts.
QFont LoadFont(ProgramFont face, const char* file, int pixels, bool bold) {
    // The font database needs the application object, so this comes before the family lookup.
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

// The first call loads both faces, whichever is asked for. If a load throws, that static stays
// uninitialised and the next call tries again.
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

// A line's glyph coverage, one byte a pixel, its left edge `kPad` pixels before the text's.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};
// Room for glyphs that reach past their advance (italic overhangs, a bold face's edges).
constexpr int kPad = 2;

Coverage MakeCoverage(const QString& string, PanelFace face) {
    const QFont& font = PanelFont(face);
    const QFontMetrics metrics(font);
    Coverage coverage;
    coverage.width = metrics.horizontalAdvance(string) + 2 * kPad;
    coverage.height = metrics.height();
    // An empty text still has a width of 2 * kPad here, so it is tested by itself. The empty
    // result has height 0 and draws nothing.
    if (string.isEmpty() || coverage.width <= 0 || coverage.height <= 0) return {};

    QImage image(coverage.width, coverage.height, QImage::Format_Alpha8);
    image.fill(0);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 255));
        // Qt places text by its baseline; adding the ascent puts the line's top at row 0.
        painter.drawText(QPoint(kPad, metrics.ascent()), string);
    }
    const auto width = static_cast<std::size_t>(coverage.width);
    coverage.alpha.resize(width * static_cast<std::size_t>(coverage.height));
    // QImage pads its rows to four bytes: a width of 34 has rows 36 bytes apart, so each row is
    // copied separately into the packed array.
    for (int row = 0; row < coverage.height; ++row)
        std::copy_n(image.constScanLine(row), width,
                    coverage.alpha.data() + static_cast<std::size_t>(row) * width);
    return coverage;
}

using TextKey = std::pair<std::string, PanelFace>;

}  // namespace

int PanelTextWidth(std::string_view text, PanelFace face) {
    static RecentCache<TextKey, int, 32> widths;
    return widths.Get({std::string(text), face}, [&] {
        return QFontMetrics(PanelFont(face)).horizontalAdvance(ToQString(text));
    });
}

void DrawPanelText(LocationScene& scene, std::string_view text, int x, int y, Rgb color,
                   PanelFace face) {
    static RecentCache<TextKey, Coverage, 32> lines;
    const Coverage& coverage =
        lines.Get({std::string(text), face}, [&] { return MakeCoverage(ToQString(text), face); });
    Picture24& target = scene.BackBuffer;
    const Rect clip = scene.ClipBox();
    // With x = 100 the coverage starts at column 98 and the text's origin falls on 100.
    const int left = x - kPad;
    for (int row = 0; row < coverage.height; ++row) {
        const int ty = y + row;
        if (ty < clip.top || ty >= clip.bottom) continue;
        const std::uint8_t* line =
            coverage.alpha.data() + static_cast<std::size_t>(row) * coverage.width;
        std::uint8_t* out = target.Row(ty);
        for (int column = 0; column < coverage.width; ++column) {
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
