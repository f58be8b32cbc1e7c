#pragma once
// Tiny synthetic puppet plug-ins and custom puppet folders for the puppet tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ResourceModule.h"
#include "rules/StringSource.h"
#include "table/ProgramResources.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/Scene.h"

namespace pallow::testing {

// The layer pictures and masks of a puppet plug-in, without the seat offset.
inline constexpr int kLayerPictures[] = {5000, 5100, 5200, 5210, 5300, 5310, 5400};

// Each layer of each seat position has a size and colour of its own, so a test sees which one
// was loaded: width 10 + (id - 5000) / 10 + offset, height 4 + offset, red id % 256, green the
// offset, blue 7 (masks: all index 3, palette entry 3 a grey of 40 + offset).
int LayerWidth(int id, int offset);
int LayerHeight(int offset);
Rgb LayerColour(int id, int offset);

// Every layer bitmap of the three seat positions, the thumbnail (6 x 5, {9, 9, 9}) and the
// names; rectangles, flags and other strings are for each test to add.
LocationSource PuppetPlugInSource(const std::string& shortName, const std::string& displayName,
                                  const std::string& gender);

// Puts the program's own string table (with the custom puppets' layout) in place while it lives.
class ProgramStringsInPlace {
  public:
    ProgramStringsInPlace() : previous_(ProgramStrings()) {
        SetProgramStrings(ProgramResourceModule());
    }
    ~ProgramStringsInPlace() { SetProgramStrings(previous_); }
    ProgramStringsInPlace(const ProgramStringsInPlace&) = delete;
    ProgramStringsInPlace& operator=(const ProgramStringsInPlace&) = delete;

  private:
    const StringSource* previous_;
};

// Writes bytes into a file, creating its folder.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
// A small JPEG of one colour.
std::vector<std::uint8_t> SolidJpeg(int width, int height, Rgb colour);

}  // namespace pallow::testing
