#pragma once
// The lobby's eight rooms: the NetSprocket groups the server made first, and the one the client is
// in. The asynchronous handler reads the room ids and the current room on the I/O thread while
// the main thread changes them, so both are atomic.

#include <array>
#include <atomic>
#include <cstdint>

#include "lobby/wire/LobbyMessageLayout.h"
#include "platform/NetSprocket.h"

namespace pallow {

constexpr bool IsRoomGroupId(NSpGroupID group) {
    return group > kApplicationGroupBase && group < kNSpHostOnly;
}

class LobbyRoom {
  public:
    NSpGroupID GroupId() const { return id_.load(std::memory_order_acquire); }
    void SetGroupId(NSpGroupID id) { id_.store(id, std::memory_order_release); }

  private:
    std::atomic<NSpGroupID> id_{0};
};

class LobbyRoomSet {
  public:
    explicit LobbyRoomSet(NetSprocket& net) : net_(net) {}

    // In no room, without a game; the room ids stay.
    void Reset();
    void SetGame(NSpGameReference game) { game_.store(game, std::memory_order_release); }
    NSpGameReference Game() const { return game_.load(std::memory_order_acquire); }

    std::int16_t CurrentIndex() const { return current_.load(std::memory_order_acquire); }
    void SetCurrentIndex(std::int16_t index) { current_.store(index, std::memory_order_release); }
    // The players in room i as NetSprocket tells it; -1 without a game, 0 when the group cannot
    // be read.
    std::int16_t PlayerCount(int index) const;
    NSpGroupID RoomId(int index) const;
    void SetRoomId(int index, NSpGroupID id);
    // The first room of that group; -1 when none.
    std::int16_t IndexOfGroup(NSpGroupID group) const;
    // The current room's group; -1 when in no room.
    NSpGroupID CurrentRoomId() const;

    // Leaves the current room (its result is not looked at) and asks to join room i; -1 without a
    // game, else NetSprocket's result. The room is current once the request is under way.
    int EnterRoom(int index, NSpPlayerID me);
    int LeaveRoom(NSpPlayerID me);

  private:
    NetSprocket& net_;
    std::array<LobbyRoom, kLobbyRoomCount> rooms_{};
    std::atomic<std::int16_t> current_{-1};
    std::atomic<NSpGameReference> game_{nullptr};
};

}  // namespace pallow
