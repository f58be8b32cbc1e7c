/*
 * Tracks which display size is in force and asks the installed surface to enter or leave a mode.
 * An empty gMode means the desktop's size applies.
 */
#include "platform/DisplayMode.h"

#include <optional>

namespace pallow {

namespace {

DisplaySurface* gSurface = nullptr;
std::optional<DisplaySize> gMode;

}  // namespace

void SetDisplaySurface(DisplaySurface* surface) {
    gSurface = surface;
    gMode.reset();
}

DisplaySize CurrentDisplaySize() {
    if (gMode) return *gMode;
    return gSurface != nullptr ? gSurface->DesktopSize() : DisplaySize{};
}

bool ChangeScreenResolution(int& width, int& height) {
    const DisplaySize before = CurrentDisplaySize();
    const DisplaySize wanted{width, height};
    // The arguments were copied into wanted above, so they can carry the old size out on every
    // return path, refusals included.
    width = before.width;
    height = before.height;
    if (wanted.width == 0 || wanted.height == 0 || wanted == before) return true;
    if (gSurface == nullptr) return false;
    if (wanted == gSurface->DesktopSize()) {
        gSurface->LeaveDisplayMode();
        gMode.reset();
        return true;
    }
    if (!gSurface->EnterDisplayMode(wanted)) return false;
    gMode = wanted;
    return true;
}

}  // namespace pallow
