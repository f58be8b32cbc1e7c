#include "table/scene/DibPictures.h"

#include <cstddef>

namespace pallow {

namespace {

std::uint8_t Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint8_t>((299u * r + 587u * g + 114u * b + 500u) / 1000u);
}

void SetGreyPalette(MaskPicture& mask) {
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        mask.Palette()[static_cast<std::size_t>(i)] = Rgb{level, level, level};
    }
}

}  // namespace

Picture24 Picture24FromDib(const DibImage& dib) {
    Picture24 picture(dib.width, dib.height);
    const auto width = static_cast<std::size_t>(picture.Width());
    if (dib.pixels.size() < width * static_cast<std::size_t>(picture.Height())) return Picture24();
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* row = picture.Row(y);
        const std::uint32_t* in = dib.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(in[x]);
            row[3 * x + 1] = static_cast<std::uint8_t>(in[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(in[x] >> 16);
        }
    }
    return picture;
}

MaskPicture MaskFromDib(const DibImage& dib) {
    MaskPicture mask(dib.width, dib.height);
    const auto count =
        static_cast<std::size_t>(mask.Width()) * static_cast<std::size_t>(mask.Height());
    const auto width = static_cast<std::size_t>(mask.Width());
    if (!dib.palette.empty() && dib.indices.size() >= count) {
        for (std::size_t i = 0; i < dib.palette.size() && i < mask.Palette().size(); ++i)
            mask.Palette()[i] = ColorFromRgb(dib.palette[i]);
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                mask.SetIndex(
                    x, y,
                    dib.indices[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]);
        return mask;
    }
    if (dib.pixels.size() < count) return MaskPicture();
    SetGreyPalette(mask);
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            const std::uint32_t p =
                dib.pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
            mask.SetIndex(
                x, y,
                Luminance(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                          static_cast<std::uint8_t>(p)));
        }
    }
    return mask;
}

MaskPicture MaskFromPicture(const Picture24& picture) {
    MaskPicture mask(picture.Width(), picture.Height());
    SetGreyPalette(mask);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.PixelAt(x, y);
            mask.SetIndex(x, y, Luminance(c.red, c.green, c.blue));
        }
    }
    return mask;
}

}  // namespace pallow
