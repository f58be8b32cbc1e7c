#pragma once
// A RIFF WAVE file held in memory, read strictly within its own bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pallow {

constexpr std::uint16_t kWaveFormatPcm = 1;

struct WaveSound {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::uint8_t> samples;  // points into the parsed bytes
};

// Parses a WAVE file whose first chunk is "fmt " and which has a "data" chunk. The RIFF size is
// trusted only as far as the bytes go. Refuses anything but 8- or 16-bit PCM with 1 or 2 channels.
std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace pallow
