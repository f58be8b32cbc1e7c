// The host side of a NetSprocket game: the protocols it is hosted on, accepting joiners and
// approving or refusing them, relaying their messages, and the groups the host makes.
#include <algorithm>

#include "platform/netsprocket/NetSprocketImpl.h"

namespace pallow {

using namespace netsprocket;

namespace {

constexpr std::string_view kInvalidPasswordReason = "Invalid Password";
constexpr std::string_view kGameFullReason = "Game is Full";
constexpr std::string_view kWrongVersionReason = "Incompatible network version";

}  // namespace

OSStatus NSpProtocolList_New(NSpProtocolReference protocol, NSpProtocolListReference* outList) {
    if (outList == nullptr) return kNSpInvalidParameterErr;
    auto list = std::make_unique<NSpProtocolList>();
    if (protocol != nullptr) list->protocols.emplace_back(protocol);
    *outList = list.release();
    return 0;
}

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

OSStatus NetSprocket::NSpGame_Host(NSpGameReference* outGame, NSpProtocolListReference protocols,
                                   std::uint32_t maxPlayers, std::span<const std::uint8_t> gameName,
                                   std::span<const std::uint8_t> password,
                                   std::span<const std::uint8_t> playerName,
                                   NSpPlayerType playerType, NSpTopology topology, NSpFlags) {
    if (outGame == nullptr || maxPlayers == 0) return kNSpInvalidParameterErr;
    *outGame = nullptr;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->initialized) return kNSpNotInitializedErr;
    }
    if (protocols == nullptr || protocols->protocols.empty()) return kNSpInvalidProtocolListErr;
    if (topology != kNSpClientServer) return kNSpTopologyNotSupportedErr;
    const std::string name = PStrString(playerName, kMaxNameLength);
    if (name.empty()) return kNSpNameRequiredErr;

    auto acceptor = std::make_unique<tcp::acceptor>(impl_->io);
    std::error_code error;
    acceptor->open(tcp::v4(), error);
    if (!error) acceptor->set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor->bind(tcp::endpoint(tcp::v4(), protocols->protocols.front()->port), error);
    if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return error == asio::error::address_in_use ? kNSpAddressInUseErr : kNSpHostFailedErr;

    auto game = std::make_shared<NSpGame>();
    game->host = true;
    game->maxPlayers = maxPlayers;
    game->topology = topology;
    game->name = PStrString(gameName, kMaxNameLength);
    game->password = PStrString(password, kMaxNameLength);
    game->myId = kNSpHostID;
    game->myType = playerType;
    game->myName = name;
    game->players[kNSpHostID] = PlayerRecord{kNSpHostID, playerType, name};
    game->port = acceptor->local_endpoint(error).port();
    game->acceptor = std::move(acceptor);

    std::lock_guard lock(impl_->mutex);
    impl_->AddGame(game);
    impl_->PostLocal(game, impl_->PlayerJoinedMessage(*game, game->players[kNSpHostID]));
    asio::post(impl_->io, [impl = impl_.get(), game] { impl->StartAccept(game); });
    *outGame = game.get();
    return 0;
}

void NetSprocket::Impl::StartAccept(const GamePtr& game) {
    game->acceptor->async_accept([this, game](std::error_code error, tcp::socket socket) {
        if (error) {
            if (error == asio::error::operation_aborted) return;
            // Out of descriptors or the like: try again a little later rather than spin.
            auto pause = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
            pause->async_wait([this, game, pause](std::error_code) {
                std::lock_guard lock(mutex);
                if (!game->disposed) asio::post(io, [this, game] { StartAccept(game); });
            });
            return;
        } else {
            std::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            auto c = std::make_shared<Connection>(std::move(socket), game);
            {
                std::lock_guard lock(mutex);
                if (game->disposed) return;
                c->lastReceived = c->lastSent = Clock::now();
                game->connections.insert(c);
            }
            StartConnection(c);
        }
        std::lock_guard lock(mutex);
        if (!game->disposed && game->acceptor && game->acceptor->is_open()) {
            asio::post(io, [this, game] { StartAccept(game); });
        }
    });
}

bool NetSprocket::Impl::Route(NSpGame& game, NSpPlayerID sender, NSpPlayerID to, bool& local,
                              std::vector<ConnectionPtr>& peers, OSStatus& error) {
    local = false;
    if (to == kNSpAllPlayers) {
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
// Host: a group change with its frames to every joiner and its event for the host's own queue.

bool NetSprocket::Impl::ApplyMembership(NSpGame& game, GroupRecord& group, NSpPlayerID player,
                                        bool add, std::vector<NSpMessagePtr>& local) {
    const bool member =
        std::find(group.members.begin(), group.members.end(), player) != group.members.end();
    if (member == add) return false;
    if (add) {
        group.members.push_back(player);
    } else {
        std::erase(group.members, player);
    }
    const Frame frame = add ? Frame(PlayerAddedToGroupFrame{false, group.id, player})
                            : Frame(PlayerRemovedFromGroupFrame{group.id, player});
    const std::vector<std::uint8_t> bytes = EncodeFrame(frame);
    for (const auto& [id, peer] : game.peers) SendBytes(peer, bytes);
    local.push_back(GroupEventMessage(game, add, group.id, player));
    return true;
}

HandleResult NetSprocket::Impl::HandleAtHost(const ConnectionPtr& c, const GamePtr& game,
                                             Frame& frame, std::unique_lock<std::mutex>& lock) {
    HandleResult result;
    if (c->playerId == 0) {
        const HelloFrame* hello = std::get_if<HelloFrame>(&frame);
        if (hello == nullptr) return {Outcome::Refuse, {}};
        return HandleHello(c, game, *hello, lock);
    }
    if (std::holds_alternative<KeepAliveFrame>(frame)) return result;
    if (auto* message = std::get_if<MessageFrame>(&frame)) {
        // Nobody speaks as another player, and system messages come only from the layer itself.
        if (message->from != c->playerId || message->what < 0) return {Outcome::Refuse, {}};
        bool local = false;
        std::vector<ConnectionPtr> peers;
        OSStatus ignored = 0;
        if (!Route(*game, c->playerId, message->to, local, peers, ignored)) return result;  // gone
        if (local && QueueFull(*game)) return {Outcome::Park, {}};
        for (const ConnectionPtr& peer : peers) {
            if (OutputFull(*peer)) return {Outcome::Park, {}};
        }
        if (!peers.empty()) {
            MessageFrame relayed = *message;
            relayed.flags &= ~kNSpSendFlag_SelfSend;
            const std::vector<std::uint8_t> bytes = EncodeFrame(relayed);
            for (const ConnectionPtr& peer : peers) SendBytes(peer, bytes);
        }
        if (local)
            result.local.push_back(
                MakeMessage(*game, message->what, c->playerId, message->to, message->body));
        return result;
    }
    if (auto* request = std::get_if<GroupRequestFrame>(&frame)) {
        // A joiner may move only itself; anything else is ignored.
        GroupRecord* group = game->FindGroup(request->group);
        if (request->player == c->playerId && group != nullptr) {
            ApplyMembership(*game, *group, c->playerId, request->add, result.local);
        }
        return result;
    }
    return {Outcome::Refuse, {}};
}

HandleResult NetSprocket::Impl::HandleHello(const ConnectionPtr& c, const GamePtr& game,
                                            const HelloFrame& hello,
                                            std::unique_lock<std::mutex>& lock) {
    HandleResult result;
    Str255 reason{};
    bool approve = false;
    if (hello.version != kFrameProtocolVersion) {
        reason = MakeStr255(kWrongVersionReason);
    } else {
        NSpJoinRequestMessage request;
        request.name = MakeStr31(hello.name);
        request.password = MakeStr31(hello.password);
        request.theType = hello.type;
        request.customData = hello.customData;
        const NSpJoinRequestHandlerProcPtr handler = joinHandler;
        void* const context = joinContext;
        const Str31 password = MakeStr31(game->password);
        lock.unlock();
        if (handler != nullptr) {
            approve = handler(game.get(), request, context, reason);
        } else {
            approve = PasswordsMatchNoCase(request.password, password);
            if (!approve) reason = MakeStr255(kInvalidPasswordReason);
        }
        lock.lock();
        if (game->disposed || c->closed) return {Outcome::Closed, {}};
        if (approve && game->players.size() >= game->maxPlayers) {
            approve = false;
            reason = MakeStr255(kGameFullReason);
        }
    }
    if (!approve) {
        Send(c, DeniedFrame{std::string(PStrText(reason))});
        BeginClose(c);
        return {Outcome::Closed, {}};
    }
    const NSpPlayerID id = game->nextPlayerId++;
    c->playerId = id;
    const PlayerRecord& joined = game->players[id] = PlayerRecord{id, hello.type, hello.name};
    Send(c, WelcomeFrame{id, game->maxPlayers, game->topology, game->name});
    for (const auto& [otherId, player] : game->players) {
        if (otherId != id) Send(c, PlayerJoinedFrame{true, otherId, player.type, player.name});
    }
    for (const GroupRecord& group : game->groups) {
        Send(c, GroupCreatedFrame{group.id});
        for (NSpPlayerID member : group.members)
            Send(c, PlayerAddedToGroupFrame{true, group.id, member});
    }
    Send(c, ApprovedFrame{});
    game->peers[id] = c;
    const std::vector<std::uint8_t> notice =
        EncodeFrame(PlayerJoinedFrame{false, id, joined.type, joined.name});
    for (const auto& [peerId, peer] : game->peers) SendBytes(peer, notice);
    result.local.push_back(PlayerJoinedMessage(*game, joined));
    return result;
}

OSStatus NetSprocket::NSpGroup_New(NSpGameReference reference, NSpGroupID* group) {
    if (group == nullptr) return kNSpInvalidParameterErr;
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host) return kNSpCreateGroupFailedErr;
    NSpGroupID id = *group;
    if (id == 0) {
        while (game->FindGroup(game->nextGroupId) != nullptr) --game->nextGroupId;
        id = game->nextGroupId--;
    } else if (id >= kNSpHostOnly || game->FindGroup(id) != nullptr) {
        return kNSpCreateGroupFailedErr;
    }
    game->groups.push_back(GroupRecord{id, {}});
    const std::vector<std::uint8_t> bytes = EncodeFrame(GroupCreatedFrame{id});
    for (const auto& [playerId, peer] : game->peers) impl_->SendBytes(peer, bytes);
    *group = id;
    return 0;
}

OSStatus NetSprocket::NSpGroup_Dispose(NSpGameReference reference, NSpGroupID group) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host) return kNSpInvalidGroupIDErr;
    if (game->FindGroup(group) == nullptr) return kNSpInvalidGroupIDErr;
    std::erase_if(game->groups, [group](const GroupRecord& g) { return g.id == group; });
    const std::vector<std::uint8_t> bytes = EncodeFrame(GroupDeletedFrame{group});
    for (const auto& [playerId, peer] : game->peers) impl_->SendBytes(peer, bytes);
    return 0;
}

std::uint16_t NetSprocket::HostPort(NSpGameReference reference) const {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    return game && game->host ? game->port : 0;
}

}  // namespace pallow
