/*
 * Keeps the player's own pictures in a short row of slots, newest first, and the menus that fill
 * and pick them. A picture from a file or the clipboard is checked, shrunk by FitPicture to the
 * fit box and pushed into slot 0, which becomes the one in use. Changes of slot or persona end in
 * PictureChanged, which plays the sound, refreshes the menus and calls the listener.
 * LoadPictureSlots and SavePictureSlots carry the file names and the chosen slot to and from the
 * stored settings; pasted pictures have no file and are not kept.
 */
#include "table/puppets/Mumkins.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/ErrorBox.h"
#include "platform/PictureFile.h"
#include "prefs/PersonaPuppet.h"
#include "table/ShellFunctions.h"
#include "table/puppets/Players.h"
#include "table/scene/DibPictures.h"
#include "table/scene/SoundEffects.h"

namespace pallow {

TfrmMumkins* frmMumkins = nullptr;

namespace {

constexpr std::string_view kPastedPictureCaption = "Pasted Image";
constexpr std::string_view kEmptySlotCaption = "Mumkin Image";

// True when both sides are positive and there is exactly one pixel per place. The sides are
// widened before multiplying so the product can't overflow an int. ShrinkPicture indexes the
// pixels without further checks and relies on this.
bool IsWholePicture(const DibImage& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() ==
               static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

std::string WithPurpose(std::string_view text) {
    std::string message(text);
    message += "\n\n";
    message += kMumkinPurposeText;
    return message;
}

// The clipboard's picture as 24-bit pixels. A picture larger than any picture file may be is
// shrunk first: it only ever ends as a 64 x 80 picture.
std::optional<DibImage> WindowLibraryClipboardPicture() {
    // The clipboard exists only with a GUI application; without one the cast gives null and there
    // is no picture.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return std::nullopt;
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull() || image.width() < 1 || image.height() < 1) return std::nullopt;
    constexpr int kLargest = 4096;
    if (image.width() > kLargest || image.height() > kLargest) {
        image = image.scaled(kLargest, kLargest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // The rows are read below as 32-bit QRgb values, which is right only after this conversion.
    image = image.convertToFormat(QImage::Format_RGB32);
    DibImage picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.bitsPerPixel = 24;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The mask drops the top byte, which RGB32 fills with 0xFF, and leaves 0x00RRGGBB.
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0x00FFFFFFu);
    }
    return picture;
}

std::string WindowLibraryOpenDialog() {
    // A file dialog needs a widget application. Without one the result is empty, just as when the
    // user cancels.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return {};
    const QString file = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), kPictureOpenDialogTitle, QString(), kPictureOpenDialogFilter,
        nullptr, QFileDialog::ReadOnly);
    return file.toStdString();
}

// Lets LoadPictureSlots pass over a vanished file quietly, where SetPictureFromFile would show an
// error box. A file system error counts as not loadable.
bool IsLoadableFile(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace

// Averages blocks of source pixels, one block for each target pixel. A picture that isn't whole
// gives an empty result.
DibImage ShrinkPicture(const DibImage& picture, int width, int height) {
    DibImage shrunk;
    if (!IsWholePicture(picture)) return shrunk;
    // The target is held between 1 and the source size, so this never enlarges and each block has
    // at least one source pixel.
    width = std::clamp(width, 1, picture.width);
    height = std::clamp(height, 1, picture.height);
    shrunk.width = width;
    shrunk.height = height;
    shrunk.bitsPerPixel = 24;
    shrunk.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The start of block i in source pixels, rounded down. From 10 columns to 3 the edges are 0,
    // 3, 6 and 10, so the blocks are 3, 3 and 4 wide: they meet without gaps or overlap and cover
    // the whole source. The 64-bit product can't overflow.
    const auto edge = [](int i, int source, int target) {
        return static_cast<int>(static_cast<std::int64_t>(i) * source / target);
    };
    for (int y = 0; y < height; ++y) {
        const int top = edge(y, picture.height, height);
        const int bottom = std::max(top + 1, edge(y + 1, picture.height, height));
        for (int x = 0; x < width; ++x) {
            const int left = edge(x, picture.width, width);
            const int right = std::max(left + 1, edge(x + 1, picture.width, width));
            std::uint64_t red = 0;
            std::uint64_t green = 0;
            std::uint64_t blue = 0;
            for (int sy = top; sy < bottom; ++sy) {
                const std::uint32_t* row =
                    picture.pixels.data() + static_cast<std::size_t>(sy) * picture.width;
                for (int sx = left; sx < right; ++sx) {
                    red += (row[sx] >> 16) & 0xFF;
                    green += (row[sx] >> 8) & 0xFF;
                    blue += row[sx] & 0xFF;
                }
            }
            const std::uint64_t count =
                static_cast<std::uint64_t>(bottom - top) * static_cast<std::uint64_t>(right - left);
            const auto mean = [count](std::uint64_t sum) {
                // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels
                // gives 12 / 4 = 3, not 2.
                return static_cast<std::uint32_t>((sum + count / 2) / count);
            };
            shrunk.pixels[static_cast<std::size_t>(y) * width + x] =
                (mean(red) << 16) | (mean(green) << 8) | mean(blue);
        }
    }
    return shrunk;
}

// Sets the clipboard and file sources to the window library's and builds the puppet menu. The
// picture items start disabled with the empty caption until UpdatePuppetMenu fills them from the
// slots.
TfrmMumkins::TfrmMumkins()
    : clipboard_(WindowLibraryClipboardPicture), chooser_(WindowLibraryOpenDialog) {
    const auto separator = [](int id) {
        return MenuItemModel{std::string(kMenuSeparatorCaption), false, false, id};
    };
    PuppetMenu.Add(MenuItemModel{"Paste from Clipboard", false, true, kPasteFromClipboardItem});
    PuppetMenu.Add(MenuItemModel{"Set from File...", false, true, kSetFromFileItem});
    // The separators around the picture items take the ids just below and just above theirs, so
    // UpdatePuppetMenu's range test passes them by.
    PuppetMenu.Add(separator(kFirstPictureItem - 1));
    for (int k = 0; k < static_cast<int>(kPictureSlotCount); ++k) {
        PuppetMenu.Add(
            MenuItemModel{std::string(kEmptySlotCaption), false, false, kFirstPictureItem + k});
    }
    PuppetMenu.Add(separator(kFirstPictureItem + static_cast<int>(kPictureSlotCount)));
    PuppetMenu.Add(MenuItemModel{"My Puppet", false, true, kMyPuppetItem});
    PuppetMenu.Add(MenuItemModel{"My Identity...", false, true, kMyIdentityItem});
    PuppetMenu.Add(separator(kAboutMumkinsItem - 1));
    PuppetMenu.Add(MenuItemModel{"About Puppets...", false, true, kAboutMumkinsItem});
}

void TfrmMumkins::PlayEffect(std::int16_t id) { PlaySoundEffect(id); }

// The answer is worked out once and kept until PersonaChanged drops it. Code that sets another
// persona puppet must therefore call PersonaChanged, or the old answer stays in force.
bool TfrmMumkins::IsPicturePersona() {
    if (!picturePersona_) {
        picturePersona_ = PersonaPuppet().find(kPicturePersonaWord) != std::string_view::npos;
    }
    return *picturePersona_;
}

void TfrmMumkins::PersonaChanged() {
    // Dropped before PictureChanged, whose menu update asks IsPicturePersona again.
    picturePersona_.reset();
    PictureChanged();
}

// The pointer leads into the slots, so a later push, clear or load may change what it shows.
const DibImage* TfrmMumkins::SelectedPicture() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(kPictureSlotCount)) return nullptr;
    const PictureSlot& slot = slots_[static_cast<std::size_t>(selected_)];
    return slot.HasPicture() ? &slot.bitmap : nullptr;
}

// Reads and checks a picture without showing anything: on failure the text for the user is put in
// message and the result is empty. On success message is left as it was.
std::optional<DibImage> ReadPlayerPicture(const std::string& fileName, std::string& message) {
    DibImage picture;
    std::string error;
    switch (ReadPictureFile(fileName, picture, error)) {
        case PictureFileResult::Decoded:
            break;
        case PictureFileResult::NotAPicture:
            message = kUnsupportedPictureText;
            return std::nullopt;
        case PictureFileResult::Missing:
        case PictureFileResult::Failed:
            message = kPictureOpenErrorText;
            return std::nullopt;
    }
    if (!IsWholePicture(picture)) {
        message = kPictureOpenErrorText;
        return std::nullopt;
    }
    // Decoded pictures are true colour already; a palette has no use once the pixels are there.
    picture.bitsPerPixel = 24;
    picture.palette.clear();
    picture.indices.clear();
    return picture;
}

// Returns 0 when the picture was taken and -1 after an error box. LoadPictureSlots counts on the 0
// to know which files landed in a slot.
int TfrmMumkins::SetPictureFromFile(const std::string& fileName) {
    std::string message;
    std::optional<DibImage> picture = ReadPlayerPicture(fileName, message);
    if (!picture) {
        ShowErrorBox(message);
        return -1;
    }
    FitPicture(std::move(*picture), fileName);
    return 0;
}

void TfrmMumkins::SetPictureFromFileDialog() {
    // Checked before the dialog opens, so the player isn't asked for a file that would then be
    // refused.
    if (!IsPicturePersona()) {
        ShowErrorBox(WithPurpose(kSetFromFileRefusalText));
        return;
    }
    // An empty name, from a cancelled dialog or a missing chooser, changes nothing and shows no
    // error.
    const std::string file = chooser_ ? chooser_() : std::string();
    if (!file.empty()) SetPictureFromFile(file);
}

void TfrmMumkins::PasteFromClipboard() {
    if (!IsPicturePersona()) {
        ShowErrorBox(WithPurpose(kPasteRefusalText));
        return;
    }
    std::optional<DibImage> picture = clipboard_ ? clipboard_() : std::nullopt;
    // The source can be replaced through clipboard_, so its picture is checked here before the
    // sound is played.
    if (!picture || !IsWholePicture(*picture)) {
        ShowErrorBox(WithPurpose(kNoClipboardPictureText));
        return;
    }
    PlayEffect(kSoundPicturePasted);
    // The fixed name marks the picture as pasted; PushPicture turns it into an empty file name.
    FitPicture(std::move(*picture), std::string(kPastedPictureName));
}

void TfrmMumkins::FitPicture(DibImage bitmap, const std::string& fileName) {
    if (!IsWholePicture(bitmap)) return;
    const Rect source{0, 0, bitmap.width, bitmap.height};
    const Rect fitted = FitRectCentered(source, kPictureFitBox, kFitNeverGrow);
    // A very thin picture would round to no rows or columns; it keeps one, so no picture is ever
    // kept larger than the box.
    const int width = std::max(1, static_cast<int>(ShortWidth(fitted)));
    const int height = std::max(1, static_cast<int>(ShortHeight(fitted)));
    // A picture that already has the fitted size is kept pixel for pixel.
    if (width != bitmap.width || height != bitmap.height) {
        bitmap = ShrinkPicture(bitmap, width, height);
    }
    PushPicture(std::move(bitmap), fileName);
}

void TfrmMumkins::PushPicture(DibImage bitmap, const std::string& fileName) {
    // Shifts every slot one place towards the end, starting from the back, which drops the oldest
    // picture and frees slot 0.
    std::move_backward(slots_.begin(), slots_.end() - 1, slots_.end());
    slots_[0].bitmap = std::move(bitmap);
    // An empty name has two effects: the menu shows the pasted caption, and the next start has no
    // file to load for this slot.
    slots_[0].fileName = fileName == kPastedPictureName ? std::string() : fileName;
    SelectSlot(0);
}

// An empty slot or a number out of range, such as -1, leaves no picture in use. PictureChanged
// runs in either case, even when the same slot is chosen again.
void TfrmMumkins::SelectSlot(int n) {
    const bool holds = n >= 0 && n < static_cast<int>(kPictureSlotCount) &&
                       slots_[static_cast<std::size_t>(n)].HasPicture();
    selected_ = holds ? n : -1;
    PictureChanged();
}

void TfrmMumkins::ClearPicture() {
    if (SelectedPicture() != nullptr) {
        // Closes the gap: with slot 1 in use, slots 2 and up each move down one place and the last
        // is emptied, so the pictures stay in a row from slot 0.
        std::move(slots_.begin() + selected_ + 1, slots_.end(), slots_.begin() + selected_);
        slots_.back() = PictureSlot{};
    }
    // The next picture isn't taken in its place; the player has to choose one.
    selected_ = -1;
    PictureChanged();
}

void TfrmMumkins::PictureChanged() {
    // The first change after the start-up's loading is silent; every later one is heard.
    if (!silent_) {
        PlayEffect(kSoundPictureChanged);
    } else if (!loading_) {
        silent_ = false;
    }
    // The menus are brought up to date before the listener runs, so it finds slots, choice and
    // menus in agreement.
    UpdatePuppetMenu();
    if (listener_) listener_();
}

// Writes the file names and the slot in use to the stored settings. The slot stays -1 when no
// picture is in use.
void TfrmMumkins::SavePictureSlots() const {
    gSelectedPictureSlot = -1;
    for (std::size_t k = 0; k < kPictureSlotCount; ++k) {
        const std::string& name = slots_[k].fileName;
        // A name the store can't keep whole is not kept at all: cut short it would name another
        // file.
        gPictureSlotFiles[k] = name.size() <= kPictureSlotFileMax ? name : std::string();
        if (slots_[k].HasPicture() && static_cast<int>(k) == selected_) {
            gSelectedPictureSlot = static_cast<std::int16_t>(k);
        }
    }
}

void TfrmMumkins::LoadPictureSlots() {
    // Starts from empty slots, so a repeated call doesn't add to pictures already there.
    slots_ = {};
    selected_ = -1;
    // Each file pushes into slot 0, so loading from slot 4's to slot 0's brings the old order
    // back.
    std::array<bool, kPictureSlotCount> loaded{};
    for (int k = static_cast<int>(kPictureSlotCount) - 1; k >= 0; --k) {
        const std::string& name = gPictureSlotFiles[static_cast<std::size_t>(k)];
        if (name.empty() || !IsLoadableFile(name)) continue;
        // Remembers by old slot number which files were taken, since the pictures move as later
        // ones are pushed.
        loaded[static_cast<std::size_t>(k)] = SetPictureFromFile(name) == 0;
    }
    // Files that are gone (and pasted pictures) leave no slot, so the saved slot in use is found
    // where its file landed. When its file did not load, the newest picture stays in use.
    const int saved = gSelectedPictureSlot;
    if (saved >= 0 && saved < static_cast<int>(kPictureSlotCount) &&
        loaded[static_cast<std::size_t>(saved)]) {
        // The new place is the number of loaded files before the saved one. If slots 0 and 2
        // loaded, slot 1 failed and slot 2 was in use, one file counts, so its picture is now in
        // slot 1.
        const int landed =
            static_cast<int>(std::count(loaded.begin(), loaded.begin() + saved, true));
        SelectSlot(landed);
    }
    // Cleared after the last SelectSlot, so the changes made while loading still count as
    // start-up.
    loading_ = false;
}

// Brings both menus in line with the slots and the persona. Pictures can be picked only while the
// persona is the picture one, but their captions and the check mark are shown either way.
void TfrmMumkins::UpdatePuppetMenu() {
    const bool persona = IsPicturePersona();
    for (MenuItemModel& item : PuppetMenu.items) {
        // Items outside the picture range, such as the paste command and the separators beside the
        // slots, keep their state.
        const int k = item.id - kFirstPictureItem;
        if (k < 0 || k >= static_cast<int>(kPictureSlotCount)) continue;
        const PictureSlot& slot = slots_[static_cast<std::size_t>(k)];
        item.checked = false;
        if (slot.HasPicture()) {
            item.enabled = persona;
            item.checked = k == selected_;
            item.caption =
                slot.fileName.empty() ? std::string(kPastedPictureCaption) : slot.fileName;
        } else {
            item.enabled = false;
            item.caption = std::string(kEmptySlotCaption);
        }
    }
    // Goes up on every call, whether or not an item changed.
    ++PuppetMenu.revision;
    for (MenuItemModel& item : MyPuppetMenu.items) {
        // In this menu an item's id is its index in personas_, as BuildMyPuppetMenu sets it.
        const auto k = static_cast<std::size_t>(item.id);
        item.checked =
            k < personas_.size() && SamePuppetReference(personas_[k].reference, PersonaPuppet());
    }
    ++MyPuppetMenu.revision;
}

void TfrmMumkins::BuildMyPuppetMenu(std::vector<PersonaEntry> personas) {
    personas_ = std::move(personas);
    // The old items go before the new ones are added, so that ids and the new list's indices
    // match. The update at the end sets the check mark.
    MyPuppetMenu.Clear();
    for (std::size_t k = 0; k < personas_.size(); ++k)
        MyPuppetMenu.Add(MenuItemModel{personas_[k].text, false, true, static_cast<int>(k)});
    UpdatePuppetMenu();
}

// The new puppet is stored first, then announced, and PersonaChanged comes last to refresh the
// menus. An index outside the list does nothing.
void TfrmMumkins::MyPuppetClick(int index) {
    if (index < 0 || index >= static_cast<int>(personas_.size())) return;
    SetPersonaPuppet(personas_[static_cast<std::size_t>(index)].reference);
    if (personaAnnouncer_) personaAnnouncer_();
    PersonaChanged();
}

void TfrmMumkins::MyIdentity1Click() {
    if (identityOpener_) identityOpener_();
}

// Draws the button's face: the puppet fitted into an area 4 pixels smaller each way than the
// button, with the menu triangle over its lower right corner. Sizes below 1 are raised to 1, so a
// tiny button still gets a valid picture.
Picture24 TfrmMumkins::RedrawPuppetButton(int buttonWidth, int buttonHeight, Rgb face, Rgb shadow,
                                          const PlayersForm* players) {
    const int w = std::max(1, buttonWidth - 4);
    const int h = std::max(1, buttonHeight - 4);
    Picture24 glyph(w, h, face);
    Picture24 picture;
    const DibImage* selected = SelectedPicture();
    // The chosen picture counts only while the persona is the picture one; otherwise the persona's
    // thumbnail is used, if there is a players form to load it.
    if (selected != nullptr && IsPicturePersona()) {
        picture = Picture24FromDib(*selected);
    } else if (players != nullptr) {
        // A thumbnail is read at the size it has; a missing one leaves the glyph plain.
        if (players->LoadPuppetThumbnail(PersonaPuppet(), picture, face)) picture = Picture24();
    }
    if (!picture.IsEmpty()) {
        const Rect fit = FitRectCentered(Rect{0, 0, picture.Width(), picture.Height()},
                                         Rect{0, 0, w, h}, kFitNeverGrow);
        StretchPicture(picture, glyph, fit);
    }
    // The triangle: (w - 9, h - 3), (w - 9, h - 11) and (w - 2, h - 7), filled black inside an
    // outline of the shadow colour.
    const int left = w - 9;
    const int tip = w - 2;
    const int top = h - 11;
    const int bottom = h - 3;
    const int middle = h - 7;
    const int half = middle - top;
    for (int y = top; y <= bottom; ++y) {
        // The row's right end runs from the left edge at top and bottom to the tip in the middle.
        // Here half is 4 and the tip lies 7 to the right, so the rows reach 0, 1, 3, 5, 7, 5, 3, 1
        // and 0 pixels from the left edge.
        const int reach = left + (tip - left) * (half - std::abs(y - middle)) / half;
        for (int x = left; x <= reach; ++x) {
            // On a very small button parts of the triangle fall outside the glyph and are left
            // out.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const bool edge = x == left || x == reach || y == top || y == bottom;
            glyph.SetPixel(x, y, edge ? shadow : Rgb{0, 0, 0});
        }
    }
    return glyph;
}

// Sends a chosen item of the puppet menu to its method. An id in the picture range becomes a slot
// number by subtracting the first id, and an id that matches no branch is ignored.
void TfrmMumkins::HandleMumkinMenuSelection(int item) {
    if (item == kPasteFromClipboardItem) {
        PasteFromClipboard();
    } else if (item == kSetFromFileItem) {
        SetPictureFromFileDialog();
    } else if (item >= kFirstPictureItem &&
               item < kFirstPictureItem + static_cast<int>(kPictureSlotCount)) {
        SelectSlot(item - kFirstPictureItem);
    } else if (item == kMyIdentityItem) {
        MyIdentity1Click();
    } else if (item == kAboutMumkinsItem) {
        AboutMumkins1Click();
    }
}

void TfrmMumkins::AboutMumkins1Click() { ShowHelpTopic(kAboutMumkinsHelpTopic); }

}  // namespace pallow
