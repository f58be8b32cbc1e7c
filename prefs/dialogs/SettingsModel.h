#pragma once
// The Preferences dialog as plain data: what its controls show, how they are filled from the
// preference globals, what its handlers do, and the ordered steps of OK. The window (TfrmSettings)
// only mirrors it.
//
//   SettingsModel model(BuildPersonaList(folders, plugIns));
//   model.FormShow(frmMumkins->SelectedPicture());   // fills model.controls
//   ... the controls change model.controls and call the handlers ...
//   if (model.OkEnabled()) model.okClick(effects);

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DibImage.h"
#include "prefs/dialogs/DialogPorts.h"
#include "table/PlugIns.h"

namespace pallow {

inline constexpr std::string_view kFullScreenNoteText =
    "This setting will adjust your screen's resolution to provide a better gaming "
    "experience.\nYour original resolution will be restored automatically when you finish "
    "playing.";

// The track bars, positions 0..4: the game speed shows 4 - gGameDelay; the bubble duration
// min((d - 120) / 50, 5) - 1 and back (p + 1) * 50 + 120, plus 100 from 370 on, so positions
// 0..4 store 170, 220, 270, 320 and 470 ticks. Values off the steps show the nearest position
// the formula gives, kept inside the bar.
int DelaySliderPosition(std::int16_t gameDelay);
std::int16_t GameDelayOfPosition(int position);
int BubbleSliderPosition(std::int16_t bubbleDuration);
std::int16_t BubbleDurationOfPosition(int position);

// What the controls show.
struct SettingsControls {
    // General
    bool fullScreen = false;
    bool clearScorePad = false;
    bool showMessages = false;
    bool clickClears = false;
    bool flashScore = false;
    int delayPosition = 2;
    bool showNilAnimation = false;  // hidden; shown, never read
    // Sound
    bool playMusic = false;
    bool playMovie = false;  // hidden, but shown and read
    bool sound = false;
    bool bubbleSounds = false;
    bool talk = false;
    // Identity (texts as typed, UTF-8)
    std::string name;
    std::string initials;
    int genderIndex = 0;  // 0 "Female", 1 "Male"
    int persona = -1;     // the selected entry of the persona list, -1 none
    // Network
    bool showRulesToJoiner = false;
    bool hostChangeLocation = false;
    bool hideServerWhenHost = false;
    bool customMumkins = false;
    bool chatBubbles = false;
    int bubblePosition = 2;

    bool operator==(const SettingsControls&) const = default;
};

// What OK does beyond the globals. Each is optional: a part of the program that does not exist
// (the lobby, the network game) leaves its hook empty and nothing is done for it.
struct SettingsEffects {
    std::function<void(bool on)> setLobbySounds;                   // the lobby's sound switch
    std::function<void()> clearPicture;                            // the picture in use goes
    std::function<void(DibImage, const std::string&)> setPicture;  // a picture read from a file
    std::function<bool()> isNetworkGame;
    std::function<void()> applyChatLayout;    // in a network game: the chat bar or window
    std::function<void()> sendPlayerProfile;  // to the host of a network game
    std::function<void()> personaChanged;     // the picture puppet's persona check
    std::function<void()> redrawTable;        // the whole table, for the custom puppets
};

// Chooses picture files (the picture open dialog); empty when cancelled.
using PictureFileChooser = std::function<std::vector<std::string>()>;

class SettingsModel {
  public:
    explicit SettingsModel(std::vector<PersonaEntry> personas);

    const std::vector<PersonaEntry>& Personas() const { return personas_; }
    // Entries of the list before the plug-ins: the custom puppet folders.
    int FolderCount() const { return folderCount_; }

    // The display size in force when the dialog was made; OK returns to it from full screen.
    int DesktopWidth = 0;
    int DesktopHeight = 0;

    // Whether OK may be used at all (a network joiner waits for the host's first player list).
    void AllowApply(bool allow) { allowApply_ = allow; }
    bool ApplyAllowed() const { return allowApply_; }
    // OK is enabled while applying is allowed and the initials are not empty.
    bool OkEnabled() const { return allowApply_ && !controls.initials.empty(); }

    SettingsControls controls;

    // --- Handlers -------------------------------------------------------------------------------

    // Marks the persona offer as made and fills the controls from the globals; the picture shown
    // is the one in use (null: none).
    void FormShow(const DibImage* selectedPicture);
    // The dialog is gone (OK or Cancel); the pending picture is dropped.
    void FormHide();
    bool Showing() const { return showing_; }

    // The full-screen box was clicked into `checked`: the note, when it became checked.
    void SettingsHideDesktopClick(bool checked, DialogMessages& messages);
    // Another persona was chosen: its thumbnail, and a plug-in's greeting.
    void NetworkPersonaPlugInMenu1Change(int index, PuppetGreetings& greetings);
    // Set... or Clear: a shown picture is cleared; else files are chosen and the first that reads
    // as a picture is shown (a file that does not says why and is skipped).
    void ClearMumkinButtonClick(const PictureFileChooser& choose, DialogMessages& messages);
    // OK's steps, in their order. Must only be called while OkEnabled().
    void okClick(const SettingsEffects& effects);
    // Cancel: nothing is read; the pending picture actions are dropped.
    void cancelClick() { FormHide(); }

    // --- What the controls mirror -------------------------------------------------------------

    // The reference whose thumbnail Image1 shows; empty while none was drawn (it keeps its last
    // picture when the persona is not listed).
    const std::string& Thumbnail() const { return thumbnail_; }
    bool ClearButtonEnabled() const;
    // "Clear" while a picture is shown, else "Set...".
    std::string ClearButtonCaption() const;
    // The picture MumkinImage shows; null while it is hidden.
    const DibImage* ShownPicture() const;

    // The picture state OK acts on: the file chosen with Set... (nothing when none was), and
    // whether the picture in use is to go.
    const std::optional<std::string>& PendingPictureFile() const { return pendingPictureFile_; }
    bool ClearPicturePending() const { return clearPicturePending_; }
    bool SetPicturePending() const { return setPicturePending_; }

  private:
    bool PictureShown() const { return existingShown_ || pendingPictureFile_.has_value(); }
    void DrawThumbnailOf(int index);

    std::vector<PersonaEntry> personas_;
    int folderCount_ = 0;
    bool allowApply_ = true;
    bool showing_ = false;
    bool fullScreenNoteEnabled_ = true;
    std::string thumbnail_;
    // The picture shown: the one in use when the dialog opened, or one read from a chosen file.
    bool existingShown_ = false;
    std::optional<DibImage> shownPicture_;
    std::optional<std::string> pendingPictureFile_;
    bool clearPicturePending_ = false;
    bool setPicturePending_ = false;
};

}  // namespace pallow
