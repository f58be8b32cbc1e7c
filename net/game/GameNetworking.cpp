/*
 * Checks and applies the messages that move a network hand along: readiness, the deal, bids, trump
 * and the start of trick play. Messages name players by id, and a handler turns the id into a seat
 * as numbered on this machine, where seat 1 is the local player. The move is then tested against
 * the phase, the engine's step and the seat in turn, and the globals change only after the test
 * passes. A full and ready table makes the host deal; joiners take that deal and later wait for
 * the message that opens trick play.
 */
#include "net/game/GameNetworking.h"

#include <bitset>

#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "engine/GameResultReport.h"
#include "engine/HandEngine.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "net/game/NetTexts.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

TfrmGameNetworking* frmGameNetworking = nullptr;

namespace {

// Indexed by suit like the phrases below: 0 spades, 1 hearts, 2 clubs, 3 diamonds.
constexpr std::string_view kTrumpTexts[4] = {"Spades are trump.", "Hearts are trump.",
                                             "Clubs are trump.", "Diamonds are trump."};
constexpr PuppetPhrase kTrumpPhrases[4] = {1270, 1260, 1240, 1250};

// The seat of a player at the table; -1 for an id not in it.
int SeatOfId(NSpPlayerID id) { return NetPlayerIndexToSeat(FindNetPlayerById(id)); }

}  // namespace

bool IsBidAllowedNow(const HandEngine& engine, int seat, int bid) {
    // IsValidSeat stands before gBids[seat] because && stops at the first false operand, so a seat
    // it refuses is not used as an index. The kBidNotYet test turns away a second bid from the
    // same seat.
    return gGamePhase == kPhaseBidding && engine.HandStep == kBidStepGetBid && IsValidSeat(seat) &&
           seat == gBidder && gBids[seat] == kBidNotYet && IsLegalBid(seat, bid);
}

bool IsTrumpAllowedNow(const HandEngine& engine, int seat, int suit) {
    return gGamePhase == kPhaseTrump && engine.HandStep == kTrumpStepChoose &&
           gRules.offleading != 0 && IsValidSeat(seat) && seat == gDeclarer && suit >= 0 &&
           suit <= 3 && gTrumpNamed == 0 && gTrump == kTrumpNone;
}

bool IsCardAllowedNow(const HandEngine& engine, int seat, int slot) {
    // These ranges must hold before the indexing below: slot picks a card of the hand, and
    // gTrickNumber, 0 to 5, picks an entry of gTricks.
    if (gGamePhase != kPhasePlay || engine.HandStep != kPlayStepChooseCard || !IsValidSeat(seat) ||
        seat != gSeatToPlay || slot < 0 || slot >= kHandSize || gTrickNumber < 0 ||
        gTrickNumber > 5)
        return false;
    const Hand& hand = gHands[seat];
    return hand[slot] != kNoCard && !IsTrickComplete(gTricks[gTrickNumber]) &&
           IsLegalPlay(hand, slot);
}

bool IsHandsBodyAcceptable(const DealBody& body) {
    if (gNetPlayerCount != kMaxNetPlayers) return false;
    // Marks the rows already named. Ids that all map to different rows must cover a full table, so
    // no separate test for a missing player is needed.
    std::bitset<kMaxNetPlayers> rows;
    for (const NSpPlayerID id : body.playerIds) {
        const int row = FindNetPlayerById(id);
        if (row < 0 || rows.test(static_cast<std::size_t>(row))) return false;
        rows.set(static_cast<std::size_t>(row));
    }
    std::bitset<kDeckSize> cards;
    for (const Hand& hand : body.hands) {
        for (const Card card : hand) {
            // The range comes first because std::bitset::test throws for a position past its end.
            // A card that appears twice finds its bit already set.
            if (card < 0 || card >= kDeckSize || cards.test(static_cast<std::size_t>(card)))
                return false;
            cards.set(static_cast<std::size_t>(card));
        }
    }
    return true;
}

bool TfrmGameNetworking::HandlePlayerReadyMessage(NSpPlayerID id) {
    const int row = FindNetPlayerById(id);
    if (row == -1) return false;
    // Read before the flag is set below. A computer player, whose skill is not 0, may be reported
    // ready again and still goes on to the test of the whole table.
    const bool wasReady = GetNetPlayerReady(row) != 0;
    // A second ready from a ready human changes nothing, not even the deal.
    if (wasReady && GetNetPlayerSkill(row) == 0) return false;
    SetNetPlayerReady(row, 1);
    // Starts false at a table with a free row, which also skips the loop.
    bool allReady = gNetPlayerCount == kMaxNetPlayers;
    for (int r = 0; allReady && r < kMaxNetPlayers; ++r) allReady = GetNetPlayerReady(r) != 0;

    // Before the deal (255, the game over, reads as below it).
    if (SignedGamePhase() < kPhaseDeal) {
        std::string text;
        if (allReady) {
            if (gGamePhase == kPhaseNetPreGame)
                gDealer = static_cast<Seat>(NetPlayerIndexToSeat(FindNetPlayerById(kNSpHostID)));
            const Seat first = NextSeat(gDealer);
            // Only the first hand sets the bidder here; between hands the text merely names the
            // seat after the dealer.
            if (gGamePhase == kPhaseNetPreGame) gBidder = first;
            text = first == 1
                       ? std::string(net_texts::kDealingYourBid)
                       : NameText(net_texts::kDealingBidsFirst, HandEngine::NetSeatName(first));
        } else if (row == gLocalNetPlayer) {
            text = gNetPlayerCount < kMaxNetPlayers ? net_texts::kWaitJoin : net_texts::kWaitReady;
        } else {
            // Another player became ready: ask the local player to click if that is still to be
            // done, otherwise say whether a free row or an unready player holds up the deal.
            const std::string_view format =
                GetNetPlayerReady(gLocalNetPlayer) == 0 ? net_texts::kReadyClick
                : gNetPlayerCount < kMaxNetPlayers      ? net_texts::kReadyWaitJoin
                                                        : net_texts::kReadyWaitReady;
            text = NameText(format, Windows1252ToUtf8(GetNetPlayerName(row)));
        }
        netCommon_.ShowStatusText(text);
    }
    // Every machine reaches this point with its own count of the ready players, but only the host
    // goes on, so a single deal is made.
    if (allReady && IsNetworkHost()) {
        // The start report belongs to the pre-game phase; a hand that follows another one begins
        // from a different phase and sends none.
        if (gGamePhase == kPhaseNetPreGame && gNetViaLobby != 0)
            lobby_.SendTableStartReportMessage(MakeGameResultReport());
        netCommon_.DealNextHand();
    }
    return allReady;
}

bool TfrmGameNetworking::HandleDealMessage(const DealBody& deal) {
    // The deal is checked in full before the first global is written, so a refusal here or at the
    // first bidder leaves the hand as it was.
    if (IsNetworkHost() ||
        (gGamePhase != kPhaseNetPreGame && gGamePhase != kPhaseNetBetweenHands) ||
        engine_.HandStep != 0 || !IsHandsBodyAcceptable(deal))
        return false;
    const int firstBidder = SeatOfId(deal.firstBidderId);
    if (firstBidder < 1) return false;
    gGamePhase = kPhaseDeal;
    gBidder = static_cast<Seat>(firstBidder);
    // The message names only the first bidder. The dealer is the seat before, the reverse of the
    // NextSeat step taken when the table became ready.
    gDealer = PreviousSeat(gBidder);
    // Hand k belongs to playerIds[k], whose seat differs from machine to machine, so k itself is
    // not the seat.
    for (std::size_t k = 0; k < deal.hands.size(); ++k)
        CopyHand(deal.hands[k], gHands[SeatOfId(deal.playerIds[k])]);
    // The host cleared the humans' readiness as it dealt.
    netCommon_.ClearReadiness();
    // The engine is told last, when hands, bidder, dealer and phase are in place.
    engine_.TakeDealtHand();
    return true;
}

bool TfrmGameNetworking::HandleBidMessage(NSpPlayerID id, BidValue bid) {
    const int seat = SeatOfId(id);
    if (!IsBidAllowedNow(engine_, seat, bid)) return false;
    engine_.RecordBid(static_cast<Seat>(seat), bid);
    if (seat != 1) {
        // The phrases of number bids lie 10 apart: a bid of 3 gives kPhraseBidBase + 30. Pass and
        // smudge have phrases of their own, which replace the computed one.
        PuppetPhrase phrase = static_cast<PuppetPhrase>(kPhraseBidBase + 10 * bid);
        if (bid == kBidPass) phrase = kPhrasePass;
        if (bid == kBidSmudge) phrase = kPhraseSmudgeBid;
        FormOf(frmGameHelpers).StartSpeech(static_cast<Seat>(seat), phrase, kExpressionNone);
    }
    return true;
}

void TfrmGameNetworking::SendTrump(NSpPlayerID id, std::uint8_t suit) {
    // A suit this machine may not name now would set trump here alone.
    if (!IsTrumpAllowedNow(engine_, SeatOfId(id), suit)) return;
    // The others are told first, then the suit is applied here by the handler for received suits,
    // which repeats the same check.
    NSHSendTrumpMessage(gNetGame, kNSpAllPlayers, suit, id);
    HandleTrumpMessage(id, suit);
}

bool TfrmGameNetworking::HandleTrumpMessage(NSpPlayerID id, std::uint8_t suit) {
    if (!IsTrumpAllowedNow(engine_, SeatOfId(id), suit)) return false;
    // The check above has limited suit to 0 through 3, so it can index both tables below.
    engine_.SetTrump(suit);
    if (id != netCommon_.MyId()) {
        netCommon_.ShowStatusText(std::string(kTrumpTexts[suit]));
        FormOf(frmGameHelpers).StartSpeech(gDeclarer, kTrumpPhrases[suit], kExpressionNone);
    }
    return true;
}

bool TfrmGameNetworking::HandlePlayBeginMessage(const PlayBeginBody& begin) {
    const int leader = SeatOfId(begin.leaderId);
    // The host is turned away because this message is for joiners. The leader must be the
    // declarer, and the trick number must be the one this machine already has.
    if (IsNetworkHost() || gGamePhase != kPhaseNetWaitPlay || engine_.HandStep != 0 ||
        leader != gDeclarer || begin.trickNumber != gTrickNumber)
        return false;
    gGamePhase = kPhasePlay;
    gLeader = gSeatToPlay = static_cast<Seat>(leader);
    gTrickNumber = begin.trickNumber;
    FormOf(frmStatistics).RefreshScorePad();
    FormOf(frmMorwickLocation).RefreshContractPanel();
    engine_.SendTurnStatus(true);
    return true;
}

void TfrmGameNetworking::HandleRatingPointsMessage(NSpPlayerID sender, std::int32_t rating) {
    const int row = FindNetPlayerById(sender);
    // An id with no row is ignored, for instance when its player has already been removed.
    if (row != -1) SetNetPlayerRating(row, rating);
}

}  // namespace pallow
