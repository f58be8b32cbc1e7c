/*
 * Builds a frameless, always-on-top black window with an image label above a centred message line,
 * and clears the global pointer when the window it names is destroyed.
 */
#include "prefs/media/SPLASH.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace pallow {

TSplashDialog* SplashDialog = nullptr;

TSplashDialog::TSplashDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashDialog");
    setFixedSize(513, 385);
    // The fixed size is set before this, so rect() already has its final centre. Without a screen
    // the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(true);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 513, 360);
    Message1 = new QLabel(this);
    Message1->setObjectName("Message1");
    Message1->setGeometry(0, 361, 513, 20);
    Message1->setAlignment(Qt::AlignCenter);
}

TSplashDialog::~TSplashDialog() {
    if (SplashDialog == this) SplashDialog = nullptr;
}

}  // namespace pallow
