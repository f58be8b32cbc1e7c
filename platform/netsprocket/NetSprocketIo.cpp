// The I/O machine of the NetSprocket layer: the instance's I/O thread, listening and connecting,
// and every connection's TLS records, reading, frame splitting, writing and closing, with one
// timer per game that sweeps its connections. The only source of the layer that sees asio.
#include <sys/socket.h>

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <cerrno>
#include <future>
#include <thread>

#include "platform/netsprocket/NetSprocketImpl.h"
#include "platform/netsprocket/Tls.h"

namespace pallow {

namespace netsprocket {

using tcp = asio::ip::tcp;

namespace {

// One read takes at most this much cipher text. The buffer lives in the Connection, so this size
// is paid once for each open connection.
constexpr std::size_t kReadChunkSize = 16 * 1024;
// What TLS adds to a frame: a record header and tag for each record of at most 16 KiB.
constexpr std::size_t kTlsRecordOverhead = 5 + 16 + 1;
constexpr std::size_t kTlsRecordSize = 16 * 1024;

// Upper estimate of the cipher text one frame turns into, taken before it is encrypted. 100 bytes
// count as one record, 122 in all; 40000 bytes as three, 40066 in all. An exact multiple of the
// record size counts one record too many, which errs on the high side.
std::size_t WithTlsOverhead(std::size_t plain) {
    return plain + (plain / kTlsRecordSize + 1) * kTlsRecordOverhead;
}

// Members of the endpoint that could not be read, as after a failed remote_endpoint call, come out
// as those of asio's default endpoint.
NetEndpoint EndpointOf(const tcp::endpoint& endpoint) {
    return NetEndpoint{endpoint.address().to_string(), endpoint.port()};
}

}  // namespace

// Member order matters: the work guard is built from the context and, being declared after it, is
// destroyed before it.
struct IoMachine {
    IoMachine() : work(asio::make_work_guard(io)) {}
    asio::io_context io;
    // Keeps run() from returning while no handler is waiting, so the thread lives from the
    // constructor of Impl until its destructor resets this.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::thread::id threadId;
};

// A connection: its socket and TLS state, and what waits to be written or split into frames.
struct Connection : Link, std::enable_shared_from_this<Connection> {
    // For a joiner: the socket is still unopened and async_connect opens it.
    explicit Connection(asio::io_context& io) : socket(io), linger(io) {}
    // For an accepted socket: the timer takes the socket's own executor, so its handlers run on
    // the same I/O thread.
    explicit Connection(tcp::socket s) : socket(std::move(s)), linger(socket.get_executor()) {}

    tcp::socket socket;
    // Bounds a flushing close: when it runs out, the connection closes with whatever has not been
    // written by then.
    asio::steady_timer linger;

    // Guarded by the instance's lock.
    std::unique_ptr<TlsChannel> tls;
    GamePtr game;                        // none while connecting, and once closed
    // Must stay untouched while asio writes from it. New cipher text therefore goes to queued,
    // whose storage is free to move as it grows.
    std::vector<std::uint8_t> inFlight;  // cipher text the I/O thread is writing
    std::vector<std::uint8_t> queued;    // cipher text to write after it
    // True from the moment Flush hands a remainder to the I/O thread until WriteMore finds nothing
    // left. Meanwhile Flush does nothing, which keeps the bytes in order.
    bool writing = false;
    bool closing = false;  // hands over what is queued, then closes
    bool closed = false;   // nothing more goes to the socket; it closes on the I/O thread
    bool failed = false;   // a write failed; the I/O thread ends the connection
    std::vector<std::uint8_t> input;  // plain text not yet split into frames
    // Start of the first frame in input not yet handled. It stays where it is when reading pauses,
    // so Resume goes on from the same frame.
    std::size_t inputAt = 0;
    std::shared_ptr<std::promise<bool>> established;  // a joiner waits for the handshake

    // I/O thread only.
    std::array<std::uint8_t, kReadChunkSize> chunk{};
    // A read is outstanding. It keeps a second read from being started into the same chunk.
    bool reading = false;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// Shared between the game and the handler CloseGame posts, so the acceptor and timer last until
// that handler has run. A joiner's game has one too, for the timer, with the acceptor left
// unopened.
struct GameIo {
    explicit GameIo(asio::io_context& io) : acceptor(io), sweep(io) {}
    tcp::acceptor acceptor;
    asio::steady_timer sweep;
};

namespace {

// An unchecked cast: the link must have been made by Accepted or Connect, which make nothing but
// Connections.
ConnectionPtr AsConnection(const LinkPtr& link) {
    return std::static_pointer_cast<Connection>(link);
}

// The I/O thread's work on connections; every function runs on the I/O thread with the
// instance's lock held unless it says otherwise.
class Machine {
  public:
    // Holds just two references, so handlers keep a copy of it by value. The copies stay valid
    // because the destructor of Impl joins the I/O thread first.
    explicit Machine(NetSprocket::Impl& impl) : impl_(impl), io_(impl.io->io) {}

    void Flush(Connection& c) const;              // any thread
    void Fail(Connection& c) const;               // any thread
    void Close(Connection& c, bool flush) const;  // any thread
    void StartRead(const ConnectionPtr& c) const;
    void OnRead(const ConnectionPtr& c, std::error_code error,
                std::size_t count) const;  // unlocked
    void ProcessInput(const ConnectionPtr& c, Batch& local,
                      std::unique_lock<std::mutex>& lock) const;
    void Lost(const ConnectionPtr& c, DropCause cause, Batch& local) const;
    void WriteMore(const ConnectionPtr& c) const;    // unlocked
    void FinishClose(const ConnectionPtr& c) const;  // unlocked
    void Resume(const GamePtr& game) const;          // unlocked
    void StartAccept(const GamePtr& game) const;     // unlocked
    void Accepted(const GamePtr& game, std::error_code error, tcp::socket socket) const;
    void ScheduleSweep(const GamePtr& game) const;  // unlocked

  private:
    std::chrono::milliseconds SweepPeriod() const;
    NetSprocket::Impl& impl_;
    asio::io_context& io_;
};

// Call with the lock held. Sends what the socket takes at once and leaves the rest to WriteMore.
// With 10000 bytes queued and 6000 taken, the other 4000 move to inFlight, writing turns true, and
// later frames gather in queued behind them.
void Machine::Flush(Connection& c) const {
    if (c.writing || c.queued.empty() || c.closed || c.failed) return;
    // Written at once by the thread that sent it, while nothing else is on the way.
    ssize_t sent = ::send(c.socket.native_handle(), c.queued.data(), c.queued.size(),
                          MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0) {
        // A full socket buffer or an interrupted call is no failure: it counts as zero bytes sent,
        // and the I/O thread takes over the whole queue.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            Fail(c);
            return;
        }
        sent = 0;
    }
    const Clock::time_point now = impl_.Now();
    if (sent > 0) c.lastSent = now;
    if (static_cast<std::size_t>(sent) == c.queued.size()) {
        c.queued.clear();
        c.backlog = false;
        return;
    }
    // The bytes already sent must go before the swap, or the peer would get them twice. inFlight
    // is empty here, since writing was false.
    c.queued.erase(c.queued.begin(), c.queued.begin() + sent);
    c.inFlight.swap(c.queued);
    c.writing = true;
    // backlogSince is set once when a backlog begins and not moved by later frames, so its age
    // counts from the first bytes the socket did not take.
    if (!c.backlog) {
        c.backlog = true;
        c.backlogSince = now;
    }
    asio::post(io_, [m = *this, self = c.shared_from_this()] { m.WriteMore(self); });
}

// Call with the lock held. The loss is handled later on the I/O thread because the caller may be
// in the middle of the session's work, and because Deliver must run there without the lock. The
// failed flag makes a second call do nothing.
void Machine::Fail(Connection& c) const {
    if (c.failed || c.closed) return;
    c.failed = true;
    asio::post(io_, [m = *this, self = c.shared_from_this()] {
        Batch local;
        GamePtr game;
        {
            std::lock_guard lock(m.impl_.mutex);
            // Taken before Lost, which clears the connection's game; Deliver still needs it.
            game = self->game;
            m.Lost(self, DropCause::Closed, local);
        }
        if (game) m.impl_.Deliver(game, local);
    });
}

// Call with the lock held. A flushing close lets the queued bytes go out and ends at the first of
// two events: the last write or the linger time. A later call without flush cuts it short, since
// only closed, not closing, stops that path.
void Machine::Close(Connection& c, bool flush) const {
    if (c.closed) return;
    if (flush && !c.failed) {
        if (c.closing) return;
        c.closing = true;
        asio::post(io_, [m = *this, self = c.shared_from_this()] {
            self->linger.expires_after(m.impl_.timing.lingerTime);
            self->linger.async_wait([m, self](std::error_code error) {
                if (!error) m.FinishClose(self);
            });
            bool idle = false;
            {
                std::lock_guard lock(m.impl_.mutex);
                // With no write under way no WriteMore will come to finish the close, so it is
                // done here. Otherwise WriteMore sees closing once its queue is empty.
                idle = !self->writing;
            }
            if (idle) m.FinishClose(self);
        });
        return;
    }
    c.closed = true;
    // Breaks the cycle in which the game holds its link and the link its game.
    c.game.reset();
    asio::post(io_, [m = *this, self = c.shared_from_this()] { m.FinishClose(self); });
}

// Takes the lock itself, so it must be called without it. It may run more than once for a
// connection, for instance from the last write and again from the timer; the later runs find the
// promise taken and the socket closed.
void Machine::FinishClose(const ConnectionPtr& c) const {
    std::shared_ptr<std::promise<bool>> established;
    {
        std::lock_guard lock(impl_.mutex);
        c->closed = true;
        c->game.reset();
        // Moved out under the lock so that just one caller can fulfil the promise; OnRead takes it
        // the same way. Setting a promise twice would throw.
        established = std::move(c->established);
    }
    if (established) established->set_value(false);
    std::error_code ignored;
    if (c->socket.is_open()) {
        c->socket.shutdown(tcp::socket::shutdown_both, ignored);
        c->socket.close(ignored);
    }
    c->linger.cancel();
}

// The session hears of the loss unless the link has already ended, so the program is not told
// twice. The messages that result go to local, for the caller to deliver once the lock is
// released.
void Machine::Lost(const ConnectionPtr& c, DropCause cause, Batch& local) const {
    if (c->closed) return;
    // A copy, because Close resets the one in the connection.
    GamePtr game = c->game;
    if (game && !c->ended) {
        impl_.session.OnLost(*game, c, cause, local);
    }
    Close(*c, false);
}

// Call it freely after any change: it does nothing while a read is outstanding or the connection
// is paused or going. The handler's copy of the pointer keeps the connection, and the chunk being
// read into, alive.
void Machine::StartRead(const ConnectionPtr& c) const {
    if (c->reading || c->closed || c->closing || c->paused || c->ended) return;
    c->reading = true;
    c->socket.async_read_some(
        asio::buffer(c->chunk),
        [m = *this, c](std::error_code error, std::size_t count) { m.OnRead(c, error, count); });
}

void Machine::OnRead(const ConnectionPtr& c, std::error_code error, std::size_t count) const {
    Batch local;
    GamePtr game;
    std::shared_ptr<std::promise<bool>> established;
    {
        std::unique_lock lock(impl_.mutex);
        c->reading = false;
        // The connection was closed while the read was under way; its end has been dealt with.
        if (c->closed) return;
        game = c->game;
        if (error || !c->tls->Receive(std::span(c->chunk).first(count), c->input)) {
            c->tls->TakeOutput(c->queued);  // a refusal's alert, when there is one
            Flush(*c);
            Lost(c, error ? DropCause::Closed : DropCause::Refused, local);
        } else {
            c->lastReceived = impl_.Now();
            c->tls->TakeOutput(c->queued);
            Flush(*c);
            // The promise is fulfilled after the lock is released, since the thread in Connect
            // takes the lock as soon as it wakes.
            if (c->tls->Established() && c->established) established = std::move(c->established);
            // A joiner's connection has no game until StartJoinerIo. Until then its plain text
            // waits in input, up to the length of a Hello frame.
            if (game) {
                ProcessInput(c, local, lock);
            } else if (c->input.size() > kMaxHelloFrameLength) {
                Lost(c, DropCause::Refused, local);  // a host says nothing before the Hello
            }
            StartRead(c);
        }
    }
    if (established) established->set_value(true);
    // Outside the lock, as Deliver calls the program's handler.
    if (game) impl_.Deliver(game, local);
}

// Handles whole frames from input until it needs more bytes, the queue is full or the connection
// ends. If 300 bytes hold two frames of 120, inputAt moves to 120 and 240; then the last 60 bytes
// shift to the front and inputAt returns to 0. Shifting once at the end spares a move for each
// frame.
void Machine::ProcessInput(const ConnectionPtr& c, Batch& local,
                           std::unique_lock<std::mutex>& lock) const {
    // Its own reference: Lost resets the connection's, and the game is still used after that.
    const GamePtr game = c->game;
    Session& session = impl_.session;
    // Tested again for each frame, since handling one may let go of the lock and another thread
    // may close the game or the connection meanwhile.
    while (game && !c->closed && !c->ended && !game->disposed) {
        // The messages in local are not in the queue yet, so their number is passed along and
        // counts against the room.
        if (!session.QueueHasRoom(*game, local.size())) {
            // The unhandled bytes stay in input and no new read starts, so a slow program holds
            // its peers back through TCP. Both flags are needed: the game's tells ResumeReading to
            // act, the link's tells Resume which connections stopped.
            c->paused = true;
            game->pausedReading = true;
            return;
        }
        // Until it has joined, a connection to a host gets no more room than a Hello needs.
        const std::uint32_t cap =
            game->host && c->playerId == 0 ? kMaxHelloFrameLength : kMaxFrameLength;
        const FrameSplit split = SplitFrame(std::span(c->input).subspan(c->inputAt), cap);
        if (split.status == FrameSplit::Status::NeedMore) {
            c->input.erase(c->input.begin(),
                           c->input.begin() + static_cast<std::ptrdiff_t>(c->inputAt));
            c->inputAt = 0;
            return;
        }
        std::optional<Frame> frame;
        if (split.status == FrameSplit::Status::Complete) {
            frame = DecodeFrame(split.frame);
            c->inputAt += split.consumed;
        }
        // Reached for a frame that does not decode and for a split that is neither complete nor
        // waiting for more. The stream cannot be followed past either, so the connection goes.
        if (!frame) {
            ++session.counters.refusedFrames;
            Lost(c, DropCause::Refused, local);
            return;
        }
        (void)lock;  // the program's handlers run without it (see AskJoinHandler)
        if (session.OnFrame(*game, c, *frame, local) != Outcome::Handled) return;
    }
}

// Writes inFlight, then whatever gathered in queued meanwhile, and so on until both are empty.
// Each finished write calls it again without the lock, which it takes itself.
void Machine::WriteMore(const ConnectionPtr& c) const {
    {
        std::lock_guard lock(impl_.mutex);
        if (c->closed) return;
        // inFlight is already filled on the first call after Flush, and must go out before queued.
        if (c->inFlight.empty()) c->inFlight.swap(c->queued);
        if (!c->inFlight.empty()) {
            asio::async_write(c->socket, asio::buffer(c->inFlight),
                              [m = *this, c](std::error_code error, std::size_t) {
                                  {
                                      std::lock_guard lock(m.impl_.mutex);
                                      if (c->closed) return;
                                      c->inFlight.clear();
                                      if (error) {
                                          c->writing = false;
                                          m.Fail(*c);
                                          return;
                                      }
                                      c->lastSent = m.impl_.Now();
                                  }
                                  m.WriteMore(c);
                              });
            return;
        }
        c->writing = false;
        c->backlog = false;
        // The last bytes are out. A flushing close was waiting for this, and FinishClose takes the
        // lock itself, so it is called after the block.
        if (!c->closing) return;
    }
    FinishClose(c);
}

void Machine::Resume(const GamePtr& game) const {
    Batch local;
    {
        std::unique_lock lock(impl_.mutex);
        if (game->disposed) return;
        // A copy of the list: handling frames can drop links from the game and can release the
        // lock, either of which could upset a loop over the original.
        std::vector<LinkPtr> links;
        if (game->host) {
            links.assign(game->links.begin(), game->links.end());
        } else if (game->hostLink) {
            links.push_back(game->hostLink);
        }
        for (const LinkPtr& link : links) {
            const ConnectionPtr c = AsConnection(link);
            if (!c->paused) continue;
            c->paused = false;
            // Frames already in input come first; no further bytes need arrive to set them going.
            // If the queue fills again this sets paused once more, and StartRead then does
            // nothing.
            ProcessInput(c, local, lock);
            StartRead(c);
        }
    }
    impl_.Deliver(game, local);
}

// One accept is outstanding at a time; Accepted starts the next. The handler holds the game, and
// so its acceptor, until it runs.
void Machine::StartAccept(const GamePtr& game) const {
    game->io->acceptor.async_accept([m = *this, game](std::error_code error, tcp::socket socket) {
        m.Accepted(game, error, std::move(socket));
    });
}

void Machine::Accepted(const GamePtr& game, std::error_code error, tcp::socket socket) const {
    if (error) {
        // The acceptor was closed by CloseGame, which ends the chain of accepts.
        if (error == asio::error::operation_aborted) return;
        // Out of descriptors or the like: try again a little later rather than spin.
        auto pause = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(100));
        // The handler holds its own timer; without that the timer would be destroyed on return and
        // the wait cancelled.
        pause->async_wait([m = *this, game, pause](std::error_code) {
            bool open = false;
            {
                std::lock_guard lock(m.impl_.mutex);
                open = !game->disposed;
            }
            if (open) m.StartAccept(game);
        });
        return;
    }
    std::error_code ignored;
    // Small frames go out at once instead of waiting to be joined with later ones.
    socket.set_option(tcp::no_delay(true), ignored);
    auto c = std::make_shared<Connection>(std::move(socket));
    c->peer = EndpointOf(c->socket.remote_endpoint(ignored));
    c->local = EndpointOf(c->socket.local_endpoint(ignored));
    {
        std::lock_guard lock(impl_.mutex);
        if (game->disposed) return;
        c->tls = TlsChannel::Server(*game->credentials);
        // The game is attached only to an admitted connection. OnRead and ProcessInput reach the
        // session through it, so it must be set before the first read.
        if (c->tls && impl_.session.Admit(*game, c)) {
            c->game = game;
            StartRead(c);
        } else {
            c->closed = true;  // beyond the bounds: its descriptor goes back at once
        }
    }
    if (c->closed) c->socket.close(ignored);
    StartAccept(game);
}

// A quarter of the shortest time-out, so that a deadline is noticed soon after it passes. With a
// shortest of 1000 ms the sweep runs each 250 ms; with 8 ms the quarter would be 2 ms and the
// floor of 5 ms applies.
std::chrono::milliseconds Machine::SweepPeriod() const {
    const NetSprocket::Timing& t = impl_.timing;
    const auto shortest =
        std::min({t.keepAliveInterval, t.peerTimeout, t.handshakeTimeout, t.refusalDelay});
    return std::max(std::chrono::milliseconds(5), shortest / 4);
}

void Machine::ScheduleSweep(const GamePtr& game) const {
    game->io->sweep.expires_after(SweepPeriod());
    game->io->sweep.async_wait([m = *this, game](std::error_code error) {
        if (error) return;
        Batch local;
        {
            std::lock_guard lock(m.impl_.mutex);
            if (game->disposed) return;
            m.impl_.session.Sweep(*game, local);
        }
        m.impl_.Deliver(game, local);
        // Set again after the work is done, so sweeps of one game cannot overlap. A disposed game
        // or a cancelled timer ends the chain.
        m.ScheduleSweep(game);
    });
}

}  // namespace

}  // namespace netsprocket

using namespace netsprocket;

NetSprocket::Impl::Impl(const Timing& t)
    : timing(t), session(*this, t), io(std::make_unique<IoMachine>()) {
    InitTls();
    io->thread = std::thread([this] {
        io->io.run();
        ReleaseTlsThreadState();
    });
    // Read by OnIoThread without the lock; it is set before the constructor returns and not
    // changed afterwards.
    io->threadId = io->thread.get_id();
}

NetSprocket::Impl::~Impl() {
    {
        std::lock_guard lock(mutex);
        for (auto& [reference, game] : games) CloseGame(game);
        games.clear();
    }
    // Let the games' last frames go out, then stop.
    auto stopped = std::make_shared<std::promise<void>>();
    auto done = stopped->get_future();
    // Queued behind the handlers CloseGame has just posted, so its running shows the thread has
    // got that far. The wait is bounded in case a handler is stuck.
    asio::post(io->io, [stopped] { stopped->set_value(); });
    done.wait_for(std::chrono::seconds(2));
    io->work.reset();
    io->io.stop();
    // From here on no handler runs, which is why the loop below needs no lock.
    if (io->thread.joinable()) io->thread.join();
    // A game and its connections hold each other until a connection closes; those still open
    // now let go here, and the handlers that held them go with the I/O context.
    for (const auto& weak : everyGame) {
        if (GamePtr game = weak.lock()) {
            for (const LinkPtr& link : game->links) AsConnection(link)->game.reset();
            if (game->hostLink) AsConnection(game->hostLink)->game.reset();
            game->links.clear();
            game->peers.clear();
            game->hostLink.reset();
            // The acceptor and timer must go before the I/O context they belong to, even if
            // someone still holds the game.
            game->io.reset();
        }
    }
    io.reset();
}

bool NetSprocket::Impl::OnIoThread() const { return std::this_thread::get_id() == io->threadId; }

// Returns false only when the frame would exceed the bound on unsent bytes; nothing has been
// encrypted then. The test comes before Send because TLS numbers its records: one that was
// encrypted and then dropped would make the peer reject those that follow.
bool NetSprocket::Impl::Write(Link& link, std::span<const std::uint8_t> frame) {
    auto& c = static_cast<Connection&>(link);
    if (c.closed || c.closing || c.failed) return true;  // it is going: nothing more is sent
    const std::size_t pending = c.inFlight.size() + c.queued.size();
    if (pending + WithTlsOverhead(frame.size()) > kMaxOutputBytes) return false;
    if (!c.tls->Send(frame)) {
        // Counts as taken: the loss reaches the session later through Fail, not through this
        // result.
        Machine(*this).Fail(c);
        return true;
    }
    c.tls->TakeOutput(c.queued);
    session.counters.highestOutputBytes =
        std::max(session.counters.highestOutputBytes, c.inFlight.size() + c.queued.size());
    Machine(*this).Flush(c);
    return true;
}

void NetSprocket::Impl::Close(Link& link, bool flush) {
    Machine(*this).Close(static_cast<Connection&>(link), flush);
}

// Goes through the I/O thread even when the caller has the messages at hand, so the asynchronous
// handler is called from that one thread. The handler holds the game and the batch until then.
void NetSprocket::Impl::PostLocal(const GamePtr& game, Batch messages) {
    if (messages.empty()) return;
    auto shared = std::make_shared<Batch>(std::move(messages));
    asio::post(io->io, [this, game, shared] { Deliver(game, *shared); });
}

void NetSprocket::Impl::ResumeReading(const GamePtr& game) {
    if (!game->pausedReading || !session.QueueHasRoom(*game, 0)) return;
    // Cleared before posting, so further calls do not post again; ProcessInput sets it anew if the
    // queue fills up.
    game->pausedReading = false;
    asio::post(io->io, [this, game] { Machine(*this).Resume(game); });
}

// Nothing is stored in the game until the socket listens, so a failure leaves the game as it was
// and the local GameIo closes the socket. No connection is accepted before StartHostIo.
OSStatus NetSprocket::Impl::Listen(const GamePtr& game, const NSpProtocol& protocol,
                                   std::shared_ptr<TlsCredentials> credentials) {
    auto gameIo = std::make_shared<GameIo>(io->io);
    std::error_code error;
    tcp::endpoint endpoint(tcp::v4(), protocol.port);
    if (!protocol.bindAddress.empty()) {
        const asio::ip::address address = asio::ip::make_address(protocol.bindAddress, error);
        if (error) return kNSpInvalidAddressErr;
        endpoint = tcp::endpoint(address, protocol.port);
    }
    tcp::acceptor& acceptor = gameIo->acceptor;
    acceptor.open(endpoint.protocol(), error);
    // Must come before bind to have an effect; it lets a new game take a port whose old
    // connections still linger.
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return error == asio::error::address_in_use ? kNSpAddressInUseErr : kNSpHostFailedErr;
    // Asked of the socket rather than copied from protocol: with port 0 the system picks the port.
    game->port = acceptor.local_endpoint(error).port();
    game->credentials = std::move(credentials);
    game->io = std::move(gameIo);
    return 0;
}

void NetSprocket::Impl::StartHostIo(const GamePtr& game) {
    asio::post(io->io, [this, game] {
        Machine machine(*this);
        machine.StartAccept(game);
        machine.ScheduleSweep(game);
    });
}

void NetSprocket::Impl::CloseGame(const GamePtr& game) {
    // Comes first, while the links are still in place, so the session can end them before the
    // acceptor and timer go.
    session.EndGame(*game);
    if (game->io) {
        // Done on the I/O thread because asio's sockets and timers must not be used from two
        // threads at once.
        asio::post(io->io, [gameIo = game->io] {
            std::error_code ignored;
            gameIo->acceptor.close(ignored);
            gameIo->sweep.cancel();
        });
    }
    queueSignal.notify_all();
}

// Must run without the lock and off the I/O thread: it waits for handlers that need both. One
// time-out covers the attempts at all the addresses and the handshake together.
LinkPtr NetSprocket::Impl::Connect(const NSpAddress& address, std::chrono::milliseconds timeout,
                                   PeerCertificate& certificate) {
    auto c = std::make_shared<Connection>(io->io);
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    {
        std::lock_guard lock(mutex);
        c->tls = TlsChannel::Client();
        if (!c->tls) return nullptr;
        c->established = done;
    }
    std::vector<tcp::endpoint> endpoints;
    for (const std::string& text : address.addresses) {
        std::error_code error;
        const asio::ip::address numeric = asio::ip::make_address(text, error);
        // Text that is not a numeric address is skipped. If none is left, async_connect reports an
        // error and the join fails by the same path as a refused connection.
        if (!error) endpoints.emplace_back(numeric, address.port);
    }
    asio::post(io->io, [this, c, endpoints] {
        asio::async_connect(c->socket, endpoints,
                            [this, c](std::error_code error, const tcp::endpoint&) {
                                std::lock_guard lock(mutex);
                                // closed means that Connect timed out meanwhile. In the error case
                                // Close leads to FinishClose, which answers the waiting thread
                                // with false.
                                if (error || c->closed) {
                                    Machine(*this).Close(*c, false);
                                    return;
                                }
                                std::error_code ignored;
                                c->socket.set_option(tcp::no_delay(true), ignored);
                                c->peer = EndpointOf(c->socket.remote_endpoint(ignored));
                                c->local = EndpointOf(c->socket.local_endpoint(ignored));
                                c->tls->TakeOutput(c->queued);  // the client's first flight
                                Machine machine(*this);
                                machine.Flush(*c);
                                machine.StartRead(c);
                            });
    });
    if (result.wait_for(timeout) != std::future_status::ready) {
        Abandon(c);
        // FinishClose fulfils the promise, unless the handshake finished just after the time-out;
        // either way the result is dropped.
        result.wait();  // the close ends the attempt soon
        return nullptr;
    }
    if (!result.get()) return nullptr;
    std::lock_guard lock(mutex);
    // The connection may have closed between the promise being fulfilled and the lock being taken
    // here.
    if (c->closed || !c->tls->GetPeerCertificate(certificate)) {
        Machine(*this).Close(*c, false);
        return nullptr;
    }
    return c;
}

void NetSprocket::Impl::Abandon(const LinkPtr& link) {
    std::lock_guard lock(mutex);
    Machine(*this).Close(*AsConnection(link), false);
}

void NetSprocket::Impl::StartJoinerIo(const GamePtr& game, const LinkPtr& link) {
    const ConnectionPtr c = AsConnection(link);
    // From now on OnRead passes plain text on to ProcessInput.
    c->game = game;
    game->io = std::make_shared<GameIo>(io->io);  // its sweep timer
    asio::post(io->io, [this, game, c] {
        Batch local;
        Machine machine(*this);
        {
            std::unique_lock lock(mutex);
            if (c->closed) {
                // The host went away between the handshake and the Hello.
                c->game = game;
                machine.Lost(c, DropCause::Closed, local);
            } else {
                // The host may have sent bytes before the game was attached; they lie in input and
                // no new read need arrive to have them handled.
                machine.ProcessInput(c, local, lock);
                machine.StartRead(c);
            }
        }
        Deliver(game, local);
        machine.ScheduleSweep(game);
    });
}

}  // namespace pallow
