#pragma once
// Windows bitmap files as the resource compiler takes them: BITMAPINFOHEADER, uncompressed
// bottom-up rows padded to four bytes.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace pallow::panelgen {

// One palette index per pixel, rows from the top.
struct MaskImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
};

// The colours of the image as 24 bits per pixel (alpha is dropped). Throws std::runtime_error
// when the file can't be written.
void WriteBmp24(const QImage& image, const std::string& path);
// 8 bits per pixel with the mask palette: entry i is the grey (i, i, i), so index 0 is opaque,
// 255 transparent and the levels between blend.
void WriteBmp8Grey(const MaskImage& mask, const std::string& path);

}  // namespace pallow::panelgen
