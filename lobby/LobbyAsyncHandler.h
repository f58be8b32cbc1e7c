#pragma once
// The lobby's asynchronous handler: it sees every message the program's NetSprocket instance
// receives, on the I/O thread, before it is queued. For the lobby game it drops the keep-alive
// copies, takes the alternate-server notice and the profile replies itself, notes when the
// server's tables have come, and copies the group events of the client's room (and of the busy
// group) into the ring the main thread drains; every other message stays queued for the
// dispatcher. It opens no window, sends nothing and never waits beyond a short lock.
//
// What only the server may send is taken only from the server: a player's forged alternate-
// server notice or profile reply is dropped and counted.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "lobby/GroupEventRing.h"
#include "lobby/LobbyRoomSet.h"
#include "lobby/wire/LobbyMessages.h"
#include "platform/NetSprocket.h"

namespace pallow {

// One player's profile as the profile window shows it.
struct LobbyProfileRecord {
    std::uint32_t playerId = 0;
    // One entry per game the player has played.
    std::array<std::uint32_t, kMaxLobbyListCount> rank{};
    std::array<std::uint32_t, kMaxLobbyListCount> points{};
    std::array<std::uint32_t, kMaxLobbyListCount> wins{};
    std::array<std::uint32_t, kMaxLobbyListCount> losses{};
    std::string email;     // at most 255 characters
    std::string homePage;  // at most 255 characters
    std::string notes;     // at most 255 characters, Windows-1252
    std::string address;   // at most 15 characters
    std::uint8_t homePageSupplied = 0;
    std::uint8_t emailSupplied = 0;
    bool operator==(const LobbyProfileRecord&) const = default;
};

inline constexpr std::string_view kNotSuppliedText = "<Not supplied>";
inline constexpr std::string_view kNotForGuestText = "<Not available for Guest>";

void StoreMemberProfile(LobbyProfileRecord& record, const MemberProfileBody& body);
void StoreGuestProfile(LobbyProfileRecord& record, const GuestProfileBody& body);

// The last profile asked for and its reply, handed from the I/O thread to the main thread. A
// request clears "arrived" and names the player before it is sent, so a fast reply is kept; one
// reply is stored per request, and only a reply about the player asked for.
class LobbyProfileMailbox {
  public:
    void Request(NSpPlayerID player);
    bool OfferMember(const MemberProfileBody& body);
    bool OfferGuest(const GuestProfileBody& body);
    // No reply came in time: a reply still on its way is then ignored. False when one has
    // arrived after all.
    bool Expire();
    bool Arrived() const;
    NSpPlayerID Requested() const;
    LobbyProfileRecord Record() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    bool arrived_ = false;
    NSpPlayerID requested_ = 0;
    LobbyProfileRecord record_;
};

// What the handler shares with the lobby client.
struct LobbyAsyncContext {
    explicit LobbyAsyncContext(NetSprocket& net, const LobbyRoomSet& roomSet)
        : net(net), rooms(roomSet) {}

    NetSprocket& net;
    std::atomic<NSpGameReference> lobbyGame{nullptr};
    std::atomic<std::uint8_t> alternateServer{0};
    std::atomic<std::uint8_t> serverTables{0};
    std::atomic<std::uint8_t> waitingForRoom{0};
    std::atomic<std::uint8_t> profileWindowRequested{0};
    const LobbyRoomSet& rooms;
    GroupEventRing groupEvents;
    LobbyProfileMailbox profile;
    // Messages the handler took itself but refused: from a sender that may not send them, or not
    // fitting their form.
    std::atomic<std::uint64_t> refused{0};
    std::int32_t callerValue = 0;  // given to the set-up, not used
};

// True keeps the message queued for the main thread.
bool LobbyAsyncHandler(NSpGameReference game, NSpMessage& message, LobbyAsyncContext& context);

// Installs the handler on an instance for one context, and takes it off again. Taking it off
// waits for a call under way, so the context may go once Uninstall returns; a call that starts
// later finds no context and keeps its message.
class LobbyAsyncInstallation {
  public:
    LobbyAsyncInstallation() = default;
    ~LobbyAsyncInstallation() { Uninstall(); }
    LobbyAsyncInstallation(const LobbyAsyncInstallation&) = delete;
    LobbyAsyncInstallation& operator=(const LobbyAsyncInstallation&) = delete;

    // NetSprocket's result, or kNSpInvalidParameterErr when too many lobby clients are installed
    // at once in this process.
    OSStatus Install(NetSprocket& net, LobbyAsyncContext& context);
    void Uninstall();

    struct Slot;

  private:
    NetSprocket* net_ = nullptr;
    Slot* slot_ = nullptr;
};

}  // namespace pallow
