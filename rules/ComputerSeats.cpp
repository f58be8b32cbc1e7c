/*
 * Turns a seat number into calls of the bidding, trump and play strategies by picking that seat's
 * entries out of the game-state globals. The entry points numbered by seat forward to the
 * functions that take a seat, which check it before they index an array. Bids and trump suits are
 * only computed and returned here, while a play also leaves its tactic in gLastTactic.
 */
#include "rules/ComputerSeats.h"

#include "rules/Bidding.h"
#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/PlayChoice.h"
#include "rules/Rules.h"
#include "rules/Telepathy.h"
#include "rules/TrumpChoice.h"

namespace pallow {

BidValue ComputerBid(int seat) {
    if (!IsValidSeat(seat)) return kBidNotYet;
    const int left = NextSeat(seat);
    const int across = PartnerSeat(seat);
    const int right = PreviousSeat(seat);
    int own, leftScore, acrossScore, rightScore;
    if (gRules.partners) {
        // Each side sees its own team's total and the other team's.
        const int team = TeamOfSeat(seat);
        // Partnership scores stand at index 0 and 1 instead of at the seat number: seat 2 is in
        // team 1, so it gets gScores[1] for itself and across, and gScores[0] for left and right.
        own = acrossScore = gScores[team];
        leftScore = rightScore = gScores[1 - team];
    } else {
        own = gScores[seat];
        leftScore = gScores[left];
        acrossScore = gScores[across];
        rightScore = gScores[right];
    }
    return ComputeBid(gHands[seat], gSkills[seat], gStyles[seat], gBids[left], gBids[across],
                      gBids[right], own, leftScore, acrossScore, rightScore);
}

BidValue ComputerBidSeat1() { return ComputerBid(1); }
BidValue ComputerBidSeat2() { return ComputerBid(2); }
BidValue ComputerBidSeat3() { return ComputerBid(3); }
BidValue ComputerBidSeat4() { return ComputerBid(4); }

int ComputerTrump(int seat) {
    if (!IsValidSeat(seat)) return -1;
    return ChooseTrumpSuit(gHands[seat]);
}

int ComputerTrumpSeat1() { return ComputerTrump(1); }
int ComputerTrumpSeat2() { return ComputerTrump(2); }
int ComputerTrumpSeat3() { return ComputerTrump(3); }
int ComputerTrumpSeat4() { return ComputerTrump(4); }

int ComputerPlay(int seat) {
    if (!IsValidSeat(seat)) return -1;
    // Seat 1 is the local player's seat (play-for-me, Tutor): Telepathy never reads its thought.
    if (seat != kSeatLocal) SetTelepathyFlag(seat);
    PlayTactic tactic = 0;
    const int slot = ChoosePlay(seat, tactic);
    // ChoosePlay fills the tactic by reference, so it can be stored only after the call.
    gLastTactic[seat] = tactic;
    return slot;
}

int ComputerPlaySeat1() { return ComputerPlay(1); }
int ComputerPlaySeat2() { return ComputerPlay(2); }
int ComputerPlaySeat3() { return ComputerPlay(3); }
int ComputerPlaySeat4() { return ComputerPlay(4); }

}  // namespace pallow
