/*
 * Gathers who sits where, and which puppets and locations are installed, into one SeatingInput and
 * shows the model's view of it in the puppets dialog. The model holds the choices: a handler
 * passes it the index picked, and the Mirror methods rebuild the lists from it. Network changes
 * come in through the Net methods with a fresh snapshot from source_, and while a name list is
 * open their redraw waits for ListOpened. Ok runs CheckChoices before Apply, so a refused choice
 * never gets as far as Apply.
 */
#include "prefs/dialogs/OpponentsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ResourceIds.h"
#include "net/NetPlayers.h"
#include "platform/ResourceModule.h"
#include "prefs/dialogs/DialogWidgets.h"
#include "prefs/dialogs/PuppetGreeting.h"
#include "table/PlugIns.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"

namespace pallow {

TfrmOpponents* frmOpponents = nullptr;

namespace {

constexpr int kClientWidth = 597;
constexpr int kClientHeight = 310;
constexpr int kPuppetsHelpTopic = 6;
constexpr std::size_t kDisplayNameBuffer = 256;
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 100;
constexpr const char* kSeatGroups[3] = {"Left", "Across", "Right"};

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A human or an empty seat shows "Human" in both lists; a computer the full lists.
void FillSkillStyle(QComboBox& skill, QComboBox& style, const SeatControls& seat) {
    // Clearing and refilling would otherwise send index change signals for states that exist only
    // halfway through the rebuild.
    const QSignalBlocker blockSkill(&skill);
    const QSignalBlocker blockStyle(&style);
    skill.clear();
    style.clear();
    if (seat.lists == SkillStyleLists::Human) {
        skill.addItem(FromUtf8(kHumanEntry));
        style.addItem(FromUtf8(kHumanEntry));
        skill.setCurrentIndex(0);
        style.setCurrentIndex(0);
    } else {
        for (const std::string_view name : kSkillNames) skill.addItem(FromUtf8(name));
        for (const std::string_view name : kStyleNames) style.addItem(FromUtf8(name));
        skill.setCurrentIndex(seat.skillIndex);
        style.setCurrentIndex(seat.styleIndex);
    }
    skill.setEnabled(seat.skillStyleEnabled);
    style.setEnabled(seat.skillStyleEnabled);
}

}  // namespace

std::vector<LocationEntry> ReadLocationEntries(const LocationForm& location) {
    std::vector<LocationEntry> entries;
    // A file that cannot be opened still gets an entry, so the result matches LocationFiles in
    // order and length.
    for (const std::string& file : location.LocationFiles()) {
        std::string text;
        std::string error;
        if (const auto module = ResourceModule::OpenFile(location.ProgramFolder() / file, error))
            text = module->LoadString(kLocationNameString, kDisplayNameBuffer).value_or("");
        // Covers a file that did not open as well as a name that is missing or empty.
        if (text.empty()) text = LocationTextOfFile(file);
        entries.push_back({file, std::move(text)});
    }
    return entries;
}

// Takes a snapshot of the table for the model. Seats 2, 3 and 4 go to indexes 0, 1 and 2 with
// their puppets, and in a network game each is matched to its row in the player table where there
// is one.
SeatingInput ReadSeatingInput(const TfrmPlugIns& plugIns, const PlayersForm& players,
                              const LocationForm& location) {
    SeatingInput input;
    input.form = IsNetworkHost()     ? SeatingForm::Host
                 : IsNetworkJoiner() ? SeatingForm::Guest
                                     : SeatingForm::Solo;
    input.puppets = plugIns.InstalledPuppets();
    input.locations = ReadLocationEntries(location);
    input.locationFile = location.GetLocationFile();
    for (Seat seat = 2; seat <= 4; ++seat) {
        SeatOccupant& occupant = input.seats[seat - 2];
        occupant.puppetFile = players.PlugInFileOfSeat(seat);
        occupant.puppetName = plugIns.PuppetName(occupant.puppetFile);
        // Solo play has no network rows, so kind and tableIndex keep the values a new SeatOccupant
        // starts with. The same happens below when a seat has no row or its row cannot be read.
        if (input.form == SeatingForm::Solo) continue;
        const int row = SeatToNetPlayerIndex(seat);
        if (row < 0 || !GetNetPlayerInfo(row, occupant.info)) continue;
        // A skill of 0 marks a human; any other value is a computer player.
        occupant.kind = occupant.info.skill != 0 ? kSeatComputer : kSeatHuman;
        occupant.tableIndex = row;
    }
    if (input.form == SeatingForm::Host) {
        for (int row = 0; row < gNetPlayerCount; ++row) {
            NetPlayerInfo info;
            // The host's own row and the computer players are left out. With four rows, row 0
            // local and row 3 having a skill, rows 1 and 2 are listed.
            if (row == gLocalNetPlayer || !GetNetPlayerInfo(row, info) || info.skill != 0) continue;
            input.humans.push_back(info);
            // Both vectors grow together, so one index finds a player and that player's puppet
            // file. A human whose seat is not 2 to 4 gets an empty file name to keep them in step.
            const int seat = NetPlayerIndexToSeat(row);
            input.humanPuppetFiles.push_back(
                seat >= 2 && seat <= 4 ? players.PlugInFileOfSeat(static_cast<Seat>(seat)) : "");
        }
    }
    return input;
}

// greetings_ borrows the object that ownGreetings_ holds, so ownGreetings_ has to be initialised
// first. players may be null, and then no thumbnails are loaded.
TfrmOpponents::TfrmOpponents(QWidget* parent, const std::string& versionLine,
                             const PlayersForm* players, const PuppetFolders& folders)
    : QDialog(parent),
      messages_(std::make_unique<QtDialogMessages>(this, "Puppets")),
      ownGreetings_(std::make_unique<PlugInGreetings>(folders)),
      greetings_(ownGreetings_.get()),
      players_(players) {
    setObjectName("frmOpponents");
    setWindowTitle("Puppets");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls(versionLine);
}

TfrmOpponents::~TfrmOpponents() = default;

void TfrmOpponents::BuildControls(const std::string& versionLine) {
    location_ = new QComboBox(this);
    location_->setObjectName("Location");
    label11_ = new QLabel(FromUtf8(versionLine), this);
    label11_->setObjectName("Label11");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Location:", this));
    top->addWidget(location_, 1);
    top->addSpacing(16);
    top->addWidget(label11_);

    auto* players = new QGroupBox("Players", this);
    players->setObjectName("Players");
    auto* seats = new QHBoxLayout(players);
    for (int i = 0; i < 3; ++i) {
        auto* group = new QGroupBox(kSeatGroups[i], players);
        group->setObjectName(kSeatGroups[i]);
        auto* fields = new QFormLayout;
        auto* name = new ReportingComboBox(group);
        name->setObjectName(QString("Name%1").arg(i));
        // The model has to know when a name list is down, because it holds back rebuilds until the
        // list closes.
        name->SetPopupListener([this](bool open) { ListOpened(open); });
        auto* skill = new QComboBox(group);
        skill->setObjectName(QString("Skill%1").arg(i));
        auto* style = new QComboBox(group);
        style->setObjectName(QString("Style%1").arg(i));
        auto* image = new QLabel(group);
        image->setObjectName(QString("Image%1").arg(i + 1));
        // ShowPictureIn shrinks to the label's size, so the size is fixed before any picture
        // arrives.
        image->setFixedSize(kThumbnailWidth, kThumbnailHeight);
        fields->addRow("Name:", name);
        fields->addRow("Skill:", skill);
        fields->addRow("Style:", style);
        auto* column = new QVBoxLayout(group);
        column->addLayout(fields);
        column->addWidget(image, 0, Qt::AlignHCenter);
        seats->addWidget(group);
        names_[static_cast<std::size_t>(i)] = name;
        skills_[static_cast<std::size_t>(i)] = skill;
        styles_[static_cast<std::size_t>(i)] = style;
        images_[static_cast<std::size_t>(i)] = image;
        // The activated signal is sent for a choice by the player and not by setCurrentIndex, so
        // mirroring the model does not call back into it. It is also sent when the same entry is
        // picked again.
        connect(name, &QComboBox::activated, this, [this, i] { NameChange(i); });
        connect(skill, &QComboBox::activated, this, [this, i] { SkillChange(i); });
        connect(style, &QComboBox::activated, this, [this, i] { StyleChange(i); });
    }

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("OkButton");
    ok_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("CancelButton");
    help_ = new QPushButton("Help", this);
    help_->setObjectName("HelpButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(players, 1);
    layout->addLayout(buttons);

    connect(location_, &QComboBox::activated, this, [this] { LocationChange(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(help_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    // The thumbnails start in the window's colour.
    for (QLabel* image : images_) image->clear();
}

// In these accessors i runs from 0 to 2, for Left, Across and Right, and the widgets exist once
// BuildControls has run.
QComboBox& TfrmOpponents::LocationList() { return *location_; }
QComboBox& TfrmOpponents::NameList(int i) { return *names_[static_cast<std::size_t>(i)]; }
QComboBox& TfrmOpponents::SkillList(int i) { return *skills_[static_cast<std::size_t>(i)]; }
QComboBox& TfrmOpponents::StyleList(int i) { return *styles_[static_cast<std::size_t>(i)]; }
QLabel& TfrmOpponents::Image(int i) { return *images_[static_cast<std::size_t>(i)]; }

int TfrmOpponents::Execute() {
    FormShow();
    FixDialogSize(*this, kClientWidth, kClientHeight);
    CentreOnScreen(*this);
    return exec();
}

void TfrmOpponents::FormShow() {
    model_.FormShow(source_ ? source_() : SeatingInput{});
    thumbnailsShown_ = {};
    MirrorModel();
}

void TfrmOpponents::MirrorModel() {
    {
        const QSignalBlocker block(location_);
        location_->clear();
        for (const LocationEntry& entry : model_.Locations())
            location_->addItem(FromUtf8(entry.text));
        location_->setCurrentIndex(model_.LocationSelected());
    }
    for (int i = 0; i < 3; ++i) MirrorSeat(i);
}

void TfrmOpponents::MirrorSeat(int i) {
    const SeatControls& seat = model_.Controls(i);
    QComboBox& name = NameList(i);
    {
        const QSignalBlocker block(&name);
        name.clear();
        for (const SeatEntry& entry : seat.entries) name.addItem(FromUtf8(entry.text));
        // The selection is an index into the entries, so it is set after they have been added.
        name.setCurrentIndex(seat.selected);
        name.setEnabled(seat.namesEnabled);
    }
    FillSkillStyle(SkillList(i), StyleList(i), seat);
    MirrorThumbnail(i);
}

void TfrmOpponents::MirrorThumbnail(int i) {
    const std::string file = model_.ThumbnailFile(i);
    std::string& shown = thumbnailsShown_[static_cast<std::size_t>(i)];
    QLabel& image = Image(i);
    // Set before the early return, so the label follows a change of form even when its picture
    // stays.
    image.setEnabled(model_.Form() != SeatingForm::Guest);
    if (file == shown && !image.pixmap().isNull()) return;
    shown = file;
    if (file.empty() || players_ == nullptr) {
        image.clear();
        return;
    }
    const QColor face = palette().color(QPalette::Window);
    Picture24 bitmap(kThumbnailWidth, kThumbnailHeight);
    players_->LoadPuppetThumbnail(
        file, bitmap,
        Rgb{static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
            static_cast<std::uint8_t>(face.blue())});
    ShowPictureIn(image, ImageOfPicture(bitmap));
}

void TfrmOpponents::NameChange(int i) {
    model_.NameChange(i, NameList(i).currentIndex(), *greetings_);
    // The model may have moved the choice (a separator falls back to "None").
    MirrorSeat(i);
}

// No mirroring is needed for skill, style or location: the list already shows the choice, and the
// model is only told of it.
void TfrmOpponents::SkillChange(int i) { model_.SkillChange(i, SkillList(i).currentIndex()); }

void TfrmOpponents::StyleChange(int i) { model_.StyleChange(i, StyleList(i).currentIndex()); }

void TfrmOpponents::LocationChange() { model_.LocationChange(location_->currentIndex()); }

void TfrmOpponents::OkButtonClick() {
    // A refusal keeps the dialog open, so the player can choose again.
    if (!model_.CheckChoices(ports_, *messages_)) {
        // The lists may have been rebuilt for a table that changed during the questions.
        MirrorModel();
        return;
    }
    {
        // The hourglass while the seats change, gone however the change ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Qt stacks override cursors, so the one set above needs exactly one restore. The
        // destructor gives it even when Apply throws, and the block ends before done closes the
        // dialog.
        struct RestoreCursor {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        model_.Apply(ports_);
    }
    done(QDialog::Accepted);
}

void TfrmOpponents::HelpButtonClick() { ShowHelpTopic(kPuppetsHelpTopic); }

void TfrmOpponents::ListOpened(bool open) {
    if (open) {
        // Takes effect at once, so a network change that arrives while the list is down is held
        // back.
        model_.SetListOpen(true);
        return;
    }
    // The choice made in the list is taken first; a rebuild held meanwhile follows.
    QTimer::singleShot(0, this, [this] {
        // Read before SetListOpen(false), since closing lets the held rebuild go ahead and it may
        // no longer count as pending afterwards. With this dialog as the timer's context, the call
        // is dropped if the dialog is destroyed first.
        const bool rebuilt = model_.RebuildPending();
        model_.SetListOpen(false);
        if (rebuilt) MirrorModel();
    });
}

void TfrmOpponents::NetPlayerJoined(int tableIndex) {
    // Without a source there is no seating to hand on, and the event is dropped.
    if (!source_) return;
    model_.NetPlayerJoined(source_(), tableIndex);
    // A pending rebuild means a name list is open. The redraw is then left to ListOpened, which
    // does it once the list has closed.
    if (!model_.RebuildPending()) MirrorModel();
}

// Unlike a join, this and the two changes below pass no row: the model gets only the table as
// source_ now reports it.
void TfrmOpponents::NetPlayerInfoChanged() {
    if (!source_) return;
    model_.NetPlayerInfoChanged(source_());
    if (!model_.RebuildPending()) MirrorModel();
}

void TfrmOpponents::NetPlayerLeft() {
    if (!source_) return;
    model_.NetPlayerLeft(source_());
    if (!model_.RebuildPending()) MirrorModel();
}

void TfrmOpponents::NetSeatingChanged() {
    if (!source_) return;
    model_.NetSeatingChanged(source_());
    // MirrorModel clears and refills the lists of all three seats, so running it now would empty a
    // list the player is still choosing from.
    if (!model_.RebuildPending()) MirrorModel();
}

}  // namespace pallow
