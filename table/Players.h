#pragma once
// The hidden form frmPlayers: the puppets of the opponent seats 2, 3 and 4.
//
// A puppet comes from a puppet plug-in, a resource-only library "pla<Name>.dll" whose bitmaps,
// strings and sounds are read by fixed ids (nothing in it is run), or from a custom (ZK) puppet:
// a folder of JPEG pictures drawn over the program's own layer layout and voiced by a base
// plug-in chosen by gender. The form keeps one PuppetRecord per seat, loads and unloads a seat's
// puppet, names the seats, computes the content id that identifies a custom puppet's pictures
// between players, and keeps the face pictures of network players who use a picture puppet.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "rules/Cards.h"
#include "table/PictureCache.h"
#include "table/PuppetFiles.h"
#include "table/PuppetRecord.h"
#include "table/Scene.h"

namespace pallow {

// What loading and unloading a seat's puppet tells the windows that show it. Set by the owner
// of those windows; while none is set there is no bubble to hide and no About text to rebuild.
class PuppetSeatEvents {
  public:
    virtual ~PuppetSeatEvents() = default;
    // The seat's puppet goes: its speech bubble is hidden.
    virtual void HideBubble(Seat seat) = 0;
    // A seat's puppet was (re)loaded: the About the Plugins text is rebuilt.
    virtual void UpdateAboutText() = 0;
};

// The fixed description of a custom puppet.
inline constexpr std::string_view kZKPuppetDescription =
    "A custom puppet made from a player's own pictures.";

class PlayersForm {
  public:
    explicit PlayersForm(PuppetFolders folders = PuppetFolders::Default());
    PlayersForm(const PlayersForm&) = delete;
    PlayersForm& operator=(const PlayersForm&) = delete;

    void SetSeatEvents(PuppetSeatEvents* events) { events_ = events; }
    const PuppetFolders& Folders() const { return folders_; }

    // --- Seats and their puppets --------------------------------------------------------------

    // Loads the puppet a reference names into seat 2..4: 1 when its library (or the folder of a
    // custom puppet) can't be opened, or when a plug-in lacks a layer bitmap, else 0. On such a
    // failure the seat keeps its previous pictures and has no module.
    std::uint8_t LoadSeatPuppet(Seat seat, const std::string& path);
    // Hides the seat's speech bubble and lets its module go.
    void UnloadSeatPuppet(Seat seat);

    // The record of a seat and the seat's resource offset: seat 2 the first record (0), seat 3
    // the second (2), any other seat the third (4).
    PuppetRecord& PuppetOfSeat(Seat seat, int* offset = nullptr);
    const PuppetRecord& PuppetOfSeat(Seat seat, int* offset = nullptr) const;
    static int SeatOffset(Seat seat);
    // The view of a seat's pictures: seat 2 Left (0), 3 Across (1), 4 Right (2), any other 0.
    static int SeatView(Seat seat);

    const std::string& PlugInFileOfSeat(Seat seat) const { return PuppetOfSeat(seat).plugInFile; }
    std::uint8_t SeatGender(Seat seat) const { return PuppetOfSeat(seat).gender; }

    // The content id of a seat's puppet for a view 0..2: for seats 2..4 the record's; for seat 0
    // (the player's own network puppet) that of the persona's custom puppet folder, 0 for a
    // plug-in. 0 for any other seat or view.
    std::int32_t PuppetId(Seat seat, int view) const;

    // The content id of a custom puppet's pictures: the byte lengths of the JPEG files of
    // bitmap ids g and g + 1 and of "6000.jpg" in the folder, added; a file that can't be read
    // adds -1. Sizes are added modulo 2^32 so every machine gets the same value.
    static std::int32_t ComputePuppetId(int bitmapId, const std::filesystem::path& folder);

    // Loads a puppet's thumbnail into the bitmap: "6000.jpg" of a custom puppet folder, bitmap
    // 6000 of a plug-in. When nothing can be loaded the bitmap is filled with the brush and the
    // result is true; else false.
    bool LoadPuppetThumbnail(std::string_view nameOrPath, Picture24& bitmap, Rgb brush) const;

    // Makes sure a configured puppet reference names an installed puppet: an installed plug-in,
    // or (when folders are allowed) a custom puppet folder. Otherwise the fallback is checked (a
    // plug-in only), else the first installed plug-in is taken. When no plug-in is installed at
    // all the result is false, after the message: the program must end. The reference is
    // rewritten with the installed spelling and kept within 255 characters.
    bool ValidatePlugInPath(std::string& path, const std::string* fallback,
                            bool folderAllowed) const;

    // A picture file (".jpg", ".jpeg" or ".bmp") as a 24-bit picture; nothing for another
    // extension or a missing file, and nothing after the message "An error occurred opening the
    // file %s" for a file that can't be decoded (or is too large).
    static std::optional<Picture24> LoadPictureFile(const std::string& fileName);

    // The seat's name: mode 0 (kSeatNameFull) the name, 1 (kSeatNameShort) the initials or short
    // name, 2 (kSeatNameBoth) both. Network game: from the network player table ("" for a seat
    // without a player). Solo game: "---" while no game runs, "You" for seats 0 and 1, the
    // puppet's short name (mode 1) or display name for seats 2..4, "eek" for any other seat.
    std::string SeatName(Seat seat, int mode) const;

    // Where a click opens the player-information bubble: rectangle 6500, or when it is empty the
    // looking eyes' rectangle widened by 20 pixels left and right and 35 up and down.
    SceneRect InfoHitRect(Seat seat) const;
    // Where the player-information bubble points: rectangle 6510's left and top, or when it is
    // all zero the middle of the info hit rectangle, 20 pixels below its top.
    SceneRect InfoBubbleAnchor(Seat seat) const;

    // --- Face pictures of network players (the face cache, gFaceCache) ------------------------

    void ClearFaceCache();
    // The first free slot takes the id, unless a slot has it already or none is free.
    void ReserveFaceSlot(std::int32_t playerId);
    void ReleaseFaceSlot(std::int32_t playerId);
    // In a network game, for a seat in use holding a human with a player id: the picture of its
    // slot; else null.
    const Picture24* SeatFace(Seat seat) const;
    // The picture (or none) for such a seat's slot; nothing happens when no slot has its id.
    void StoreSeatFace(Seat seat, std::optional<Picture24> picture);

  private:
    struct Layers;
    bool LoadLayers(Seat seat, int offset, const ResourceModule* module,
                    const std::filesystem::path* zkFolder, Layers& layers) const;
    SceneRect ReadPuppetRect(const ResourceModule* module, int id, bool zk) const;
    std::uint8_t ReadPuppetFlag(const ResourceModule* module, int id, bool zk) const;
    FaceCacheSlot* SlotOfSeat(Seat seat) const;

    PuppetFolders folders_;
    std::array<PuppetRecord, 3> records_;
    PuppetSeatEvents* events_ = nullptr;
};

}  // namespace pallow
