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
    return RecordedTrickTotal() <= gTrickNumber;
}

int PendingTrickWinner() {
    const int winner = TrickWinner(gTricks[gTrickNumber], gLeader);
    return IsValidSeat(winner) ? winner : -1;
}

bool DeclarerBidSmudge() { return IsValidSeat(gDeclarer) && gBids[gDeclarer] == kBidSmudge; }

// The seat that took a trick the caller knows is complete (below CompletedTrickCount()), -1 for
// none: the loops over the completed tricks count them once, not once per trick.
int WinnerOfCompletedTrick(int trick) {
    if (trick == gTrickNumber && IsCurrentTrickPending()) return PendingTrickWinner();
    const int winner = gTrickWinners[trick];
    return IsValidSeat(winner) ? winner : -1;
}

}  // namespace

std::array<int, 5> GamePointsOfSeats() {
    std::array<int, 5> points{};
    const int count = CompletedTrickCount();
    for (int t = 0; t < count; ++t) {
        const int winner = WinnerOfCompletedTrick(t);
        if (winner == -1) continue;
        for (int s = 1; s <= 4; ++s) points[winner] += CardGamePoints(gTricks[t][s]);
    }
    return points;
}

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
    return lowest == kCardAboveAll ? -1 : lowest;
}

int SeatWithHigh(bool& isFinal) {
    int best = -1;
    int result = -1;
    const int count = CompletedTrickCount();
    for (int t = 0; t < count; ++t) {
        const int high = HighestOfSuitInTrick(gTricks[t], gTrump);
        if (high > best) {
            best = high;
            result = WinnerOfCompletedTrick(t);
        }
    }
    isFinal = best != -1 && best == MakeCard(kRankAce, gTrump);
    return result;
}

int SeatWithLow(bool& isFinal) {
    int lowest = kCardAboveAll;
    int result = -1;
    const int count = CompletedTrickCount();
    for (int t = 0; t < count; ++t) {
        // A trick without trump has no lowest trump and leaves Low alone.
        const int low = LowestOfSuitInTrick(gTricks[t], gTrump);
        if (low != -1 && low < lowest) {
            lowest = low;
            result = WinnerOfCompletedTrick(t);
        }
    }
    isFinal = lowest != kCardAboveAll && lowest == MakeCard(0, gTrump);
    return result;
}

int SeatWithJack(bool& isFinal) {
    isFinal = false;
    const int jack = MakeCard(kRankJack, gTrump);
    if (jack == -1) return -1;
    const int count = CompletedTrickCount();
    for (int t = 0; t < count; ++t) {
        if (TrickHasCard(gTricks[t], jack)) {
            isFinal = true;
            return WinnerOfCompletedTrick(t);
        }
    }
    return -1;
}

int GamePointsTaken(int seat) {
    if (!IsValidSeat(seat)) return 0;
    return GamePointsOfSeats()[static_cast<std::size_t>(seat)];
}

int TeamGamePoints(int seatA, int seatB) { return GamePointsTaken(seatA) + GamePointsTaken(seatB); }

int SeatWithGame(bool& isFinal) {
    const std::array<int, 5> taken = GamePointsOfSeats();
    int best = 0;
    int result = -1;
    for (int s = 1; s <= 4; ++s) {
        const int points = taken[static_cast<std::size_t>(s)];
        if (points > best) {
            best = points;
            result = s;
        } else if (points == best) {
            result = -1;  // a tie at the top gives nobody the point
        }
    }
    isFinal = CompletedTrickCount() == kTricksPerHand;
    return result;
}

int SeatWithSmudge(bool& isFinal) {
    const int n = CompletedTrickCount();
    isFinal = n == kTricksPerHand;
    for (int s = 1; s <= 4; ++s) {
        if (CompletedTricksWon(s) >= n) return s == gDeclarer && DeclarerBidSmudge() ? s : -1;
    }
    return -1;
}

int TeamWithHigh(bool& isFinal) { return TeamOfSeat(SeatWithHigh(isFinal)); }
int TeamWithLow(bool& isFinal) { return TeamOfSeat(SeatWithLow(isFinal)); }
int TeamWithJack(bool& isFinal) { return TeamOfSeat(SeatWithJack(isFinal)); }

int TeamWithGame(bool& isFinal) {
    isFinal = CompletedTrickCount() == kTricksPerHand;
    const std::array<int, 5> taken = GamePointsOfSeats();
    const int first = taken[1] + taken[3];
    const int second = taken[2] + taken[4];
    if (first > second) return 0;
    if (first < second) return 1;
    return -1;
}

int TeamWithSmudge(bool& isFinal) {
    const int n = CompletedTrickCount();
    isFinal = n == kTricksPerHand;
    if (!DeclarerBidSmudge()) return -1;
    int team = -1;
    if (CompletedTricksWon(1) + CompletedTricksWon(3) >= n)
        team = 0;
    else if (CompletedTricksWon(2) + CompletedTricksWon(4) >= n)
        team = 1;
    return team == TeamOfSeat(gDeclarer) ? team : -1;
}

namespace {

using PointQuery = int (*)(bool&);

constexpr PointQuery kSeatPoints[kPointKinds] = {SeatWithHigh, SeatWithLow, SeatWithJack,
                                                 SeatWithGame, SeatWithSmudge};
constexpr PointQuery kTeamPoints[kPointKinds] = {TeamWithHigh, TeamWithLow, TeamWithJack,
                                                 TeamWithGame, TeamWithSmudge};

PointHolders AskEachPoint(const PointQuery (&queries)[kPointKinds]) {
    PointHolders points{};
    for (int i = 0; i < kPointKinds; ++i) {
        bool isFinal = false;
        points.holder[static_cast<std::size_t>(i)] = queries[i](isFinal);
        points.isFinal[static_cast<std::size_t>(i)] = isFinal;
    }
    return points;
}

}  // namespace

PointHolders SeatPointHolders() { return AskEachPoint(kSeatPoints); }
PointHolders TeamPointHolders() { return AskEachPoint(kTeamPoints); }

int CountPointsHeld(const PointHolders& points, int holder, int& finalCount) {
    int held = 0;
    finalCount = 0;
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
    if (declaring && held < gBids[gDeclarer]) return -gBids[gDeclarer];
    return held;
}

int PlayerHandScore(int seat) {
    const bool valid = IsValidSeat(seat);
    return HandScoreFrom(SeatPointHolders(), valid ? seat : -1, valid && seat == gDeclarer);
}

int TeamHandScore(int seatA, int seatB) {
    const bool declaring = IsValidSeat(gDeclarer) && (gDeclarer == seatA || gDeclarer == seatB);
    return HandScoreFrom(TeamPointHolders(), TeamOfSeat(seatA), declaring);
}

}  // namespace pallow
