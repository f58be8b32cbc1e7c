#pragma once
// The layout of a RIFF WAVE file as the sound reader needs it. All fields are little-endian;
// offsets are from the start of their structure.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pallow::wave {

// "RIFF", the form's size (of what follows it), "WAVE".
constexpr std::size_t kTagSize = 4;
constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kRiffSizeEnd = 8;  // the form's size counts from here
constexpr std::string_view kRiffTag = "RIFF";
constexpr std::string_view kWaveTag = "WAVE";

// Each chunk: a tag and the size of its data, then the data and a pad byte when the size is odd.
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::string_view kFormatTag = "fmt ";
constexpr std::string_view kDataTag = "data";

// The format chunk's fields: tag, channels, sample rate, average bytes per second, block align,
// bits per sample; a longer chunk carries more after them.
constexpr std::size_t kFormatChunkMinSize = 16;

// The PCM sounds the program plays.
constexpr std::uint32_t kMinSampleRate = 1000;
constexpr std::uint32_t kMaxSampleRate = 192000;

}  // namespace pallow::wave
