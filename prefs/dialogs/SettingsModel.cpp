/*
 * Copies the preference globals into plain control values, lets the handlers change those values,
 * and writes them back when OK is chosen. FormShow fills the controls and starts with no picture
 * change pending; the click handlers then touch only the model's own state. okClick stores the
 * values in numbered steps and calls the optional hooks between them, some only when a compared
 * value has changed. OK and Cancel both end in FormHide, which drops the pending picture state but
 * leaves the controls for the next FormShow to refill.
 */
#include "prefs/dialogs/SettingsModel.h"

#include <algorithm>

#include "platform/DisplayMode.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/PuppetFiles.h"
#include "table/puppets/PuppetRecord.h"

namespace pallow {

namespace {

constexpr int kSliderLast = 4;

// Keeps stored values that lie off the scale on the bar: a game delay of 9 gives 4 - 9 = -5, shown
// as position 0.
int OnSlider(int position) { return std::clamp(position, 0, kSliderLast); }

}  // namespace

// The bar runs against the stored value: delay 0 is position 4 and delay 4 is position 0.
// GameDelayOfPosition mirrors it the same way, so delays 0 to 4 survive a round trip.
int DelaySliderPosition(std::int16_t gameDelay) { return OnSlider(kSliderLast - gameDelay); }

std::int16_t GameDelayOfPosition(int position) {
    return static_cast<std::int16_t>(kSliderLast - OnSlider(position));
}

// A stored 320 gives 200 / 50 = 4, less 1 is position 3; 470 gives 7, cut to 5, so position 4. A
// value between steps is not kept by OK: 250 shows as position 1, which is stored as 220.
int BubbleSliderPosition(std::int16_t bubbleDuration) {
    // Integer division rounds toward zero, as the stored formula does.
    return OnSlider(std::min((bubbleDuration - 120) / 50, 5) - 1);
}

std::int16_t BubbleDurationOfPosition(int position) {
    int duration = (OnSlider(position) + 1) * 50 + 120;
    // Only position 4 gets here, with 5 * 50 + 120 = 370, and becomes 470; position 3 stops at
    // 320.
    if (duration >= 370) duration += 100;
    return static_cast<std::int16_t>(duration);
}

// The count reads the member, since the parameter has already been moved from. It also serves as
// the index of the first plug-in, so the list must hold its folders before its plug-ins.
SettingsModel::SettingsModel(std::vector<PersonaEntry> personas) : personas_(std::move(personas)) {
    folderCount_ = static_cast<int>(std::count_if(personas_.begin(), personas_.end(),
                                                  [](const auto& e) { return e.isFolder; }));
}

void SettingsModel::FormShow(const DibImage* selectedPicture) {
    // The offer to customise the persona counts as made, whatever the dialog ends with.
    gPlayerIdentity.personaOffered = 1;

    fullScreenNoteEnabled_ = false;
    controls.fullScreen = gFullScreen != 0;
    fullScreenNoteEnabled_ = true;
    controls.clearScorePad = gClearScorePadEachGame != 0;
    controls.showMessages = gShowStatusMessages != 0;
    controls.clickClears = gWaitForClickAfterTrick != 0;
    controls.flashScore = gFlashScoreboard != 0;
    controls.delayPosition = DelaySliderPosition(gGameDelay);
    controls.showNilAnimation = gShowNilAnimation != 0;
    controls.playMusic = gPlayMusic != 0;
    controls.playMovie = gPlayIntroMovie != 0;
    controls.sound = gSoundEffects != 0;
    controls.bubbleSounds = gBubbleSounds != 0;
    controls.talk = gTalkingPuppets != 0;
    controls.showRulesToJoiner = gShowRulesWhenJoining != 0;
    controls.hostChangeLocation = gAllowHostLocation != 0;
    controls.hideServerWhenHost = gHideLobbyForNewGames != 0;
    controls.customMumkins = gShowCustomPuppets != 0;
    controls.chatBubbles = gChatInBubbles != 0;
    controls.bubblePosition = BubbleSliderPosition(gBubbleDuration);

    // The persona: a folder first, then a plug-in; neither leaves no entry selected and the
    // thumbnail as it was.
    controls.persona = -1;
    // The first match wins. Without one, persona stays -1 and okClick leaves the stored persona
    // alone.
    const std::string_view persona = PersonaPuppet();
    for (int i = 0; i < static_cast<int>(personas_.size()); ++i) {
        if (!SamePuppetReference(personas_[static_cast<std::size_t>(i)].reference, persona))
            continue;
        controls.persona = i;
        DrawThumbnailOf(i);
        break;
    }

    clearPicturePending_ = false;
    setPicturePending_ = false;
    pendingPictureFile_.reset();
    // PictureShown() is derived from existingShown_ and pendingPictureFile_, so both are set
    // afresh here. The picture itself is copied, and the caller's pointer is not kept.
    existingShown_ = selectedPicture != nullptr;
    shownPicture_.reset();
    if (selectedPicture != nullptr) shownPicture_ = *selectedPicture;

    controls.name = gPlayerIdentity.name;
    controls.initials = gPlayerIdentity.initials;
    // Any stored value other than kPuppetMale shows as index 0, and OK then stores kPuppetFemale.
    controls.genderIndex = gPlayerGender == kPuppetMale ? 1 : 0;
    showing_ = true;
}

// Leaves thumbnail_ alone, so a later FormShow that finds no listed persona still has the last
// one.
void SettingsModel::FormHide() {
    showing_ = false;
    clearPicturePending_ = false;
    setPicturePending_ = false;
    pendingPictureFile_.reset();
    existingShown_ = false;
    shownPicture_.reset();
}

// Does no range check: both callers pass an index already known to be in the list.
void SettingsModel::DrawThumbnailOf(int index) {
    thumbnail_ = personas_[static_cast<std::size_t>(index)].reference;
}

void SettingsModel::SettingsHideDesktopClick(bool checked, DialogMessages& messages) {
    controls.fullScreen = checked;
    if (showing_ && checked && fullScreenNoteEnabled_)
        messages.Inform(std::string(kFullScreenNoteText));
}

// An index outside the list, such as -1 for no selection, changes nothing. With 3 folders, entries
// 0 to 2 are silent and entry 3 is the first to play a greeting.
void SettingsModel::NetworkPersonaPlugInMenu1Change(int index, PuppetGreetings& greetings) {
    if (index < 0 || index >= static_cast<int>(personas_.size())) return;
    controls.persona = index;
    DrawThumbnailOf(index);
    // A folder is told from a plug-in by its place in the list, not by what its text holds.
    if (index >= folderCount_)
        greetings.PlayGreeting(personas_[static_cast<std::size_t>(index)].reference);
}

bool SettingsModel::ClearButtonEnabled() const {
    if (controls.persona < 0 || controls.persona >= static_cast<int>(personas_.size()))
        return false;
    return personas_[static_cast<std::size_t>(controls.persona)].text.find(kPicturePersonaWord) !=
           std::string::npos;
}

// Caption and click handler both ask PictureShown(), so the button names what the next click does.
std::string SettingsModel::ClearButtonCaption() const {
    return PictureShown() ? "Clear" : "Set...";
}

// The pointer leads into the model's own copy and must not be kept past the next clear, set,
// FormShow or FormHide.
const DibImage* SettingsModel::ShownPicture() const {
    return PictureShown() && shownPicture_ ? &*shownPicture_ : nullptr;
}

void SettingsModel::ClearMumkinButtonClick(const PictureFileChooser& choose,
                                           DialogMessages& messages) {
    if (PictureShown()) {
        // Clearing also forgets a file chosen earlier in this showing, and the clear stays pending
        // even if no picture was in use at the start.
        clearPicturePending_ = true;
        setPicturePending_ = false;
        pendingPictureFile_.reset();
        existingShown_ = false;
        shownPicture_.reset();
        return;
    }
    // A missing chooser or a cancelled choice gives an empty list, so the loop does not run and an
    // earlier pending clear remains.
    const std::vector<std::string> files = choose ? choose() : std::vector<std::string>{};
    for (const std::string& file : files) {
        std::string message;
        // With a bad first file and a good second one, the user gets one message, the second is
        // shown and a third is never read. If none can be read, the picture state stays as it was.
        std::optional<DibImage> picture = ReadPlayerPicture(file, message);
        if (!picture) {
            messages.Inform(message);
            continue;
        }
        // The picture shown is the one OK hands on: it is never read a second time.
        shownPicture_ = std::move(picture);
        pendingPictureFile_ = file;
        // Clear followed by Set leaves only the set pending, so OK never runs both picture hooks.
        clearPicturePending_ = false;
        setPicturePending_ = true;
        return;
    }
}

void SettingsModel::okClick(const SettingsEffects& effects) {
    // 1. What the profile and the table depend on, to compare with afterwards.
    const std::uint8_t oldShowCustom = gShowCustomPuppets;
    const std::uint8_t oldGender = gPlayerGender;
    // Kept as a separate string because step 7 may replace the persona before step 8 compares it.
    const std::string oldPersona(PersonaPuppet());
    const std::string oldName = gPlayerIdentity.name;
    const std::string oldInitials = gPlayerIdentity.initials;

    // 2. The display mode.
    gFullScreen = controls.fullScreen ? 1 : 0;
    // DesktopWidth and DesktopHeight start at 0 and must have been filled in by now. The mode is
    // set on each OK, even if the box did not change.
    int width = controls.fullScreen ? kFullScreenWidth : DesktopWidth;
    int height = controls.fullScreen ? kFullScreenHeight : DesktopHeight;
    ChangeScreenResolution(width, height);

    // 3. Sounds and music.
    gClearScorePadEachGame = controls.clearScorePad;
    gPlayMusic = controls.playMusic;
    gSoundEffects = controls.sound;
    gTalkingPuppets = controls.talk;
    gPlayIntroMovie = controls.playMovie;
    if (effects.setLobbySounds) effects.setLobbySounds(gSoundEffects != 0);

    // 4. Pacing and bubbles.
    gGameDelay = GameDelayOfPosition(controls.delayPosition);
    gWaitForClickAfterTrick = controls.clickClears;
    gFlashScoreboard = controls.flashScore;
    gShowStatusMessages = controls.showMessages;
    gBubbleSounds = controls.bubbleSounds;
    gChatInBubbles = controls.chatBubbles;
    gChatInBubblesPref = controls.chatBubbles;
    gBubbleDuration = BubbleDurationOfPosition(controls.bubblePosition);

    // 5. The picture.
    if (clearPicturePending_ && effects.clearPicture) effects.clearPicture();
    // The hook gets its own copy of the picture. This must come before FormHide, which drops both
    // the picture and its file name.
    if (setPicturePending_ && shownPicture_ && pendingPictureFile_ && effects.setPicture)
        effects.setPicture(*shownPicture_, *pendingPictureFile_);

    // 6. Network games.
    gShowRulesWhenJoining = controls.showRulesToJoiner;
    gAllowHostLocation = controls.hostChangeLocation;
    gHideLobbyForNewGames = controls.hideServerWhenHost;
    // Comes after step 4, so the bubble globals already hold their new values when the layout is
    // applied.
    if (effects.isNetworkGame && effects.isNetworkGame() && effects.applyChatLayout)
        effects.applyChatLayout();

    // 7. The identity.
    SetPlayerName(controls.name);
    SetPlayerInitials(controls.initials);
    if (controls.persona >= 0 && controls.persona < static_cast<int>(personas_.size()))
        SetPersonaPuppet(personas_[static_cast<std::size_t>(controls.persona)].reference);
    gPlayerGender = controls.genderIndex == 1 ? kPuppetMale : kPuppetFemale;
    gShowCustomPuppets = controls.customMumkins;

    // 8. A changed identity goes to the host and the picture puppet.
    if (gPlayerIdentity.name != oldName || gPlayerIdentity.initials != oldInitials ||
        PersonaPuppet() != oldPersona || gPlayerGender != oldGender) {
        // Step 8 compares what the globals hold after the setters ran, not the typed text. A
        // change in any one of the four values calls both hooks.
        if (effects.sendPlayerProfile) effects.sendPlayerProfile();
        if (effects.personaChanged) effects.personaChanged();
    }
    // 9. Custom puppets shown or hidden: the whole table again.
    if (gShowCustomPuppets != oldShowCustom && effects.redrawTable) effects.redrawTable();

    // 10.
    FormHide();
}

}  // namespace pallow
