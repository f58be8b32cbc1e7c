#pragma once
// The table scene's pictures and the compositor. A clean background gives every erase; the back
// buffer receives the scenery and every sprite, and only its changed rectangles reach the window.
// Sprites are blended through an 8-bit mask whose palette gives each pixel's opacity per colour
// channel. Pixels are our own: rows top-down, three bytes per pixel in the order blue, green, red.
// Every read and write is bounded by the pictures involved and by the back buffer's clip.
// Rectangles are in pixels of the background.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/Rect.h"

namespace pallow {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour written as the window library writes it: 0x00BBGGRR (red is 0x000000FF).
constexpr Rgb ColorFromRef(std::uint32_t ref) {
    return Rgb{static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>((ref >> 8) & 0xFF),
               static_cast<std::uint8_t>((ref >> 16) & 0xFF)};
}
// A colour written as 0x00RRGGBB (the form of a device-independent bitmap's pixels).
constexpr Rgb ColorFromRgb(std::uint32_t rgb) {
    return Rgb{static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
               static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF)};
}

// A 24-bit picture.
class Picture24 {
  public:
    Picture24() = default;
    Picture24(int width, int height, Rgb fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    // Row y: Width() pixels of blue, green, red. y must lie inside the picture.
    std::uint8_t* Row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * Stride(); }
    const std::uint8_t* Row(int y) const {
        return bytes_.data() + static_cast<std::size_t>(y) * Stride();
    }
    std::size_t Stride() const { return static_cast<std::size_t>(width_) * 3; }

    // Outside the picture PixelAt gives black and SetPixel does nothing.
    Rgb PixelAt(int x, int y) const;
    void SetPixel(int x, int y, Rgb color);

    friend bool operator==(const Picture24&, const Picture24&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// A row of a mask as the compositor reads it: spans of pixels copied from the sheet as they are,
// and spans blended pixel by pixel with the opacities of their mask entries; the pixels between
// spans keep the target. A blended span may take in a few opaque or transparent pixels between
// edge pixels (opacity 0 and 255 blend to the source and the target exactly), so that a row is
// a few long spans rather than many short ones.
struct MaskSpan {
    std::int32_t start = 0;
    std::int32_t length = 0;
    // For a blended span: where its opacities start in MaskSpans::opacity (three per pixel, in
    // the pixels' byte order blue, green, red); -1 for a copied span.
    std::int32_t opacity = -1;
};
struct MaskSpans {
    std::vector<MaskSpan> spans;          // row by row, left to right
    std::vector<std::uint32_t> rowStart;  // the first span of each row, and the end
    std::vector<std::uint8_t> opacity;
};

// An 8-bit mask with its palette. Palette entries a bitmap does not define are white, so an
// index without a colour leaves the target as it is.
class MaskPicture {
  public:
    MaskPicture() = default;
    MaskPicture(int width, int height, std::uint8_t fill = 255);
    // Indices row by row (width * height of them, else the mask is empty) and a palette.
    MaskPicture(int width, int height, std::vector<std::uint8_t> indices,
                const std::array<Rgb, 256>& palette);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t IndexAt(int x, int y) const {
        return indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x)];
    }
    void SetIndex(int x, int y, std::uint8_t index);
    const std::array<Rgb, 256>& Palette() const { return palette_; }
    void SetPaletteEntry(std::size_t index, Rgb color);

    // The spans of the mask read with its palette's opacities (`usePalette`: index 255 and
    // white entries transparent, black entries opaque, the others blended), or with index 0
    // opaque and every other index transparent. Made on first use after a change.
    const MaskSpans& Spans(bool usePalette) const;

  private:
    void Changed() { spans_ = {}; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> indices_;
    std::array<Rgb, 256> palette_{};
    // Shared by copies of the mask: spans never change once made.
    mutable std::array<std::shared_ptr<const MaskSpans>, 2> spans_;
};

// The compositor's opacity table: entries 0..254 of the last mask palette it read (entry 255
// means transparent and has none).
struct MaskPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};
extern std::array<MaskPaletteEntry, 255> gMaskPalette;

// One channel of a blended pixel: target + (source - target) * (255 - opacity) / 255, computed
// exactly and truncated toward zero (so opacity 0 copies the source and 255 keeps the target).
constexpr std::uint8_t BlendChannel(std::uint8_t target, std::uint8_t source, std::uint8_t p) {
    const int numerator = (static_cast<int>(source) - static_cast<int>(target)) * (255 - p);
    // The sum is never negative, so truncating it is flooring the quotient.
    const int quotient = numerator >= 0 ? numerator / 255 : -((-numerator + 254) / 255);
    return static_cast<std::uint8_t>(static_cast<int>(target) + quotient);
}

// BlendChannel over `count` bytes at once, each with its own opacity. The same value as
// (target * p + source * (255 - p)) / 255, which never leaves 16 bits, with the division done
// by shifts: a loop the compiler turns into vector instructions.
void BlendBytes(std::uint8_t* target, const std::uint8_t* source, const std::uint8_t* opacity,
                std::size_t count);

// Copies source rectangle s (its size) to the top-left of d in destination, inside clip. Parts of
// either rectangle outside its picture are left out.
void CopyPictureRect(const Picture24& source, Picture24& destination, const Rect& d, const Rect& s,
                     const Rect& clip);

// Blends sprite s of sheet through the same rectangle of mask into target with its top-left at
// d's, inside clip. A source wider or taller than the sheet or the mask draws nothing; source
// pixels outside the sheet or the mask and target pixels outside the target are left out.
void CompositeSprite(Picture24& target, const Rect& clip, const Picture24& sheet,
                     const MaskPicture& mask, bool usePalette, const Rect& d, const Rect& s);

// The whole source stretched (or shrunk) into the rectangle r of target, each target pixel the
// source pixel it falls on; parts of r outside target are left out.
void StretchPicture(const Picture24& source, Picture24& target, const Rect& r);

// Fills r with one colour inside clip.
void FillRect(Picture24& target, const Rect& clip, const Rect& r, Rgb color);
// A 1-pixel frame along the inner edge of r, inside clip.
void FrameRect(Picture24& target, const Rect& clip, const Rect& r, Rgb color);
// A closed outline through the corners of r drawn with a pen `width` pixels wide, centred on
// the edges, inside clip.
void DrawOutline(Picture24& target, const Rect& clip, const Rect& r, Rgb color, int width);

// The window the scene is shown in. The main window implements it; the scene hands it every
// changed rectangle of the back buffer.
class ScenePresenter {
  public:
    virtual ~ScenePresenter() = default;
    // Copy rectangle r (inside the back buffer) of the back buffer to the window at the same place.
    virtual void PresentSceneRect(const Picture24& backBuffer, const Rect& r) = 0;
    // The window's client width, which centres the status banner.
    virtual int ClientWidth() const = 0;
    // The first scene load after start-up sizes the window to the background.
    virtual void SetClientWidth(int width) = 0;
};

// The presenter of a scene no window shows (tools, benchmarks): it only keeps the width.
class HeadlessPresenter final : public ScenePresenter {
  public:
    void PresentSceneRect(const Picture24&, const Rect&) override {}
    int ClientWidth() const override { return width_; }
    void SetClientWidth(int width) override { width_ = width; }

  private:
    int width_ = 0;
};

// The clip region of the back buffer: a rectangle, or none (the whole back buffer).
using ClipRegion = std::optional<Rect>;

// The two layers of the scene and the back buffer's clip stack.
class LocationScene {
  public:
    Picture24 Background;  // the clean scene: bitmap 127 with the view laid on it
    Picture24 BackBuffer;  // the composed scene
    Picture24 ViewPicture;
    Picture24 SpriteSheet;
    MaskPicture SpriteMask;
    std::uint8_t SpriteSheetLoaded = 0;

    // Narrows drawing on the back buffer to r (within the current clip); returns the clip before.
    ClipRegion PushClipRect(const Rect& r);
    void PopClipRect(const ClipRegion& saved);
    // The current clip box: the clip rectangle or the whole back buffer, inside the back buffer.
    Rect ClipBox() const;
    const ClipRegion& CurrentClip() const { return clip_; }

    // Erase: copy r of the background into the back buffer (inside the clip).
    void EraseRect(const Rect& r);
    // Blend a sprite of any sheet into the back buffer (inside the clip).
    void CompositeSprite(const Picture24& sheet, const MaskPicture& mask, bool usePalette,
                         const Rect& d, const Rect& s);
    // Blend a sprite of the location's sheet, palette opacity on.
    void CompositeLocationSprite(const Rect& d, const Rect& s);
    void FillRect(const Rect& r, Rgb color);
    void FrameRect(const Rect& r, Rgb color);
    void DrawOutline(const Rect& r, Rgb color, int width);
    // Copy a picture whole into the back buffer at (x, y) (inside the clip).
    void DrawPicture(const Picture24& picture, int x, int y);

    // Rectangle r of the back buffer as a picture of its own (empty when r lies outside).
    Picture24 CopyOfBackBuffer(const Rect& r) const;
    // Whether rectangle r of the back buffer holds exactly `picture` (a copy of it).
    bool HoldsPicture(const Picture24& picture, const Rect& r) const;

    // Show: hand rectangle r of the back buffer to the presenter.
    void ShowRect(const Rect& r);
    void ShowAll();
    void SetPresenter(ScenePresenter* presenter) { presenter_ = presenter; }
    ScenePresenter* Presenter() const { return presenter_; }

  private:
    ClipRegion clip_;
    ScenePresenter* presenter_ = nullptr;
};

// The back buffer's clip narrowed to a rectangle for as long as the scope lasts, and restored
// when it ends, also when a drawing step throws.
class ClipScope {
  public:
    ClipScope(LocationScene& scene, const Rect& r) : scene_(scene), saved_(scene.PushClipRect(r)) {}
    ~ClipScope() { scene_.PopClipRect(saved_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    LocationScene& scene_;
    ClipRegion saved_;
};

}  // namespace pallow
