#pragma once
// A minimal QuickTime movie file: a 'jpeg' video track of equal-length frames and a 'sowt'
// (16-bit little-endian PCM, mono) sound track, interleaved one sound chunk after each frame,
// with the movie header first so that a player knows the length before the data. Every time
// stamp and creation date is zero, so the same frames always give the same bytes.

#include <cstdint>
#include <vector>

namespace pallow::moviegen {

struct MovieContent {
    int width = 0;
    int height = 0;
    int framesPerSecond = 0;
    std::vector<std::vector<std::uint8_t>> jpegFrames;  // baseline JPEG files, one per frame
    int sampleRate = 0;
    // Mono samples: exactly sampleRate / framesPerSecond of them per frame.
    std::vector<std::int16_t> samples;
};

// Throws std::invalid_argument when the content is inconsistent (no frames, a sample rate that
// is not a whole number of samples per frame, a sound of another length than the pictures).
std::vector<std::uint8_t> WriteQuickTimeMovie(const MovieContent& content);

}  // namespace pallow::moviegen
