/*
 * Holds the picture slot globals; the reset restores the same empty, none-selected state they
 * start with.
 */
#include "prefs/PictureSlotFiles.h"

namespace pallow {

std::array<std::string, kPictureSlotCount> gPictureSlotFiles;
std::int16_t gSelectedPictureSlot = -1;

void ResetPictureSlotFiles() {
    for (std::string& file : gPictureSlotFiles) file.clear();
    gSelectedPictureSlot = -1;
}

}  // namespace pallow
