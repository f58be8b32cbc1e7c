#pragma once
// Who holds High, Low, Jack, Game and Smudge among the tricks completed so far in the hand, how
// many points each seat or team holds, and the score of the hand with the set-back of a failed
// contract. Every query works on a partly played hand; the out-flag "isFinal" says the result
// cannot change. Seat queries answer 1..4, team queries 0 (seats 1 and 3) or 1 (seats 2 and 4), -1
// for none.

#include <array>

#include "rules/Cards.h"

namespace pallow {

// Tricks that count: 0..gTrickNumber when the trick at gTrickNumber is complete, else
// 0..gTrickNumber - 1.
int CompletedTrickCount();
// The seat that took completed trick n (0..5), -1 when trick n is not complete. A complete current
// trick whose winner is not yet recorded (the pause after its fourth card) is credited to its real
// winner, computed from the trick and its leader.
int CompletedTrickWinner(int trick);
// Tricks the seat has taken among the completed tricks, including an unrecorded current trick.
int CompletedTricksWon(int seat);

int SeatWithHigh(bool& isFinal);
int SeatWithLow(bool& isFinal);  // the seat that took the trick holding the lowest trump
int SeatWithJack(bool& isFinal);
int SeatWithGame(bool& isFinal);  // a tie at the top gives nobody the point
int SeatWithSmudge(bool& isFinal);

int TeamWithHigh(bool& isFinal);
int TeamWithLow(bool& isFinal);
int TeamWithJack(bool& isFinal);
int TeamWithGame(bool& isFinal);
int TeamWithSmudge(bool& isFinal);

// Game points of all cards in the completed tricks the seat took.
int GamePointsTaken(int seat);
int TeamGamePoints(int seatA, int seatB);
// GamePointsTaken of seats 1..4 (index 0 unused) from one pass over the tricks.
std::array<int, 5> GamePointsOfSeats();

// Who holds High, Low, Jack, Game and Smudge, in that order, as the Seat... or Team... queries
// answer them, with their isFinal flags, from one look at the tricks: for asking each point once
// and reading it several times.
constexpr int kPointKinds = 5;
struct PointHolders {
    std::array<int, kPointKinds> holder;
    std::array<bool, kPointKinds> isFinal;
    std::array<int, 5> gamePoints;  // GamePointsOfSeats, counted on the way to Game
};
PointHolders SeatPointHolders();
PointHolders TeamPointHolders();
// How many of the points the holder (a seat or team as in `points`, -1 for nobody) holds;
// finalCount receives how many of those are final.
int CountPointsHeld(const PointHolders& points, int holder, int& finalCount);

// How many of High, Low, Jack, Game and Smudge the seat (or its team) holds; finalCount receives
// how many of those are final. TeamPointsWon's second seat is not used: the team is that of seat.
int PlayerPointsWon(int seat, int& finalCount);
int TeamPointsWon(int seat, int otherSeat, int& finalCount);

// The score of the hand: the points won, or minus the bid for a declarer (declaring team) that won
// fewer points than it bid.
int PlayerHandScore(int seat);
int TeamHandScore(int seatA, int seatB);
// The same from points already asked: what the holder holds, or minus the declarer's bid when the
// holder is the declaring seat (team) and holds fewer points than it bid.
int HandScoreFrom(const PointHolders& points, int holder, bool declaring);

// Highest / lowest card of the suit among seats 1..4 of the trick, -1 when none.
int HighestOfSuitInTrick(const Trick& trick, int suit);
int LowestOfSuitInTrick(const Trick& trick, int suit);

}  // namespace pallow
