#pragma once
// The small tables the lobby server fills: the applications it knows (application i owns group
// -10 - i, its icon is picture i of the window's icon list, its game port is the server's port +
// 10 i - 7331), their game names with their places in the profile's list, and the ranks of players
// not yet listed. Each keeps its limit: 16 applications and names of at most 31 characters, 64
// waiting ranks (the oldest gives way).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "lobby/wire/LobbyMessages.h"

namespace pallow {

struct LobbyApplicationTable {
    std::uint32_t count = 0;
    std::array<ApplicationCode, kMaxLobbyListCount> codes{};
    std::array<std::int32_t, kMaxLobbyListCount> iconIds{};

    // The first application of that code.
    std::optional<std::size_t> Find(const ApplicationCode& code) const;
};

// The game port of application i on a server's port (16-bit, wrapping as the port field does).
std::uint16_t ApplicationGamePort(std::int32_t serverPort, std::size_t application);

struct LobbyGameNameTable {
    std::uint32_t count = 0;
    std::array<std::string, kMaxLobbyListCount> names;  // Windows-1252
    std::array<std::uint32_t, kMaxLobbyListCount> position{};
    // byPosition[place] for places 1..16: the name shown there.
    std::array<std::int32_t, kMaxLobbyListCount + 1> byPosition{};
    std::uint32_t listed = 0;

    // The message's names (converted from Mac Roman) and places; a place outside 1..16 lists
    // nothing.
    void Fill(const GameNameListBody& body);
};

// A rank that came before its player was listed.
struct PendingRank {
    NSpPlayerID sender = 0;
    PlayerRankBody rank;
};

class PendingRankQueue {
  public:
    static constexpr std::size_t kCapacity = 64;

    // Queued at the back; a full queue drops its oldest entry first.
    void Push(NSpPlayerID sender, const PlayerRankBody& rank);
    // The player's first waiting rank, taken out of the queue.
    std::optional<PlayerRankBody> Take(NSpPlayerID sender);
    // Every waiting rank of a player who left.
    void Forget(NSpPlayerID sender);
    std::size_t Count() const { return entries_.size(); }
    std::uint64_t Evicted() const { return evicted_; }
    void Clear() { entries_.clear(); }

  private:
    std::deque<PendingRank> entries_;
    std::uint64_t evicted_ = 0;
};

}  // namespace pallow
