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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ResourceIds.h"
#include "engine/EngineForms.h"
#include "rules/Cards.h"
#include "table/puppets/FaceCache.h"
#include "table/puppets/PuppetFiles.h"
#include "table/puppets/PuppetRecord.h"
#include "table/scene/Location.h"
#include "table/scene/Scene.h"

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

// The puppet layer values.
constexpr int kEyesOpen = 0;
constexpr int kEyesClosed = 1;
constexpr int kEyesLooking = 2;

// Longest a blocking speech keeps the thread waiting for its clip: 2 minutes of ticks. A clip
// that never reports its end can't hang the program.
constexpr std::uint32_t kSpeechWaitLimit = 7200;

// The state of the puppets looking up at the pointer (one instance, the main window's).
struct PointerTracking {
    std::uint8_t hoveredSeat = 255;  // 255 none
    std::uint32_t hoverStart = 0;
    std::uint8_t pointerAbove = 0;
};

class PlayersForm final : public TfrmPlayers, public PuppetLayers {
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
    // At start-up: loads the seat's configured puppet, else the fallback, else the first other
    // installed plug-in that loads, and names the one loaded in `path`. A damaged file says which
    // and why (LoadSeatPuppet's box); when none loads the result is false after a message, and
    // the program must end.
    bool LoadSeatPuppetOrAnother(Seat seat, std::string& path, const std::string& fallback);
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
    // The engine's (non-const) view of the same.
    std::string SeatName(Seat seat, int mode) override {
        return static_cast<const PlayersForm&>(*this).SeatName(seat, mode);
    }

    // Where a click opens the player-information bubble: rectangle 6500, or when it is empty the
    // looking eyes' rectangle widened by 20 pixels left and right and 35 up and down.
    Rect InfoHitRect(Seat seat) const;
    // Where the player-information bubble points: rectangle 6510's left and top, or when it is
    // all zero the middle of the info hit rectangle, 20 pixels below its top.
    Rect InfoBubbleAnchor(Seat seat) const;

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

    // --- What the animation draws on and asks of others --------------------------------------

    // The table whose back buffer the puppets are drawn into; null: nothing is drawn.
    void SetLocation(LocationForm* location) { location_ = location; }
    // The overlay panels drawn behind and in front of the puppets; null: none.
    void SetPanels(PanelLayers* panels) { panels_ = panels; }
    // Whether the sequencer is animating a seat (the pointer tracking leaves it alone).
    void SetPuppetBusyQuery(std::function<bool(Seat)> busy) { puppetBusy_ = std::move(busy); }
    // Whether the main window is the active window (bubbles are shown only then); unset: yes.
    void SetMainWindowActiveQuery(std::function<bool()> active) { mainActive_ = std::move(active); }
    // How a blocking speech waits between its steps without dispatching messages; unset: the
    // thread sleeps 10 ms. Tests advance the fake tick clock here.
    void SetSpeechSleep(std::function<void()> sleep) { speechSleep_ = std::move(sleep); }

    // --- Drawing into the back buffer (nothing reaches the window) ----------------------------

    // A seat is drawn only while it is active: in a network game a seat with a player, in a
    // solo game every seat while a game runs.
    bool IsSeatActive(Seat seat) const;
    // In a network game: an active seat holding a human whose puppet is a picture puppet.
    bool IsMumkinSeat(Seat seat) const;

    void DrawPuppet(Seat seat) override;
    void DrawPuppetBase(Seat seat) override { DrawBase(seat); }
    void DrawBase(Seat seat);
    void DrawPoseFrame(Seat seat, int which);  // 0 pose 1, 1 pose 2
    void DrawExpressionFrame(Seat seat, int expression);
    void DrawMouthFrame(Seat seat, int frame);
    void DrawEyes(Seat seat, int state);
    void DrawNetworkFace(Seat seat);

    Rect BaseRect(Seat seat) const;
    Rect PoseRect(Seat seat) const;
    Rect ExpressionRect(Seat seat, int expression) const;
    Rect MouthRect(Seat seat) const;
    Rect EyesRect(Seat seat, int state) const;
    Rect FaceRect(Seat seat) const;

    // The table behind the puppet of a seat (with the puppets behind it) and in front of it.
    void RedrawBehindPuppet(Seat seat);
    void RedrawInFrontOfPuppet(Seat seat) override;

    // --- Changing one layer and showing it ----------------------------------------------------

    void SetExpression(Seat seat, std::uint8_t expression) override;
    void SetMouth(Seat seat, int frame);
    void SetEyes(Seat seat, int state);
    void SetPose(Seat seat, int pose);

    // --- Timers ---------------------------------------------------------------------------------

    void StartTalking(Seat seat);
    void StopTalking(Seat seat);
    void AnimateTalking(Seat seat);
    void ScheduleBlink(Seat seat) override;
    bool BlinkIfDue(Seat seat);
    // Says the phrase once the chatter deadline has passed, animating the mouth until the clip
    // ends (blocking, at most kSpeechWaitLimit ticks); true when the deadline had passed.
    bool ChatterIfDue(Seat seat, PuppetPhrase phrase, int min, int max);
    bool ChangeExpressionIfDue(Seat seat, std::uint8_t expression, int min, int max);
    void ShowExpressionFor(Seat seat, std::uint8_t expression, int ticks);
    bool ExpressionHoldExpired(Seat seat);
    void SetExpressionDeadline(Seat seat, int min, int max);
    void SetChatterDeadline(Seat seat, int min, int max);
    bool IsTalking(Seat seat) const;
    std::uint8_t ExpressionOf(Seat seat) const;
    std::uint8_t ExpressionOf(Seat seat) override {
        return static_cast<const PlayersForm&>(*this).ExpressionOf(seat);
    }

    // One step of the puppets looking at the pointer: x and y client-relative, width the main
    // window's client width.
    void TrackPointerWithPuppets(int x, int y, int width, PointerTracking& state);

    // --- Reactions to the play (built with the sequencer) --------------------------------------

    void ReactToCard(Seat seat, const Trick& trick) override;
    void ReactToTrick(Seat winner) override;

    // --- Voices and speech bubbles --------------------------------------------------------------

    // Plays a clip of the phrase for seat 0 (the player's own network puppet) or 2..4: the
    // sound channel 0..4, or -1 when none plays.
    std::int16_t SayPhrase(Seat seat, PuppetPhrase phrase);
    // The phrase's text in the seat's speech bubble.
    void SayPhraseText(Seat seat, PuppetPhrase phrase);
    void AddBubbleText(Seat seat, const std::string& text);
    void ShowBubble(Seat seat, const std::string& text);
    void HideBubble(Seat seat);
    Rect SpeechBubbleAnchor(Seat seat) const;  // left and top are the point
    // History entry n (1 = newest) of the seat's bubble texts; false outside 1..10 or empty.
    bool BubbleHistoryLine(Seat seat, int n, std::string& line) const;
    // The seat's last bubble texts, newest first (the empty entries left out).
    std::vector<std::string> ChatHistory(Seat seat) const;
    static std::uint32_t SeatChatColor(Seat seat);

  private:
    const ResourceModule* PhraseModule(Seat seat);
    struct Layers;
    bool LoadLayers(Seat seat, int offset, const ResourceModule* module,
                    const std::filesystem::path* zkFolder, Layers& layers) const;
    Rect ReadPuppetRect(const ResourceModule* module, int id, bool zk) const;
    std::uint8_t ReadPuppetFlag(const ResourceModule* module, int id, bool zk) const;
    FaceCacheSlot* SlotOfSeat(Seat seat) const;

    PuppetFolders folders_;
    std::array<PuppetRecord, 3> records_;
    PuppetSeatEvents* events_ = nullptr;
    LocationForm* location_ = nullptr;
    PanelLayers* panels_ = nullptr;
    std::function<bool(Seat)> puppetBusy_;
    std::function<bool()> mainActive_;
    std::function<void()> speechSleep_;
    // The library looked up for seat 0's phrases, kept for the reference it was opened for.
    std::unique_ptr<ResourceModule> personaModule_;
    std::string personaModuleRef_;
};

}  // namespace pallow
