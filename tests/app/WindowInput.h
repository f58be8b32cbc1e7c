#pragma once
// A person at the main window: clicks on the table and keys typed into the window go through Qt
// Test's window-system events, as real ones do, so Qt's shortcut and focus handling run first.

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWindow>

#include "app/Main.h"

namespace pallow::testing {

// A person works in the window they look at: after a message box closes, the offscreen platform
// leaves no window active where a window manager would give the focus back.
inline void FocusWindow(Tfrmmain& main) {
    if (main.isActiveWindow()) return;
    main.activateWindow();
    QApplication::processEvents();
}

// The window point of a point of the table (the table widget's own coordinates).
inline QPoint WindowPointOfTable(Tfrmmain& main, QPoint tablePoint) {
    return main.Table().mapTo(&main, tablePoint);
}

inline void PressOnTable(Tfrmmain& main, QPoint tablePoint) {
    QTest::mousePress(main.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      WindowPointOfTable(main, tablePoint));
}

inline void ReleaseOnTable(Tfrmmain& main, QPoint tablePoint) {
    QTest::mouseRelease(main.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        WindowPointOfTable(main, tablePoint));
}

// A left click on the table at a point of the table widget.
inline void ClickTable(Tfrmmain& main, QPoint tablePoint) {
    FocusWindow(main);
    PressOnTable(main, tablePoint);
    ReleaseOnTable(main, tablePoint);
}

inline void PressKey(Tfrmmain& main, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    FocusWindow(main);
    QTest::keyClick(main.windowHandle(), key, modifiers);
}

}  // namespace pallow::testing
