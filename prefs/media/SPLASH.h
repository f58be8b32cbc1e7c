#pragma once
// The splash window SplashDialog: made at start and kept, but nothing shows it.

#include <QDialog>

class QLabel;

namespace pallow {

class TSplashDialog : public QDialog {
  public:
    explicit TSplashDialog(QWidget* parent = nullptr);
    ~TSplashDialog() override;

  private:
    QLabel* Image1 = nullptr;
    QLabel* Message1 = nullptr;
};

extern TSplashDialog* SplashDialog;

}  // namespace pallow
