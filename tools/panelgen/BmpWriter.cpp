/*
 * Builds uncompressed bitmap files in memory and writes each to disk in one go. Both writers lay
 * down the headers first, then the palette if there is one, then the rows from the bottom of the
 * picture up, each padded to a multiple of four bytes. The sizes handed to Headers must match the
 * bytes appended after it, as nothing compares them later.
 */
#include "tools/panelgen/BmpWriter.h"

#include <fstream>
#include <stdexcept>

namespace pallow::panelgen {

namespace {

// Appends the low 16 bits, low byte first, whatever the machine's own byte order. Higher bits are
// dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

std::vector<std::uint8_t> Headers(int width, int height, int bits, int colours,
                                  std::uint32_t imageBytes) {
    std::vector<std::uint8_t> out;
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 54 without a palette, 54 + 1024 = 1078 with 256 colours.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(colours) * 4;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(colours));
    Put32(out, 0);
    return out;
}

void WriteFile(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // One test at the end is enough: a failed open, write or flush on closing leaves the stream in
    // a failed state.
    if (!file) throw std::runtime_error("can't write " + path);
}

}  // namespace

void WriteBmp24(const QImage& source, const std::string& path) {
    // Straight (not premultiplied) colours: the mask says how much of each pixel is laid on.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // Rounds a row up to a multiple of four: 5 pixels take 15 bytes, and (15 + 3) & ~3 = 16, so
    // one pad byte follows.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<std::uint8_t> out = Headers(width, height, 24, 0, stride * height);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Fully clear pixels go out as black, whatever colour bits they still hold.
            if (qAlpha(line[x]) == 0) {
                out.insert(out.end(), {0, 0, 0});
                continue;
            }
            // The format stores a pixel as blue, green, red.
            out.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
            out.push_back(static_cast<std::uint8_t>(qGreen(line[x])));
            out.push_back(static_cast<std::uint8_t>(qRed(line[x])));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    WriteFile(out, path);
}

void WriteBmp8Grey(const MaskImage& mask, const std::string& path) {
    // The row pointers below are worked out from width and height, so a shorter vector would be
    // read past its end.
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.indices.size() != static_cast<std::size_t>(mask.width) * mask.height)
        throw std::runtime_error("inconsistent mask for " + path);
    const std::uint32_t stride = (static_cast<std::uint32_t>(mask.width) + 3) & ~3u;
    std::vector<std::uint8_t> out = Headers(mask.width, mask.height, 8, 256, stride * mask.height);
    // Four bytes an entry, the 1024 bytes that Headers has already counted into the pixel offset.
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        out.insert(out.end(), {level, level, level, 0});
    }
    for (int y = mask.height - 1; y >= 0; --y) {
        const auto* row = mask.indices.data() + static_cast<std::size_t>(y) * mask.width;
        out.insert(out.end(), row, row + mask.width);
        for (std::uint32_t pad = static_cast<std::uint32_t>(mask.width); pad < stride; ++pad)
            out.push_back(0);
    }
    WriteFile(out, path);
}

}  // namespace pallow::panelgen
