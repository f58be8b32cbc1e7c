#pragma once
// The modal "Rules" dialog: shows a working copy of a rules record and, in solo play and on a
// network host, lets the player change the rules. The logic is RulesModel's; the controls only
// mirror it.

#include <QDialog>
#include <functional>

#include "prefs/dialogs/RulesModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace pallow {

class Tfrmgamerules final : public QDialog {
  public:
    explicit Tfrmgamerules(QWidget* parent = nullptr);

    RulesModel& Model() { return model_; }
    // Where accepted rules go; must be set before "Ok" is used.
    void SetChangeTarget(RulesChangeTarget* target) { target_ = target; }
    // Whether the local player may set the rules (solo play, or hosting the network game).
    void SetRulesPermission(std::function<bool()> maySetRules) {
        maySetRules_ = std::move(maySetRules);
    }

    // Fills the controls from the working copy; also refreshes a dialog already on screen when
    // the host's rules arrive.
    void FormShow();
    // Shows the dialog modally, centred on the main window (`owner`).
    int Execute(const QWidget* owner);

    void smudgeAllowedClick();
    void Button1Click();  // "Help"
    void Button2Click();  // "Ok"
    void Button3Click();  // "Cancel"

  private:
    void ReadControls();
    void MirrorEnabling();

    RulesModel model_;
    RulesChangeTarget* target_ = nullptr;
    std::function<bool()> maySetRules_;
    QComboBox* gameTo_ = nullptr;
    QComboBox* handicap_ = nullptr;
    QCheckBox* partners_ = nullptr;
    QCheckBox* offleading_ = nullptr;
    QCheckBox* showPoints_ = nullptr;
    QCheckBox* showGamePoints_ = nullptr;
    QCheckBox* makeBidToWin_ = nullptr;
    QCheckBox* dealerSteal_ = nullptr;
    QGroupBox* smudgeGroup_ = nullptr;
    QCheckBox* smudgeAllowed_ = nullptr;
    QCheckBox* needFourForSmudge_ = nullptr;
    QCheckBox* smudgeWinGame_ = nullptr;
    QCheckBox* positiveScoreForSmudge_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
};

extern Tfrmgamerules* frmgamerules;

}  // namespace pallow
