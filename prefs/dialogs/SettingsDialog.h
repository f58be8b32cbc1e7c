#pragma once
// The modal "Preferences" window: the preference globals on four pages (General, Sound,
// Identity, Network), written back only by OK. The logic is SettingsModel's; the controls only
// mirror it.

#include <QDialog>
#include <memory>
#include <vector>

#include "prefs/dialogs/SettingsModel.h"
#include "table/puppets/PuppetFiles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace pallow {

class PlayersForm;
class TfrmMumkins;

// The pages, in order.
constexpr int kGeneralPage = 0;
constexpr int kSoundPage = 1;
constexpr int kIdentityPage = 2;
constexpr int kNetworkPage = 3;

class TfrmSettings final : public QDialog {
  public:
    // The persona list is made once, from the custom puppet folders and puppet plug-ins of the
    // program folder. Thumbnails come from `players`; the picture in use from `mumkins` (either
    // may be null: no thumbnail, no picture).
    TfrmSettings(QWidget* parent, const PuppetFolders& folders,
                 const std::vector<InstalledPuppet>& plugIns, const PlayersForm* players,
                 TfrmMumkins* mumkins);
    ~TfrmSettings() override;

    SettingsModel& Model() { return model_; }
    void SetEffects(SettingsEffects effects) { effects_ = std::move(effects); }
    void SetPictureChooser(PictureFileChooser chooser) { chooser_ = std::move(chooser); }
    // Who plays a chosen puppet's greeting; the plug-ins' own by default.
    void SetGreetings(PuppetGreetings& greetings) { greetings_ = &greetings; }

    // Whether OK may be used (a network joiner waits for the host's player list).
    void AllowApply(bool allow);
    // The player's selected picture: the slot of the picture puppet's slots that holds it, -1
    // for none. The slots own the picture; the dialog only shows it.
    int SelectedPicture() const;

    // Shows the dialog modally on a page, centred on the screen; QDialog::Accepted after OK.
    int Execute(int page = kGeneralPage);

    // The handlers, as the controls call them.
    void FormShow();
    void okClick();
    void cancelClick();
    void Button2Click();  // "Help"
    void NetworkPersonaPlugInMenu1Change();
    void SettingsHideDesktopClick();
    void ClearMumkinButtonClick();
    // Cancel, Escape and the title bar's button.
    void reject() override;

  private:
    void BuildControls();
    void MirrorModel();
    void MirrorPicture();
    void MirrorThumbnail();
    void RefreshOkButton();
    void ReadControls();

    SettingsModel model_;
    SettingsEffects effects_;
    PictureFileChooser chooser_;
    std::unique_ptr<DialogMessages> messages_;
    std::unique_ptr<PuppetGreetings> ownGreetings_;
    PuppetGreetings* greetings_ = nullptr;
    const PlayersForm* players_;
    TfrmMumkins* mumkins_;
    std::string thumbnailShown_;

    QTabWidget* pages_ = nullptr;
    QCheckBox* hideDesktop_ = nullptr;
    QCheckBox* clearScorePad_ = nullptr;
    QCheckBox* showMessages_ = nullptr;
    QCheckBox* clickClears_ = nullptr;
    QCheckBox* flashScore_ = nullptr;
    QSlider* delaySlider_ = nullptr;
    QCheckBox* showNilAnimation_ = nullptr;
    QCheckBox* openingMusic_ = nullptr;
    QCheckBox* openingMovie_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QCheckBox* bubbleSounds_ = nullptr;
    QCheckBox* talk_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* initials_ = nullptr;
    QComboBox* gender_ = nullptr;
    QComboBox* persona_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* mumkinImage_ = nullptr;
    QPushButton* clearMumkin_ = nullptr;
    QCheckBox* showRulesToJoiner_ = nullptr;
    QCheckBox* hostChangeLocation_ = nullptr;
    QCheckBox* hideServerWhenHost_ = nullptr;
    QCheckBox* customMumkins_ = nullptr;
    QCheckBox* chatBubbles_ = nullptr;
    QSlider* bubbleSlider_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

extern TfrmSettings* frmSettings;

}  // namespace pallow
