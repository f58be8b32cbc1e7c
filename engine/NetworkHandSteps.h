#pragma once
// What the hand engine hands to the network game while gGameMode is the network mode: the sends of
// bids, trump and cards, and the network forms of the closing steps. The network game installs
// its implementation with HandEngine::SetNetworkSteps; without one the engine runs solo games only
// and a network-mode step does nothing.

#include <cstdint>

#include "engine/GameResultReport.h"
#include "rules/Cards.h"

namespace pallow {

class HandEngine;

class NetworkHandSteps {
  public:
    virtual ~NetworkHandSteps() = default;

    // Bidding, trump and trick-play step 0: a choice made here goes to every machine.
    virtual void SendBid(HandEngine& engine, Seat seat, BidValue bid) = 0;
    virtual void SendTrump(HandEngine& engine, Seat seat, std::uint8_t suit) = 0;
    virtual void SendPlayCard(HandEngine& engine, Seat seat, int slot) = 0;

    // Step 1 of the bidding and of the trump phase; step 1 and step 3 of trick play.
    virtual void CloseNetBidding(HandEngine& engine) = 0;
    virtual bool CloseNetTrump(HandEngine& engine) = 0;
    virtual bool PlaceCardNet(HandEngine& engine, Seat seat) = 0;
    virtual bool RecordTrickNet(HandEngine& engine) = 0;

    // The end of a hand that does not end the game (the local row's ready flag is already clear):
    // the local player reports ready for the next deal.
    virtual void ReportReadyForNextHand(HandEngine& engine) = 0;
    // The end of a game: the new rating goes to the other players; on the host of a lobby game the
    // result goes to the lobby with the partnership flag.
    virtual void SendRatingPoints(HandEngine& engine) = 0;
    virtual bool IsLobbyGame() = 0;
    virtual void SendTableResultReport(HandEngine& engine, const GameResultReport& report,
                                       std::uint8_t partners) = 0;
};

}  // namespace pallow
