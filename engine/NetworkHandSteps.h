#pragma once
// What the hand engine hands to the network game while gGameMode is the network mode: the sends of
// bids, trump, cards, the deal and the start of trick play, the status line, readiness and the
// game's end. The network game installs its implementation with HandEngine::SetNetworkSteps;
// without one a network-mode step still runs but tells no one.

#include <cstdint>
#include <string>

#include "engine/GameResultReport.h"
#include "net/wire/PeerMessages.h"
#include "rules/Cards.h"

namespace pallow {

class NetworkHandSteps {
  public:
    virtual ~NetworkHandSteps() = default;

    // Bidding, trump and trick-play step 0: a choice made here for one of this machine's seats
    // goes to every machine. A bid and a suit are also handled here at once, as the others will.
    virtual void SendBid(Seat seat, BidValue bid) = 0;
    virtual void SendTrump(Seat seat, std::uint8_t suit) = 0;
    virtual void SendPlayCard(Seat seat, int slot) = 0;

    // The host's deal, the second copy of the hands and the start of trick play, to every machine.
    virtual void SendDeal(const DealBody& deal) = 0;
    virtual void SendHandInfo(const DealBody& hands) = 0;
    virtual void SendPlayBegin(const PlayBeginBody& begin) = 0;

    // A status line on the table (UTF-8).
    virtual void ShowStatusText(const std::string& text) = 0;

    // The end of a hand that does not end the game (the local row's ready flag is already clear):
    // the local player reports ready for the next deal.
    virtual void ReportReadyForNextHand() = 0;
    // The end of a game: the new rating goes to the other players; on the host of a lobby game the
    // result goes to the lobby with the partnership flag.
    virtual void SendRatingPoints(std::int32_t rating) = 0;
    virtual bool IsLobbyGame() = 0;
    virtual void SendTableResultReport(const GameResultReport& report, std::uint8_t partners) = 0;
};

}  // namespace pallow
