#pragma once
// Windows bitmap files as the resource compiler takes them: BITMAPINFOHEADER, uncompressed
// bottom-up rows padded to four bytes.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace pallow::artkit {

// An 8-bit picture: one palette index per pixel, rows from the top, and its colour table.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<QRgb> palette;  // at most 256 entries

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The mask palette: entry i is the grey (i, i, i), so index 0 is opaque and 255 transparent,
// and the values between blend.
std::vector<QRgb> MaskPalette();

// Each throws std::runtime_error when the file can't be written or the picture is inconsistent
// (empty, or an index beyond its palette).
void WriteBmp8(const IndexedImage& image, const std::string& path);
// The colours as Qt converts them to 24 bits.
void WriteBmp24(const QImage& image, const std::string& path);
// Straight (not premultiplied) colours with alpha dropped, fully transparent pixels black: for
// pictures laid on through a mask of their own.
void WriteBmp24Straight(const QImage& image, const std::string& path);

}  // namespace pallow::artkit
