/*
 * Sorts the lobby's messages as the network delivers them, before the main thread sees them.
 * LobbyAsyncHandler returns false for a message it has dealt with and true for one left to the
 * normal dispatch. What it learns travels through the shared context: profile replies through a
 * mailbox behind a mutex, group events through the ring, and the rest as atomic flags.
 * LobbyAsyncInstallation connects one context to the network callback, and the context must
 * outlive that connection, which Uninstall ends.
 */
#include "lobby/LobbyAsyncHandler.h"

#include <algorithm>
#include <thread>

#include "lobby/wire/LobbyText.h"

namespace pallow {

namespace {

// A short list leaves zeros behind its entries and a long one is cut, so no value of the previous
// profile survives.
void CopyEntries(std::array<std::uint32_t, kMaxLobbyListCount>& to,
                 const std::vector<std::uint32_t>& from) {
    to.fill(0);
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

std::string Bounded(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

// A supplied text, or the stand-in for an empty one.
std::string SuppliedText(std::string_view text, std::uint8_t* supplied) {
    if (supplied != nullptr) *supplied = text.empty() ? 0 : 1;
    if (text.empty()) return std::string(kNotSuppliedText);
    return Bounded(text, kMaxProfileTextLength);
}

}  // namespace

void StoreMemberProfile(LobbyProfileRecord& record, const MemberProfileBody& body) {
    record.playerId = static_cast<std::uint32_t>(body.playerId);
    CopyEntries(record.rank, body.ranks);
    CopyEntries(record.points, body.points);
    CopyEntries(record.wins, body.wins);
    CopyEntries(record.losses, body.losses);
    record.email = SuppliedText(body.email, &record.emailSupplied);
    record.homePage = SuppliedText(body.homePage, &record.homePageSupplied);
    // The notes are converted before they are cut, so the limit applies to the converted text.
    record.notes = body.notes.empty()
                       ? std::string(kNotSuppliedText)
                       : Bounded(MacRomanToWindowsText(body.notes), kMaxProfileTextLength);
    record.address = Bounded(body.address, kMaxDottedAddressLength);
}

// A guest has no standings or texts, so each of these fields is overwritten; otherwise the
// previous member's values would show under the guest's id.
void StoreGuestProfile(LobbyProfileRecord& record, const GuestProfileBody& body) {
    record.playerId = static_cast<std::uint32_t>(body.playerId);
    record.address = Bounded(body.address, kMaxDottedAddressLength);
    record.rank.fill(0);
    record.points.fill(0);
    record.wins.fill(0);
    record.losses.fill(0);
    record.email = record.homePage = record.notes = std::string(kNotForGuestText);
    record.emailSupplied = record.homePageSupplied = 0;
}

// Opens the mailbox for one player's reply. The old record stays in place until that reply is
// stored.
void LobbyProfileMailbox::Request(NSpPlayerID player) {
    std::lock_guard lock(mutex_);
    arrived_ = false;
    requested_ = player;
}

// Only the first reply for the requested player is taken. After a request for player 7, a reply
// for 5 is turned away, the first for 7 is stored and a second for 7 is turned away.
bool LobbyProfileMailbox::OfferMember(const MemberProfileBody& body) {
    std::lock_guard lock(mutex_);
    if (arrived_ || body.playerId != requested_) return false;
    StoreMemberProfile(record_, body);
    arrived_ = true;
    return true;
}

bool LobbyProfileMailbox::OfferGuest(const GuestProfileBody& body) {
    std::lock_guard lock(mutex_);
    if (arrived_ || body.playerId != requested_) return false;
    StoreGuestProfile(record_, body);
    arrived_ = true;
    return true;
}

// Ends the wait without a reply by marking it as arrived, so a late reply is no longer stored. It
// returns true only when the wait was still open; the record is left as it was.
bool LobbyProfileMailbox::Expire() {
    std::lock_guard lock(mutex_);
    if (arrived_) return false;
    arrived_ = true;
    return true;
}

bool LobbyProfileMailbox::Arrived() const {
    std::lock_guard lock(mutex_);
    return arrived_;
}

NSpPlayerID LobbyProfileMailbox::Requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

// Returns a copy made under the lock, so the caller's record does not change when the next reply
// comes in.
LobbyProfileRecord LobbyProfileMailbox::Record() const {
    std::lock_guard lock(mutex_);
    return record_;
}

void LobbyProfileMailbox::Clear() {
    std::lock_guard lock(mutex_);
    arrived_ = false;
    requested_ = 0;
    record_ = LobbyProfileRecord{};
}

namespace {

bool FromServer(const NSpMessage& message) { return message.From() == kLobbyServerId; }

void Refuse(LobbyAsyncContext& context) { context.refused.fetch_add(1, std::memory_order_relaxed); }

// Whether a group event concerns the client: the busy group, or its current room.
bool Concerns(const LobbyAsyncContext& context, NSpGroupID group) {
    if (group == kBusyGroupId) return true;
    if (!IsRoomGroupId(group)) return false;
    const std::int16_t current = context.rooms.CurrentIndex();
    // A negative index means the client is in no room, so only the busy group concerns it then.
    return current >= 0 && context.rooms.IndexOfGroup(group) == current;
}

void HandleGroupEvent(NSpGameReference game, const NSpMessage& message,
                      LobbyAsyncContext& context) {
    const std::optional<GroupEventBody> event = DecodeGroupEvent(message.Bytes());
    if (!event) {
        Refuse(context);
        return;
    }
    if (context.waitingForRoom.load(std::memory_order_acquire) != 0) {
        // Until the client is in its first room it lists that room from the group itself, so
        // nothing before is kept.
        if (message.What() == kNSpPlayerAddedToGroup && IsRoomGroupId(event->group) &&
            event->player == context.net.NSpPlayer_GetMyID(game)) {
            // The event that brings the client into its first room ends the waiting but is not put
            // in the ring itself.
            context.waitingForRoom.store(0, std::memory_order_release);
        }
        return;
    }
    if (Concerns(context, event->group))
        context.groupEvents.Push(GroupEvent{message.What(), event->group, event->player});
}

// A profile reply, only from the server: stored when it answers the request, and the profile
// window asked for.
template <typename Decode, typename Offer>
void TakeProfileReply(const NSpMessage& message, LobbyAsyncContext& context, Decode decode,
                      Offer offer) {
    // A reply from another sender or one that does not decode counts as refused. A well-formed
    // reply nobody is waiting for is only dropped by the mailbox.
    const auto body = FromServer(message) ? decode(message.Bytes()) : std::nullopt;
    if (!body) {
        Refuse(context);
    } else if (offer(*body)) {
        context.profileWindowRequested.store(1, std::memory_order_release);
    }
}

}  // namespace

// Messages of any game but the current lobby game go on untouched. Of the rest, the two list
// messages only raise a flag here and still go to the dispatcher, because their contents are
// handled there.
bool LobbyAsyncHandler(NSpGameReference game, NSpMessage& message, LobbyAsyncContext& context) {
    if (game == nullptr || game != context.lobbyGame.load(std::memory_order_acquire)) return true;
    switch (message.What()) {
        case kKeepAliveMessage:
            return false;
        case kAlternateServerMessage:
            if (FromServer(message) && DecodeHeaderOnlyMessage(message.Bytes())) {
                context.alternateServer.store(1, std::memory_order_release);
            } else {
                Refuse(context);
            }
            return false;
        case kApplicationListMessage:
        case kIconListMessage:
            // The dispatcher checks them again and refuses what does not fit.
            if (FromServer(message)) context.serverTables.store(1, std::memory_order_release);
            return true;
        case kMemberProfileMessage:
            TakeProfileReply(
                message, context, DecodeMemberProfileMessage,
                [&](const MemberProfileBody& body) { return context.profile.OfferMember(body); });
            return false;
        case kGuestProfileMessage:
            TakeProfileReply(
                message, context, DecodeGuestProfileMessage,
                [&](const GuestProfileBody& body) { return context.profile.OfferGuest(body); });
            return false;
        case kNSpPlayerAddedToGroup:
        case kNSpPlayerRemovedFromGroup:
            HandleGroupEvent(game, message, context);
            return false;
        default:
            return true;
    }
}

// --- Installation ------------------------------------------------------------------------------

// A slot lives as long as the process, so a handler call that began before its context went finds
// the slot, never freed memory. A call counts itself in before it looks for the context, and the
// context is taken away before the count is waited on.
struct LobbyAsyncInstallation::Slot {
    std::atomic<int> inCall{0};
    std::atomic<LobbyAsyncContext*> context{nullptr};
    std::atomic<bool> taken{false};
};

namespace {

// The number of installations that can exist at once; a further Install fails with
// kNSpInvalidParameterErr.
constexpr std::size_t kSlotCount = 16;

std::array<LobbyAsyncInstallation::Slot, kSlotCount>& Slots() {
    static std::array<LobbyAsyncInstallation::Slot, kSlotCount> slots;
    return slots;
}

bool LobbyAsyncHandlerProc(NSpGameReference game, NSpMessage& message, void* slotPointer) {
    auto* slot = static_cast<LobbyAsyncInstallation::Slot*>(slotPointer);
    // The count is raised before the context is read, and Uninstall clears the context before it
    // reads the count. With the default sequential ordering, either this call sees null or
    // Uninstall sees the call and waits for it.
    slot->inCall.fetch_add(1);
    bool keep = true;
    if (LobbyAsyncContext* context = slot->context.load())
        keep = LobbyAsyncHandler(game, message, *context);
    slot->inCall.fetch_sub(1);
    return keep;
}

}  // namespace

// Drops any earlier installation first, so one object holds at most one slot. On success the
// context must stay alive until Uninstall returns.
OSStatus LobbyAsyncInstallation::Install(NetSprocket& net, LobbyAsyncContext& context) {
    Uninstall();
    for (Slot& slot : Slots()) {
        bool expected = false;
        // The exchange claims the slot in one step, so two installers cannot both get it.
        if (!slot.taken.compare_exchange_strong(expected, true)) continue;
        // Set before the handler is installed, since messages may arrive as soon as it is.
        slot.context.store(&context);
        const OSStatus result = net.NSpInstallAsyncMessageHandler(LobbyAsyncHandlerProc, &slot);
        if (result != 0) {
            slot.context.store(nullptr);
            slot.taken.store(false);
            return result;
        }
        net_ = &net;
        slot_ = &slot;
        return 0;
    }
    return kNSpInvalidParameterErr;
}

// Stops new calls, takes the context away, waits for running calls and only then gives up the
// slot. Once it returns, no call uses the context any more. It must not be called from inside the
// handler: it would wait for that very call to end.
void LobbyAsyncInstallation::Uninstall() {
    if (slot_ == nullptr) return;
    net_->NSpInstallAsyncMessageHandler(nullptr, nullptr);
    slot_->context.store(nullptr);
    while (slot_->inCall.load() != 0) std::this_thread::yield();
    // Released last, so another Install cannot take the slot while an old call is still counted in
    // it.
    slot_->taken.store(false);
    slot_ = nullptr;
    net_ = nullptr;
}

}  // namespace pallow
