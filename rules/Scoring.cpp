/*
 * Works out the points and score of a hand, finished or not, from the shared game state, which it
 * reads and never changes. TakeTricks first condenses the state into the completed tricks and
 * their takers, and the holder functions then judge each point from that one snapshot. The public
 * seat and team queries wrap these functions, and AskEachPoint runs all five for callers that need
 * the whole picture. CountPointsHeld turns the holders into a number, from which HandScoreFrom
 * makes the score. A complete trick whose winner is not yet recorded is included throughout, so
 * answers do not lag during that pause.
 */
#include "rules/Scoring.h"

#include <array>

#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

namespace {

constexpr int kTricksPerHand = 6;

int RecordedTrickTotal() {
    int total = 0;
    for (int s = 1; s <= 4; ++s) total += gTricksWon[s];
    return total;
}

// The current trick is complete but its winner not yet counted: the pause after its fourth card.
// Once counted, the tricks-won total runs past the trick number (also after the scoring has set
// the trick number back to the last trick).
bool IsCurrentTrickPending() {
    if (gTrickNumber < 0 || gTrickNumber >= kTricksPerHand) return false;
    if (!IsTrickComplete(gTricks[gTrickNumber])) return false;
    // With gTrickNumber at 2, two earlier tricks are counted. A total of 2 means this one is still
    // pending, and 3 means it has been counted and must not be added again.
    return RecordedTrickTotal() <= gTrickNumber;
}

// Call this only after IsCurrentTrickPending has answered true, since it indexes gTricks without a
// range check.
int PendingTrickWinner() {
    const int winner = TrickWinner(gTricks[gTrickNumber], gLeader);
    return IsValidSeat(winner) ? winner : -1;
}

// The seat test comes first because gDeclarer serves as an index into gBids.
bool DeclarerBidSmudge() { return IsValidSeat(gDeclarer) && gBids[gDeclarer] == kBidSmudge; }

// The seat that took a trick the caller knows is complete (below CompletedTrickCount()), -1 for
// none: the loops over the completed tricks count them once, not once per trick.
int WinnerOfCompletedTrick(int trick) {
    if (trick == gTrickNumber && IsCurrentTrickPending()) return PendingTrickWinner();
    const int winner = gTrickWinners[trick];
    return IsValidSeat(winner) ? winner : -1;
}

// The completed tricks and who took each, worked out once for every point asked of them.
struct TricksTaken {
    // Only the first count entries of winner mean anything. The rest stay 0, which is neither a
    // seat nor the -1 for nobody, so loops must stop at count.
    int count = 0;
    std::array<int, kTricksPerHand> winner{};
    int pendingWinner = -1;  // the taker of a complete current trick not yet counted, else -1
};

TricksTaken TakeTricks() {
    TricksTaken taken;
    taken.count = CompletedTrickCount();
    const bool pending = IsCurrentTrickPending();
    if (pending) taken.pendingWinner = PendingTrickWinner();
    for (int t = 0; t < taken.count; ++t) {
        // The pending trick takes its winner from the cards, as gTrickWinners does not have it
        // yet.
        const int winner = t == gTrickNumber && pending ? taken.pendingWinner : gTrickWinners[t];
        taken.winner[static_cast<std::size_t>(t)] = IsValidSeat(winner) ? winner : -1;
    }
    return taken;
}

int TricksWonBy(const TricksTaken& taken, int seat) {
    // A pendingWinner of -1 matches no seat, so nothing is added when no trick is pending.
    return gTricksWon[seat] + (taken.pendingWinner == seat ? 1 : 0);
}

std::array<int, 5> GamePointsOf(const TricksTaken& taken) {
    std::array<int, 5> points{};
    for (int t = 0; t < taken.count; ++t) {
        const int winner = taken.winner[static_cast<std::size_t>(t)];
        // Without a taker the cards count for nobody, and -1 must not reach the array as an index.
        if (winner == -1) continue;
        for (int s = 1; s <= 4; ++s) points[winner] += CardGamePoints(gTricks[t][s]);
    }
    return points;
}

// High goes to the seat that took the trick with the highest trump, not to the one that played it.
// The result can pass to another seat with a later trick until the ace is taken.
int HighHolder(const TricksTaken& taken, bool& isFinal) {
    int best = -1;
    int result = -1;
    for (int t = 0; t < taken.count; ++t) {
        const int high = HighestOfSuitInTrick(gTricks[t], gTrump);
        if (high > best) {
            best = high;
            result = taken.winner[static_cast<std::size_t>(t)];
        }
    }
    // The test against -1 keeps a hand with no trump taken so far from being called final.
    isFinal = best != -1 && best == MakeCard(kRankAce, gTrump);
    return result;
}

int LowHolder(const TricksTaken& taken, bool& isFinal) {
    // Starts above every card, so the first trump found is lower and replaces it.
    int lowest = kCardAboveAll;
    int result = -1;
    for (int t = 0; t < taken.count; ++t) {
        // A trick without trump has no lowest trump and leaves Low alone.
        const int low = LowestOfSuitInTrick(gTricks[t], gTrump);
        if (low != -1 && low < lowest) {
            lowest = low;
            result = taken.winner[static_cast<std::size_t>(t)];
        }
    }
    // Nothing lies below rank 0, so once that trump is taken no later trick can move Low.
    isFinal = lowest != kCardAboveAll && lowest == MakeCard(0, gTrump);
    return result;
}

// There is one jack of trump, so finding it settles the point at once, whatever tricks remain.
int JackHolder(const TricksTaken& taken, bool& isFinal) {
    isFinal = false;
    const int jack = MakeCard(kRankJack, gTrump);
    if (jack == -1) return -1;
    for (int t = 0; t < taken.count; ++t) {
        if (TrickHasCard(gTricks[t], jack)) {
            isFinal = true;
            return taken.winner[static_cast<std::size_t>(t)];
        }
    }
    return -1;
}

int SeatGameHolder(const TricksTaken& taken, const std::array<int, 5>& points, bool& isFinal) {
    // Starting from 0 makes a seat without points tie with the start, so nobody holds Game while
    // all have 0. Points of 10, 10, 12 and 3 set a tie at seat 2, which seat 3 then breaks by
    // taking the lead.
    int best = 0;
    int result = -1;
    for (int s = 1; s <= 4; ++s) {
        const int held = points[static_cast<std::size_t>(s)];
        if (held > best) {
            best = held;
            result = s;
        } else if (held == best) {
            result = -1;  // a tie at the top gives nobody the point
        }
    }
    isFinal = taken.count == kTricksPerHand;
    return result;
}

// Adds up partners before comparing, and equal sums, 0 to 0 included, give -1.
int TeamGameHolder(const TricksTaken& taken, const std::array<int, 5>& points, bool& isFinal) {
    isFinal = taken.count == kTricksPerHand;
    const int first = points[1] + points[3];
    const int second = points[2] + points[4];
    if (first > second) return 0;
    if (first < second) return 1;
    return -1;
}

// Taking the tricks is not enough: the seat must also be the declarer and have bid smudge. The
// point is held provisionally while the run lasts and is final after the sixth trick.
int SeatSmudgeHolder(const TricksTaken& taken, bool& isFinal) {
    isFinal = taken.count == kTricksPerHand;
    for (int s = 1; s <= 4; ++s) {
        if (TricksWonBy(taken, s) >= taken.count)
            return s == gDeclarer && DeclarerBidSmudge() ? s : -1;
    }
    return -1;
}

int TeamSmudgeHolder(const TricksTaken& taken, bool& isFinal) {
    isFinal = taken.count == kTricksPerHand;
    // Besides requiring the bid, this ensures gDeclarer is a real seat before TeamOfSeat is asked
    // about it below.
    if (!DeclarerBidSmudge()) return -1;
    int team = -1;
    if (TricksWonBy(taken, 1) + TricksWonBy(taken, 3) >= taken.count)
        team = 0;
    else if (TricksWonBy(taken, 2) + TricksWonBy(taken, 4) >= taken.count)
        team = 1;
    return team == TeamOfSeat(gDeclarer) ? team : -1;
}

// Every point from one look at the tricks; team holders are the teams of the seat holders, except
// Game and Smudge, which teams count together.
PointHolders AskEachPoint(bool teams) {
    const TricksTaken taken = TakeTricks();
    PointHolders points{};
    points.gamePoints = GamePointsOf(taken);
    bool isFinal = false;
    // The holder argument is evaluated before the body runs, so isFinal already carries the flag
    // of the query in the same call.
    auto put = [&points, &isFinal](int kind, int holder) {
        points.holder[static_cast<std::size_t>(kind)] = holder;
        points.isFinal[static_cast<std::size_t>(kind)] = isFinal;
    };
    const auto side = [teams](int seat) { return teams ? TeamOfSeat(seat) : seat; };
    put(0, side(HighHolder(taken, isFinal)));
    put(1, side(LowHolder(taken, isFinal)));
    put(2, side(JackHolder(taken, isFinal)));
    // The team's Game cannot be derived from the best seat: with 20, 15, 0 and 15 points seat 1
    // leads, yet seats 2 and 4 together win by 30 to 20.
    put(3, teams ? TeamGameHolder(taken, points.gamePoints, isFinal)
                 : SeatGameHolder(taken, points.gamePoints, isFinal));
    put(4, teams ? TeamSmudgeHolder(taken, isFinal) : SeatSmudgeHolder(taken, isFinal));
    return points;
}

}  // namespace

std::array<int, 5> GamePointsOfSeats() { return GamePointsOf(TakeTricks()); }

// With gTrickNumber at 2 the answer is 3 if that trick has all four cards, else 2. The cap at six
// keeps loops within the winner array of TricksTaken.
int CompletedTrickCount() {
    if (gTrickNumber < 0) return 0;
    const int current = gTrickNumber < kTrickRecords ? gTrickNumber : kTrickRecords - 1;
    const int count = IsTrickComplete(gTricks[current]) ? current + 1 : current;
    return count < kTricksPerHand ? count : kTricksPerHand;
}

int CompletedTrickWinner(int trick) {
    if (trick < 0 || trick >= CompletedTrickCount()) return -1;
    return WinnerOfCompletedTrick(trick);
}

int CompletedTricksWon(int seat) {
    if (!IsValidSeat(seat)) return 0;
    int won = gTricksWon[seat];
    if (IsCurrentTrickPending() && PendingTrickWinner() == seat) ++won;
    return won;
}

int HighestOfSuitInTrick(const Trick& trick, int suit) {
    int best = -1;
    for (int s = 1; s <= 4; ++s)
        if (IsCardOfSuit(trick[s], suit) && trick[s] > best) best = trick[s];
    return best;
}

int LowestOfSuitInTrick(const Trick& trick, int suit) {
    int lowest = kCardAboveAll;
    for (int s = 1; s <= 4; ++s)
        if (IsCardOfSuit(trick[s], suit) && trick[s] < lowest) lowest = trick[s];
    // The starting value stands for no card found and is turned into the -1 that callers test.
    return lowest == kCardAboveAll ? -1 : lowest;
}

int SeatWithHigh(bool& isFinal) { return HighHolder(TakeTricks(), isFinal); }
int SeatWithLow(bool& isFinal) { return LowHolder(TakeTricks(), isFinal); }
int SeatWithJack(bool& isFinal) { return JackHolder(TakeTricks(), isFinal); }

int GamePointsTaken(int seat) {
    if (!IsValidSeat(seat)) return 0;
    return GamePointsOfSeats()[static_cast<std::size_t>(seat)];
}

// Adds the two seats as given, partners or not, and an invalid seat contributes 0. Each call goes
// over the tricks twice.
int TeamGamePoints(int seatA, int seatB) { return GamePointsTaken(seatA) + GamePointsTaken(seatB); }

int SeatWithGame(bool& isFinal) {
    const TricksTaken taken = TakeTricks();
    return SeatGameHolder(taken, GamePointsOf(taken), isFinal);
}

int SeatWithSmudge(bool& isFinal) { return SeatSmudgeHolder(TakeTricks(), isFinal); }

int TeamWithHigh(bool& isFinal) { return TeamOfSeat(SeatWithHigh(isFinal)); }
int TeamWithLow(bool& isFinal) { return TeamOfSeat(SeatWithLow(isFinal)); }
int TeamWithJack(bool& isFinal) { return TeamOfSeat(SeatWithJack(isFinal)); }

int TeamWithGame(bool& isFinal) {
    const TricksTaken taken = TakeTricks();
    return TeamGameHolder(taken, GamePointsOf(taken), isFinal);
}

int TeamWithSmudge(bool& isFinal) { return TeamSmudgeHolder(TakeTricks(), isFinal); }

PointHolders SeatPointHolders() { return AskEachPoint(false); }
PointHolders TeamPointHolders() { return AskEachPoint(true); }

int CountPointsHeld(const PointHolders& points, int holder, int& finalCount) {
    int held = 0;
    finalCount = 0;
    // Points held by nobody are stored as -1 too, so without this exit a holder of -1 would be
    // credited with them.
    if (holder == -1) return 0;
    for (int i = 0; i < kPointKinds; ++i) {
        if (points.holder[static_cast<std::size_t>(i)] != holder) continue;
        ++held;
        if (points.isFinal[static_cast<std::size_t>(i)]) ++finalCount;
    }
    return held;
}

int PlayerPointsWon(int seat, int& finalCount) {
    return CountPointsHeld(SeatPointHolders(), IsValidSeat(seat) ? seat : -1, finalCount);
}

int TeamPointsWon(int seat, int /*otherSeat*/, int& finalCount) {
    return CountPointsHeld(TeamPointHolders(), TeamOfSeat(seat), finalCount);
}

int HandScoreFrom(const PointHolders& points, int holder, bool declaring) {
    int finalCount = 0;
    const int held = CountPointsHeld(points, holder, finalCount);
    // A bid of 3 with 2 points held scores -3, and with 4 held scores 4. Pass declaring as true
    // only when gDeclarer is a valid seat, because it indexes gBids here.
    if (declaring && held < gBids[gDeclarer]) return -gBids[gDeclarer];
    return held;
}

int PlayerHandScore(int seat) {
    const bool valid = IsValidSeat(seat);
    // Testing valid first stops an invalid seat from matching an equally invalid gDeclarer.
    return HandScoreFrom(SeatPointHolders(), valid ? seat : -1, valid && seat == gDeclarer);
}

int TeamHandScore(int seatA, int seatB) {
    // The second seat matters only for spotting the declarer, as the points are those of seatA's
    // team.
    const bool declaring = IsValidSeat(gDeclarer) && (gDeclarer == seatA || gDeclarer == seatB);
    return HandScoreFrom(TeamPointHolders(), TeamOfSeat(seatA), declaring);
}

}  // namespace pallow
