// The I/O machine of the NetSprocket layer: the instance's I/O thread, and every connection's
// reading, frame splitting, writing, keep-alives, time-outs and closing.
#include <asio/write.hpp>
#include <future>

#include "platform/netsprocket/NetSprocketImpl.h"

namespace pallow {

using namespace netsprocket;

NetSprocket::Impl::Impl(const Timing& t)
    : timing(t), work(asio::make_work_guard(io)), start(Clock::now()) {
    thread = std::thread([this] { io.run(); });
    ioThreadId = thread.get_id();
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
    work.reset();
    io.stop();
    if (thread.joinable()) thread.join();
    // A game and its connections hold each other until a connection closes; those still open
    // now let go here, and the handlers that held them go with the I/O context.
    for (const auto& weak : everyGame) {
        if (GamePtr game = weak.lock()) {
            game->connections.clear();
            game->peers.clear();
            game->hostConnection.reset();
        }
    }
}

void NetSprocket::Impl::AddGame(const GamePtr& game) {
    games[game.get()] = game;
    std::erase_if(everyGame, [](const std::weak_ptr<NSpGame>& weak) { return weak.expired(); });
    everyGame.push_back(game);
}

NSpMessagePtr NetSprocket::Impl::MakeMessage(NSpGame& game, std::int32_t what, NSpPlayerID from,
                                             NSpPlayerID to, std::span<const std::uint8_t> body) {
    NSpMessageHeader header;
    header.what = what;
    header.from = from;
    header.to = to;
    header.id = ++game.received;
    header.when = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return std::make_unique<NSpMessage>(header, body);
}

void NetSprocket::Impl::SendBytes(const ConnectionPtr& c, std::vector<std::uint8_t> bytes) {
    if (c->closed || c->closing) return;
    c->outputBytes += bytes.size();
    c->output.push_back(std::move(bytes));
    if (!c->writing) asio::post(io, [this, c] { KickWrite(c); });
}

void NetSprocket::Impl::BeginClose(const ConnectionPtr& c) {
    if (c->closed || c->closing) return;
    c->closing = true;
    c->closingSince = Clock::now();
    asio::post(io, [this, c] { KickWrite(c); });
}

void NetSprocket::Impl::PostLocal(const GamePtr& game, NSpMessagePtr message) {
    auto shared = std::make_shared<NSpMessagePtr>(std::move(message));
    asio::post(io, [this, game, shared] { DeliverLocal(game, std::move(*shared)); });
}

void NetSprocket::Impl::DeliverLocal(const GamePtr& game, NSpMessagePtr message) {
    NSpMessageHandlerProcPtr handler = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(mutex);
        if (game->disposed) return;
        handler = asyncHandler;
        context = asyncContext;
    }
    if (handler != nullptr && !handler(game.get(), *message, context)) return;
    std::lock_guard lock(mutex);
    if (game->disposed) return;
    game->queueBytes += message->Bytes().size();
    game->queue.push_back(std::move(message));
    queueSignal.notify_all();
}

void NetSprocket::Impl::StartConnection(const ConnectionPtr& c) {
    StartRead(c);
    ScheduleTick(c);
}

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
                c->lastReceived = Clock::now();
            }
            c->input.insert(c->input.end(), c->chunk.begin(),
                            c->chunk.begin() + static_cast<std::ptrdiff_t>(count));
            ProcessInput(c);
        });
}

void NetSprocket::Impl::ProcessInput(const ConnectionPtr& c) {
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (c->closed) return;
        }
        std::optional<Frame> frame;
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
                c->input.erase(c->input.begin(),
                               c->input.begin() + static_cast<std::ptrdiff_t>(c->inputAt));
                c->inputAt = 0;
                StartRead(c);
                return;
            }
            frame = DecodeFrame(split.frame);
            c->inputAt += split.consumed;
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
        if (game && !result.local.empty()) DeliverAll(game, result.local);
        switch (result.outcome) {
            case Outcome::Handled:
                break;
            case Outcome::Park:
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

HandleResult NetSprocket::Impl::Handle(const ConnectionPtr& c, Frame& frame) {
    std::unique_lock lock(mutex);
    GamePtr game = c->game;
    if (!game || game->disposed || c->closed) return {Outcome::Closed, {}};
    if (game->host) return HandleAtHost(c, game, frame, lock);
    return HandleAtJoiner(c, game, frame);
}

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
        if (c->parked && !c->reading) ProcessInput(c);
    }
}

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
    const std::vector<std::uint8_t>& front = c->output.front();
    asio::async_write(c->socket, asio::buffer(front),
                      [this, c](std::error_code error, std::size_t) {
                          GamePtr game;
                          {
                              std::lock_guard lock(mutex);
                              c->writing = false;
                              if (c->closed) return;
                              if (!error) {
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
                          if (game) RetryParked(game);
                      });
}

void NetSprocket::Impl::FinishClose(const ConnectionPtr& c) {
    {
        std::lock_guard lock(mutex);
        if (c->closed) return;
        c->closed = true;
        if (c->game) {
            c->game->connections.erase(c);
            if (c->game->hostConnection == c) c->game->hostConnection.reset();
        }
        c->game.reset();
    }
    std::error_code ignored;
    c->socket.shutdown(tcp::socket::shutdown_both, ignored);
    c->socket.close(ignored);
    c->timer.cancel();
}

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
        if (game->host) RetryParked(game);
    }
}

void NetSprocket::Impl::ScheduleTick(const ConnectionPtr& c) {
    const auto period = std::max(std::chrono::milliseconds(5),
                                 std::min(timing.keepAliveInterval, timing.peerTimeout) / 4);
    c->timer.expires_after(period);
    c->timer.async_wait([this, c](std::error_code error) {
        if (!error) Tick(c);
    });
}

void NetSprocket::Impl::Tick(const ConnectionPtr& c) {
    const auto now = Clock::now();
    std::optional<DropCause> drop;
    bool finish = false;
    {
        std::lock_guard lock(mutex);
        if (c->closed) return;
        if (c->parked) c->lastReceived = now;  // we paused the reading, not the peer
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

void NetSprocket::Impl::CloseGame(const GamePtr& game) {
    game->disposed = true;
    game->queue.clear();
    game->queueBytes = 0;
    if (game->host) {
        for (const auto& [id, peer] : game->peers) Send(peer, TerminateFrame{});
        for (const ConnectionPtr& c : game->connections) BeginClose(c);
        game->peers.clear();
        if (game->acceptor) {
            asio::post(io, [game] {
                std::error_code ignored;
                game->acceptor->close(ignored);
            });
        }
    } else if (game->hostConnection) {
        BeginClose(game->hostConnection);
    }
    queueSignal.notify_all();
}

}  // namespace pallow
