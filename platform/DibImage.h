#pragma once
// A device-independent bitmap as a BITMAP resource holds it (no file header), decoded into
// top-down rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pallow {

constexpr int kDibMaxDimension = 8192;  // widths and heights above this are refused

struct DibImage {
    int width = 0;
    int height = 0;  // always positive; rows are top-down whatever the file's order
    int bitsPerPixel = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB; the colour table of a 1, 4 or 8 bpp image
    std::vector<std::uint8_t> indices;   // one palette index per pixel; empty above 8 bpp
    std::vector<std::uint32_t> pixels;   // 0x00RRGGBB per pixel (an index past the palette: 0)
};

// One colour channel of a 32-bit bit-field pixel, scaled to 0..255.
struct DibChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::uint8_t Extract(std::uint32_t pixel) const {
        if (mask == 0) return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
        return static_cast<std::uint8_t>(value * 255 / (mask >> shift));
    }
};

// A bitmap's header, colour table and rows, checked against its bytes: what it takes to read
// the pixels straight into a picture of another form. The rows stay in the bitmap's bytes.
struct DibLayout {
    int width = 0;
    int height = 0;  // always positive
    int bitsPerPixel = 0;
    bool bottomUp = false;
    bool bitFields = false;  // 32 bpp with masks
    DibChannel red, green, blue;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB; the colour table of a 1, 4 or 8 bpp image
    std::span<const std::uint8_t> rows;
    std::size_t stride = 0;  // bytes of a stored row, padded to four

    // The stored bytes of row y, counted from the top.
    const std::uint8_t* Row(int y) const {
        const auto row = static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        return rows.data() + row * stride;
    }
};

// The checks of ParseDib, without decoding a pixel.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> dib, std::string& error);

// Row y of a 1, 4 or 8 bpp bitmap as one palette index per pixel (width bytes).
void ReadDibIndices(const DibLayout& layout, int y, std::uint8_t* out);
// Row y as blue, green, red bytes per pixel (3 * width bytes); an index past the palette is black.
void ReadDibBgr(const DibLayout& layout, int y, std::uint8_t* out);

// Decodes 1, 4, 8, 24 and 32 bits per pixel, uncompressed (and 32 bpp with bit-field masks),
// bottom-up or top-down, from a BITMAPINFOHEADER or a larger V4/V5 header. Refuses anything
// else, and any header, colour table or pixel rows that do not fit in `dib`, with a reason.
std::optional<DibImage> ParseDib(std::span<const std::uint8_t> dib, std::string& error);

}  // namespace pallow
