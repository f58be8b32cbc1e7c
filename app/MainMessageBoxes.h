#pragma once
// The hand engine's message boxes as modal boxes over the main window.

#include <QPointer>
#include <QWidget>

#include "engine/EngineForms.h"

namespace pallow {

class QtMessageBoxes final : public MessageBoxes {
  public:
    explicit QtMessageBoxes(QWidget* parent) : parent_(parent) {}
    void ShowMessage(const std::string& text) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace pallow
