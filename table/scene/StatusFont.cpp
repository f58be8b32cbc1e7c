/*
 * Measures and draws one line of text with a single shared font, and turns the drawn Qt image into
 * a Picture24. Measuring and drawing both rely on that font's horizontal advance, so a picture
 * comes out as wide as StatusTextWidth reports for the same text. Widths and pictures are kept in
 * function-local caches shared by all callers, and the first call sets up the GUI application and
 * the font.
 */
#include "table/scene/StatusFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <stdexcept>
#include <string>
#include <tuple>

#include "table/scene/RecentCache.h"
#include "table/windows/GuiApplication.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {

namespace {

constexpr int kStatusFontPixels = 11;  // a line fits the banner's 15-pixel box

const QFont& StatusFont() {
    static const QFont font = [] {
        // Qt needs its application object before fonts are used, so this comes first. If the throw
        // below happens, the static stays uninitialised and the next call tries again.
        EnsureGuiApplication("table text");
        const QString family = ProgramFontFamily(ProgramFont::kSans);
        if (family.isEmpty())
            throw std::runtime_error("the program's font DejaVuSans.ttf is missing");
        QFont f(family);
        f.setPixelSize(kStatusFontPixels);
        f.setStyleStrategy(QFont::NoFontMerging);
        return f;
    }();
    return font;
}

}  // namespace

int StatusTextWidth(std::string_view text) {
    static RecentCache<std::string, int, 16> widths;
    return widths.Get(std::string(text), [&] {
        const QFontMetrics metrics(StatusFont());
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
}

int StatusTextHeight() { return QFontMetrics(StatusFont()).height(); }

namespace {

Picture24 Render(std::string_view text, Rgb background) {
    const QFont& font = StatusFont();
    const QFontMetrics metrics(font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int width = metrics.horizontalAdvance(string);
    const int height = metrics.height();
    // An empty text has no advance and ends here with an empty picture, since QPainter cannot
    // paint on an image without pixels.
    if (width <= 0 || height <= 0) return {};

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(background.red, background.green, background.blue));
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText takes the baseline, not the top, so the ascent as y puts the line's top at row
        // 0.
        painter.drawText(QPoint(0, metrics.ascent()), string);
    }
    Picture24 picture(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = picture.Row(y);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<std::uint8_t>(qBlue(line[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(line[x]));
            out[2] = static_cast<std::uint8_t>(qRed(line[x]));
        }
    }
    return picture;
}

}  // namespace

Picture24 RenderStatusText(std::string_view text, Rgb background) {
    using Key = std::tuple<std::string, std::uint8_t, std::uint8_t, std::uint8_t>;
    static RecentCache<Key, Picture24, 8> lines;
    // The key owns a copy of the text, as the caller's view may not outlive the call. The
    // background belongs in it because its colour is part of the pixels.
    const Key key{std::string(text), background.red, background.green, background.blue};
    return lines.Get(key, [&] { return Render(text, background); });
}

}  // namespace pallow
