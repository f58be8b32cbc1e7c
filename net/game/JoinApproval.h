#pragma once
// The host's decision on a join request. NetSprocket asks it on its I/O thread, so it never reads
// the game globals: the main thread publishes what the decision needs (the phase and the rows the
// table has or will have) into a JoinGate, and the gate counts the joiners it approved until
// their arrival reaches the main thread, so that two requests for one free row approve one.

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lobby/wire/LobbyRecords.h"
#include "platform/NetSprocket.h"

namespace pallow {

// What a decision depends on.
struct JoinSnapshot {
    std::uint8_t phase = 0;  // gGamePhase
    int rows = 0;            // rows in the table and rows on their way into it
};

struct JoinDecision {
    bool approve = false;
    std::string reason;     // for a refusal: what the joiner is told
    bool announce = false;  // the refusal is shown on the host's status line too
    // The lobby's record of the joiner's program, when the request carries one (a direct join
    // sends none; shorter custom data is none either).
    std::optional<GameJoinData> joinData;
};

// The decision itself: refused outside the waiting phase or with a full table, then by the
// password (letter case ignored; no game information means no match).
JoinDecision DecideJoin(const JoinSnapshot& snapshot, const NSpJoinRequestMessage& request,
                        const NSpGameInfo* game);

class JoinGate {
  public:
    // How long an approved joiner holds its row before it arrives (it may have gone at once).
    static constexpr std::chrono::seconds kArrivalLimit{30};

    // Main thread: the phase and the table's rows (counting arrivals queued but not yet handled);
    // `arrived` approved joiners have reached the queue since the last publish.
    void Publish(std::uint8_t phase, int rows, int arrived);
    // Any thread: decides, and an approval holds a row until it arrives.
    JoinDecision Decide(const NSpJoinRequestMessage& request, const NSpGameInfo* game);
    // A new game or none: nothing pending, the waiting phase closed.
    void Reset();
    int Pending();

    // Status lines from the I/O thread, taken by the main thread.
    void PostStatus(std::string text);
    std::vector<std::string> TakeStatus();

  private:
    using Clock = std::chrono::steady_clock;
    void ExpireLocked(Clock::time_point now);

    std::mutex mutex_;
    JoinSnapshot snapshot_;
    std::deque<Clock::time_point> pending_;  // approvals in the order they were given
    std::vector<std::string> status_;
};

// The program's gate, shared with the join-request handler of the program's NetSprocket instance.
// It outlives every window: the I/O thread may still ask it while the windows close.
JoinGate& ProgramJoinGate();

}  // namespace pallow
