#pragma once
// Who may send each lobby code, in one table. NetSprocket's host relays any message of a player to
// any player, so without this table another player could pose as the server: a forged "new server
// address" would send the next logon's password to the forger. What the server sends counts only
// when it comes from the server (player 1); what players send to each other counts only from a
// player (and a hosted game only from the host it names); what clients send to the server is never
// taken by a client.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "lobby/wire/LobbyMessageLayout.h"
#include "platform/NetSprocket.h"

namespace pallow {

enum class LobbySenders : std::uint8_t {
    Nobody,           // never taken on this side (unused codes, or meant for the other side)
    Server,           // only from the lobby server, player 1
    Players,          // only from a player (ids above the server's)
    ServerOrCaptain,  // from the server or a player of the captains' group
    Anyone,           // from the server or a player
    HostItNames,      // only from the player whose id the hosted-game record names as its host
};

struct LobbyCodeRule {
    std::int32_t code;
    std::string_view name;  // for logs; empty for an unused code
    LobbySenders toClient;  // who may send it to a client (relayed through the server or not)
    LobbySenders toServer;  // who may send it to the server itself (addressed kHostOnlyId)
};

constexpr std::size_t kLobbyCodeCount = kLastLobbyMessage - kFirstLobbyMessage + 1;
// One rule per code, 512..574 in order.
extern const std::array<LobbyCodeRule, kLobbyCodeCount> kLobbyCodeRules;

// The rule of a code; a code outside 512..574 gets an unnamed rule of Nobody on both sides.
const LobbyCodeRule& LobbyCodeRuleOf(std::int32_t code);

// Whether the sender is in the captains' group; asked only for a ghost check from a player.
using CaptainTest = std::function<bool(NSpPlayerID)>;

// Whether a client takes this lobby message from this sender; the server asks the same before it
// relays a player's message. The message is needed for a hosted game (its host id; one too short
// to tell is refused).
bool IsAllowedLobbySender(std::int32_t code, std::span<const std::uint8_t> message,
                          NSpPlayerID sender, const CaptainTest& isCaptain);

// Whether the server takes a message addressed to itself from this sender.
bool IsAllowedAtLobbyServer(std::int32_t code, NSpPlayerID sender);

}  // namespace pallow
