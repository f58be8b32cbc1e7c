/*
 * Writes images as uncompressed Windows bitmaps, either 24-bit colour or 8-bit with a fixed grey
 * palette. Both writers work out the padded row length, let Headers lay down the fixed fields,
 * append the rows from the last to the first and pass the finished bytes to WriteFile. Since the
 * grey palette is built here, a picture's indexes act directly as grey levels.
 */
#include "tools/locgen/BmpFile.h"

#include <fstream>
#include <stdexcept>

namespace pallow::locgen {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// The low half goes first, giving the little-endian order the format uses on any host.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER for a bottom-up, uncompressed bitmap.
std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, int paletteEntries,
                                  std::uint32_t imageBytes) {
    // Two headers and four bytes per palette entry come before the pixels, so this is 54 for
    // 24-bit files and 1078 for 8-bit ones. The palette written by the caller must match this
    // count, or readers look for the pixels in the wrong place.
    const std::uint32_t offBits = 14 + 40 + 4 * paletteEntries;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + imageBytes);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(paletteEntries));
    Put32(out, 0);
    return out;
}

void WriteFile(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

// Rows fill whole 32-bit words: 46 pixels at 24 bits are 138 bytes and become 140.
int Stride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

}  // namespace

void WriteBmp24(const QImage& image, const std::string& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    const int stride = Stride(w, 24);
    std::vector<std::uint8_t> out =
        Headers(w, h, 24, 0, static_cast<std::uint32_t>(stride * h));
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Red comes first in RGB888 but last in a bitmap, so the three bytes are taken
            // backwards.
            out.push_back(row[3 * x + 2]);
            out.push_back(row[3 * x + 1]);
            out.push_back(row[3 * x]);
        }
        for (int pad = 3 * w; pad < stride; ++pad) out.push_back(0);
    }
    WriteFile(out, path);
}

void WriteBmp8Grey(const IndexedPicture& picture, const std::string& path) {
    const int w = picture.width;
    const int h = picture.height;
    // The row copies below read w bytes at y * w without further checks and rely on this.
    if (picture.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        throw std::runtime_error("indexed picture size mismatch for " + path);
    }
    const int stride = Stride(w, 8);
    std::vector<std::uint8_t> out = Headers(w, h, 8, 256, static_cast<std::uint32_t>(stride * h));
    // Exactly the 256 entries announced to Headers, each blue, green, red and a reserved zero.
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * w;
        out.insert(out.end(), row, row + w);
        for (int pad = w; pad < stride; ++pad) out.push_back(0);
    }
    WriteFile(out, path);
}

}  // namespace pallow::locgen
