// moviegen --fonts <folder> --chime chime.raw --out Quenbrook_Intro.mov [--preview <folder>]
//
// Makes the opening movie: the frames drawn by IntroFrames, each a baseline JPEG, and the chime
// (raw 22050 Hz 16-bit little-endian mono PCM, cut or padded with silence to the pictures'
// length) in one QuickTime file. The same inputs always give the same file. --preview also
// writes the first and last frames as PNG files, to be looked at.

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/moviegen/IntroFrames.h"
#include "tools/moviegen/QuickTimeWriter.h"

namespace {

using namespace pallow::moviegen;
namespace fs = std::filesystem;

constexpr int kChimeRate = 22050;
constexpr int kFrameJpegQuality = 88;

int Usage() {
    std::fprintf(stderr,
                 "usage: moviegen --fonts <folder> --chime chime.raw --out movie.mov "
                 "[--preview <folder>]\n");
    return 2;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("can't read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> ReadChime(const fs::path& path, std::size_t length) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    if (bytes.size() % 2 != 0) throw std::runtime_error(path.string() + ": not 16-bit samples");
    std::vector<std::int16_t> samples(length, 0);
    for (std::size_t i = 0; i < length && 2 * i + 1 < bytes.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

// A baseline JPEG file of the frame.
std::vector<std::uint8_t> EncodeFrame(const QImage& frame) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kFrameJpegQuality);
    if (!writer.write(frame.convertToFormat(QImage::Format_RGB32)))
        throw std::runtime_error("can't encode a frame: " + writer.errorString().toStdString());
    return {bytes.begin(), bytes.end()};
}

QFont LoadFont(const fs::path& file) {
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    if (id < 0) throw std::runtime_error("can't load the font " + file.string());
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setBold(true);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fonts, chime, out, preview;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--fonts")
            fonts = argv[++i];
        else if (arg == "--chime")
            chime = argv[++i];
        else if (arg == "--out")
            out = argv[++i];
        else if (arg == "--preview")
            preview = argv[++i];
        else
            return Usage();
    }
    if (fonts.empty() || chime.empty() || out.empty()) return Usage();

    QGuiApplication app(argc, argv);
    try {
        const IntroFrames frames({LoadFont(fs::path(fonts) / "DejaVuSans-Bold.ttf")});
        MovieContent content;
        content.width = kIntroWidth;
        content.height = kIntroHeight;
        content.framesPerSecond = kIntroFramesPerSecond;
        content.sampleRate = kChimeRate;
        content.samples = ReadChime(
            chime, static_cast<std::size_t>(kIntroFrameCount) * kChimeRate / kIntroFramesPerSecond);
        for (int k = 0; k < kIntroFrameCount; ++k) {
            const QImage frame = frames.Frame(k);
            content.jpegFrames.push_back(EncodeFrame(frame));
            if (!preview.empty() && (k == 0 || k == kIntroFrameCount - 1)) {
                fs::create_directories(preview);
                const fs::path file = fs::path(preview) / (k == 0 ? "first.png" : "last.png");
                if (!frame.save(QString::fromStdString(file.string()), "PNG"))
                    throw std::runtime_error("can't write " + file.string());
            }
        }
        const std::vector<std::uint8_t> movie = WriteQuickTimeMovie(content);
        // Written beside its place and renamed, so a failed run leaves no half movie behind.
        const fs::path target(out);
        const fs::path temporary = target.string() + ".part";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(movie.data()),
                       static_cast<std::streamsize>(movie.size()));
            if (!file) throw std::runtime_error("can't write " + temporary.string());
        }
        fs::rename(temporary, target);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "moviegen: %s\n", error.what());
        return 1;
    }
    return 0;
}
