// Any bytes given as a WAVE resource: parsed or refused, never read outside.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    if (auto wave = pallow::ParseWave(bytes, error)) {
        volatile std::uint8_t sink = 0;
        for (std::uint8_t b : wave->samples) sink = sink ^ b;  // touch every sample byte
        (void)sink;
        if (wave->samples.data() < data ||
            wave->samples.data() + wave->samples.size() > data + size)
            __builtin_trap();
    }
    return 0;
}
