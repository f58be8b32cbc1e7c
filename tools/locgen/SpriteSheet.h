#pragma once
// The sprite sheet and its mask: every sprite of the scene packed side by side, each with a
// rectangle the program looks up by id. The mask holds 255 - alpha, so with the grey palette
// index 0 is opaque, greys are partly transparent and 255 is fully transparent.

#include <QImage>
#include <map>
#include <vector>

#include "tools/artkit/BmpFile.h"
#include "tools/locgen/LocationScript.h"

namespace pallow::locgen {

class SpriteSheet {
  public:
    explicit SpriteSheet(int width) : width_(width) {}

    // Adds a sprite (any format with alpha); its place is settled by Pack. Throws on a second
    // sprite with the same id.
    void Add(int id, const QImage& image);

    // Places the sprites in shelves of equal height, tallest first, with a one-pixel gap.
    void Pack();

    // Throws std::runtime_error when a rectangle lies outside the sheet or two overlap.
    void Validate() const;

    const std::map<int, Rect>& Rects() const { return rects_; }
    Rect RectOf(int id) const;
    const QImage& ImageOf(int id) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The sheet's colour picture (24-bit; transparent pixels black) and its mask.
    QImage Colour() const;
    artkit::IndexedImage Mask() const;

  private:
    int width_;
    int height_ = 0;
    std::map<int, QImage> images_;  // premultiplied ARGB
    std::map<int, Rect> rects_;
};

// Splits a premultiplied pixel into its unpremultiplied colour and its mask index.
void SplitPixel(QRgb premultiplied, QRgb& colour, std::uint8_t& maskIndex);

}  // namespace pallow::locgen
