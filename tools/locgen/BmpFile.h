#pragma once
// Windows bitmap files as the resource compiler takes them: BITMAPINFOHEADER, bottom-up rows
// padded to four bytes, no compression.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace pallow::locgen {

// An 8-bit picture of palette indexes, row-major from the top.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Writes the image as 24 bits per pixel; throws std::runtime_error when the file can't be written.
void WriteBmp24(const QImage& image, const std::string& path);

// Writes 8 bits per pixel with a 256-entry grey palette: entry i is (i, i, i), so index 0 is
// black and 255 is white.
void WriteBmp8Grey(const IndexedPicture& picture, const std::string& path);

}  // namespace pallow::locgen
