#pragma once
// Tiny synthetic location plug-ins for the table tests: bitmaps, strings and sounds written as a
// resource script and compiled into a resource-only PE library with the resource compiler and
// linker, exactly like a real location.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "table/scene/Scene.h"

namespace pallow::testing {

// The BMP file of a 24-bit picture, and of an 8-bit mask with its palette.
std::vector<std::uint8_t> EncodeBmp24(const Picture24& picture);
std::vector<std::uint8_t> EncodeBmp8(const MaskPicture& mask, int paletteEntries = 256);
// A mono 8-bit PCM WAVE file of `frames` samples.
std::vector<std::uint8_t> MakeWave(int frames, std::uint8_t level = 160);

struct LocationSource {
    std::map<int, Picture24> bitmaps;    // 127, 151.., any 24-bit bitmap
    std::map<int, MaskPicture> masks;    // 130
    std::map<int, std::string> strings;  // 501.., 50501, 30000..
    std::map<int, std::vector<std::uint8_t>> waves;

    void SetRect(int id, int left, int top, int right, int bottom);
    // A sprite rectangle given by its place in the sheet and its size.
    void SetSprite(int id, int left, int top, int width, int height) {
        SetRect(id, left, top, left + width, top + height);
    }
};

// Compiles `source` into folder/fileName; fails the calling test on an error.
std::filesystem::path BuildLocation(const LocationSource& source,
                                    const std::filesystem::path& folder,
                                    const std::string& fileName);

// A fresh empty folder for one test's program folder.
std::filesystem::path FreshFolder(const std::string& name);

// The table used by the scene tests: a 320 x 240 scene whose elements do not overlap, every
// sprite a solid colour of its own, the hand face with a half-transparent bottom strip, counts
// inside their piles. Its colours and places are below.
namespace table_fixture {
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr Rgb kBackground{10, 60, 20};
constexpr Rgb kFace{240, 240, 230};
constexpr Rgb kBack{20, 30, 160};
constexpr Rgb kTrickFace[5] = {
    {}, {250, 250, 200}, {200, 250, 250}, {250, 200, 250}, {200, 200, 250}};
constexpr Rgb kPile{120, 80, 40};
constexpr Rgb kAmbient[3] = {{255, 128, 0}, {255, 200, 0}, {255, 255, 0}};
constexpr Rgb kView{90, 90, 140};
// Glyph colours: suits 0..3, ranks 0..12, counts 1..6.
Rgb SuitColor(int suit);
Rgb RankColor(int rank);
Rgb CountColor(int n);
}  // namespace table_fixture
LocationSource TableLocation();

}  // namespace pallow::testing
