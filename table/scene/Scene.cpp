/*
 * Draws the table in memory: 24-bit pictures with bytes in blue, green, red order, and 8-bit masks
 * that say how each sprite pixel meets the target. The free functions do the work and trim it to a
 * clip and to the pictures; LocationScene calls them with its back buffer and current clip box. A
 * mask is first turned into spans of pixels to copy or blend, which are kept for later draws.
 * Nothing drawn reaches the screen until ShowRect hands the changed rectangle to the presenter.
 */
#include "table/scene/Scene.h"

#include <algorithm>
#include <cstring>

namespace pallow {

// Takes the first 255 palette colours of a mask when it is composited with its palette. Index 255
// has no entry here, and Spans() treats it as transparent.
std::array<MaskPaletteEntry, 255> gMaskPalette{};

// Negative sizes count as 0, and if one side is 0 both become 0, so an empty picture has no
// leftover width or height.
Picture24::Picture24(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    // Rows are packed without padding: 5 pixels take 15 bytes.
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    if (fill == Rgb{} || bytes_.empty()) return;  // resize made it black
    // The first row pixel by pixel, then row after row copied from it.
    for (std::size_t i = 0; i < Stride(); i += 3) {
        bytes_[i] = fill.blue;
        bytes_[i + 1] = fill.green;
        bytes_[i + 2] = fill.red;
    }
    for (int y = 1; y < height_; ++y) std::memcpy(Row(y), Row(0), Stride());
}

// Outside the picture the result is black, which a caller can't tell from a black pixel.
Rgb Picture24::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    return Rgb{p[2], p[1], p[0]};
}

void Picture24::SetPixel(int x, int y, Rgb color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = color.blue;
    p[1] = color.green;
    p[2] = color.red;
}

// With the palette all white, a new mask drawn through its palette leaves the target as it is.
// Drawn without the palette, it shows the sprite only if fill is 0.
MaskPicture::MaskPicture(int width, int height, std::uint8_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    indices_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    palette_.fill(Rgb{255, 255, 255});
}

MaskPicture::MaskPicture(int width, int height, std::vector<std::uint8_t> indices,
                         const std::array<Rgb, 256>& palette)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      indices_(std::move(indices)),
      palette_(palette) {
    // The drawing loops index by width and height without further checks, so a count of indices
    // that doesn't match turns the mask into an empty one, which CompositeSprite skips.
    if (width_ == 0 || height_ == 0 ||
        indices_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        width_ = height_ = 0;
        indices_.clear();
    }
}

void MaskPicture::SetIndex(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
             static_cast<std::size_t>(x)] = index;
    // The spans kept by Spans() are built from the indices and the palette, so Changed() has to
    // follow every write to either.
    Changed();
}

void MaskPicture::SetPaletteEntry(std::size_t index, Rgb color) {
    if (index >= palette_.size()) return;
    palette_[index] = color;
    Changed();
}

namespace {

// kKeep leaves the target pixel, kCopy takes the sprite's pixel, and kBlend mixes the two by the
// opacity of each channel.
enum class PixelKind : std::uint8_t { kKeep, kCopy, kBlend };

// Opaque or transparent runs this short between edge pixels are blended with them: a span costs
// more to start than a few pixels cost to blend.
constexpr int kShortestSpan = 8;

struct Run {
    int start;
    int end;
    PixelKind kind;
};

// Works row by row: cut the row into runs of one kind, turn short runs beside blended ones into
// blended ones, then join neighbours of the same kind into spans. Row y owns the spans from
// rowStart[y] up to, but not including, rowStart[y + 1], in order from left to right. Transparent
// runs get no span.
MaskSpans MakeSpans(const std::vector<std::uint8_t>& indices, int width, int height,
                    const std::array<PixelKind, 256>& kindOf, const std::array<Rgb, 256>& palette) {
    MaskSpans made;
    made.rowStart.reserve(static_cast<std::size_t>(height) + 1);
    std::vector<Run> runs;
    const std::uint8_t* index = indices.data();
    for (int y = 0; y < height; ++y, index += width) {
        made.rowStart.push_back(static_cast<std::uint32_t>(made.spans.size()));
        // The row's runs of one kind, then short runs next to blended ones blended too.
        runs.clear();
        for (int x = 0; x < width;) {
            const PixelKind kind = kindOf[index[x]];
            int end = x + 1;
            while (end < width && kindOf[index[end]] == kind) ++end;
            runs.push_back({x, end, kind});
            x = end;
        }
        // Going left to right, a run just changed counts as blended for the next one. Blend 2,
        // copy 4, keep 3, blend 1 thus becomes one blended span of 10 pixels. The picture stays
        // the same, because the opacities 0 and 255 blend to exactly the source and the target.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].kind == PixelKind::kBlend || runs[i].end - runs[i].start >= kShortestSpan)
                continue;
            const bool blendBefore = i > 0 && runs[i - 1].kind == PixelKind::kBlend;
            const bool blendAfter = i + 1 < runs.size() && runs[i + 1].kind == PixelKind::kBlend;
            // A short opaque run touching an edge, or a short gap between two edges.
            if (runs[i].kind == PixelKind::kCopy ? (blendBefore || blendAfter)
                                                 : (blendBefore && blendAfter))
                runs[i].kind = PixelKind::kBlend;
        }
        for (std::size_t i = 0; i < runs.size();) {
            const PixelKind kind = runs[i].kind;
            const int start = runs[i].start;
            int end = runs[i].end;
            for (++i; i < runs.size() && runs[i].kind == kind; ++i) end = runs[i].end;
            if (kind == PixelKind::kKeep) continue;
            // An opacity of -1 marks a span to copy; otherwise it is the offset of the span's
            // first byte in made.opacity, with three bytes for each pixel.
            MaskSpan span{start, end - start, -1};
            if (kind == PixelKind::kBlend) {
                span.opacity = static_cast<std::int32_t>(made.opacity.size());
                for (int x = start; x < end; ++x) {
                    // Entry 255 (and white) keeps the target; it has no opacities of its own.
                    const Rgb p = index[x] == 255 ? Rgb{255, 255, 255} : palette[index[x]];
                    made.opacity.insert(made.opacity.end(), {p.blue, p.green, p.red});
                }
            }
            made.spans.push_back(span);
        }
    }
    // The extra entry closes the last row, so rowStart[y + 1] exists for every row.
    made.rowStart.push_back(static_cast<std::uint32_t>(made.spans.size()));
    return made;
}

}  // namespace

// Spans are built on first use and kept in two sets, since the same mask can be drawn both ways.
// Without the palette only index 0 shows the sprite and no pixel is blended; with it the palette
// colour decides.
const MaskSpans& MaskPicture::Spans(bool usePalette) const {
    std::shared_ptr<const MaskSpans>& spans = spans_[usePalette ? 1 : 0];
    if (!spans) {
        std::array<PixelKind, 256> kindOf;
        kindOf.fill(PixelKind::kKeep);
        if (usePalette) {
            // Opacity 0 in every channel gives the source exactly, 255 the target.
            for (std::size_t i = 0; i < gMaskPalette.size(); ++i) {
                const Rgb& p = palette_[i];
                kindOf[i] = p == Rgb{}                ? PixelKind::kCopy
                            : p == Rgb{255, 255, 255} ? PixelKind::kKeep
                                                      : PixelKind::kBlend;
            }
        } else {
            kindOf[0] = PixelKind::kCopy;
        }
        spans = std::make_shared<const MaskSpans>(
            MakeSpans(indices_, width_, height_, kindOf, palette_));
    }
    return *spans;
}

// Counts bytes, not pixels, so each channel has its own opacity. The sum is at most 255 * 255 =
// 65025 and fits 16 bits; the shifts then divide it by 255, rounding down. Target 200, source 100
// and opacity 128 give 25600 + 12700 = 38300, and (38300 + 1 + 149) >> 8 = 150.
void BlendBytes(std::uint8_t* target, const std::uint8_t* source, const std::uint8_t* opacity,
                std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t p = opacity[i];
        const auto x = static_cast<std::uint16_t>(target[i] * p + source[i] * (255 - p));
        target[i] = static_cast<std::uint8_t>((x + 1 + (x >> 8)) >> 8);
    }
}

void CopyPictureRect(const Picture24& source, Picture24& destination, const Rect& d, const Rect& s,
                     const Rect& clip) {
    // Target rectangle of the copy, then trimmed to everything that bounds it.
    const int dx = d.left - s.left;
    const int dy = d.top - s.top;
    Rect target{d.left, d.top, d.left + s.Width(), d.top + s.Height()};
    target = IntersectRects(target, destination.Bounds());
    target = IntersectRects(target, clip);
    // The source's bounds moved into target coordinates, so one more intersection keeps the reads
    // inside the source too.
    const Rect sourceInTarget{source.Bounds().left + dx, source.Bounds().top + dy,
                              source.Bounds().right + dx, source.Bounds().bottom + dy};
    target = IntersectRects(target, sourceInTarget);
    if (target.IsEmpty()) return;
    const std::size_t bytes = static_cast<std::size_t>(target.Width()) * 3;
    for (int y = target.top; y < target.bottom; ++y) {
        // memmove allows the two byte ranges to overlap within a row when both pictures are the
        // same one.
        std::memmove(destination.Row(y) + static_cast<std::size_t>(target.left) * 3,
                     source.Row(y - dy) + static_cast<std::size_t>(target.left - dx) * 3, bytes);
    }
}

// Draws the part s of the sheet through the same part of the mask, with the top-left corner of s
// landing on that of d; the size of d isn't used.
void CompositeSprite(Picture24& target, const Rect& clip, const Picture24& sheet,
                     const MaskPicture& mask, bool usePalette, const Rect& d, const Rect& s) {
    if (sheet.Width() == 0 || mask.Width() == 0) return;
    if (usePalette) {
        // This runs before the size and clip checks, so the palette is recorded even when no pixel
        // ends up drawn.
        for (std::size_t i = 0; i < gMaskPalette.size(); ++i) {
            const Rgb& c = mask.Palette()[i];
            gMaskPalette[i] = MaskPaletteEntry{c.red, c.green, c.blue, 0};
        }
    }
    // An s larger than the sheet or the mask draws nothing at all, while one that merely reaches
    // past an edge is trimmed below. On a sheet and mask 50 wide, an s of width 40 starting at 30
    // draws columns 30 to 49.
    if (s.Width() > sheet.Width() || s.Width() > mask.Width()) return;
    if (s.Height() > sheet.Height() || s.Height() > mask.Height()) return;

    // Source pixels that exist in both the sheet and the mask, moved to the target, and trimmed
    // to the target picture and the clip box.
    Rect source = IntersectRects(s, sheet.Bounds());
    source = IntersectRects(source, Rect{0, 0, mask.Width(), mask.Height()});
    const int dx = d.left - s.left;
    const int dy = d.top - s.top;
    Rect box = IntersectRects(clip, target.Bounds());
    Rect area{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy};
    area = IntersectRects(area, box);
    if (area.IsEmpty() || source.IsEmpty()) return;

    const MaskSpans& spans = mask.Spans(usePalette);
    const int left = area.left - dx;  // the columns of the mask and the sheet drawn
    const int right = area.right - dx;
    for (int ty = area.top; ty < area.bottom; ++ty) {
        const int y = ty - dy;
        const std::uint8_t* from = sheet.Row(y);
        std::uint8_t* to = target.Row(ty);
        for (std::uint32_t k = spans.rowStart[y]; k < spans.rowStart[y + 1]; ++k) {
            const MaskSpan& span = spans.spans[k];
            // Spans run from left to right, so the first one past the right edge ends the row.
            if (span.start >= right) break;
            const int start = std::max(span.start, left);
            const int end = std::min(span.start + span.length, right);
            if (start >= end) continue;
            std::uint8_t* out = to + static_cast<std::size_t>(start + dx) * 3;
            const std::uint8_t* in = from + static_cast<std::size_t>(start) * 3;
            const auto bytes = static_cast<std::size_t>(end - start) * 3;
            if (span.opacity < 0) {
                std::memmove(out, in, bytes);
            } else {
                // The opacities begin at the span's own start, not at the visible part. A span
                // starting at 10 but visible from 14 skips 4 * 3 = 12 opacity bytes.
                BlendBytes(out, in,
                           spans.opacity.data() + span.opacity +
                               static_cast<std::size_t>(start - span.start) * 3,
                           bytes);
            }
        }
    }
}

// Scales by taking the nearest source pixel at or before each position, without smoothing. Only
// the target's bounds limit it; there is no clip.
void StretchPicture(const Picture24& source, Picture24& target, const Rect& r) {
    const int w = r.Width();
    const int h = r.Height();
    if (source.IsEmpty() || w <= 0 || h <= 0) return;
    const Rect area = IntersectRects(r, target.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        // Positions are measured from r, not from the trimmed area, so a rectangle partly off the
        // target keeps its scale. Stretching 10 source columns over 25, column 7 reads 7 * 10 / 25
        // = 2. The wide product can't overflow before the division.
        const int sy = static_cast<int>(static_cast<long long>(y - r.top) * source.Height() / h);
        for (int x = area.left; x < area.right; ++x) {
            const int sx =
                static_cast<int>(static_cast<long long>(x - r.left) * source.Width() / w);
            target.SetPixel(x, y, source.PixelAt(sx, sy));
        }
    }
}

// Writes the first row pixel by pixel and copies it to the rows below, so the empty check must
// come before Row() is asked for the first one.
void FillRect(Picture24& target, const Rect& clip, const Rect& r, Rgb color) {
    const Rect area = IntersectRects(IntersectRects(r, clip), target.Bounds());
    if (area.IsEmpty()) return;
    const std::size_t left = static_cast<std::size_t>(area.left) * 3;
    const std::size_t bytes = static_cast<std::size_t>(area.Width()) * 3;
    std::uint8_t* first = target.Row(area.top) + left;
    for (std::size_t i = 0; i < bytes; i += 3) {
        first[i] = color.blue;
        first[i + 1] = color.green;
        first[i + 2] = color.red;
    }
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(target.Row(y) + left, first, bytes);
}

// The frame is one pixel thick and lies inside r, whose right and bottom are exclusive: with top
// 10 and bottom 20 it fills rows 10 and 19. The corners are filled twice, which changes nothing
// with a solid colour.
void FrameRect(Picture24& target, const Rect& clip, const Rect& r, Rgb color) {
    if (r.IsEmpty()) return;
    FillRect(target, clip, {r.left, r.top, r.right, r.top + 1}, color);
    FillRect(target, clip, {r.left, r.bottom - 1, r.right, r.bottom}, color);
    FillRect(target, clip, {r.left, r.top, r.left + 1, r.bottom}, color);
    FillRect(target, clip, {r.right - 1, r.top, r.right, r.bottom}, color);
}

// The outline straddles the edge of r. With width 3, left 10 and right 50, it covers columns 9 to
// 11 and 48 to 50. Width 1 gives the same pixels as FrameRect for a rectangle that isn't empty.
void DrawOutline(Picture24& target, const Rect& clip, const Rect& r, Rgb color, int width) {
    if (width <= 0) return;
    // A pen of this width covers `before` pixels before a line and `after` on and past it.
    const int before = width / 2;
    const int after = width - before;
    const Rect outer{r.left - before, r.top - before, r.right + before, r.bottom + before};
    const Rect inner{r.left + after, r.top + after, r.right - after, r.bottom - after};
    FillRect(target, clip, {outer.left, outer.top, outer.right, inner.top}, color);
    FillRect(target, clip, {outer.left, inner.bottom, outer.right, outer.bottom}, color);
    FillRect(target, clip, {outer.left, outer.top, inner.left, outer.bottom}, color);
    FillRect(target, clip, {inner.right, outer.top, outer.right, outer.bottom}, color);
}

// A nested clip can only shrink the one in force. The caller keeps the returned clip and gives it
// to PopClipRect, innermost first; a saved clip that is unset means the whole back buffer again.
ClipRegion LocationScene::PushClipRect(const Rect& r) {
    ClipRegion saved = clip_;
    clip_ = saved ? IntersectRects(r, *saved) : r;
    return saved;
}

void LocationScene::PopClipRect(const ClipRegion& saved) { clip_ = saved; }

// The result stays inside the back buffer even if the pushed rectangle reached beyond it.
Rect LocationScene::ClipBox() const {
    return clip_ ? IntersectRects(*clip_, BackBuffer.Bounds()) : BackBuffer.Bounds();
}

// Copies the background from the same coordinates, so both pictures must line up pixel for pixel.
// The current clip limits erasing as it does drawing.
void LocationScene::EraseRect(const Rect& r) {
    pallow::CopyPictureRect(Background, BackBuffer, r, r, ClipBox());
}

void LocationScene::CompositeSprite(const Picture24& sheet, const MaskPicture& mask,
                                    bool usePalette, const Rect& d, const Rect& s) {
    // The member hides the free function of the same name, so the pallow:: prefix is needed here
    // and in the wrappers below.
    pallow::CompositeSprite(BackBuffer, ClipBox(), sheet, mask, usePalette, d, s);
}

void LocationScene::CompositeLocationSprite(const Rect& d, const Rect& s) {
    CompositeSprite(SpriteSheet, SpriteMask, true, d, s);
}

void LocationScene::FillRect(const Rect& r, Rgb color) {
    pallow::FillRect(BackBuffer, ClipBox(), r, color);
}

void LocationScene::FrameRect(const Rect& r, Rgb color) {
    pallow::FrameRect(BackBuffer, ClipBox(), r, color);
}

void LocationScene::DrawOutline(const Rect& r, Rgb color, int width) {
    pallow::DrawOutline(BackBuffer, ClipBox(), r, color, width);
}

// Copies each pixel as it is, black ones included; a picture with transparent parts needs
// CompositeSprite and a mask.
void LocationScene::DrawPicture(const Picture24& picture, int x, int y) {
    pallow::CopyPictureRect(picture, BackBuffer, {x, y, x + picture.Width(), y + picture.Height()},
                            picture.Bounds(), ClipBox());
}

// Ignores the clip. An r that reaches outside gives a smaller copy whose corner is that of the
// trimmed area: left -5 and right 20 give a copy 20 wide that belongs at column 0.
Picture24 LocationScene::CopyOfBackBuffer(const Rect& r) const {
    const Rect area = IntersectRects(r, BackBuffer.Bounds());
    if (area.IsEmpty()) return {};
    Picture24 copy(area.Width(), area.Height());
    pallow::CopyPictureRect(BackBuffer, copy, copy.Bounds(), area, copy.Bounds());
    return copy;
}

// Tells whether the back buffer shows exactly this picture at r, byte for byte and regardless of
// the clip. Sizes must match and r must lie wholly inside, so a copy trimmed by CopyOfBackBuffer
// never matches its untrimmed rectangle.
bool LocationScene::HoldsPicture(const Picture24& picture, const Rect& r) const {
    if (r.IsEmpty() || !BackBuffer.Bounds().Contains(r) || picture.Width() != r.Width() ||
        picture.Height() != r.Height())
        return false;
    for (int y = 0; y < picture.Height(); ++y) {
        if (std::memcmp(BackBuffer.Row(r.top + y) + static_cast<std::size_t>(r.left) * 3,
                        picture.Row(y), picture.Stride()) != 0)
            return false;
    }
    return true;
}

// The clip limits drawing, not showing: r is trimmed to the back buffer alone. With no presenter
// set, or nothing left of r, the call does nothing.
void LocationScene::ShowRect(const Rect& r) {
    const Rect area = IntersectRects(r, BackBuffer.Bounds());
    if (presenter_ && !area.IsEmpty()) presenter_->PresentSceneRect(BackBuffer, area);
}

void LocationScene::ShowAll() { ShowRect(BackBuffer.Bounds()); }

}  // namespace pallow
