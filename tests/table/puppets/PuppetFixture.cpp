/*
 * Makes puppet plug-ins in memory and small picture files on disk. PuppetPlugInSource fills a
 * LocationSource for BuildLocation to compile, taking sizes and colours from the same helpers a
 * test can call for its expected values. SolidJpeg gives bytes that WriteBytes can store.
 */
#include "table/puppets/PuppetFixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/PictureFile.h"

namespace pallow::testing {

// The id comes without the seat offset: 5210 at offset 2 gives 10 + 21 + 2 = 33, a width no other
// layer and offset share.
int LayerWidth(int id, int offset) { return 10 + (id - 5000) / 10 + offset; }
int LayerHeight(int offset) { return 4 + offset; }
Rgb LayerColour(int id, int offset) {
    return Rgb{static_cast<std::uint8_t>(id % 256), static_cast<std::uint8_t>(offset), 7};
}

LocationSource PuppetPlugInSource(const std::string& shortName, const std::string& displayName,
                                  const std::string& gender) {
    LocationSource source;
    for (int offset : {0, 2, 4}) {
        for (int id : kLayerPictures) {
            source.bitmaps[id + offset] =
                Picture24(LayerWidth(id, offset), LayerHeight(offset), LayerColour(id, offset));
            MaskPicture mask(LayerWidth(id, offset), LayerHeight(offset), 3);
            const auto grey = static_cast<std::uint8_t>(40 + offset);
            mask.SetPaletteEntry(3, Rgb{grey, grey, grey});
            // A mask's id is one above its bitmap's: layer 5210 at offset 2 is bitmap 5212 and
            // mask 5213.
            source.masks[id + 1 + offset] = mask;
        }
    }
    source.bitmaps[6000] = Picture24(6, 5, Rgb{9, 9, 9});
    // An empty argument leaves the string out altogether, so a test can have a plug-in without it.
    if (!shortName.empty()) source.strings[50500] = shortName;
    if (!displayName.empty()) source.strings[50501] = displayName;
    if (!gender.empty()) source.strings[50510] = gender;
    return source;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

std::vector<std::uint8_t> SolidJpeg(int width, int height, Rgb colour) {
    DibImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 24;
    image.pixels.assign(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
        (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue);
    std::string error;
    auto bytes = EncodeJpeg(image, kPictureJpegQuality, error);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed encoding
    // yields no bytes.
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

}  // namespace pallow::testing
