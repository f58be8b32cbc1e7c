#pragma once
// Writes a puppet's pictures and its resource script: every layer bitmap of the three views,
// the thumbnail, the strings (names, gender, description, layout rectangles, flags and phrase
// texts) and the voice clips.

#include <QImage>
#include <array>
#include <string>

#include "tools/pupgen/Character.h"
#include "tools/pupgen/PhraseBook.h"
#include "tools/pupgen/PuppetViews.h"

namespace pallow::pupgen {

// Writes the bitmaps into `outDir` and the script as outDir/Puppet.rc; the voice clip of
// resource id n is expected as voiceDir/n.wav. Throws std::runtime_error on a write error.
void WritePuppet(const Character& character, const PhraseBook& phrases,
                 const std::array<ViewArt, 3>& views, const QImage& thumbnail,
                 const std::string& voiceDir, const std::string& outDir);

}  // namespace pallow::pupgen
