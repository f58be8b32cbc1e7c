#pragma once
// The "Statistics" box of Game > Solo Stats...: the solo record as text beside the information
// icon, "Ok" and "Reset". Closed with "Ok" its result is 1, with "Reset" 2, with the title bar's
// button 0 (which, like "Ok", keeps the record).

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace pallow {

class TfrmResultsDialog final : public QDialog {
  public:
    explicit TfrmResultsDialog(QWidget* parent = nullptr);

    // The text; carriage returns are its line breaks.
    void SetText(const std::string& text);
    QLabel& Label1() { return *label1_; }
    QPushButton& Button1() { return *button1_; }
    QPushButton& Button2() { return *button2_; }

    // Shows the box modally, centred on the screen; the result as above.
    int Execute();

  private:
    void FormCreate();
    void LoadIcon();

    QLabel* image1_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
};

extern TfrmResultsDialog* frmResultsDialog;

}  // namespace pallow
