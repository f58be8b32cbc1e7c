/*
 * Decides join requests on the I/O thread from figures the main thread publishes, with one mutex
 * around both. Publish stores the phase and the rows and drops approvals whose joiners have
 * arrived. Decide adds the approvals still pending to the rows, asks DecideJoin, and records a new
 * approval under the same lock. Approvals lapse after kArrivalLimit, and status lines travel back
 * through a small list.
 */
#include "net/game/JoinApproval.h"

#include "net/NetPlayers.h"
#include "net/game/NetTexts.h"
#include "rules/GameState.h"

namespace pallow {

namespace {

// Made before main, so it is destroyed only after the program's NetSprocket instance (made on
// first use) has stopped its thread.
JoinGate gProgramJoinGate;

}  // namespace

JoinGate& ProgramJoinGate() { return gProgramJoinGate; }

JoinDecision DecideJoin(const JoinSnapshot& snapshot, const NSpJoinRequestMessage& request,
                        const NSpGameInfo* game) {
    JoinDecision decision;
    // When a game is both running and full, the joiner is told that it is in progress.
    if (snapshot.phase != kPhaseNetPreGame || snapshot.rows >= kMaxNetPlayers) {
        decision.reason = snapshot.phase != kPhaseNetPreGame ? net_texts::kGameInProgress
                                                             : net_texts::kGameIsFull;
        decision.announce = true;
        return decision;
    }
    if (game == nullptr || !PasswordsMatchNoCase(request.password, game->password)) {
        decision.reason = net_texts::kInvalidPassword;
        return decision;
    }
    // An older joiner is let in all the same: the version only says where it came from.
    decision.joinData = DecodeGameJoinData(request.customData);
    decision.approve = true;
    return decision;
}

void JoinGate::Publish(std::uint8_t phase, int rows, int arrived) {
    std::lock_guard lock(mutex_);
    snapshot_.phase = phase;
    snapshot_.rows = rows;
    // Drops the oldest approvals first. With three pending and one arrived, two remain; the empty
    // test covers approvals that lapsed before their joiner arrived.
    for (; arrived > 0 && !pending_.empty(); --arrived) pending_.pop_front();
}

JoinDecision JoinGate::Decide(const NSpJoinRequestMessage& request, const NSpGameInfo* game) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    ExpireLocked(now);
    // A copy is raised, so pending approvals are not added into the published count. Three
    // published rows and one pending approval make four, and the next request is refused as full.
    JoinSnapshot seen = snapshot_;
    seen.rows += static_cast<int>(pending_.size());
    JoinDecision decision = DecideJoin(seen, request, game);
    if (decision.approve) pending_.push_back(now);
    return decision;
}

void JoinGate::Reset() {
    std::lock_guard lock(mutex_);
    snapshot_ = {};
    pending_.clear();
}

int JoinGate::Pending() {
    std::lock_guard lock(mutex_);
    ExpireLocked(Clock::now());
    return static_cast<int>(pending_.size());
}

// The caller holds mutex_. Approvals are stored in time order, so the loop can stop at the first
// one still within the limit.
void JoinGate::ExpireLocked(Clock::time_point now) {
    while (!pending_.empty() && now - pending_.front() > kArrivalLimit) pending_.pop_front();
}

void JoinGate::PostStatus(std::string text) {
    std::lock_guard lock(mutex_);
    status_.push_back(std::move(text));
}

std::vector<std::string> JoinGate::TakeStatus() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> taken;
    // The swap leaves status_ empty, so a line is handed out once.
    taken.swap(status_);
    return taken;
}

}  // namespace pallow
