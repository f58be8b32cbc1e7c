// A host's and a joiner's game machine fed frames from any bytes, with no socket beneath: links
// come and go, time passes, readers stall, the program sends and takes messages. Whatever comes
// in, the game keeps its bounds and its books (players, groups, links, queue, outputs).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/netsprocket/Session.h"

namespace {

using namespace pallow;
using namespace pallow::netsprocket;

// Plays the input as a script against one Session and one NSpGame. The first byte picks host or
// joiner; after that each op byte chooses one of eight events, and further bytes supply its
// operands. FakeEnv answers the session's callbacks from the same Input, so a handler's choice
// also moves the script on. Messages the session makes gather in one Batch until event 7 moves
// them to game.queue. The books are checked after each event, and the end of the game must leave
// each tracked link ended and closed.
constexpr std::uint32_t kQueueCap = 8;

// Counts written bytes instead of keeping them: FakeEnv::Write raises output, event 4 sets it back
// to 0, and once FakeEnv::Close has set closed nothing here reopens the link.
struct FakeLink : Link {
    std::size_t output = 0;  // bytes the peer has not taken yet
    bool closed = false;
};

// Reads the fuzzer's bytes: single bytes for choices, whole frames for the wire.
class Input {
  public:
    explicit Input(std::span<const std::uint8_t> data) : data_(data) {}
    bool Done() const { return data_.empty(); }
    // Gives 0 once the input is used up, so an event cut short still runs to its end with zero
    // operands; a join handler asked then gives no answer (0 % 3 == 0).
    std::uint8_t Byte() {
        if (data_.empty()) return 0;
        const std::uint8_t b = data_[0];
        data_ = data_.subspan(1);
        return b;
    }
    // The next frame as it would come off the wire: none when the bytes do not make one.
    std::optional<Frame> NextFrame(std::uint32_t cap, bool& malformed) {
        const FrameSplit split = SplitFrame(data_, cap);
        malformed = split.status == FrameSplit::Status::Malformed;
        if (split.status != FrameSplit::Status::Complete) {
            // An incomplete or malformed split drops all that is left, so the main loop ends after
            // this event; only a malformed one sets the flag.
            data_ = {};
            return std::nullopt;
        }
        std::optional<Frame> frame = DecodeFrame(split.frame);
        // The frame's bytes are passed over even when decoding failed, so the next op byte is read
        // from behind them.
        data_ = data_.subspan(split.consumed);
        malformed = !frame;
        return frame;
    }

  private:
    std::span<const std::uint8_t> data_;
};

// Holds plain pointers to objects on the fuzzer function's stack. Session needs the environment
// when it is built, so they are filled in afterwards, before the first session call that may call
// back.
class FakeEnv : public SessionEnv {
  public:
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
    Input* input = nullptr;
    Session* session = nullptr;
    NSpGame* game = nullptr;
    std::vector<std::shared_ptr<FakeLink>>* links = nullptr;

    Clock::time_point Now() const override { return now; }
    bool Write(Link& link, std::span<const std::uint8_t> frame) override {
        auto& fake = static_cast<FakeLink&>(link);
        if (fake.closed) return true;
        // Whole frame or nothing: a refused frame leaves output as it was, which keeps it within
        // the bound the main loop checks.
        if (fake.output + frame.size() > kMaxOutputBytes) return false;
        fake.output += frame.size();
        return true;
    }
    void Close(Link& link, bool) override { static_cast<FakeLink&>(link).closed = true; }
    std::optional<bool> AskJoinHandler(NSpGame&, const NSpJoinRequestMessage& request,
                                       Str255& reason) override {
        // Remainder 0 gives no answer, 1 gives true and 2 gives false. 0xFE is 254, remainder 2:
        // the links end first, then the answer is false.
        const std::uint8_t choice = input->Byte();
        // While the handler runs without the lock, another thread may end links or the game.
        if (choice == 0xFE) EndSome();
        if (choice % 3 == 0) return std::nullopt;
        if (request.name[0] == 0) __builtin_trap();  // a nameless join never reaches the program
        reason = MakeStr255("No");
        return choice % 3 == 1;
    }
    bool AskGroupPolicy(NSpGame&, NSpPlayerID, NSpGroupID, bool) override {
        const std::uint8_t choice = input->Byte();
        if (choice == 0xFE) EndSome();
        return choice % 2 == 0;
    }

  private:
    void EndSome() {
        Batch local;
        // Goes through all links, ended ones too, so OnLost must bear repeated calls. The notices
        // land in a batch that is thrown away, not in the one the main loop fills.
        for (const auto& link : *links) session->OnLost(*game, link, DropCause::Closed, local);
    }
};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckBooks(const NSpGame& game, const std::vector<std::shared_ptr<FakeLink>>& links) {
    Check(game.groups.size() <= kMaxGroupsPerGame);
    if (game.host || game.state != JoinState::Pending)
        Check(game.players.size() <= game.maxPlayers);
    for (const GroupRecord& group : game.groups) {
        Check(group.id < kNSpHostOnly);
        for (NSpPlayerID member : group.members) Check(game.players.contains(member));
    }
    // The link books below are kept to only by a host whose game still runs; a joiner is done
    // here.
    if (!game.host || game.disposed) return;
    std::size_t unjoined = 0;
    for (const auto& link : links) {
        const bool listed = game.links.contains(link);
        // game.links and the ended flag must agree both ways; a listed link must also still be
        // open.
        Check(listed == !link->ended);
        Check(!listed || !link->closed);
        if (link->unjoined) ++unjoined;
        if (listed && link->playerId != 0) {
            Check(game.peers.at(link->playerId) == link);
            Check(game.players.contains(link->playerId));
        }
    }
    Check(unjoined == game.unjoined && unjoined <= kMaxUnjoinedConnections);
    // An address whose count falls to 0 must leave the map, or this fails.
    for (const auto& [address, count] : game.unjoinedByAddress)
        Check(count > 0 && count <= kMaxUnjoinedPerAddress);
    // The host is a player without a link: with two joined peers, 2 + 1 == 3 players.
    Check(game.peers.size() + 1 == game.players.size());
}

std::vector<std::uint8_t> Body(Input& input) {
    return std::vector<std::uint8_t>(input.Byte() % 16, input.Byte());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(std::span(data, size));
    FakeEnv env;
    NetSprocket::Timing timing;
    Session session(env, timing);
    session.queueCap = kQueueCap;
    NSpGame game;
    std::vector<std::shared_ptr<FakeLink>> links;
    env.input = &input;
    env.session = &session;
    env.game = &game;
    env.links = &links;

    // Bit 0 makes a host, bit 7 gives it a password, and the bits above bit 0 set the player limit
    // from 2 to 7. For 0x8B (139): host, 139 / 2 % 6 = 3, so 5 players, with password.
    const std::uint8_t setup = input.Byte();
    game.host = (setup & 1) != 0;
    if (game.host) {
        game.maxPlayers = 2 + setup / 2 % 6;
        game.password = (setup & 0x80) != 0 ? "pw" : "";
        game.myId = kNSpHostID;
        // The host must list itself before the loop, since CheckBooks counts it from the first
        // event on.
        game.players[kNSpHostID] = PlayerRecord{kNSpHostID, 0, "Host"};
    } else {
        auto link = std::make_shared<FakeLink>();
        links.push_back(link);
        session.BeginJoin(game, link, HelloFrame{kFrameProtocolVersion, 0, "Me", "pw", {}});
    }

    Batch local;
    int programOps = 0;
    while (!input.Done() && !game.disposed) {
        const std::uint8_t op = input.Byte();
        // The low three bits choose the event, the upper five the link: 0x18 is event 0 on link 3
        // % links.size(). With no links this is 0, and the events that index links test for that
        // first.
        const std::size_t which = links.empty() ? 0 : (op >> 3) % links.size();
        switch (op % 8) {
            case 0: {  // a frame arrives, unless reading waits for room in the queue
                if (links.empty()) break;
                const auto& link = links[which];
                // A host holds a link without a player to the smaller hello limit, so the cap must
                // be chosen before the frame is split.
                const bool unjoined = game.host && link->playerId == 0;
                bool malformed = false;
                std::optional<Frame> frame =
                    input.NextFrame(unjoined ? kMaxHelloFrameLength : kMaxFrameLength, malformed);
                if (link->ended || !session.QueueHasRoom(game, local.size())) break;
                const std::size_t queued = game.queue.size() + local.size();
                if (frame) {
                    session.OnFrame(game, link, *frame, local);
                    // One frame makes at most one message for the queue, plus the notices of
                    // links it ended.
                    Check(game.queue.size() + local.size() <= queued + 1 + links.size());
                } else if (malformed) {
                    session.OnLost(game, link, DropCause::Refused, local);
                }
                break;
            }
            case 1:  // a stranger connects
                // Links stay in the vector after they end, so 128 bounds all admitted in a run.
                // Twelve possible addresses make links share one, which exercises the limit per
                // address.
                if (game.host && links.size() < 128) {
                    auto link = std::make_shared<FakeLink>();
                    link->peer.address = "10.0.0." + std::to_string(input.Byte() % 12);
                    if (session.Admit(game, link)) links.push_back(link);
                }
                break;
            case 2:  // a connection fails beneath
                if (!links.empty()) session.OnLost(game, links[which], DropCause::Closed, local);
                break;
            case 3:  // time passes
                // Steps run from 0 to 63.75 seconds (255 * 250 ms), so time never goes back.
                env.now += std::chrono::milliseconds(250) * input.Byte();
                session.Sweep(game, local);
                break;
            case 4:  // a peer takes what was written to it
                if (!links.empty()) links[which]->output = 0;
                break;
            case 5: {  // the program sends
                // Events 5 and 6 share this budget of 64. Past it they read no operands, and the
                // next byte is taken as an op.
                if (++programOps > 64) break;
                NSpMessageHeader header;
                header.what = input.Byte();
                // The sign matters: 0x05 addresses 5, while 0xFD becomes -3, in the range of group
                // ids.
                header.to = static_cast<std::int8_t>(input.Byte());
                const std::vector<std::uint8_t> body = Body(input);
                const NSpFlags flags = input.Byte() % 2 == 0 ? kNSpSendFlag_Registered : 0;
                if (game.host) {
                    session.HostSend(game, header, body, flags, local);
                } else {
                    session.JoinerSend(game, header, body, flags, local);
                }
                break;
            }
            case 6: {  // the program changes groups or players
                if (++programOps > 64) break;
                // For a host, kind % 4 picks the action and kind % 8 < 4 its flag: 2 calls
                // HostChangeGroup with true, 6 with false. Group ids run from -2 to -9 and players
                // from 0 to 7, whether or not they exist.
                const std::uint8_t kind = input.Byte();
                NSpGroupID group = -2 - static_cast<NSpGroupID>(input.Byte() % 8);
                const NSpPlayerID player = input.Byte() % 8;
                if (!game.host) {
                    session.RequestGroupChange(game, group, player, kind % 2 == 0);
                } else if (kind % 4 == 0) {
                    session.NewGroup(game, &group, local);
                } else if (kind % 4 == 1) {
                    session.DisposeGroup(game, group, local);
                } else if (kind % 4 == 2) {
                    session.HostChangeGroup(game, group, player, kind % 8 < 4, local);
                } else {
                    session.DropPlayer(game, player, kind % 8 < 4, local);
                }
                break;
            }
            case 7:  // the queue takes what was made, and the program takes some of it
                for (NSpMessagePtr& message : local) {
                    Check(message->Bytes().size() <= kNSpMaxMessageSize);
                    // The size must be read before the move takes the message away; likewise
                    // below, before pop_front destroys it.
                    game.queueBytes += message->Bytes().size();
                    game.queue.push_back(std::move(message));
                }
                local.clear();
                for (int n = input.Byte() % 8; n > 0 && !game.queue.empty(); --n) {
                    game.queueBytes -= game.queue.front()->Bytes().size();
                    game.queue.pop_front();
                }
                break;
        }
        Check(game.doomed.empty());
        CheckBooks(game, links);
        for (const auto& link : links) Check(link->output <= kMaxOutputBytes);
    }
    if (!game.disposed) session.EndGame(game);
    // Holds also when the game was disposed of within the loop, and covers links lost long before.
    for (const auto& link : links) Check(link->ended && link->closed);
    return 0;
}
