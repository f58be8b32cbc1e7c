#pragma once
// Sample bodies of peer messages that the wire tests build and decode.

#include "net/wire/PeerMessages.h"

namespace pallow {

// A deal with a computer seat (-2) that bids first.
inline DealBody SampleDeal() {
    DealBody body;
    body.playerIds = {1, 2, -2, 3};
    body.hands = {Hand{0, 1, 2, 3, 4, 5}, Hand{6, 7, 8, 9, 10, 11}, Hand{12, 13, 14, 15, 16, 17},
                  Hand{46, 47, 48, 49, 50, 51}};
    body.firstBidderId = -2;
    return body;
}

}  // namespace pallow
