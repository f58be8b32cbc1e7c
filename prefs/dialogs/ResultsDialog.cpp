/*
 * Builds the box once in the constructor and shows it through Execute, whose result is the code
 * passed to done by the button pressed. The text is set separately with SetText, and the icon is
 * looked up no earlier than the first Execute.
 */
#include "prefs/dialogs/ResultsDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "prefs/SoloStatistics.h"
#include "prefs/dialogs/DialogWidgets.h"

namespace pallow {

TfrmResultsDialog* frmResultsDialog = nullptr;

namespace {

constexpr int kClientWidth = 325;
constexpr int kClientHeight = 154;
constexpr int kIconSize = 49;

}  // namespace

TfrmResultsDialog::TfrmResultsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmResultsDialog");
    setWindowTitle("Statistics");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    image1_ = new QLabel(this);
    image1_->setObjectName("Image1");
    image1_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    // A QLabel otherwise guesses the format and would render text that looks like markup as rich
    // text.
    label1_->setTextFormat(Qt::PlainText);
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    button1_ = new QPushButton("Ok", this);
    button1_->setObjectName("Button1");
    button1_->setDefault(true);
    button2_ = new QPushButton("Reset", this);
    button2_->setObjectName("Button2");
    // done ends the modal loop, and its argument becomes the value that exec, and so Execute,
    // returns.
    connect(button1_, &QPushButton::clicked, this, [this] { done(kSoloStatsResultOk); });
    connect(button2_, &QPushButton::clicked, this, [this] { done(kSoloStatsResultReset); });

    auto* top = new QHBoxLayout;
    top->addWidget(image1_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(label1_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // Reserves the icon's square, so the layout has its place before there is a picture.
    FormCreate();
}

void TfrmResultsDialog::FormCreate() {
    // The icon comes from the desktop's icon theme when the box first opens: looking it up
    // would cost every start a few milliseconds.
    image1_->setFixedSize(kIconSize, kIconSize);
}

void TfrmResultsDialog::LoadIcon() {
    // The label's own pixmap records whether the lookup has been made, so later showings return
    // here.
    if (!image1_->pixmap().isNull()) return;
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
    // On a high-density screen the picture can hold more pixels than its shown size: 98 pixels at
    // a ratio of 2 give a label 49 wide.
    const QPixmap picture = icon.pixmap(kIconSize, kIconSize);
    image1_->setPixmap(picture);
    // Sized to its picture.
    image1_->setFixedSize(picture.size().isEmpty() ? QSize(kIconSize, kIconSize)
                                                   : picture.size() / picture.devicePixelRatio());
}

void TfrmResultsDialog::SetText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace('\r', '\n');
    label1_->setText(shown);
}

int TfrmResultsDialog::Execute() {
    // The icon may resize its label, so it comes before the box is given its size; centring
    // follows because it depends on that size.
    LoadIcon();
    FixDialogSize(*this, kClientWidth, kClientHeight);
    CentreOnScreen(*this);
    // Set at every showing, so Ok has the focus again even after a showing that ended with Reset.
    button1_->setFocus();
    return exec();
}

}  // namespace pallow
