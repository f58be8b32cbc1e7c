#pragma once
// Text on the overlay panels: one line in DejaVu Sans (the font the program ships), regular or
// bold, drawn without a background straight into the scene's back buffer, blended by the
// glyphs' coverage and kept inside the back buffer's clip. Needs a QGuiApplication; when the
// program has none yet (tools, tests), one is made on first use on the offscreen platform.

#include <string_view>

#include "table/scene/Scene.h"

namespace pallow {

// The two faces of the panels: the contract panel's plain one, small enough for a name of four
// capitals to end where the bid's place begins, and the score panel's bold one.
enum class PanelFace { kPlain, kBold };
constexpr int kPlainFacePixels = 10;
constexpr int kBoldFacePixels = 11;

// The advance width of a UTF-8 text in pixels.
int PanelTextWidth(std::string_view text, PanelFace face);
// Writes the text in `color` with its top-left corner at (x, y).
void DrawPanelText(LocationScene& scene, std::string_view text, int x, int y, Rgb color,
                   PanelFace face);

}  // namespace pallow
