/*
 * Draws a character as the colour and mask pictures that make up a custom puppet folder, and
 * writes them out as JPEG files. For each of three seats the figure is rendered in one state after
 * another over a canvas that spans the base and pose rectangles, and the layout's rectangles are
 * cut out of these renderings. The alpha of a rendering becomes a grey mask picture, since JPEG
 * carries no transparency. The right seat has no place of its own: it is the left one drawn over a
 * mirrored canvas and flipped. Drawing and writing meet only in the list of pictures.
 */
#include "tools/pupgen/CustomPuppet.h"

#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/LocationRect.h"
#include "platform/DibImage.h"
#include "platform/PictureFile.h"
#include "tools/pupgen/FigureArt.h"
#include "tools/pupgen/PuppetViews.h"

namespace pallow::pupgen {
namespace {

// Where the figure stands in each view: the scene point of the top of its head, its scale and
// its turn toward the table's centre. The heads sit under the layout's info hit rectangles, and
// the across view's mouth inside the layout's mouth place.
struct ViewPlace {
    // Added to the layout and picture ids of a view: 0 left, 2 across, and 4 for the right one.
    // Steps of two leave the odd id free for the mask, so the bases are 5000, 5002 and 5004 with
    // their masks at 5001, 5003 and 5005.
    int offset;
    QPointF head;
    double scale;
    double turn;
};
constexpr ViewPlace kLeftPlace{0, {108, 58}, 1.0, 0.55};
constexpr ViewPlace kAcrossPlace{2, {305.5, 52}, 0.6, 0.0};

// The figure in one state over the scene rectangle `canvas`, straight colours with alpha.
QImage Render(const Look& look, const ViewPlace& place, const Rect& canvas, int state,
              bool mirror) {
    // The canvas is mirrored before drawing and the finished image flipped after it, so the left
    // seat's head point and turn serve the right seat too.
    const Rect drawn = mirror ? Mirrored(canvas) : canvas;
    QImage image(drawn.Width(), drawn.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter has a block of its own because it must be finished with the image before the
        // conversion below.
        QPainter p(&image);
        FigureFrame frame;
        frame.origin = place.head - QPointF(drawn.left, drawn.top);
        frame.scale = place.scale;
        frame.turn = place.turn;
        // In figure units, because the drawing is scaled afterwards: a canvas that ends 120 pixels
        // below the head gives 200 at scale 0.6.
        frame.bottom = (drawn.bottom - place.head.y()) / place.scale;
        DrawFigure(p, look, StateOf(state), frame);
    }
    // Paste weighs the colours by alpha itself, so it needs them straight; premultiplied ones
    // would be weighed twice.
    image = image.convertToFormat(QImage::Format_ARGB32);
    return mirror ? image.mirrored(true, false) : image;
}

struct Cut {
    QImage colour;  // opaque
    QImage mask;    // grey: black where the figure is, white where it is not
};

// The part `from` (scene coordinates) of a rendering over `canvas`, pasted at `at` into the
// pictures `into`.
void Paste(const QImage& rendering, const Rect& canvas, const Rect& from, QPoint at, Cut& into,
           const std::string& what) {
    // This check also keeps the row pointers below inside the rendering. That `into` has room at
    // `at` is up to the caller, who sizes it from the same rectangles.
    if (!canvas.Contains(from)) {
        throw std::runtime_error(what + ": " + FormatLocationRect(from) + " leaves the drawing " +
                                 FormatLocationRect(canvas));
    }
    // The outline's colour under the transparent parts, so a JPEG's ringing at the figure's edge
    // stays dark.
    const QRgb under = qRgb(58, 40, 34);
    for (int y = from.top; y < from.bottom; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(rendering.constScanLine(y - canvas.top));
        auto* colour = reinterpret_cast<QRgb*>(into.colour.scanLine(at.y() + y - from.top));
        auto* mask = reinterpret_cast<QRgb*>(into.mask.scanLine(at.y() + y - from.top));
        for (int x = from.left; x < from.right; ++x) {
            const QRgb c = source[x - canvas.left];
            const int a = qAlpha(c);
            // The 127 rounds to the nearest value instead of down. For s = 200, u = 58 and a = 128
            // the sum is 32966, and (32966 + 127) / 255 gives 129.
            const auto mix = [a](int s, int u) { return (s * a + u * (255 - a) + 127) / 255; };
            const int tx = at.x() + x - from.left;
            colour[tx] = qRgb(mix(qRed(c), qRed(under)), mix(qGreen(c), qGreen(under)),
                              mix(qBlue(c), qBlue(under)));
            mask[tx] = qRgb(255 - a, 255 - a, 255 - a);
        }
    }
}

// Starts out as a picture without a figure, so parts of a strip that no cell covers stay masked
// out.
Cut Blank(int width, int height) {
    Cut cut{QImage(width, height, QImage::Format_RGB32),
            QImage(width, height, QImage::Format_RGB32)};
    cut.colour.fill(qRgb(58, 40, 34));
    cut.mask.fill(Qt::white);
    return cut;
}

Rect SizedAt(const Rect& place, const Rect& size) {
    return {place.left, place.top, place.left + size.Width(), place.top + size.Height()};
}

bool IsAllZero(const Rect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

void AddCut(std::vector<CustomPicture>& out, int id, const Cut& cut) {
    out.push_back({id, cut.colour});
    out.push_back({id + 1, cut.mask});
}

void DrawView(const Look& look, const CustomLayout& layout, int offset,
              std::vector<CustomPicture>& out) {
    const bool mirror = offset == 4;
    const ViewPlace& place = offset == 2 ? kAcrossPlace : kLeftPlace;
    const auto rect = [&](int id) { return layout.At(id + offset); };
    const std::string view = offset == 0 ? "left" : offset == 2 ? "across" : "right";
    const Rect base = rect(5000);
    const Rect pose = rect(5300);
    // Spans the pose as well as the base so that a raised arm is not cut off. A layer that reaches
    // outside it makes Paste throw.
    const Rect canvas = Union(base, pose);
    const auto render = [&](int s) { return Render(look, place, canvas, s, mirror); };

    // Pictures drawn whole at their places: the base, the two eye states and the two poses.
    const auto whole = [&](int s, const Rect& at, int id, const std::string& what) {
        Cut cut = Blank(at.Width(), at.Height());
        Paste(render(s), canvas, at, {0, 0}, cut, view + " " + what);
        AddCut(out, id + offset, cut);
    };
    whole(kBase, base, 5000, "base");
    whole(kLooking, rect(5200), 5200, "looking eyes");
    // An all-zero rectangle counts as not given, and the closed eyes then take the place of the
    // looking ones.
    const Rect closed = IsAllZero(rect(5210)) ? rect(5200) : rect(5210);
    whole(kClosed, closed, 5210, "closed eyes");
    whole(kPose1, pose, 5300, "pose 1");
    whole(kPose2, pose, 5310, "pose 2");

    // The strips: each frame cut at the layer's place in the size of its cell.
    const auto strip = [&](int id, const Rect& at, std::initializer_list<std::pair<int, int>> cells,
                           const std::string& what) {
        Rect bounds{0, 0, 0, 0};
        for (const auto& [cell, state] : cells) bounds = Union(bounds, rect(cell));
        Cut cut = Blank(bounds.Width(), bounds.Height());
        for (const auto& [cell, state] : cells) {
            const Rect c = rect(cell);
            // A cell's rectangle lies in the strip, while `at` lies in the scene: SizedAt takes
            // the corner from the scene and the size from the cell, and the cell's own corner says
            // where the cut is pasted.
            Paste(render(state), canvas, SizedAt(at, c), {c.left, c.top}, cut, view + " " + what);
        }
        AddCut(out, id + offset, cut);
    };
    strip(5100, rect(5100), {{6105, kPleased}, {6110, kDispleased}}, "expressions");
    strip(5400, rect(5400), {{6400, kHalf}, {6410, kWide}}, "mouths");
}

}  // namespace

const Rect& CustomLayout::At(int id) const {
    const auto it = rects.find(id);
    if (it == rects.end())
        throw std::runtime_error("the custom puppet layout has no rectangle " + std::to_string(id));
    return it->second;
}

// Each view adds five whole pictures and two strips, each with a mask, which makes 14; three views
// and the thumbnail, which has no mask, give 43.
std::vector<CustomPicture> DrawCustomPuppet(const Look& look, const CustomLayout& layout) {
    std::vector<CustomPicture> pictures;
    for (int offset : {0, 2, 4}) DrawView(look, layout, offset, pictures);
    pictures.push_back({6000, BuildThumbnail(look)});
    return pictures;
}

void WriteCustomPuppet(const std::vector<CustomPicture>& pictures, const std::string& folder) {
    const std::filesystem::path dir(folder);
    // Only the last part of the path is tested. A folder given with a trailing slash has an empty
    // last part and is refused.
    if (dir.filename().string().find("ZK ") == std::string::npos)
        throw std::runtime_error("a custom puppet folder's name holds \"ZK \": " + folder);
    std::filesystem::create_directories(dir);
    for (const CustomPicture& picture : pictures) {
        const QImage rgb = picture.image.convertToFormat(QImage::Format_RGB32);
        DibImage dib;
        dib.width = rgb.width();
        dib.height = rgb.height();
        dib.bitsPerPixel = 24;
        dib.pixels.reserve(static_cast<std::size_t>(dib.width) * dib.height);
        for (int y = 0; y < dib.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            // The top byte of an RGB32 pixel is not part of the colour and is cleared.
            for (int x = 0; x < dib.width; ++x) dib.pixels.push_back(row[x] & 0x00FFFFFFu);
        }
        std::string error;
        const auto bytes = EncodeJpeg(dib, kPictureJpegQuality, error);
        const std::filesystem::path file = dir / (std::to_string(picture.id) + ".jpg");
        if (!bytes) throw std::runtime_error("can't encode " + file.string() + ": " + error);
        std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
        outFile.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
        // A file that could not be opened leaves the stream failed too, so this one test covers
        // both cases.
        if (!outFile) throw std::runtime_error("can't write " + file.string());
    }
}

}  // namespace pallow::pupgen
