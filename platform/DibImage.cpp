/*
 * Checks an uncompressed bitmap's header, masks, colour table and rows against the bytes given,
 * then decodes the rows to palette indices or colours. ReadDibLayout does all the checking and
 * yields a layout whose rows still point into the source bytes. ReadDibIndices and ReadDibBgr rely
 * on those checks and test neither the row number nor the output size themselves. ParseDib joins
 * the steps and returns an image that owns its pixels, so the source bytes are needed only during
 * the call.
 */
#include "platform/DibImage.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "common/ByteReader.h"
#include "platform/PeFormat.h"

namespace pallow {

namespace {

std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Finds a mask's lowest bit and width, and returns false when its bits have gaps. For 0x00FF0000
// the shift is 16 and the run 0xFF, and 0x100 & 0xFF is 0, so it passes. For 0xF0F0 the run is
// 0xF0F, and 0xF10 & 0xF0F leaves 0xF00, so it fails. A zero mask is accepted as an absent
// channel, which Extract reads as 0.
bool MakeChannel(std::uint32_t mask, DibChannel& channel) {
    channel.mask = mask;
    if (mask == 0) return true;
    channel.shift = std::countr_zero(mask);
    channel.bits = std::popcount(mask);
    const std::uint64_t run = std::uint64_t{mask} >> channel.shift;
    return ((run + 1) & run) == 0;  // one contiguous run of bits
}

// Names the known compressed formats for the error text. Null means only that the value isn't one
// of these; the caller still has to tell the accepted values from unknown ones.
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

// On failure the reason goes into error and no layout is returned; on success error is left as it
// was. The order matters: the size and depth limits come first, and the later arithmetic relies on
// them.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> dib, std::string& error) {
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
    // Held in 64 bits so that the absolute value of the most negative 32-bit height can be taken
    // without overflow.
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
    DibLayout layout;
    if (compression == pe::kBitmapBitfields) {
        if (bitsPerPixel != 32) {
            error = "bit-field masks are supported only at 32 bits per pixel";
            return std::nullopt;
        }
        // A header long enough to contain the masks already counts them in its size, so the table
        // offset moves only in the other branch, where the masks lie between header and table.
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
        layout.bitFields = true;
        if (!MakeChannel(r, layout.red) || !MakeChannel(g, layout.green) ||
            !MakeChannel(b, layout.blue)) {
            error = "bit-field masks that are not contiguous are not supported";
            return std::nullopt;
        }
    }

    // The colour table: full for 0 colours used at 8 bpp and below; above, only skipped.
    std::uint64_t tableEntries = coloursUsed;
    // At 4 bits per pixel a count of 0 means 16 entries, and 17 is refused. This also limits the
    // palette built below to 256 entries.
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
    // The product is formed in 64 bits, so even the largest 32-bit count can't wrap to a small
    // size. The check comes before the reserve and the reads.
    if (!cursor.Fits(tableEntries * pe::kBitmapColourSize)) {
        error = "the colour table runs past the end of the bitmap";
        return std::nullopt;
    }
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(std::llabs(height));
    layout.bitsPerPixel = bitsPerPixel;
    layout.bottomUp = height > 0;
    if (bitsPerPixel <= 8) {
        layout.palette.reserve(static_cast<std::size_t>(tableEntries));
        for (std::uint64_t i = 0; i < tableEntries; ++i) {
            // Table entries are stored blue, green, red and a fourth byte, which is read and
            // dropped to reach the next entry. The declarators are evaluated from left to right,
            // so their order here is the file's order.
            const std::uint8_t b = cursor.U8(), g = cursor.U8(), r = cursor.U8();
            cursor.U8();
            layout.palette.push_back(Rgb(r, g, b));
        }
    } else {
        // True-colour bitmaps may still carry a table; the rows begin after it, so it has to be
        // stepped over.
        cursor.Skip(tableEntries * pe::kBitmapColourSize);
    }

    // Rows are padded to four bytes; a positive height stores the bottom row first.
    layout.stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // The rows are a view, not a copy: the bitmap's bytes must outlive the layout.
    layout.rows = cursor.Bytes(layout.stride * static_cast<std::uint64_t>(layout.height));
    if (!cursor.ok()) {
        error = "the pixel rows run past the end of the bitmap";
        return std::nullopt;
    }
    return layout;
}

// The row must be within 0..height - 1 and out must hold width bytes. Above 8 bits per pixel
// nothing is written.
void ReadDibIndices(const DibLayout& layout, int y, std::uint8_t* out) {
    const std::uint8_t* p = layout.Row(y);
    const auto w = static_cast<std::size_t>(layout.width);
    switch (layout.bitsPerPixel) {
        case 1:
            // The leftmost pixel is the highest bit: a first byte of 0x80 gives 1 for x = 0 and 0
            // for the next seven.
            for (std::size_t x = 0; x < w; ++x) out[x] = (p[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            // The high nibble comes first, so the byte 0x3A gives the indices 3 and 10.
            for (std::size_t x = 0; x < w; ++x) out[x] = (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
            break;
        case 8:
            std::memcpy(out, p, w);
            break;
        default:
            break;
    }
}

void ReadDibBgr(const DibLayout& layout, int y, std::uint8_t* out) {
    const std::uint8_t* p = layout.Row(y);
    const auto w = static_cast<std::size_t>(layout.width);
    switch (layout.bitsPerPixel) {
        case 24:
            std::memcpy(out, p, 3 * w);  // stored blue, green, red already
            break;
        case 32:
            for (std::size_t x = 0; x < w; ++x, p += 4, out += 3) {
                if (layout.bitFields) {
                    // The top byte is widened to unsigned before its shift, because as a plain int
                    // it would be shifted into the sign bit.
                    const std::uint32_t v =
                        p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
                    out[0] = layout.blue.Extract(v);
                    out[1] = layout.green.Extract(v);
                    out[2] = layout.red.Extract(v);
                } else {
                    // Without masks the bytes are blue, green, red and a fourth one, which is
                    // ignored.
                    out[0] = p[0];
                    out[1] = p[1];
                    out[2] = p[2];
                }
            }
            break;
        default: {
            // Large enough for any accepted row, since ReadDibLayout refuses widths above
            // kDibMaxDimension. A layout filled in by other means has to keep that limit.
            std::uint8_t indices[kDibMaxDimension];
            ReadDibIndices(layout, y, indices);
            for (std::size_t x = 0; x < w; ++x, out += 3) {
                // The table may be shorter than the depth allows. With 2 entries at 4 bits per
                // pixel, index 5 has no colour and becomes black.
                const std::uint32_t c =
                    indices[x] < layout.palette.size() ? layout.palette[indices[x]] : 0;
                out[0] = static_cast<std::uint8_t>(c);
                out[1] = static_cast<std::uint8_t>(c >> 8);
                out[2] = static_cast<std::uint8_t>(c >> 16);
            }
            break;
        }
    }
}

std::optional<DibImage> ParseDib(std::span<const std::uint8_t> dib, std::string& error) {
    auto layout = ReadDibLayout(dib, error);
    if (!layout) return std::nullopt;
    DibImage image;
    image.width = layout->width;
    image.height = layout->height;
    image.bitsPerPixel = layout->bitsPerPixel;
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    image.pixels.resize(w * h);
    if (image.bitsPerPixel <= 8) image.indices.resize(w * h);
    // One row of scratch space, reused for each row above 8 bits per pixel.
    std::vector<std::uint8_t> bgr(3 * w);
    const std::vector<std::uint32_t>& palette = layout->palette;
    for (std::size_t y = 0; y < h; ++y) {
        const int row = static_cast<int>(y);
        std::uint32_t* out = image.pixels.data() + y * w;
        if (image.bitsPerPixel <= 8) {
            // The indices go straight into the image and are then looked up from there, so indices
            // and pixels describe the same top-down rows.
            const std::uint8_t* index = image.indices.data() + y * w;
            ReadDibIndices(*layout, row, image.indices.data() + y * w);
            for (std::size_t x = 0; x < w; ++x)
                out[x] = index[x] < palette.size() ? palette[index[x]] : 0;
            continue;
        }
        ReadDibBgr(*layout, row, bgr.data());
        for (std::size_t x = 0; x < w; ++x)
            out[x] = Rgb(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
    }
    // Moved only after the loop, because the palette reference used there refers to this same
    // vector.
    image.palette = std::move(layout->palette);
    return image;
}

}  // namespace pallow
