/*
 * Gives the dialog tests something on disk to work with: an emptied folder under the test work
 * directory, and a JPEG of a single colour made with the program's own encoder.
 */
#include "DialogTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/PictureFile.h"

namespace pallow::testing {

std::filesystem::path ScratchFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(PALLOW_TEST_WORK_DIR) / name;
    // Emptied first, so that nothing an earlier run left behind can reach the test.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path WriteJpeg(const std::filesystem::path& file, int width, int height,
                                std::uint32_t rgb) {
    DibImage picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgb);
    std::string error;
    const auto bytes = EncodeJpeg(picture, kPictureJpegQuality, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    // The file is created even when encoding failed; the test is then already marked as failed.
    std::ofstream out(file, std::ios::binary);
    if (bytes) out.write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return file;
}

}  // namespace pallow::testing
