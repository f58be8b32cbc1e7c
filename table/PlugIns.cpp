/*
 * Resolves puppet and location names to installed files and swaps them into the seats and the
 * scene. A seat change goes from ResolvePuppetName to InstallSeatPuppet, which stops when
 * PlayersForm already holds that reference, and on to ReloadSeatPuppet, which unloads, loads and
 * redraws. Network players enter through ChangePuppetPlugInByNetPlayer, which also writes to the
 * network player table. Installs share gPlugInUpdateDepth: above 0 they still load at once, but
 * the drawing is left to the closing EndUpdate. Matches by display name and the random pick see
 * only the plug-in list taken at construction or by the last RefreshInstalledPuppets.
 */
#include "table/PlugIns.h"

#include <algorithm>

#include "common/MessageFormat.h"
#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "net/NetPlayers.h"
#include "platform/ErrorBox.h"
#include "platform/ResourceModule.h"
#include "rules/Phrases.h"
#include "rules/Random.h"
#include "table/puppets/NameTable.h"
#include "table/puppets/PictureCache.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetNames.h"
#include "table/scene/Location.h"
#include "table/scene/LocationRect.h"

namespace pallow {

std::int32_t gPlugInUpdateDepth = 0;
TfrmPlugIns* frmPlugIns = nullptr;

namespace {

constexpr std::size_t kNameBufferMax = 255;

// A library that can't be opened gives an empty name and its error text is dropped, so
// ListInstalledPuppets leaves that file out and goes on with the others.
std::string DisplayNameOf(const std::filesystem::path& file) {
    std::string error;
    std::string name;
    if (const auto module = ResourceModule::OpenFile(file, error))
        LoadPlugInString(module.get(), kPlugInDisplayNameString, name);
    return name;
}

}  // namespace

std::vector<InstalledPuppet> ListInstalledPuppets(const std::filesystem::path& programFolder) {
    std::vector<InstalledPuppet> puppets;
    for (const std::string& file : ListPuppetFiles(programFolder)) {
        // Leaving the substitute out also keeps it from the random pick in ResolvePuppetName,
        // which draws from this list. The substitute itself is therefore found through
        // PuppetFolders::Locate, not here.
        if (SameTextIgnoringCase(file, kSubstitutePuppetFile)) continue;
        std::string name = DisplayNameOf(programFolder / file);
        if (!name.empty()) puppets.push_back({file, std::move(name)});
    }
    return puppets;
}

std::vector<PersonaEntry> BuildPersonaList(const std::vector<std::string>& zkFolders,
                                           const std::vector<InstalledPuppet>& plugIns) {
    std::vector<PersonaEntry> list;
    for (const std::string& folder : zkFolders)
        list.push_back({folder, PuppetFolders::InstalledZKReference(folder), true});
    for (const InstalledPuppet& puppet : plugIns)
        list.push_back({puppet.displayName, puppet.file, false});
    return list;
}

// Spellings that differ beyond case can match only if both give a plain folder name. Testing one
// of them with IsZKPuppet is enough, since the last comparison requires the two names to be equal
// apart from case.
bool SamePuppetReference(std::string_view a, std::string_view b) {
    if (SameTextIgnoringCase(a, b)) return true;
    const auto folderA = PlainPuppetFolderName(a);
    const auto folderB = PlainPuppetFolderName(b);
    return folderA && folderB && IsZKPuppet(*folderA) && SameTextIgnoringCase(*folderA, *folderB);
}

// The custom puppet folders are read from disk on each call, while the plug-ins are as old as the
// list the caller passes.
std::vector<PersonaEntry> ListPersonas(const PuppetFolders& folders,
                                       const std::vector<InstalledPuppet>& plugIns) {
    return BuildPersonaList(ListZKPuppetFolders(folders.Program() / kPlugInsFolderName), plugIns);
}

TfrmPlugIns::TfrmPlugIns(PlayersForm& players, LocationForm* location)
    : players_(players), location_(location) {
    // The depth is a global and outlives a form, so a new form starts without a bracket left open
    // earlier, which would hold back its redraws.
    gPlugInUpdateDepth = 0;
    RefreshInstalledPuppets();
}

const PuppetFolders& TfrmPlugIns::Folders() const { return players_.Folders(); }

// --- Update brackets --------------------------------------------------------------------------

void TfrmPlugIns::BeginUpdate() { ++gPlugInUpdateDepth; }

// With two brackets open, the first close takes the depth from 2 to 1 and returns; the second
// reaches 0 and refreshes. The test for 0 or less keeps a stray close from making the depth
// negative, which would let the next BeginUpdate leave it at 0 and redraw inside the bracket.
void TfrmPlugIns::EndUpdate() {
    if (gPlugInUpdateDepth <= 0) return;
    if (--gPlugInUpdateDepth > 0) return;
    if (host_ != nullptr) host_->UpdateMainMenu();
    ComposeTable();
    if (frmStatistics != nullptr) frmStatistics->RefreshScorePad();
}

// Callers need no check of their own: without a location, or with none loaded, there is nothing to
// compose.
void TfrmPlugIns::ComposeTable() {
    if (location_ == nullptr || !location_->IsLocationLoaded()) return;
    try {
        location_->ComposeTable();
    } catch (const LocationError&) {
        // The location lacks an element; this drawing is abandoned like any other.
    }
}

void TfrmPlugIns::RedrawAfterPuppetChange() {
    if (gPlugInUpdateDepth > 0) return;
    if (location_ != nullptr && location_->IsLocationLoaded()) {
        try {
            location_->ReloadScene();
        } catch (const LocationError&) {
            // A scene that failed to reload is not composed, and the score pad is left as it is
            // too.
            return;
        }
    }
    ComposeTable();
    if (frmStatistics != nullptr) frmStatistics->RefreshScorePad();
}

// --- Locations --------------------------------------------------------------------------------

void TfrmPlugIns::SelectLocation(const std::string& name) {
    if (location_ == nullptr) return;
    // The name "Old Barn" gives "locOld_Barn.dll".
    std::string candidate = "loc" + name + ".dll";
    std::replace(candidate.begin(), candidate.end(), ' ', '_');
    const std::vector<std::string>& files = location_->LocationFiles();
    for (const std::string& file : files) {
        if (SameTextIgnoringCase(file, candidate)) {
            InstallLocation(file);
            return;
        }
    }
    // Display names are tried only after every file name has failed, so a file name match wins
    // over an earlier file's display name, and libraries are opened only when needed. One that
    // can't be opened is passed over.
    for (const std::string& file : files) {
        std::string error;
        const auto module = ResourceModule::OpenFile(location_->ProgramFolder() / file, error);
        if (!module) continue;
        const auto display = module->LoadString(kLocationNameString, kNameBufferMax);
        if (display && !display->empty() && SameTextIgnoringCase(*display, name)) {
            InstallLocation(file);
            return;
        }
    }
}

void TfrmPlugIns::InstallLocation(const std::string& file) {
    // The comparison is exact, which suits the listed spelling that SelectLocation passes on.
    if (location_ == nullptr || file.empty() || file == location_->GetLocationFile()) return;
    location_->UnloadLocation();
    const bool loaded = location_->LoadLocation(file) == 0;
    // The name is read after loading, so players hear the new location's name, and a failed load
    // is not announced. This comes before the depth test, so an open bracket delays the drawing
    // but not the message.
    if (loaded && IsNetworkHost() && host_ != nullptr)
        host_->SendLocationMessage(location_->GetLocationName());
    if (gPlugInUpdateDepth > 0) return;
    if (host_ != nullptr) host_->UpdateMainMenu();
    ComposeTable();
}

// --- Puppets ----------------------------------------------------------------------------------

void TfrmPlugIns::RefreshInstalledPuppets() {
    installed_ = ListInstalledPuppets(Folders().Program());
}

bool TfrmPlugIns::ResolvePuppetName(std::string& name) const {
    // Cut before any lookup, so that the text searched for is the text handed back when nothing
    // matches.
    TruncateUtf8(name, kNameBufferMax);
    const PuppetLocation location = Folders().Locate(name);
    // A custom puppet's folder counts whether it is installed or in the cache; both conditions
    // must hold, or the name goes on to the plug-in lookups.
    if (IsZKPuppet(name) &&
        (location.place == PuppetPlace::InstalledZK || location.place == PuppetPlace::CachedZK)) {
        name = location.reference;
        return true;
    }
    if (location.place == PuppetPlace::PlugIn) {
        name = location.reference;
        return true;
    }
    const std::string candidate = PuppetPlugInFileName(name);
    // File names are compared over the whole list before display names, so a puppet's file name is
    // preferred to another puppet's equal display name.
    for (const InstalledPuppet& puppet : installed_) {
        if (SameTextIgnoringCase(puppet.file, name) ||
            SameTextIgnoringCase(puppet.file, candidate)) {
            name = puppet.file;
            return true;
        }
    }
    for (const InstalledPuppet& puppet : installed_) {
        if (SameTextIgnoringCase(puppet.displayName, name)) {
            name = puppet.file;
            return true;
        }
    }
    // With three plug-ins the draw is from 0 to 2. With none installed the name stays as it was,
    // and the result is still false.
    if (!installed_.empty()) {
        const auto last = static_cast<std::int32_t>(installed_.size()) - 1;
        name = installed_[static_cast<std::size_t>(RandomRange(0, last))].file;
    }
    return false;
}

bool TfrmPlugIns::SetSeatPuppet(Seat seat, const std::string& name) {
    std::string file = name;
    const bool found = ResolvePuppetName(file);
    InstallSeatPuppet(seat, file);
    return found;
}

void TfrmPlugIns::InstallSeatPuppet(Seat seat, const std::string& file) {
    if (players_.PlugInFileOfSeat(seat) == file) return;
    ReloadSeatPuppet(seat, file);
}

// Skips the comparison made by InstallSeatPuppet, so it also serves to load the same reference
// again. The redraw follows whether or not the load succeeded.
void TfrmPlugIns::ReloadSeatPuppet(Seat seat, const std::string& file) {
    players_.UnloadSeatPuppet(seat);
    players_.LoadSeatPuppet(seat, file);
    RedrawAfterPuppetChange();
}

bool TfrmPlugIns::ChangePuppetPlugInByNetPlayer(Seat seat, int playerIndex, bool* isZK) {
    // Set before the checks, so the caller has a defined value on every way out.
    if (isZK != nullptr) *isZK = false;
    if (seat < 2 || seat > 4) return false;
    if (playerIndex < 0 || playerIndex >= gNetPlayerCount || playerIndex >= kMaxNetPlayers)
        return false;
    const std::string name = GetNetPlayerPuppet(playerIndex);
    const bool zk = IsZKPuppet(name);
    if (isZK != nullptr) *isZK = zk;

    if (!zk) {
        const bool found = SetSeatPuppet(seat, name);
        SetNetPlayerGender(playerIndex, players_.SeatGender(seat));
        for (int view = 0; view < kNetPuppetViews; ++view)
            SetNetPlayerPuppetId(playerIndex, view, players_.PuppetId(seat, view));
        if (!found) {
            SetNetPlayerPuppetMissing(playerIndex, 1);
            if (!IsZKPuppetRequestDone(playerIndex)) SetNetPlayerZKRequested(playerIndex, 1);
        }
        return true;
    }

    // A custom puppet: installed here, or completely received into the cache. A name from the
    // network only ever names an installed folder by its name; the cache is looked up by parts.
    PuppetLocation folder = Folders().Locate(name);
    // An installed folder is taken by name alone. Otherwise the cache must match the name, the
    // seat's view and the content id the player's row holds for that view; seat 3, for example,
    // looks up view 1.
    if (folder.place != PuppetPlace::InstalledZK) {
        const int view = SeatView(seat);
        const auto cached =
            FindCachedPuppet(Folders(), name, view, GetNetPlayerPuppetId(playerIndex, view));
        folder = cached.value_or(PuppetLocation{});
    }
    if (folder.place == PuppetPlace::None) {
        InstallSubstitutePuppet(seat);
        SetNetPlayerPuppetMissing(playerIndex, 1);
        return false;
    }
    // The gender is compared too, because a custom puppet's voice comes from a base plug-in chosen
    // by gender. InstallSeatPuppet would stop at the equal reference, so the reload is called
    // directly.
    if (players_.PlugInFileOfSeat(seat) != folder.reference ||
        players_.SeatGender(seat) != GetNetPlayerGender(playerIndex))
        ReloadSeatPuppet(seat, folder.reference);
    return true;
}

void TfrmPlugIns::InstallSubstitutePuppet(Seat seat) {
    // Our own stand-in belongs to every installation: without it another puppet takes the seat,
    // and the player hears of the damage once.
    if (Folders().Locate(kSubstitutePuppetFile).place != PuppetPlace::PlugIn &&
        !substituteMissingShown_) {
        // Set before the box opens, so that a call made while it is up would not open a second
        // one.
        substituteMissingShown_ = true;
        ShowErrorBox(FormatMessage(
            "The puppet plugin %s, which stands in for a player's own puppet until it arrives, "
            "could not be found.  Please make sure it exists in the installation folder.",
            {std::string(kSubstitutePuppetFile)}));
    }
    // When the file is missing, resolving it falls through to a random installed plug-in, so the
    // seat is still given one if there is any.
    SetSeatPuppet(seat, std::string(kSubstitutePuppetFile));
}

int TfrmPlugIns::SeatView(Seat seat) { return PlayersForm::SeatView(seat); }

std::string TfrmPlugIns::PuppetName(std::string_view fileOrName) const {
    return PuppetNameOf(Folders(), fileOrName);
}

std::string TfrmPlugIns::PuppetShortName(std::string_view name) const {
    return PuppetShortNameOf(Folders(), name);
}

std::uint8_t TfrmPlugIns::PuppetGender(std::string_view file) const {
    return PuppetGenderOf(Folders(), file);
}

std::uint8_t TfrmPlugIns::GenderFromNameTable(std::string_view file) const {
    // The qualifier is needed: the member hides the namespace function of the same name, and an
    // unqualified call with two arguments would not compile. The cache methods below do the same.
    return pallow::GenderFromNameTable(Folders(), file);
}

// --- The puppet picture cache -------------------------------------------------------------------

int TfrmPlugIns::PuppetCacheFolder(Seat seat, int playerIndex,
                                   std::filesystem::path& folder) const {
    return pallow::PuppetCacheFolder(Folders(), seat, playerIndex, folder);
}

int TfrmPlugIns::CachePuppetImage(Seat seat, int playerIndex, std::span<const std::uint8_t> stream,
                                  int pictureId) const {
    return pallow::CachePuppetImage(Folders(), seat, playerIndex, stream, pictureId);
}

int TfrmPlugIns::CachePuppetImageChunk(Seat seat, int playerIndex,
                                       std::span<const std::uint8_t> stream, int chunk,
                                       int pictureId) const {
    return pallow::CachePuppetImageChunk(Folders(), seat, playerIndex, stream, chunk, pictureId);
}

int TfrmPlugIns::RemoveCachedPuppetPieces(Seat seat, int playerIndex) const {
    return pallow::RemoveCachedPuppetPieces(Folders(), seat, playerIndex);
}

int TfrmPlugIns::ReadCachedPuppetImage(Seat seat, int playerIndex,
                                       std::vector<std::uint8_t>& stream, int pictureId) const {
    return pallow::ReadCachedPuppetImage(Folders(), seat, playerIndex, stream, pictureId);
}

}  // namespace pallow
