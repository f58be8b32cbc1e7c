// What both sides' machines share: messages for the queue, links that end, and the passing of
// time (deadlines, delayed answers, keep-alives, silent peers).
#include "platform/netsprocket/Session.h"

#include "platform/netsprocket/SystemMessages.h"

namespace pallow::netsprocket {

// The env is kept by reference and must outlive the session; the timing is copied, so later
// changes to the caller's do not reach it. start_ is the zero point for the times in messages.
Session::Session(SessionEnv& env, const NetSprocket::Timing& timing)
    : env_(env), timing_(timing), start_(env.Now()) {}

NSpMessagePtr Session::MakeMessage(NSpGame& game, std::int32_t what, NSpPlayerID from,
                                   NSpPlayerID to, std::span<const std::uint8_t> body) {
    NSpMessageHeader header;
    header.what = what;
    header.from = from;
    header.to = to;
    // Counted when a message is made, not when it is queued: the first of a game has id 1, and one
    // dropped on the way leaves a gap.
    header.id = ++game.received;
    // Cut to 32 bits, the milliseconds start again from 0 after about 49.7 days.
    header.when = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(env_.Now() - start_).count());
    return std::make_unique<NSpMessage>(header, body);
}

NSpMessagePtr Session::PlayerJoinedMessage(NSpGame& game, const PlayerRecord& player) {
    return SystemMessage(game, kNSpPlayerJoined,
                         PlayerJoinedBody(static_cast<std::uint32_t>(game.players.size()),
                                          player.id, player.type, player.name));
}

// End forgets the player before it calls this, so the count is of those who stay: one leaving a
// game of 4 gives 3.
NSpMessagePtr Session::PlayerLeftMessage(NSpGame& game, const PlayerRecord& player) {
    return SystemMessage(
        game, kNSpPlayerLeft,
        PlayerLeftBody(static_cast<std::uint32_t>(game.players.size()), player.id, player.name));
}

NSpMessagePtr Session::GroupEventMessage(NSpGame& game, bool added, NSpGroupID group,
                                         NSpPlayerID player) {
    return SystemMessage(game, added ? kNSpPlayerAddedToGroup : kNSpPlayerRemovedFromGroup,
                         GroupEventBody(group, player));
}

Outcome Session::OnFrame(NSpGame& game, const LinkPtr& link, Frame& frame, Batch& local) {
    if (game.disposed || link->ended) return Outcome::Ended;
    const Outcome outcome =
        game.host ? HostFrame(game, link, frame, local) : JoinerFrame(game, link, frame, local);
    if (outcome == Outcome::Refuse) {
        ++counters.refusedFrames;
        Doom(game, link, DropCause::Refused);
    }
    Settle(game, local);
    // After a refusal Settle has ended the link, so the caller sees Ended and not Refuse. The
    // game's flag is read again because a program handler may have run with the lock let go.
    return link->ended || game.disposed ? Outcome::Ended : outcome;
}

void Session::OnLost(NSpGame& game, const LinkPtr& link, DropCause cause, Batch& local) {
    if (game.disposed || link->ended) return;
    Doom(game, link, cause);
    Settle(game, local);
}

// Nothing is erased here, so a caller may doom links while walking the game's containers. A link
// doomed twice before Settle is ended once, with the later cause, as Settle takes from the back.
void Session::Doom(NSpGame& game, const LinkPtr& link, DropCause cause) {
    if (!link->ended) game.doomed.emplace_back(link, cause);
}

void Session::Settle(NSpGame& game, Batch& local) {
    // Ending one link may doom others (a notice that does not fit), so go on until none is left.
    while (!game.doomed.empty()) {
        // The pair is moved out before End runs, because End may add to doomed and so invalidate
        // references into it.
        auto [link, cause] = std::move(game.doomed.back());
        game.doomed.pop_back();
        if (!link->ended) End(game, link, cause, false, local);
    }
}

void Session::LeaveUnjoined(NSpGame& game, Link& link) {
    if (!link.unjoined) return;
    link.unjoined = false;
    --game.unjoined;
    auto it = game.unjoinedByAddress.find(link.peer.address);
    // An address with two unjoined links goes from 2 to 1 and stays; at 0 its entry goes, so old
    // addresses do not pile up.
    if (it != game.unjoinedByAddress.end() && --it->second == 0) game.unjoinedByAddress.erase(it);
}

// The link must be the caller's own pointer, not a reference to game.hostLink or to an element of
// links or peers: those are reset or erased before Close uses it. Settle passes a copy.
void Session::End(NSpGame& game, const LinkPtr& link, DropCause cause, bool flush, Batch& local) {
    link->ended = true;
    if (cause == DropCause::SlowReader) ++counters.slowReadersDropped;
    if (game.host) {
        LeaveUnjoined(game, *link);
        game.links.erase(link);
        if (link->playerId != 0) {
            game.peers.erase(link->playerId);
            auto it = game.players.find(link->playerId);
            if (it != game.players.end()) {
                // A copy, because ForgetPlayer erases the map entry while the message still needs
                // the name.
                const PlayerRecord record = it->second;
                game.ForgetPlayer(record.id);
                TellJoined(game, PlayerLeftFrame{record.id});
                local.push_back(PlayerLeftMessage(game, record));
            }
        }
    } else if (game.hostLink == link) {
        game.hostLink.reset();
        if (game.state != JoinState::Ended) {
            const bool beforeApproval = game.state != JoinState::Approved;
            game.state = JoinState::Ended;
            // A timeout before approval reaches the program as kNSpTimeOutErr; a link closed at
            // that stage, or a timeout after approval, gives kNSpGameTerminated.
            local.push_back(beforeApproval && cause == DropCause::TimedOut
                                ? SystemMessage(game, kNSpError, ErrorBody(kNSpTimeOutErr))
                                : SystemMessage(game, kNSpGameTerminated));
        }
    }
    env_.Close(*link, flush);
}

std::chrono::milliseconds Session::RefusalDelay(std::uint32_t count) const {
    std::chrono::milliseconds delay = timing_.refusalDelay;
    // With a delay of 1 s and a limit of 5 s, counts 1 to 4 give 1, 2, 4 and 5 s. Stopping at the
    // limit also keeps a large count from overflowing.
    for (std::uint32_t i = 1; i < count && delay < timing_.maxRefusalDelay; ++i) delay *= 2;
    return std::min(delay, timing_.maxRefusalDelay);
}

void Session::Sweep(NSpGame& game, Batch& local) {
    if (game.disposed) return;
    ++counters.sweeps;
    const Clock::time_point now = env_.Now();
    std::vector<LinkPtr> links;
    if (game.host) {
        links.assign(game.links.begin(), game.links.end());
    } else if (game.hostLink) {
        links.push_back(game.hostLink);
    }
    // A host may hold its refusal back for up to maxRefusalDelay, so a joiner waits that much
    // longer; otherwise it could give up before the answer came.
    const auto joinDeadline = timing_.handshakeTimeout + timing_.maxRefusalDelay;
    for (const LinkPtr& link : links) {
        if (link->ended) continue;
        if (link->paused) link->lastReceived = now;  // we stopped reading, not the peer sending
        if (link->refusalDue) {
            if (now >= *link->refusalDue) {
                ++counters.refusalsAnswered;
                Deny(game, link, link->refusalReason, local);
            }
            // While a refusal is held, the deadlines and keep-alives below do not apply to the
            // link.
            continue;
        }
        const bool joining = game.host ? !link->decided : game.state != JoinState::Approved;
        if (joining && now - link->opened > (game.host ? timing_.handshakeTimeout : joinDeadline)) {
            if (game.host) ++counters.handshakeTimeouts;
            Doom(game, link, DropCause::TimedOut);
        } else if (link->backlog && now - link->backlogSince > timing_.peerTimeout) {
            Doom(game, link, DropCause::TimedOut);  // the peer takes nothing of what we write
        } else if (now - link->lastReceived > timing_.peerTimeout) {
            Doom(game, link, DropCause::TimedOut);  // the peer sends nothing
        } else if (!link->backlog && now - link->lastSent >= timing_.keepAliveInterval &&
                   (!game.host || link->playerId != 0)) {
            WriteOrDoom(game, link, KeepAliveFrame{});
        }
    }
    // Forget addresses whose refusals are long past.
    std::erase_if(game.refusals, [&](const auto& entry) {
        return now - entry.second.last >
               std::chrono::duration_cast<Clock::duration>(kRefusalMemory);
    });
    Settle(game, local);
}

void Session::WriteOrDoom(NSpGame& game, const LinkPtr& link, const Frame& frame) {
    if (link->ended) return;
    if (!env_.Write(*link, EncodeFrame(frame))) Doom(game, link, DropCause::SlowReader);
}

void Session::EndGame(NSpGame& game) {
    if (game.disposed) return;
    // From here on OnFrame, OnLost and Sweep return at once, and a second EndGame does nothing.
    game.disposed = true;
    game.queue.clear();
    game.queueBytes = 0;
    game.doomed.clear();
    if (game.host) {
        const std::vector<LinkPtr> links(game.links.begin(), game.links.end());
        for (const LinkPtr& link : links) {
            if (link->playerId != 0) env_.Write(*link, EncodeFrame(TerminateFrame{}));
            link->ended = true;
            // Joined peers are flushed so that the terminate frame still goes out; the others are
            // cut at once.
            env_.Close(*link, link->playerId != 0);
        }
        game.links.clear();
        game.peers.clear();
        game.unjoined = 0;
        game.unjoinedByAddress.clear();
    } else if (game.hostLink) {
        game.hostLink->ended = true;
        env_.Close(*game.hostLink, true);
        game.hostLink.reset();
    }
}

}  // namespace pallow::netsprocket
