/*
 * Builds the rules dialog's controls in code and carries their state to and from the RulesModel.
 * FormShow copies from the model to the controls and ReadControls copies back, while the model
 * decides what is enabled. In between, the handlers here tell the model only about clicks on the
 * smudge box; the other choices stay in the widgets until Ok reads them. Execute fills, sizes and
 * places the dialog before the modal loop starts.
 */
#include "prefs/dialogs/GameRulesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include "prefs/dialogs/DialogWidgets.h"
#include "table/ShellFunctions.h"

namespace pallow {

Tfrmgamerules* frmgamerules = nullptr;

namespace {

constexpr int kClientWidth = 273;
constexpr int kClientHeight = 328;
constexpr int kRulesHelpTopic = 2;

QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The items keep their array order, so a list's current index is also the index into the array
// that filled it. The size is passed because a string_view need not end in a zero byte.
template <std::size_t N>
QComboBox* List(QWidget* parent, const char* name, const std::array<std::string_view, N>& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const std::string_view item : items)
        list->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    return list;
}

// The group box whose frame carries the captionless smudge box: the box sits on the blanks that
// open the caption.
class FramedCheckGroup final : public QGroupBox {
  public:
    FramedCheckGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}
    void SetFrameCheck(QCheckBox* box) {
        box_ = box;
        PlaceFrameCheck();
    }

  protected:
    // The caption's rectangle can change with the size of the group, so the box is placed again
    // after each resize.
    void resizeEvent(QResizeEvent* event) override {
        QGroupBox::resizeEvent(event);
        PlaceFrameCheck();
    }

  private:
    void PlaceFrameCheck() {
        // A resize can arrive before SetFrameCheck has supplied the box.
        if (box_ == nullptr) return;
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The style is asked where it draws the caption, so the box follows the current style and
        // font. With a label centred on y 10 and a box 16 high, the box starts at y 2.
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        const QSize size = box_->sizeHint();
        box_->setGeometry(label.left(), label.center().y() - size.height() / 2, size.width(),
                          size.height());
        box_->raise();
    }

    QCheckBox* box_ = nullptr;
};

}  // namespace

Tfrmgamerules::Tfrmgamerules(QWidget* parent) : QDialog(parent) {
    setObjectName("frmgamerules");
    setWindowTitle("Rules");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    gameTo_ = List(this, "gameTo", kGameToItems);
    handicap_ = List(this, "handicap", kHandicapItems);
    partners_ = Box(this, "partners", "Play with partners");
    offleading_ = Box(this, "offleading", "Allow offleading");
    showPoints_ = Box(this, "showPoints", "Show points taken");
    showGamePoints_ = Box(this, "showGamePoints", "Show game points taken");
    makeBidToWin_ = Box(this, "makeBidToWin", "Must make bid to win");
    dealerSteal_ = Box(this, "dealerSteal", "Dealer can steal bids");

    auto* group = new FramedCheckGroup("      Smudge bids allowed", this);
    smudgeGroup_ = group;
    smudgeGroup_->setObjectName("SmudgeGroup");
    smudgeAllowed_ = Box(smudgeGroup_, "smudgeAllowed", "");
    needFourForSmudge_ = Box(smudgeGroup_, "needFourForSmudge", "Require a four bid before smudge");
    smudgeWinGame_ = Box(smudgeGroup_, "smudgeWinGame", "Smudge win game");
    positiveScoreForSmudge_ =
        Box(smudgeGroup_, "positiveScoreForSmudge", "Require a positive score for smudge");
    // smudgeAllowed_ is a child of the group but stays out of this layout, which would otherwise
    // move it off the frame.
    auto* inside = new QVBoxLayout(smudgeGroup_);
    inside->addWidget(needFourForSmudge_);
    inside->addWidget(smudgeWinGame_);
    inside->addWidget(positiveScoreForSmudge_);
    group->SetFrameCheck(smudgeAllowed_);

    button1_ = new QPushButton("Help", this);
    button1_->setObjectName("Button1");
    button2_ = new QPushButton("Ok", this);
    button2_->setObjectName("Button2");
    button2_->setDefault(true);
    button3_ = new QPushButton("Cancel", this);
    button3_->setObjectName("Button3");

    auto* lists = new QFormLayout;
    lists->addRow("Play To:", gameTo_);
    lists->addRow("Handicap Me:", handicap_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button1_);
    buttons->addStretch(1);
    buttons->addWidget(button2_);
    buttons->addWidget(button3_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    for (QCheckBox* box :
         {partners_, offleading_, showPoints_, showGamePoints_, makeBidToWin_, dealerSteal_})
        layout->addWidget(box);
    layout->addWidget(smudgeGroup_);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The clicked signal comes from the player and not from setChecked, so filling the controls in
    // FormShow does not run this handler.
    connect(smudgeAllowed_, &QCheckBox::clicked, this, [this] { smudgeAllowedClick(); });
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(button3_, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void Tfrmgamerules::FormShow() {
    // The model is filled first, since everything below copies from its controls. With no
    // permission function set, the rules count as not settable.
    model_.FormShow(maySetRules_ ? maySetRules_() : false);
    const RulesControls& c = model_.controls;
    partners_->setChecked(c.partners);
    offleading_->setChecked(c.offleading);
    showPoints_->setChecked(c.showPoints);
    showGamePoints_->setChecked(c.showGamePoints);
    makeBidToWin_->setChecked(c.makeBidToWin);
    dealerSteal_->setChecked(c.dealerSteal);
    smudgeAllowed_->setChecked(c.smudgeAllowed);
    needFourForSmudge_->setChecked(c.needFourForSmudge);
    smudgeWinGame_->setChecked(c.smudgeWinGame);
    positiveScoreForSmudge_->setChecked(c.positiveScoreForSmudge);
    gameTo_->setCurrentIndex(c.gameTo);
    handicap_->setCurrentIndex(c.handicap);
    MirrorEnabling();
}

void Tfrmgamerules::MirrorEnabling() {
    const bool enabled = model_.ControlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{
             gameTo_, handicap_, partners_, offleading_, showPoints_, showGamePoints_,
             makeBidToWin_, dealerSteal_, smudgeAllowed_})
        control->setEnabled(enabled);
    // The smudge options have their own answer from the model, which is why a click on the smudge
    // box is followed by another MirrorEnabling.
    const bool smudge = model_.SmudgeOptionsEnabled();
    for (QCheckBox* option : {needFourForSmudge_, smudgeWinGame_, positiveScoreForSmudge_})
        option->setEnabled(smudge);
}

int Tfrmgamerules::Execute(const QWidget* owner) {
    // Centring needs the final size, so the size is fixed first. The result is QDialog::Accepted
    // after Ok and QDialog::Rejected after Cancel or the title-bar button.
    FormShow();
    FixDialogSize(*this, kClientWidth, kClientHeight);
    CentreOn(*this, owner);
    button2_->setFocus();
    return exec();
}

void Tfrmgamerules::smudgeAllowedClick() {
    model_.smudgeAllowedClick(smudgeAllowed_->isChecked());
    MirrorEnabling();
}

// Covers the same fields as FormShow. A control added to one has to be added to the other, or the
// player's change to it is lost on Ok.
void Tfrmgamerules::ReadControls() {
    RulesControls& c = model_.controls;
    c.partners = partners_->isChecked();
    c.offleading = offleading_->isChecked();
    c.showPoints = showPoints_->isChecked();
    c.showGamePoints = showGamePoints_->isChecked();
    c.makeBidToWin = makeBidToWin_->isChecked();
    c.dealerSteal = dealerSteal_->isChecked();
    c.smudgeAllowed = smudgeAllowed_->isChecked();
    c.needFourForSmudge = needFourForSmudge_->isChecked();
    c.smudgeWinGame = smudgeWinGame_->isChecked();
    c.positiveScoreForSmudge = positiveScoreForSmudge_->isChecked();
    c.gameTo = gameTo_->currentIndex();
    c.handicap = handicap_->currentIndex();
}

void Tfrmgamerules::Button1Click() { ShowHelpTopic(kRulesHelpTopic); }

void Tfrmgamerules::Button2Click() {
    // The widgets have to be read before the model acts, or it would work with the values from the
    // last FormShow.
    ReadControls();
    if (target_ != nullptr) model_.Button2Click(*target_);
    done(QDialog::Accepted);
}

// The widgets are not read back, so apart from the smudge box their changes do not reach the
// model.
void Tfrmgamerules::Button3Click() { done(QDialog::Rejected); }

}  // namespace pallow
