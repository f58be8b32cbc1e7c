/*
 * Runs small star-shaped network games over TCP: one side hosts, joiners connect to it, and the
 * host relays messages between them, answers join requests and keeps the lists of players and
 * groups that joiners mirror. Callers work under one mutex and post socket work to a single I/O
 * thread, which reads bytes, splits them into frames, handles them and puts finished messages on
 * the game's queue for polling. User callbacks run on that I/O thread with the mutex released. An
 * instance must be initialized before it hosts or joins. The free functions at the end forward to
 * one instance shared by the program.
 */
#include "platform/NetSprocket.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/NetFrame.h"

namespace pallow {

using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Holds one endpoint for a numeric address, or all those a host name resolved to. NSpGame_Join
// hands the whole list to the connect operation, which tries them in turn.
struct NSpAddress {
    std::vector<tcp::endpoint> endpoints;
};

struct NSpProtocol {
    std::uint16_t port = 0;
};

// Owns its protocols, so disposing of the list frees them too. Hosting reads just the first entry.
struct NSpProtocolList {
    std::vector<std::unique_ptr<NSpProtocol>> protocols;
};

namespace {

constexpr NumVersion kVersion{1, 0x71, 0x80, 0};  // 1.7.1 final
// Size of the buffer embedded in each connection, and so the most that one read can bring in. A
// longer frame is put together over several reads in Connection::input.
constexpr std::size_t kReadChunkSize = 16 * 1024;
// Besides the count of queue elements, no queue holds more than this many bytes.
constexpr std::size_t kQueueByteCap = 8 * 1024 * 1024;
// Ids handed out by NSpGroup_New count down from here: -1000, then -1001 and so on. Group ids have
// to stay below kNSpHostOnly, since positive values name players.
constexpr NSpGroupID kFirstAutomaticGroupId = -1000;
constexpr std::string_view kInvalidPasswordReason = "Invalid Password";
constexpr std::string_view kGameFullReason = "Game is Full";
constexpr std::string_view kWrongVersionReason = "Incompatible network version";

// Writes four bytes in the machine's own byte order, for messages read by the local program. The
// caller must have sized the vector so that at + 4 fits; nothing is checked here.
void PutNative32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <std::size_t N>
void PutPStr(std::vector<std::uint8_t>& bytes, std::size_t at,
             const std::array<std::uint8_t, N>& text) {
    std::memcpy(bytes.data() + at, text.data(), N);
}

// Makes an owned copy of a length-prefixed string, cut to limit characters, so the result doesn't
// depend on the caller's bytes staying alive.
std::string PStrString(std::span<const std::uint8_t> pstr, std::size_t limit) {
    const std::string_view text = PStrText(pstr);
    return std::string(text.substr(0, limit));
}

}  // namespace

// ---- Message header, strings, addresses and protocols --------------------------------------

void NSpClearMessageHeader(NSpMessageHeader* header) {
    if (header != nullptr) *header = NSpMessageHeader{};
}

// Leaves a message that is too short for a header untouched instead of writing part of one.
void StoreMessageHeader(const NSpMessageHeader& header, std::span<std::uint8_t> message) {
    if (message.size() < kNSpMessageHeaderSize) return;
    std::memcpy(message.data(), &header, kNSpMessageHeaderSize);
}

// A message too short for a header yields a default header, so callers that must tell the
// difference check the size first, as NSpMessage_Send does.
NSpMessageHeader LoadMessageHeader(std::span<const std::uint8_t> message) {
    NSpMessageHeader header;
    if (message.size() >= kNSpMessageHeaderSize)
        std::memcpy(&header, message.data(), kNSpMessageHeaderSize);
    return header;
}

NSpMessage::NSpMessage(const NSpMessageHeader& header, std::span<const std::uint8_t> body)
    : bytes_(kNSpMessageHeaderSize + body.size()) {
    // The length field is recomputed from the real size, whatever the given header says, so
    // messageLen and the byte count of a built message agree.
    NSpMessageHeader stored = header;
    stored.messageLen = static_cast<std::uint32_t>(bytes_.size());
    StoreMessageHeader(stored, bytes_);
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!body.empty()) std::memcpy(bytes_.data() + kNSpMessageHeaderSize, body.data(), body.size());
}

// Builds a length byte followed by the text. Longer text is cut to the array size less one, which
// leaves room for the length byte, and the unused tail stays zero.
Str31 MakeStr31(std::string_view text) {
    Str31 out{};
    const std::size_t length = std::min<std::size_t>(text.size(), out.size() - 1);
    out[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data(), length, out.data() + 1);
    return out;
}

Str255 MakeStr255(std::string_view text) {
    Str255 out{};
    const std::size_t length = std::min<std::size_t>(text.size(), out.size() - 1);
    out[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data(), length, out.data() + 1);
    return out;
}

// Returns a view into the caller's bytes, valid only as long as they are. The stored length is
// clamped to what is present: a length byte of 40 in a 32-byte span gives 31 characters.
std::string_view PStrText(std::span<const std::uint8_t> pstr) {
    if (pstr.empty()) return {};
    const std::size_t length = std::min<std::size_t>(pstr[0], pstr.size() - 1);
    return std::string_view(reinterpret_cast<const char*>(pstr.data() + 1), length);
}

// Runs through the longer of the two texts and gathers differences instead of stopping at the
// first. Unequal lengths count as a difference from the start. Folding relies on unsigned
// wrap-around: 'Q' is 81, 81 - 65 = 16 lies within 0 to 25, so bit 0x20 turns it into 113, 'q';
// '1' is 49 and wraps to a huge value, so it stays as it is.
bool PasswordsMatchNoCase(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::string_view left = PStrText(a);
    const std::string_view right = PStrText(b);
    const std::size_t longest = std::max(left.size(), right.size());
    unsigned difference = left.size() == right.size() ? 0u : 1u;
    for (std::size_t i = 0; i < longest; ++i) {
        unsigned x = i < left.size() ? static_cast<std::uint8_t>(left[i]) : 0u;
        unsigned y = i < right.size() ? static_cast<std::uint8_t>(right[i]) : 0u;
        // ASCII letters fold to lower case without a branch on the secret.
        x |= ((x - 'A') <= ('Z' - 'A')) ? 0x20u : 0u;
        y |= ((y - 'A') <= ('Z' - 'A')) ? 0x20u : 0u;
        difference |= x ^ y;
    }
    return difference == 0;
}

// Accepts a numeric address or a host name and returns a reference the caller must release, or
// null on failure. A name is looked up synchronously, so the call can block for as long as the
// resolver takes.
NSpAddressReference NSpCreateIPAddressReference(const char* address, const char* port) {
    if (address == nullptr || port == nullptr || *address == '\0') return nullptr;
    const std::string portText(port);
    // At most five digits are let through, so std::stoul can neither throw nor overflow. The range
    // is checked after that: "99999" passes here but is turned down below, while "0080" becomes
    // 80.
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
        // The resolver gets an io_context of its own because this function has no NetSprocket
        // instance at hand, and the synchronous call needs no running thread.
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

// The list takes ownership of the protocol, so the caller must not dispose of it separately
// afterwards. A null protocol is allowed and gives an empty list, to be filled by
// NSpProtocolList_Append.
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

// Ownership of the protocol passes to the list on success. On either error it stays with the
// caller.
OSStatus NSpProtocolList_Append(NSpProtocolListReference list, NSpProtocolReference protocol) {
    if (list == nullptr) return kNSpInvalidProtocolListErr;
    if (protocol == nullptr) return kNSpInvalidProtocolRefErr;
    list->protocols.emplace_back(protocol);
    return 0;
}

void NSpProtocolList_Dispose(NSpProtocolListReference list) { delete list; }

// ---- Games and connections ----------------------------------------------------------------

namespace {

struct Connection;

struct PlayerRecord {
    NSpPlayerID id = 0;
    NSpPlayerType type = 0;
    std::string name;  // Mac Roman, at most 31 characters
};

// Members stand in the order they were added. Code that adds one checks for presence first, so a
// player appears at most once.
struct GroupRecord {
    NSpGroupID id = 0;
    std::vector<NSpPlayerID> members;
};

// A joiner's progress. Pending waits for a welcome or a denial, Snapshot takes in the existing
// players and groups, Approved is normal play, and Ended follows a denial, a termination or a lost
// connection. The state decides which frames HandleAtJoiner accepts.
enum class JoinState { Pending, Snapshot, Approved, Ended };

}  // namespace

// One game as seen from this side, used for both roles. Its address serves as the public
// reference. After it is published in Impl::games, its fields are read and changed under the
// instance's mutex, apart from the acceptor's own operations, which then run on the I/O thread.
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
    std::map<NSpPlayerID, PlayerRecord> players;  // ids grow, so this is joining order
    std::vector<GroupRecord> groups;              // in creation order

    std::deque<NSpMessagePtr> queue;
    std::size_t queueBytes = 0;
    // Numbers the messages built for this game, starting at 1. A message that the async handler
    // swallows has still used its number, so the program can see gaps.
    std::uint32_t received = 0;

    // Host.
    std::unique_ptr<tcp::acceptor> acceptor;
    std::uint16_t port = 0;
    std::set<std::shared_ptr<Connection>> connections;         // every open one
    std::map<NSpPlayerID, std::shared_ptr<Connection>> peers;  // the joined ones
    // Goes up with each approved join and is not wound back when a player leaves, so a late
    // message for a departed player can't reach a newcomer.
    NSpPlayerID nextPlayerId = 2;
    NSpGroupID nextGroupId = kFirstAutomaticGroupId;

    // Joiner.
    std::shared_ptr<Connection> hostConnection;
    JoinState state = JoinState::Pending;

    // The pointer leads into the groups vector and goes stale as soon as a group is added or
    // erased.
    GroupRecord* FindGroup(NSpGroupID id) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [id](const GroupRecord& g) { return g.id == id; });
        return it == groups.end() ? nullptr : &*it;
    }
    // Removes the player from the list and from each group together, so no group keeps a member
    // that the player list lacks.
    void ForgetPlayer(NSpPlayerID id) {
        players.erase(id);
        for (GroupRecord& group : groups) std::erase(group.members, id);
    }
};

namespace {

// One TCP link, either from host to joiner or from joiner to host. Pending operations capture the
// shared pointer, so the object outlives the game's own hold on it until the last callback has
// run.
struct Connection {
    Connection(tcp::socket s, std::shared_ptr<NSpGame> g)
        : socket(std::move(s)), timer(socket.get_executor()), game(std::move(g)) {}

    // Must stay declared ahead of the timer: the constructor moves the incoming socket in here and
    // then takes the timer's executor from this member.
    tcp::socket socket;
    asio::steady_timer timer;

    // Guarded by the instance's mutex.
    std::shared_ptr<NSpGame> game;  // cleared when the connection has closed
    // Zero marks a connection that hasn't got through the join yet. The host then accepts nothing
    // but a hello from it and sends it no keep-alives.
    NSpPlayerID playerId = 0;       // on the host, once the join is approved
    // Encoded frames in sending order. While writing is set, the front one is being read by the
    // socket and must not be moved or removed.
    std::deque<std::vector<std::uint8_t>> output;
    std::size_t outputBytes = 0;
    bool writing = false;
    bool closing = false;  // hands over what is queued, then closes
    bool closed = false;
    Clock::time_point lastReceived;
    Clock::time_point lastSent;
    // Set when a frame's write begins; Tick compares it with the peer timeout to spot a peer that
    // has stopped reading.
    Clock::time_point writeStarted;
    Clock::time_point closingSince;

    // I/O thread only.
    std::array<std::uint8_t, kReadChunkSize> chunk{};
    // Bytes received but not yet turned into frames. inputAt marks how far they have been used, so
    // that several frames can be taken before the buffer is shifted once.
    std::vector<std::uint8_t> input;
    std::size_t inputAt = 0;
    bool reading = false;
    std::optional<Frame> parked;  // waits for room in a queue; reading pauses meanwhile
};

using ConnectionPtr = std::shared_ptr<Connection>;
using GamePtr = std::shared_ptr<NSpGame>;

enum class DropCause { Closed, TimedOut, Refused };
// Tells ProcessInput what to do after a frame: Handled goes on to the next, Park keeps this one
// for another try, Refuse counts it and drops the connection, and Closed stops reading without
// counting anything.
enum class Outcome { Handled, Park, Refuse, Closed };

struct HandleResult {
    Outcome outcome = Outcome::Handled;
    std::vector<NSpMessagePtr> local;  // to hand to the game's queue
};

}  // namespace

// The state behind NetSprocket. The mutex isn't recursive, so helpers that expect it to be held
// must not call functions that lock it themselves; they post those to the I/O thread instead.
struct NetSprocket::Impl {
    explicit Impl(const Timing& t)
        : timing(t), work(asio::make_work_guard(io)), start(Clock::now()) {
        // Started in the constructor body, when the members declared after the thread, the mutex
        // among them, already exist. The work guard keeps run() from returning while there is
        // nothing to do.
        thread = std::thread([this] { io.run(); });
        ioThreadId = thread.get_id();
    }

    ~Impl();

    Timing timing;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::thread::id ioThreadId;
    Clock::time_point start;

    mutable std::mutex mutex;
    // Shared by the waiters of all games. It is signalled when a message is queued and when a game
    // closes.
    std::condition_variable queueSignal;
    bool initialized = false;
    // Limits both a game's incoming queue and each connection's output queue, counted in messages
    // and frames.
    std::uint32_t queueCap = kNSpDefaultQueueElements;
    std::uint32_t connectTimeoutSeconds = kNSpDefaultConnectTimeoutSeconds;
    NSpJoinRequestHandlerProcPtr joinHandler = nullptr;
    void* joinContext = nullptr;
    NSpMessageHandlerProcPtr asyncHandler = nullptr;
    void* asyncContext = nullptr;
    // Games that are still open, which keeps them alive for the caller. A reference is valid
    // exactly as long as it is a key here.
    std::map<NSpGame*, GamePtr> games;
    std::vector<std::weak_ptr<NSpGame>> everyGame;  // disposed ones too, to be torn down at the end
    // Atomic, so RefusedFrameCount can read it without the mutex while the I/O thread counts.
    std::atomic<std::uint64_t> refusedFrames{0};

    // Locked helpers.
    GamePtr FindGame(NSpGameReference reference) const {
        // The reference is only compared as a key and not followed, so a pointer to a game already
        // disposed of gives null instead of touching freed memory.
        auto it = games.find(reference);
        return it == games.end() ? nullptr : it->second;
    }
    // Asked before a message is added, and either limit is enough. With a cap of 2 elements, two
    // tiny messages make the queue full, and so does a single one of 8 MiB. System messages are
    // queued without asking.
    bool QueueFull(const NSpGame& game) const {
        return game.queue.size() >= queueCap || game.queueBytes >= kQueueByteCap;
    }
    bool OutputFull(const Connection& c) const {
        return c.output.size() >= queueCap || c.outputBytes >= kQueueByteCap;
    }
    // Builds a message for the local program. The number and the time are set on this side, not
    // taken from the sender.
    NSpMessagePtr MakeMessage(NSpGame& game, std::int32_t what, NSpPlayerID from, NSpPlayerID to,
                              std::span<const std::uint8_t> body) {
        NSpMessageHeader header;
        header.what = what;
        header.from = from;
        header.to = to;
        header.id = ++game.received;
        // Milliseconds since the instance was created, cut to 32 bits, so the value starts again
        // from zero after about 49.7 days.
        header.when = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        return std::make_unique<NSpMessage>(header, body);
    }
    NSpMessagePtr SystemMessage(NSpGame& game, std::int32_t what,
                                std::vector<std::uint8_t> body = {}) {
        return MakeMessage(game, what, 0, game.myId, body);
    }
    // The body carries the player count, the id, the type and the name at fixed offsets. Callers
    // store the player before calling, so the count includes the newcomer.
    NSpMessagePtr PlayerJoinedMessage(NSpGame& game, const PlayerRecord& player) {
        std::vector<std::uint8_t> body(kNSpPlayerJoinedLength - kNSpMessageHeaderSize);
        PutNative32(body, 0, static_cast<std::uint32_t>(game.players.size()));
        PutNative32(body, 4, static_cast<std::uint32_t>(player.id));
        PutNative32(body, 8, player.type);
        PutPStr(body, 12, MakeStr31(player.name));
        return SystemMessage(game, kNSpPlayerJoined, std::move(body));
    }
    // Callers forget the player first, so the count is of those who remain. The record passed in
    // must therefore be a copy, not an entry of the player map.
    NSpMessagePtr PlayerLeftMessage(NSpGame& game, const PlayerRecord& player) {
        std::vector<std::uint8_t> body(kNSpPlayerLeftLength - kNSpMessageHeaderSize);
        PutNative32(body, 0, static_cast<std::uint32_t>(game.players.size()));
        PutNative32(body, 4, static_cast<std::uint32_t>(player.id));
        PutPStr(body, 8, MakeStr31(player.name));
        return SystemMessage(game, kNSpPlayerLeft, std::move(body));
    }
    NSpMessagePtr GroupEventMessage(NSpGame& game, bool added, NSpGroupID group,
                                    NSpPlayerID player) {
        std::vector<std::uint8_t> body(kNSpGroupEventLength - kNSpMessageHeaderSize);
        PutNative32(body, 0, static_cast<std::uint32_t>(group));
        PutNative32(body, 4, static_cast<std::uint32_t>(player));
        return SystemMessage(game, added ? kNSpPlayerAddedToGroup : kNSpPlayerRemovedFromGroup,
                             std::move(body));
    }
    NSpMessagePtr ErrorMessage(NSpGame& game, OSStatus error) {
        std::vector<std::uint8_t> body(kNSpErrorLength - kNSpMessageHeaderSize);
        PutNative32(body, 0, static_cast<std::uint32_t>(error));
        return SystemMessage(game, kNSpError, std::move(body));
    }
    NSpMessagePtr JoinDeniedMessage(NSpGame& game, std::string_view reason) {
        std::vector<std::uint8_t> body(kNSpJoinDeniedLength - kNSpMessageHeaderSize);
        PutPStr(body, 0, MakeStr255(reason));
        return SystemMessage(game, kNSpJoinDenied, std::move(body));
    }

    void Send(const ConnectionPtr& c, const Frame& frame) { SendBytes(c, EncodeFrame(frame)); }
    // Needs the mutex held. Frames for a connection that is closing or closed are silently
    // discarded, so a farewell has to be queued before BeginClose.
    void SendBytes(const ConnectionPtr& c, std::vector<std::uint8_t> bytes) {
        if (c->closed || c->closing) return;
        c->outputBytes += bytes.size();
        c->output.push_back(std::move(bytes));
        // KickWrite locks the mutex and so can't be called directly from here. If a write is under
        // way, its completion goes on with the queue, and no post is needed. Surplus posts do no
        // harm, because KickWrite checks the state again.
        if (!c->writing) asio::post(io, [this, c] { KickWrite(c); });
    }
    // Stops further sends but lets queued frames go out; KickWrite finishes the close when the
    // queue is empty. If a write is in progress, the posted call returns at once and the write's
    // completion gets there instead. Tick sets the limit on how long this may last.
    void BeginClose(const ConnectionPtr& c) {
        if (c->closed || c->closing) return;
        c->closing = true;
        c->closingSince = Clock::now();
        asio::post(io, [this, c] { KickWrite(c); });
    }
    // Moves delivery to the I/O thread, because callers hold the mutex and DeliverLocal takes it
    // and may run the user's handler. Posting also keeps local messages in the order they were
    // made.
    void PostLocal(const GamePtr& game, NSpMessagePtr message) {
        auto shared = std::make_shared<NSpMessagePtr>(std::move(message));
        asio::post(io, [this, game, shared] { DeliverLocal(game, std::move(*shared)); });
    }
    // Host: who gets a message of this sender to this recipient. False for an unknown recipient.
    bool Route(NSpGame& game, NSpPlayerID sender, NSpPlayerID to, bool& local,
               std::vector<ConnectionPtr>& peers, OSStatus& error) {
        local = false;
        if (to == kNSpAllPlayers) {
            // The sender is left out of a broadcast. When the host itself sends to everyone, it
            // gets its own copy only through the self-send flag.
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
        // Positive recipients are players other than the host, who was dealt with above. What
        // remains is looked up as a group.
        if (to > 0) {
            auto it = game.peers.find(to);
            if (it == game.peers.end()) {
                error = kNSpInvalidPlayerIDErr;
                return false;
            }
            peers.push_back(it->second);
            return true;
        }
        // A group message goes to the members except the sender, who need not be a member. The
        // host has no connection to itself, so its membership is reported through local.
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
    bool ApplyMembership(NSpGame& game, GroupRecord& group, NSpPlayerID player, bool add,
                         std::vector<NSpMessagePtr>& local) {
        const bool member =
            std::find(group.members.begin(), group.members.end(), player) != group.members.end();
        // Adding a present member or removing an absent one changes nothing, so no frame is sent
        // and no event is made.
        if (member == add) return false;
        if (add) {
            group.members.push_back(player);
        } else {
            std::erase(group.members, player);
        }
        const Frame frame = add ? Frame(PlayerAddedToGroupFrame{false, group.id, player})
                                : Frame(PlayerRemovedFromGroupFrame{group.id, player});
        // Encoded once and copied for each peer. The joiner who asked for the change is among the
        // peers and learns of it in the same way as the others.
        const std::vector<std::uint8_t> bytes = EncodeFrame(frame);
        for (const auto& [id, peer] : game.peers) SendBytes(peer, bytes);
        local.push_back(GroupEventMessage(game, add, group.id, player));
        return true;
    }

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
    void Drop(const ConnectionPtr& c, DropCause cause);
    void ScheduleTick(const ConnectionPtr& c);
    void Tick(const ConnectionPtr& c);
    void CloseGame(const GamePtr& game);  // locked
};

// Offers the message to the async handler and then queues it, on the I/O thread and without the
// mutex held on entry. The handler runs unlocked, so it may call back into this instance.
void NetSprocket::Impl::DeliverLocal(const GamePtr& game, NSpMessagePtr message) {
    NSpMessageHandlerProcPtr handler = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(mutex);
        if (game->disposed) return;
        handler = asyncHandler;
        context = asyncContext;
    }
    // A handler that returns false has consumed the message, and it doesn't reach the queue.
    if (handler != nullptr && !handler(game.get(), *message, context)) return;
    std::lock_guard lock(mutex);
    // Checked a second time because the handler, or another thread, may have disposed of the game
    // while the mutex was free.
    if (game->disposed) return;
    game->queueBytes += message->Bytes().size();
    game->queue.push_back(std::move(message));
    // All waiters are woken because they share one condition variable; waking a single one could
    // pick a thread that waits on another game.
    queueSignal.notify_all();
}

// Accepts one connection and then posts itself again, so a single accept is pending at a time. The
// callback's copy of the game pointer keeps the acceptor alive meanwhile.
void NetSprocket::Impl::StartAccept(const GamePtr& game) {
    game->acceptor->async_accept([this, game](std::error_code error, tcp::socket socket) {
        if (error) {
            // CloseGame closes the acceptor, which aborts the pending accept; this is where the
            // loop ends.
            if (error == asio::error::operation_aborted) return;
            // Out of descriptors or the like: try again a little later rather than spin.
            auto pause = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
            // The callback holds the timer itself. Without that, the timer would be destroyed on
            // return and its wait cancelled at once.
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
                // A game disposed of in the meantime takes no more connections; the new socket
                // closes as its last owner goes.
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

// Starts reading and the periodic check together. It runs on the I/O thread, since both touch
// state that belongs there.
void NetSprocket::Impl::StartConnection(const ConnectionPtr& c) {
    StartRead(c);
    ScheduleTick(c);
}

// Keeps at most one read pending, and none while a frame is parked. Not reading lets TCP's flow
// control slow the peer down instead of letting input pile up here.
void NetSprocket::Impl::StartRead(const ConnectionPtr& c) {
    if (c->reading || c->parked) return;
    {
        std::lock_guard lock(mutex);
        if (c->closed) return;
    }
    c->reading = true;
    c->socket.async_read_some(
        asio::buffer(c->chunk), [this, c](std::error_code error, std::size_t count) {
            c->reading = false;
            if (error) {
                Drop(c, DropCause::Closed);
                return;
            }
            {
                std::lock_guard lock(mutex);
                if (c->closed) return;
                // Any bytes count as a sign of life, even part of a frame.
                c->lastReceived = Clock::now();
            }
            c->input.insert(c->input.end(), c->chunk.begin(),
                            c->chunk.begin() + static_cast<std::ptrdiff_t>(count));
            ProcessInput(c);
        });
}

// Takes frames out of the input buffer until it runs short, a frame has to wait, or the connection
// ends. The mutex is held just for short checks and inside Handle, so messages can be delivered
// between frames with it released.
void NetSprocket::Impl::ProcessInput(const ConnectionPtr& c) {
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (c->closed) return;
        }
        std::optional<Frame> frame;
        // A parked frame was already cut from the input when it first arrived, so it goes first
        // and isn't split again. That keeps the peer's frames in order.
        if (c->parked) {
            frame = std::move(c->parked);
            c->parked.reset();
        } else {
            const FrameSplit split = SplitFrame(std::span(c->input).subspan(c->inputAt));
            if (split.status == FrameSplit::Status::Malformed) {
                ++refusedFrames;
                Drop(c, DropCause::Refused);
                return;
            }
            if (split.status == FrameSplit::Status::NeedMore) {
                // Drops the used bytes in one go and reads on. With 100 bytes holding two frames
                // of 40, inputAt is 80 here; the remaining 20 move to the front and wait for the
                // rest of their frame.
                c->input.erase(c->input.begin(),
                               c->input.begin() + static_cast<std::ptrdiff_t>(c->inputAt));
                c->inputAt = 0;
                StartRead(c);
                return;
            }
            frame = DecodeFrame(split.frame);
            c->inputAt += split.consumed;
            // The split found a whole frame, but its content couldn't be decoded. The connection
            // is dropped, as it is for a malformed split.
            if (!frame) {
                ++refusedFrames;
                Drop(c, DropCause::Refused);
                return;
            }
        }
        HandleResult result = Handle(c, *frame);
        GamePtr game;
        {
            std::lock_guard lock(mutex);
            game = c->game;
        }
        // Messages are delivered before the outcome is acted on, so a denial or a termination
        // reaches the program even though its outcome ends the reading.
        if (game && !result.local.empty()) DeliverAll(game, result.local);
        switch (result.outcome) {
            case Outcome::Handled:
                break;
            case Outcome::Park:
                // The whole frame is kept and no new read is started. RetryParked comes back here
                // once a queue has room.
                c->parked = std::move(frame);
                return;
            case Outcome::Refuse:
                ++refusedFrames;
                Drop(c, DropCause::Refused);
                return;
            case Outcome::Closed:
                return;
        }
    }
}

// Takes the mutex for the whole handling of a frame. The host's path gets the lock object too,
// because a hello must release it around the user's join handler.
HandleResult NetSprocket::Impl::Handle(const ConnectionPtr& c, Frame& frame) {
    std::unique_lock lock(mutex);
    GamePtr game = c->game;
    if (!game || game->disposed || c->closed) return {Outcome::Closed, {}};
    if (game->host) return HandleAtHost(c, game, frame, lock);
    return HandleAtJoiner(c, game, frame);
}

HandleResult NetSprocket::Impl::HandleAtHost(const ConnectionPtr& c, const GamePtr& game,
                                             Frame& frame, std::unique_lock<std::mutex>& lock) {
    HandleResult result;
    // Until the join is approved, anything but a hello is a protocol breach and ends the
    // connection.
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
        // All destinations are checked before anything is sent. A parked frame is handled again
        // from the start, so sending to some peers first would give them the message twice. One
        // full recipient therefore holds back this sender's later frames as well.
        if (local && QueueFull(*game)) return {Outcome::Park, {}};
        for (const ConnectionPtr& peer : peers) {
            if (OutputFull(*peer)) return {Outcome::Park, {}};
        }
        if (!peers.empty()) {
            MessageFrame relayed = *message;
            // The sender has already queued its own copy in NSpMessage_Send, so the flag has no
            // meaning for those who receive the relay.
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
        // An unknown group or another player's id is passed over without dropping the connection.
        // A valid request goes through the same path as a change made by the host's own program.
        if (request->player == c->playerId && group != nullptr) {
            ApplyMembership(*game, *group, c->playerId, request->add, result.local);
        }
        return result;
    }
    return {Outcome::Refuse, {}};
}

// Decides on a join and, if it is approved, brings the newcomer up to date and tells the others.
// The lock is held on entry and on return but released around the decision.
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
        // Handler, context and password are copied while the mutex is still held, because other
        // threads may change the handler once it is released.
        const NSpJoinRequestHandlerProcPtr handler = joinHandler;
        void* const context = joinContext;
        const Str31 password = MakeStr31(game->password);
        lock.unlock();
        // An installed handler replaces the password comparison entirely; it sees the given
        // password in the request and may fill in the reason for a refusal. It runs on the I/O
        // thread, so network traffic stands still until it returns.
        if (handler != nullptr) {
            approve = handler(game.get(), request, context, reason);
        } else {
            approve = PasswordsMatchNoCase(request.password, password);
            if (!approve) reason = MakeStr255(kInvalidPasswordReason);
        }
        lock.lock();
        // The game may have been disposed of or the connection closed while the mutex was free;
        // nothing may be added to either after that.
        if (game->disposed || c->closed) return {Outcome::Closed, {}};
        // Applies even if the handler said yes. The host counts as a player, so with maxPlayers of
        // 4 the fourth joiner finds 4 entries and is refused.
        if (approve && game->players.size() >= game->maxPlayers) {
            approve = false;
            reason = MakeStr255(kGameFullReason);
        }
    }
    if (!approve) {
        // The refusal is queued before closing begins, as a closing connection takes no more
        // frames.
        Send(c, DeniedFrame{std::string(PStrText(reason))});
        BeginClose(c);
        return {Outcome::Closed, {}};
    }
    const NSpPlayerID id = game->nextPlayerId++;
    c->playerId = id;
    // The reference into the map stays valid through the steps below, since std::map doesn't move
    // its entries.
    const PlayerRecord& joined = game->players[id] = PlayerRecord{id, hello.type, hello.name};
    // The order of these frames is what HandleAtJoiner expects: welcome, players, groups with
    // their members, approval. Players go ahead of groups because a snapshot that names an unknown
    // member is refused.
    Send(c, WelcomeFrame{id, game->maxPlayers, game->topology, game->name});
    for (const auto& [otherId, player] : game->players) {
        // The newcomer is left out because it enters itself on receiving the welcome.
        if (otherId != id) Send(c, PlayerJoinedFrame{true, otherId, player.type, player.name});
    }
    for (const GroupRecord& group : game->groups) {
        Send(c, GroupCreatedFrame{group.id});
        for (NSpPlayerID member : group.members)
            Send(c, PlayerAddedToGroupFrame{true, group.id, member});
    }
    Send(c, ApprovedFrame{});
    // Registered only after the approval is queued, so broadcasts start behind the snapshot. The
    // loop below then includes the newcomer, which gets its own player-joined event right after
    // the approval.
    game->peers[id] = c;
    const std::vector<std::uint8_t> notice =
        EncodeFrame(PlayerJoinedFrame{false, id, joined.type, joined.name});
    for (const auto& [peerId, peer] : game->peers) SendBytes(peer, notice);
    result.local.push_back(PlayerJoinedMessage(*game, joined));
    return result;
}

// Mirrors the host's state on a joiner and turns changes into events. The mutex is held
// throughout. A frame that doesn't fit the current state is refused, which ends the connection.
HandleResult NetSprocket::Impl::HandleAtJoiner(const ConnectionPtr& c, const GamePtr& game,
                                               Frame& frame) {
    HandleResult result;
    NSpGame& g = *game;
    if (std::holds_alternative<KeepAliveFrame>(frame)) return result;
    switch (g.state) {
        case JoinState::Pending:
            if (auto* welcome = std::get_if<WelcomeFrame>(&frame)) {
                // The host's own id and anything below it can't belong to a joiner.
                if (welcome->yourId <= kNSpHostID) return {Outcome::Refuse, {}};
                g.myId = welcome->yourId;
                g.maxPlayers = welcome->maxPlayers;
                g.topology = welcome->topology;
                g.name = welcome->gameName;
                // A joiner enters itself here, under the id just assigned, using the type and name
                // it gave when joining.
                g.players[g.myId] = PlayerRecord{g.myId, g.myType, g.myName};
                g.state = JoinState::Snapshot;
                return result;
            }
            if (auto* denied = std::get_if<DeniedFrame>(&frame)) {
                // Set before closing begins, so that losing the connection afterwards doesn't
                // produce a second message about the end of the game.
                g.state = JoinState::Ended;
                result.local.push_back(JoinDeniedMessage(g, denied->reason));
                BeginClose(c);
                result.outcome = Outcome::Closed;
                return result;
            }
            return {Outcome::Refuse, {}};
        case JoinState::Snapshot:
            if (auto* player = std::get_if<PlayerJoinedFrame>(&frame)) {
                // In the snapshot, players must be marked silent: they were there before this
                // joiner and raise no events.
                if (!player->silent || player->id <= 0) return {Outcome::Refuse, {}};
                g.players[player->id] = PlayerRecord{player->id, player->type, player->name};
                return result;
            }
            if (auto* created = std::get_if<GroupCreatedFrame>(&frame)) {
                if (created->id >= kNSpHostOnly) return {Outcome::Refuse, {}};
                if (g.FindGroup(created->id) == nullptr)
                    g.groups.push_back(GroupRecord{created->id, {}});
                return result;
            }
            if (auto* added = std::get_if<PlayerAddedToGroupFrame>(&frame)) {
                GroupRecord* group = g.FindGroup(added->group);
                // The snapshot is sent as one consistent picture, so an unknown group or player
                // here is a protocol breach. In normal play the same case is ignored.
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
                // This message tells the program that the join has succeeded. From here on
                // NSpPlayer_GetMyID gives the real id and sending is allowed.
                result.local.push_back(SystemMessage(g, kNSpJoinApproved));
                return result;
            }
            return {Outcome::Refuse, {}};
        case JoinState::Approved:
            if (auto* message = std::get_if<MessageFrame>(&frame)) {
                if (message->what < 0) return {Outcome::Refuse, {}};
                // With the program's queue full, the frame waits and reading stops until
                // NSpMessage_Get makes room.
                if (QueueFull(g)) return {Outcome::Park, {}};
                result.local.push_back(
                    MakeMessage(g, message->what, message->from, message->to, message->body));
                return result;
            }
            if (auto* player = std::get_if<PlayerJoinedFrame>(&frame)) {
                if (player->id <= 0) return {Outcome::Refuse, {}};
                // Also covers the notice about this joiner itself; its entry is replaced by the
                // host's record and the event is raised as for anyone else.
                const PlayerRecord& record = g.players[player->id] =
                    PlayerRecord{player->id, player->type, player->name};
                if (!player->silent) result.local.push_back(PlayerJoinedMessage(g, record));
                return result;
            }
            if (auto* left = std::get_if<PlayerLeftFrame>(&frame)) {
                auto it = g.players.find(left->id);
                // Leaving twice, or a notice about this player itself, changes nothing and raises
                // no event.
                if (it == g.players.end() || left->id == g.myId) return result;
                // Copied, because ForgetPlayer destroys the map entry and the message is built
                // after it.
                const PlayerRecord record = it->second;
                g.ForgetPlayer(left->id);
                result.local.push_back(PlayerLeftMessage(g, record));
                return result;
            }
            if (auto* created = std::get_if<GroupCreatedFrame>(&frame)) {
                if (created->id >= kNSpHostOnly) return {Outcome::Refuse, {}};
                if (g.FindGroup(created->id) == nullptr)
                    g.groups.push_back(GroupRecord{created->id, {}});
                return result;
            }
            if (auto* deleted = std::get_if<GroupDeletedFrame>(&frame)) {
                // The group vanishes from the mirror without an event for the program.
                std::erase_if(g.groups, [id = deleted->id](const GroupRecord& group) {
                    return group.id == id;
                });
                return result;
            }
            if (auto* added = std::get_if<PlayerAddedToGroupFrame>(&frame)) {
                GroupRecord* group = g.FindGroup(added->group);
                if (group == nullptr || !g.players.contains(added->player))
                    return result;  // raced a leave
                // An event is raised only if the membership really changes, so a repeated frame
                // has no effect.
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
                // Ended comes first here too: Drop adds its own termination message unless this
                // state is already set.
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

// Gives waiting frames another try after room may have appeared. The connections are copied under
// the mutex and handled without it, since ProcessInput locks by itself and may drop a connection,
// which changes the game's set.
void NetSprocket::Impl::RetryParked(const GamePtr& game) {
    std::vector<ConnectionPtr> candidates;
    {
        std::lock_guard lock(mutex);
        if (game->disposed) return;
        if (game->host) {
            candidates.assign(game->connections.begin(), game->connections.end());
        } else if (game->hostConnection) {
            candidates.push_back(game->hostConnection);
        }
    }
    for (const ConnectionPtr& c : candidates) {
        // A frame that still finds no room is simply parked again.
        if (c->parked && !c->reading) ProcessInput(c);
    }
}

// Writes the front frame if nothing is being written. With an empty queue it completes a requested
// close, after releasing the mutex that FinishClose needs.
void NetSprocket::Impl::KickWrite(const ConnectionPtr& c) {
    std::unique_lock lock(mutex);
    if (c->closed || c->writing) return;
    if (c->output.empty()) {
        if (c->closing) {
            lock.unlock();
            FinishClose(c);
        }
        return;
    }
    c->writing = true;
    c->writeStarted = Clock::now();
    // The buffer is used until the write completes. Appending to a deque leaves references to its
    // elements intact, so SendBytes can add frames meanwhile.
    const std::vector<std::uint8_t>& front = c->output.front();
    asio::async_write(c->socket, asio::buffer(front),
                      [this, c](std::error_code error, std::size_t) {
                          GamePtr game;
                          {
                              std::lock_guard lock(mutex);
                              c->writing = false;
                              if (c->closed) return;
                              if (!error) {
                                  // The frame is removed only now that the socket has finished
                                  // with its bytes, and its size comes off the total that
                                  // OutputFull looks at.
                                  c->outputBytes -= c->output.front().size();
                                  c->output.pop_front();
                                  c->lastSent = Clock::now();
                              }
                              game = c->game;
                          }
                          if (error) {
                              Drop(c, DropCause::Closed);
                              return;
                          }
                          KickWrite(c);
                          // One output slot has just become free, so senders that were parked on
                          // this connection can be tried again.
                          if (game) RetryParked(game);
                      });
}

// Ends a connection in an orderly way, after its output has drained or the linger time is up. It
// makes no message and no player-left event, unlike Drop.
void NetSprocket::Impl::FinishClose(const ConnectionPtr& c) {
    {
        std::lock_guard lock(mutex);
        if (c->closed) return;
        c->closed = true;
        if (c->game) {
            // Both sides let go of each other, which breaks the cycle of shared pointers between
            // game and connection.
            c->game->connections.erase(c);
            if (c->game->hostConnection == c) c->game->hostConnection.reset();
        }
        c->game.reset();
    }
    std::error_code ignored;
    // Closing aborts a pending read; its callback then calls Drop, which sees closed and returns.
    c->socket.shutdown(tcp::socket::shutdown_both, ignored);
    c->socket.close(ignored);
    c->timer.cancel();
}

// Ends a connection after a failure, a timeout or a refused frame. The host removes the player and
// tells the others; a joiner's game ends. Setting closed under the mutex makes sure that this
// happens once.
void NetSprocket::Impl::Drop(const ConnectionPtr& c, DropCause cause) {
    std::vector<NSpMessagePtr> local;
    GamePtr game;
    {
        std::lock_guard lock(mutex);
        if (c->closed) return;
        c->closed = true;
        game = c->game;
        c->game.reset();
        if (game && !game->disposed) {
            if (game->host) {
                game->connections.erase(c);
                if (c->playerId != 0) {
                    // Taken out of the peers before the notice goes round, so the broadcast
                    // reaches just those who remain.
                    game->peers.erase(c->playerId);
                    auto it = game->players.find(c->playerId);
                    if (it != game->players.end()) {
                        const PlayerRecord record = it->second;
                        game->ForgetPlayer(c->playerId);
                        const std::vector<std::uint8_t> notice =
                            EncodeFrame(PlayerLeftFrame{record.id});
                        for (const auto& [id, peer] : game->peers) SendBytes(peer, notice);
                        local.push_back(PlayerLeftMessage(*game, record));
                    }
                }
            } else {
                if (game->hostConnection == c) game->hostConnection.reset();
                if (game->state != JoinState::Ended) {
                    // A timeout before approval is reported as an error, so the program can tell
                    // it from a game that ended. In the other cases the message is that the game
                    // was terminated.
                    const bool beforeApproval = game->state != JoinState::Approved;
                    game->state = JoinState::Ended;
                    local.push_back(beforeApproval && cause == DropCause::TimedOut
                                        ? ErrorMessage(*game, kNSpTimeOutErr)
                                        : SystemMessage(*game, kNSpGameTerminated));
                }
            }
        }
    }
    std::error_code ignored;
    c->socket.close(ignored);
    c->timer.cancel();
    c->parked.reset();
    if (game) {
        DeliverAll(game, local);
        // The lost peer may have been the one whose full output was holding others up, so their
        // parked frames get another chance.
        if (game->host) RetryParked(game);
    }
}

// Checks at a quarter of the shorter interval, but not more often than every 5 ms. Intervals of 4
// s and 20 s give a check each second; 8 ms and 40 ms would give 2 ms, so the floor applies.
void NetSprocket::Impl::ScheduleTick(const ConnectionPtr& c) {
    const auto period = std::max(std::chrono::milliseconds(5),
                                 std::min(timing.keepAliveInterval, timing.peerTimeout) / 4);
    c->timer.expires_after(period);
    c->timer.async_wait([this, c](std::error_code error) {
        if (!error) Tick(c);
    });
}

// The periodic check: ends connections that linger or have gone quiet and keeps idle ones alive.
// The decision is made under the mutex and carried out after it is released, because FinishClose
// and Drop lock it themselves.
void NetSprocket::Impl::Tick(const ConnectionPtr& c) {
    const auto now = Clock::now();
    std::optional<DropCause> drop;
    bool finish = false;
    {
        std::lock_guard lock(mutex);
        if (c->closed) return;
        if (c->parked) c->lastReceived = now;  // we paused the reading, not the peer
        // A closing connection is measured by the linger time alone; the peer timeout no longer
        // applies to it.
        if (c->closing) {
            finish = now - c->closingSince > timing.lingerTime;
        } else if (c->writing && now - c->writeStarted > timing.peerTimeout) {
            drop = DropCause::TimedOut;  // the peer takes nothing of what we write
        } else if (!c->parked && now - c->lastReceived > timing.peerTimeout) {
            drop = DropCause::TimedOut;  // the peer sends nothing
        } else if (!c->writing && c->output.empty() &&
                   now - c->lastSent >= timing.keepAliveInterval &&
                   (c->playerId != 0 || (c->game && !c->game->host))) {
            Send(c, KeepAliveFrame{});
        }
    }
    if (finish) {
        FinishClose(c);
        return;
    }
    if (drop) {
        Drop(c, *drop);
        return;
    }
    ScheduleTick(c);
}

// Marks the game as disposed, discards unread messages and starts closing its connections. The
// caller holds the mutex, so socket work is left to posted functions.
void NetSprocket::Impl::CloseGame(const GamePtr& game) {
    game->disposed = true;
    game->queue.clear();
    game->queueBytes = 0;
    if (game->host) {
        // Joined players get the termination frame before closing starts, since SendBytes ignores
        // a closing connection. The second loop also covers connections that are still waiting to
        // join.
        for (const auto& [id, peer] : game->peers) Send(peer, TerminateFrame{});
        for (const ConnectionPtr& c : game->connections) BeginClose(c);
        game->peers.clear();
        if (game->acceptor) {
            // Closing happens on the I/O thread, where the pending accept was started. The
            // captured pointer keeps the game alive until then.
            asio::post(io, [game] {
                std::error_code ignored;
                game->acceptor->close(ignored);
            });
        }
    } else if (game->hostConnection) {
        BeginClose(game->hostConnection);
    }
    // Wakes threads in WaitMessage, which would otherwise sleep on until their timeout although
    // the game is gone.
    queueSignal.notify_all();
}

NetSprocket::Impl::~Impl() {
    {
        std::lock_guard lock(mutex);
        for (auto& [reference, game] : games) CloseGame(game);
        games.clear();
    }
    // Let the games' last frames go out (each closing connection lingers a bounded time), then
    // stop.
    auto stopped = std::make_shared<std::promise<void>>();
    auto done = stopped->get_future();
    asio::post(io, [stopped] { stopped->set_value(); });
    done.wait_for(std::chrono::seconds(2));
    // Releasing the guard and stopping the context make run() return. After the join no other
    // thread touches the games, which is why the loop below takes no lock.
    work.reset();
    io.stop();
    if (thread.joinable()) thread.join();
    // A game and its connections hold each other until a connection closes; those still open
    // now let go here, and the handlers that held them go with the I/O context.
    for (const auto& weak : everyGame) {
        // Locking fails for games that have already been freed, so only those still held by an
        // open connection or a handler are handled.
        if (GamePtr game = weak.lock()) {
            game->connections.clear();
            game->peers.clear();
            game->hostConnection.reset();
        }
    }
}

// ---- The operations -----------------------------------------------------------------------

NetSprocket::NetSprocket() : NetSprocket(Timing{}) {}

NetSprocket::NetSprocket(const Timing& timing) : impl_(std::make_unique<Impl>(timing)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it. Impl's
// destructor closes the games and joins the I/O thread.
NetSprocket::~NetSprocket() = default;

NumVersion NetSprocket::NSpGetVersion() const { return kVersion; }

// Only qElements is used; zero selects the default cap. A second call fails and leaves the first
// one's cap in place.
OSStatus NetSprocket::NSpInitialize(std::uint32_t, std::uint32_t, std::uint32_t qElements,
                                    NSpGameID, std::uint32_t) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->initialized) return kNSpAlreadyInitializedErr;
    impl_->initialized = true;
    impl_->queueCap = qElements == 0 ? kNSpDefaultQueueElements : qElements;
    return 0;
}

// Passing null goes back to the built-in password comparison. A hello being decided at this moment
// still uses the handler it copied before.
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

// Read once at the start of a join, so a join that is already waiting keeps its old limit.
void NetSprocket::NSpSetConnectTimeout(std::uint32_t seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->connectTimeoutSeconds = seconds;
}

// Opens the listening socket first and publishes the game only when that has worked, so a failure
// leaves nothing behind. The mutex is free during the socket calls.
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
    // Each step runs only if the one before succeeded, so error holds the first failure. The
    // socket listens on IPv4, on the port of the first protocol in the list.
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
    // Asked back from the socket, because binding to port 0 lets the system choose. HostPort
    // reports this value.
    game->port = acceptor->local_endpoint(error).port();
    game->acceptor = std::move(acceptor);

    std::lock_guard lock(impl_->mutex);
    impl_->games[game.get()] = game;
    // Drops entries of games that are gone, so the list doesn't grow with each game ever opened.
    std::erase_if(impl_->everyGame,
                  [](const std::weak_ptr<NSpGame>& weak) { return weak.expired(); });
    impl_->everyGame.push_back(game);
    // The host's own arrival is posted ahead of the first accept, so it becomes message number 1
    // of the game.
    impl_->PostLocal(game, impl_->PlayerJoinedMessage(*game, game->players[kNSpHostID]));
    asio::post(impl_->io, [impl = impl_.get(), game] { impl->StartAccept(game); });
    *outGame = game.get();
    return 0;
}

// Blocks until the TCP connection stands or the timeout runs out, but not until the host has
// decided. Returning 0 means that the hello is queued; approval or denial arrives later as a
// message.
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
    // The wait below is ended by a callback on the I/O thread. Called from a handler on that same
    // thread, it would block forever.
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
    // On a timeout the socket is closed on the I/O thread, which makes the pending connect finish
    // with an error. Waiting for that means no connect is still using the socket when this
    // returns.
    if (result.wait_for(timeout) != std::future_status::ready) {
        asio::post(impl_->io, [socket] {
            std::error_code ignored;
            socket->close(ignored);
        });
        result.wait();
        return kNSpConnectFailedErr;
    }
    // The future holds an error code, which tests true for failure.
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
    // Both times start now, so the peer timeout is measured from the join and not from the clock's
    // epoch.
    c->lastReceived = c->lastSent = Clock::now();
    game->hostConnection = c;
    impl_->games[game.get()] = game;
    std::erase_if(impl_->everyGame,
                  [](const std::weak_ptr<NSpGame>& weak) { return weak.expired(); });
    impl_->everyGame.push_back(game);
    // Queued before the connection starts, so the hello is the first frame the host sees; the host
    // refuses anything else at that point.
    impl_->Send(c, hello);
    asio::post(impl_->io, [impl = impl_.get(), c] { impl->StartConnection(c); });
    *outGame = game.get();
    return 0;
}

// Makes the reference invalid at once, while the connections finish closing in the background. The
// shared pointers they hold keep the game object alive until then.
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
    // Only the host knows the game's password, so a joiner gets the field in its default state.
    if (game->host) info->password = MakeStr31(game->password);
    return 0;
}

// Takes header and body as one block of bytes. The sender's id in the header is ignored and
// replaced by this player's own, and bytes beyond messageLen are not sent.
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
        // Both conditions share a single post, so a host that addresses itself with the self-send
        // flag set gets the message once.
        if (local || selfSend)
            impl.PostLocal(game, impl.MakeMessage(*game, header.what, game->myId, header.to, body));
        return 0;
    }
    if (game->state != JoinState::Approved || !game->hostConnection) return kNSpSendFailedErr;
    const NSpPlayerID to = header.to;
    // Unknown recipients are turned down here with an error, as the host would drop such a message
    // without a reply. The local mirror may lag slightly behind the host's lists.
    if (to > kNSpHostID && to != game->myId && !game->players.contains(to))
        return kNSpInvalidPlayerIDErr;
    if (to < kNSpHostOnly && game->FindGroup(to) == nullptr) return kNSpInvalidGroupIDErr;
    // A message to oneself is queued locally and doesn't travel through the host.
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

// Returns at once, with null if nothing is waiting or the reference is unknown. The caller owns
// the message.
NSpMessagePtr NetSprocket::NSpMessage_Get(NSpGameReference reference) {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game || game->queue.empty()) return nullptr;
    // Frames park only against a full queue, so a retry is needed only when this call takes from a
    // full one. If the queue is still over its byte cap afterwards, the next call finds it full
    // again and posts another retry.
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
    // A joiner's id is known from the welcome on but is held back until approval, so zero also
    // means "not in the game yet".
    return game->host || game->state == JoinState::Approved ? game->myId : 0;
}

namespace {

// Groups don't have a back reference from the player, so each one is searched. Their ids come out
// in creation order. The result is a copy and stays usable after the mutex is released.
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

// The output is emptied first, so it is null after each error return.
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
    // The map is sorted by id and the host hands out rising ids, so the players come out in
    // joining order.
    for (const auto& [id, player] : game->players)
        players->playerInfo.push_back(InfoOf(*game, player));
    return 0;
}

void NetSprocket::NSpPlayer_ReleaseEnumeration(NSpGameReference, NSpPlayerEnumerationPtr& players) {
    players.reset();
}

// The id is both input and output: zero asks for an automatic id, another value asks for exactly
// that one. Only a host can create groups; joiners hear of them through a frame, and no event is
// raised on either side.
OSStatus NetSprocket::NSpGroup_New(NSpGameReference reference, NSpGroupID* group) {
    if (group == nullptr) return kNSpInvalidParameterErr;
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    if (!game) return kNSpInvalidGameRefErr;
    if (!game->host) return kNSpCreateGroupFailedErr;
    NSpGroupID id = *group;
    // The counter steps over ids that the program chose itself. If -1000 was taken that way, the
    // first automatic group gets -1001 and the counter moves on to -1002.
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

// Removes the group here and at the joiners without an event for each former member.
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

namespace {

// Serves both adding and removing. A host applies the change at once. A joiner just sends a
// request, and its own lists change when the host's answer arrives, so 0 means for it that the
// request was queued.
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
        // Posted instead of delivered directly, because the mutex is held here and delivery takes
        // it.
        for (auto& message : local) impl.PostLocal(game, std::move(message));
        return 0;
    }
    // A joiner may ask only for itself. The host ignores requests for others, so they are turned
    // down here, where the caller can still be told.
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

// The member list is copied, so the result doesn't follow later changes to the group.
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

std::uint16_t NetSprocket::HostPort(NSpGameReference reference) const {
    std::lock_guard lock(impl_->mutex);
    GamePtr game = impl_->FindGame(reference);
    return game && game->host ? game->port : 0;
}

// Sleeps until the game has a message, the reference is no longer valid or the time is up. The
// mutex is released before NSpMessage_Get takes it again, so another thread may get the message
// first and this returns null.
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

// ---- The program's instance ---------------------------------------------------------------

NetSprocket& ProgramNetSprocket() {
    // Built on the first call, which also starts its I/O thread, and destroyed at program exit.
    // The functions below do no more than pass their arguments to it.
    static NetSprocket instance;
    return instance;
}

NumVersion NSpGetVersion() { return ProgramNetSprocket().NSpGetVersion(); }

OSStatus NSpInitialize(std::uint32_t standardMessageSize, std::uint32_t bufferSize,
                       std::uint32_t qElements, NSpGameID gameID, std::uint32_t timeout) {
    return ProgramNetSprocket().NSpInitialize(standardMessageSize, bufferSize, qElements, gameID,
                                              timeout);
}

OSStatus NSpInstallJoinRequestHandler(NSpJoinRequestHandlerProcPtr handler, void* context) {
    return ProgramNetSprocket().NSpInstallJoinRequestHandler(handler, context);
}

OSStatus NSpInstallAsyncMessageHandler(NSpMessageHandlerProcPtr handler, void* context) {
    return ProgramNetSprocket().NSpInstallAsyncMessageHandler(handler, context);
}

void NSpSetConnectTimeout(std::uint32_t seconds) {
    ProgramNetSprocket().NSpSetConnectTimeout(seconds);
}

OSStatus NSpGame_Host(NSpGameReference* outGame, NSpProtocolListReference protocols,
                      std::uint32_t maxPlayers, std::span<const std::uint8_t> gameName,
                      std::span<const std::uint8_t> password,
                      std::span<const std::uint8_t> playerName, NSpPlayerType playerType,
                      NSpTopology topology, NSpFlags flags) {
    return ProgramNetSprocket().NSpGame_Host(outGame, protocols, maxPlayers, gameName, password,
                                             playerName, playerType, topology, flags);
}

OSStatus NSpGame_Join(NSpGameReference* outGame, NSpAddressReference address,
                      std::span<const std::uint8_t> name, std::span<const std::uint8_t> password,
                      NSpPlayerType playerType, std::span<const std::uint8_t> customData,
                      NSpFlags flags) {
    return ProgramNetSprocket().NSpGame_Join(outGame, address, name, password, playerType,
                                             customData, flags);
}

OSStatus NSpGame_Dispose(NSpGameReference game, NSpFlags flags) {
    return ProgramNetSprocket().NSpGame_Dispose(game, flags);
}

OSStatus NSpGame_GetInfo(NSpGameReference game, NSpGameInfo* info) {
    return ProgramNetSprocket().NSpGame_GetInfo(game, info);
}

OSStatus NSpMessage_Send(NSpGameReference game, std::span<const std::uint8_t> message,
                         NSpFlags flags) {
    return ProgramNetSprocket().NSpMessage_Send(game, message, flags);
}

NSpMessagePtr NSpMessage_Get(NSpGameReference game) {
    return ProgramNetSprocket().NSpMessage_Get(game);
}

void NSpMessage_Release(NSpGameReference game, NSpMessagePtr& message) {
    ProgramNetSprocket().NSpMessage_Release(game, message);
}

NSpPlayerID NSpPlayer_GetMyID(NSpGameReference game) {
    return ProgramNetSprocket().NSpPlayer_GetMyID(game);
}

OSStatus NSpPlayer_GetInfo(NSpGameReference game, NSpPlayerID player, NSpPlayerInfoPtr& info) {
    return ProgramNetSprocket().NSpPlayer_GetInfo(game, player, info);
}

void NSpPlayer_ReleaseInfo(NSpGameReference game, NSpPlayerInfoPtr& info) {
    ProgramNetSprocket().NSpPlayer_ReleaseInfo(game, info);
}

OSStatus NSpPlayer_GetEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players) {
    return ProgramNetSprocket().NSpPlayer_GetEnumeration(game, players);
}

void NSpPlayer_ReleaseEnumeration(NSpGameReference game, NSpPlayerEnumerationPtr& players) {
    ProgramNetSprocket().NSpPlayer_ReleaseEnumeration(game, players);
}

OSStatus NSpGroup_New(NSpGameReference game, NSpGroupID* group) {
    return ProgramNetSprocket().NSpGroup_New(game, group);
}

OSStatus NSpGroup_Dispose(NSpGameReference game, NSpGroupID group) {
    return ProgramNetSprocket().NSpGroup_Dispose(game, group);
}

OSStatus NSpGroup_AddPlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player) {
    return ProgramNetSprocket().NSpGroup_AddPlayer(game, group, player);
}

OSStatus NSpGroup_RemovePlayer(NSpGameReference game, NSpGroupID group, NSpPlayerID player) {
    return ProgramNetSprocket().NSpGroup_RemovePlayer(game, group, player);
}

OSStatus NSpGroup_GetInfo(NSpGameReference game, NSpGroupID group, NSpGroupInfoPtr& info) {
    return ProgramNetSprocket().NSpGroup_GetInfo(game, group, info);
}

void NSpGroup_ReleaseInfo(NSpGameReference game, NSpGroupInfoPtr& info) {
    ProgramNetSprocket().NSpGroup_ReleaseInfo(game, info);
}

OSStatus NSpGroup_GetEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups) {
    return ProgramNetSprocket().NSpGroup_GetEnumeration(game, groups);
}

void NSpGroup_ReleaseEnumeration(NSpGameReference game, NSpGroupEnumerationPtr& groups) {
    ProgramNetSprocket().NSpGroup_ReleaseEnumeration(game, groups);
}

}  // namespace pallow
