/*
 * Decides whether a sender may send a given message code, at a client and at the lobby server.
 * Both checks look the code up in one table that holds a rule for each direction, so a permission
 * is changed in its row and not in the functions. Most client rules need only the sender's id; a
 * hosted game also needs the message bytes and a ghost check may need the caller's captain test. A
 * code outside the table or marked unused is refused in both directions.
 */
#include "lobby/wire/LobbySenders.h"

#include "common/ByteReader.h"

namespace pallow {

namespace {

using enum LobbySenders;

// The name is carried as text beside the code and plays no part in the checks here.
constexpr LobbyCodeRule Rule(std::int32_t code, std::string_view name, LobbySenders toClient,
                             LobbySenders toServer) {
    return {code, name, toClient, toServer};
}

// An unused code still needs its row, because rows are found by position. Leaving one out would
// shift the codes after it onto the wrong rules.
constexpr LobbyCodeRule Unused(std::int32_t code) { return {code, {}, Nobody, Nobody}; }

// Stands for every code outside the table. It lives as long as the program, so a reference to it
// can be returned.
constexpr LobbyCodeRule kUnused = Unused(0);

}  // namespace

// A ghost check comes from a captain, the server sending on the captain's behalf or the captain
// directly. Player points name the player they are about by their sender, and the server can
// only send as itself, so they count only from the server and are about the receiving player (as a
// rank from the server is).
const std::array<LobbyCodeRule, kLobbyCodeCount> kLobbyCodeRules = {
    Rule(512, "kRoomChatMessage", Players, Nobody),
    Rule(513, "kHostedGameMessage", HostItNames, Nobody),
    Rule(514, "kHostedGameGoneMessage", Players, Nobody),
    Rule(515, "kKeepAliveMessage", Nobody, Players),
    Rule(516, "kPingMessage", Anyone, Nobody),
    Rule(517, "kPongMessage", Anyone, Players),
    Unused(518),
    Rule(519, "kAdminTextMessage", Server, Players),
    Unused(520),
    Unused(521),
    Unused(522),
    Unused(523),
    Unused(524),
    Rule(525, "kSignOnAcceptedMessage", Server, Nobody),
    Rule(526, "kDisconnectNoticeMessage", Server, Nobody),
    Rule(527, "kAlternateServerMessage", Server, Nobody),
    Rule(528, "kChooseNewPasswordMessage", Server, Nobody),
    Rule(529, "kNewPasswordMessage", Nobody, Players),
    Unused(530),
    Rule(531, "kPlayerPointsMessage", Server, Nobody),
    Unused(532),
    Unused(533),
    Unused(534),
    Unused(535),
    Rule(536, "kBroadcastMessage", Server, Nobody),
    Rule(537, "kDisconnectNotice2Message", Server, Nobody),
    Rule(538, "kShowBannerMessage", Server, Nobody),
    Rule(539, "kHideBannerMessage", Server, Nobody),
    Rule(540, "kApplicationListMessage", Server, Nobody),
    Rule(541, "kGhostCheckMessage", ServerOrCaptain, Nobody),
    Rule(542, "kGhostReplyMessage", Nobody, Players),
    Rule(543, "kNewServerAddressMessage", Server, Nobody),
    Rule(544, "kBannerInfoMessage", Server, Nobody),
    Unused(545),
    Unused(546),
    Rule(547, "kPlayerRankMessage", Anyone, Nobody),
    Rule(548, "kIconListMessage", Server, Nobody),
    Unused(549),
    Unused(550),
    Rule(551, "kGameNameListMessage", Server, Nobody),
    Rule(552, "kProfileRequestMessage", Nobody, Players),
    Rule(553, "kMemberProfileMessage", Server, Nobody),
    Rule(554, "kProfileEmailMessage", Nobody, Players),
    Rule(555, "kProfileWebMessage", Nobody, Players),
    Rule(556, "kProfileNotesMessage", Nobody, Players),
    Rule(557, "kGuestProfileMessage", Server, Nobody),
    Rule(558, "kPrivateChatMessage", Players, Nobody),
    Rule(559, "kKickPlayerMessage", Nobody, Players),
    Rule(560, "kBanPlayerMessage", Nobody, Players),
    Rule(561, "kPromotePlayerMessage", Nobody, Players),
    Rule(562, "kDemotePlayerMessage", Nobody, Players),
    Rule(563, "kPageMessage", Players, Nobody),
    Rule(564, "kModeratorTextMessage", Nobody, Players),
    Rule(565, "kBackupServerListMessage", Server, Nobody),
    Rule(566, "kTableStartReportMessage", Nobody, Players),
    Rule(567, "kTableResultReportMessage", Nobody, Players),
    Unused(568),
    Unused(569),
    Unused(570),
    Rule(571, "kRoomMaskMessage", Server, Nobody),
    Rule(572, "kIconRequestMessage", Nobody, Players),
    // A banner request to the server; icon data from it.
    Rule(573, "kIconDataMessage", Server, Players),
    Rule(574, "kBannerDataMessage", Server, Nobody),
};

// Code 541 is found at row 541 - 512 = 29. The range test must come first, since a lower code
// would give a negative index. For a code out of range the returned rule carries code 0, not the
// code asked for.
const LobbyCodeRule& LobbyCodeRuleOf(std::int32_t code) {
    if (code < kFirstLobbyMessage || code > kLastLobbyMessage) return kUnused;
    return kLobbyCodeRules[static_cast<std::size_t>(code - kFirstLobbyMessage)];
}

namespace {

// The server and the players are told apart by id alone: the server has the host id and players
// have higher ones. An id below the host's is neither, so it is refused even where the rule is
// Anyone.
bool IsServer(NSpPlayerID sender) { return sender == kNSpHostID; }
bool IsPlayer(NSpPlayerID sender) { return sender > kNSpHostID; }

// The host id a hosted-game message names.
bool NamesItsSender(std::span<const std::uint8_t> message, NSpPlayerID sender) {
    // Reads only the host id, straight from its place in the record, because the sender is judged
    // before the body is decoded. A message too short to hold the id names nobody and is refused.
    ByteReader r(message, lobby::kHostedGame + lobby::kRecordHostId);
    const NSpPlayerID hostId = r.I32BE();
    return r.ok() && hostId == sender;
}

}  // namespace

// The message is looked at only for HostItNames; the other rules depend on the sender and, for
// ServerOrCaptain, on the captain test.
bool IsAllowedLobbySender(std::int32_t code, std::span<const std::uint8_t> message,
                          NSpPlayerID sender, const CaptainTest& isCaptain) {
    switch (LobbyCodeRuleOf(code).toClient) {
        case Nobody:
            return false;
        case Server:
            return IsServer(sender);
        case Players:
            return IsPlayer(sender);
        case ServerOrCaptain:
            // The captain test is checked for being set before it is called. Without one, only the
            // server passes.
            return IsServer(sender) || (IsPlayer(sender) && isCaptain && isCaptain(sender));
        case Anyone:
            return IsServer(sender) || IsPlayer(sender);
        case HostItNames:
            // A player can announce a game only under their own id: if player 7 sends a record
            // with host id 9, it is refused.
            return IsPlayer(sender) && NamesItsSender(message, sender);
    }
    // Reached only if a rule holds a value that has no case above; such a message is refused.
    return false;
}

// Players is the only rule that lets a message in here, so another value in the toServer column
// would refuse it. The server's own id does not pass either.
bool IsAllowedAtLobbyServer(std::int32_t code, NSpPlayerID sender) {
    return LobbyCodeRuleOf(code).toServer == Players && IsPlayer(sender);
}

}  // namespace pallow
