#pragma once
// The hidden form frmLocation: the loaded location plug-in and the card table drawn from it.
//
// A location is a resource-only library "loc<Name>.dll" in the program folder, read (never run)
// for its background, views, sprite sheet and mask, layout rectangles, description and sounds.
// The form keeps the scene's two layers (the clean background and the back buffer), composes the
// table's elements into the back buffer and hands each changed rectangle to the presenter (the
// main window). Rectangles and bitmaps a location lacks throw LocationError: the step that asked
// for them is abandoned, after an error box where the program shows one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EngineForms.h"
#include "platform/ShellFolders.h"
#include "rules/Cards.h"
#include "table/scene/LocationRect.h"
#include "table/scene/Scene.h"
#include "table/windows/MenuModel.h"

namespace pallow {

class ResourceModule;
class StringSource;

// The puppets of seats 2..4 as the scene draws them (the puppet form implements it). While none
// is set the table has no puppets.
class PuppetLayers {
  public:
    virtual ~PuppetLayers() = default;
    virtual void DrawPuppetBase(Seat seat) = 0;  // the base picture alone
    virtual void DrawPuppet(Seat seat) = 0;      // the puppet in its current state
    // Everything in front of the puppet of `seat`: the hand, the Tutor's frame, the ambient
    // element, the puppets in front of it, the shown panels and the shown status banner.
    virtual void RedrawInFrontOfPuppet(Seat seat) = 0;
};

// The overlay panels as the scene draws them (the panels' form implements it). Each draws only
// while it is shown; the contract panel always.
class PanelLayers {
  public:
    virtual ~PanelLayers() = default;
    virtual void DrawContractPanel() = 0;
    virtual void DrawScorePanelIfShown() = 0;
    virtual void DrawBidPanelIfShown() = 0;
    virtual void DrawTrumpPanelIfShown() = 0;
    // The location is unloaded: the panels' pictures came from it.
    virtual void ForgetPanelBitmaps() = 0;
};

// Switches to a location chosen from the Location menu (the plug-in manager).
class LocationSwitcher {
  public:
    virtual ~LocationSwitcher() = default;
    virtual void SwitchLocation(const std::string& fileName) = 0;
};

// The location files of a folder: names "loc*.dll" (any case), sorted, without the folder.
std::vector<std::string> ListLocationFiles(const std::filesystem::path& folder);

// The next scene load sizes the main window to the background (1 at program start).
extern std::uint8_t gFirstSceneLoad;
// While set, scene loads lay the program's hidden picture over the middle of the scene.
extern std::uint8_t gHiddenPicture;

constexpr int kLocationFileMax = 100;   // characters of LocationFile
constexpr int kStatusTextMax = 255;     // characters of StatusText
constexpr int kStringBufferSize = 255;  // every location string is read into this many characters

class LocationForm final : public TfrmLocation {
  public:
    explicit LocationForm(std::filesystem::path programFolder = ProgramFolderPath());
    ~LocationForm() override;
    LocationForm(const LocationForm&) = delete;
    LocationForm& operator=(const LocationForm&) = delete;

    void SetPresenter(ScenePresenter* presenter) { scene_.SetPresenter(presenter); }
    void SetPuppetLayers(PuppetLayers* puppets) { puppets_ = puppets; }
    void SetPanelLayers(PanelLayers* panels) { panels_ = panels; }
    void SetLocationSwitcher(LocationSwitcher* switcher) { switcher_ = switcher; }
    // Told after a location is loaded, when its Description is new (the About the Plugins text
    // is rebuilt from it).
    void SetDescriptionListener(std::function<void()> listener) {
        descriptionListener_ = std::move(listener);
    }

    // --- The plug-in ------------------------------------------------------------------------

    // Settles which file to load before the first load: the name when it is listed, else the
    // fallback, else the first listed file. False (after an error box) when there is none: the
    // program must end.
    bool VerifyLocationFile(std::string& name, const std::string* fallback);
    // Loads a listed location file and everything that depends on it; 1 on failure, 0 on success.
    int LoadLocation(const std::string& fileName);
    void UnloadLocation();
    bool IsLocationLoaded() const { return PlugInModule != nullptr; }

    // The main window's file list FileLoc1: the location files of the program folder.
    void RefreshLocationFiles();
    const std::vector<std::string>& LocationFiles() const { return FileLoc1; }
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }

    // The Game menu's Location and View submenus.
    MenuModel& LocationMenu() { return Location1; }
    MenuModel& ViewMenu() { return View1; }
    void BuildLocationMenu();
    void CheckLocationMenu();
    void LocationMenuClick(const MenuItemModel& item);
    // The last view id (151..250), -1 when the location has none.
    int CountViews();
    void BuildViewMenu();
    void CheckViewMenu();
    void ViewMenuClick(const MenuItemModel& item);

    // The LocationRect of an id: the location's text, else the program's.
    Rect GetLocationRect(std::int16_t id);
    const std::string& GetLocationFile() const { return LocationFile; }
    // The display name: the location's string 50501 for a file not named "loc...", else the
    // file name without "loc" and extension, with blanks for "_" (locThe_Pier.dll: "The Pier").
    std::string GetLocationName();

    // --- The scene --------------------------------------------------------------------------

    void ReloadScene();
    void LoadScene();
    void LoadSpriteSheet();
    void ForgetSpriteSheet();
    // Copy r of a picture (the background or the back buffer) into the back buffer, inside the
    // clip (destination and source rectangles are equal).
    void CopyPictureRect(const Picture24& picture, const Rect& d, const Rect& s);
    void CompositeSprite(const Picture24& sheet, const MaskPicture& mask, bool usePalette,
                         const Rect& d, const Rect& s);
    ClipRegion PushClipRect(const Rect& r) { return scene_.PushClipRect(r); }
    void PopClipRect(const ClipRegion& saved) { scene_.PopClipRect(saved); }
    // Erase r from the background; show r of the back buffer in the window.
    void EraseRect(const Rect& r) { scene_.EraseRect(r); }
    void ShowRect(const Rect& r) { scene_.ShowRect(r); }

    const Picture24& Background() const { return scene_.Background; }
    const Picture24& BackBuffer() const { return scene_.BackBuffer; }
    LocationScene& Scene() { return scene_; }

    // --- The table's elements ---------------------------------------------------------------

    void DrawOwnHand();
    void DrawCard(Card card, int x, int y);
    Rect GetOwnCardRect(int slot) override;
    void ShowOwnCard(Card card, int slot) override;
    void RemoveOwnCard(int slot) override;
    void SetOwnCardsShown(bool shown) override;
    void HighlightOwnCard(int slot) override;
    void UnhighlightOwnCard(int slot) override;

    Rect GetTrickCardRect(Seat position);
    void DrawTrickCard(Seat position, Card card);
    void DrawTrickCards(const Trick& trick);
    void ShowTrickCard(Seat position, Card card) override;
    void ClearTrickSlot(Seat position);
    void ClearTrickSlots() override;

    Rect GetTrickPileRect(Seat position);
    void DrawTrickPile(Seat position);
    void DrawTrickPiles();
    void ShowTrickPile(Seat position);
    void ShowTrickPiles() override;
    void EraseTrickPile(Seat position);
    void EraseTrickPiles() override;

    void DrawAmbientFrame(int frame);
    void ShowAmbientFrame(int frame) override;
    Rect GetAmbientRect() override;
    Rect GetDeckRect();

    void ShowStatusText(const std::string& text) override;
    // Draws the kept text again (the form without a text).
    void ShowStatusText();
    void EraseStatusText() override;
    bool IsStatusTextShown() const { return StatusShown != 0; }
    void ForgetStatusText() override;

    void PlayLocationSound(int index) override;

    // Composes the whole table, bottom to top, and shows it.
    void ComposeTable() override;
    // Draws every layer above the background, bottom to top, within the current clip.
    void DrawTableLayers();

    // --- State other forms read -------------------------------------------------------------

    std::int16_t ChosenView = 151;  // 151..250 a view, -1 random, 0 when the location has none
    std::string Description;        // the joined description lines
    std::array<std::uint8_t, 7> OwnSlotShown{};
    std::uint8_t AmbientFrame = 0;
    std::string StatusText;
    Rect StatusBox{-1, -1, -1, -1};
    std::uint8_t StatusShown = 0;

    // The module sound effects are looked up in first; null while no location is loaded.
    const ResourceModule* SoundModule() const { return PlugInModule.get(); }

  private:
    std::optional<std::string> PlugInString(int id) const;
    bool ChooseListedFile(const std::string& name, std::string& listed) const;
    std::unique_ptr<ResourceModule> OpenListedFile(const std::string& listed,
                                                   std::string& error) const;
    Picture24 LoadPicture(const ResourceModule& module, int id, const char* what);
    MaskPicture LoadMask(const ResourceModule& module, int id, const char* what);
    int WindowWidth() const;
    void DrawStatusBanner(const std::string* text, bool show);
    // Every layer between the background and the banner, inside r only.
    void RedrawUnderBanner(const Rect& r);
    void DrawInFrontOfPuppet(Seat seat);
    void DrawPuppetBaseAndFront(Seat position);
    void DrawGlyph(const Rect& card, std::int16_t glyph, std::int16_t offsetId);

    std::filesystem::path programFolder_;
    std::vector<std::string> FileLoc1;
    MenuModel Location1;
    MenuModel View1;
    std::string LocationFile;
    std::unique_ptr<ResourceModule> PlugInModule;
    // The status banner's pixels as last drawn whole, where, and what placed it there: the
    // anchor's corner and the window's width (which centres a banner).
    struct BannerPlace {
        int left = 0;
        int top = 0;
        int window = 0;
        friend bool operator==(const BannerPlace&, const BannerPlace&) = default;
    };
    Picture24 bannerPixels_;
    Rect bannerRect_;
    BannerPlace bannerPlace_;
    std::string bannerText_;
    // The rectangles read so far from the module and the program strings they were read with.
    std::unordered_map<std::int16_t, Rect> rects_;
    const StringSource* rectSource_ = nullptr;
    LocationScene scene_;
    PuppetLayers* puppets_ = nullptr;
    PanelLayers* panels_ = nullptr;
    LocationSwitcher* switcher_ = nullptr;
    std::function<void()> descriptionListener_;
};

}  // namespace pallow
