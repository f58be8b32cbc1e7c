/*
 * Shows the preferences as four tabbed pages of Qt widgets and leaves the decisions to model_.
 * Execute runs one showing: FormShow fills model_.controls, MirrorModel copies them into the
 * widgets, and the modal loop waits for OK or Cancel. Most edits stay in the widgets until okClick
 * pulls them back with ReadControls and has the model apply them. The initials, the puppet choice,
 * the full screen box and the custom picture go to the model at once, since the OK button, the
 * pictures or a message depend on them. Every way of cancelling ends in reject.
 */
#include "prefs/dialogs/SettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/DisplayMode.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/dialogs/DialogWidgets.h"
#include "prefs/dialogs/PuppetGreeting.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"

namespace pallow {

// Starts null, and the constructor does not set it, so code that uses it must allow for null until
// it has been assigned.
TfrmSettings* frmSettings = nullptr;

namespace {

constexpr int kClientWidth = 425;
constexpr int kClientHeight = 320;
constexpr int kPreferencesHelpTopic = 7;
// Used both for the size of the Image1 label and for the bitmap the thumbnail is loaded into, so
// the two agree as long as both keep using these constants.
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 100;
constexpr int kPictureBox = 82;

// The box is only given a parent here. The caller must still add it to a layout, or it stays at
// the parent's top left corner.
QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A track bar 0..4 with its caption above and its two ends named.
QSlider* TrackBar(QVBoxLayout* page, QWidget* parent, const char* name, const char* caption,
                  const char* left, const char* right) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, 4);
    // Qt's default page step is 10, so a click beside the handle would jump from 0 straight to 4.
    // With 1 it moves a single notch.
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    page->addWidget(new QLabel(caption, parent));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(left, parent));
    row->addWidget(slider, 1);
    row->addWidget(new QLabel(right, parent));
    page->addLayout(row);
    return slider;
}

// The model keeps its texts as UTF-8. The length is passed along, so no terminating zero is looked
// for, and toStdString makes UTF-8 again on the way back.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), text.size()); }

}  // namespace

// players and mumkins may be null: the thumbnail is then left alone, or no picture slot counts as
// selected. Both are kept as pointers, so the objects must outlive the dialog's use of them.
// greetings_ starts out pointing at the greetings the dialog owns itself.
TfrmSettings::TfrmSettings(QWidget* parent, const PuppetFolders& folders,
                           const std::vector<InstalledPuppet>& plugIns, const PlayersForm* players,
                           TfrmMumkins* mumkins)
    : QDialog(parent),
      model_(ListPersonas(folders, plugIns)),
      messages_(std::make_unique<QtDialogMessages>(this, "Preferences")),
      ownGreetings_(std::make_unique<PlugInGreetings>(folders)),
      greetings_(ownGreetings_.get()),
      players_(players),
      mumkins_(mumkins) {
    setObjectName("frmSettings");
    setWindowTitle("Preferences");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Handed to the model when the picture button is pressed. Several files may be picked at once,
    // and a cancelled file dialog gives an empty list.
    chooser_ = [this] {
        std::vector<std::string> files;
        const QStringList chosen =
            QFileDialog::getOpenFileNames(this, kPictureOpenDialogTitle, QString(),
                                          kPictureOpenDialogFilter, nullptr, QFileDialog::ReadOnly);
        for (const QString& file : chosen) files.push_back(file.toStdString());
        return files;
    };
    // The display size in force now is the one OK returns to from full screen.
    int width = 0, height = 0;
    ChangeScreenResolution(width, height);
    model_.DesktopWidth = width;
    model_.DesktopHeight = height;
    // Must come after model_ exists, because the puppet list is filled from its personas. The
    // widgets hold no preferences yet; FormShow brings those in.
    BuildControls();
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::BuildControls() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");

    // The order of the addTab calls is the page number Execute takes: 0 General, 1 Sound, 2
    // Identity, 3 Network. Moving a page changes what callers open.
    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(new QLabel("Options:", general));
    hideDesktop_ = Box(general, "SettingsHideDesktop", "Full screen mode");
    clearScorePad_ = Box(general, "SettingsClearScorePad", "Clear score pad before each new game");
    showMessages_ =
        Box(general, "SettingsShowMessages", "Show informational messages during games");
    clickClears_ = Box(general, "SettingsClickClears", "Wait for mouse click after each trick");
    flashScore_ = Box(general, "SettingsFlashScore", "Flash scoreboard after each hand");
    for (QCheckBox* box : {hideDesktop_, clearScorePad_, showMessages_, clickClears_, flashScore_})
        generalLayout->addWidget(box);
    delaySlider_ = TrackBar(generalLayout, general, "SettingsDelaySlider", "Game Speed:", "Slowest",
                            "Fastest");
    showNilAnimation_ = Box(general, "SettingsShowNilAnimation", "Show Nil Animation");
    // An explicitly hidden box stays hidden when the dialog is shown. MirrorModel sets this one
    // but ReadControls does not read it, so OK leaves the model's value as it was.
    showNilAnimation_->hide();
    generalLayout->addStretch(1);
    pages_->addTab(general, "General");

    auto* sound = new QWidget;
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->addWidget(new QLabel("At startup:", sound));
    openingMusic_ = Box(sound, "SettingsOpeningMusic", "Play music");
    soundLayout->addWidget(openingMusic_);
    openingMovie_ = Box(sound, "SettingsOpeningMovie", "Play Quenbrook movie");
    // Hidden, yet still both mirrored and read back, so the stored choice passes through OK
    // unchanged.
    openingMovie_->hide();
    soundLayout->addWidget(new QLabel("During gameplay:", sound));
    sound_ = Box(sound, "SettingsSound", "Play game action sound effects");
    bubbleSounds_ = Box(sound, "NetworkChatUseBubbleSounds", "Play chat bubble sound effects");
    talk_ = Box(sound, "SettingsTalk", "Use talking puppets");
    for (QCheckBox* box : {sound_, bubbleSounds_, talk_}) soundLayout->addWidget(box);
    soundLayout->addStretch(1);
    pages_->addTab(sound, "Sound");

    auto* identity = new QWidget;
    auto* identityLayout = new QVBoxLayout(identity);
    auto* fields = new QFormLayout;
    name_ = new QLineEdit(identity);
    name_->setObjectName("NetworkPersonalNameLineEdit");
    name_->setMaxLength(static_cast<int>(kPlayerNameMax));
    initials_ = new QLineEdit(identity);
    initials_->setObjectName("NetworkPersonaInitialsLineEdit");
    initials_->setMaxLength(3);
    gender_ = new QComboBox(identity);
    gender_->setObjectName("NetworkPersonaGenderMenu");
    // The list position is the model's genderIndex: 0 is Female and 1 is Male.
    gender_->addItems({"Female", "Male"});
    persona_ = new QComboBox(identity);
    persona_->setObjectName("NetworkPersonaPlugInMenu");
    // One item for each persona, in the model's order, because list positions are exchanged with
    // the model as plain indexes. Sorting or filtering the list here would make them point at
    // other puppets.
    for (const PersonaEntry& entry : model_.Personas()) persona_->addItem(FromUtf8(entry.text));
    fields->addRow("Your name:", name_);
    fields->addRow("Your initials:", initials_);
    fields->addRow("Your gender:", gender_);
    fields->addRow("Your puppet:", persona_);
    identityLayout->addLayout(fields);
    auto* pictures = new QHBoxLayout;
    image1_ = new QLabel(identity);
    image1_->setObjectName("Image1");
    image1_->setFixedSize(kThumbnailWidth, kThumbnailHeight);
    pictures->addWidget(image1_, 0, Qt::AlignTop);
    auto* picture = new QVBoxLayout;
    picture->addWidget(new QLabel("Your Mumkin Image:", identity));
    auto* bevel = new QFrame(identity);
    bevel->setObjectName("Bevel1");
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The picture label sits in no layout but is placed by hand at 2, 2. The frame is 82 + 4 = 86
    // pixels wide and high, which leaves 2 pixels on each side for its border.
    bevel->setFixedSize(kPictureBox + 4, kPictureBox + 4);
    mumkinImage_ = new QLabel(bevel);
    mumkinImage_->setObjectName("MumkinImage");
    mumkinImage_->setGeometry(2, 2, kPictureBox, kPictureBox);
    picture->addWidget(bevel, 0, Qt::AlignHCenter);
    clearMumkin_ = new QPushButton("Set...", identity);
    clearMumkin_->setObjectName("ClearMumkinButton");
    clearMumkin_->setToolTip("Sets your current custom Mumkin image");
    picture->addWidget(clearMumkin_, 0, Qt::AlignHCenter);
    pictures->addLayout(picture, 1);
    identityLayout->addLayout(pictures);
    identityLayout->addStretch(1);
    pages_->addTab(identity, "Identity");

    auto* network = new QWidget;
    auto* networkLayout = new QVBoxLayout(network);
    networkLayout->addWidget(new QLabel("Options:", network));
    showRulesToJoiner_ = Box(network, "SettingsShowRulesToJoiner", "Show rules when joining games");
    hostChangeLocation_ =
        Box(network, "NetworkHostChangeLocation", "Allow host to change game's location");
    hideServerWhenHost_ =
        Box(network, "SettingsHideServerWhenHost", "Hide VordaWorld before new network games");
    customMumkins_ = Box(network, "SettingsCustomMumkins", "Show custom puppets");
    for (QCheckBox* box :
         {showRulesToJoiner_, hostChangeLocation_, hideServerWhenHost_, customMumkins_})
        networkLayout->addWidget(box);
    networkLayout->addWidget(new QLabel("When chatting:", network));
    chatBubbles_ = Box(network, "NetworkChatShowBubbles", "Show other's chats in talk bubbles");
    networkLayout->addWidget(chatBubbles_);
    bubbleSlider_ = TrackBar(networkLayout, network, "NetworkChatBubbleDurationSlider",
                             "Bubble duration:", "Shortest", "Longest");
    networkLayout->addStretch(1);
    pages_->addTab(network, "Network");

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    ok_->setToolTip("Save changes to preferences");
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("cancel");
    cancel_->setToolTip("Cancel changes to preferences");
    help_ = new QPushButton("Help", this);
    help_->setObjectName("Button2");
    help_->setToolTip("Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    // The clicked and activated signals come from the user, not from setChecked or
    // setCurrentIndex, so mirroring the model does not run those handlers. textChanged also fires
    // on setText, so filling in the initials refreshes the OK button too.
    connect(ok_, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelClick(); });
    connect(help_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(hideDesktop_, &QCheckBox::clicked, this, [this] { SettingsHideDesktopClick(); });
    connect(clearMumkin_, &QPushButton::clicked, this, [this] { ClearMumkinButtonClick(); });
    connect(persona_, &QComboBox::activated, this, [this] { NetworkPersonaPlugInMenu1Change(); });
    connect(initials_, &QLineEdit::textChanged, this, [this] { RefreshOkButton(); });
}

// The model only records the permission, so the button has to be refreshed here to show it.
void TfrmSettings::AllowApply(bool allow) {
    model_.AllowApply(allow);
    RefreshOkButton();
}

// Gives -1 when there is no Mumkins window to ask.
int TfrmSettings::SelectedPicture() const {
    return mumkins_ != nullptr ? mumkins_->SelectedSlot() : -1;
}

// The initials are copied into the model first because OkEnabled judges the model, not the widget.
// The other way round, the button would lag one keystroke behind the text.
void TfrmSettings::RefreshOkButton() {
    model_.controls.initials = initials_->text().toStdString();
    ok_->setEnabled(model_.OkEnabled());
}

// The widgets are filled before the page is chosen and the window sized and centred, so nothing
// stale is seen. The call blocks until the dialog closes and returns QDialog's result, Accepted
// only after okClick went through.
int TfrmSettings::Execute(int page) {
    FormShow();
    pages_->setCurrentIndex(page);
    FixDialogSize(*this, kClientWidth, kClientHeight);
    CentreOnScreen(*this);
    return exec();
}

// The selected Mumkin picture is fetched anew for each showing, null when there is none, and the
// model must take it before MirrorModel copies the state out.
void TfrmSettings::FormShow() {
    const DibImage* picture = mumkins_ != nullptr ? mumkins_->SelectedPicture() : nullptr;
    model_.FormShow(picture);
    MirrorModel();
}

void TfrmSettings::MirrorModel() {
    const SettingsControls& c = model_.controls;
    const QSignalBlocker blockPersona(persona_);
    hideDesktop_->setChecked(c.fullScreen);
    clearScorePad_->setChecked(c.clearScorePad);
    showMessages_->setChecked(c.showMessages);
    clickClears_->setChecked(c.clickClears);
    flashScore_->setChecked(c.flashScore);
    // The slider clamps to its range of 0 to 4: a position of 6 would show as 4, and OK would then
    // read back 4.
    delaySlider_->setValue(c.delayPosition);
    showNilAnimation_->setChecked(c.showNilAnimation);
    openingMusic_->setChecked(c.playMusic);
    openingMovie_->setChecked(c.playMovie);
    sound_->setChecked(c.sound);
    bubbleSounds_->setChecked(c.bubbleSounds);
    talk_->setChecked(c.talk);
    showRulesToJoiner_->setChecked(c.showRulesToJoiner);
    hostChangeLocation_->setChecked(c.hostChangeLocation);
    hideServerWhenHost_->setChecked(c.hideServerWhenHost);
    customMumkins_->setChecked(c.customMumkins);
    chatBubbles_->setChecked(c.chatBubbles);
    bubbleSlider_->setValue(c.bubblePosition);
    persona_->setCurrentIndex(c.persona);
    name_->setText(FromUtf8(c.name));
    initials_->setText(FromUtf8(c.initials));
    gender_->setCurrentIndex(c.genderIndex);
    MirrorThumbnail();
    MirrorPicture();
    RefreshOkButton();
}

// Loads a thumbnail only when the reference differs from the one last shown, so mirroring again
// costs nothing. With an empty reference or no players form, the label keeps what it has.
void TfrmSettings::MirrorThumbnail() {
    const std::string& reference = model_.Thumbnail();
    if (reference.empty() || reference == thumbnailShown_ || players_ == nullptr) return;
    thumbnailShown_ = reference;
    const QColor face = palette().color(QPalette::Window);
    Picture24 bitmap(kThumbnailWidth, kThumbnailHeight);
    // The window's background colour goes along with the request. QColor's parts lie within 0 to
    // 255, so narrowing them to a byte loses nothing.
    players_->LoadPuppetThumbnail(
        reference, bitmap,
        Rgb{static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
            static_cast<std::uint8_t>(face.blue())});
    ShowPictureIn(*image1_, ImageOfPicture(bitmap));
}

// Without a picture only the label is hidden; the sunken frame around it stays. The button's
// caption and state come from the model too and replace the text given when it was built.
void TfrmSettings::MirrorPicture() {
    const DibImage* shown = model_.ShownPicture();
    mumkinImage_->setVisible(shown != nullptr);
    if (shown != nullptr) ShowPictureIn(*mumkinImage_, ImageOfDib(*shown));
    clearMumkin_->setText(QString::fromStdString(model_.ClearButtonCaption()));
    clearMumkin_->setEnabled(model_.ClearButtonEnabled());
}

// The counterpart of MirrorModel: a new preference needs a line in both. The puppet is left out
// because NetworkPersonaPlugInMenu1Change has already handed it to the model.
void TfrmSettings::ReadControls() {
    SettingsControls& c = model_.controls;
    c.fullScreen = hideDesktop_->isChecked();
    c.clearScorePad = clearScorePad_->isChecked();
    c.showMessages = showMessages_->isChecked();
    c.clickClears = clickClears_->isChecked();
    c.flashScore = flashScore_->isChecked();
    c.delayPosition = delaySlider_->value();
    c.playMusic = openingMusic_->isChecked();
    c.playMovie = openingMovie_->isChecked();
    c.sound = sound_->isChecked();
    c.bubbleSounds = bubbleSounds_->isChecked();
    c.talk = talk_->isChecked();
    c.name = name_->text().toStdString();
    c.initials = initials_->text().toStdString();
    c.genderIndex = gender_->currentIndex();
    c.showRulesToJoiner = showRulesToJoiner_->isChecked();
    c.hostChangeLocation = hostChangeLocation_->isChecked();
    c.hideServerWhenHost = hideServerWhenHost_->isChecked();
    c.customMumkins = customMumkins_->isChecked();
    c.chatBubbles = chatBubbles_->isChecked();
    c.bubblePosition = bubbleSlider_->value();
}

void TfrmSettings::okClick() {
    ReadControls();
    // Tested again after the controls are read, so a direct call cannot apply what the button
    // would refuse. The dialog then stays open with nothing applied.
    if (!model_.OkEnabled()) return;
    model_.okClick(effects_);
    // Closes through done and not through reject, so the model's cancelClick does not run after
    // its okClick.
    done(QDialog::Accepted);
}

// Leaves the model to reject. Calling model_.cancelClick here as well would run it twice.
void TfrmSettings::cancelClick() { reject(); }

void TfrmSettings::reject() {
    // Escape and the title bar's button cancel too.
    model_.cancelClick();
    // The qualified name is needed: a plain reject() would call this override again without end.
    QDialog::reject();
}

void TfrmSettings::Button2Click() { ShowHelpTopic(kPreferencesHelpTopic); }

void TfrmSettings::NetworkPersonaPlugInMenu1Change() {
    const int index = persona_->currentIndex();
    // activated also fires when the entry already shown is picked again. Returning here keeps the
    // model and the greeting from being run for no change.
    if (index == model_.controls.persona) return;
    model_.NetworkPersonaPlugInMenu1Change(index, *greetings_);
    MirrorThumbnail();
    MirrorPicture();
}

void TfrmSettings::SettingsHideDesktopClick() {
    // clicked arrives after the box has toggled, so isChecked gives the new state.
    model_.SettingsHideDesktopClick(hideDesktop_->isChecked(), *messages_);
}

void TfrmSettings::ClearMumkinButtonClick() {
    model_.ClearMumkinButtonClick(chooser_, *messages_);
    // Mirrored whatever the outcome, since the click can change the picture as well as the
    // button's caption and state.
    MirrorPicture();
}

}  // namespace pallow
