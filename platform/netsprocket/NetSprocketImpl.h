#pragma once
// The inside of the NetSprocket layer, shared by its sources: games with their players, groups and
// queues, the connections that carry their frames, and the instance's state round its one I/O
// thread. It brings in asio, so only the layer's sources that need the I/O context include it.

#include <algorithm>
#include <array>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/NetFrame.h"
#include "platform/NetSprocket.h"
#include "platform/netsprocket/SystemMessages.h"

namespace pallow {

namespace netsprocket {

using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunkSize = 16 * 1024;
// Besides the count of queue elements, no queue holds more than this many bytes.
constexpr std::size_t kQueueByteCap = 8 * 1024 * 1024;
constexpr NSpGroupID kFirstAutomaticGroupId = -1000;

struct Connection;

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

// The text of a length-prefixed string as the layer keeps it, cut to limit characters.
inline std::string PStrString(std::span<const std::uint8_t> pstr, std::size_t limit) {
    return std::string(PStrText(pstr).substr(0, limit));
}

}  // namespace netsprocket

struct NSpAddress {
    std::vector<netsprocket::tcp::endpoint> endpoints;
};

struct NSpProtocol {
    std::uint16_t port = 0;
};

struct NSpProtocolList {
    std::vector<std::unique_ptr<NSpProtocol>> protocols;
};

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

    // Host.
    std::unique_ptr<netsprocket::tcp::acceptor> acceptor;
    std::uint16_t port = 0;
    std::set<std::shared_ptr<netsprocket::Connection>> connections;         // every open one
    std::map<NSpPlayerID, std::shared_ptr<netsprocket::Connection>> peers;  // the joined ones
    NSpPlayerID nextPlayerId = 2;
    NSpGroupID nextGroupId = netsprocket::kFirstAutomaticGroupId;

    // Joiner.
    std::shared_ptr<netsprocket::Connection> hostConnection;
    netsprocket::JoinState state = netsprocket::JoinState::Pending;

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

struct Connection {
    Connection(tcp::socket s, std::shared_ptr<NSpGame> g)
        : socket(std::move(s)), timer(socket.get_executor()), game(std::move(g)) {}

    tcp::socket socket;
    asio::steady_timer timer;

    // Guarded by the instance's mutex.
    std::shared_ptr<NSpGame> game;  // cleared when the connection has closed
    NSpPlayerID playerId = 0;       // on the host, once the join is approved
    std::deque<std::vector<std::uint8_t>> output;
    std::size_t outputBytes = 0;
    bool writing = false;
    bool closing = false;  // hands over what is queued, then closes
    bool closed = false;
    Clock::time_point lastReceived;
    Clock::time_point lastSent;
    Clock::time_point writeStarted;
    Clock::time_point closingSince;

    // I/O thread only.
    std::array<std::uint8_t, kReadChunkSize> chunk{};
    std::vector<std::uint8_t> input;
    std::size_t inputAt = 0;
    bool reading = false;
    std::optional<Frame> parked;  // waits for room in a queue; reading pauses meanwhile
};

using ConnectionPtr = std::shared_ptr<Connection>;
using GamePtr = std::shared_ptr<NSpGame>;

enum class DropCause { Closed, TimedOut, Refused };
enum class Outcome { Handled, Park, Refuse, Closed };

struct HandleResult {
    Outcome outcome = Outcome::Handled;
    std::vector<NSpMessagePtr> local;  // to hand to the game's queue
};

}  // namespace netsprocket

struct NetSprocket::Impl {
    using ConnectionPtr = netsprocket::ConnectionPtr;
    using GamePtr = netsprocket::GamePtr;
    using HandleResult = netsprocket::HandleResult;
    using Clock = netsprocket::Clock;

    explicit Impl(const Timing& t);
    ~Impl();

    Timing timing;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::thread::id ioThreadId;
    Clock::time_point start;

    mutable std::mutex mutex;
    std::condition_variable queueSignal;
    bool initialized = false;
    std::uint32_t queueCap = kNSpDefaultQueueElements;
    std::uint32_t connectTimeoutSeconds = kNSpDefaultConnectTimeoutSeconds;
    NSpJoinRequestHandlerProcPtr joinHandler = nullptr;
    void* joinContext = nullptr;
    NSpMessageHandlerProcPtr asyncHandler = nullptr;
    void* asyncContext = nullptr;
    std::map<NSpGame*, GamePtr> games;
    std::vector<std::weak_ptr<NSpGame>> everyGame;  // disposed ones too, to be torn down at the end
    std::atomic<std::uint64_t> refusedFrames{0};

    // Locked helpers.
    GamePtr FindGame(NSpGameReference reference) const {
        auto it = games.find(reference);
        return it == games.end() ? nullptr : it->second;
    }
    bool QueueFull(const NSpGame& game) const {
        return game.queue.size() >= queueCap || game.queueBytes >= netsprocket::kQueueByteCap;
    }
    bool OutputFull(const netsprocket::Connection& c) const {
        return c.output.size() >= queueCap || c.outputBytes >= netsprocket::kQueueByteCap;
    }
    // A new game's place among the instance's games.
    void AddGame(const GamePtr& game);
    NSpMessagePtr MakeMessage(NSpGame& game, std::int32_t what, NSpPlayerID from, NSpPlayerID to,
                              std::span<const std::uint8_t> body);
    NSpMessagePtr SystemMessage(NSpGame& game, std::int32_t what,
                                std::span<const std::uint8_t> body = {}) {
        return MakeMessage(game, what, 0, game.myId, body);
    }
    NSpMessagePtr PlayerJoinedMessage(NSpGame& game, const netsprocket::PlayerRecord& player) {
        return SystemMessage(
            game, kNSpPlayerJoined,
            netsprocket::PlayerJoinedBody(static_cast<std::uint32_t>(game.players.size()),
                                          player.id, player.type, player.name));
    }
    NSpMessagePtr PlayerLeftMessage(NSpGame& game, const netsprocket::PlayerRecord& player) {
        return SystemMessage(
            game, kNSpPlayerLeft,
            netsprocket::PlayerLeftBody(static_cast<std::uint32_t>(game.players.size()), player.id,
                                        player.name));
    }
    NSpMessagePtr GroupEventMessage(NSpGame& game, bool added, NSpGroupID group,
                                    NSpPlayerID player) {
        return SystemMessage(game, added ? kNSpPlayerAddedToGroup : kNSpPlayerRemovedFromGroup,
                             netsprocket::GroupEventBody(group, player));
    }
    NSpMessagePtr ErrorMessage(NSpGame& game, OSStatus error) {
        return SystemMessage(game, kNSpError, netsprocket::ErrorBody(error));
    }
    NSpMessagePtr JoinDeniedMessage(NSpGame& game, std::string_view reason) {
        return SystemMessage(game, kNSpJoinDenied, netsprocket::JoinDeniedBody(reason));
    }

    void Send(const ConnectionPtr& c, const Frame& frame) { SendBytes(c, EncodeFrame(frame)); }
    void SendBytes(const ConnectionPtr& c, std::vector<std::uint8_t> bytes);
    void BeginClose(const ConnectionPtr& c);
    void PostLocal(const GamePtr& game, NSpMessagePtr message);
    // Host: who gets a message of this sender to this recipient. False for an unknown recipient.
    bool Route(NSpGame& game, NSpPlayerID sender, NSpPlayerID to, bool& local,
               std::vector<ConnectionPtr>& peers, OSStatus& error);
    // Host: a group change with its frames to every joiner and its event for the host's own queue.
    bool ApplyMembership(NSpGame& game, netsprocket::GroupRecord& group, NSpPlayerID player,
                         bool add, std::vector<NSpMessagePtr>& local);

    // I/O thread.
    void DeliverLocal(const GamePtr& game, NSpMessagePtr message);
    void DeliverAll(const GamePtr& game, std::vector<NSpMessagePtr>& messages) {
        for (auto& message : messages) DeliverLocal(game, std::move(message));
        messages.clear();
    }
    void StartAccept(const GamePtr& game);
    void StartConnection(const ConnectionPtr& c);
    void StartRead(const ConnectionPtr& c);
    void ProcessInput(const ConnectionPtr& c);
    HandleResult Handle(const ConnectionPtr& c, Frame& frame);
    HandleResult HandleAtHost(const ConnectionPtr& c, const GamePtr& game, Frame& frame,
                              std::unique_lock<std::mutex>& lock);
    HandleResult HandleHello(const ConnectionPtr& c, const GamePtr& game, const HelloFrame& hello,
                             std::unique_lock<std::mutex>& lock);
    HandleResult HandleAtJoiner(const ConnectionPtr& c, const GamePtr& game, Frame& frame);
    void RetryParked(const GamePtr& game);
    void KickWrite(const ConnectionPtr& c);
    void FinishClose(const ConnectionPtr& c);
    void Drop(const ConnectionPtr& c, netsprocket::DropCause cause);
    void ScheduleTick(const ConnectionPtr& c);
    void Tick(const ConnectionPtr& c);
    void CloseGame(const GamePtr& game);  // locked
};

}  // namespace pallow
