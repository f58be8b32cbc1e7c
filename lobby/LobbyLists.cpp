/*
 * Turns player, game and room facts into the text, seat marks and colours the lobby window draws,
 * and keeps the two row vectors behind its lists. The free functions work from their arguments
 * alone, while the LobbyLists methods find rows by linear search, players by player id and games
 * by host id. New rows go to the back and removal closes the gap, so the order of arrival holds. A
 * row pointer from a Find method is good only until its vector next changes.
 */
#include "lobby/LobbyLists.h"

#include <algorithm>

#include "lobby/wire/LobbyMessageLayout.h"
#include "lobby/wire/LobbyText.h"

namespace pallow {

std::string LobbyPlayerMacName(const NSpPlayerInfo& info) {
    return std::string(FirstField(PStrText(info.name), kMaxLogonTextLength));
}

std::string LobbyPlayerName(const NSpPlayerInfo& info) {
    return MacRomanToWindowsText(LobbyPlayerMacName(info));
}

std::string RankText(const LobbyPlayerRow& row) {
    // Tested before rankKnown, because the client's own row has rankKnown set even when it is a
    // guest's.
    if (row.unranked) return "--";
    if (row.rankKnown == 0) return "?";
    return row.rank == 0 ? "NR" : std::to_string(row.rank);
}

std::array<LobbySeatMark, kMaxSeatCount> SeatMarks(int humans, int computers) {
    std::array<LobbySeatMark, kMaxSeatCount> marks{};
    // Both loops share this index, so computers follow humans and whatever exceeds the seats is
    // dropped: 3 humans and 2 computers give three human marks and one computer mark.
    std::size_t seat = 0;
    for (int i = 0; i < humans && seat < marks.size(); ++i) marks[seat++] = LobbySeatMark::Human;
    for (int i = 0; i < computers && seat < marks.size(); ++i)
        marks[seat++] = LobbySeatMark::Computer;
    return marks;
}

LobbyRoomItem RoomItemFor(const std::string& name, const LobbyRoomFacts& facts) {
    int count = facts.count;
    // The server may not yet count the client in the room it has just entered.
    if (facts.current && count == 0) count = 1;
    const bool full = facts.count >= kFullRoomPlayers;
    LobbyRoomItem item;
    item.unavailable = (facts.premier && !facts.member) || full;
    // The client's own room stays available even when full: at 40 players its text still ends in
    // "FULL", but it is not drawn silver.
    if (facts.current && facts.gameLaunchAllowed) item.unavailable = false;
    item.text =
        name + (facts.premier ? " <VIP>, " : ", ") + (full ? "FULL" : std::to_string(count));
    return item;
}

ColorRef PlayerRowColour(bool captain, bool admiral, bool busy) {
    // The OR below would turn purple 0x800080 into 0xBFBFBF, the same grey as any busy player, so
    // a busy admiral has a colour of its own. A busy captain becomes 0xBFBFFF, still reddish.
    if (busy && admiral && !captain) return kBusyAdmiralColour;
    const ColorRef colour = captain ? kCaptainColour : admiral ? kAdmiralColour : kBlackColour;
    return busy ? (colour | kBusyLightening) : colour;
}

ColorRef GameRowColour(bool open) { return open ? kBlackColour : (kBlackColour | kBusyLightening); }

// --- The lists ---------------------------------------------------------------------------------

LobbyPlayerRow* LobbyLists::FindPlayerRow(NSpPlayerID player) {
    const auto it =
        std::find_if(players_.begin(), players_.end(),
                     [player](const LobbyPlayerRow& r) { return r.playerId == player; });
    return it == players_.end() ? nullptr : &*it;
}

const LobbyPlayerRow* LobbyLists::FindPlayerRow(NSpPlayerID player) const {
    return const_cast<LobbyLists*>(this)->FindPlayerRow(player);
}

void LobbyLists::AddPlayerRow(LobbyPlayerRow row) { players_.push_back(std::move(row)); }

std::optional<LobbyPlayerRow> LobbyLists::RemovePlayerRow(NSpPlayerID player) {
    const auto it =
        std::find_if(players_.begin(), players_.end(),
                     [player](const LobbyPlayerRow& r) { return r.playerId == player; });
    if (it == players_.end()) return std::nullopt;
    // Moved out first, because erase destroys or overwrites the element.
    LobbyPlayerRow removed = std::move(*it);
    players_.erase(it);
    return removed;
}

bool LobbyLists::SetPlayerBusy(NSpPlayerID player, bool busy) {
    LobbyPlayerRow* row = FindPlayerRow(player);
    if (row == nullptr) return false;
    row->busy = busy ? 1 : 0;
    return true;
}

LobbyGameRow* LobbyLists::FindGameRow(NSpPlayerID hostId) {
    const auto it = std::find_if(games_.begin(), games_.end(), [hostId](const LobbyGameRow& r) {
        return r.record.hostId == hostId;
    });
    return it == games_.end() ? nullptr : &*it;
}

void LobbyLists::UpdateGameRow(const LobbyGameRow& row) {
    LobbyGameRow* existing = FindGameRow(row.record.hostId);
    if (existing == nullptr) {
        games_.push_back(row);
        return;
    }
    // A game announced again changes only what a game changes while it is set up.
    existing->record.joinable = row.record.joinable;
    existing->record.observable = row.record.observable;
    existing->record.humans = row.record.humans;
    existing->record.computers = row.record.computers;
    existing->record.passwordRequired = row.record.passwordRequired;
    // Copied, not worked out from the new counts, so the caller must pass seats that agree with
    // them. The row keeps its place, application name and icon.
    existing->seats = row.seats;
}

bool LobbyLists::RemoveGameRow(NSpPlayerID hostId) {
    return std::erase_if(
               games_, [hostId](const LobbyGameRow& r) { return r.record.hostId == hostId; }) != 0;
}

}  // namespace pallow
