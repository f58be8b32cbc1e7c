/*
 * Builds a complete QuickTime movie in memory from JPEG pictures and 16-bit mono sound.
 * WriteQuickTimeMovie checks the content, describes each track in a TrackLayout and has WriteTrack
 * write both into moov, ahead of the media data. The chunk offsets are not known at that point, so
 * WriteTrack writes zeros and returns their positions, and the mdat loop patches them as the data
 * goes in. Each frame adds one picture chunk and one sound chunk. Sizes and offsets are 32 bits
 * wide, so the whole movie must stay below 4 GiB.
 */
#include "tools/moviegen/QuickTimeWriter.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace pallow::moviegen {

namespace {

// Must be a multiple of the frame rate so that a frame lasts a whole number of units: 40 at 15
// frames per second.
constexpr std::uint32_t kMovieTimeScale = 600;
constexpr std::uint32_t kFixedOne = 0x00010000;  // 1.0 in 16.16
constexpr std::uint32_t kVideoTrackId = 1;
constexpr std::uint32_t kSoundTrackId = 2;
// Track enabled, in the movie, in the preview and in the poster.
constexpr std::uint32_t kTrackFlags = 0x0F;

// Big-endian atoms written into one buffer; an open atom's size is filled in when it closes.
class AtomWriter {
  public:
    // Keeps only the low 8 bits, which lets U16 and U32 pass their values on without masking.
    void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void U32(std::uint32_t v) {
        U16(v >> 16);
        U16(v);
    }
    // Shorter codes must be padded with spaces by the caller, as in "qt  ".
    void Type(std::string_view fourcc) {
        if (fourcc.size() != 4) throw std::logic_error("an atom type has four characters");
        for (char c : fourcc) U8(static_cast<unsigned char>(c));
    }
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Bytes(const std::vector<std::uint8_t>& data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    // A Pascal string in a field of `field` bytes (0: just as long as the string).
    void Pascal(std::string_view text, std::size_t field = 0) {
        // The length byte counts towards the field: "Photo - JPEG" takes 1 + 12 bytes and 19 zeros
        // fill it up to 32. Text is not cut off, so it must be no longer than field - 1.
        U8(static_cast<std::uint32_t>(text.size()));
        for (char c : text) U8(static_cast<unsigned char>(c));
        if (field > text.size() + 1) Zeros(field - text.size() - 1);
    }
    // The top byte is the version, held at 0, which means 32-bit times and durations in the header
    // atoms.
    void VersionAndFlags(std::uint32_t flags = 0) { U32(flags & 0x00FFFFFF); }
    void Matrix() {
        // The identity matrix. Its last column is in 2.30 fixed point, not 16.16, so 1.0 is
        // 0x40000000 there.
        for (std::uint32_t v : {kFixedOne, 0u, 0u, 0u, kFixedOne, 0u, 0u, 0u, 0x40000000u}) U32(v);
    }

    // Returns the atom's start, which the caller hands to Close. Children must be closed before
    // their parent, because Close counts everything written since the start, including the 8 bytes
    // of size and type.
    std::size_t Open(std::string_view type) {
        const std::size_t start = bytes_.size();
        U32(0);
        Type(type);
        return start;
    }
    void Close(std::size_t start) { Patch(start, static_cast<std::uint32_t>(Size() - start)); }
    // Overwrites four bytes that must already have been written. Positions are indices rather than
    // pointers, so they survive growth of the buffer.
    void Patch(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// What WriteTrack needs to know of one track. Two clocks are in play: 75 frames at 15 per second
// last 3000 movie units, while sound at 22050 Hz lasts 110250 units of its own time scale; both
// come to five seconds.
struct TrackLayout {
    std::uint32_t id = 0;
    bool video = false;
    std::uint32_t movieDuration = 0;  // in kMovieTimeScale units
    std::uint32_t timeScale = 0;
    std::uint32_t mediaDuration = 0;
    std::uint32_t sampleDelta = 0;  // media time per sample
    std::uint32_t samplesPerChunk = 0;
    std::vector<std::uint32_t> sizes;  // per sample (video) or one fixed size (sound)
    std::uint32_t sampleCount = 0;
    std::uint32_t chunkCount = 0;
};

// Used twice per track, once for the media handler ("mhlr") and once for the data handler
// ("dhlr").
void WriteHandler(AtomWriter& w, std::string_view componentType, std::string_view subtype,
                  std::string_view name) {
    const std::size_t hdlr = w.Open("hdlr");
    w.VersionAndFlags();
    w.Type(componentType);
    w.Type(subtype);
    w.U32(0);  // manufacturer
    w.U32(0);  // component flags
    w.U32(0);  // component flags mask
    w.Pascal(name);
    w.Close(hdlr);
}

void WriteVideoDescription(AtomWriter& w, const MovieContent& content) {
    const std::size_t entry = w.Open("jpeg");
    w.Zeros(6);
    w.U16(1);    // data reference index
    w.U16(0);    // version
    w.U16(0);    // revision
    w.U32(0);    // vendor
    w.U32(0);    // temporal quality
    w.U32(512);  // spatial quality: normal
    w.U16(static_cast<std::uint32_t>(content.width));
    w.U16(static_cast<std::uint32_t>(content.height));
    // Resolutions are 16.16 fixed point, so 72 dpi is stored as 0x00480000.
    w.U32(72 * kFixedOne);  // horizontal resolution
    w.U32(72 * kFixedOne);  // vertical resolution
    w.U32(0);               // data size
    w.U16(1);               // frames per sample
    w.Pascal("Photo - JPEG", 32);
    w.U16(24);      // depth
    w.U16(0xFFFF);  // no colour table
    w.Close(entry);
}

void WriteSoundDescription(AtomWriter& w, const MovieContent& content) {
    // "sowt" declares little-endian samples, so it has to agree with the byte order of the mdat
    // loop. The channel count and sample width below likewise fix the sample size of 2 bytes.
    const std::size_t entry = w.Open("sowt");
    w.Zeros(6);
    w.U16(1);   // data reference index
    w.U16(0);   // version
    w.U16(0);   // revision
    w.U32(0);   // vendor
    w.U16(1);   // channels
    w.U16(16);  // bits per sample
    w.U16(0);   // compression id
    w.U16(0);   // packet size
    // The rate is 16.16 fixed point, so only rates up to 65535 Hz fit.
    w.U32(static_cast<std::uint32_t>(content.sampleRate) << 16);
    w.Close(entry);
}

// Writes one track; the positions of its chunk offsets are returned for patching.
std::vector<std::size_t> WriteTrack(AtomWriter& w, const TrackLayout& t,
                                    const MovieContent& content) {
    const std::size_t trak = w.Open("trak");
    const std::size_t tkhd = w.Open("tkhd");
    w.VersionAndFlags(kTrackFlags);
    w.U32(0);  // created
    w.U32(0);  // modified
    w.U32(t.id);
    w.U32(0);
    w.U32(t.movieDuration);
    w.Zeros(8);
    w.U16(0);                     // layer
    w.U16(0);                     // alternate group
    // Volume is 8.8 fixed point: 0x0100 is full volume, and a picture track has none.
    w.U16(t.video ? 0 : 0x0100);  // volume
    w.U16(0);
    w.Matrix();
    // The track's size is 16.16 fixed point, unlike the plain 16-bit size in the video
    // description: a width of 640 becomes 0x02800000.
    w.U32(t.video ? static_cast<std::uint32_t>(content.width) * kFixedOne : 0);
    w.U32(t.video ? static_cast<std::uint32_t>(content.height) * kFixedOne : 0);
    w.Close(tkhd);

    const std::size_t mdia = w.Open("mdia");
    const std::size_t mdhd = w.Open("mdhd");
    w.VersionAndFlags();
    w.U32(0);
    w.U32(0);
    w.U32(t.timeScale);
    w.U32(t.mediaDuration);
    w.U16(0);  // language: English
    w.U16(0);  // quality
    w.Close(mdhd);
    WriteHandler(w, "mhlr", t.video ? "vide" : "soun", t.video ? "VideoHandler" : "SoundHandler");

    const std::size_t minf = w.Open("minf");
    if (t.video) {
        const std::size_t vmhd = w.Open("vmhd");
        w.VersionAndFlags(1);
        w.U16(0x0040);  // dither copy
        w.U16(0x8000);
        w.U16(0x8000);
        w.U16(0x8000);
        w.Close(vmhd);
    } else {
        const std::size_t smhd = w.Open("smhd");
        w.VersionAndFlags();
        w.U16(0);  // balance
        w.U16(0);
        w.Close(smhd);
    }
    WriteHandler(w, "dhlr", "alis", "DataHandler");
    const std::size_t dinf = w.Open("dinf");
    const std::size_t dref = w.Open("dref");
    w.VersionAndFlags();
    w.U32(1);
    const std::size_t alis = w.Open("alis");
    // With this flag set no file reference follows, so the atom is just 12 bytes long.
    w.VersionAndFlags(1);  // the data is in this file
    w.Close(alis);
    w.Close(dref);
    w.Close(dinf);

    const std::size_t stbl = w.Open("stbl");
    const std::size_t stsd = w.Open("stsd");
    w.VersionAndFlags();
    w.U32(1);
    if (t.video)
        WriteVideoDescription(w, content);
    else
        WriteSoundDescription(w, content);
    w.Close(stsd);

    const std::size_t stts = w.Open("stts");
    w.VersionAndFlags();
    // One entry covers the whole track because all its samples last equally long.
    w.U32(1);
    w.U32(t.sampleCount);
    w.U32(t.sampleDelta);
    w.Close(stts);

    const std::size_t stsc = w.Open("stsc");
    w.VersionAndFlags();
    // One entry is enough here too, as each chunk of a track holds the same number of samples.
    w.U32(1);
    w.U32(1);  // from the first chunk on
    w.U32(t.samplesPerChunk);
    w.U32(1);  // sample description
    w.Close(stsc);

    const std::size_t stsz = w.Open("stsz");
    w.VersionAndFlags();
    // A nonzero size here applies to all samples and no table follows; this is the sound case. A
    // movie with a single picture also comes this way and is still described correctly, with its
    // one size and a count of 1.
    if (t.sizes.size() == 1) {
        w.U32(t.sizes[0]);
        w.U32(t.sampleCount);
    } else {
        w.U32(0);
        w.U32(t.sampleCount);
        for (std::uint32_t size : t.sizes) w.U32(size);
    }
    w.Close(stsz);

    const std::size_t stco = w.Open("stco");
    w.VersionAndFlags();
    w.U32(t.chunkCount);
    std::vector<std::size_t> offsets;
    for (std::uint32_t i = 0; i < t.chunkCount; ++i) {
        // The buffer begins at the start of the file, so positions in it are also file offsets.
        // The value patched in later is counted from the start of the file, not from mdat.
        offsets.push_back(w.Size());
        w.U32(0);
    }
    w.Close(stco);
    w.Close(stbl);
    w.Close(minf);
    w.Close(mdia);
    w.Close(trak);
    return offsets;
}

}  // namespace

std::vector<std::uint8_t> WriteQuickTimeMovie(const MovieContent& content) {
    const std::size_t frames = content.jpegFrames.size();
    if (frames == 0 || content.width <= 0 || content.height <= 0)
        throw std::invalid_argument("a movie needs pictures");
    // The test for a positive rate comes first so that the remainder is never taken by zero; the
    // sample rate check below relies on it as well.
    if (content.framesPerSecond <= 0 || kMovieTimeScale % content.framesPerSecond != 0)
        throw std::invalid_argument("the frame rate must divide 600");
    if (content.sampleRate <= 0 || content.sampleRate % content.framesPerSecond != 0)
        throw std::invalid_argument("the sample rate must give whole samples per frame");
    const auto perFrame = static_cast<std::uint32_t>(content.sampleRate / content.framesPerSecond);
    // This equality keeps the sample index in the mdat loop within bounds. At 22050 Hz and 15
    // frames per second each frame needs 1470 samples.
    if (content.samples.size() != frames * perFrame)
        throw std::invalid_argument("the sound must last as long as the pictures");

    const auto frameCount = static_cast<std::uint32_t>(frames);
    const std::uint32_t frameDelta = kMovieTimeScale / content.framesPerSecond;
    const std::uint32_t duration = frameCount * frameDelta;

    TrackLayout video;
    video.id = kVideoTrackId;
    video.video = true;
    video.movieDuration = duration;
    video.timeScale = kMovieTimeScale;
    video.mediaDuration = duration;
    video.sampleDelta = frameDelta;
    // A chunk per picture gives every picture its own offset.
    video.samplesPerChunk = 1;
    for (const auto& frame : content.jpegFrames)
        video.sizes.push_back(static_cast<std::uint32_t>(frame.size()));
    video.sampleCount = frameCount;
    video.chunkCount = frameCount;

    TrackLayout sound;
    sound.id = kSoundTrackId;
    sound.movieDuration = duration;
    sound.timeScale = static_cast<std::uint32_t>(content.sampleRate);
    sound.mediaDuration = frameCount * perFrame;
    sound.sampleDelta = 1;
    // One frame's worth of sound per chunk gives this track as many chunks as the video, so a
    // single loop can fill both offset tables.
    sound.samplesPerChunk = perFrame;
    sound.sizes = {2};  // one 16-bit mono sample
    sound.sampleCount = frameCount * perFrame;
    sound.chunkCount = frameCount;

    AtomWriter w;
    const std::size_t ftyp = w.Open("ftyp");
    w.Type("qt  ");
    w.U32(0x00000200);
    w.Type("qt  ");
    w.Close(ftyp);

    const std::size_t moov = w.Open("moov");
    const std::size_t mvhd = w.Open("mvhd");
    w.VersionAndFlags();
    w.U32(0);
    w.U32(0);
    w.U32(kMovieTimeScale);
    w.U32(duration);
    w.U32(kFixedOne);  // rate
    w.U16(0x0100);     // volume
    w.Zeros(10);
    w.Matrix();
    w.Zeros(24);  // preview, poster, selection and current times
    // The next free track id, which must be higher than the ids in use.
    w.U32(kSoundTrackId + 1);
    w.Close(mvhd);
    const std::vector<std::size_t> videoOffsets = WriteTrack(w, video, content);
    const std::vector<std::size_t> soundOffsets = WriteTrack(w, sound, content);
    w.Close(moov);

    const std::size_t mdat = w.Open("mdat");
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        // Taken before the bytes are appended, when the buffer's size is the position of the
        // chunk's first byte.
        w.Patch(videoOffsets[i], static_cast<std::uint32_t>(w.Size()));
        w.Bytes(content.jpegFrames[i]);
        w.Patch(soundOffsets[i], static_cast<std::uint32_t>(w.Size()));
        for (std::uint32_t s = 0; s < perFrame; ++s) {
            // The cast gives the two's complement bits, so -2 becomes 0xFFFE and is written as FE
            // FF, low byte first, unlike the big-endian fields of the atoms.
            const auto sample = static_cast<std::uint16_t>(content.samples[i * perFrame + s]);
            w.U8(sample & 0xFF);
            w.U8(sample >> 8);
        }
    }
    w.Close(mdat);
    // Bytes returns a reference, so without the move the whole movie would be copied.
    return std::move(w.Bytes());
}

}  // namespace pallow::moviegen
