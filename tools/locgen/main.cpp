// locgen: draws the Oak Parlour location — its room in each light, the sprite sheet and its
// mask — checks its layout against the resource script, and writes the pictures and the
// script to compile: the given one with the rectangles that follow from the art added.
//
//   locgen --script Location.rc --fonts DIR --out DIR [--preview DIR]
//
// Exits with 1 and a message on any problem, so a broken layout stops the build.

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artkit/BmpFile.h"
#include "tools/locgen/CandleArt.h"
#include "tools/locgen/LayoutCheck.h"
#include "tools/locgen/LocationScript.h"
#include "tools/locgen/LocationSprites.h"
#include "tools/locgen/Preview.h"
#include "tools/locgen/RoomArt.h"
#include "tools/locgen/SceneLayout.h"
#include "tools/locgen/SpriteIds.h"

namespace pallow::locgen {
namespace {

struct Options {
    std::string script;
    std::string fonts;
    std::string out;
    std::string preview;
};

Options ParseOptions(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("option " + a.toStdString() + " needs a value");
        const std::string value = args[++i].toStdString();
        if (a == "--script")
            o.script = value;
        else if (a == "--fonts")
            o.fonts = value;
        else if (a == "--out")
            o.out = value;
        else if (a == "--preview")
            o.preview = value;
        else
            throw std::runtime_error("unknown option " + a.toStdString());
    }
    if (o.script.empty() || o.fonts.empty() || o.out.empty()) {
        throw std::runtime_error(
            "usage: locgen --script FILE.rc --fonts DIR --out DIR [--preview DIR]");
    }
    return o;
}

QFont LoadFont(const std::string& file) {
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw std::runtime_error("cannot load the font " + file);
    QFont font(families.front());
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Each view, in order from 151: its light. The background is the first of them.
const std::vector<RoomLight> kViews = {RoomLight::kLamplight, RoomLight::kAfternoon};

void WriteTextFile(const std::string& text, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path);
}

void SavePng(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error("cannot write " + path);
}

QImage MaskAsImage(const artkit::IndexedImage& mask) {
    QImage image(mask.width, mask.height, QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height; ++y) {
        std::copy_n(mask.pixels.data() + static_cast<std::size_t>(y) * mask.width, mask.width,
                    image.scanLine(y));
    }
    return image;
}

int Run(const Options& o) {
    QFont bold = LoadFont(o.fonts + "/DejaVuSans-Bold.ttf");
    bold.setBold(true);

    const std::map<int, std::string> script = ReadStringTable(o.script);
    LocationSprites sprites = BuildSprites(bold);

    // The generated rectangles go into the script's companion; the script itself must not
    // give them as well, and together they must give everything the program reads.
    const SceneLayout layout(CheckLayout(script, sprites.rects, static_cast<int>(kViews.size())));

    const QImage sheet = sprites.sheet.Colour();
    const artkit::IndexedImage mask = sprites.sheet.Mask();
    RoomItems items;
    items.deck = sprites.sheet.ImageOf(kDeckSprite);
    const Rect deck = layout.Deck();
    items.deckAt = QPoint(deck.left, deck.top);
    const Rect ambient = layout.Ambient();
    items.ambient = QRect(ambient.left, ambient.top, ambient.Width(), ambient.Height());
    items.flame = QPoint(ambient.left, ambient.top) + ChamberstickFlame().toPoint();

    std::vector<QImage> views;
    for (RoomLight light : kViews) views.push_back(DrawRoom(light, items));

    artkit::WriteBmp24(views.front(), o.out + "/background.bmp");
    for (std::size_t v = 0; v < views.size(); ++v) {
        artkit::WriteBmp24(views[v], o.out + "/view" + std::to_string(kFirstView + v) + ".bmp");
    }
    artkit::WriteBmp24(sheet, o.out + "/sprites.bmp");
    artkit::WriteBmp8(mask, o.out + "/mask.bmp");

    // The script to compile: the location's own, with the generated rectangles after it.
    std::map<int, std::string> generated;
    for (const auto& [id, r] : sprites.rects) generated[id] = FormatLocationRect(r);
    const std::string whole =
        ReadScriptText(o.script) + "\n" +
        StringTableText(
            generated,
            "Added by locgen: where each sprite lies in the sheet, and the offsets of the glyphs\n"
            "on the card faces and of the counts on the piles, which follow from the art.");
    WriteTextFile(whole, o.out + "/Location.rc");

    if (!o.preview.empty()) {
        // The banner is written in the program's plain face; the bold one stands in without it.
        const std::string plain = o.fonts + "/DejaVuSans.ttf";
        QFont banner = QFileInfo::exists(QString::fromStdString(plain)) ? LoadFont(plain) : bold;
        banner.setBold(false);
        banner.setPixelSize(11);
        SavePng(sheet, o.preview + "/sheet.png");
        SavePng(MaskAsImage(mask), o.preview + "/mask.png");
        for (std::size_t v = 0; v < views.size(); ++v) {
            const std::string id = std::to_string(kFirstView + v);
            SavePng(views[v], o.preview + "/view" + id + ".png");
            SavePng(ComposePreview(views[v], sheet, mask, layout, banner, false),
                    o.preview + "/table" + id + ".png");
            SavePng(ComposePreview(views[v], sheet, mask, layout, banner, true),
                    o.preview + "/table" + id + "-areas.png");
        }
    }
    return 0;
}

}  // namespace
}  // namespace pallow::locgen

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    try {
        return pallow::locgen::Run(pallow::locgen::ParseOptions(app.arguments()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "locgen: %s\n", e.what());
        return 1;
    }
}
