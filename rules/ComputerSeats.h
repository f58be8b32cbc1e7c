#pragma once
// Where the hand engine asks a computer seat for its bid, its trump suit and its card: each entry
// point hands that seat's cards, skill, style and the game state it needs to the strategies.

#include "rules/Cards.h"

namespace pallow {

// The bid the seat would make now (0, 2, 3, 4 or 5).
BidValue ComputerBidSeat1();
BidValue ComputerBidSeat2();
BidValue ComputerBidSeat3();
BidValue ComputerBidSeat4();
// The same for a seat number; kBidNotYet for a seat outside 1..4.
BidValue ComputerBid(int seat);

// The suit the seat would name as trump (0..3); -1 for a hand without cards.
int ComputerTrumpSeat1();
int ComputerTrumpSeat2();
int ComputerTrumpSeat3();
int ComputerTrumpSeat4();
// The same for a seat number; -1 for a seat outside 1..4.
int ComputerTrump(int seat);

// The slot 0..5 of the card the seat plays; the tactic goes to gLastTactic. Seats 2..4 also mark
// that they have chosen their card in this trick, for Telepathy.
int ComputerPlaySeat1();
int ComputerPlaySeat2();
int ComputerPlaySeat3();
int ComputerPlaySeat4();
// The same for a seat number; -1 for a seat outside 1..4.
int ComputerPlay(int seat);

}  // namespace pallow
