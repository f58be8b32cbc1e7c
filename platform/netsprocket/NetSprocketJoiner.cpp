// The joiner side of a NetSprocket game: the host's address, connecting and asking to join, and
// following the game as the host tells of it.
#include <algorithm>
#include <asio/connect.hpp>
#include <future>

#include "platform/netsprocket/NetSprocketImpl.h"

namespace pallow {

using namespace netsprocket;

NSpAddressReference NSpCreateIPAddressReference(const char* address, const char* port) {
    if (address == nullptr || port == nullptr || *address == '\0') return nullptr;
    const std::string portText(port);
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return nullptr;
    }
    const unsigned long portNumber = std::stoul(portText);
    if (portNumber == 0 || portNumber > 65535) return nullptr;
    auto reference = std::make_unique<NSpAddress>();
    std::error_code error;
    const asio::ip::address numeric = asio::ip::make_address(address, error);
    if (!error) {
        reference->endpoints.emplace_back(numeric, static_cast<std::uint16_t>(portNumber));
    } else {
        asio::io_context io;
        tcp::resolver resolver(io);
        const auto results =
            resolver.resolve(address, portText, tcp::resolver::numeric_service, error);
        if (error) return nullptr;
        for (const auto& entry : results) reference->endpoints.push_back(entry.endpoint());
        if (reference->endpoints.empty()) return nullptr;
    }
    return reference.release();
}

void NSpReleaseAddressReference(NSpAddressReference address) { delete address; }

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
        timeout = std::chrono::seconds(impl_->connectTimeoutSeconds);
    }
    if (std::this_thread::get_id() == impl_->ioThreadId) return kNSpCantBlockErr;
    if (address == nullptr || address->endpoints.empty()) return kNSpInvalidAddressErr;
    const std::string playerName = PStrString(name, kMaxNameLength);
    if (playerName.empty()) return kNSpNameRequiredErr;
    if (customData.size() > kNSpMaxJoinDataSize) return kNSpInvalidParameterErr;

    auto socket = std::make_shared<tcp::socket>(impl_->io);
    auto connected = std::make_shared<std::promise<std::error_code>>();
    auto result = connected->get_future();
    asio::post(impl_->io, [socket, connected, endpoints = address->endpoints] {
        asio::async_connect(*socket, endpoints,
                            [connected](std::error_code error, const tcp::endpoint&) {
                                connected->set_value(error);
                            });
    });
    if (result.wait_for(timeout) != std::future_status::ready) {
        asio::post(impl_->io, [socket] {
            std::error_code ignored;
            socket->close(ignored);
        });
        result.wait();
        return kNSpConnectFailedErr;
    }
    if (result.get()) return kNSpConnectFailedErr;
    std::error_code ignored;
    socket->set_option(tcp::no_delay(true), ignored);

    auto game = std::make_shared<NSpGame>();
    game->host = false;
    game->myType = playerType;
    game->myName = playerName;
    auto c = std::make_shared<Connection>(std::move(*socket), game);
    HelloFrame hello;
    hello.type = playerType;
    hello.name = playerName;
    hello.password = PStrString(password, kMaxNameLength);
    hello.customData.assign(customData.begin(), customData.end());

    std::lock_guard lock(impl_->mutex);
    c->lastReceived = c->lastSent = Clock::now();
    game->hostConnection = c;
    impl_->AddGame(game);
    impl_->Send(c, hello);
    asio::post(impl_->io, [impl = impl_.get(), c] { impl->StartConnection(c); });
    *outGame = game.get();
    return 0;
}

namespace {

// A group the host tells of; false for an id that cannot be a group's.
bool NoteGroup(NSpGame& game, NSpGroupID id) {
    if (id >= kNSpHostOnly) return false;
    if (game.FindGroup(id) == nullptr) game.groups.push_back(GroupRecord{id, {}});
    return true;
}

}  // namespace

HandleResult NetSprocket::Impl::HandleAtJoiner(const ConnectionPtr& c, const GamePtr& game,
                                               Frame& frame) {
    HandleResult result;
    NSpGame& g = *game;
    if (std::holds_alternative<KeepAliveFrame>(frame)) return result;
    switch (g.state) {
        case JoinState::Pending:
            if (auto* welcome = std::get_if<WelcomeFrame>(&frame)) {
                if (welcome->yourId <= kNSpHostID) return {Outcome::Refuse, {}};
                g.myId = welcome->yourId;
                g.maxPlayers = welcome->maxPlayers;
                g.topology = welcome->topology;
                g.name = welcome->gameName;
                g.players[g.myId] = PlayerRecord{g.myId, g.myType, g.myName};
                g.state = JoinState::Snapshot;
                return result;
            }
            if (auto* denied = std::get_if<DeniedFrame>(&frame)) {
                g.state = JoinState::Ended;
                result.local.push_back(JoinDeniedMessage(g, denied->reason));
                BeginClose(c);
                result.outcome = Outcome::Closed;
                return result;
            }
            return {Outcome::Refuse, {}};
        case JoinState::Snapshot:
            if (auto* player = std::get_if<PlayerJoinedFrame>(&frame)) {
                if (!player->silent || player->id <= 0) return {Outcome::Refuse, {}};
                g.players[player->id] = PlayerRecord{player->id, player->type, player->name};
                return result;
            }
            if (auto* created = std::get_if<GroupCreatedFrame>(&frame)) {
                if (!NoteGroup(g, created->id)) return {Outcome::Refuse, {}};
                return result;
            }
            if (auto* added = std::get_if<PlayerAddedToGroupFrame>(&frame)) {
                GroupRecord* group = g.FindGroup(added->group);
                if (group == nullptr || !g.players.contains(added->player))
                    return {Outcome::Refuse, {}};
                if (std::find(group->members.begin(), group->members.end(), added->player) ==
                    group->members.end()) {
                    group->members.push_back(added->player);
                }
                return result;
            }
            if (std::holds_alternative<ApprovedFrame>(frame)) {
                g.state = JoinState::Approved;
                result.local.push_back(SystemMessage(g, kNSpJoinApproved));
                return result;
            }
            return {Outcome::Refuse, {}};
        case JoinState::Approved:
            if (auto* message = std::get_if<MessageFrame>(&frame)) {
                if (message->what < 0) return {Outcome::Refuse, {}};
                if (QueueFull(g)) return {Outcome::Park, {}};
                result.local.push_back(
                    MakeMessage(g, message->what, message->from, message->to, message->body));
                return result;
            }
            if (auto* player = std::get_if<PlayerJoinedFrame>(&frame)) {
                if (player->id <= 0) return {Outcome::Refuse, {}};
                const PlayerRecord& record = g.players[player->id] =
                    PlayerRecord{player->id, player->type, player->name};
                if (!player->silent) result.local.push_back(PlayerJoinedMessage(g, record));
                return result;
            }
            if (auto* left = std::get_if<PlayerLeftFrame>(&frame)) {
                auto it = g.players.find(left->id);
                if (it == g.players.end() || left->id == g.myId) return result;
                const PlayerRecord record = it->second;
                g.ForgetPlayer(left->id);
                result.local.push_back(PlayerLeftMessage(g, record));
                return result;
            }
            if (auto* created = std::get_if<GroupCreatedFrame>(&frame)) {
                if (!NoteGroup(g, created->id)) return {Outcome::Refuse, {}};
                return result;
            }
            if (auto* deleted = std::get_if<GroupDeletedFrame>(&frame)) {
                std::erase_if(g.groups, [id = deleted->id](const GroupRecord& group) {
                    return group.id == id;
                });
                return result;
            }
            if (auto* added = std::get_if<PlayerAddedToGroupFrame>(&frame)) {
                GroupRecord* group = g.FindGroup(added->group);
                if (group == nullptr || !g.players.contains(added->player))
                    return result;  // raced a leave
                if (std::find(group->members.begin(), group->members.end(), added->player) ==
                    group->members.end()) {
                    group->members.push_back(added->player);
                    if (!added->silent)
                        result.local.push_back(
                            GroupEventMessage(g, true, group->id, added->player));
                }
                return result;
            }
            if (auto* removed = std::get_if<PlayerRemovedFromGroupFrame>(&frame)) {
                GroupRecord* group = g.FindGroup(removed->group);
                if (group == nullptr) return result;
                if (std::erase(group->members, removed->player) > 0) {
                    result.local.push_back(GroupEventMessage(g, false, group->id, removed->player));
                }
                return result;
            }
            if (std::holds_alternative<TerminateFrame>(frame)) {
                g.state = JoinState::Ended;
                result.local.push_back(SystemMessage(g, kNSpGameTerminated));
                BeginClose(c);
                result.outcome = Outcome::Closed;
                return result;
            }
            return {Outcome::Refuse, {}};
        case JoinState::Ended:
            return {Outcome::Closed, {}};
    }
    return {Outcome::Refuse, {}};
}

}  // namespace pallow
