// The main window's display mode: full screen shows the table as on an 800 x 600 screen filling
// the real one; the user's own screen mode is never touched.

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/Main.h"
#include "prefs/PreferencesStore.h"
#include "table/windows/FormBubble.h"

namespace pallow {

DisplaySize Tfrmmain::DesktopSize() const {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return {screen->size().width(), screen->size().height()};
}

bool Tfrmmain::EnterDisplayMode(DisplaySize mode) {
    // Only the mode the program is made for can be shown.
    if (mode != DisplaySize{kFullScreenWidth, kFullScreenHeight}) return false;
    if (!isFullScreen()) normalGeometry_ = QRect(pos(), size());
    // The fixed width is the window's only outside full screen.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    table_->setMinimumSize(0, 0);
    table_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The table takes what the chat bar leaves of the screen.
    fullScreenLayout_ = true;
    table_->SetDisplayMode(mode);
    TableWidget* table = table_;
    SetTablePointToScreen([table](QPoint p) { return table->SceneToScreen(p); });
    showFullScreen();
    // Without a window manager nothing sizes a full-screen window: it takes the screen itself.
    if (const QScreen* screen = this->screen()) setGeometry(screen->geometry());
    HideBubbles();
    return true;
}

void Tfrmmain::LeaveDisplayMode() {
    SetTablePointToScreen({});
    table_->SetDisplayMode(std::nullopt);
    const int width = table_->NaturalWidth() > 0 ? table_->NaturalWidth() : kMainClientWidth;
    if (isMinimized()) {
        // A minimised window keeps its state; it comes back at the table's own size.
        setWindowState(Qt::WindowMinimized);
    } else {
        showNormal();
    }
    table_->setFixedSize(width, kTableAreaHeight);
    setFixedWidth(width);
    fullScreenLayout_ = false;
    // The window's height comes back as the chat bar has it.
    RestoreChatHeightLimits();
    LayoutClientArea();
    if (normalGeometry_.isValid()) move(normalGeometry_.topLeft());
    HideBubbles();
}

}  // namespace pallow
