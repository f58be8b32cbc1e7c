// The host side of a NetSprocket game: the protocols it is hosted on, letting strangers in and
// approving or refusing their joins, relaying the joiners' messages, and the groups the host makes.
#include <arpa/inet.h>

#include <algorithm>

#include "platform/netsprocket/NetSprocketImpl.h"

namespace pallow {

using namespace netsprocket;

namespace {

// The password reason goes out through HoldRefusal, after a delay; the other three go through Deny
// at once.
constexpr std::string_view kInvalidPasswordReason = "Invalid Password";
constexpr std::string_view kGameFullReason = "Game is Full";
constexpr std::string_view kWrongVersionReason = "Incompatible network version";
constexpr std::string_view kNameRequiredReason = "A player name is required";

}  // namespace

// The new list belongs to the caller, who ends it with NSpProtocolList_Dispose. A null `protocol`
// is no error: it gives an empty list, to be filled by NSpProtocolList_Append before NSpGame_Host
// will take it.
OSStatus NSpProtocolList_New(NSpProtocolReference protocol, NSpProtocolListReference* outList) {
    if (outList == nullptr) return kNSpInvalidParameterErr;
    auto list = std::make_unique<NSpProtocolList>();
    if (protocol != nullptr) list->protocols.emplace_back(protocol);
    *outList = list.release();
    return 0;
}

// Only the port is used; the two other numbers are ignored.
NSpProtocolReference NSpProtocol_CreateIP(std::uint16_t port, std::uint32_t, std::uint32_t) {
    auto protocol = std::make_unique<NSpProtocol>();
    protocol->port = port;
    return protocol.release();
}

void NSpProtocol_Dispose(NSpProtocolReference protocol) { delete protocol; }

OSStatus NSpProtocolList_Append(NSpProtocolListReference list, NSpProtocolReference protocol) {
    if (list == nullptr) return kNSpInvalidProtocolListErr;
    if (protocol == nullptr) return kNSpInvalidProtocolRefErr;
    list->protocols.emplace_back(protocol);
    return 0;
}

void NSpProtocolList_Dispose(NSpProtocolListReference list) { delete list; }

OSStatus SetProtocolBindAddress(NSpProtocolReference protocol, const char* address) {
    if (protocol == nullptr) return kNSpInvalidProtocolRefErr;
    if (address == nullptr || *address == '\0') {
        protocol->bindAddress.clear();
        return 0;
    }
    std::array<std::uint8_t, 16> numeric{};
    if (::inet_pton(AF_INET, address, numeric.data()) != 1 &&
        ::inet_pton(AF_INET6, address, numeric.data()) != 1) {
        return kNSpInvalidAddressErr;
    }
    protocol->bindAddress = address;
    return 0;
}

// Sets up the game in full before anyone else can see it: the lock is held briefly to take the
// credentials, released while a certificate is made and the listening starts, then held again to
// register the game, post the host's own join and start the traffic. A failure before registering
// leaves no game behind, and `*outGame` is null once the first check has passed.
OSStatus NetSprocket::NSpGame_Host(NSpGameReference* outGame, NSpProtocolListReference protocols,
                                   std::uint32_t maxPlayers, std::span<const std::uint8_t> gameName,
                                   std::span<const std::uint8_t> password,
                                   std::span<const std::uint8_t> playerName,
                                   NSpPlayerType playerType, NSpTopology topology, NSpFlags) {
    if (outGame == nullptr || maxPlayers == 0 || maxPlayers > kMaxPlayersPerGame)
        return kNSpInvalidParameterErr;
    *outGame = nullptr;
    std::shared_ptr<TlsCredentials> credentials;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->initialized) return kNSpNotInitializedErr;
        // A shared pointer is copied, so SetHostCertificate may replace the stored one while this
        // call goes on with its own.
        credentials = impl_->hostCredentials;
    }
    if (protocols == nullptr || protocols->protocols.empty()) return kNSpInvalidProtocolListErr;
    if (topology != kNSpClientServer) return kNSpTopologyNotSupportedErr;
    const std::string name = PStrString(playerName, kMaxNameLength);
    if (name.empty()) return kNSpNameRequiredErr;
    // With no certificate set, each hosted game gets a self-signed one of its own.
    if (!credentials) credentials = TlsCredentials::MakeSelfSigned();
    if (!credentials) return kNSpHostFailedErr;

    auto game = std::make_shared<NSpGame>();
    game->host = true;
    game->maxPlayers = maxPlayers;
    game->topology = topology;
    game->name = PStrString(gameName, kMaxNameLength);
    game->password = PStrString(password, kMaxNameLength);
    game->myId = kNSpHostID;
    game->myType = playerType;
    game->myName = name;
    // The host is in `players` but not in `peers`. It therefore takes one of the places: with
    // maxPlayers 4, three joiners fit.
    game->players[kNSpHostID] = PlayerRecord{kNSpHostID, playerType, name};
    // Only the first protocol of the list is listened on.
    if (const OSStatus status = impl_->Listen(game, *protocols->protocols.front(), credentials))
        return status;

    std::lock_guard lock(impl_->mutex);
    impl_->AddGame(game);
    Batch local;
    // Posted before the I/O starts, so that the host's own join comes ahead of those of its
    // joiners.
    local.push_back(impl_->session.PlayerJoinedMessage(*game, game->players[kNSpHostID]));
    impl_->PostLocal(game, std::move(local));
    impl_->StartHostIo(game);
    *outGame = game.get();
    return 0;
}

namespace netsprocket {

// Takes in a new connection as a stranger, one that has not yet joined, unless the game is
// disposed or there are too many strangers in all or from one address. A refused link is marked
// ended and is not put in `game.links`.
bool Session::Admit(NSpGame& game, const LinkPtr& link) {
    const Clock::time_point now = env_.Now();
    link->opened = link->lastReceived = link->lastSent = now;
    // Looked up with find, since operator[] would leave an entry behind for an address that is
    // then refused.
    auto from = game.unjoinedByAddress.find(link->peer.address);
    const std::size_t fromAddress = from == game.unjoinedByAddress.end() ? 0 : from->second;
    if (game.disposed || game.unjoined >= kMaxUnjoinedConnections ||
        fromAddress >= kMaxUnjoinedPerAddress) {
        ++counters.strangersRefused;
        link->ended = true;
        return false;
    }
    link->groupRequestsCounted = now;
    // The flag goes with the two counts raised below. LeaveUnjoined must be called when the link
    // stops being a stranger, as Hello does on approval, or its place would stay taken.
    link->unjoined = true;
    ++game.unjoined;
    ++game.unjoinedByAddress[link->peer.address];
    game.links.insert(link);
    return true;
}

// Works out who gets a message: `local` for the host itself, `peers` for the joiners. The tests
// run in order: everybody, the host, a single player (above zero), and what is left is taken as a
// group. With joiners 2, 3 and 4, a message from 3 to everybody gives peers 2 and 4 and the host.
// False, with `error` set, means that the player or group does not exist.
bool Session::Route(NSpGame& game, NSpPlayerID sender, NSpPlayerID to, bool& local,
                    std::vector<LinkPtr>& peers, OSStatus& error) {
    local = false;
    if (to == kNSpAllPlayers) {
        // The host's own broadcast does not come back to it here; HostSend adds that copy when
        // kNSpSendFlag_SelfSend asks for it.
        local = sender != game.myId;
        for (const auto& [id, peer] : game.peers) {
            if (id != sender) peers.push_back(peer);
        }
        return true;
    }
    if (to == kNSpHostID || to == kNSpHostOnly) {
        local = true;
        return true;
    }
    if (to > 0) {
        auto it = game.peers.find(to);
        if (it == game.peers.end()) {
            error = kNSpInvalidPlayerIDErr;
            return false;
        }
        peers.push_back(it->second);
        return true;
    }
    const GroupRecord* group = game.FindGroup(to);
    if (group == nullptr) {
        error = kNSpInvalidGroupIDErr;
        return false;
    }
    // The sender is left out, and a member with no entry in `peers` is passed over without an
    // error.
    for (NSpPlayerID member : group->members) {
        if (member == sender) continue;
        if (member == game.myId) {
            local = true;
        } else if (auto it = game.peers.find(member); it != game.peers.end()) {
            peers.push_back(it->second);
        }
    }
    return true;
}

void Session::Relay(NSpGame& game, const std::vector<LinkPtr>& peers, const Frame& frame,
                    bool mayLoseCopies) {
    // Encoded once, as the same bytes go to each peer.
    const std::vector<std::uint8_t> bytes = EncodeFrame(frame);
    for (const LinkPtr& peer : peers) {
        if (peer->ended || env_.Write(*peer, bytes)) continue;
        // A peer whose write fails loses just this copy when the message may be lost. Otherwise
        // the peer itself is given up, since it would go on with a gap in what it was told.
        if (mayLoseCopies) {
            ++counters.copiesLost;
        } else {
            Doom(game, peer, DropCause::SlowReader);
        }
    }
}

void Session::TellJoined(NSpGame& game, const Frame& frame) {
    // The links are copied out first, so Relay does not walk `game.peers` itself while it may be
    // dooming some of them.
    std::vector<LinkPtr> peers;
    for (const auto& [id, peer] : game.peers) peers.push_back(peer);
    Relay(game, peers, frame, false);
}

// The one place here where a group's membership changes. It tells the joiners and the host only of
// a real change: adding a member twice, or removing one who is not in the group, returns false
// with nothing sent.
bool Session::ApplyMembership(NSpGame& game, GroupRecord& group, NSpPlayerID player, bool add,
                              Batch& local) {
    const bool member =
        std::find(group.members.begin(), group.members.end(), player) != group.members.end();
    if (member == add) return false;
    if (add) {
        group.members.push_back(player);
    } else {
        std::erase(group.members, player);
    }
    // Copied before anything is sent, so that `group` is not read again afterwards.
    const NSpGroupID id = group.id;
    TellJoined(game, add ? Frame(PlayerAddedToGroupFrame{false, id, player})
                         : Frame(PlayerRemovedFromGroupFrame{id, player}));
    local.push_back(GroupEventMessage(game, add, id, player));
    return true;
}

// Handles one frame from a joiner. A playerId of 0 marks a stranger, who may send only keep-alives
// and one Hello; a player may send messages and group requests.
Outcome Session::HostFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local) {
    if (std::holds_alternative<KeepAliveFrame>(frame)) return Outcome::Handled;
    if (link->playerId == 0) {
        // A stranger says Hello once; while its refusal waits it has nothing more to say.
        const HelloFrame* hello = std::get_if<HelloFrame>(&frame);
        if (hello == nullptr || link->decided) return Outcome::Refuse;
        return Hello(game, link, *hello, local);
    }
    if (auto* message = std::get_if<MessageFrame>(&frame)) {
        // Nobody speaks as another player, and system messages come only from the layer itself.
        if (message->from != link->playerId || message->what < 0) return Outcome::Refuse;
        bool toHost = false;
        std::vector<LinkPtr> peers;
        OSStatus ignored = 0;
        if (!Route(game, link->playerId, message->to, toHost, peers, ignored))
            return Outcome::Handled;  // the recipient has gone
        if (toHost)
            local.push_back(
                MakeMessage(game, message->what, link->playerId, message->to, message->body));
        if (!peers.empty()) {
            // Cleared before the copies go out, as it concerns only the sender. The registered
            // flag, read next, decides whether a copy may be lost.
            message->flags &= ~kNSpSendFlag_SelfSend;
            Relay(game, peers, *message, (message->flags & kNSpSendFlag_Registered) == 0);
        }
        return Outcome::Handled;
    }
    if (auto* request = std::get_if<GroupRequestFrame>(&frame))
        return GroupRequest(game, link, *request, local);
    return Outcome::Refuse;
}

// Decides on a join and, when it is approved, brings the joiner up to date. A wrong version, a
// missing name or a full game is answered at once and ends the link; a refusal by the handler or
// the password is held back and leaves the link open meanwhile.
Outcome Session::Hello(NSpGame& game, const LinkPtr& link, const HelloFrame& hello, Batch& local) {
    if (hello.version != kFrameProtocolVersion) {
        Deny(game, link, kWrongVersionReason, local);
        return Outcome::Ended;
    }
    // A join without a name is refused here as it is refused at the joiner.
    if (hello.name.empty()) {
        Deny(game, link, kNameRequiredReason, local);
        return Outcome::Ended;
    }
    NSpJoinRequestMessage request;
    request.name = MakeStr31(hello.name);
    request.password = MakeStr31(hello.password);
    request.theType = hello.type;
    request.customData = hello.customData;
    Str255 reason{};
    const std::optional<bool> asked = env_.AskJoinHandler(game, request, reason);
    // The game or the link may have ended while the handler ran, so both are looked at again
    // before they are used.
    if (game.disposed || link->ended) return Outcome::Ended;
    bool approve = false;
    // A handler's answer stands alone: the game's password is compared only when there was no
    // answer. A handler that refuses supplies its own reason.
    if (asked) {
        approve = *asked;
    } else {
        approve = PasswordsMatchNoCase(request.password, MakeStr31(game.password));
        if (!approve) reason = MakeStr255(kInvalidPasswordReason);
    }
    if (!approve) {
        HoldRefusal(game, link, PStrText(reason));
        return Outcome::Handled;
    }
    // Counted after the handler has run, so the number is current. It also means that only a
    // joiner who was otherwise approved learns that the game is full.
    if (game.players.size() >= game.maxPlayers) {
        Deny(game, link, kGameFullReason, local);
        return Outcome::Ended;
    }
    // An approval clears the record of refusals for the address, so a later wrong password counts
    // from one again.
    game.refusals.erase(link->peer.address);
    LeaveUnjoined(game, *link);
    link->decided = true;
    // The number is used up even if the join fails below, so the next joiner gets a different one.
    const NSpPlayerID id = game.nextPlayerId++;
    link->playerId = id;
    const PlayerRecord joined = game.players[id] = PlayerRecord{id, hello.type, hello.name};
    // The game as it stands, then the approval; a joiner that cannot take that much is let go.
    bool fits =
        env_.Write(*link, EncodeFrame(WelcomeFrame{id, game.maxPlayers, game.topology, game.name}));
    // These frames carry true, for what was there already, and the news sent by TellJoined carries
    // false. The joiner's own entry is skipped here; it arrives with the news, once the link is in
    // `peers`. After one failed write `fits` stays false and nothing more is written.
    for (const auto& [otherId, player] : game.players) {
        if (fits && otherId != id)
            fits = env_.Write(
                *link, EncodeFrame(PlayerJoinedFrame{true, otherId, player.type, player.name}));
    }
    for (const GroupRecord& group : game.groups) {
        fits = fits && env_.Write(*link, EncodeFrame(GroupCreatedFrame{group.id}));
        for (NSpPlayerID member : group.members) {
            fits = fits &&
                   env_.Write(*link, EncodeFrame(PlayerAddedToGroupFrame{true, group.id, member}));
        }
    }
    fits = fits && env_.Write(*link, EncodeFrame(ApprovedFrame{}));
    if (!fits) {
        // Undoes the join. The link is not in `peers` yet and nobody has been told of the player,
        // so there is nothing to take back from the others.
        game.players.erase(id);
        link->playerId = 0;
        Doom(game, link, DropCause::SlowReader);
        return Outcome::Ended;
    }
    // Added only after the whole picture has been written; otherwise news for the others could
    // reach this joiner ahead of its approval.
    game.peers[id] = link;
    TellJoined(game, PlayerJoinedFrame{false, id, joined.type, joined.name});
    local.push_back(PlayerJoinedMessage(game, joined));
    return Outcome::Handled;
}

// Notes a refusal against the address and sets when the link is to be told, without writing
// anything. The link still counts as a stranger while it waits, and so keeps its place among the
// limits in Admit.
void Session::HoldRefusal(NSpGame& game, const LinkPtr& link, std::string_view reason) {
    const Clock::time_point now = env_.Now();
    auto it = game.refusals.find(link->peer.address);
    if (it == game.refusals.end()) {
        // The table has a fixed limit. When it is full, the address whose latest refusal is oldest
        // makes room for the new one.
        if (game.refusals.size() >= kMaxRefusalRecords) {
            game.refusals.erase(std::min_element(
                game.refusals.begin(), game.refusals.end(),
                [](const auto& a, const auto& b) { return a.second.last < b.second.last; }));
        }
        it = game.refusals.emplace(link->peer.address, RefusalRecord{}).first;
    }
    RefusalRecord& record = it->second;
    ++record.count;
    record.last = now;
    // Taken after the count is raised, so a first refusal asks for the delay of 1, not of 0.
    const std::chrono::milliseconds delay = RefusalDelay(record.count);
    ++counters.joinsRefused;
    counters.lastRefusalDelay = delay;
    link->decided = true;
    link->refusalDue = now + delay;
    // Copied, as the caller's text lives in a local buffer of Hello and the link needs it later.
    link->refusalReason = std::string(reason.substr(0, kMaxReasonLength));
}

void Session::Deny(NSpGame& game, const LinkPtr& link, std::string_view reason, Batch& local) {
    link->decided = true;
    // Clears a refusal that may be waiting, so that it does not fall due as well.
    link->refusalDue.reset();
    // The result is ignored: the link ends next whether or not the reason could be written.
    env_.Write(*link, EncodeFrame(DeniedFrame{std::string(reason)}));
    End(game, link, DropCause::Refused, true, local);
}

// Lets a joiner enter or leave a group by itself. The checks run from cheap to costly, with the
// host's policy last. A refusal echoes the request back, so the joiner can tell which one failed,
// and the link stays open.
Outcome Session::GroupRequest(NSpGame& game, const LinkPtr& link, const GroupRequestFrame& request,
                              Batch& local) {
    auto refuse = [&] {
        ++counters.groupRequestsRefused;
        WriteOrDoom(game, link,
                    GroupRequestRefusedFrame{request.add, request.group, request.player});
        return Outcome::Handled;
    };
    // A joiner may move only itself, and only so often.
    const Clock::time_point now = env_.Now();
    const double elapsed = std::chrono::duration<double>(now - link->groupRequestsCounted).count();
    link->groupRequestsCounted = now;
    // Tokens grow with the time passed, up to two seconds' worth. If the rate were 5 a second, at
    // most 10 could be saved up, and an empty store would allow one request again after 0.2
    // seconds. A request that fails a later check has still used its token.
    link->groupRequestTokens = std::min(
        2 * kGroupRequestsPerSecond, link->groupRequestTokens + elapsed * kGroupRequestsPerSecond);
    if (link->groupRequestTokens < 1.0) return refuse();
    link->groupRequestTokens -= 1.0;
    if (request.player != link->playerId) return refuse();
    GroupRecord* group = game.FindGroup(request.group);
    if (group == nullptr) return refuse();
    const bool member = std::find(group->members.begin(), group->members.end(), request.player) !=
                        group->members.end();
    if (member == request.add) return Outcome::Handled;  // nothing to change
    const bool allowed = env_.AskGroupPolicy(game, request.player, request.group, request.add);
    if (game.disposed || link->ended) return Outcome::Ended;
    // Found again because `groups` may have changed meanwhile, leaving the old pointer dangling.
    // ApplyMembership checks the membership afresh for the same reason.
    group = game.FindGroup(request.group);  // the policy ran without the lock
    if (!allowed || group == nullptr) return refuse();
    ApplyMembership(game, *group, request.player, request.add, local);
    return Outcome::Handled;
}

// Sends a message from the host. Route fails before anything has been written, so an error means
// that nobody got it.
OSStatus Session::HostSend(NSpGame& game, const NSpMessageHeader& header,
                           std::span<const std::uint8_t> body, NSpFlags flags, Batch& local) {
    bool toSelf = false;
    std::vector<LinkPtr> peers;
    OSStatus error = 0;
    if (!Route(game, game.myId, header.to, toSelf, peers, error)) return error;
    if (!peers.empty()) {
        Relay(game, peers,
              MessageFrame{header.what,
                           game.myId,
                           header.to,
                           flags & ~kNSpSendFlag_SelfSend,
                           {body.begin(), body.end()}},
              (flags & kNSpSendFlag_Registered) == 0);
    }
    // One condition for both reasons, so a message addressed to the host with the self-send flag
    // set still arrives once.
    if (toSelf || (flags & kNSpSendFlag_SelfSend) != 0)
        local.push_back(MakeMessage(game, header.what, game.myId, header.to, body));
    Settle(game, local);
    return 0;
}

// Makes an empty group and announces it. `*group` is read as well as written: 0 asks for a free
// number, another value asks for that very number. It is changed only on success.
OSStatus Session::NewGroup(NSpGame& game, NSpGroupID* group, Batch& local) {
    if (game.groups.size() >= kMaxGroupsPerGame) return kNSpCreateGroupFailedErr;
    NSpGroupID id = *group;
    // Numbers are given out downwards, passing over those the host chose itself: if -5 is next but
    // taken, the group gets -6 and the search goes on from -7. A chosen number must lie below
    // kNSpHostOnly, because Route reads the others as players or the host.
    if (id == 0) {
        while (game.FindGroup(game.nextGroupId) != nullptr) --game.nextGroupId;
        id = game.nextGroupId--;
    } else if (id >= kNSpHostOnly || game.FindGroup(id) != nullptr) {
        return kNSpCreateGroupFailedErr;
    }
    game.groups.push_back(GroupRecord{id, {}});
    TellJoined(game, GroupCreatedFrame{id});
    Settle(game, local);
    *group = id;
    return 0;
}

OSStatus Session::DisposeGroup(NSpGame& game, NSpGroupID group, Batch& local) {
    if (game.FindGroup(group) == nullptr) return kNSpInvalidGroupIDErr;
    // The members get no separate notice of removal; the one frame about the group stands for them
    // all.
    std::erase_if(game.groups, [group](const GroupRecord& g) { return g.id == group; });
    TellJoined(game, GroupDeletedFrame{group});
    Settle(game, local);
    return 0;
}

OSStatus Session::HostChangeGroup(NSpGame& game, NSpGroupID groupId, NSpPlayerID player, bool add,
                                  Batch& local) {
    GroupRecord* group = game.FindGroup(groupId);
    if (group == nullptr) return kNSpInvalidGroupIDErr;
    // Checked in `players`, not `peers`, so the host can be a member too. The group policy is not
    // asked, as it governs only the joiners' requests.
    if (!game.players.contains(player)) return kNSpInvalidPlayerIDErr;
    ApplyMembership(game, *group, player, add, local);
    Settle(game, local);
    return 0;
}

OSStatus Session::DropPlayer(NSpGame& game, NSpPlayerID player, bool withNotice, Batch& local) {
    // The host is not in `peers`, so it can't drop itself this way.
    auto it = game.peers.find(player);
    if (it == game.peers.end()) return kNSpInvalidPlayerIDErr;
    // A copy keeps the link alive even if End takes it out of `peers`, where `it` points.
    const LinkPtr link = it->second;
    if (withNotice) env_.Write(*link, EncodeFrame(TerminateFrame{}));
    End(game, link, DropCause::Removed, withNotice, local);
    Settle(game, local);
    return 0;
}

}  // namespace netsprocket

// Like the two calls after it, this finds the game and runs the session's work under one lock,
// then posts the gathered local messages before letting go, so their order matches that of the
// changes. Only the host makes groups; a joiner's game gets an error.
OSStatus NetSprocket::NSpGroup_New(NSpGameReference reference, NSpGroupID* group) {
    if (group == nullptr) return kNSpInvalidParameterErr;
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host) return kNSpCreateGroupFailedErr;
    Batch local;
    const OSStatus status = impl_->session.NewGroup(*game, group, local);
    impl_->PostLocal(game, std::move(local));
    return status;
}

OSStatus NetSprocket::NSpGroup_Dispose(NSpGameReference reference, NSpGroupID group) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host) return kNSpInvalidGroupIDErr;
    Batch local;
    const OSStatus status = impl_->session.DisposeGroup(*game, group, local);
    impl_->PostLocal(game, std::move(local));
    return status;
}

OSStatus NetSprocket::DropPlayer(NSpGameReference reference, NSpPlayerID player, bool withNotice) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host) return kNSpInvalidPlayerIDErr;
    Batch local;
    const OSStatus status = impl_->session.DropPlayer(*game, player, withNotice, local);
    impl_->PostLocal(game, std::move(local));
    return status;
}

// Sets the certificate for games hosted from now on; a game already being hosted keeps the
// credentials it took. Two empty texts go back to self-signed ones. The texts are parsed before
// the lock is taken, and if that fails the earlier setting stays.
OSStatus NetSprocket::SetHostCertificate(std::string_view certificatePem,
                                         std::string_view privateKeyPem) {
    std::shared_ptr<TlsCredentials> credentials;
    if (!certificatePem.empty() || !privateKeyPem.empty()) {
        credentials = TlsCredentials::FromPem(certificatePem, privateKeyPem);
        if (!credentials) return kNSpInvalidParameterErr;
    }
    std::lock_guard lock(impl_->mutex);
    impl_->hostCredentials = std::move(credentials);
    return 0;
}

OSStatus NetSprocket::GetHostCertificate(NSpGameReference reference, PeerCertificate* certificate) {
    if (certificate == nullptr) return kNSpInvalidParameterErr;
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host || !game->credentials) return kNSpInvalidParameterErr;
    *certificate = game->credentials->Certificate();
    return 0;
}

OSStatus NetSprocket::InstallGroupRequestPolicy(GroupRequestPolicyProcPtr policy, void* context) {
    // The function and its context change under one lock, so that a reader holding it can't see
    // one without the other.
    std::lock_guard lock(impl_->mutex);
    impl_->groupPolicy = policy;
    impl_->groupPolicyContext = context;
    return 0;
}

std::uint16_t NetSprocket::HostPort(NSpGameReference reference) const {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    // Zero means that the reference is unknown or that the game was joined, not hosted.
    return game && game->host ? game->port : 0;
}

}  // namespace pallow
