#pragma once
// The state machines of NetSprocket games, apart from any socket: what a host and a joiner do with
// each frame that arrives on a connection, with each call of the program, and as time passes. The
// connections beneath are Links; the machine asks its SessionEnv to write frames, to close links,
// for the time and for the program's decisions. The instance runs it under its lock on real
// connections; the fuzz harness runs it on frames alone.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/NetFrame.h"
#include "platform/NetSprocket.h"

namespace pallow {

namespace netsprocket {

using Clock = std::chrono::steady_clock;

// Besides the count of queue elements, no queue of received messages holds more than this.
constexpr std::size_t kQueueByteCap = 8 * 1024 * 1024;
constexpr NSpGroupID kFirstAutomaticGroupId = -1000;
// A joiner's group requests beyond this rate (with a burst of twice as many) are refused: each
// change goes to every player, so a joiner must not make the host flood the others.
constexpr double kGroupRequestsPerSecond = 20.0;
// Addresses whose refused joins a host remembers, and for how long after the last one.
constexpr std::size_t kMaxRefusalRecords = 1024;
constexpr std::chrono::minutes kRefusalMemory{10};

struct PlayerRecord {
    NSpPlayerID id = 0;
    NSpPlayerType type = 0;
    std::string name;  // Mac Roman, at most 31 characters
};

struct GroupRecord {
    NSpGroupID id = 0;
    std::vector<NSpPlayerID> members;
};

enum class JoinState { Pending, Snapshot, Approved, Ended };

// Why a connection ended.
enum class DropCause { Closed, TimedOut, Refused, SlowReader, Removed };

// One connection as a game sees it. The connection beneath keeps the times and the flags above
// the line; the machine the rest.
struct Link {
    virtual ~Link() = default;

    NetEndpoint local;
    NetEndpoint peer;
    Clock::time_point opened;
    Clock::time_point lastReceived;
    Clock::time_point lastSent;
    bool backlog = false;  // output waits for the peer to take it, since backlogSince
    Clock::time_point backlogSince;
    bool paused = false;  // reading waits for room in the game's queue

    bool ended = false;        // the game is done with it: nothing more of it is handled
    NSpPlayerID playerId = 0;  // host: once the join is approved
    bool unjoined = false;     // host: counted among the connections that have not joined
    bool decided = false;      // host: its Hello was answered or its refusal is held
    std::optional<Clock::time_point> refusalDue;  // host: a refusal waits for its delay
    std::string refusalReason;
    double groupRequestTokens = 2 * kGroupRequestsPerSecond;  // host: requests it may make now
    Clock::time_point groupRequestsCounted;
};
using LinkPtr = std::shared_ptr<Link>;

// What a host remembers of the refused joins from one address.
struct RefusalRecord {
    std::uint32_t count = 0;
    Clock::time_point last;
};

struct GameIo;  // the sockets and timers beneath a game, kept by the I/O machine
class TlsCredentials;

// Messages made for a game's queue, handed over together once the lock is let go.
using Batch = std::vector<NSpMessagePtr>;

// The text of a length-prefixed string as the layer keeps it, cut to limit characters.
inline std::string PStrString(std::span<const std::uint8_t> pstr, std::size_t limit) {
    return std::string(PStrText(pstr).substr(0, limit));
}

}  // namespace netsprocket

struct NSpGame {
    bool host = false;
    bool disposed = false;

    std::uint32_t maxPlayers = 0;
    NSpTopology topology = kNSpClientServer;
    std::string name;
    std::string password;  // the host's own
    NSpPlayerID myId = 0;
    NSpPlayerType myType = 0;
    std::string myName;
    std::map<NSpPlayerID, netsprocket::PlayerRecord> players;  // ids grow, so this is joining order
    std::vector<netsprocket::GroupRecord> groups;              // in creation order

    std::deque<NSpMessagePtr> queue;
    std::size_t queueBytes = 0;
    std::uint32_t received = 0;
    bool pausedReading = false;  // a link waits for room in the queue

    // Host.
    std::uint16_t port = 0;
    std::shared_ptr<netsprocket::TlsCredentials> credentials;
    std::set<netsprocket::LinkPtr> links;                  // every open one
    std::map<NSpPlayerID, netsprocket::LinkPtr> peers;     // the joined ones
    std::map<std::string, std::size_t> unjoinedByAddress;  // of links not yet joined
    std::size_t unjoined = 0;
    std::map<std::string, netsprocket::RefusalRecord> refusals;  // by address
    NSpPlayerID nextPlayerId = 2;
    NSpGroupID nextGroupId = netsprocket::kFirstAutomaticGroupId;

    // Joiner.
    netsprocket::LinkPtr hostLink;
    netsprocket::JoinState state = netsprocket::JoinState::Pending;
    NSpPlayerID highestId = 0;  // ids the host tells of only grow

    // Links the machine has given up on, to be ended once the current step is done.
    std::vector<std::pair<netsprocket::LinkPtr, netsprocket::DropCause>> doomed;

    std::shared_ptr<netsprocket::GameIo> io;

    netsprocket::GroupRecord* FindGroup(NSpGroupID id) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [id](const netsprocket::GroupRecord& g) { return g.id == id; });
        return it == groups.end() ? nullptr : &*it;
    }
    void ForgetPlayer(NSpPlayerID id) {
        players.erase(id);
        for (netsprocket::GroupRecord& group : groups) std::erase(group.members, id);
    }
};

namespace netsprocket {

// What a game's machine asks of what runs it. Called with the instance's lock held.
class SessionEnv {
  public:
    virtual ~SessionEnv() = default;
    virtual Clock::time_point Now() const = 0;
    // Queues a whole frame for the link; false when its output has no room (nothing is queued).
    virtual bool Write(Link& link, std::span<const std::uint8_t> frame) = 0;
    // The machine is done with the link: hand over what is queued (flush) or cut it at once.
    virtual void Close(Link& link, bool flush) = 0;
    // The program's join-request handler (none installed: no answer). May let go of the lock
    // while the handler runs.
    virtual std::optional<bool> AskJoinHandler(NSpGame& game, const NSpJoinRequestMessage& request,
                                               Str255& reason) = 0;
    // The program's group-request policy (true when none is installed). May let go of the lock.
    virtual bool AskGroupPolicy(NSpGame& game, NSpPlayerID player, NSpGroupID group, bool add) = 0;
};

// What became of a frame.
enum class Outcome {
    Handled,
    Refuse,  // malformed in its place: the link ends, and the frame is counted as refused
    Ended,   // the link has ended (or the game): read nothing more from it
};

class Session {
  public:
    Session(SessionEnv& env, const NetSprocket::Timing& timing);

    std::uint32_t queueCap = kNSpDefaultQueueElements;
    NetSprocket::Counters counters;

    // Both sides.
    bool QueueHasRoom(const NSpGame& game, std::size_t pending) const {
        return game.queue.size() + pending < queueCap && game.queueBytes < kQueueByteCap;
    }
    NSpMessagePtr MakeMessage(NSpGame& game, std::int32_t what, NSpPlayerID from, NSpPlayerID to,
                              std::span<const std::uint8_t> body);
    NSpMessagePtr SystemMessage(NSpGame& game, std::int32_t what,
                                std::span<const std::uint8_t> body = {}) {
        return MakeMessage(game, what, 0, game.myId, body);
    }
    NSpMessagePtr PlayerJoinedMessage(NSpGame& game, const PlayerRecord& player);
    NSpMessagePtr PlayerLeftMessage(NSpGame& game, const PlayerRecord& player);
    NSpMessagePtr GroupEventMessage(NSpGame& game, bool added, NSpGroupID group,
                                    NSpPlayerID player);
    Outcome OnFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local);
    // The connection beneath failed or closed (or its bytes did not make a frame).
    void OnLost(NSpGame& game, const LinkPtr& link, DropCause cause, Batch& local);
    // Deadlines, answers whose delay is over, keep-alives, silent peers.
    void Sweep(NSpGame& game, Batch& local);
    // The program disposes of the game: joiners are told, links closed, the queue emptied.
    void EndGame(NSpGame& game);

    // Host. Admit is false for a connection beyond the bounds of unjoined ones (it is not kept).
    bool Admit(NSpGame& game, const LinkPtr& link);
    OSStatus HostSend(NSpGame& game, const NSpMessageHeader& header,
                      std::span<const std::uint8_t> body, NSpFlags flags, Batch& local);
    OSStatus NewGroup(NSpGame& game, NSpGroupID* group, Batch& local);
    OSStatus DisposeGroup(NSpGame& game, NSpGroupID group, Batch& local);
    OSStatus HostChangeGroup(NSpGame& game, NSpGroupID group, NSpPlayerID player, bool add,
                             Batch& local);
    OSStatus DropPlayer(NSpGame& game, NSpPlayerID player, bool withNotice, Batch& local);

    // Joiner.
    void BeginJoin(NSpGame& game, const LinkPtr& link, const HelloFrame& hello);
    OSStatus JoinerSend(NSpGame& game, const NSpMessageHeader& header,
                        std::span<const std::uint8_t> body, NSpFlags flags, Batch& local);
    OSStatus RequestGroupChange(NSpGame& game, NSpGroupID group, NSpPlayerID player, bool add);

  private:
    Outcome HostFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local);
    Outcome Hello(NSpGame& game, const LinkPtr& link, const HelloFrame& hello, Batch& local);
    Outcome GroupRequest(NSpGame& game, const LinkPtr& link, const GroupRequestFrame& request,
                         Batch& local);
    Outcome JoinerFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local);
    Outcome JoinerApprovedFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local);
    bool NotePlayer(NSpGame& game, const PlayerJoinedFrame& player, bool snapshot);
    bool NoteGroup(NSpGame& game, NSpGroupID id);

    // Host: who gets a message of this sender to this recipient. False for an unknown recipient.
    bool Route(NSpGame& game, NSpPlayerID sender, NSpPlayerID to, bool& local,
               std::vector<LinkPtr>& peers, OSStatus& error);
    // Host: a copy for each peer; one that does not fit drops its peer, unless the message may lose
    // copies (then it is counted).
    void Relay(NSpGame& game, const std::vector<LinkPtr>& peers, const Frame& frame,
               bool mayLoseCopies);
    void WriteOrDoom(NSpGame& game, const LinkPtr& link, const Frame& frame);
    void TellJoined(NSpGame& game, const Frame& frame);  // every joined peer, none may lose it
    bool ApplyMembership(NSpGame& game, GroupRecord& group, NSpPlayerID player, bool add,
                         Batch& local);
    void Deny(NSpGame& game, const LinkPtr& link, std::string_view reason, Batch& local);
    void HoldRefusal(NSpGame& game, const LinkPtr& link, std::string_view reason);
    void LeaveUnjoined(NSpGame& game, Link& link);

    // The link is given up; it ends once the current step is done (Settle).
    void Doom(NSpGame& game, const LinkPtr& link, DropCause cause);
    void Settle(NSpGame& game, Batch& local);
    // Ends a link now: the bookkeeping of its going, and the close beneath.
    void End(NSpGame& game, const LinkPtr& link, DropCause cause, bool flush, Batch& local);

    std::chrono::milliseconds RefusalDelay(std::uint32_t count) const;

    SessionEnv& env_;
    NetSprocket::Timing timing_;
    Clock::time_point start_;
};

}  // namespace netsprocket

}  // namespace pallow
