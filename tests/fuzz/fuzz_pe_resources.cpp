// Any bytes given as a resource library: opened or refused, and every look-up stays inside.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/PeFormat.h"
#include "platform/ResourceModule.h"

namespace {

// Reads every byte through a volatile, so the compiler cannot drop the loop and a span reaching
// past its memory is really read.
void Touch(std::span<const std::uint8_t> bytes) {
    volatile std::uint8_t sink = 0;
    for (std::uint8_t b : bytes) sink = sink ^ b;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto module =
        pallow::ResourceModule::FromMemory(std::span<const std::uint8_t>(data, size), error);
    if (!module) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (std::uint32_t id : {1u, 4u, 8u, 24u, 25u, 32u, 33u, 127u}) {
        if (auto image = module->LoadBitmap(id, &error)) {
            // An image 3 wide and 2 high must hold exactly 6 pixels, and up to 8 bits per pixel
            // also 6 indices.
            const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
            if (image->pixels.size() != count ||
                (image->bitsPerPixel <= 8 && image->indices.size() != count))
                __builtin_trap();
        }
    }
    // String resources are stored in blocks of sixteen, so ids 0 to 39 reach into three blocks. An
    // empty string must come back as nothing.
    for (std::uint32_t id = 0; id < 40; ++id) {
        if (auto text = module->LoadString(id, 255)) {
            if (text->empty()) __builtin_trap();
        }
        (void)module->LoadString(id, 3);
    }
    // The type is given by name, then by number.
    if (auto wave = module->LoadRawResource("WAVE", 10)) Touch(*wave);
    if (auto blob = module->LoadRawResource(300, 20)) Touch(*blob);
    if (auto dib = module->LoadRawResource(pallow::pe::kResourceTypeBitmap, 8)) Touch(*dib);
    return 0;
}
