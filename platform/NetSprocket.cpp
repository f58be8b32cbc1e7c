// The operations of a NetSprocket instance that both sides of a game share: setting up, ending
// a game, sending and taking messages, what a game knows of its players and groups, and handing
// received messages to the program.
#include "platform/NetSprocket.h"

#include <algorithm>

#include "platform/netsprocket/NetSprocketImpl.h"

namespace pallow {

using namespace netsprocket;

namespace {

// Public calls take the instance's one mutex, turn the program's game reference into a shared
// pointer with FindGame and refuse a reference that finds nothing, then read the game's records or
// hand the work to the session. Messages the session makes for this machine come back in a batch
// that goes to PostLocal. Deliver runs a batch past the asynchronous handler and appends what is
// left to the game's queue, from which NSpMessage_Get and WaitMessage take it. Program callbacks
// run with the mutex released, so state read before one may have changed after it.
constexpr NumVersion kVersion{1, 0x71, 0x80, 0};  // 1.7.1 final

}  // namespace

NetSprocket::NetSprocket() : NetSprocket(Timing{}) {}

NetSprocket::NetSprocket(const Timing& timing) : impl_(std::make_unique<Impl>(timing)) {}

// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it,
// and the header only declares that type.
NetSprocket::~NetSprocket() = default;

void NetSprocket::Impl::AddGame(const GamePtr& game) {
    // The key is the raw address the program holds as its reference, and the mapped pointer keeps
    // the game alive until NSpGame_Dispose erases the entry.
    games[game.get()] = game;
    // everyGame holds weak pointers, so it can still reach a game that has left the map while
    // something else holds it. Clearing expired entries on each add keeps the list from growing
    // with every game ever made.
    std::erase_if(everyGame, [](const std::weak_ptr<NSpGame>& weak) { return weak.expired(); });
    everyGame.push_back(game);
}

// Call with the mutex held; it is held again on return. No value means that no handler is
// installed, which the caller must tell apart from a refusal (false). Because the lock is given up
// around the handler, the game and its connections may have changed by the time this returns, so
// anything looked up before has to be checked again.
std::optional<bool> NetSprocket::Impl::AskJoinHandler(NSpGame& game,
                                                      const NSpJoinRequestMessage& request,
                                                      Str255& reason) {
    // Handler and context are copied while the lock is held, so a concurrent install cannot pair
    // the old function with the new context.
    const NSpJoinRequestHandlerProcPtr handler = joinHandler;
    void* const context = joinContext;
    if (handler == nullptr) return std::nullopt;
    // The handler may call the instance, so it runs without the lock.
    mutex.unlock();
    const bool approved = handler(&game, request, context, reason);
    mutex.lock();
    return approved;
}

// Follows the same locking rule as AskJoinHandler: entered and left with the mutex held, released
// while the policy runs. Without a policy it grants the request and never lets go of the lock.
bool NetSprocket::Impl::AskGroupPolicy(NSpGame& game, NSpPlayerID player, NSpGroupID group,
                                       bool add) {
    const GroupRequestPolicyProcPtr policy = groupPolicy;
    void* const context = groupPolicyContext;
    if (policy == nullptr) return true;
    mutex.unlock();
    const bool allowed = policy(&game, player, group, add, context);
    mutex.lock();
    return allowed;
}

// Call without the mutex: it locks twice, once to copy the handler and once to queue, and the
// handler runs in between. The batch is emptied only when its messages reach the queue.
void NetSprocket::Impl::Deliver(const GamePtr& game, Batch& messages) {
    if (messages.empty()) return;
    NSpMessageHandlerProcPtr handler = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(mutex);
        if (game->disposed) return;
        handler = asyncHandler;
        context = asyncContext;
    }
    if (handler != nullptr) {
        // The handler is called once for each message and may change the bytes in place; those it
        // returns false for are destroyed here and never count towards the queue.
        std::erase_if(messages, [&](NSpMessagePtr& message) {
            return !handler(game.get(), *message, context);
        });
    }
    std::lock_guard lock(mutex);
    // The game may have been disposed of while the handler ran, possibly by the handler itself, so
    // the flag is tested again before the queue is touched.
    if (game->disposed) return;
    for (NSpMessagePtr& message : messages) {
        // queueBytes is the sum of the sizes of the queued messages. NSpMessage_Get subtracts the
        // same size, which holds because a message's bytes can be edited but not resized through
        // its span. The size must be read before the pointer is moved away.
        game->queueBytes += message->Bytes().size();
        game->queue.push_back(std::move(message));
    }
    messages.clear();
    session.counters.highestQueued = std::max(session.counters.highestQueued, game->queue.size());
    ResumeReading(game);  // the handler may have kept out what a paused link waited for
    // One signal serves every game of the instance, so all waiters are woken and each checks its
    // own game.
    queueSignal.notify_all();
}

NumVersion NetSprocket::NSpGetVersion() const { return kVersion; }

OSStatus NetSprocket::NSpInitialize(std::uint32_t, std::uint32_t, std::uint32_t qElements,
                                    NSpGameID, std::uint32_t) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->initialized) return kNSpAlreadyInitializedErr;
    impl_->initialized = true;
    // Zero selects the default, so 0 gives 1024 elements while 16 gives 16. A second call returns
    // before this line and leaves the first cap in place.
    impl_->session.queueCap = qElements == 0 ? kNSpDefaultQueueElements : qElements;
    return 0;
}

// Passing null uninstalls the handler. A call that has already copied the old pair can still be
// running after this returns, so the old context must outlive it. The same holds for the
// asynchronous handler below.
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
    // This copy keeps the game alive after the map entry is erased, so CloseGame still has a valid
    // object. From the erase on, the reference is no longer in the map.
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
    // On a joiner the field keeps the empty string set by the reset above.
    if (game->host) info->password = MakeStr31(game->password);
    return 0;
}

OSStatus NetSprocket::NSpMessage_Send(NSpGameReference reference,
                                      std::span<const std::uint8_t> message, NSpFlags flags) {
    // Must come first, since LoadMessageHeader needs a full header in the buffer.
    if (message.size() < kNSpMessageHeaderSize) return kNSpInvalidParameterErr;
    const NSpMessageHeader header = LoadMessageHeader(message);
    if (header.messageLen > kNSpMaxMessageSize) return kNSpMessageTooBigErr;
    // The length is the sender's claim and may be less than the buffer, never more. With the
    // 28-byte header, a messageLen of 40 in a 64-byte buffer sends 12 body bytes and ignores the
    // last 24. A messageLen of 20 is refused, as the unsigned subtraction below would wrap. System
    // codes have the top bit set, so they are negative as signed values and are refused here too.
    if (header.messageLen < kNSpMessageHeaderSize || header.messageLen > message.size() ||
        header.what < 0) {
        return kNSpInvalidParameterErr;
    }
    const auto body =
        message.subspan(kNSpMessageHeaderSize, header.messageLen - kNSpMessageHeaderSize);

    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    Batch local;
    const OSStatus status = game->host
                                ? impl_->session.HostSend(*game, header, body, flags, local)
                                : impl_->session.JoinerSend(*game, header, body, flags, local);
    // Posted whatever the status is, so messages already made for this machine are not lost when
    // the send reports an error.
    impl_->PostLocal(game, std::move(local));
    return status;
}

NSpMessagePtr NetSprocket::NSpMessage_Get(NSpGameReference reference) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game || game->queue.empty()) return nullptr;
    NSpMessagePtr message = std::move(game->queue.front());
    game->queue.pop_front();
    game->queueBytes -= message->Bytes().size();
    // Comes after the element and its bytes are taken off the counts, so that a link paused by a
    // full queue is judged by the room just made.
    impl_->ResumeReading(game);
    return message;
}

// The message belongs to the caller once taken, so the reference is ignored and releasing works
// after the game is gone. The other release calls work the same way.
void NetSprocket::NSpMessage_Release(NSpGameReference, NSpMessagePtr& message) { message.reset(); }

NSpPlayerID NetSprocket::NSpPlayer_GetMyID(NSpGameReference reference) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return 0;
    // A joiner has no usable id until its state is Approved; a host has its own from the start. An
    // unknown reference also gives 0.
    return game->host || game->state == JoinState::Approved ? game->myId : 0;
}

namespace {

// Membership is looked up in the groups' member lists, so the ids come out in the order of
// game.groups. It reads live records, so the caller must hold the mutex.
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
    // Cleared before any check, so every failure leaves the caller with null and not an earlier
    // result.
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

// Shared by adding and removing. Group and player are checked against this machine's own records
// on either side. The host then makes the change and posts the resulting messages; a joiner only
// sends a request, so success there does not mean the group has changed yet.
OSStatus ChangeGroup(NetSprocket::Impl& impl, NSpGameReference reference, NSpGroupID groupId,
                     NSpPlayerID player, bool add) {
    std::lock_guard lock(impl.mutex);
    GamePtr game = impl.FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (game->FindGroup(groupId) == nullptr) return kNSpInvalidGroupIDErr;
    if (!game->players.contains(player)) return kNSpInvalidPlayerIDErr;
    if (!game->host) return impl.session.RequestGroupChange(*game, groupId, player, add);
    NetSprocket::Impl::Batch local;
    const OSStatus status = impl.session.HostChangeGroup(*game, groupId, player, add, local);
    impl.PostLocal(game, std::move(local));
    return status;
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
    // The record points into the game's own list and is good only under the lock, so the caller
    // gets a copy that later changes do not touch.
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

OSStatus NetSprocket::GetConnectionEndpoints(NSpGameReference reference, NSpPlayerID player,
                                             NetEndpoint* local, NetEndpoint* peer) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    LinkPtr link;
    if (game->host) {
        if (auto it = game->peers.find(player); it != game->peers.end()) link = it->second;
    } else if (player == kNSpHostID) {
        link = game->hostLink;
    }
    if (!link) return kNSpInvalidPlayerIDErr;
    if (local != nullptr) *local = link->local;
    if (peer != nullptr) *peer = link->peer;
    return 0;
}

NSpMessagePtr NetSprocket::WaitMessage(NSpGameReference reference,
                                       std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(impl_->mutex);
        // The reference is looked up anew at each wake-up, so a game disposed of meanwhile ends
        // the wait. A message already queued returns at once without sleeping.
        impl_->queueSignal.wait_for(lock, timeout, [&] {
            GamePtr game = impl_->FindGame(reference);
            return !game || !game->queue.empty();
        });
    }
    // NSpMessage_Get takes the mutex itself, so the scope above must have released it. Another
    // thread may take the message in between, so null can come back before the time-out has
    // passed.
    return NSpMessage_Get(reference);
}

std::uint64_t NetSprocket::RefusedFrameCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->session.counters.refusedFrames;
}

NetSprocket::Counters NetSprocket::GetCounters() const {
    std::lock_guard lock(impl_->mutex);
    Counters counters = impl_->session.counters;
    // A gauge worked out afresh from the games still in the map: two games with 3 and 2 unfinished
    // connections give 5.
    counters.unjoined = 0;
    for (const auto& [reference, game] : impl_->games) counters.unjoined += game->unjoined;
    return counters;
}

OSStatus NetSprocket::InjectMessage(NSpGameReference reference, std::int32_t what,
                                    std::span<const std::uint8_t> body) {
    // Leaves room for the header that is added to the body, so the whole message stays within
    // kNSpMaxMessageSize.
    if (body.size() > kNSpMaxMessageSize - kNSpMessageHeaderSize) return kNSpMessageTooBigErr;
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    Batch local;
    local.push_back(impl_->session.SystemMessage(*game, what, body));
    impl_->PostLocal(game, std::move(local));
    return 0;
}

}  // namespace pallow
