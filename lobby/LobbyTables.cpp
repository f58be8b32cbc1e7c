/*
 * Holds the lookups and bounded updates behind the lobby server's tables. Counts and places from
 * outside are checked against the fixed arrays before they index anything. Filling the name table
 * rebuilds it whole, linking each name to its place and back. Ranks wait in arrival order until
 * they are taken by sender or forgotten.
 */
#include "lobby/LobbyTables.h"

#include <algorithm>

#include "lobby/wire/LobbyText.h"

namespace pallow {

std::optional<std::size_t> LobbyApplicationTable::Find(const ApplicationCode& code) const {
    // The count is a separate public field, so it is capped here to keep the scan inside the
    // array.
    const std::size_t used = std::min<std::size_t>(count, codes.size());
    for (std::size_t i = 0; i < used; ++i) {
        if (codes[i] == code) return i;
    }
    return std::nullopt;
}

// Port 10000 and application 2 give 10000 + 20 - 7331 = 2689; a negative sum wraps, so 7000 and
// application 0 give 65205.
std::uint16_t ApplicationGamePort(std::int32_t serverPort, std::size_t application) {
    return static_cast<std::uint16_t>(serverPort + 10 * static_cast<std::int32_t>(application) -
                                      7331);
}

void LobbyGameNameTable::Fill(const GameNameListBody& body) {
    *this = LobbyGameNameTable{};
    const std::size_t used = std::min(body.names.size(), names.size());
    count = static_cast<std::uint32_t>(used);
    for (std::size_t i = 0; i < used; ++i) {
        names[i] = MacRomanToWindowsText(FirstField(body.names[i], kMaxGameNameLength));
        // A name without a matching place gets 0, so it is stored but not listed.
        const std::uint32_t place = i < body.places.size() ? body.places[i] : 0;
        // The place indexes the profile's list: only 1..16 is written.
        if (place == 0 || place > kMaxLobbyListCount) continue;
        position[i] = place;
        // If two names claim one place, the later index replaces the earlier.
        byPosition[place] = static_cast<std::int32_t>(i);
        ++listed;
    }
}

void PendingRankQueue::Push(NSpPlayerID sender, const PlayerRankBody& rank) {
    if (entries_.size() >= kCapacity) {
        entries_.pop_front();
        ++evicted_;
    }
    entries_.push_back({sender, rank});
}

std::optional<PlayerRankBody> PendingRankQueue::Take(NSpPlayerID sender) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [sender](const PendingRank& e) { return e.sender == sender; });
    if (it == entries_.end()) return std::nullopt;
    // Copied out first, because the erase destroys the entry.
    const PlayerRankBody rank = it->rank;
    entries_.erase(it);
    return rank;
}

void PendingRankQueue::Forget(NSpPlayerID sender) {
    std::erase_if(entries_, [sender](const PendingRank& e) { return e.sender == sender; });
}

}  // namespace pallow
