#pragma once
// The hidden form frmGameNetworking: the handlers of the game messages that carry what one
// machine decides for its own seats (readiness, bids, trump, ratings) and what only the host
// decides (the deal, the start of trick play). Every handler of a move checks it against the
// state of the hand the same way on every machine; a refused move changes nothing and the caller
// counts it.

#include <cstdint>

#include "net/wire/PeerMessages.h"
#include "platform/NetSprocket.h"
#include "rules/Cards.h"

namespace pallow {

class HandEngine;
class LobbyPort;
class TfrmNetCommon;

// Whether a move may be made now, the same on every machine. A bid: in the bidding at step 0, by
// the seat to bid, not yet bid, and legal. A suit: in the trump phase at step 0 with offleading,
// by the declarer, before trump is named. A card: in trick play at step 0, by the seat to play,
// from a filled slot, by the follow rule.
bool IsBidAllowedNow(const HandEngine& engine, int seat, int bid);
bool IsTrumpAllowedNow(const HandEngine& engine, int seat, int suit);
bool IsCardAllowedNow(const HandEngine& engine, int seat, int slot);
// The four hands of a deal or a second copy name the four players at the table, each once, and
// hold 24 different cards.
bool IsHandsBodyAcceptable(const DealBody& body);

class TfrmGameNetworking {
  public:
    TfrmGameNetworking(TfrmNetCommon& netCommon, HandEngine& engine, LobbyPort& lobby)
        : netCommon_(netCommon), engine_(engine), lobby_(lobby) {}

    // A player is ready (also the local player's own readiness, and a new computer player's).
    // True when the table is full and everyone is ready: then the host deals.
    bool HandlePlayerReadyMessage(NSpPlayerID id);
    // A joiner takes the host's deal; false (nothing done) for a deal it may not take now.
    bool HandleDealMessage(const DealBody& deal);
    // A bid of the player's seat (the own bids too); false when it is not the seat's turn or not
    // a legal bid.
    bool HandleBidMessage(NSpPlayerID id, BidValue bid);
    // The local declarer's suit: to every player, then handled here.
    void SendTrump(NSpPlayerID id, std::uint8_t suit);
    bool HandleTrumpMessage(NSpPlayerID id, std::uint8_t suit);
    // A joiner starts trick play; false when it does not wait for it.
    bool HandlePlayBeginMessage(const PlayBeginBody& begin);
    void HandleRatingPointsMessage(NSpPlayerID sender, std::int32_t rating);

  private:
    TfrmNetCommon& netCommon_;
    HandEngine& engine_;
    LobbyPort& lobby_;
};

extern TfrmGameNetworking* frmGameNetworking;

}  // namespace pallow
