#pragma once
// The empty "Help" window frmHelp: made at start and kept, but nothing shows it (help pages open
// in the program's help window).

#include <QWidget>

namespace pallow {

class TfrmHelp : public QWidget {
  public:
    explicit TfrmHelp(QWidget* parent = nullptr);
    ~TfrmHelp() override;
};

extern TfrmHelp* frmHelp;

}  // namespace pallow
