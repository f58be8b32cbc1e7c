/*
 * Turns JPEG and BMP files into 24-bit DibImages and encodes a DibImage as a JPEG. ReadPictureFile
 * picks a decoder by the file's extension and hands it the whole contents. The JPEG paths share
 * one pattern: a public function checks its arguments, an inner Run function makes the library
 * calls behind a setjmp, and the public function then destroys the library's object whether or not
 * that worked. The library's callbacks leave that call by longjmp, with the reason in JpegFailure.
 * BMP files get their header and pixel offset checked here, while ParseDib reads the pixels.
 */
#include "platform/PictureFile.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ByteReader.h"
#include "platform/PeFormat.h"
#include "platform/SafeFile.h"

namespace pallow {

namespace {

// Enough for the coefficient buffers of a progressive picture at the pixel limit.
constexpr long kJpegMaxMemory = 256L << 20;

// libjpeg's error manager with the jump back to the decoder. A failure of any kind, including a
// warning, jumps back with the library's own text of it.
struct JpegFailure {
    // FailJpeg and CheckJpegScans are given only the library's object, and reach jump and message
    // through its err pointer. A field placed before this one would make their casts point at the
    // wrong address.
    jpeg_error_mgr manager;  // first: the library's err pointer is cast back to this
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return, so this leaves by longjmp. The jump is valid only
// while the Run function that called setjmp is still active, which is why library calls that may
// fail belong after the setjmp there.
[[noreturn]] void FailJpeg(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Level -1 is a warning (corrupt data, a file cut short); the higher levels are traces.
void EmitJpegMessage(j_common_ptr info, int level) {
    if (level < 0) FailJpeg(info);
}

// Nothing is ever written to standard error.
void OutputNoJpegMessage(j_common_ptr) {}

// jpeg_std_error fills in the whole table of handlers, so it has to come before the three
// replacements.
void InstallJpegFailure(JpegFailure& failure) {
    jpeg_std_error(&failure.manager);
    failure.manager.error_exit = FailJpeg;
    failure.manager.emit_message = EmitJpegMessage;
    failure.manager.output_message = OutputNoJpegMessage;
    // An empty message tells the Run functions that no text was stored, and they then use their
    // own.
    failure.message[0] = '\0';
}

// The library calls this repeatedly while it works through the file, so a file with too many scans
// is stopped on the way: scan 256 passes, scan 257 jumps back to RunJpegDecode.
void CheckJpegScans(j_common_ptr info) {
    // input_scan_number exists only in the decompressor's struct, so the cast below needs this
    // test first.
    if (!info->is_decompressor) return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kJpegMaxScans) return;
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    std::snprintf(failure->message, sizeof failure->message, "the JPEG file has more than %d scans",
                  kJpegMaxScans);
    std::longjmp(failure->jump, 1);
}

// Packs a pixel as 0x00RRGGBB: 0x12, 0x34, 0x56 give 0x00123456.
std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Writes error only on refusal, which RunJpegDecode relies on to tell its two failures apart. The
// sides are tested before the product, so the pixel count is computed only for sides within the
// limit. 4096 x 4096 is exactly the 16777216 pixels allowed; 5000 x 4000 makes 20000000 and is
// refused.
bool SizeAllowed(std::uint64_t width, std::uint64_t height, std::string& error) {
    if (width < 1 || height < 1 || width > kDibMaxDimension || height > kDibMaxDimension ||
        width * height > kPictureMaxPixels) {
        error = "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside the limits";
        return false;
    }
    return true;
}

// Everything the decoder touches between setjmp and a longjmp lives here, outside the function
// that calls setjmp, so the jump leaves no local object half-changed or undestroyed.
struct JpegDecoding {
    // Holds pointers to failure.manager and progress below, so the struct must stay at one address
    // until jpeg_destroy_decompress.
    jpeg_decompress_struct info{};
    JpegFailure failure;
    jpeg_progress_mgr progress{};
    DibImage image;
    std::vector<std::uint8_t> row;
    std::string problem;
    unsigned maxWidth = kDibMaxDimension;
    unsigned maxHeight = kDibMaxDimension;
};

// On false, the reason is in d.problem and d.image may be partly filled. The library's object is
// left for the caller to destroy on either result.
bool RunJpegDecode(std::span<const std::uint8_t> bytes, JpegDecoding& d) {
    InstallJpegFailure(d.failure);
    d.info.err = &d.failure.manager;
    // setjmp gives 0 when first called. A later failure in any library call below lands here again
    // with 1, however deep in the library it arose.
    if (setjmp(d.failure.jump) != 0) {
        d.problem = d.failure.message[0] != '\0' ? d.failure.message : "the JPEG file is damaged";
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
        d.problem = "the JPEG file holds no picture";
        return false;
    }
    if (!SizeAllowed(d.info.image_width, d.info.image_height, d.problem)) return false;
    // A picture larger than its caller takes is refused before any of it is decoded.
    if (d.info.image_width > d.maxWidth || d.info.image_height > d.maxHeight) {
        d.problem = "picture size " + std::to_string(d.info.image_width) + " x " +
                    std::to_string(d.info.image_height) + " is larger than " +
                    std::to_string(d.maxWidth) + " x " + std::to_string(d.maxHeight);
        return false;
    }
    d.info.out_color_space = JCS_RGB;
    // info.mem exists only after jpeg_create_decompress, and the limit has to be in place before
    // jpeg_start_decompress allocates the large buffers.
    d.info.mem->max_memory_to_use = kJpegMaxMemory;
    d.progress.progress_monitor = CheckJpegScans;
    // Set before jpeg_start_decompress because that call already reads every scan of a progressive
    // file. It can't move above jpeg_create_decompress, which clears the struct except for a few
    // fields such as err.
    d.info.progress = &d.progress;
    jpeg_start_decompress(&d.info);
    // The output size is checked as well as the header's, since it is the one that sizes the
    // buffers below.
    if (d.info.output_components != 3 ||
        !SizeAllowed(d.info.output_width, d.info.output_height, d.problem)) {
        // SizeAllowed has already given a reason if the size was at fault; an empty one means the
        // component count was.
        if (d.problem.empty()) d.problem = "the JPEG file's colours can't be converted to RGB";
        return false;
    }
    const std::size_t width = d.info.output_width;
    d.image.width = static_cast<int>(d.info.output_width);
    d.image.height = static_cast<int>(d.info.output_height);
    d.image.bitsPerPixel = 24;
    d.image.pixels.resize(width * d.info.output_height);
    d.row.resize(width * 3);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[1] = {d.row.data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        std::uint32_t* out = d.image.pixels.data() + std::size_t{d.info.output_scanline} * width;
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) {
            d.problem = "the JPEG data ended early";
            return false;
        }
        for (std::size_t x = 0; x < width; ++x)
            out[x] = Rgb(d.row[3 * x], d.row[3 * x + 1], d.row[3 * x + 2]);
    }
    // Can still fail the decode after the last row: it reads on to the end of the file's data, and
    // a warning there jumps back like any other.
    jpeg_finish_decompress(&d.info);
    return true;
}

struct JpegEncoding {
    jpeg_compress_struct info{};
    JpegFailure failure;
    unsigned char* buffer = nullptr;  // the library's, freed with free()
    unsigned long size = 0;
    std::vector<std::uint8_t> row;
    std::string problem;
};

// Expects a picture EncodeJpeg has checked: the loop reads width pixels for each of height rows
// without testing the size of pixels.
bool RunJpegEncode(const DibImage& picture, int quality, JpegEncoding& e) {
    InstallJpegFailure(e.failure);
    e.info.err = &e.failure.manager;
    if (setjmp(e.failure.jump) != 0) {
        e.problem = e.failure.message[0] != '\0' ? e.failure.message : "the JPEG encoder failed";
        return false;
    }
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = static_cast<JDIMENSION>(picture.width);
    e.info.image_height = static_cast<JDIMENSION>(picture.height);
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    // Needs in_color_space set first, since the defaults depend on it, and must precede
    // jpeg_set_quality, whose tables it would otherwise overwrite.
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    const std::size_t width = static_cast<std::size_t>(picture.width);
    e.row.resize(width * 3);
    while (e.info.next_scanline < e.info.image_height) {
        const std::uint32_t* in = picture.pixels.data() + std::size_t{e.info.next_scanline} * width;
        for (std::size_t x = 0; x < width; ++x) {
            // The reverse of Rgb: each cast keeps the low eight bits, so 0x00123456 is stored as
            // 0x12, 0x34, 0x56.
            e.row[3 * x] = static_cast<std::uint8_t>(in[x] >> 16);
            e.row[3 * x + 1] = static_cast<std::uint8_t>(in[x] >> 8);
            e.row[3 * x + 2] = static_cast<std::uint8_t>(in[x]);
        }
        JSAMPROW rows[1] = {e.row.data()};
        jpeg_write_scanlines(&e.info, rows, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

// Folds only A to Z, whatever the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<DibImage> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
    return DecodeJpegWithin(bytes, kDibMaxDimension, kDibMaxDimension, error);
}

std::optional<DibImage> DecodeJpegWithin(std::span<const std::uint8_t> bytes, int maxWidth,
                                         int maxHeight, std::string& error) {
    if (bytes.empty()) {
        error = "the JPEG file is empty";
        return std::nullopt;
    }
    // The limit also keeps the size within unsigned long, 32 bits on some platforms, when it is
    // passed to jpeg_mem_src.
    if (bytes.size() > kPictureFileMaxSize) {
        error = "the JPEG file is larger than " + std::to_string(kPictureFileMaxSize) + " bytes";
        return std::nullopt;
    }
    JpegDecoding decoding;
    // A negative limit becomes 0, which refuses every picture; cast directly, it would turn into a
    // huge limit.
    decoding.maxWidth = static_cast<unsigned>(std::max(0, maxWidth));
    decoding.maxHeight = static_cast<unsigned>(std::max(0, maxHeight));
    const bool decoded = RunJpegDecode(bytes, decoding);
    jpeg_destroy_decompress(&decoding.info);
    if (!decoded) {
        error = decoding.problem;
        return std::nullopt;
    }
    return std::move(decoding.image);
}

// Works out where the pixel rows should begin from the header and colour table, compares that with
// the offset the file states, and gives ParseDib a bitmap without any gap between them.
std::optional<DibImage> DecodeBmpFile(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > kPictureFileMaxSize) {
        error = "the BMP file is larger than " + std::to_string(kPictureFileMaxSize) + " bytes";
        return std::nullopt;
    }
    if (bytes.size() < pe::kBitmapFileHeaderSize + pe::kBitmapInfoHeaderSize || bytes[0] != 'B' ||
        bytes[1] != 'M') {
        error = "not a BMP file";
        return std::nullopt;
    }
    ByteReader cursor(bytes, pe::kBitmapFilePixelOffset);
    const std::uint64_t pixelOffset = cursor.U32LE();
    const std::span<const std::uint8_t> dib = bytes.subspan(pe::kBitmapFileHeaderSize);
    ByteReader header(dib);
    const std::uint64_t headerSize = header.U32LE();
    header.Seek(pe::kBitmapWidth);
    // Held in 64 bits so that llabs below is defined even for -2147483648. A negative height marks
    // a bitmap stored top-down, so only the magnitude is checked against the limits.
    const std::int64_t width = header.I32LE();
    const std::int64_t height = header.I32LE();
    header.Seek(pe::kBitmapBitCount);
    const unsigned bitsPerPixel = header.U16LE();
    const std::uint32_t compression = header.U32LE();
    header.Seek(pe::kBitmapColoursUsed);
    const std::uint64_t coloursUsed = header.U32LE();
    if (!header.ok() || !SizeAllowed(static_cast<std::uint64_t>(std::llabs(width)),
                                     static_cast<std::uint64_t>(std::llabs(height)), error)) {
        if (!header.ok()) error = "the BMP file's header is cut short";
        return std::nullopt;
    }

    // The pixel rows start at the file header's offset; ParseDib reads them right after the
    // colour table, so a gap between the two is left out.
    std::uint64_t tableBytes = 0;
    // With a header shorter than 52 bytes the three colour masks follow it as 12 extra bytes;
    // longer headers contain them.
    if (compression == pe::kBitmapBitfields && headerSize < pe::kBitmapMasks + pe::kBitmapMasksSize)
        tableBytes = pe::kBitmapMasksSize;
    std::uint64_t entries = coloursUsed;
    // Zero colours used means a full table at these depths: an 8-bit picture has 256 entries or
    // 1024 bytes, so with a 40-byte header its rows start at 14 + 40 + 1024 = 1078.
    if (bitsPerPixel <= 8 && entries == 0) entries = std::uint64_t{1} << bitsPerPixel;
    tableBytes += entries * pe::kBitmapColourSize;
    // Summed in 64 bits, so a huge colour count can't wrap round to a small offset and pass the
    // test below.
    const std::uint64_t rowsStart = pe::kBitmapFileHeaderSize + headerSize + tableBytes;
    if (pixelOffset < rowsStart || pixelOffset > bytes.size()) {
        error = "the BMP file's pixel offset lies outside the file or inside its header";
        return std::nullopt;
    }
    std::optional<DibImage> image;
    if (pixelOffset == rowsStart) {
        image = ParseDib(dib, error);
    } else {
        // The test above put rowsStart at or before pixelOffset, and that within the file, so both
        // copied ranges are valid.
        std::vector<std::uint8_t> joined(bytes.begin() + pe::kBitmapFileHeaderSize,
                                         bytes.begin() + static_cast<std::ptrdiff_t>(rowsStart));
        joined.insert(joined.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pixelOffset),
                      bytes.end());
        image = ParseDib(joined, error);
    }
    if (!image) return std::nullopt;
    // Gives an indexed bitmap the same form as a decoded JPEG, with its colours in pixels only.
    image->bitsPerPixel = 24;
    image->palette.clear();
    image->indices.clear();
    return image;
}

PictureFileKind PictureFileKindOf(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    // Drops the folders first, so that a dot in one isn't taken for an extension: "a.jpg/readme"
    // is Other.
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos) return PictureFileKind::Other;
    const std::string_view extension = fileName.substr(dot);
    if (EqualsIgnoringCase(extension, ".jpg") || EqualsIgnoringCase(extension, ".jpeg"))
        return PictureFileKind::Jpeg;
    if (EqualsIgnoringCase(extension, ".bmp")) return PictureFileKind::Bmp;
    return PictureFileKind::Other;
}

// The name alone chooses the decoder, so a BMP file named ".jpg" fails. A name of another kind
// returns before the disk is touched, and picture changes only when the result is Decoded.
PictureFileResult ReadPictureFile(const std::string& path, DibImage& picture, std::string& error) {
    const PictureFileKind kind = PictureFileKindOf(path);
    if (kind == PictureFileKind::Other) return PictureFileResult::NotAPicture;
    std::string contents;
    switch (ReadFileBounded(path, kPictureFileMaxSize, contents, error)) {
        case ReadFileResult::Read:
            break;
        case ReadFileResult::Missing:
            return PictureFileResult::Missing;
        case ReadFileResult::TooLarge:
        case ReadFileResult::Failed:
            return PictureFileResult::Failed;
    }
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
    std::optional<DibImage> decoded =
        kind == PictureFileKind::Jpeg ? DecodeJpeg(bytes, error) : DecodeBmpFile(bytes, error);
    if (!decoded) return PictureFileResult::Failed;
    picture = std::move(*decoded);
    return PictureFileResult::Decoded;
}

std::optional<std::vector<std::uint8_t>> EncodeJpeg(const DibImage& picture, int quality,
                                                    std::string& error) {
    // The sides are tested first, so no negative number reaches the casts.
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        error = "the picture has no pixels to encode";
        return std::nullopt;
    }
    if (quality < 1 || quality > 100) {
        error = "JPEG quality " + std::to_string(quality) + " is outside 1..100";
        return std::nullopt;
    }
    JpegEncoding encoding;
    const bool encoded = RunJpegEncode(picture, quality, encoding);
    jpeg_destroy_compress(&encoding.info);
    std::optional<std::vector<std::uint8_t>> result;
    if (encoded) {
        // jpeg_finish_compress sets the final buffer and size, so they are used only after a
        // successful run, and copied before the buffer is freed.
        result.emplace(encoding.buffer, encoding.buffer + encoding.size);
    } else {
        error = encoding.problem;
    }
    std::free(encoding.buffer);
    return result;
}

}  // namespace pallow
