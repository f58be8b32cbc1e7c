#pragma once
// The display mode the program runs in. The user's own screen mode is never changed: "switching
// the display to 800 x 600" puts the main window full screen, showing the table as it would look
// on a screen of that size, and switching back returns the window to the desktop. A crash can
// therefore leave nothing of the user's screen changed.

namespace pallow {

struct DisplaySize {
    int width = 0;
    int height = 0;
    friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// What carries the mode: the main window.
class DisplaySurface {
  public:
    virtual ~DisplaySurface() = default;
    // The user's own screen size.
    virtual DisplaySize DesktopSize() const = 0;
    // Shows the program as on a screen of that size; false when it can't.
    virtual bool EnterDisplayMode(DisplaySize size) = 0;
    // Back to the desktop.
    virtual void LeaveDisplayMode() = 0;
};

// The surface ChangeScreenResolution acts on; none by default (then the size is the desktop's
// own, unknown: 0 x 0, and nothing can be switched).
void SetDisplaySurface(DisplaySurface* surface);

// The display size in force: the mode's while one is shown, else the desktop's.
DisplaySize CurrentDisplaySize();

// When both values are non-zero and differ from the size in force, switches to that size (the
// desktop's size leaves the mode); otherwise changes nothing. Always hands back the size that was
// in force before the call. True when the switch worked or nothing had to change, false when it
// was refused (the display then stays as it was).
bool ChangeScreenResolution(int& width, int& height);

}  // namespace pallow
