#pragma once
// What the dialog windows share: pictures of our own formats as Qt images, the model's message
// boxes as real boxes over a dialog, a drop-down list that says when it opens and closes, and
// the fixed size of a dialog border that never cuts its contents.

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/DibImage.h"
#include "prefs/dialogs/DialogPorts.h"
#include "table/scene/Scene.h"

namespace pallow {

QImage ImageOfPicture(const Picture24& picture);
QImage ImageOfDib(const DibImage& picture);

// Shows a picture in a label of fixed size: shrunk to fit (never enlarged), centred.
void ShowPictureIn(QLabel& label, const QImage& image);

// Message boxes titled with the program's name, over the dialog.
class QtDialogMessages final : public DialogMessages {
  public:
    QtDialogMessages(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {}
    void Inform(const std::string& text) override;
    bool Confirm(const std::string& text) override;

  private:
    QPointer<QWidget> parent_;
    QString title_;
};

// A drop-down list that reports its list opening and closing.
class ReportingComboBox final : public QComboBox {
  public:
    explicit ReportingComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
    void SetPopupListener(std::function<void(bool open)> listener) {
        listener_ = std::move(listener);
    }
    void showPopup() override;
    void hidePopup() override;

  private:
    std::function<void(bool)> listener_;
};

// A dialog border: the layout's size, never smaller than the stored client size, and not
// resizable.
void FixDialogSize(QWidget& dialog, int width, int height);
// Centres a window on the screen, or on another window.
void CentreOnScreen(QWidget& window);
void CentreOn(QWidget& window, const QWidget* owner);

}  // namespace pallow
