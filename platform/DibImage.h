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

// Decodes 1, 4, 8, 24 and 32 bits per pixel, uncompressed (and 32 bpp with bit-field masks),
// bottom-up or top-down, from a BITMAPINFOHEADER or a larger V4/V5 header. Refuses anything
// else, and any header, colour table or pixel rows that do not fit in `dib`, with a reason.
std::optional<DibImage> ParseDib(std::span<const std::uint8_t> dib, std::string& error);

}  // namespace pallow
