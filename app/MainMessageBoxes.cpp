/*
 * Shows a text in a modal box, without a parent once the window is gone.
 */
#include "app/MainMessageBoxes.h"

#include <QMessageBox>

#include "app/Main.h"

namespace pallow {

void QtMessageBoxes::ShowMessage(const std::string& text) {
    QMessageBox::information(parent_.data(), kProgramTitle, QString::fromStdString(text));
}

}  // namespace pallow
