/*
 * Manages the table's location: it lists the "loc*.dll" plug-ins of the program folder, opens one,
 * fills the location and view menus from it and builds the scene's pictures. LoadLocation leads
 * the way: it matches the name against the list, replaces the module, settles the view, then
 * builds the view menu and loads the scene. The module, the rectangle cache and the sprite sheet
 * belong together, so a change of location has to renew all three; UnloadLocation drops the sheet,
 * which LoadSpriteSheet reads again on demand. A plug-in that can't be opened is reported by a box
 * and a return value, missing pictures by a LocationError.
 */
#include "table/scene/Location.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "common/MessageFormat.h"
#include "common/ResourceIds.h"
#include "platform/ErrorBox.h"
#include "platform/PeFormat.h"
#include "platform/ResourceModule.h"
#include "rules/Random.h"
#include "rules/StringSource.h"
#include "table/ProgramResources.h"
#include "table/scene/DibPictures.h"
#include "table/scene/SoundEffects.h"
#include "table/scene/TableElements.h"

namespace pallow {

namespace lr = location_rect;

// Cleared by the first LoadScene that gets as far as its background, whether or not a presenter
// was there to take the width. Later scenes leave the window's width alone.
std::uint8_t gFirstSceneLoad = 1;
std::uint8_t gHiddenPicture = 0;

namespace {

constexpr int kRandomView = -1;
constexpr int kBackgroundBitmap = 127;
constexpr int kSpriteSheetBitmap = 129;
constexpr int kSpriteMaskBitmap = 130;
constexpr int kHiddenPictureBitmap = 30000;
constexpr int kHiddenPictureMask = 30001;
constexpr int kLastStringId = 65535;
constexpr const char* kApplicationTitle = "Zorrin's Pallow";

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which letters beyond
               // ASCII can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "The_Pier" from "locThe_Pier.dll": the file name without its first 3 and last 4 characters.
std::string CaptionFromFileName(const std::string& file) {
    // Seven characters are just "loc" and ".dll" with no name between; "locA.dll" has eight and
    // gives "A".
    if (file.size() <= 7) return {};
    return file.substr(3, file.size() - 7);
}

}  // namespace

// Fails softly: an empty or unreadable folder gives an empty list, and an error midway ends the
// walk with the files found so far. Sorting makes the order independent of the file system, which
// matters because menu ids are positions in this list.
std::vector<std::string> ListLocationFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    if (folder.empty()) return files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from the walk's own error, so an entry whose type can't be read is skipped
        // and the listing goes on.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() <= 7) continue;  // "loc" + a name + ".dll"
        if (!EqualsIgnoringCase(name.substr(0, 3), "loc")) continue;
        if (!EqualsIgnoringCase(name.substr(name.size() - 4), ".dll")) continue;
        files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

LocationForm::LocationForm(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {
    RefreshLocationFiles();
}

LocationForm::~LocationForm() {
    // The sound code was handed a bare pointer to the module, so it is withdrawn before the member
    // is destroyed.
    if (PlugInModule) SetLocationSoundModule(nullptr);
}

void LocationForm::RefreshLocationFiles() { FileLoc1 = ListLocationFiles(programFolder_); }

// Looks for the exact spelling in the whole list before accepting one that differs in case, so two
// files that differ in case alone can both be chosen. When nothing matches, listed is left as it
// was.
bool LocationForm::ChooseListedFile(const std::string& name, std::string& listed) const {
    for (const std::string& file : FileLoc1) {
        if (file == name) {
            listed = file;
            return true;
        }
    }
    for (const std::string& file : FileLoc1) {
        if (EqualsIgnoringCase(file, name)) {
            listed = file;
            return true;
        }
    }
    return false;
}

std::unique_ptr<ResourceModule> LocationForm::OpenListedFile(const std::string& listed,
                                                             std::string& error) const {
    return ResourceModule::OpenFile(programFolder_ / listed, error);
}

// --- The plug-in ----------------------------------------------------------------------------

bool LocationForm::VerifyLocationFile(std::string& name, const std::string* fallback) {
    std::string listed;
    if (ChooseListedFile(name, listed)) {
        name = listed;
        return true;
    }
    if (fallback != nullptr) {
        name = *fallback;
        // The second call has no fallback of its own, so this goes one level deep. If the fallback
        // isn't listed either, the first installed location is taken, and the box appears just
        // when the list is empty.
        return VerifyLocationFile(name, nullptr);
    }
    if (!FileLoc1.empty()) {
        name = FileLoc1.front();
        return true;
    }
    ShowErrorBox(FormatMessage(
        "The location plugin \"%s\" could not be found.  Please make sure it exists in the "
        "installation folder, and try to start %s again.",
        {name, kApplicationTitle}));
    return false;
}

// Returns 0 when the location is loaded and 1 when its plug-in can't be opened; in that case the
// previous module is gone as well and PlugInModule is null. A LocationError from the scene passes
// through to the caller, with the new module already in place.
int LocationForm::LoadLocation(const std::string& fileName) {
    LocationFile = fileName.substr(0, kLocationFileMax);
    std::string listed;
    std::string error;
    std::unique_ptr<ResourceModule> module;
    if (ChooseListedFile(LocationFile, listed)) {
        module = OpenListedFile(listed, error);
        // Stores the spelling of the list, because CheckLocationMenu and LocationMenuClick compare
        // names exactly.
        if (module) LocationFile = listed;
    }
    if (!module) {
        ShowErrorBox(FormatMessage("Error loading location plugin %s. (current directory is %s)",
                                   {LocationFile, programFolder_.string()}));
    }
    PlugInModule = std::move(module);
    // The cached rectangles came from the previous plug-in and would misplace the new location's
    // elements.
    rects_.clear();
    SetLocationSoundModule(PlugInModule.get());

    const int lastView = CountViews();
    // Random (-1) is kept; any other number the new location doesn't have goes back to its first
    // view. With no views at all the choice becomes 0, and LoadScene then shows the bare
    // background.
    if (ChosenView != kRandomView && (ChosenView <= 150 || ChosenView > lastView))
        ChosenView = kFirstView;
    if (lastView == -1) ChosenView = 0;
    if (!PlugInModule) return 1;

    Description.clear();
    // The description is spread over consecutive strings, joined with nothing between them. The
    // first missing or empty string ends it, so later ones after a gap are not read.
    for (int id = kFirstDescriptionString; id <= kLastStringId; ++id) {
        const auto line = PlugInString(id);
        if (!line) break;
        Description += *line;
    }
    if (descriptionListener_) descriptionListener_();
    BuildViewMenu();
    ReloadScene();
    CheckLocationMenu();
    return 0;
}

void LocationForm::UnloadLocation() {
    if (PlugInModule) {
        // The sound code lets go of the module before it is destroyed. The sprite sheet and panel
        // bitmaps below are forgotten even when no module was loaded.
        SetLocationSoundModule(nullptr);
        PlugInModule.reset();
        rects_.clear();
    }
    ForgetSpriteSheet();
    if (panels_) panels_->ForgetPanelBitmaps();
}

std::optional<std::string> LocationForm::PlugInString(int id) const {
    if (!PlugInModule) return std::nullopt;
    auto text = PlugInModule->LoadString(static_cast<std::uint32_t>(id), kStringBufferSize);
    // An empty string counts as missing, which lets callers fall back to a default caption or the
    // program's own string.
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// --- Menus ----------------------------------------------------------------------------------

void LocationForm::BuildLocationMenu() {
    Location1.Clear();
    for (std::size_t i = 0; i < FileLoc1.size(); ++i) {
        MenuItemModel item;
        // The id is the position in FileLoc1, so the menu has to be rebuilt when that list
        // changes; otherwise a click would pick another file.
        item.id = static_cast<int>(i);
        std::string error;
        // Each plug-in is opened just long enough to read its name. One that can't be opened still
        // gets an item, captioned from its file name.
        if (auto module = OpenListedFile(FileLoc1[i], error)) {
            auto name = module->LoadString(kLocationNameString, kStringBufferSize);
            if (name && !name->empty()) item.caption = *name;
        }
        if (item.caption.empty()) item.caption = CaptionFromFileName(FileLoc1[i]);
        Location1.Add(std::move(item));
    }
    CheckLocationMenu();
}

void LocationForm::CheckLocationMenu() {
    for (MenuItemModel& item : Location1.items) {
        const auto index = static_cast<std::size_t>(item.id);
        item.checked = item.id >= 0 && index < FileLoc1.size() && FileLoc1[index] == LocationFile;
    }
    ++Location1.revision;
}

void LocationForm::LocationMenuClick(const MenuItemModel& item) {
    if (item.id < 0 || static_cast<std::size_t>(item.id) >= FileLoc1.size()) return;
    const std::string file = FileLoc1[static_cast<std::size_t>(item.id)];
    if (file.empty() || file == LocationFile) return;
    // When a switcher is set it takes over the whole change, and nothing is unloaded or loaded
    // here.
    if (switcher_) {
        switcher_->SwitchLocation(file);
        return;
    }
    UnloadLocation();
    if (LoadLocation(file) == 0) ComposeTable();
}

// Returns the id of the last view, not a number of views, or -1 for none. Ids must be consecutive:
// with bitmaps at kFirstView, kFirstView + 1 and kFirstView + 3 the result is kFirstView + 1.
int LocationForm::CountViews() {
    if (!PlugInModule) return -1;
    int last = -1;
    for (int id = kFirstView; id <= kLastPossibleView; ++id) {
        if (!PlugInModule->HasResource(pe::kResourceTypeBitmap, static_cast<std::uint32_t>(id)))
            break;
        last = id;
    }
    return last;
}

void LocationForm::BuildViewMenu() {
    View1.Clear();
    const int last = CountViews();
    for (int id = kFirstView; id <= last; ++id) {
        MenuItemModel item;
        item.caption = PlugInString(id).value_or("View " + std::to_string(id));
        item.id = id;
        View1.Add(std::move(item));
    }
    // Offered from two views on, since a random choice from one would change nothing.
    if (last >= kFirstView + 1) View1.Add(MenuItemModel{"Random", false, true, kRandomView});
    CheckViewMenu();
}

void LocationForm::CheckViewMenu() {
    View1.enabled = !View1.items.empty();
    for (MenuItemModel& item : View1.items) item.checked = item.id == ChosenView;
    ++View1.revision;
}

void LocationForm::ViewMenuClick(const MenuItemModel& item) {
    // An id that isn't in the current menu is ignored, so ChosenView can't be set to a view this
    // location lacks.
    const bool listed = std::any_of(View1.items.begin(), View1.items.end(),
                                    [&](const MenuItemModel& it) { return it.id == item.id; });
    if (!listed) return;
    ChosenView = static_cast<std::int16_t>(item.id);
    ReloadScene();
    ComposeTable();
}

// --- Rectangles and names -------------------------------------------------------------------

Rect LocationForm::GetLocationRect(std::int16_t id) {
    // Every redraw asks for the same rectangles; they change only with the location or the
    // program's strings.
    if (rectSource_ != ProgramStrings()) {
        rects_.clear();
        rectSource_ = ProgramStrings();
    }
    if (const auto known = rects_.find(id); known != rects_.end()) return known->second;
    std::optional<std::string> text = PlugInString(id);
    if (!text) {
        if (const StringSource* program = ProgramStrings()) {
            // The id goes through 16 bits first, so a negative one keeps its 16-bit value: -1 asks
            // for string 65535, not 4294967295.
            text = program->LoadString(static_cast<std::uint32_t>(static_cast<std::uint16_t>(id)),
                                       kStringBufferSize);
            if (text && text->empty()) text.reset();
        }
    }
    if (!text) {
        const std::string message =
            "Error loading location rectangle id " + std::to_string(id) + ".";
        ShowErrorBox(message);
        // A missing rectangle shows a box and throws; one that can't be parsed throws without a
        // box. Neither is cached, so the next request fails anew.
        throw LocationError(message);
    }
    const auto rect = ParseLocationRect(*text);
    if (!rect) {
        throw LocationError("location rectangle id " + std::to_string(id) + " is not valid: \"" +
                            *text + "\"");
    }
    rects_.emplace(id, *rect);
    return *rect;
}

std::string LocationForm::GetLocationName() {
    // This test is case-sensitive. "locThe_Pier.dll" becomes "The Pier" from the text alone, while
    // a name such as "LOCPIER.DLL" is looked up in the plug-in's name string, with the file name
    // itself as the last resort.
    if (!StartsWith(LocationFile, "loc")) {
        std::string listed;
        std::string error;
        if (ChooseListedFile(LocationFile, listed)) {
            if (auto module = OpenListedFile(listed, error)) {
                auto name = module->LoadString(kLocationNameString, kStringBufferSize);
                if (name && !name->empty()) return *name;
            }
        }
        return LocationFile;
    }
    std::string name = LocationFile.substr(3);
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// --- The scene ------------------------------------------------------------------------------

Picture24 LocationForm::LoadPicture(const ResourceModule& module, int id, const char* what) {
    std::string error;
    const auto dib = module.LoadBitmapLayout(static_cast<std::uint32_t>(id), &error);
    if (!dib)
        throw LocationError(std::string(what) + " (bitmap " + std::to_string(id) +
                            ") can't be loaded: " + error);
    Picture24 picture = Picture24FromDib(*dib);
    // The rows are released after the picture has its own copy of the pixels; the other way round
    // the conversion would read pages already given up. LoadMask keeps the same order.
    module.ReleasePages(dib->rows);
    return picture;
}

MaskPicture LocationForm::LoadMask(const ResourceModule& module, int id, const char* what) {
    std::string error;
    const auto dib = module.LoadBitmapLayout(static_cast<std::uint32_t>(id), &error);
    if (!dib)
        throw LocationError(std::string(what) + " (bitmap " + std::to_string(id) +
                            ") can't be loaded: " + error);
    // A bitmap without a colour table would be turned into grey levels instead of keeping its
    // indices, so it is refused here.
    if (dib->palette.empty()) {
        throw LocationError(std::string(what) + " (bitmap " + std::to_string(id) +
                            ") is not a paletted bitmap");
    }
    // Paletted, so its indices and colour table are taken as they are.
    MaskPicture mask = MaskFromDib(*dib);
    module.ReleasePages(dib->rows);
    return mask;
}

void LocationForm::ReloadScene() {
    LoadScene();
    CheckViewMenu();
}

void LocationForm::LoadScene() {
    if (!PlugInModule) throw LocationError("no location is loaded");
    scene_.Background = LoadPicture(*PlugInModule, kBackgroundBitmap, "the location's background");
    // The back buffer starts as a copy of the background, and each later step changes both, so
    // they hold the same picture when this returns.
    scene_.BackBuffer = scene_.Background;
    if (gFirstSceneLoad) {
        if (ScenePresenter* presenter = scene_.Presenter())
            presenter->SetClientWidth(scene_.Background.Width());
        gFirstSceneLoad = 0;
    }
    const int lastView = CountViews();
    if (lastView > 0) {
        // Both -1 (random) and 0 come out as a draw, while ChosenView itself stays unchanged. With
        // random chosen, each reload can therefore show a different view.
        const int view = ChosenView < 1 ? RandomRange(kFirstView, lastView) : ChosenView;
        scene_.ViewPicture = LoadPicture(*PlugInModule, view, "the location's view");
        const Rect corner = GetLocationRect(lr::kViewCorner);
        const Rect whole = scene_.Background.Bounds();
        // The view is placed at its own size; the location's rectangle supplies just the top left
        // corner.
        const Rect d{corner.left, corner.top, corner.left + scene_.ViewPicture.Width(),
                     corner.top + scene_.ViewPicture.Height()};
        pallow::CopyPictureRect(scene_.ViewPicture, scene_.Background, d,
                                scene_.ViewPicture.Bounds(), whole);
        pallow::CopyPictureRect(scene_.ViewPicture, scene_.BackBuffer, d,
                                scene_.ViewPicture.Bounds(), whole);
    }
    if (gHiddenPicture) {
        const ResourceModule* programModule = ProgramResourceModule();
        if (!programModule) throw LocationError("the program's resources can't be read");
        const ResourceModule& program = *programModule;
        const Picture24 picture = LoadPicture(program, kHiddenPictureBitmap, "the hidden picture");
        const MaskPicture mask = LoadMask(program, kHiddenPictureMask, "the hidden picture's mask");
        // Centres the picture with whole-number halves: a background 640 wide and a picture 101
        // wide give 320 - 50 = 270.
        const int left = scene_.Background.Width() / 2 - picture.Width() / 2;
        const int top = scene_.Background.Height() / 2 - picture.Height() / 2;
        const Rect d{left, top, left + picture.Width(), top + picture.Height()};
        const Rect whole = scene_.BackBuffer.Bounds();
        pallow::CompositeSprite(scene_.BackBuffer, whole, picture, mask, true, d, picture.Bounds());
        // The picture is blended into the back buffer once, and the finished area is copied back
        // to the background rather than blended a second time.
        pallow::CopyPictureRect(scene_.BackBuffer, scene_.Background, d, d, whole);
    }
}

void LocationForm::LoadSpriteSheet() {
    if (scene_.SpriteSheetLoaded) return;
    if (!PlugInModule) throw LocationError("no location is loaded");
    scene_.SpriteSheet = LoadPicture(*PlugInModule, kSpriteSheetBitmap, "the sprite sheet");
    scene_.SpriteMask = LoadMask(*PlugInModule, kSpriteMaskBitmap, "the sprite mask");
    // Set after both pictures have loaded, so an error in either leaves it clear and the next call
    // tries again.
    scene_.SpriteSheetLoaded = 1;
}

// Clears just the flag; the old pixels stay in memory until LoadSpriteSheet replaces them.
void LocationForm::ForgetSpriteSheet() { scene_.SpriteSheetLoaded = 0; }

void LocationForm::CopyPictureRect(const Picture24& picture, const Rect& d, const Rect& s) {
    // Clipped to the scene's clip box, unlike the copies in LoadScene, which may touch the whole
    // picture.
    pallow::CopyPictureRect(picture, scene_.BackBuffer, d, s, scene_.ClipBox());
}

void LocationForm::CompositeSprite(const Picture24& sheet, const MaskPicture& mask, bool usePalette,
                                   const Rect& d, const Rect& s) {
    scene_.CompositeSprite(sheet, mask, usePalette, d, s);
}

// The qualifier is needed: inside the class the bare name means this method, which would call
// itself without end.
void LocationForm::PlayLocationSound(int index) { pallow::PlayLocationSound(index); }

}  // namespace pallow
