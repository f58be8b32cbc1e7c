/*
 * Converts decoded bitmaps into the two picture kinds the scene draws: 24-bit pictures with blue
 * first, and 8-bit masks with a palette. Each conversion exists for a DibImage, whose pixels are
 * already unpacked, and for a DibLayout, whose rows are read one at a time. Masks keep the indices
 * and colours of a paletted bitmap; other pixels are reduced to luminance and paired with a grey
 * palette. Mask sources without a usable size give an empty mask.
 */
#include "table/scene/DibPictures.h"

#include <cstddef>
#include <vector>

namespace pallow {

namespace {

// The weights add up to 1000 and the 500 rounds to the nearest level, so white gives exactly 255
// and the result can't overflow a byte. Pure red gives (76245 + 500) / 1000 = 76.
std::uint8_t Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint8_t>((299u * r + 587u * g + 114u * b + 500u) / 1000u);
}

std::array<Rgb, 256> GreyPalette() {
    std::array<Rgb, 256> palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = Rgb{level, level, level};
    }
    return palette;
}

// A colour table as a mask palette: the entries it has, white for those it lacks.
std::array<Rgb, 256> MaskPalette(const std::vector<std::uint32_t>& table) {
    std::array<Rgb, 256> palette;
    palette.fill(Rgb{255, 255, 255});
    for (std::size_t i = 0; i < table.size() && i < palette.size(); ++i)
        palette[i] = ColorFromRgb(table[i]);
    return palette;
}

// Tests the sign before the casts, since a negative width or height would become an enormous size.
std::size_t PixelCount(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

Picture24 Picture24FromDib(const DibImage& dib) {
    Picture24 picture(dib.width, dib.height);
    const auto width = static_cast<std::size_t>(picture.Width());
    // Too few pixels for the stated size give an empty picture, so the loops below can't read past
    // the end.
    if (dib.pixels.size() < width * static_cast<std::size_t>(picture.Height())) return Picture24();
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* row = picture.Row(y);
        const std::uint32_t* in = dib.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            // The low byte is blue: 0x00102030 is stored as 0x30, 0x20, 0x10.
            row[3 * x] = static_cast<std::uint8_t>(in[x]);
            row[3 * x + 1] = static_cast<std::uint8_t>(in[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(in[x] >> 16);
        }
    }
    return picture;
}

Picture24 Picture24FromDib(const DibLayout& dib) {
    Picture24 picture(dib.width, dib.height);
    for (int y = 0; y < picture.Height(); ++y) ReadDibBgr(dib, y, picture.Row(y));
    return picture;
}

MaskPicture MaskFromDib(const DibImage& dib) {
    const std::size_t count = PixelCount(dib.width, dib.height);
    // A palette without enough indices is not used; the bitmap then goes through its pixels as
    // grey levels.
    if (!dib.palette.empty() && dib.indices.size() >= count) {
        std::vector<std::uint8_t> indices(dib.indices.begin(),
                                          dib.indices.begin() + static_cast<std::ptrdiff_t>(count));
        return MaskPicture(dib.width, dib.height, std::move(indices), MaskPalette(dib.palette));
    }
    if (count == 0 || dib.pixels.size() < count) return MaskPicture();
    std::vector<std::uint8_t> indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = dib.pixels[i];
        indices[i] = Luminance(static_cast<std::uint8_t>(p >> 16),
                               static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p));
    }
    return MaskPicture(dib.width, dib.height, std::move(indices), GreyPalette());
}

MaskPicture MaskFromDib(const DibLayout& dib) {
    const auto width = static_cast<std::size_t>(dib.width);
    std::vector<std::uint8_t> indices(PixelCount(dib.width, dib.height));
    if (indices.empty()) return MaskPicture();
    // At 8 bits or less the indices are copied unchanged, one packed row after another; deeper
    // bitmaps pass through a single row buffer that is refilled for each line.
    if (dib.bitsPerPixel <= 8) {
        for (int y = 0; y < dib.height; ++y)
            ReadDibIndices(dib, y, indices.data() + static_cast<std::size_t>(y) * width);
        return MaskPicture(dib.width, dib.height, std::move(indices), MaskPalette(dib.palette));
    }
    std::vector<std::uint8_t> bgr(3 * width);
    for (int y = 0; y < dib.height; ++y) {
        ReadDibBgr(dib, y, bgr.data());
        std::uint8_t* out = indices.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x)
            out[x] = Luminance(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
    }
    return MaskPicture(dib.width, dib.height, std::move(indices), GreyPalette());
}

MaskPicture MaskFromPicture(const Picture24& picture) {
    std::vector<std::uint8_t> indices(PixelCount(picture.Width(), picture.Height()));
    if (indices.empty()) return MaskPicture();
    // Runs on across the rows, so the mask is packed without gaps, while Row(y) finds the start of
    // each source line.
    std::size_t i = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x, row += 3)
            indices[i++] = Luminance(row[2], row[1], row[0]);
    }
    return MaskPicture(picture.Width(), picture.Height(), std::move(indices), GreyPalette());
}

}  // namespace pallow
