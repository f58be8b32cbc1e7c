/*
 * Exercises the JPEG encoder and decoder, the BMP decoder and the file reader that picks between
 * them. Inputs are built in memory: Gradient makes a picture, Jpeg encodes it, and Bmp assembles a
 * file field by field, so a test can then damage chosen bytes by offset. Refusal tests look for a
 * missing result and mostly for a non-empty error text as well. The last tests go through real
 * files in a work folder, where the extension, the size and the kind of file decide what
 * ReadPictureFile answers.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/PictureFile.h"

namespace pallow {
namespace {

// Nothing is masked, so a channel must lie in 0 to 255; a larger one would run into its neighbour.
// Rgb(255, 0, 0) gives 0x00FF0000.
std::uint32_t Rgb(int r, int g, int b) {
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

// A smooth picture (a JPEG keeps it closely).
DibImage Gradient(int width, int height) {
    DibImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 24;
    // Pixels are stored row by row from the top. The factors keep the channels within a byte for
    // widths up to 64 (4 * 63 = 252) and heights up to 52 (5 * 51 = 255).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(Rgb(4 * x, 5 * y, 128));
    return image;
}

std::vector<std::uint8_t> Jpeg(const DibImage& image) {
    std::string error;
    auto bytes = EncodeJpeg(image, kPictureJpegQuality, error);
    // This helper returns a value, and gtest's ASSERT macros need a void function, so a failed
    // encode is recorded here and the caller goes on with an empty vector.
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Low byte first, as BMP stores its numbers; bits above the sixteenth are dropped by the casts.
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A BMP file: the file header, a BITMAPINFOHEADER, the palette, `gap` spare bytes, the rows.
std::vector<std::uint8_t> Bmp(int width, int height, int bits,
                              const std::vector<std::uint32_t>& palette,
                              const std::vector<std::uint8_t>& rows, std::uint32_t gap = 0) {
    // Where the rows start. With four palette colours and a gap of 3 this is 14 + 40 + 16 + 3 =
    // 73; with neither it is 54.
    const auto offset = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size()) + gap;
    std::vector<std::uint8_t> v = {'B', 'M'};
    Put32(v, offset + static_cast<std::uint32_t>(rows.size()));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, static_cast<std::uint32_t>(width));
    // A positive height means that the rows are stored from the bottom up, which is the order
    // Rows24 uses.
    Put32(v, static_cast<std::uint32_t>(height));
    Put16(v, 1);
    Put16(v, static_cast<std::uint32_t>(bits));
    Put32(v, 0);
    Put32(v, static_cast<std::uint32_t>(rows.size()));
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, static_cast<std::uint32_t>(palette.size()));
    Put32(v, 0);
    for (std::uint32_t c : palette) Put32(v, c);  // blue, green, red, 0
    // The filler is non-zero so that a decoder which ignored the pixel offset and read straight
    // after the palette would produce visibly wrong colours.
    v.insert(v.end(), gap, 0xEE);
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

// The 2 x 2 picture red, green / blue, white as bottom-up 24-bit rows padded to 8 bytes.
std::vector<std::uint8_t> Rows24() {
    return {255, 0, 0,   255, 255, 255, 0, 0,   // bottom: blue, white
            0,   0, 255, 0,   255, 0,   0, 0};  // top: red, green
}

// Returns the largest gap in any single channel, not an average, so one bad pixel is enough to
// fail. The loop runs over a's pixels, so b must hold at least as many.
int MaxDifference(const DibImage& a, const DibImage& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                          static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(d));
        }
    }
    return worst;
}

TEST(PictureFileTest, JpegRoundTripIsBaselineAndClose) {
    const DibImage original = Gradient(40, 30);
    const std::vector<std::uint8_t> bytes = Jpeg(original);
    ASSERT_GT(bytes.size(), 4u);
    bool baseline = false, progressive = false;
    // FF C0 starts a baseline frame and FF C2 a progressive one. Compressed data does not imitate
    // them, because an FF data byte there is followed by a stuffed 00. Comparing i + 1 with the
    // size also keeps the pair inside the vector.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) baseline = true;
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC2) progressive = true;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    std::string error;
    const auto decoded = DecodeJpeg(bytes, error);
    ASSERT_TRUE(decoded.has_value()) << error;
    EXPECT_EQ(decoded->width, 40);
    EXPECT_EQ(decoded->height, 30);
    EXPECT_EQ(decoded->bitsPerPixel, 24);
    EXPECT_TRUE(decoded->palette.empty());
    EXPECT_LE(MaxDifference(original, *decoded), 8);
}

TEST(PictureFileTest, JpegCutShortAnywhereIsRefusedNotShownHalfGrey) {
    const std::vector<std::uint8_t> bytes = Jpeg(Gradient(64, 48));
    // The cuts range from losing just the two-byte end marker to having no data at all. The fixed
    // length of 200 needs an encoded picture of at least that many bytes, or the iterator would
    // pass the end.
    for (std::size_t keep : {bytes.size() - 2, bytes.size() * 9 / 10, bytes.size() / 2,
                             std::size_t{200}, std::size_t{3}, std::size_t{0}}) {
        const std::vector<std::uint8_t> cut(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        std::string error;
        EXPECT_FALSE(DecodeJpeg(cut, error).has_value()) << keep;
        EXPECT_FALSE(error.empty()) << keep;
    }
    // For a cut in the middle of the file any refusal is not enough: the message has to say that
    // the data ended early.
    std::string error;
    std::vector<std::uint8_t> cut(bytes.begin(),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    DecodeJpeg(cut, error);
    EXPECT_NE(error.find("Premature end"), std::string::npos) << error;
}

TEST(PictureFileTest, JpegOfTooManyPixelsIsRefusedBeforeDecoding) {
    std::vector<std::uint8_t> bytes = Jpeg(Gradient(16, 16));
    // The frame header's height and width follow "FF C0 len(2) precision(1)".
    std::size_t sof = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    }
    // Zero can stand for "not found", since a JPEG begins with FF D8 and its frame header
    // therefore comes later.
    ASSERT_NE(sof, 0u);
    // The first two sizes hold a mere 72,000 pixels, so they test a limit on one side; 4097 x 4096
    // is 16,781,312 pixels, one column more than 4096 x 4096.
    for (const auto& [w, h] : {std::pair{9000, 8}, std::pair{8, 9000}, std::pair{4097, 4096}}) {
        // The sizes are stored high byte first, unlike in a BMP: 9000 is 0x2328 and becomes 23 28.
        // The compressed data still belongs to a 16 x 16 picture.
        bytes[sof + 5] = static_cast<std::uint8_t>(h >> 8);
        bytes[sof + 6] = static_cast<std::uint8_t>(h);
        bytes[sof + 7] = static_cast<std::uint8_t>(w >> 8);
        bytes[sof + 8] = static_cast<std::uint8_t>(w);
        std::string error;
        EXPECT_FALSE(DecodeJpeg(bytes, error).has_value()) << w << " x " << h;
        EXPECT_NE(error.find("outside the limits"), std::string::npos) << error;
    }
}

TEST(PictureFileTest, GarbageIsRefused) {
    // In turn: nothing, a bare JPEG start marker, a BMP signature with a stub behind it, and 300
    // bytes that are long enough for headers but match neither format.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, {0xFF, 0xD8}, {'B', 'M', 1, 2, 3}, std::vector<std::uint8_t>(300, 0x41)};
    for (const auto& input : inputs) {
        std::string error;
        EXPECT_FALSE(DecodeJpeg(input, error).has_value());
        EXPECT_FALSE(error.empty());
        // Without this the BMP check could pass on the text left by the JPEG decoder.
        error.clear();
        EXPECT_FALSE(DecodeBmpFile(input, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(PictureFileTest, BmpFilesOfEachDepthWithOrWithoutAGap) {
    struct Case {
        std::vector<std::uint8_t> file;
        const char* what;
    };
    const std::vector<std::uint32_t> palette = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                                Rgb(255, 255, 255)};
    // Indices bottom row 2, 3; top row 0, 1; rows padded to 4 bytes.
    const std::vector<std::uint8_t> rows8 = {2, 3, 0, 0, 0, 1, 0, 0};
    const Case cases[] = {
        {Bmp(2, 2, 24, {}, Rows24()), "24-bit"},
        {Bmp(2, 2, 24, {}, Rows24(), 6), "24-bit with a gap"},
        {Bmp(2, 2, 8, palette, rows8), "8-bit"},
        {Bmp(2, 2, 8, palette, rows8, 3), "8-bit with a gap"},
    };
    // Listed from the top row down, while the files store the bottom row first, so a match proves
    // that the decoder turns the rows over. The 8-bit cases must also come back as plain colours
    // with no indices left.
    const std::vector<std::uint32_t> expected = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                                 Rgb(255, 255, 255)};
    for (const Case& c : cases) {
        std::string error;
        const auto image = DecodeBmpFile(c.file, error);
        ASSERT_TRUE(image.has_value()) << c.what << ": " << error;
        EXPECT_EQ(image->width, 2) << c.what;
        EXPECT_EQ(image->bitsPerPixel, 24) << c.what;
        EXPECT_TRUE(image->indices.empty()) << c.what;
        EXPECT_EQ(image->pixels, expected) << c.what;
    }
}

TEST(PictureFileTest, BmpHeadersThatLieAreRefused) {
    // Bytes 10 to 13 hold the pixel offset, 54 in this file; 20 points into the info header, which
    // covers bytes 14 to 53.
    std::vector<std::uint8_t> inside = Bmp(2, 2, 24, {}, Rows24());
    inside[10] = 20;  // pixel offset inside the header
    std::vector<std::uint8_t> beyond = Bmp(2, 2, 24, {}, Rows24());
    // The offset becomes 65535, far past the end of a file of 54 + 16 = 70 bytes.
    beyond[10] = 0xFF;
    beyond[11] = 0xFF;
    std::vector<std::uint8_t> short_rows = Bmp(2, 2, 24, {}, Rows24());
    // Two of the three bytes are padding of the top row; the third is a colour byte, so a pixel
    // really is incomplete.
    short_rows.resize(short_rows.size() - 3);
    std::vector<std::uint8_t> huge = Bmp(2, 2, 24, {}, Rows24());
    // Bytes 18 to 21 are the width and 22 to 25 the height, low byte first: 00 10 is 0x1000 = 4096
    // and 01 10 is 0x1001 = 4097.
    huge[18] = 0x00;  // width 4096 * 4097 pixels in all
    huge[19] = 0x10;
    huge[22] = 0x01;
    huge[23] = 0x10;
    std::vector<std::uint8_t> magic = Bmp(2, 2, 24, {}, Rows24());
    magic[1] = 'A';
    for (const auto* file : {&inside, &beyond, &short_rows, &huge, &magic}) {
        std::string error;
        EXPECT_FALSE(DecodeBmpFile(*file, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(PictureFileTest, FilesAreReadByTheirExtensionWithinTheSizeLimit) {
    struct Kind {
        const char* name;
        PictureFileKind kind;
    };
    // The part after the last dot counts, in any letter case, and a dot in a folder name does not.
    const Kind kinds[] = {
        {"a.jpg", PictureFileKind::Jpeg},       {"A.JPEG", PictureFileKind::Jpeg},
        {"x.y.Bmp", PictureFileKind::Bmp},      {"a.png", PictureFileKind::Other},
        {"a.jpg.0", PictureFileKind::Other},    {"dir.jpg/file", PictureFileKind::Other},
        {"noextension", PictureFileKind::Other}};
    for (const Kind& k : kinds) EXPECT_EQ(PictureFileKindOf(k.name), k.kind) << k.name;

    const auto folder = std::filesystem::path(PALLOW_TEST_WORK_DIR) / "picture-file-test";
    // Clears what an earlier run that stopped halfway may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to the reader.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    };
    DibImage picture;
    std::string error;
    EXPECT_EQ(ReadPictureFile(write("p.JPG", Jpeg(Gradient(5, 4))), picture, error),
              PictureFileResult::Decoded);
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(ReadPictureFile(write("p.bmp", Bmp(2, 2, 24, {}, Rows24())), picture, error),
              PictureFileResult::Decoded);
    EXPECT_EQ(picture.width, 2);
    // The content is a valid JPEG; the name alone rules it out. The case of a BMP named .jpg below
    // shows the reverse: the content does not override the extension.
    EXPECT_EQ(ReadPictureFile(write("p.png", Jpeg(Gradient(5, 4))), picture, error),
              PictureFileResult::NotAPicture);
    EXPECT_EQ(ReadPictureFile((folder / "none.jpg").string(), picture, error),
              PictureFileResult::Missing);
    EXPECT_EQ(ReadPictureFile(write("bmp.jpg", Bmp(2, 2, 24, {}, Rows24())), picture, error),
              PictureFileResult::Failed);
    // A file larger than the limit is refused unread (a sparse file costs no disk).
    const std::string large = write("large.jpg", Jpeg(Gradient(5, 4)));
    // The file still begins with a complete JPEG, so the refusal must come from its size, here one
    // byte over the limit.
    std::filesystem::resize_file(large, kPictureFileMaxSize + 1);
    EXPECT_EQ(ReadPictureFile(large, picture, error), PictureFileResult::Failed);
    std::filesystem::remove_all(folder);
}

// A dropped "picture" that is a FIFO is refused at once: the reader never waits for a writer.
TEST(PictureFileTest, AFifoNamedLikeAPictureIsRefusedWithoutWaiting) {
    const auto folder = std::filesystem::path(PALLOW_TEST_WORK_DIR) / "picture-fifo-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "x.jpg").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A blocking open of a FIFO for reading waits for a writer, so the read runs on its own
    // thread, where the test can time it.
    auto read = std::async(std::launch::async, [&] {
        DibImage picture;
        std::string error;
        // Braces evaluate their parts from left to right, so error is copied after the read has
        // filled it; in a parenthesised call the order would be open.
        return std::pair{ReadPictureFile(fifo, picture, error), error};
    });
    const bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) {
        // A writer that opens and closes lets the waiting reader go, so the test ends.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when no reader holds the FIFO, hence the check of
        // the descriptor.
        if (fd >= 0) ::close(fd);
    }
    const auto [result, error] = read.get();
    EXPECT_TRUE(answered) << "the reader waited on the FIFO";
    EXPECT_EQ(result, PictureFileResult::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(PictureFileTest, TheEncoderRefusesWhatItCannotEncode) {
    std::string error;
    EXPECT_FALSE(EncodeJpeg(DibImage{}, 90, error).has_value());
    // Fifteen pixels for a 4 x 4 picture: the size and the pixel count must agree.
    DibImage wrong = Gradient(4, 4);
    wrong.pixels.pop_back();
    EXPECT_FALSE(EncodeJpeg(wrong, 90, error).has_value());
    // Qualities 0 and 101 lie just outside the accepted range; 1, tried last, is its lowest value.
    EXPECT_FALSE(EncodeJpeg(Gradient(4, 4), 0, error).has_value());
    EXPECT_FALSE(EncodeJpeg(Gradient(4, 4), 101, error).has_value());
    EXPECT_TRUE(EncodeJpeg(Gradient(4, 4), 1, error).has_value());
}

}  // namespace
}  // namespace pallow
