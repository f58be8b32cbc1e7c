#pragma once
// Sets up the current trick from the cards played so far, written as in HandText.h.

#include <sstream>
#include <string>

#include "rules/GameState.h"
#include "rules/HandText.h"

namespace pallow::hand_text {

// Puts the cards, played in turn from the leader, into the current trick record, makes the next
// seat the seat to play and returns it.
inline int SetCurrentTrick(int leader, const std::string& played) {
    Trick& trick = gTricks[gTrickNumber];
    ClearTrick(trick);
    gLeader = static_cast<Seat>(leader);
    int seat = leader;
    std::istringstream in(played);
    std::string card;
    while (in >> card) {
        trick[seat] = CardOf(card.c_str());
        seat = NextSeat(seat);
    }
    gSeatToPlay = static_cast<Seat>(seat);
    return seat;
}

// A whole trick record, seats 1..4 in order ("-" for a seat that has not played).
inline Trick TrickOf(const std::string& seats1to4) {
    Trick trick;
    ClearTrick(trick);
    std::istringstream in(seats1to4);
    std::string card;
    for (int seat = 1; seat <= 4 && in >> card; ++seat)
        trick[seat] = card == "-" ? kNoCard : CardOf(card.c_str());
    return trick;
}

}  // namespace pallow::hand_text
