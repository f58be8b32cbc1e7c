#pragma once
// The hidden form frmMumkins: the player's picture puppet. It keeps the player's last five
// pictures (newest first), takes new ones from a picture file, a file dropped on the main window
// or the clipboard, fits each into 64 x 80 pixels, knows the one in use, and gives the slots'
// file names to the preferences store to keep. The puppet pop-up menu is kept as a model for the
// window that shows it.
//
// Picture files come from the user or the registry: they are read and decoded within the size
// limits of platform/PictureFile.h, and a file that fails leaves the slots as they were.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Rect.h"
#include "platform/DibImage.h"
#include "prefs/PictureSlotFiles.h"
#include "table/PlugIns.h"
#include "table/scene/Scene.h"
#include "table/windows/MenuModel.h"

namespace pallow {

class PlayersForm;

// Every picture is shrunk (never enlarged) into this box, keeping its shape.
inline constexpr Rect kPictureFitBox{0, 0, 64, 80};

// The name a pasted picture is handed on with; its slot keeps an empty name.
inline constexpr std::string_view kPastedPictureName = "0";

// A persona whose puppet name contains this is a picture persona.
inline constexpr std::string_view kPicturePersonaWord = "Mumkin";

inline constexpr std::string_view kUnsupportedPictureText =
    "Unsupported image file type.  Only BMP and JPEG files may be used for Mumkin images.";
inline constexpr std::string_view kPictureOpenErrorText = "An error occurred opening the file.";
inline constexpr std::string_view kDropOneFileText = "Please drop only one image file at a time.";
// The refusals of the picture commands; each is followed by a blank line and kMumkinPurposeText.
inline constexpr std::string_view kSetFromFileRefusalText =
    "A new Mumkin image can not be set from a file unless you are using an Mumkin. You can do "
    "this with the \"My Puppet\" submenu or in the Identity tab of Preferences.";
inline constexpr std::string_view kPasteRefusalText =
    "A new Mumkin image can only be pasted when your puppet is set to an Mumkin. You can do this "
    "with the \"My Puppet\" submenu or in the Identity tab of Preferences.";
inline constexpr std::string_view kNoClipboardPictureText =
    "A new Mumkin image can only be pasted when there is a picture on the clipboard.";
inline constexpr std::string_view kMumkinPurposeText =
    "Mumkins can be used to send other players a picture of yourself.";

// The open dialog for picture files (the filter as the window library writes it).
inline constexpr const char* kPictureOpenDialogTitle = "Select your Mumkin image";
inline constexpr const char* kPictureOpenDialogFilter =
    "JPEG Files (*.jpg *.jpeg);;BMP Files (*.bmp)";

// The puppet menu's item ids (each item's position in the menu). A separator is an item whose
// caption is kMenuSeparatorCaption.
inline constexpr std::string_view kMenuSeparatorCaption = "-";
inline constexpr int kPasteFromClipboardItem = 0;  // `Foo1`
inline constexpr int kSetFromFileItem = 1;         // `SetfromFile1`
inline constexpr int kFirstPictureItem = 3;        // slots 0..4 are items 3..7
inline constexpr int kMyPuppetItem = 9;            // `MyPuppet1`, the submenu MyPuppetMenu
inline constexpr int kMyIdentityItem = 10;         // `MyIdentity1`
inline constexpr int kAboutMumkinsItem = 12;       // `AboutMumkins1`
inline constexpr int kAboutMumkinsHelpTopic = 9;

// One remembered picture: 24 bits per pixel (`pixels` only), at most 64 x 80 pixels, and the
// file it came from (empty for a pasted picture).
struct PictureSlot {
    DibImage bitmap;
    std::string fileName;

    bool HasPicture() const { return bitmap.width > 0 && bitmap.height > 0; }
};

class TfrmMumkins {
  public:
    // Where a new picture comes from besides a file named by the caller: the clipboard's
    // picture (none when it holds no picture) and the open dialog's chosen file (empty when
    // cancelled). Both default to the window library's.
    using ClipboardSource = std::function<std::optional<DibImage>()>;
    using FileChooser = std::function<std::string()>;

    TfrmMumkins();
    virtual ~TfrmMumkins() = default;
    TfrmMumkins(const TfrmMumkins&) = delete;
    TfrmMumkins& operator=(const TfrmMumkins&) = delete;

    // True when the persona puppet (gPersonaPuppet) is a picture persona. The answer is kept
    // until PersonaChanged.
    bool IsPicturePersona();
    // The persona was changed (at start-up, by the preferences or the persona menu).
    void PersonaChanged();

    // Loads a JPEG or BMP file (by its extension) into slot 0 and selects it; 0, or -1 after the
    // message when the file is not a picture file or can't be read. Taken whatever the persona.
    int SetPictureFromFile(const std::string& fileName);
    // "Set from File...": the open dialog, for a picture persona only.
    void SetPictureFromFileDialog();
    // "Paste from Clipboard", for a picture persona only.
    void PasteFromClipboard();

    // Shrinks the picture into the fit box and pushes it. A picture without pixels is not kept.
    void FitPicture(DibImage bitmap, const std::string& fileName);
    // Slot 4's picture is dropped, the others move one place down, the picture goes into slot 0
    // (named, or unnamed when the name is kPastedPictureName) and is selected.
    void PushPicture(DibImage bitmap, const std::string& fileName);
    // The picture of slot n becomes the one in use (none for an empty slot or n outside 0..4).
    void SelectSlot(int n);
    // The picture in use is removed from the slots; the later ones move up. None is in use after.
    void ClearPicture();
    // After every change: the sound, the menu, and the listener.
    void PictureChanged();

    // The slots' file names and the slot in use into gPictureSlotFiles / gSelectedPictureSlot,
    // for the preferences store to write.
    void SavePictureSlots() const;
    // Rebuilds the slots from gPictureSlotFiles / gSelectedPictureSlot (as the preferences store
    // read them): the files that exist are loaded from slot 4's to slot 0's, then the slot in use
    // is chosen again. Ends the start-up's silence.
    void LoadPictureSlots();

    // Captions, enables and checks the picture items of PuppetMenu, and checks the persona in
    // use in MyPuppetMenu.
    void UpdatePuppetMenu();
    // A click on a PuppetMenu item (by its id).
    void HandleMumkinMenuSelection(int item);
    // "My Identity...": the Preferences dialog on its Identity page (by the opener set).
    void MyIdentity1Click();

    // The My Puppet submenu: one item per persona (custom puppet folders, then plug-ins with a
    // display name), ids their places in the list.
    void BuildMyPuppetMenu(std::vector<PersonaEntry> personas);
    // A persona chosen there becomes gPersonaPuppet; the host hears of it (by the announcer
    // set), then PersonaChanged.
    void MyPuppetClick(int index);

    // The glyph of the main window's puppet button of the size given: 4 pixels narrower and
    // lower, in the button's face colour; the picture in use (for a picture persona), else the
    // persona puppet's thumbnail (read through `players`), shrunk into it and centred; and a
    // small black triangle pointing right near its bottom right corner, outlined in the shadow
    // colour.
    Picture24 RedrawPuppetButton(int buttonWidth, int buttonHeight, Rgb face, Rgb shadow,
                                 const PlayersForm* players);
    // "About Puppets...": the help topic on puppets.
    void AboutMumkins1Click();

    const std::array<PictureSlot, kPictureSlotCount>& Slots() const { return slots_; }
    // The slot in use, -1 for none.
    int SelectedSlot() const { return selected_; }
    // The picture in use (owned by its slot), or null.
    const DibImage* SelectedPicture() const;

    void SetClipboardSource(ClipboardSource source) { clipboard_ = std::move(source); }
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // What "My Identity..." opens, and who tells the host of a persona chosen in My Puppet.
    void SetIdentityOpener(std::function<void()> opener) { identityOpener_ = std::move(opener); }
    void SetPersonaAnnouncer(std::function<void()> announcer) {
        personaAnnouncer_ = std::move(announcer);
    }
    // Called at the end of every PictureChanged: the puppet button redraws from it, and a
    // network game sends the picture in use (or its absence) to the other players.
    void SetPictureChangedListener(std::function<void()> listener) {
        listener_ = std::move(listener);
    }

    // The pop-up menu of the puppet button, and its My Puppet submenu.
    MenuModel PuppetMenu;
    MenuModel MyPuppetMenu;
    const std::vector<PersonaEntry>& Personas() const { return personas_; }

  protected:
    // Sound effects of the form (tests listen here).
    virtual void PlayEffect(std::int16_t id);

  private:
    std::array<PictureSlot, kPictureSlotCount> slots_;
    int selected_ = -1;
    std::optional<bool> picturePersona_;  // the kept answer of IsPicturePersona
    // Both set at start-up: loading ends with LoadPictureSlots, silence with the first change
    // after it.
    bool loading_ = true;
    bool silent_ = true;
    ClipboardSource clipboard_;
    FileChooser chooser_;
    std::function<void()> listener_;
    std::function<void()> identityOpener_;
    std::function<void()> personaAnnouncer_;
    std::vector<PersonaEntry> personas_;
};

// A picture file as SetPictureFromFile takes it (JPEG or BMP by its extension, decoded within the
// size limits), as 24-bit pixels; nothing, with the message the form shows, when it is not one.
// Whoever shows a file before handing it on reads it here, so what was shown is what is kept.
std::optional<DibImage> ReadPlayerPicture(const std::string& fileName, std::string& message);

// The picture shrunk to width x height (each at least 1 and at most the picture's own), every
// pixel the average of the pixels it covers.
DibImage ShrinkPicture(const DibImage& picture, int width, int height);

extern TfrmMumkins* frmMumkins;

}  // namespace pallow
