#pragma once
// Text on the table scene: one line in DejaVu Sans (the font the program ships), measured and
// drawn with QtGui into a picture of our own. Needs a QGuiApplication; when the program has none
// yet (tools, tests), one is made on first use on the offscreen platform.

#include <string_view>

#include "table/scene/Scene.h"

namespace pallow {

// The advance width of a UTF-8 text in pixels.
int StatusTextWidth(std::string_view text);
// The height of a line of the font in pixels.
int StatusTextHeight();
// The text in black on `background`: a picture as wide as the text and as high as a line, the
// text's top-left at its top-left.
Picture24 RenderStatusText(std::string_view text, Rgb background);

}  // namespace pallow
