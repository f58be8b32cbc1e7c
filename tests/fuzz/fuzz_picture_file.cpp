// Any bytes given as a picture file (JPEG or BMP): decoded within the limits or refused, never
// read outside, and never left to libjpeg's exit or its half-grey output on a warning.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/PictureFile.h"

namespace {

void Check(const pallow::DibImage& image) {
    if (image.width < 1 || image.height < 1 || image.bitsPerPixel != 24 ||
        static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) >
            pallow::kPictureMaxPixels ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        __builtin_trap();
    volatile std::uint32_t sink = 0;
    for (std::uint32_t p : image.pixels) sink = sink ^ p;  // touch every pixel
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    if (auto image = pallow::DecodeJpeg(bytes, error)) Check(*image);
    if (auto image = pallow::DecodeBmpFile(bytes, error)) Check(*image);
    return 0;
}
