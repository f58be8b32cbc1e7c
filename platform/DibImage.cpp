#include "platform/DibImage.h"

#include <bit>
#include <cstdlib>

#include "common/ByteReader.h"
#include "platform/PeFormat.h"

namespace pallow {

namespace {

std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct ChannelMask {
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

bool MakeChannel(std::uint32_t mask, ChannelMask& channel) {
    channel.mask = mask;
    if (mask == 0) return true;
    channel.shift = std::countr_zero(mask);
    channel.bits = std::popcount(mask);
    const std::uint64_t run = std::uint64_t{mask} >> channel.shift;
    return ((run + 1) & run) == 0;  // one contiguous run of bits
}

const char* CompressionName(std::uint32_t compression) {
    switch (compression) {
        case pe::kBitmapRle8:
            return "RLE8";
        case pe::kBitmapRle4:
            return "RLE4";
        case pe::kBitmapJpeg:
            return "JPEG";
        case pe::kBitmapPng:
            return "PNG";
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<DibImage> ParseDib(std::span<const std::uint8_t> dib, std::string& error) {
    ByteReader cursor(dib);
    const std::uint32_t headerSize = cursor.U32LE();
    if (!cursor.ok() || headerSize < pe::kBitmapInfoHeaderSize) {
        error = "unsupported bitmap header (shorter than BITMAPINFOHEADER)";
        return std::nullopt;
    }
    if (headerSize > dib.size()) {
        error = "the bitmap header runs past the end of the bitmap";
        return std::nullopt;
    }
    cursor.Seek(pe::kBitmapWidth);
    const std::int64_t width = cursor.I32LE();
    const std::int64_t height = cursor.I32LE();
    cursor.Seek(pe::kBitmapBitCount);
    const int bitsPerPixel = cursor.U16LE();
    const std::uint32_t compression = cursor.U32LE();
    cursor.Seek(pe::kBitmapColoursUsed);
    const std::uint32_t coloursUsed = cursor.U32LE();

    if (width < 1 || width > kDibMaxDimension || height == 0 ||
        std::llabs(height) > kDibMaxDimension) {
        error = "bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1..8192";
        return std::nullopt;
    }
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32) {
        error = "unsupported bitmap depth of " + std::to_string(bitsPerPixel) + " bits per pixel";
        return std::nullopt;
    }
    if (const char* name = CompressionName(compression)) {
        error = std::string("compressed bitmaps (") + name + ") are not supported";
        return std::nullopt;
    }
    if (compression != pe::kBitmapRgb && compression != pe::kBitmapBitfields) {
        error = "unknown bitmap compression " + std::to_string(compression);
        return std::nullopt;
    }

    // Bit-field masks sit inside a V4/V5 header, or follow a plain header.
    std::uint64_t tableOffset = headerSize;
    ChannelMask red, green, blue;
    if (compression == pe::kBitmapBitfields) {
        if (bitsPerPixel != 32) {
            error = "bit-field masks are supported only at 32 bits per pixel";
            return std::nullopt;
        }
        if (headerSize >= pe::kBitmapMasks + pe::kBitmapMasksSize) {
            cursor.Seek(pe::kBitmapMasks);
        } else {
            cursor.Seek(headerSize);
            tableOffset += pe::kBitmapMasksSize;
        }
        const std::uint32_t r = cursor.U32LE(), g = cursor.U32LE(), b = cursor.U32LE();
        if (!cursor.ok()) {
            error = "the bit-field masks run past the end of the bitmap";
            return std::nullopt;
        }
        if (!MakeChannel(r, red) || !MakeChannel(g, green) || !MakeChannel(b, blue)) {
            error = "bit-field masks that are not contiguous are not supported";
            return std::nullopt;
        }
    }

    // The colour table: full for 0 colours used at 8 bpp and below; above, only skipped.
    std::uint64_t tableEntries = coloursUsed;
    if (bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << bitsPerPixel;
        if (tableEntries == 0) tableEntries = full;
        if (tableEntries > full) {
            error = "a colour table of " + std::to_string(coloursUsed) +
                    " entries is too large for " + std::to_string(bitsPerPixel) + " bits per pixel";
            return std::nullopt;
        }
    }
    cursor.Seek(tableOffset);
    if (!cursor.Fits(tableEntries * pe::kBitmapColourSize)) {
        error = "the colour table runs past the end of the bitmap";
        return std::nullopt;
    }
    DibImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(std::llabs(height));
    image.bitsPerPixel = bitsPerPixel;
    if (bitsPerPixel <= 8) {
        image.palette.reserve(static_cast<std::size_t>(tableEntries));
        for (std::uint64_t i = 0; i < tableEntries; ++i) {
            const std::uint8_t b = cursor.U8(), g = cursor.U8(), r = cursor.U8();
            cursor.U8();
            image.palette.push_back(Rgb(r, g, b));
        }
    } else {
        cursor.Skip(tableEntries * pe::kBitmapColourSize);
    }

    // Rows are padded to four bytes; a positive height stores the bottom row first.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const std::span<const std::uint8_t> rows = cursor.Bytes(stride * image.height);
    if (!cursor.ok()) {
        error = "the pixel rows run past the end of the bitmap";
        return std::nullopt;
    }

    const std::size_t w = image.width, h = image.height;
    image.pixels.resize(w * h);
    if (bitsPerPixel <= 8) image.indices.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t sourceRow = height > 0 ? h - 1 - y : y;
        const std::uint8_t* p = rows.data() + sourceRow * stride;
        std::uint32_t* out = image.pixels.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            switch (bitsPerPixel) {
                case 1:
                    image.indices[y * w + x] = (p[x >> 3] >> (7 - (x & 7))) & 1;
                    break;
                case 4:
                    image.indices[y * w + x] = (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
                    break;
                case 8:
                    image.indices[y * w + x] = p[x];
                    break;
                case 24:
                    out[x] = Rgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
                    break;
                case 32:
                    if (compression == pe::kBitmapBitfields) {
                        const std::uint32_t v = p[4 * x] | (p[4 * x + 1] << 8) |
                                                (p[4 * x + 2] << 16) |
                                                (std::uint32_t{p[4 * x + 3]} << 24);
                        out[x] = Rgb(red.Extract(v), green.Extract(v), blue.Extract(v));
                    } else {
                        out[x] = Rgb(p[4 * x + 2], p[4 * x + 1], p[4 * x]);
                    }
                    break;
            }
            if (bitsPerPixel <= 8) {
                const std::uint8_t index = image.indices[y * w + x];
                out[x] = index < image.palette.size() ? image.palette[index] : 0;
            }
        }
    }
    return image;
}

}  // namespace pallow
