#pragma once
// The hidden form frmPlugIns: the plug-in manager.
//
// It turns the names under which puppets and locations travel (in the preferences, the dialogs
// and network messages) into installed files, installs them in the seats and the scene with one
// redraw however many change, chooses a substitute when a network player's puppet is not
// installed here, and writes and reads the cache of pictures received from other players.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Cards.h"
#include "table/puppets/PuppetFiles.h"
#include "table/scene/Location.h"

namespace pallow {

class LocationForm;
class PlayersForm;

// What the plug-in manager asks of the windows around it: set by the main window, which also
// passes the location announcement on to the network game. While none is set the menu is not
// refreshed and nothing is announced.
class PlugInManagerHost {
  public:
    virtual ~PlugInManagerHost() = default;
    virtual void UpdateMainMenu() = 0;
    // The host of a network game tells every player the new location by its display name.
    virtual void SendLocationMessage(const std::string& displayName) = 0;
};

// A puppet plug-in a player can choose.
struct InstalledPuppet {
    std::string file;         // "pla*.dll" in the program folder
    std::string displayName;  // its string 50501
};

// The choosable puppet plug-ins of the program folder, sorted by file: those with a display
// name, without the substitute puppet.
std::vector<InstalledPuppet> ListInstalledPuppets(const std::filesystem::path& programFolder);

// The persona list's entries: custom puppet folders first, then puppet plug-ins.
struct PersonaEntry {
    std::string text;       // the folder name, or the plug-in's display name
    std::string reference;  // what gPersonaPuppet holds for it: "Plug Ins/<folder>" or the file
    bool isFolder = false;
};

// The persona list of the program folder's custom puppet folders and plug-ins.
std::vector<PersonaEntry> ListPersonas(const PuppetFolders& folders,
                                       const std::vector<InstalledPuppet>& plugIns);
// The folders (names as found in "Plug Ins") in their order, then the plug-ins.
std::vector<PersonaEntry> BuildPersonaList(const std::vector<std::string>& zkFolders,
                                           const std::vector<InstalledPuppet>& plugIns);

// Two references of the same puppet: the same text in any case, or the same custom puppet folder
// written with "/" or "\".
bool SamePuppetReference(std::string_view a, std::string_view b);

// Nesting depth of BeginUpdate / EndUpdate; while above 0 no install redraws.
extern std::int32_t gPlugInUpdateDepth;

// It is also the Location menu's switcher: a location chosen there is installed like any other.
class TfrmPlugIns : public LocationSwitcher {
  public:
    // The seats' puppets and the scene the manager installs into (the location may be absent).
    TfrmPlugIns(PlayersForm& players, LocationForm* location);
    TfrmPlugIns(const TfrmPlugIns&) = delete;
    TfrmPlugIns& operator=(const TfrmPlugIns&) = delete;

    void SetHost(PlugInManagerHost* host) { host_ = host; }
    PlayersForm& Players() { return players_; }
    const PuppetFolders& Folders() const;

    // --- Update brackets ----------------------------------------------------------------------

    void BeginUpdate();
    // Closing the outermost bracket refreshes the menu, composes the table and refreshes the
    // score pad. A close without an open bracket does nothing.
    void EndUpdate();

    // --- Locations ----------------------------------------------------------------------------

    // Installs the location a name stands for: the installed file "loc<name>.dll" (blanks as
    // "_", any case), else the installed location whose display name is the name; else none.
    void SelectLocation(const std::string& name);
    // Replaces the current location by an installed file (nothing for an empty file or the
    // current one); a network host announces it.
    void InstallLocation(const std::string& file);
    void SwitchLocation(const std::string& fileName) override { InstallLocation(fileName); }

    // --- Puppets ------------------------------------------------------------------------------

    // The choosable puppets, as listed when the form was made or last refreshed.
    const std::vector<InstalledPuppet>& InstalledPuppets() const { return installed_; }
    void RefreshInstalledPuppets();

    // Turns a name into the reference of an installed puppet, first match wins: a custom puppet
    // folder it names; a plug-in file it names; the installed plug-in whose file equals the
    // name or "pla<name>.dll" (blanks as "_"), any case; the installed plug-in whose display
    // name equals it, any case. Else a random installed plug-in, and the result is false. The
    // name is kept within 255 characters.
    bool ResolvePuppetName(std::string& name) const;
    // Installs the puppet a name resolves to in the seat; false when a substitute was taken.
    bool SetSeatPuppet(Seat seat, const std::string& name);
    // Replaces the seat's puppet by a reference's (nothing when the seat holds it already).
    void InstallSeatPuppet(Seat seat, const std::string& file);
    // Installs the puppet of network player n in the seat it takes here (2..4), updating the
    // player's gender, content ids and missing-puppet flags; a custom puppet neither installed
    // nor completely cached is shown as the substitute puppet until its pictures arrive. False
    // for a seat outside 2..4, a row not in use, and a custom puppet that had to be substituted.
    bool ChangePuppetPlugInByNetPlayer(Seat seat, int playerIndex, bool* isZK);

    static bool IsZKPuppet(std::string_view name) { return pallow::IsZKPuppet(name); }
    static int SeatView(Seat seat);
    std::string PuppetName(std::string_view fileOrName) const;
    std::string PuppetShortName(std::string_view name) const;
    std::uint8_t PuppetGender(std::string_view file) const;
    std::uint8_t GenderFromNameTable(std::string_view file) const;

    // --- The puppet picture cache (see table/PictureCache.h) ----------------------------------

    int PuppetCacheFolder(Seat seat, int playerIndex, std::filesystem::path& folder) const;
    int CachePuppetImage(Seat seat, int playerIndex, std::span<const std::uint8_t> stream,
                         int pictureId) const;
    int CachePuppetImageChunk(Seat seat, int playerIndex, std::span<const std::uint8_t> stream,
                              int chunk, int pictureId) const;
    int ReadCachedPuppetImage(Seat seat, int playerIndex, std::vector<std::uint8_t>& stream,
                              int pictureId) const;
    int RemoveCachedPuppetPieces(Seat seat, int playerIndex) const;

  private:
    void RedrawAfterPuppetChange();
    void ComposeTable();
    void ReloadSeatPuppet(Seat seat, const std::string& file);
    // The shadow puppet in the seat of a player whose custom puppet is not here yet.
    void InstallSubstitutePuppet(Seat seat);

    PlayersForm& players_;
    LocationForm* location_;
    PlugInManagerHost* host_ = nullptr;
    std::vector<InstalledPuppet> installed_;
    bool substituteMissingShown_ = false;
};

extern TfrmPlugIns* frmPlugIns;

}  // namespace pallow
