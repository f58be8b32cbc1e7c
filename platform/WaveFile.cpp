/*
 * Turns the bytes of a RIFF WAVE file into a WaveSound: the format fields are copied and the
 * samples stay a view into the input. One reader checks the file header, then a second one, cut to
 * the form's extent, walks the chunks until "data" is found. Each refusal sets `error` and gives
 * nullopt; success leaves `error` untouched.
 */
#include "platform/WaveFile.h"

#include <algorithm>

#include "common/ByteReader.h"
#include "platform/WaveFormat.h"

namespace pallow {

namespace {

bool TagIs(std::span<const std::uint8_t> tag, std::string_view name) {
    return std::equal(tag.begin(), tag.end(), name.begin(), name.end(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

}  // namespace

std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes, std::string& error) {
    ByteReader file(bytes);
    const auto riff = file.Bytes(wave::kTagSize);
    const std::uint32_t formSize = file.U32LE();
    const auto form = file.Bytes(wave::kTagSize);
    if (!file.ok() || !TagIs(riff, wave::kRiffTag) || !TagIs(form, wave::kWaveTag)) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    // The form ends at its size, but never past the bytes we were given.
    const auto formEnd = static_cast<std::size_t>(
        std::min<std::uint64_t>(formSize + std::uint64_t{wave::kRiffSizeEnd}, bytes.size()));
    // The sum is made in 64 bits: a size of 0xFFFFFFFF plus 8 would wrap to 7 in 32 bits, where
    // here it is simply cut to the bytes given.
    ByteReader chunks(bytes.first(formEnd), wave::kRiffHeaderSize);

    const auto formatTag = chunks.Bytes(wave::kTagSize);
    const std::uint32_t formatSize = chunks.U32LE();
    if (!chunks.ok() || !TagIs(formatTag, wave::kFormatTag)) {
        error = "the first chunk is not \"fmt \"";
        return std::nullopt;
    }
    // The minimum also keeps the later `formatSize - kFormatChunkMinSize` from wrapping below
    // zero.
    if (formatSize < wave::kFormatChunkMinSize || !chunks.Fits(formatSize)) {
        error = "the format chunk is truncated";
        return std::nullopt;
    }
    WaveSound sound;
    sound.formatTag = chunks.U16LE();
    sound.channels = chunks.U16LE();
    sound.sampleRate = chunks.U32LE();
    sound.averageBytesPerSecond = chunks.U32LE();
    sound.blockAlign = chunks.U16LE();
    sound.bitsPerSample = chunks.U16LE();
    if (sound.formatTag != kWaveFormatPcm) {
        error = "the sound is not PCM";
        return std::nullopt;
    }
    // The block align must agree with the other fields, so 2 channels of 16 bits need 4. As both
    // factors are nonzero by then, the remainder taken for the data chunk can't divide by zero.
    if ((sound.channels != 1 && sound.channels != 2) ||
        (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) ||
        sound.sampleRate < wave::kMinSampleRate || sound.sampleRate > wave::kMaxSampleRate ||
        sound.blockAlign != sound.channels * sound.bitsPerSample / 8) {
        error = "unsupported PCM format";
        return std::nullopt;
    }
    // Sixteen bytes of the chunk are read by now. A size of 18 skips 2 more; a size of 17 skips 1
    // and the pad byte.
    chunks.Skip(formatSize - wave::kFormatChunkMinSize + (formatSize & 1));

    while (chunks.Fits(wave::kChunkHeaderSize)) {
        const auto tag = chunks.Bytes(wave::kTagSize);
        const std::uint32_t size = chunks.U32LE();
        if (TagIs(tag, wave::kDataTag)) {
            if (!chunks.Fits(size)) {
                error = "the data chunk runs past the end of the sound";
                return std::nullopt;
            }
            // Only whole blocks are kept: 10 bytes with a block align of 4 give 8.
            sound.samples = chunks.Bytes(size - size % sound.blockAlign);
            return sound;
        }
        if (!chunks.Fits(size)) break;
        // Widened before the pad is added, since 0xFFFFFFFF + 1 would be 0 in 32 bits and the walk
        // would not move on.
        chunks.Skip(std::uint64_t{size} + (size & 1));
    }
    error = "no \"data\" chunk";
    return std::nullopt;
}

}  // namespace pallow
