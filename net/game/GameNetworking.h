#pragma once
// The hidden form frmGameNetworking: the handlers of the game messages that carry what one
// machine decides for its own seats. Here: readiness for the next deal, and ratings.

#include <cstdint>

#include "platform/NetSprocket.h"

namespace pallow {

class LobbyPort;
class TfrmNetCommon;

class TfrmGameNetworking {
  public:
    TfrmGameNetworking(TfrmNetCommon& netCommon, LobbyPort& lobby)
        : netCommon_(netCommon), lobby_(lobby) {}

    // A player is ready (also the local player's own readiness, and a new computer player's).
    // True when the table is full and everyone is ready: the host deals.
    bool HandlePlayerReadyMessage(NSpPlayerID id);
    void HandleRatingPointsMessage(NSpPlayerID sender, std::int32_t rating);

  private:
    TfrmNetCommon& netCommon_;
    LobbyPort& lobby_;
};

extern TfrmGameNetworking* frmGameNetworking;

}  // namespace pallow
