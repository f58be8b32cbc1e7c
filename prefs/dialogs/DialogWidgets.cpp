/*
 * Converts the program's own picture formats into Qt images that own their pixels, and supplies
 * the window behaviour the dialogs have in common. A converted picture goes on to a label, where a
 * null image stands for no picture. A window needs its final size before it is centred, since
 * centring works from its current width and height.
 */
#include "prefs/dialogs/DialogWidgets.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

namespace pallow {

QImage ImageOfPicture(const Picture24& picture) {
    if (picture.IsEmpty()) return {};
    // This constructor only borrows the picture's memory; the copy lets the result outlive the
    // picture. The stride is passed because Qt would otherwise assume rows aligned to four bytes.
    return QImage(picture.Row(0), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888)
        .copy();
}

QImage ImageOfDib(const DibImage& picture) {
    const auto count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // A pixel count other than width times height is refused, which keeps the index in the loop
    // within the array.
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != count) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            row[x] = 0xFF000000u | picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
    }
    return image;
}

void ShowPictureIn(QLabel& label, const QImage& image) {
    if (image.isNull()) {
        label.clear();
        return;
    }
    const QSize box = label.size();
    QImage shown = image;
    // A 320 by 100 picture in a 160 by 100 label becomes 160 by 50.
    if (image.width() > box.width() || image.height() > box.height())
        shown = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label.setAlignment(Qt::AlignCenter);
    label.setPixmap(QPixmap::fromImage(shown));
}

void QtDialogMessages::Inform(const std::string& text) {
    QMessageBox box(QMessageBox::Information, title_, QString::fromStdString(text), QMessageBox::Ok,
                    parent_.data());
    // Plain text keeps Qt from reading angle brackets in a message as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogMessages::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, title_, QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent_.data());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

void ReportingComboBox::showPopup() {
    if (listener_) listener_(true);
    QComboBox::showPopup();
}

void ReportingComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (listener_) listener_(false);
}

void FixDialogSize(QWidget& dialog, int width, int height) {
    QSize size(width, height);
    // With a stored width of 273 and a layout asking for 300, the dialog becomes 300 wide.
    if (dialog.layout() != nullptr) size = size.expandedTo(dialog.layout()->sizeHint());
    dialog.setFixedSize(size);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

void CentreOn(QWidget& window, const QWidget* owner) {
    if (owner == nullptr || !owner->isVisible()) {
        CentreOnScreen(window);
        return;
    }
    const QRect frame = owner->frameGeometry();
    window.move(frame.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace pallow
