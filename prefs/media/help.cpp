/*
 * Creates an empty top-level window titled Help, centred on the primary screen, and resets the
 * global pointer when the window it names is destroyed.
 */
#include "prefs/media/help.h"

#include <QGuiApplication>
#include <QScreen>

namespace pallow {

TfrmHelp* frmHelp = nullptr;

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmHelp");
    setWindowTitle("Help");
    resize(544, 322);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmHelp::~TfrmHelp() {
    if (frmHelp == this) frmHelp = nullptr;
}

}  // namespace pallow
