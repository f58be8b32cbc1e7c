/*
 * Holds the custom-puppets flag, which starts on and resets to on.
 */
#include "prefs/PlugInSettings.h"

namespace pallow {

std::uint8_t gShowCustomPuppets = 1;

void ResetPlugInSettings() { gShowCustomPuppets = 1; }

}  // namespace pallow
