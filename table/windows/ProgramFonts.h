#pragma once
// The fonts the program carries inside itself as Qt resources, so its text looks the same on
// every machine whatever fonts are installed.

#include <QString>

namespace pallow {

enum class ProgramFont { kSans, kSansBold, kSansMono };

// The family of a font the program carries, added to the application's fonts the first time it
// is asked for; empty when the font can't be loaded (asked again, it is tried again). Needs a
// QGuiApplication.
QString ProgramFontFamily(ProgramFont font);

}  // namespace pallow
