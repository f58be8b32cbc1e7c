#pragma once
// The modal "Puppets" window: the table's location and who sits Left, Across and Right. The
// logic is SeatingModel's; the controls only mirror it.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "prefs/dialogs/SeatingModel.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace pallow {

class LocationForm;
class PlayersForm;
class ReportingComboBox;
class TfrmPlugIns;

// The listed locations of the program folder: each file by its display name (string 50501,
// read from the library as data), or by its name without "loc" and ".dll".
std::vector<LocationEntry> ReadLocationEntries(const LocationForm& location);

// What the dialog shows, read from the table and the network player table: the host's form
// while this machine hosts a network game, the guest's while it joined one, else solo.
SeatingInput ReadSeatingInput(const TfrmPlugIns& plugIns, const PlayersForm& players,
                              const LocationForm& location);

class TfrmOpponents final : public QDialog {
  public:
    // `versionLine` is Label11's text; thumbnails come from `players` (null: none).
    TfrmOpponents(QWidget* parent, const std::string& versionLine, const PlayersForm* players,
                  const PuppetFolders& folders);
    ~TfrmOpponents() override;

    SeatingModel& Model() { return model_; }
    void SetPorts(SeatingPorts ports) { ports_ = std::move(ports); }
    // What the lists show; read at every showing and every network event.
    void SetInputSource(std::function<SeatingInput()> source) { source_ = std::move(source); }
    void SetGreetings(PuppetGreetings& greetings) { greetings_ = &greetings; }
    void SetSkillStyleTarget(SkillStyleTarget target) { model_.SetSkillStyleTarget(target); }

    // Shows the dialog modally, centred on the screen; QDialog::Accepted after OK.
    int Execute();

    void FormShow();
    void NameChange(int i);
    void SkillChange(int i);
    void StyleChange(int i);
    void LocationChange();
    void OkButtonClick();
    void CancelButtonClick() { reject(); }
    void HelpButtonClick();

    // The network player table changed while the dialog exists.
    void NetPlayerJoined(int tableIndex);
    void NetPlayerInfoChanged();
    void NetPlayerLeft();
    void NetSeatingChanged();

    QComboBox& LocationList();
    QComboBox& NameList(int i);
    QComboBox& SkillList(int i);
    QComboBox& StyleList(int i);
    QLabel& Image(int i);

  private:
    void BuildControls(const std::string& versionLine);
    void MirrorModel();
    void MirrorSeat(int i);
    void MirrorThumbnail(int i);
    void ListOpened(bool open);

    SeatingModel model_;
    SeatingPorts ports_;
    std::function<SeatingInput()> source_;
    std::unique_ptr<DialogMessages> messages_;
    std::unique_ptr<PuppetGreetings> ownGreetings_;
    PuppetGreetings* greetings_ = nullptr;
    const PlayersForm* players_;

    QComboBox* location_ = nullptr;
    QLabel* label11_ = nullptr;
    std::array<ReportingComboBox*, 3> names_{};
    std::array<QComboBox*, 3> skills_{};
    std::array<QComboBox*, 3> styles_{};
    std::array<QLabel*, 3> images_{};
    std::array<std::string, 3> thumbnailsShown_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

extern TfrmOpponents* frmOpponents;

}  // namespace pallow
