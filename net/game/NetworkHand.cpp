// The hand of a network game on the network's side: the engine's sends, the messages of the hand
// with the checks every machine makes alike, and the host's rules waiting for the hand to end.

#include "net/game/NetworkHand.h"

#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/GameNetworking.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

namespace {

NSpPlayerID SeatId(Seat seat) { return GetNetPlayerId(SeatToNetPlayerIndex(seat)); }

int SeatOfId(NSpPlayerID id) { return NetPlayerIndexToSeat(FindNetPlayerById(id)); }

// Before a game, between its hands and after it: rules may change without touching a hand.
bool IsBetweenHands() {
    return gGamePhase == kPhaseIdle || gGamePhase == kPhaseNetPreGame ||
           gGamePhase == kPhaseNetBetweenHands || gGamePhase == kPhaseGameOver;
}

}  // namespace

// --- The engine's port ---------------------------------------------------------------------------

void NetworkHandPort::SendBid(Seat seat, BidValue bid) { netCommon_.SendBid(SeatId(seat), bid); }

void NetworkHandPort::SendTrump(Seat seat, std::uint8_t suit) {
    gameNetworking_.SendTrump(SeatId(seat), suit);
}

void NetworkHandPort::SendPlayCard(Seat seat, int slot) {
    NSHSendPlayCardMessage(gNetGame, kNSpAllPlayers, SeatId(seat), static_cast<std::int16_t>(slot));
}

void NetworkHandPort::SendDeal(const DealBody& deal) {
    NSHSendDealMessage(gNetGame, kNSpAllPlayers, deal);
}

void NetworkHandPort::SendHandInfo(const DealBody& hands) {
    NSHSendHandInfoMessage(gNetGame, kNSpAllPlayers, hands);
}

void NetworkHandPort::SendPlayBegin(const PlayBeginBody& begin) {
    NSHSendPlayBeginMessage(gNetGame, kNSpAllPlayers, begin);
}

void NetworkHandPort::ShowStatusText(const std::string& text) { netCommon_.ShowStatusText(text); }

void NetworkHandPort::ReportReadyForNextHand() { netCommon_.ReadyForNextHand(); }

void NetworkHandPort::SendRatingPoints(std::int32_t rating) { netCommon_.SendRatingPoints(rating); }

bool NetworkHandPort::IsLobbyGame() { return gNetViaLobby != 0; }

void NetworkHandPort::SendTableResultReport(const GameResultReport& report, std::uint8_t partners) {
    lobby_.SendTableResultReportMessage(report, partners);
}

// --- Sends and handlers of the network game control ----------------------------------------------

void TfrmNetCommon::SendBid(NSpPlayerID id, BidValue bid) {
    if (gNetGame == nullptr) return;
    // A bid this machine may not make now would stand here alone: it is neither sent nor kept.
    if (!IsBidAllowedNow(engine_, SeatOfId(id), bid)) return Drop(kBidMessage);
    NSHSendBidMessage(gNetGame, kNSpAllPlayers, id, bid);
    gameNetworking_->HandleBidMessage(id, bid);
}

bool TfrmNetCommon::HandleHandInfoMessage(const DealBody& hands) {
    if (IsNetworkHost() || gGamePhase != kPhaseNetWaitPlay || engine_.HandStep != 0 ||
        !IsHandsBodyAcceptable(hands))
        return false;
    for (std::size_t k = 0; k < hands.hands.size(); ++k)
        CopyHand(hands.hands[k], gHands[SeatOfId(hands.playerIds[k])]);
    return true;
}

bool TfrmNetCommon::HandlePlayCardMessage(NSpPlayerID id, std::int16_t slot) {
    const int seat = SeatOfId(id);
    // This machine's own seats play here, never from the wire.
    if (seat < 1 || IsLocalSeat(seat) || !IsCardAllowedNow(engine_, seat, slot)) return false;
    engine_.ChooseCard(static_cast<Seat>(seat), slot);
    return true;
}

bool TfrmNetCommon::DispatchHandMessage(const NSpMessage& message) {
    const std::span<const std::uint8_t> bytes = message.Bytes();
    const std::int32_t code = message.What();
    // A move told to one machine only would leave the others behind.
    const bool toAll = message.Header().to == kNSpAllPlayers;
    bool accepted = false;
    switch (code) {
        case kBidMessage: {
            const auto bid = DecodeBidMessage(bytes);
            accepted = bid && toAll && !IsLocalSeat(SeatOfId(bid->bidderId)) &&
                       gameNetworking_->HandleBidMessage(bid->bidderId, bid->bid);
            break;
        }
        case kTrumpMessage: {
            const auto trump = DecodeTrumpMessage(bytes);
            accepted = trump && toAll && !IsLocalSeat(SeatOfId(trump->declarerId)) &&
                       gameNetworking_->HandleTrumpMessage(trump->declarerId, trump->suit);
            break;
        }
        case kPlayCardMessage: {
            const auto card = DecodePlayCardMessage(bytes);
            accepted = card && toAll && HandlePlayCardMessage(card->playerId, card->slot);
            break;
        }
        case kDealMessage: {
            const auto deal = DecodeDealMessage(bytes);
            accepted = deal && toAll && gameNetworking_->HandleDealMessage(*deal);
            break;
        }
        case kHandInfoMessage: {
            const auto hands = DecodeHandInfoMessage(bytes);
            accepted = hands && toAll && HandleHandInfoMessage(*hands);
            break;
        }
        case kPlayBeginMessage: {
            const auto begin = DecodePlayBeginMessage(bytes);
            accepted = begin && toAll && gameNetworking_->HandlePlayBeginMessage(*begin);
            break;
        }
        default:
            return false;
    }
    if (!accepted) Drop(code);
    return true;
}

// --- The deal and the host's rules ---------------------------------------------------------------

void TfrmNetCommon::DealNextHand() {
    if (!IsNetworkHost() || (gGamePhase != kPhaseNetPreGame && gGamePhase != kPhaseNetBetweenHands))
        return;
    // Sent before the deal, the rules reach every joiner before its cards do.
    if (rulesHeld_) {
        rulesHeld_ = false;
        PutRulesInForce(gOwnRules);
    }
    ClearReadiness();
    engine_.HostDealHand();
}

void TfrmNetCommon::ChangeHostRules(const GameRules& rules) {
    CopyRules(rules, gOwnRules);
    if (!IsNetworkHost()) return;
    if (!IsBetweenHands()) {
        rulesHeld_ = true;
        return;
    }
    rulesHeld_ = false;
    PutRulesInForce(gOwnRules);
}

void TfrmNetCommon::PutRulesInForce(const GameRules& rules) {
    const bool partnersChanged = (rules.partners != 0) != (gRules.partners != 0);
    CopyRules(rules, gRules);
    // Every machine changes the scores' form at this point of the game, the host too.
    if (partnersChanged) engine_.ConvertScores(gRules.partners != 0);
    TfrmStatistics& pad = FormOf(frmStatistics);
    pad.SetShowPointsTaken(gRules.showPoints != 0);
    pad.SetShowGamePointsTaken(gRules.showGamePoints != 0);
    pad.RefreshScorePad();
    TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
    panels.SetShowContractPoints(gRules.showPoints != 0);
    panels.RefreshContractPanel();
    NSHSendRulesMessage(gNetGame, kNSpAllPlayers, gRules);
}

void TfrmNetCommon::SendLocationMessage(NSpPlayerID recipient, const std::string& utf8Name) {
    if (!IsNetworkHost()) return;
    NSHSendLocationMessage(gNetGame, recipient, Utf8ToWindows1252(utf8Name), gLocationMessageWord);
}

}  // namespace pallow
