#pragma once
// The Puppets dialog as plain data: the location list, and for the seats Left, Across and Right
// (seats 2, 3 and 4) who sits there and, for a computer player, its puppet, skill and style. It
// has three forms, chosen each time it is shown: solo (puppet plug-ins only), host of a network
// game (nobody, the network humans or a plug-in) and guest (the host's seating, unchangeable).
// The window (TfrmOpponents) only mirrors it.
//
// A human entry is known by its player id, never by its place: lists are rebuilt when players
// come and go, and what was chosen is found again by id (a human) or by file (a plug-in).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetPlayers.h"
#include "prefs/dialogs/DialogPorts.h"
#include "rules/Cards.h"
#include "table/PlugIns.h"

namespace pallow {

inline constexpr std::string_view kNoPlayerEntry = "None";
inline constexpr std::string_view kSeparatorEntry = "---";
inline constexpr std::string_view kHumanEntry = "Human";
inline constexpr std::array<std::string_view, 4> kSkillNames = {"Stupid!", "Beginner", "Average",
                                                                "Expert"};
inline constexpr std::array<std::string_view, 3> kStyleNames = {"Conservative", "Average",
                                                                "Aggressive"};

inline constexpr std::string_view kSamePlayerTwiceText =
    "A given player can only play one position at a time.";
inline constexpr std::string_view kEmptyPositionsText =
    "\"Empty\" player positions can only exist beginning with the right-hand player.\nAt this "
    "time this game does not support empty positions in the Left or Across positions when there "
    "is a player in a position following that one.";
inline constexpr std::string_view kGameInProgressText =
    "A game is in progress. Making these changes will cause the game to be restarted";
inline constexpr std::string_view kNotAssignedText =
    " is not assigned to any position. Not assigning a player to a position removes them "
    "completely from the game.  Do you want to remove them?";

enum class SeatingForm : std::uint8_t { Solo, Host, Guest };

// Who sits in a seat.
enum SeatKind : std::uint8_t { kSeatNobody = 0, kSeatHuman = 1, kSeatComputer = 2 };

// Skill codes 1 "Stupid!" .. 4 "Expert" and style codes 1 Conservative .. 3 Aggressive as list
// positions and back.
int SkillIndexOf(std::uint8_t skill);
std::uint8_t SkillOfIndex(int index);
int StyleIndexOf(std::uint8_t style);
std::uint8_t StyleOfIndex(int index);

struct LocationEntry {
    std::string file;
    std::string text;  // the location's display name, or the file's name without "loc" and ".dll"
};

// The text a location file is listed by when it has no display name.
std::string LocationTextOfFile(std::string_view file);

enum class SeatEntryKind : std::uint8_t { None, Separator, Human, PlugIn, Occupant };

// One entry of a seat's name list.
struct SeatEntry {
    SeatEntryKind kind = SeatEntryKind::None;
    std::string text;           // as listed
    std::int32_t playerId = 0;  // a human's
    std::string file;           // a plug-in's (its entry of the hidden file list); else empty
};

// Who sits in a seat as the dialog is shown.
struct SeatOccupant {
    SeatKind kind = kSeatNobody;
    NetPlayerInfo info;      // the network row (host and guest)
    int tableIndex = -1;     // its row, -1 for nobody
    std::string puppetFile;  // the seat's current puppet
    std::string puppetName;  // its display name (solo)
};

// Everything the dialog lists, as the program stands when it is shown.
struct SeatingInput {
    SeatingForm form = SeatingForm::Solo;
    std::vector<InstalledPuppet> puppets;  // the choosable plug-ins
    std::vector<LocationEntry> locations;
    std::string locationFile;           // the current location
    std::array<SeatOccupant, 3> seats;  // seats 2, 3, 4
    // Host: the network humans but the local player, in table order, and the puppet file of the
    // seat each occupies.
    std::vector<NetPlayerInfo> humans;
    std::vector<std::string> humanPuppetFiles;
};

// Where the skills and styles shown and chosen are kept: five skill bytes by seat and five style
// bytes by seat (the player's own or those in force).
struct SkillStyleTarget {
    std::uint8_t* skills = nullptr;
    std::uint8_t* styles = nullptr;
};

// A seat's choice, as the dialog keeps it between showing and OK.
struct SeatChoice {
    std::uint8_t kind = kSeatNobody;     // who sat there when shown
    std::uint8_t newKind = kSeatNobody;  // who is chosen
    NetPlayerInfo oldInfo;
    NetPlayerInfo newInfo;
    std::int16_t tableIndex = -1;
    std::int16_t initialEntry = -1;  // the entry that stood for the occupant
    std::int16_t chosenEntry = -1;
    std::uint8_t remove = 0;  // the human shown here leaves the game
    std::string puppetFile;   // whose thumbnail and greeting stand for the choice
};

enum class SkillStyleLists : std::uint8_t { Full, Human };

// What a seat's controls show.
struct SeatControls {
    std::vector<SeatEntry> entries;
    int selected = -1;
    SkillStyleLists lists = SkillStyleLists::Full;
    int skillIndex = 0;
    int styleIndex = 0;
    bool namesEnabled = true;
    bool skillStyleEnabled = true;
};

// What applying a seating asks of the plug-in manager, the menus and the network game. Hooks a
// part of the program lacks stay empty.
struct SeatingPorts {
    std::function<void()> beginUpdate;
    std::function<void()> endUpdate;
    std::function<void(const std::string& file)> installLocation;
    std::function<void(Seat seat, const std::string& file)> setSeatPuppet;
    std::function<std::string(const std::string& file)> puppetShortName;
    std::function<std::uint8_t(const std::string& file)> puppetGender;
    std::function<void()> updateMainMenu;
    // The host's seating commit: a human taken out of the game, then the new configuration
    // announced with a restart, given the humans and computers shown before.
    std::function<void(std::int32_t playerId)> removePlayer;
    std::function<void(int humans, int computers)> broadcastPlayerConfiguration;
};

class SeatingModel {
  public:
    // Must be set before every showing.
    void SetSkillStyleTarget(SkillStyleTarget target) { target_ = target; }

    // Builds the lists of the form the input asks for.
    void FormShow(const SeatingInput& input);
    SeatingForm Form() const { return input_.form; }

    const std::vector<LocationEntry>& Locations() const { return locations_; }
    int LocationSelected() const { return locationSelected_; }
    void LocationChange(int index);

    // Seat index i: 0 Left (seat 2), 1 Across (seat 3), 2 Right (seat 4).
    const SeatControls& Controls(int i) const { return controls_[Checked(i)]; }
    const SeatChoice& Choice(int i) const { return choices_[Checked(i)]; }
    // The puppet whose thumbnail the seat's picture shows; empty for none.
    std::string ThumbnailFile(int i) const;
    // The first plug-in entry of every list (host).
    int FirstComputerEntry() const { return firstComputerEntry_; }

    // --- Handlers -------------------------------------------------------------------------------

    void NameChange(int i, int entry, PuppetGreetings& greetings);
    void SkillChange(int i, int index);
    void StyleChange(int i, int index);
    // OK: the host's choices are read and checked (a stop keeps the dialog open, true is
    // returned only when it may close), then applied.
    bool OkButtonClick(const SeatingPorts& ports, DialogMessages& messages);
    // OK in two halves: the host's choices read and checked (false: the dialog stays open), then
    // applied. The questions' boxes let the network game go on: when the table changes meanwhile
    // the choices were made on a seating that is gone, so the lists show the new one and OK is
    // false (the host looks again and presses OK once more).
    bool CheckChoices(const SeatingPorts& ports, DialogMessages& messages);
    void Apply(const SeatingPorts& ports);

    // Host: reads every seat's choice into chosenEntry, newKind and newInfo.
    void ReadChoices(const SeatingPorts& ports);
    // Host: whether the choices differ from the seating shown (read them first).
    bool SeatingChanged() const;

    // --- The network player table changed (host and guest) ------------------------------------

    // A name list is open (dropped down) or closed: while one is open the lists are not rebuilt,
    // and a rebuild asked for meanwhile runs when it closes.
    void SetListOpen(bool open);
    bool RebuildPending() const { return pending_.has_value(); }
    // A human joined at a table index (host): the lists again, and the newcomer chosen for the
    // seat it takes.
    void NetPlayerJoined(const SeatingInput& input, int tableIndex);
    // A profile arrived (host), a player left (host and guest) or a player list came (guest).
    void NetPlayerInfoChanged(const SeatingInput& input);
    void NetPlayerLeft(const SeatingInput& input);
    void NetSeatingChanged(const SeatingInput& input);

  private:
    struct PendingRebuild {
        SeatingInput input;
        std::optional<int> joinedIndex;
    };
    static std::size_t Checked(int i);
    void BuildLocationList();
    void ShowSolo();
    void ShowHost();
    void ShowGuest();
    void BuildHostList(int i);
    void ApplyChoice(int i);
    void ShowSkillStyle(int i, std::uint8_t skill, std::uint8_t style);
    const NetPlayerInfo* HumanById(std::int32_t id) const;
    NetPlayerInfo ComputerInfo(int i, const SeatEntry& entry, const SeatingPorts& ports) const;
    bool Validate(DialogMessages& messages);
    void CommitHostSeating(const SeatingPorts& ports);
    void Rebuild(PendingRebuild request);
    void RequestRebuild(const SeatingInput& input, std::optional<int> joinedIndex);
    // While OK checks the choices the lists stay as they are; a rebuild asked for meanwhile runs
    // when the hold ends.
    void HoldRebuilds(bool hold);
    void RunPendingRebuild();

    SeatingInput input_;
    SkillStyleTarget target_;
    std::vector<LocationEntry> locations_;
    int locationSelected_ = -1;
    std::array<SeatChoice, 3> choices_;
    std::array<SeatControls, 3> controls_;
    std::array<std::uint8_t, 3> keptSkill_{};
    std::array<std::uint8_t, 3> keptStyle_{};
    std::array<int, 3> previousEntry_{-1, -1, -1};
    int firstComputerEntry_ = 0;
    bool listOpen_ = false;
    bool held_ = false;
    std::optional<PendingRebuild> pending_;
};

}  // namespace pallow
