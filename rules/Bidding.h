#pragma once
// A computer seat's bid from its six cards, its skill and style, the others' bids and the scores:
// the chances of taking High, Low, Jack and Game in the suit it would name, weighed against a
// threshold set by style, position at the table, danger and chance.

#include "rules/Cards.h"

namespace pallow {

// Chance in percent of taking the point with the trump suit (some exceed 100). The tables differ
// with and without partners (gRules). A suit outside 0..3 counts as holding no trump.
int ChanceOfHigh(const Hand& hand, int trump);
int ChanceOfLow(const Hand& hand, int trump);
int ChanceOfJack(const Hand& hand, int trump);
int ChanceOfGame(const Hand& hand, int trump);

// How many of the four chances are at or above the threshold.
int CountChancesAbove(int threshold, int high, int low, int jack, int game);

// 1 when the right seat has not bid (first to bid), 2 when the seat across has not, 3 when the
// left seat has not, else 4 (the dealer, last to bid).
int BiddingPosition(BidValue leftBid, BidValue acrossBid, BidValue rightBid);

// May a computer seat make this bid under gRules. Only 0, 2, 3, 4 and 5 are ever admissible; a
// smudge always needs the smudge rules, even when the dealer equals a smudge under dealerSteal.
bool IsAdmissibleBid(int bid, BidValue leftBid, BidValue acrossBid, BidValue rightBid,
                     int ownScore);

// The threshold a chance must reach before jitter: style, danger of losing, position, partners.
int BidThreshold(int style, BidValue leftBid, BidValue acrossBid, BidValue rightBid, int ownScore,
                 int leftScore, int acrossScore, int rightScore);

// The bid the four chances support against the threshold: the dealer (position 4) takes the lowest
// sufficient bid, every other seat the highest; strong allows 4 and smudge.
BidValue SelectBid(int position, int threshold, bool strong, int high, int low, int jack, int game,
                   BidValue leftBid, BidValue acrossBid, BidValue rightBid, int ownScore);

// The seat's bid: left, across and right are the next seat clockwise, the seat across and the
// previous seat (kBidNotYet when they have not bid). Scores are as the seat sees them: with
// partners its team's total for own and across and the other team's for left and right.
BidValue ComputeBid(const Hand& hand, int skill, int style, BidValue leftBid, BidValue acrossBid,
                    BidValue rightBid, int ownScore, int leftScore, int acrossScore,
                    int rightScore);

}  // namespace pallow
