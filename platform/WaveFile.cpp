/*
 * Checks a RIFF WAVE image from front to back: the form header, the format chunk, then the chunks
 * after it until "data" is found. Nothing is copied from the sound itself; the result's samples
 * are a view, so the caller's bytes must outlive it. Each refusal sets the error text.
 */
#include "platform/WaveFile.h"

#include <algorithm>
#include <cstring>

namespace pallow {

namespace {

// Little-endian: 10 00 00 00 in hex gives 16. The top byte is widened before the shift so that it
// can't run into the sign bit of an int.
std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
bool TagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !TagIs(bytes.data(), "RIFF") || !TagIs(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    // The form ends at RIFF size + 8, but never past the bytes we were given.
    const std::size_t formEnd =
        static_cast<std::size_t>(std::min<std::uint64_t>(Read32(bytes.data() + 4) + 8ULL, bytes.size()));

    std::size_t pos = 12;
    // This also guarantees that formEnd - pos - 8 below can't wrap below zero, even when the RIFF
    // size is tiny.
    if (formEnd < pos + 8 || !TagIs(bytes.data() + pos, "fmt ")) {
        error = "the first chunk is not \"fmt \"";
        return std::nullopt;
    }
    const std::uint32_t fmtSize = Read32(bytes.data() + pos + 4);
    // The fields read below take up exactly 16 bytes; a longer chunk is accepted and its extra
    // bytes are skipped.
    if (fmtSize < 16 || fmtSize > formEnd - pos - 8) {
        error = "the format chunk is truncated";
        return std::nullopt;
    }
    const std::uint8_t* f = bytes.data() + pos + 8;
    WaveSound wave;
    wave.formatTag = Read16(f);
    wave.channels = Read16(f + 2);
    wave.sampleRate = Read32(f + 4);
    wave.averageBytesPerSecond = Read32(f + 8);
    wave.blockAlign = Read16(f + 12);
    wave.bitsPerSample = Read16(f + 14);
    if (wave.formatTag != kWaveFormatPcm) {
        error = "the sound is not PCM";
        return std::nullopt;
    }
    // The block size must match the format, such as 2 channels * 16 bits / 8 = 4. It is therefore
    // never zero when it serves as a divisor below.
    if ((wave.channels != 1 && wave.channels != 2) ||
        (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) || wave.sampleRate < 1000 ||
        wave.sampleRate > 192000 || wave.blockAlign != wave.channels * wave.bitsPerSample / 8) {
        error = "unsupported PCM format";
        return std::nullopt;
    }
    // Chunks are padded to an even length, so a size of 17 takes up 18 bytes.
    pos += 8 + fmtSize + (fmtSize & 1);

    while (pos + 8 <= formEnd) {
        const std::uint32_t size = Read32(bytes.data() + pos + 4);
        if (TagIs(bytes.data() + pos, "data")) {
            if (size > formEnd - pos - 8) {
                error = "the data chunk runs past the end of the sound";
                return std::nullopt;
            }
            // Drops an incomplete last frame: 10 bytes with a block size of 4 leave 8.
            const std::size_t usable = size - size % wave.blockAlign;
            wave.samples = bytes.subspan(pos + 8, usable);
            return wave;
        }
        if (size > formEnd - pos - 8) break;
        pos += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    error = "no \"data\" chunk";
    return std::nullopt;
}

}  // namespace pallow
