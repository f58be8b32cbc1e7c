// A hand of a network game: every machine runs it from its own seat 1. The host deals and starts
// trick play; the machines send the choices of their own seats and close the bidding, the trump
// phase and each trick alike; the status lines tell every player whose turn it is.

#include <algorithm>
#include <string>
#include <string_view>

#include "common/MessageFormat.h"
#include "common/TextCodec.h"
#include "engine/HandEngine.h"
#include "engine/NetworkHandSteps.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

namespace {

// A text that can follow the sentence about the last bid starts with a space; CloseNetBidding cuts
// that space off when it shows the text alone.
constexpr std::string_view kSelectTrump = " Please select trump.";
constexpr std::string_view kWaitingForTrump = " Waiting for trump to be selected.";
constexpr std::string_view kPlaying = " Playing.";
constexpr std::string_view kPlaceYourBid = " Place your bid.";
constexpr std::string_view kIsBidding = " %#s is bidding.";
constexpr std::string_view kPassed = "%#s passed.";
constexpr std::string_view kBidSmudgeText = "%#s bid Smudge.";
constexpr std::string_view kBidNumber = "%#s bid ";
constexpr std::string_view kWonTheTrick = "%#s won the trick.";
constexpr std::string_view kYouWonPrevious = "You won the previous trick. ";
constexpr std::string_view kWonPrevious = "%#s won the previous trick. ";
constexpr std::string_view kWaitingToPlay = "Waiting for %#s to play.";
constexpr std::string_view kYourLead = "Your lead...";
constexpr std::string_view kYourTurn = "Your turn...";
constexpr std::string_view kWaitingForLead = "Waiting for the lead.";

// Status lines and their prefix keep the 255 characters of the table's texts.
std::string Bounded(std::string text) {
    if (text.size() > kPromptTextLimit) text.resize(kPromptTextLimit);
    return text;
}

// The clamp keeps the index inside gTricks: a number below 0 gives the first record, one past the
// end the last.
Trick& TrickInPlay() { return gTricks[std::clamp<int>(gTrickNumber, 0, kTrickRecords - 1)]; }

// Each machine sees its own player as seat 1, so a seat number differs between machines; the
// message bodies built here name players by this id instead.
NSpPlayerID SeatId(Seat seat) { return GetNetPlayerId(SeatToNetPlayerIndex(seat)); }

// The four hands and the players of seats 1..4 as this machine sees them.
DealBody HandsOfSeats() {
    DealBody body;
    for (Seat seat = 1; seat <= 4; ++seat) {
        body.playerIds[static_cast<std::size_t>(seat - 1)] = SeatId(seat);
        body.hands[static_cast<std::size_t>(seat - 1)] = gHands[seat];
    }
    return body;
}

}  // namespace

std::string HandEngine::NetSeatName(Seat seat) {
    return Windows1252ToUtf8(GetNetPlayerName(SeatToNetPlayerIndex(seat)));
}

void HandEngine::ShowNetStatus(const std::string& text) {
    if (network_ != nullptr) {
        network_->ShowStatusText(text);
    } else {
        FormOf(frmLocation).ShowStatusText(text);
    }
}

bool HandEngine::HostDealHand() {
    // The game-over phase (255) reads as below the deal when read signed, so it is named here:
    // only before a game's first hand and between hands.
    if (gGamePhase != kPhaseNetPreGame && gGamePhase != kPhaseNetBetweenHands) return false;
    // The refusal comes before the shuffle, so a deal asked for in another phase leaves deck and
    // hands as they were.
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    ClearHumanReadyFlags();
    TakeDealtHand();
    if (network_ != nullptr) {
        DealBody deal = HandsOfSeats();
        deal.firstBidderId = SeatId(gBidder);
        network_->SendDeal(deal);
    }
    return true;
}

void HandEngine::TakeDealtHand() {
    // Both copies must be taken before seat 1's hand is emptied below, or the local player's dealt
    // cards would be lost.
    CopyHandsAsDealt(gHands);
    CopyHand(gHands[1], DealtHand);
    ClearHand(gHands[1]);  // the table shows no own cards until the reveal
    FormOf(frmLocation).ComposeTable();
    gGamePhase = kPhaseDeal;
    HandStep = 0;
    // The first deal step runs at once instead of waiting for the next tick, so phase and step
    // must be set before it.
    StepDeal();
}

void HandEngine::CloseNetBidding() {
    // Seat and bid are saved first because NextBidder moves gBidder on, while the status still has
    // to name the one who just bid.
    const Seat bidder = gBidder;
    const BidValue bid = gBids[bidder];
    const bool allBid = NextBidder();
    const std::string name = NetSeatName(bidder);

    std::string next;
    if (allBid) {
        gDeclarer = FindHighBidder();
        if (!gRules.offleading) {
            next = kPlaying;
        } else {
            next = gDeclarer == 1 ? kSelectTrump : kWaitingForTrump;
        }
    } else if (gBidder == 1) {
        next = kPlaceYourBid;
    } else {
        next = NameText(kIsBidding, NetSeatName(gBidder));
    }

    std::string status;
    // The local player's own bid is not repeated, only what comes next is shown. For another seat
    // both parts are joined: a bid of 3 before seat 1's turn gives the name, then "bid 3. Place
    // your bid."
    if (bidder == 1) {
        status = next.substr(1);
    } else if (bid == kBidPass) {
        status = NameText(kPassed, name) + next;
    } else if (bid == kBidSmudge) {
        status = NameText(kBidSmudgeText, name) + next;
    } else {
        status = NameText(kBidNumber, name) + std::to_string(bid) + "." + next;
    }
    ShowNetStatus(Bounded(std::move(status)));

    if (allBid) {
        if (gRules.offleading) {
            gGamePhase = kPhaseTrump;
            if (gDeclarer == 1) FormOf(frmMorwickLocation).ShowTrumpPanel();
        } else {
            gGamePhase = kPhasePlay;
            FormOf(frmMorwickLocation).RefreshContractPanel();
            // Without a trump phase play follows directly, but only the host starts it; a joiner
            // goes into the waiting phase instead.
            if (IsNetworkHost()) {
                SendHandInfoAndPlayBegin();
            } else {
                gGamePhase = kPhaseNetWaitPlay;
            }
        }
    }
    HandStep = 0;
}

bool HandEngine::CloseNetTrump() {
    // The wait is skipped only when the puppets talk and another seat is the declarer. Until it is
    // over, phase and step stay unchanged, so the same step runs again. A delay of 4 waits 60
    // timer units; a negative one counts as 0 instead of wrapping to a huge unsigned wait.
    if (!gTalkingPuppets || gDeclarer == 1) {
        const auto wait = static_cast<std::uint32_t>(15 * std::max<int>(0, gGameDelay));
        if (!FormOf(frmGameHelpers).TimerExpired(0, wait)) return false;
    }
    gTrumpNamed = 1;
    if (IsNetworkHost()) {
        gGamePhase = kPhasePlay;
        SendHandInfoAndPlayBegin();
    } else {
        gGamePhase = kPhaseNetWaitPlay;
    }
    HandStep = 0;
    return true;
}

void HandEngine::SendHandInfoAndPlayBegin() {
    if (network_ != nullptr) network_->SendHandInfo(HandsOfSeats());
    // The declarer leads the first trick. The seat to play must be set before SendTurnStatus,
    // which reads it.
    gLeader = gSeatToPlay = gDeclarer;
    if (network_ != nullptr) {
        PlayBeginBody begin;
        begin.trickNumber = gTrickNumber;
        ClearTrick(begin.trick);
        begin.leaderId = begin.leaderIdAgain = SeatId(gDeclarer);
        network_->SendPlayBegin(begin);
    }
    FormOf(frmStatistics).RefreshScorePad();
    SendTurnStatus(true);
}

bool HandEngine::PlaceCardNet(Seat seat) {
    (void)seat;  // the committed card's seat is the acting one
    MoveCardToTrick(ActingSeat);
    if (IsTrickComplete(TrickInPlay())) {
        CompleteTrickNet();
    } else {
        SendTurnStatus(gTrickNumber == 0);
        HandStep = kPlayStepChooseCard;
    }
    return true;
}

void HandEngine::CompleteTrickNet() {
    const Trick& trick = TrickInPlay();
    const Seat winner = TrickWinner(trick, gLeader);
    RememberTrick(trick, gLeader);
    SetNetTrickWonText(winner);
    // RecordTrickNet works the winner out again from the same trick and leader, so neither may
    // change before it runs. The step goes straight to 3, past the trick pause of step 2.
    HandStep = kPlayStepTrickWon;
}

bool HandEngine::RecordTrickNet() {
    // The message about the winner stays for 30 timer units plus 10 per unit of game delay: a
    // delay of 3 gives 60.
    const auto wait = static_cast<std::uint32_t>(10 * std::max<int>(0, gGameDelay) + 30);
    if (!FormOf(frmGameHelpers).TimerExpired(0, wait)) return false;
    RecordTrickWinner(TrickWinner(TrickInPlay(), gLeader));
    // The number is read after the winner is recorded: at 6 the hand's tricks are over and no next
    // lead is announced.
    if (gTrickNumber != 6) SendTurnStatus(false);
    return true;
}

void HandEngine::SetNetTrickWonText(Seat winner) {
    const std::string name = NetSeatName(winner);
    ShowNetStatus(Bounded(NameText(kWonTheTrick, name)));
    NetTrickWonText =
        Bounded(winner == 1 ? std::string(kYouWonPrevious) : NameText(kWonPrevious, name));
}

void HandEngine::SendTurnStatus(bool clear) {
    const int cards = CountCardsInTrick(TrickInPlay());
    if (clear || cards > 0) NetTrickWonText.clear();
    const Seat seat = gSeatToPlay;
    std::string status;
    // A waiting line names the player only once a card lies in the trick. Before that, another
    // seat's turn reads as waiting for the lead, after the previous winner's prefix if one is
    // kept.
    if (seat != 1 && cards > 0) {
        status = NameText(kWaitingToPlay, NetSeatName(seat));
    } else if (seat == 1) {
        status = NetTrickWonText + std::string(cards == 0 ? kYourLead : kYourTurn);
    } else {
        status = NetTrickWonText + std::string(kWaitingForLead);
    }
    ShowNetStatus(Bounded(std::move(status)));
}

}  // namespace pallow
