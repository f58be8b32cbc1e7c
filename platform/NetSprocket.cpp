// The operations of a NetSprocket instance that both sides of a game share: setting up, ending
// a game, sending and taking messages, and what a game knows of its players and groups.
#include "platform/NetSprocket.h"

#include <algorithm>

#include "platform/netsprocket/NetSprocketImpl.h"

namespace pallow {

using namespace netsprocket;

namespace {

constexpr NumVersion kVersion{1, 0x71, 0x80, 0};  // 1.7.1 final

}  // namespace

NetSprocket::NetSprocket() : NetSprocket(Timing{}) {}

NetSprocket::NetSprocket(const Timing& timing) : impl_(std::make_unique<Impl>(timing)) {}

NetSprocket::~NetSprocket() = default;

NumVersion NetSprocket::NSpGetVersion() const { return kVersion; }

OSStatus NetSprocket::NSpInitialize(std::uint32_t, std::uint32_t, std::uint32_t qElements,
                                    NSpGameID, std::uint32_t) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->initialized) return kNSpAlreadyInitializedErr;
    impl_->initialized = true;
    impl_->queueCap = qElements == 0 ? kNSpDefaultQueueElements : qElements;
    return 0;
}

OSStatus NetSprocket::NSpInstallJoinRequestHandler(NSpJoinRequestHandlerProcPtr handler,
                                                   void* context) {
    std::lock_guard lock(impl_->mutex);
    impl_->joinHandler = handler;
    impl_->joinContext = context;
    return 0;
}

OSStatus NetSprocket::NSpInstallAsyncMessageHandler(NSpMessageHandlerProcPtr handler,
                                                    void* context) {
    std::lock_guard lock(impl_->mutex);
    impl_->asyncHandler = handler;
    impl_->asyncContext = context;
    return 0;
}

void NetSprocket::NSpSetConnectTimeout(std::uint32_t seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->connectTimeoutSeconds = seconds;
}

OSStatus NetSprocket::NSpGame_Dispose(NSpGameReference reference, NSpFlags) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    impl_->games.erase(reference);
    impl_->CloseGame(game);
    return 0;
}

OSStatus NetSprocket::NSpGame_GetInfo(NSpGameReference reference, NSpGameInfo* info) {
    if (info == nullptr) return kNSpInvalidParameterErr;
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    *info = NSpGameInfo{};
    info->maxPlayers = game->maxPlayers;
    info->currentPlayers = static_cast<std::uint32_t>(game->players.size());
    info->currentGroups = static_cast<std::uint32_t>(game->groups.size());
    info->topology = game->topology;
    info->name = MakeStr31(game->name);
    if (game->host) info->password = MakeStr31(game->password);
    return 0;
}

OSStatus NetSprocket::NSpMessage_Send(NSpGameReference reference,
                                      std::span<const std::uint8_t> message, NSpFlags flags) {
    if (message.size() < kNSpMessageHeaderSize) return kNSpInvalidParameterErr;
    const NSpMessageHeader header = LoadMessageHeader(message);
    if (header.messageLen > kNSpMaxMessageSize) return kNSpMessageTooBigErr;
    if (header.messageLen < kNSpMessageHeaderSize || header.messageLen > message.size() ||
        header.what < 0) {
        return kNSpInvalidParameterErr;
    }
    const auto body =
        message.subspan(kNSpMessageHeaderSize, header.messageLen - kNSpMessageHeaderSize);
    const bool selfSend = (flags & kNSpSendFlag_SelfSend) != 0;

    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    Impl& impl = *impl_;
    if (game->host) {
        bool local = false;
        std::vector<ConnectionPtr> peers;
        OSStatus error = 0;
        if (!impl.Route(*game, game->myId, header.to, local, peers, error)) return error;
        if (!peers.empty()) {
            const std::vector<std::uint8_t> bytes =
                EncodeFrame(MessageFrame{header.what,
                                         game->myId,
                                         header.to,
                                         flags & ~kNSpSendFlag_SelfSend,
                                         {body.begin(), body.end()}});
            for (const ConnectionPtr& peer : peers) impl.SendBytes(peer, bytes);
        }
        if (local || selfSend)
            impl.PostLocal(game, impl.MakeMessage(*game, header.what, game->myId, header.to, body));
        return 0;
    }
    if (game->state != JoinState::Approved || !game->hostConnection) return kNSpSendFailedErr;
    const NSpPlayerID to = header.to;
    if (to > kNSpHostID && to != game->myId && !game->players.contains(to))
        return kNSpInvalidPlayerIDErr;
    if (to < kNSpHostOnly && game->FindGroup(to) == nullptr) return kNSpInvalidGroupIDErr;
    if (to != game->myId) {
        impl.Send(game->hostConnection, MessageFrame{header.what,
                                                     game->myId,
                                                     to,
                                                     flags & ~kNSpSendFlag_SelfSend,
                                                     {body.begin(), body.end()}});
    }
    if (to == game->myId || selfSend)
        impl.PostLocal(game, impl.MakeMessage(*game, header.what, game->myId, to, body));
    return 0;
}

NSpMessagePtr NetSprocket::NSpMessage_Get(NSpGameReference reference) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game || game->queue.empty()) return nullptr;
    const bool wasFull = impl_->QueueFull(*game);
    NSpMessagePtr message = std::move(game->queue.front());
    game->queue.pop_front();
    game->queueBytes -= message->Bytes().size();
    if (wasFull) asio::post(impl_->io, [impl = impl_.get(), game] { impl->RetryParked(game); });
    return message;
}

void NetSprocket::NSpMessage_Release(NSpGameReference, NSpMessagePtr& message) { message.reset(); }

NSpPlayerID NetSprocket::NSpPlayer_GetMyID(NSpGameReference reference) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return 0;
    return game->host || game->state == JoinState::Approved ? game->myId : 0;
}

namespace {

NSpPlayerInfo InfoOf(const NSpGame& game, const PlayerRecord& player) {
    NSpPlayerInfo info;
    info.id = player.id;
    info.type = player.type;
    info.name = MakeStr31(player.name);
    for (const GroupRecord& group : game.groups) {
        if (std::find(group.members.begin(), group.members.end(), player.id) !=
            group.members.end()) {
            info.groups.push_back(group.id);
        }
    }
    return info;
}

}  // namespace

OSStatus NetSprocket::NSpPlayer_GetInfo(NSpGameReference reference, NSpPlayerID player,
                                        NSpPlayerInfoPtr& info) {
    info.reset();
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    auto it = game->players.find(player);
    if (it == game->players.end()) return kNSpInvalidPlayerIDErr;
    info = std::make_unique<NSpPlayerInfo>(InfoOf(*game, it->second));
    return 0;
}

void NetSprocket::NSpPlayer_ReleaseInfo(NSpGameReference, NSpPlayerInfoPtr& info) { info.reset(); }

OSStatus NetSprocket::NSpPlayer_GetEnumeration(NSpGameReference reference,
                                               NSpPlayerEnumerationPtr& players) {
    players.reset();
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    players = std::make_unique<NSpPlayerEnumeration>();
    for (const auto& [id, player] : game->players)
        players->playerInfo.push_back(InfoOf(*game, player));
    return 0;
}

void NetSprocket::NSpPlayer_ReleaseEnumeration(NSpGameReference, NSpPlayerEnumerationPtr& players) {
    players.reset();
}

namespace {

OSStatus ChangeGroup(NetSprocket::Impl& impl, NSpGameReference reference, NSpGroupID groupId,
                     NSpPlayerID player, bool add) {
    std::lock_guard lock(impl.mutex);
    GamePtr game = impl.FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    GroupRecord* group = game->FindGroup(groupId);
    if (group == nullptr) return kNSpInvalidGroupIDErr;
    if (!game->players.contains(player)) return kNSpInvalidPlayerIDErr;
    if (game->host) {
        std::vector<NSpMessagePtr> local;
        impl.ApplyMembership(*game, *group, player, add, local);
        for (auto& message : local) impl.PostLocal(game, std::move(message));
        return 0;
    }
    if (player != game->myId || game->state != JoinState::Approved || !game->hostConnection) {
        return kNSpAddPlayerFailedErr;
    }
    impl.Send(game->hostConnection, GroupRequestFrame{add, groupId, player});
    return 0;
}

}  // namespace

OSStatus NetSprocket::NSpGroup_AddPlayer(NSpGameReference game, NSpGroupID group,
                                         NSpPlayerID player) {
    return ChangeGroup(*impl_, game, group, player, true);
}

OSStatus NetSprocket::NSpGroup_RemovePlayer(NSpGameReference game, NSpGroupID group,
                                            NSpPlayerID player) {
    return ChangeGroup(*impl_, game, group, player, false);
}

OSStatus NetSprocket::NSpGroup_GetInfo(NSpGameReference reference, NSpGroupID group,
                                       NSpGroupInfoPtr& info) {
    info.reset();
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    const GroupRecord* record = game->FindGroup(group);
    if (record == nullptr) return kNSpInvalidGroupIDErr;
    info = std::make_unique<NSpGroupInfo>(NSpGroupInfo{record->id, record->members});
    return 0;
}

void NetSprocket::NSpGroup_ReleaseInfo(NSpGameReference, NSpGroupInfoPtr& info) { info.reset(); }

OSStatus NetSprocket::NSpGroup_GetEnumeration(NSpGameReference reference,
                                              NSpGroupEnumerationPtr& groups) {
    groups.reset();
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    groups = std::make_unique<NSpGroupEnumeration>();
    for (const GroupRecord& record : game->groups)
        groups->groups.push_back(NSpGroupInfo{record.id, record.members});
    return 0;
}

void NetSprocket::NSpGroup_ReleaseEnumeration(NSpGameReference, NSpGroupEnumerationPtr& groups) {
    groups.reset();
}

NSpMessagePtr NetSprocket::WaitMessage(NSpGameReference reference,
                                       std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(impl_->mutex);
        impl_->queueSignal.wait_for(lock, timeout, [&] {
            GamePtr game = impl_->FindGame(reference);
            return !game || !game->queue.empty();
        });
    }
    return NSpMessage_Get(reference);
}

std::uint64_t NetSprocket::RefusedFrameCount() const { return impl_->refusedFrames.load(); }

}  // namespace pallow
