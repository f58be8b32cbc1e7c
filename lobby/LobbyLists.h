#pragma once
// What the lobby window's lists show, as typed rows: the players of the current room and the games
// announced in it, in the order they came, and the eight items of the room chooser. The window only
// draws them; the lobby client writes them (rooms and group events, the dispatcher, the hosted
// game). Colours are Windows colour values (0x00BBGGRR), turned into red, green and blue only where
// they are drawn (ColorFromRef).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lobby/wire/LobbyRecords.h"
#include "platform/NetSprocket.h"
#include "table/scene/Scene.h"

namespace pallow {

// One row of the player list (and the client's own record).
struct LobbyPlayerRecord {
    std::string name;       // Windows-1252, at most 31 characters
    std::int16_t rank = 0;  // 0 = not ranked
    std::int32_t points = 0;
    NSpPlayerID playerId = 0;
    std::uint8_t busy = 0;
    ApplicationCode applicationCode{};
    std::uint32_t timeAdded = 0;  // lobby clock
    std::uint8_t rankKnown = 0;
    // A guest, or a player whose information could not be read: no rank to show.
    bool unranked = false;
    int icon = -1;  // the application's place in the server's table; -1: no icon
    bool operator==(const LobbyPlayerRecord&) const = default;
};
using LobbyPlayerRow = LobbyPlayerRecord;

// A player's name as NetSprocket keeps it (Mac Roman, at most 31 characters), and in Windows-1252.
std::string LobbyPlayerMacName(const NSpPlayerInfo& info);
std::string LobbyPlayerName(const NSpPlayerInfo& info);

// "--" for a guest, the rank ("NR" for 0) once known, else "?".
std::string RankText(const LobbyPlayerRow& row);

// A seat column of a game row: empty, a human (picture 16) or a computer (picture 17).
enum class LobbySeatMark : std::uint8_t { Empty, Human, Computer };
constexpr int kHumanSeatImage = 16;
constexpr int kComputerSeatImage = 17;
constexpr int kPasswordImage = 18;
// One mark per human, then one per computer, at most four in all.
std::array<LobbySeatMark, kMaxSeatCount> SeatMarks(int humans, int computers);

// One row of the game list: the announced record, what the window shows of it.
struct LobbyGameRow {
    HostedGameRecord record;
    std::string applicationName;  // the server's name of the application, else the record's
    int icon = -1;
    std::array<LobbySeatMark, kMaxSeatCount> seats{};
    bool operator==(const LobbyGameRow&) const = default;
};

// A game that can be joined or watched.
inline bool IsGameOpen(const HostedGameRecord& record) {
    return record.joinable != 0 || record.observable != 0;
}

// An item of the room chooser.
struct LobbyRoomItem {
    std::string text;
    bool unavailable = false;  // drawn silver; choosing it still says why it cannot be entered
    bool operator==(const LobbyRoomItem&) const = default;
};

// What decides a room's item.
struct LobbyRoomFacts {
    int count = 0;  // the players NetSprocket counts in it
    bool premier = false;
    bool member = false;  // the client signed on as a member
    bool current = false;
    bool gameLaunchAllowed = true;
};
// name + " <VIP>, " or ", ", then "FULL" at 40 or more, else the count (at least 1 for the
// current room); unavailable for a guest in a members' room or when full, except the current
// room while a game may be launched.
LobbyRoomItem RoomItemFor(const std::string& name, const LobbyRoomFacts& facts);

// --- Colours -----------------------------------------------------------------------------------

using ColorRef = std::uint32_t;  // 0x00BBGGRR
constexpr ColorRef kBlackColour = 0x000000;
constexpr ColorRef kCaptainColour = 0x0000FF;  // red
constexpr ColorRef kAdmiralColour = 0x800080;  // purple
constexpr ColorRef kBusyLightening = 0xBFBFBF;
constexpr ColorRef kBusyAdmiralColour = 0xCC99CC;
constexpr ColorRef kUnavailableRoomColour = 0xC0C0C0;  // silver

// Drawn through ColorFromRef (table/scene/Scene.h), which turns them into red, green and blue.

// A captain's name red, an admiral's purple, others black; a busy player's lighter.
ColorRef PlayerRowColour(bool captain, bool admiral, bool busy);
// An open game black, a closed one grey.
ColorRef GameRowColour(bool open);

// --- The lists ---------------------------------------------------------------------------------

class LobbyLists {
  public:
    const std::vector<LobbyPlayerRow>& Players() const { return players_; }
    const std::vector<LobbyGameRow>& Games() const { return games_; }

    LobbyPlayerRow* FindPlayerRow(NSpPlayerID player);
    const LobbyPlayerRow* FindPlayerRow(NSpPlayerID player) const;
    void AddPlayerRow(LobbyPlayerRow row);
    // The removed row, if the player had one.
    std::optional<LobbyPlayerRow> RemovePlayerRow(NSpPlayerID player);
    // False when the player has no row; the row keeps its place.
    bool SetPlayerBusy(NSpPlayerID player, bool busy);
    void ClearPlayerList() { players_.clear(); }

    LobbyGameRow* FindGameRow(NSpPlayerID hostId);
    // The row of the row's host brought up to date (its joinable and observable flags, seats and
    // password mark) or added.
    void UpdateGameRow(const LobbyGameRow& row);
    bool RemoveGameRow(NSpPlayerID hostId);
    void ClearGameList() { games_.clear(); }

    void Clear() {
        players_.clear();
        games_.clear();
    }

  private:
    std::vector<LobbyPlayerRow> players_;
    std::vector<LobbyGameRow> games_;
};

}  // namespace pallow
