/*
 * Assembles a bitmap in memory as headers, a colour table for 8-bit pictures, and padded rows from
 * the bottom up, then writes the finished bytes in one go. The picture is checked before the file
 * is opened, so a rejected one leaves an existing file at that path untouched. The two 24-bit
 * writers share one row loop and differ in the pixel format they convert to and in the function
 * that supplies each pixel's bytes.
 */
#include "tools/artkit/BmpFile.h"

#include <fstream>
#include <stdexcept>

namespace pallow::artkit {
namespace {

// Low byte first, as the format wants, whatever the byte order of the host: 2835 is 0x0B13 and
// goes out as 13 0B.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Bytes per row, rounded up to whole 32-bit units. Five pixels at 24 bits are 120 bits, (120 + 31)
// / 32 gives 4 units, so 16 bytes of which one is padding.
int Stride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, int paletteEntries) {
    const std::uint32_t imageBytes =
        static_cast<std::uint32_t>(Stride(width, bitsPerPixel) * height);
    // The two headers take 14 and 40 bytes, so rows start at 54 without a palette and at 1078 with
    // 256 entries. The caller must append exactly paletteEntries entries of four bytes before the
    // first row.
    const std::uint32_t offBits = 14 + 40 + 4 * static_cast<std::uint32_t>(paletteEntries);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + imageBytes);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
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
    // A stream that failed to open ignores the write and stays in its error state, so the one test
    // at the end covers opening, writing and closing.
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, so a failure to flush the last bytes is reported too.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}

// The 24-bit rows, bottom-up; `bgr` gives a pixel's blue, green and red bytes.
template <typename PixelBytes>
void WriteBmp24Rows(int w, int h, const std::string& path, PixelBytes bgr) {
    // A null QImage has zero width and height, so it is turned away here as well.
    if (w <= 0 || h <= 0) throw std::runtime_error("empty picture for " + path);
    std::vector<std::uint8_t> out = Headers(w, h, 24, 0);
    const int stride = Stride(w, 24);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) bgr(x, y, out);
        // Counting starts at the 3 * w bytes the pixels took, so `bgr` must append exactly three
        // bytes per call.
        for (int pad = 3 * w; pad < stride; ++pad) out.push_back(0);
    }
    WriteFile(out, path);
}

}  // namespace

std::vector<QRgb> MaskPalette() {
    std::vector<QRgb> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(qRgb(i, i, i));
    return palette;
}

void WriteBmp8(const IndexedImage& image, const std::string& path) {
    const int w = image.width;
    const int h = image.height;
    // The sign tests come first, so a negative side is never converted to a huge unsigned number
    // in the product.
    if (w <= 0 || h <= 0 || image.pixels.size() != static_cast<std::size_t>(w) * h ||
        image.palette.empty() || image.palette.size() > 256) {
        throw std::runtime_error("inconsistent 8-bit picture for " + path);
    }
    for (std::uint8_t index : image.pixels) {
        if (index >= image.palette.size())
            throw std::runtime_error("palette index out of range in " + path);
    }
    std::vector<std::uint8_t> out = Headers(w, h, 8, static_cast<int>(image.palette.size()));
    // A table entry is blue, green, red and a zero byte; the alpha of the QRgb is dropped.
    for (QRgb c : image.palette) {
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(0);
    }
    const int stride = Stride(w, 8);
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * w;
        out.insert(out.end(), row, row + w);
        for (int pad = w; pad < stride; ++pad) out.push_back(0);
    }
    WriteFile(out, path);
}

void WriteBmp24(const QImage& image, const std::string& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    WriteBmp24Rows(rgb.width(), rgb.height(), path,
                   [&](int x, int y, std::vector<std::uint8_t>& out) {
                       // RGB888 keeps red, green, blue in memory, hence the reversed reads. The
                       // row address comes from QImage because it pads its rows too.
                       const std::uint8_t* p = rgb.constScanLine(y) + 3 * x;
                       out.push_back(p[2]);
                       out.push_back(p[1]);
                       out.push_back(p[0]);
                   });
}

void WriteBmp24Straight(const QImage& image, const std::string& path) {
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    WriteBmp24Rows(straight.width(), straight.height(), path,
                   [&](int x, int y, std::vector<std::uint8_t>& out) {
                       const QRgb c = reinterpret_cast<const QRgb*>(straight.constScanLine(y))[x];
                       // A zero-alpha pixel may still carry a colour in this format, so black is
                       // forced here.
                       const bool clear = qAlpha(c) == 0;
                       out.push_back(clear ? 0 : static_cast<std::uint8_t>(qBlue(c)));
                       out.push_back(clear ? 0 : static_cast<std::uint8_t>(qGreen(c)));
                       out.push_back(clear ? 0 : static_cast<std::uint8_t>(qRed(c)));
                   });
}

}  // namespace pallow::artkit
