#pragma once
// The network game behind the hand engine's network port: what the engine sends goes out through
// the network game control and the game messages' handlers.

#include <cstdint>
#include <string>

#include "engine/NetworkHandSteps.h"

namespace pallow {

class LobbyPort;
class TfrmGameNetworking;
class TfrmNetCommon;

class NetworkHandPort final : public NetworkHandSteps {
  public:
    NetworkHandPort(TfrmNetCommon& netCommon, TfrmGameNetworking& gameNetworking, LobbyPort& lobby)
        : netCommon_(netCommon), gameNetworking_(gameNetworking), lobby_(lobby) {}

    void SendBid(Seat seat, BidValue bid) override;
    void SendTrump(Seat seat, std::uint8_t suit) override;
    void SendPlayCard(Seat seat, int slot) override;
    void SendDeal(const DealBody& deal) override;
    void SendHandInfo(const DealBody& hands) override;
    void SendPlayBegin(const PlayBeginBody& begin) override;
    void ShowStatusText(const std::string& text) override;
    void ReportReadyForNextHand() override;
    void SendRatingPoints(std::int32_t rating) override;
    bool IsLobbyGame() override;
    void SendTableResultReport(const GameResultReport& report, std::uint8_t partners) override;

  private:
    TfrmNetCommon& netCommon_;
    TfrmGameNetworking& gameNetworking_;
    LobbyPort& lobby_;
};

}  // namespace pallow
