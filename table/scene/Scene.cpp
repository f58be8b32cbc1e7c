#include "table/scene/Scene.h"

#include <algorithm>
#include <cstring>

namespace pallow {

std::array<MaskPaletteEntry, 255> gMaskPalette{};

Picture24::Picture24(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    for (std::size_t i = 0; i < bytes_.size(); i += 3) {
        bytes_[i] = fill.blue;
        bytes_[i + 1] = fill.green;
        bytes_[i + 2] = fill.red;
    }
}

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

MaskPicture::MaskPicture(int width, int height, std::uint8_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    indices_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    palette_.fill(Rgb{255, 255, 255});
}

void MaskPicture::SetIndex(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
             static_cast<std::size_t>(x)] = index;
}

void CopyPictureRect(const Picture24& source, Picture24& destination, const Rect& d, const Rect& s,
                     const Rect& clip) {
    // Target rectangle of the copy, then trimmed to everything that bounds it.
    const int dx = d.left - s.left;
    const int dy = d.top - s.top;
    Rect target{d.left, d.top, d.left + s.Width(), d.top + s.Height()};
    target = IntersectRects(target, destination.Bounds());
    target = IntersectRects(target, clip);
    const Rect sourceInTarget{source.Bounds().left + dx, source.Bounds().top + dy,
                              source.Bounds().right + dx, source.Bounds().bottom + dy};
    target = IntersectRects(target, sourceInTarget);
    if (target.IsEmpty()) return;
    const std::size_t bytes = static_cast<std::size_t>(target.Width()) * 3;
    for (int y = target.top; y < target.bottom; ++y) {
        std::memmove(destination.Row(y) + static_cast<std::size_t>(target.left) * 3,
                     source.Row(y - dy) + static_cast<std::size_t>(target.left - dx) * 3, bytes);
    }
}

void CompositeSprite(Picture24& target, const Rect& clip, const Picture24& sheet,
                     const MaskPicture& mask, bool usePalette, const Rect& d, const Rect& s) {
    if (sheet.Width() == 0 || mask.Width() == 0) return;
    if (usePalette) {
        for (std::size_t i = 0; i < gMaskPalette.size(); ++i) {
            const Rgb& c = mask.Palette()[i];
            gMaskPalette[i] = MaskPaletteEntry{c.red, c.green, c.blue, 0};
        }
    }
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

    for (int ty = area.top; ty < area.bottom; ++ty) {
        const int y = ty - dy;
        const std::uint8_t* from = sheet.Row(y);
        std::uint8_t* to = target.Row(ty);
        for (int tx = area.left; tx < area.right; ++tx) {
            const int x = tx - dx;
            const std::uint8_t m = mask.IndexAt(x, y);
            const std::uint8_t* sp = from + static_cast<std::size_t>(x) * 3;
            std::uint8_t* tp = to + static_cast<std::size_t>(tx) * 3;
            if (!usePalette) {
                if (m == 0) std::memcpy(tp, sp, 3);
                continue;
            }
            if (m == 255) continue;
            const MaskPaletteEntry& p = gMaskPalette[m];
            tp[0] = BlendChannel(tp[0], sp[0], p.blue);
            tp[1] = BlendChannel(tp[1], sp[1], p.green);
            tp[2] = BlendChannel(tp[2], sp[2], p.red);
        }
    }
}

void FillRect(Picture24& target, const Rect& clip, const Rect& r, Rgb color) {
    const Rect area = IntersectRects(IntersectRects(r, clip), target.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) target.SetPixel(x, y, color);
    }
}

void FrameRect(Picture24& target, const Rect& clip, const Rect& r, Rgb color) {
    if (r.IsEmpty()) return;
    FillRect(target, clip, {r.left, r.top, r.right, r.top + 1}, color);
    FillRect(target, clip, {r.left, r.bottom - 1, r.right, r.bottom}, color);
    FillRect(target, clip, {r.left, r.top, r.left + 1, r.bottom}, color);
    FillRect(target, clip, {r.right - 1, r.top, r.right, r.bottom}, color);
}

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

ClipRegion LocationScene::PushClipRect(const Rect& r) {
    ClipRegion saved = clip_;
    clip_ = saved ? IntersectRects(r, *saved) : r;
    return saved;
}

void LocationScene::PopClipRect(const ClipRegion& saved) { clip_ = saved; }

Rect LocationScene::ClipBox() const {
    return clip_ ? IntersectRects(*clip_, BackBuffer.Bounds()) : BackBuffer.Bounds();
}

void LocationScene::EraseRect(const Rect& r) {
    pallow::CopyPictureRect(Background, BackBuffer, r, r, ClipBox());
}

void LocationScene::CompositeSprite(const Picture24& sheet, const MaskPicture& mask,
                                    bool usePalette, const Rect& d, const Rect& s) {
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

void LocationScene::DrawPicture(const Picture24& picture, int x, int y) {
    pallow::CopyPictureRect(picture, BackBuffer, {x, y, x + picture.Width(), y + picture.Height()},
                            picture.Bounds(), ClipBox());
}

void LocationScene::ShowRect(const Rect& r) {
    const Rect area = IntersectRects(r, BackBuffer.Bounds());
    if (presenter_ && !area.IsEmpty()) presenter_->PresentSceneRect(BackBuffer, area);
}

void LocationScene::ShowAll() { ShowRect(BackBuffer.Bounds()); }

}  // namespace pallow
