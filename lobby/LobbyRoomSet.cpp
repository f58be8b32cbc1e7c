/*
 * Maps room indexes to NetSprocket groups and moves the client from one to another. The game and
 * the room ids must be set before a room can be entered. Entering leaves the present room first,
 * and the current index changes only when NetSprocket accepts a request.
 */
#include "lobby/LobbyRoomSet.h"

#include <limits>

namespace pallow {

namespace {

bool IsRoomIndex(int index) { return index >= 0 && index < kLobbyRoomCount; }

}  // namespace

void LobbyRoomSet::Reset() {
    SetCurrentIndex(-1);
    SetGame(nullptr);
}

std::int16_t LobbyRoomSet::PlayerCount(int index) const {
    // Loaded once, so the query and its release use the same game even if another thread changes
    // it meanwhile.
    const NSpGameReference game = Game();
    if (game == nullptr) return -1;
    if (!IsRoomIndex(index)) return 0;
    NSpGroupInfoPtr info;
    if (net_.NSpGroup_GetInfo(game, RoomId(index), info) != 0 || !info) return 0;
    const std::size_t count = info->players.size();
    net_.NSpGroup_ReleaseInfo(game, info);
    // Capped at 32767, since a larger count could turn negative in the cast and be read as an
    // error.
    constexpr std::size_t kMost = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(count < kMost ? count : kMost);
}

NSpGroupID LobbyRoomSet::RoomId(int index) const {
    return IsRoomIndex(index) ? rooms_[static_cast<std::size_t>(index)].GroupId() : 0;
}

void LobbyRoomSet::SetRoomId(int index, NSpGroupID id) {
    if (IsRoomIndex(index)) rooms_[static_cast<std::size_t>(index)].SetGroupId(id);
}

std::int16_t LobbyRoomSet::IndexOfGroup(NSpGroupID group) const {
    for (int i = 0; i < kLobbyRoomCount; ++i) {
        if (rooms_[static_cast<std::size_t>(i)].GroupId() == group)
            return static_cast<std::int16_t>(i);
    }
    return -1;
}

NSpGroupID LobbyRoomSet::CurrentRoomId() const {
    const std::int16_t current = CurrentIndex();
    return current < 0 ? -1 : RoomId(current);
}

int LobbyRoomSet::EnterRoom(int index, NSpPlayerID me) {
    const NSpGameReference game = Game();
    if (game == nullptr) return -1;
    if (!IsRoomIndex(index)) return kNSpInvalidGroupIDErr;
    // When the leave succeeds and the join below is refused, the client is in no room, and the
    // caller has to bring it back.
    if (CurrentIndex() >= 0) LeaveRoom(me);
    const OSStatus result = net_.NSpGroup_AddPlayer(game, RoomId(index), me);
    if (result == 0) SetCurrentIndex(static_cast<std::int16_t>(index));
    return result;
}

int LobbyRoomSet::LeaveRoom(NSpPlayerID me) {
    const NSpGameReference game = Game();
    if (game == nullptr) return -1;
    const OSStatus result = net_.NSpGroup_RemovePlayer(game, CurrentRoomId(), me);
    // Cleared only now, because CurrentRoomId needs the index to name the group being left.
    if (result == 0) SetCurrentIndex(-1);
    return result;
}

}  // namespace pallow
