// The joiner side of a NetSprocket game: the host's address, connecting and asking to join, and
// following the game as the host tells of it, within bounds.
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>

#include "platform/netsprocket/NetSprocketImpl.h"
#include "platform/netsprocket/SystemMessages.h"

namespace pallow {

using namespace netsprocket;

// Resolves the host once, blocking, and keeps the numeric addresses in order for Connect to try.
// The caller owns the result and frees it with NSpReleaseAddressReference; null means bad input or
// nothing found.
NSpAddressReference NSpCreateIPAddressReference(const char* address, const char* port) {
    if (address == nullptr || port == nullptr || *address == '\0') return nullptr;
    const std::string portText(port);
    // Digits only, since stoul would also take a sign or leading spaces, and at most five, so it
    // cannot overflow. "70000" passes here and fails the range test below; "00080" gives port 80.
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return nullptr;
    }
    const unsigned long portNumber = std::stoul(portText);
    if (portNumber == 0 || portNumber > 65535) return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list each address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address, portText.c_str(), &hints, &found) != 0) return nullptr;
    auto reference = std::make_unique<NSpAddress>();
    reference->port = static_cast<std::uint16_t>(portNumber);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        std::array<char, NI_MAXHOST> text{};
        // Stored as numeric text, so joining needs no second lookup. An address listed twice is
        // kept once, at its first place, rather than tried twice.
        if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text.data(), text.size(), nullptr, 0,
                          NI_NUMERICHOST) == 0 &&
            std::find(reference->addresses.begin(), reference->addresses.end(), text.data()) ==
                reference->addresses.end()) {
            reference->addresses.emplace_back(text.data());
        }
    }
    ::freeaddrinfo(found);
    if (reference->addresses.empty()) return nullptr;
    return reference.release();
}

// Null is allowed. A join reads the reference only during its call, so it may be released once
// NSpGame_Join has returned.
void NSpReleaseAddressReference(NSpAddressReference address) { delete address; }

// The check runs on the thread that calls NSpGame_Join, after the TLS handshake and without the
// instance's lock.
void SetCertificateCheck(NSpAddressReference address, CertificateCheck check) {
    if (address != nullptr) address->check = std::move(check);
}

// Blocks until the connection stands or the time-out passes. A return of 0 means the game exists
// and is asking to join, not that the host agreed: that comes later as a kNSpJoinApproved or
// kNSpJoinDenied message.
OSStatus NetSprocket::NSpGame_Join(NSpGameReference* outGame, NSpAddressReference address,
                                   std::span<const std::uint8_t> name,
                                   std::span<const std::uint8_t> password, NSpPlayerType playerType,
                                   std::span<const std::uint8_t> customData, NSpFlags) {
    if (outGame == nullptr) return kNSpInvalidParameterErr;
    *outGame = nullptr;
    std::chrono::seconds timeout;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->initialized) return kNSpNotInitializedErr;
        // Copied under the lock, which must be free again while Connect waits for the I/O thread.
        timeout = std::chrono::seconds(impl_->connectTimeoutSeconds);
    }
    // Connect waits for handlers that run on the I/O thread, so a join from there would wait for
    // itself.
    if (impl_->OnIoThread()) return kNSpCantBlockErr;
    if (address == nullptr || address->addresses.empty()) return kNSpInvalidAddressErr;
    const std::string playerName = PStrString(name, kMaxNameLength);
    if (playerName.empty()) return kNSpNameRequiredErr;
    if (customData.size() > kNSpMaxJoinDataSize) return kNSpInvalidParameterErr;

    // The connection and its TLS handshake first; the host's certificate is judged before a
    // word of the join goes out.
    PeerCertificate certificate;
    LinkPtr link = impl_->Connect(*address, timeout, certificate);
    if (!link) return kNSpConnectFailedErr;
    if (address->check && !address->check(certificate)) {
        // The connection is not in any game yet, so it has to be closed here.
        impl_->Abandon(link);
        return kNSpConnectFailedErr;
    }

    auto game = std::make_shared<NSpGame>();
    game->host = false;
    game->myType = playerType;
    game->myName = playerName;
    HelloFrame hello;
    hello.type = playerType;
    hello.name = playerName;
    hello.password = PStrString(password, kMaxNameLength);
    hello.customData.assign(customData.begin(), customData.end());

    // Held over all three calls: the I/O thread cannot handle the host's answer until the game is
    // listed, the link set and the connection attached to the game.
    std::lock_guard lock(impl_->mutex);
    impl_->AddGame(game);
    impl_->session.BeginJoin(*game, link, hello);
    impl_->StartJoinerIo(game, link);
    *outGame = game.get();
    return 0;
}

namespace netsprocket {

// All three times start now, so time spent connecting does not count against the time-outs. The
// link must be in the game before an answer can be handled.
void Session::BeginJoin(NSpGame& game, const LinkPtr& link, const HelloFrame& hello) {
    link->opened = link->lastReceived = link->lastSent = env_.Now();
    game.hostLink = link;
    env_.Write(*link, EncodeFrame(hello));
}

// True when the group is known afterwards, so a repeated creation does no harm. False, for an id
// outside the group range or a full table, makes the callers refuse the frame.
bool Session::NoteGroup(NSpGame& game, NSpGroupID id) {
    if (id >= kNSpHostOnly) return false;
    if (game.FindGroup(id) != nullptr) return true;
    if (game.groups.size() >= kMaxGroupsPerGame) return false;
    game.groups.push_back(GroupRecord{id, {}});
    return true;
}

// Say this joiner is 5 and highestId is 3. In the snapshot 4 passes, while 3 and 5 are refused.
// Once approved, 5 passes as its own arrival, and the next must be 6 or more.
bool Session::NotePlayer(NSpGame& game, const PlayerJoinedFrame& player, bool snapshot) {
    // The host numbers players as they join and never again: the game as it stands comes in
    // that order below this joiner's id, and every later arrival above the last one.
    if (player.id <= game.highestId || (snapshot && player.id >= game.myId)) return false;
    const bool known = game.players.contains(player.id);  // this joiner's own arrival
    // The joiner's own record has been there since the Welcome, so its arrival adds none and
    // passes even when the game is full.
    if (!known && game.players.size() >= game.maxPlayers) return false;
    game.players[player.id] = PlayerRecord{player.id, player.type, player.name};
    game.highestId = player.id;
    return true;
}

// Follows the states in order: Pending takes a Welcome or a Denied, Snapshot builds the game
// silently, Approved follows live changes. A frame that does not fit the state is refused, so the
// host cannot skip a step; keep-alives fit every state.
Outcome Session::JoinerFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local) {
    if (std::holds_alternative<KeepAliveFrame>(frame)) return Outcome::Handled;
    switch (game.state) {
        case JoinState::Pending:
            if (auto* welcome = std::get_if<WelcomeFrame>(&frame)) {
                // These numbers bound later tables: maxPlayers limits the player list and yourId
                // limits the ids in the snapshot, so neither is taken before it is checked.
                if (welcome->yourId <= kNSpHostID || welcome->maxPlayers < 2 ||
                    welcome->maxPlayers > kMaxPlayersPerGame) {
                    return Outcome::Refuse;
                }
                game.myId = welcome->yourId;
                game.maxPlayers = welcome->maxPlayers;
                game.topology = welcome->topology;
                game.name = welcome->gameName;
                // Added now so that groups in the snapshot can name this joiner. highestId is left
                // alone, or the lower ids still to come would be refused.
                game.players[game.myId] = PlayerRecord{game.myId, game.myType, game.myName};
                game.state = JoinState::Snapshot;
                return Outcome::Handled;
            }
            if (auto* denied = std::get_if<DeniedFrame>(&frame)) {
                game.state = JoinState::Ended;
                local.push_back(
                    SystemMessage(game, kNSpJoinDenied, JoinDeniedBody(denied->reason)));
                End(game, link, DropCause::Closed, false, local);
                return Outcome::Ended;
            }
            return Outcome::Refuse;
        case JoinState::Snapshot:
            if (auto* player = std::get_if<PlayerJoinedFrame>(&frame)) {
                // Players already present must be marked silent: they give no message to the
                // program. After approval the rule turns round and a silent arrival is refused.
                return player->silent && NotePlayer(game, *player, true) ? Outcome::Handled
                                                                         : Outcome::Refuse;
            }
            if (auto* created = std::get_if<GroupCreatedFrame>(&frame))
                return NoteGroup(game, created->id) ? Outcome::Handled : Outcome::Refuse;
            if (auto* added = std::get_if<PlayerAddedToGroupFrame>(&frame)) {
                GroupRecord* group = game.FindGroup(added->group);
                // Strict here, unlike after approval: a snapshot lists groups and players before
                // memberships, so an unknown one is an error and not a race.
                if (group == nullptr || !game.players.contains(added->player))
                    return Outcome::Refuse;
                if (std::find(group->members.begin(), group->members.end(), added->player) ==
                    group->members.end()) {
                    group->members.push_back(added->player);
                }
                return Outcome::Handled;
            }
            if (std::holds_alternative<ApprovedFrame>(frame)) {
                // From now on JoinerSend and RequestGroupChange work, and frames go to
                // JoinerApprovedFrame.
                game.state = JoinState::Approved;
                local.push_back(SystemMessage(game, kNSpJoinApproved));
                return Outcome::Handled;
            }
            return Outcome::Refuse;
        case JoinState::Approved:
            return JoinerApprovedFrame(game, link, frame, local);
        case JoinState::Ended:
            return Outcome::Ended;
    }
    return Outcome::Refuse;
}

// Updates the joiner's copy of the game and adds the matching message to local. Changes that may
// cross with a leave or a deletion are ignored as Handled; frames that break the numbering or name
// an unknown sender are refused.
Outcome Session::JoinerApprovedFrame(NSpGame& game, const LinkPtr& link, Frame& frame,
                                     Batch& local) {
    if (auto* message = std::get_if<MessageFrame>(&frame)) {
        // Messages with a negative what are not accepted from the connection, and the sender must
        // be a player this joiner knows.
        if (message->what < 0 || !game.players.contains(message->from)) return Outcome::Refuse;
        local.push_back(
            MakeMessage(game, message->what, message->from, message->to, message->body));
        return Outcome::Handled;
    }
    if (auto* player = std::get_if<PlayerJoinedFrame>(&frame)) {
        if (player->silent || !NotePlayer(game, *player, false)) return Outcome::Refuse;
        local.push_back(PlayerJoinedMessage(game, game.players[player->id]));
        return Outcome::Handled;
    }
    if (auto* left = std::get_if<PlayerLeftFrame>(&frame)) {
        auto it = game.players.find(left->id);
        if (it == game.players.end() || left->id == game.myId) return Outcome::Handled;
        // A copy, since ForgetPlayer removes the record and the message is still made from it.
        const PlayerRecord record = it->second;
        game.ForgetPlayer(left->id);
        local.push_back(PlayerLeftMessage(game, record));
        return Outcome::Handled;
    }
    if (auto* created = std::get_if<GroupCreatedFrame>(&frame))
        return NoteGroup(game, created->id) ? Outcome::Handled : Outcome::Refuse;
    if (auto* deleted = std::get_if<GroupDeletedFrame>(&frame)) {
        // Deleting a group this joiner does not know changes nothing and counts as handled.
        std::erase_if(game.groups,
                      [id = deleted->id](const GroupRecord& group) { return group.id == id; });
        return Outcome::Handled;
    }
    if (auto* added = std::get_if<PlayerAddedToGroupFrame>(&frame)) {
        GroupRecord* group = game.FindGroup(added->group);
        if (group == nullptr || !game.players.contains(added->player))
            return Outcome::Handled;  // raced a leave
        if (std::find(group->members.begin(), group->members.end(), added->player) ==
            group->members.end()) {
            // Member and message go together: a repeated addition gives neither.
            group->members.push_back(added->player);
            if (!added->silent)
                local.push_back(GroupEventMessage(game, true, group->id, added->player));
        }
        return Outcome::Handled;
    }
    if (auto* removed = std::get_if<PlayerRemovedFromGroupFrame>(&frame)) {
        GroupRecord* group = game.FindGroup(removed->group);
        // A message is made only if the player really was a member.
        if (group != nullptr && std::erase(group->members, removed->player) > 0)
            local.push_back(GroupEventMessage(game, false, group->id, removed->player));
        return Outcome::Handled;
    }
    if (auto* refused = std::get_if<GroupRequestRefusedFrame>(&frame)) {
        // Only this joiner's own requests are answered here. The program gets the refusal as a
        // kNSpError message, as RequestGroupChange returned long before.
        if (refused->player != game.myId) return Outcome::Refuse;
        local.push_back(SystemMessage(game, kNSpError, ErrorBody(kNSpAddPlayerFailedErr)));
        return Outcome::Handled;
    }
    if (std::holds_alternative<TerminateFrame>(frame)) {
        // Set before End, so a later frame finds the game over.
        game.state = JoinState::Ended;
        local.push_back(SystemMessage(game, kNSpGameTerminated));
        End(game, link, DropCause::Closed, false, local);
        return Outcome::Ended;
    }
    return Outcome::Refuse;
}

// Everything for others goes through the host, even a message to one player. What this joiner
// should see itself is put in local at once and does not make the trip.
OSStatus Session::JoinerSend(NSpGame& game, const NSpMessageHeader& header,
                             std::span<const std::uint8_t> body, NSpFlags flags, Batch& local) {
    if (game.state != JoinState::Approved || !game.hostLink) return kNSpSendFailedErr;
    const NSpPlayerID to = header.to;
    // Player ids above the host's and group ids below kNSpHostOnly must be known; the ids from one
    // to the other are passed to the host without a lookup.
    if (to > kNSpHostID && to != game.myId && !game.players.contains(to))
        return kNSpInvalidPlayerIDErr;
    if (to < kNSpHostOnly && game.FindGroup(to) == nullptr) return kNSpInvalidGroupIDErr;
    if (to != game.myId &&
        !env_.Write(*game.hostLink, EncodeFrame(MessageFrame{header.what,
                                                             game.myId,
                                                             to,
                                                             flags & ~kNSpSendFlag_SelfSend,
                                                             {body.begin(), body.end()}}))) {
        return kNSpSendFailedErr;  // the host takes nothing: nothing is queued beyond the bound
    }
    // One copy even when both hold: a message to oneself with the flag set arrives once.
    if (to == game.myId || (flags & kNSpSendFlag_SelfSend) != 0)
        local.push_back(MakeMessage(game, header.what, game.myId, to, body));
    return 0;
}

// Only asks: the group here changes when the host sends the matching added or removed frame. A
// joiner can ask for itself alone, and 0 means that the request was handed over.
OSStatus Session::RequestGroupChange(NSpGame& game, NSpGroupID group, NSpPlayerID player,
                                     bool add) {
    if (player != game.myId || game.state != JoinState::Approved || !game.hostLink)
        return kNSpAddPlayerFailedErr;
    if (!env_.Write(*game.hostLink, EncodeFrame(GroupRequestFrame{add, group, player})))
        return kNSpAddPlayerFailedErr;
    return 0;
}

}  // namespace netsprocket

}  // namespace pallow
