#include "tools/pupgen/PuppetViews.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <stdexcept>

#include "tools/pupgen/FigureArt.h"
#include "tools/pupgen/Palette.h"

namespace pallow::pupgen {

namespace {

struct ViewSpec {
    const char* name;
    int offset;
    Rect base;
    Rect pose;
    double turn;
    double scale;
    QPointF head;  // the top centre of the head, from the base's top left
};

// The left view is drawn and mirrored for the right one.
const ViewSpec kLeft{"left", 0, {1, 31, 218, 366}, {1, 31, 218, 366}, 0.55, 1.0, {99, 28}};
const ViewSpec kAcross{"across", 2, {227, 35, 395, 200}, {209, 0, 413, 200}, 0.0, 0.66, {84, 21}};

FigureFrame FrameOf(const ViewSpec& spec, const Rect& canvas) {
    FigureFrame f;
    f.origin = QPointF(spec.base.left - canvas.left, spec.base.top - canvas.top) + spec.head;
    f.scale = spec.scale;
    f.turn = spec.turn;
    f.bottom = (spec.base.bottom - (spec.base.top + spec.head.y())) / spec.scale;
    return f;
}

QImage Render(const Look& look, const ViewSpec& spec, const Rect& canvas, int state, bool mirror) {
    QImage image(canvas.Width(), canvas.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        DrawFigure(p, look, StateOf(state), FrameOf(spec, canvas));
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    return mirror ? image.mirrored(true, false) : image;
}

QRgb PixelAt(const QImage& image, const Rect& canvas, int sceneX, int sceneY) {
    return reinterpret_cast<const QRgb*>(
        image.constScanLine(sceneY - canvas.top))[sceneX - canvas.left];
}

// The scene rectangle around the pixels where a state differs from the base, widened by a
// margin; empty when nothing differs.
Rect Difference(const QImage& base, const QImage& other, const Rect& canvas, int margin) {
    int l = canvas.right, t = canvas.bottom, r = canvas.left, b = canvas.top;
    for (int y = canvas.top; y < canvas.bottom; ++y) {
        for (int x = canvas.left; x < canvas.right; ++x) {
            if (PixelAt(base, canvas, x, y) != PixelAt(other, canvas, x, y)) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x + 1);
                b = std::max(b, y + 1);
            }
        }
    }
    if (l >= r) return {};
    return {l - margin, t - margin, r + margin, b + margin};
}

enum class MaskKind {
    kAlpha,    // the picture's own coverage: a whole puppet
    kOpaque,   // every pixel must be covered: a patch inside the face
    kChanged,  // only what differs from the base: a patch laid over the base
};

// Paints the part `from` of the canvas image into an 8-bit picture at `at`.
void Paste(const QImage& image, const QImage& base, const Rect& canvas, const Rect& from, int atX,
           int atY, SharedPalette& palette, MaskKind kind, Layer& layer, const std::string& what) {
    for (int y = from.top; y < from.bottom; ++y) {
        for (int x = from.left; x < from.right; ++x) {
            const QRgb c = PixelAt(image, canvas, x, y);
            const int alpha = qAlpha(c);
            std::uint8_t mask = static_cast<std::uint8_t>(255 - alpha);
            if (kind == MaskKind::kOpaque && alpha != 255) {
                throw std::runtime_error(what + ": pixel " + std::to_string(x) + "," +
                                         std::to_string(y) + " is not inside the opaque face");
            }
            if (kind == MaskKind::kChanged && c == PixelAt(base, canvas, x, y)) mask = 255;
            const std::size_t i =
                static_cast<std::size_t>(atY + y - from.top) * layer.colour.width +
                (atX + x - from.left);
            layer.colour.pixels[i] = alpha == 0 ? 0 : palette.IndexOf(c);
            layer.mask.pixels[i] = mask;
        }
    }
}

Layer EmptyLayer(int width, int height, const SharedPalette& palette) {
    Layer layer;
    layer.colour.width = layer.mask.width = width;
    layer.colour.height = layer.mask.height = height;
    layer.colour.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    layer.mask.pixels.assign(static_cast<std::size_t>(width) * height, 255);
    layer.colour.palette = palette.Colours();
    layer.mask.palette = artkit::MaskPalette();
    return layer;
}

void RequireSize(const artkit::IndexedImage& image, int width, int height,
                 const std::string& what) {
    if (image.width != width || image.height != height) {
        throw std::runtime_error(what + " is " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height) + ", its place needs " +
                                 std::to_string(width) + " x " + std::to_string(height));
    }
}

Rect SceneOfFigure(const ViewSpec& spec, QRectF local, bool mirror) {
    const double ox = spec.base.left + spec.head.x();
    const double oy = spec.base.top + spec.head.y();
    Rect r{static_cast<int>(ox + local.left() * spec.scale),
           static_cast<int>(oy + local.top() * spec.scale),
           static_cast<int>(ox + local.right() * spec.scale),
           static_cast<int>(oy + local.bottom() * spec.scale)};
    return mirror ? Mirrored(r) : r;
}

// A picture puppet's face: the place of a player's picture and the oval it is seen through,
// just inside the ring the base draws round it.
void BuildFace(const ViewSpec& spec, bool mirror, ViewArt& view) {
    const Rect scene = SceneOfFigure(spec, PictureFaceBox(spec.turn), mirror);
    if (!view.base.Contains(scene)) {
        throw std::runtime_error(std::string(view.name) + " view: the picture's place " +
                                 FormatLocationRect(scene) + " leaves the base " +
                                 FormatLocationRect(view.base));
    }
    view.face = {scene.left - view.base.left, scene.top - view.base.top,
                 scene.right - view.base.left, scene.bottom - view.base.top};
    const int w = view.face.Width();
    const int h = view.face.Height();
    QImage oval(w, h, QImage::Format_ARGB32);
    oval.fill(Qt::transparent);
    {
        QPainter p(&oval);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        constexpr double kInsideRing = 2.5;
        p.drawEllipse(
            QRectF(0, 0, w, h).adjusted(kInsideRing, kInsideRing, -kInsideRing, -kInsideRing));
    }
    artkit::IndexedImage& mask = view.faceMask;
    mask.width = w;
    mask.height = h;
    mask.palette = artkit::MaskPalette();
    mask.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(oval.constScanLine(y));
        for (int x = 0; x < w; ++x)
            mask.pixels[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(255 - qAlpha(row[x]));
    }
}

ViewArt BuildView(const Look& look, const ViewSpec& spec, bool mirror) {
    ViewArt view;
    view.name = mirror ? "right" : spec.name;
    view.offset = mirror ? 4 : spec.offset;
    view.base = mirror ? Mirrored(spec.base) : spec.base;
    view.pose = mirror ? Mirrored(spec.pose) : spec.pose;
    const Rect canvas = Union(view.base, view.pose);
    const Rect drawCanvas = Union(spec.base, spec.pose);

    std::array<QImage, kStateCount> states;
    for (int i = 0; i < kStateCount; ++i) states[i] = Render(look, spec, drawCanvas, i, mirror);
    const QImage& base = states[kBase];
    const std::string name = view.name;

    // Where the layers change the face.
    auto unite = [](const Rect& a, const Rect& b) {
        if (a.Width() <= 0) return b;
        if (b.Width() <= 0) return a;
        return Union(a, b);
    };
    view.eyes = unite(Difference(base, states[kClosed], canvas, 1),
                      Difference(base, states[kLooking], canvas, 1));
    view.mouth = unite(Difference(base, states[kHalf], canvas, 1),
                       Difference(base, states[kWide], canvas, 1));
    view.expression = unite(Difference(base, states[kPleased], canvas, 1),
                            Difference(base, states[kDispleased], canvas, 1));
    for (const auto& [r, what] :
         {std::pair{view.eyes, "eyes"}, {view.mouth, "mouth"}, {view.expression, "expression"}}) {
        if (r.Width() <= 0 || r.Height() <= 0)
            throw std::runtime_error(name + " view: the " + what + " layer changes nothing");
        if (!view.base.Contains(r))
            throw std::runtime_error(name + " view: the " + std::string(what) + " layer " +
                                     FormatLocationRect(r) + " leaves the base " +
                                     FormatLocationRect(view.base));
    }
    // A blink redraws only the eyes' rectangle while the mouth may be open, and the mouth only
    // its own: the two must not overlap.
    if (view.eyes.Intersects(view.mouth)) {
        throw std::runtime_error(name + " view: the eyes " + FormatLocationRect(view.eyes) +
                                 " overlap the mouth " + FormatLocationRect(view.mouth));
    }

    SharedPalette palette;
    for (const QImage& s : states) palette.Add(s);
    palette.Build();

    // Base and poses are whole puppets.
    view.baseLayer = EmptyLayer(view.base.Width(), view.base.Height(), palette);
    Paste(base, base, canvas, view.base, 0, 0, palette, MaskKind::kAlpha, view.baseLayer,
          name + " base");
    view.pose1 = EmptyLayer(view.pose.Width(), view.pose.Height(), palette);
    Paste(states[kPose1], base, canvas, view.pose, 0, 0, palette, MaskKind::kAlpha, view.pose1,
          name + " pose 1");
    view.pose2 = EmptyLayer(view.pose.Width(), view.pose.Height(), palette);
    Paste(states[kPose2], base, canvas, view.pose, 0, 0, palette, MaskKind::kAlpha, view.pose2,
          name + " pose 2");

    // The eyes are drawn with or without the base under them, so they cover their rectangle.
    view.eyesClosed = EmptyLayer(view.eyes.Width(), view.eyes.Height(), palette);
    Paste(states[kClosed], base, canvas, view.eyes, 0, 0, palette, MaskKind::kOpaque,
          view.eyesClosed, name + " closed eyes");
    view.eyesLooking = EmptyLayer(view.eyes.Width(), view.eyes.Height(), palette);
    Paste(states[kLooking], base, canvas, view.eyes, 0, 0, palette, MaskKind::kOpaque,
          view.eyesLooking, name + " looking eyes");

    // Mouth strip: frame 1 above frame 2, a blank row between.
    const int mw = view.mouth.Width(), mh = view.mouth.Height();
    view.mouthCells = {Rect{0, 0, mw, mh}, Rect{0, mh + 1, mw, 2 * mh + 1}};
    view.mouthStrip = EmptyLayer(mw, 2 * mh + 1, palette);
    Paste(states[kHalf], base, canvas, view.mouth, 0, 0, palette, MaskKind::kOpaque,
          view.mouthStrip, name + " mouth 1");
    Paste(states[kWide], base, canvas, view.mouth, 0, mh + 1, palette, MaskKind::kOpaque,
          view.mouthStrip, name + " mouth 2");

    // Expression strip: the cell read first and never drawn is one pixel at the top left; then
    // pleased above displeased. Each is laid over the base, so only what changes is opaque.
    const int ew = view.expression.Width(), eh = view.expression.Height();
    view.expressionCells = {Rect{0, 0, 1, 1}, Rect{0, 0, ew, eh}, Rect{0, eh + 1, ew, 2 * eh + 1}};
    view.expressionStrip = EmptyLayer(ew, 2 * eh + 1, palette);
    Paste(states[kPleased], base, canvas, view.expression, 0, 0, palette, MaskKind::kChanged,
          view.expressionStrip, name + " pleased");
    Paste(states[kDispleased], base, canvas, view.expression, 0, eh + 1, palette,
          MaskKind::kChanged, view.expressionStrip, name + " displeased");

    // The info bubble opens on a click on the head; speech bubbles point at its top.
    view.infoHit = SceneOfFigure(spec, HeadBox(), mirror);
    const QPointF tip = spec.scale < 1 ? QPointF(30, -12) : QPointF(58, 0);
    const Rect tipRect = SceneOfFigure(spec, QRectF(tip, QSizeF(0, 0)), mirror);
    view.anchor = Rect{tipRect.left, tipRect.top + 25, 0, 0};
    view.anchor.right = view.anchor.left;  // only left and top are read
    view.anchor.bottom = view.anchor.top;

    if (look.picture_face) BuildFace(spec, mirror, view);

    // The sizes the table takes from the pictures must be the sizes of their places.
    RequireSize(view.baseLayer.colour, view.base.Width(), view.base.Height(), name + " base");
    RequireSize(view.baseLayer.mask, view.base.Width(), view.base.Height(), name + " base mask");
    for (const Layer* pose : {&view.pose1, &view.pose2}) {
        RequireSize(pose->colour, view.pose.Width(), view.pose.Height(), name + " pose");
        RequireSize(pose->mask, view.pose.Width(), view.pose.Height(), name + " pose mask");
    }
    for (const Layer* eyes : {&view.eyesClosed, &view.eyesLooking}) {
        RequireSize(eyes->colour, view.eyes.Width(), view.eyes.Height(), name + " eyes");
        RequireSize(eyes->mask, view.eyes.Width(), view.eyes.Height(), name + " eyes mask");
    }
    RequireSize(view.mouthStrip.colour, mw, 2 * mh + 1, name + " mouth strip");
    RequireSize(view.expressionStrip.colour, ew, 2 * eh + 1, name + " expression strip");
    if (view.pose.Width() < view.base.Width() || !view.pose.Contains(view.base)) {
        // A pose is drawn alone over the union of both places: it must cover the base's place.
        throw std::runtime_error(name + " view: the pose place " + FormatLocationRect(view.pose) +
                                 " does not cover the base " + FormatLocationRect(view.base));
    }
    return view;
}

}  // namespace

// The scene is 614 pixels wide between the outer edges of the two side puppets: the right view
// is the left one mirrored about its middle.
constexpr int kMirrorSum = 614;

Rect Mirrored(const Rect& r) {
    return {kMirrorSum - r.right, r.top, kMirrorSum - r.left, r.bottom};
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

FigureState StateOf(int i) {
    FigureState s;
    switch (i) {
        case kClosed:
            s.eyes = Eyes::kClosed;
            break;
        case kLooking:
            s.eyes = Eyes::kLookUp;
            break;
        case kHalf:
            s.mouth = Mouth::kHalf;
            break;
        case kWide:
            s.mouth = Mouth::kWide;
            break;
        case kPleased:
            s.mood = Mood::kPleased;
            break;
        case kDispleased:
            s.mood = Mood::kDispleased;
            break;
        case kPose1:
            s.pose = 1;
            break;
        case kPose2:
            s.pose = 2;
            break;
        default:
            break;
    }
    return s;
}

Rect BasePlace(int view) {
    return view == 0 ? kLeft.base : view == 1 ? kAcross.base : Mirrored(kLeft.base);
}

Rect PosePlace(int view) {
    return view == 0 ? kLeft.pose : view == 1 ? kAcross.pose : Mirrored(kLeft.pose);
}

std::array<ViewArt, 3> BuildViews(const Look& look) {
    return {BuildView(look, kLeft, false), BuildView(look, kAcross, false),
            BuildView(look, kLeft, true)};
}

QImage BuildThumbnail(const Look& look) {
    QImage image(160, 100, QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        QRadialGradient g(QPointF(80, 40), 110);
        g.setColorAt(0, look.backdrop.lighter(125));
        g.setColorAt(1, look.backdrop.darker(115));
        p.fillRect(image.rect(), g);
        FigureFrame f;
        f.origin = QPointF(80, 19);
        f.scale = 0.5;
        f.turn = 0.2;
        f.bottom =
            (100 - 19) / 0.5 + 120;  // the body, and the folded arms, run past the lower edge
        DrawFigure(p, look, FigureState{Eyes::kOpen, Mouth::kClosed, Mood::kPleased, 0}, f);
    }
    if (image.width() != 160 || image.height() != 100)
        throw std::runtime_error("the thumbnail must be 160 x 100");
    return image;
}

}  // namespace pallow::pupgen
