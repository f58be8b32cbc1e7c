/*
 * Writes one scored hand as a JSON line from the rules' globals and the engine's record, which
 * this machine keeps in its own seat numbers. Lists in seat order count through the host's seats
 * and look up the local slot for each, while single seats and teams are converted the other way.
 * The globals are read at the time of the call, so they must still hold that hand.
 */
#include "PeerTrace.h"

#include <cstddef>

#include "net/NetPlayers.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"

namespace pallow::peer {

namespace {

std::string HandJson(const Hand& hand) {
    std::string out = "[";
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (slot > 0) out += ",";
        out += std::to_string(hand[slot]);
    }
    return out + "]";
}

// A team of this machine (0 holds its seat 1) as the host numbers it.
int HostTeamOf(int localTeam) {
    // Values other than 0 and 1, such as "none", have no seat to convert through and pass
    // unchanged.
    if (localTeam != 0 && localTeam != 1) return localTeam;
    // One seat stands for its team: if local seat 1 is the host's seat 2, local team 0 becomes
    // host team 1.
    return TeamOfSeat(HostSeatOf(localTeam == 0 ? 1 : 2));
}

int LocalTeamOf(int hostTeam) { return TeamOfSeat(LocalSeatOf(hostTeam == 0 ? 1 : 2)); }

// A point's holder, a seat or a team; "none" stays as it is.
int HostHolder(int holder, bool partners) {
    if (partners) return HostTeamOf(holder);
    return IsValidSeat(holder) ? HostSeatOf(holder) : holder;
}

}  // namespace

int HostSeatOf(int localSeat) {
    const int row = SeatToNetPlayerIndex(localSeat);
    // Rows count from 0 and seats from 1, so row 2 is seat 3; a seat without a row keeps its
    // number.
    return row < 0 ? localSeat : row + 1;
}

int LocalSeatOf(int hostSeat) {
    const int seat = NetPlayerIndexToSeat(hostSeat - 1);
    return seat < 0 ? hostSeat : seat;
}

std::string HandTraceLine(const HandEngine& engine, long gameNumber, long handNumber) {
    const bool partners = gRules.partners != 0;
    std::string line = "{\"game_number\":" + std::to_string(gameNumber) +
                       ",\"hand_number\":" + std::to_string(handNumber) +
                       ",\"dealer\":" + std::to_string(HostSeatOf(gDealer)) + ",\"hands\":[";
    for (int seat = 1; seat <= 4; ++seat) {
        if (seat > 1) line += ",";
        line += HandJson(engine.HandsAsDealt[LocalSeatOf(seat)]);
    }
    // Each seat bids once, from the seat after the dealer on.
    line += "],\"bids\":[";
    // The loop steps on before it reads, so the dealer's bid comes last.
    Seat bidder = gDealer;
    for (int i = 0; i < 4; ++i) {
        bidder = NextSeat(bidder);
        if (i > 0) line += ",";
        line +=
            "[" + std::to_string(HostSeatOf(bidder)) + "," + std::to_string(gBids[bidder]) + "]";
    }
    line += "],\"declarer\":" + std::to_string(HostSeatOf(gDeclarer)) +
            ",\"bid\":" + std::to_string(gBids[gDeclarer]) +
            ",\"trump\":" + std::to_string(gTrump) + ",\"tricks\":[";
    // The declarer leads the first trick, and each trick's winner leads the next.
    Seat leader = gDeclarer;
    for (int trick = 0; trick < 6; ++trick) {
        if (trick > 0) line += ",";
        line += "{\"leader\":" + std::to_string(HostSeatOf(leader)) + ",\"cards\":[";
        for (int seat = 1; seat <= 4; ++seat) {
            if (seat > 1) line += ",";
            // Cards stand in host seat order, not in the order played; the leader given above lets
            // a reader recover that.
            line += std::to_string(gTricks[trick][LocalSeatOf(seat)]);
        }
        line += "],\"winner\":" + std::to_string(HostSeatOf(gTrickWinners[trick])) + "}";
        leader = gTrickWinners[trick];
    }
    // The four calls need this argument, but its value goes unused here.
    bool isFinal = false;
    const int high = partners ? TeamWithHigh(isFinal) : SeatWithHigh(isFinal);
    const int low = partners ? TeamWithLow(isFinal) : SeatWithLow(isFinal);
    const int jack = partners ? TeamWithJack(isFinal) : SeatWithJack(isFinal);
    const int game = partners ? TeamWithGame(isFinal) : SeatWithGame(isFinal);
    line += "],\"high\":" + std::to_string(HostHolder(high, partners)) +
            ",\"low\":" + std::to_string(HostHolder(low, partners)) +
            ",\"jack\":" + std::to_string(HostHolder(jack, partners)) +
            ",\"game\":" + std::to_string(HostHolder(game, partners));
    // Team scores are kept by team, seat scores by seat.
    const auto local = [&](int hostIndex) {
        // With partners the index is a team, otherwise a seat; both score arrays are read through
        // it.
        return static_cast<std::size_t>(partners ? LocalTeamOf(hostIndex) : LocalSeatOf(hostIndex));
    };
    const int first = partners ? 0 : 1;
    const int last = partners ? 1 : 4;
    line += ",\"scores\":[";
    for (int i = first; i <= last; ++i) {
        if (i > first) line += ",";
        line += std::to_string(engine.HandScores[local(i)]);
    }
    line += "],\"totals\":[";
    for (int i = first; i <= last; ++i) {
        if (i > first) line += ",";
        line += std::to_string(gScores[local(i)]);
    }
    line += "],\"game_to\":" + std::to_string(gRules.gameTo) +
            ",\"partners\":" + std::to_string(gRules.partners) + "}";
    return line;
}

}  // namespace pallow::peer
