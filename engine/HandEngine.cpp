// The state machine: the game step, the solo deal, the hand and match resets, the end of a hand and
// the way into the idle and game-over phases.

#include "engine/HandEngine.h"

#include <cstdio>

#include "engine/NetworkHandSteps.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

// Starts with empty hands, so nothing stale can be read before the first deal.
HandEngine::HandEngine() {
    for (Hand& hand : HandsAsDealt) ClearHand(hand);
    ClearHand(DealtHand);
}

// Runs at most one step per call and returns whether the input was used or a step was taken. A
// click is offered to the running sequence first, so the press that ends an animation does not
// also play a card.
bool HandEngine::StepGame(const TableInput& input) {
    // A message box of ours runs its own event loop; no step may run (and open it again) meanwhile.
    if (inModalBox_) return false;
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (helpers.HandleClick(input)) return true;
    // Holds the game still while a sequence runs. Steps rely on this: they start an animation, set
    // the next HandStep at once, and that step waits for the animation to end.
    if (!helpers.IsFinished()) return false;
    switch (gGamePhase) {
        case kPhaseDeal:
            StepDeal();
            return true;
        case kPhaseBidding:
            return StepBidding(input);
        case kPhaseTrump:
            return StepTrump(input);
        case kPhasePlay:
            return StepTrickPlay(input);
        default:
            return false;
    }
}

void HandEngine::StartSoloGame() {
    // Set before ResetMatch, which grants the handicap only in solo mode.
    gGameMode = kSoloMode;
    StopPlayForMe();
    ResetMatch();
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    helpers.RestoreSeatPuppets(false);
    // Must follow ResetMatch, since it writes the starting scores as the first line of the game.
    OpenScorePadGame();
    helpers.StopSequence();
    helpers.ClearTimers();
    NextSoloDeal();
}

// Leaves the hand undealt. ResetMatch reads gGameMode, so the network mode must be set before this
// call or the solo handicap would be given.
void HandEngine::StartNetworkGame() {
    ResetMatch();
    FormOf(frmGameHelpers).StopSequence();
    OpenScorePadGame();
    ResetNetworkHand();
}

void HandEngine::ResetNetworkHand() {
    ResetHand();
    HandStep = 0;
}

void HandEngine::OpenScorePadGame() {
    TfrmStatistics& pad = FormOf(frmStatistics);
    // Clearing comes first, so a pad that was just emptied gets no separator above its first line.
    if (gClearScorePadEachGame) pad.ClearHistory();
    if (!pad.IsHistoryEmpty()) pad.AddGameSeparator();
    if (gRules.partners) {
        pad.AddTeamScoreLine(gScores[0], gScores[1]);
    } else {
        pad.AddPlayerScoreLine(gScores[1], gScores[2], gScores[3], gScores[4]);
    }
}

// Returns the scores, the dealer and the hand to their state before a game. The handicap goes to
// the local side only: team 0 with partners, seat 1 otherwise.
void HandEngine::ResetMatch() {
    FormOf(frmMorwickLocation).ForgetScorePanel();

    const std::int16_t handicap =
        gGameMode == kSoloMode ? static_cast<std::int16_t>(gRules.handicap) : std::int16_t{0};
    for (auto& score : gScores) score = 0;
    if (gRules.partners) {
        gScores[0] = handicap;
    } else {
        gScores[1] = handicap;
    }

    TfrmStatistics& pad = FormOf(frmStatistics);
    for (Seat seat = 1; seat <= 4; ++seat) pad.SetPlayerScore(seat, gScores[seat]);
    pad.SetTeamScore(0, gScores[0]);
    pad.SetTeamScore(1, gScores[1]);

    for (int seat = 1; seat <= 4; ++seat) gTricksWon[seat] = 0;
    ClearHand(gHands[1]);
    // Must precede ResetHand, which takes the first bidder from the seat after the dealer.
    gDealer = 1;
    gTutorCard = -1;
    ResetHand();
}

// Clears everything that belongs to one hand and leaves gScores and gDealer alone, so it serves
// between hands as well as at the start of a match.
void HandEngine::ResetHand() {
    TfrmStatistics& pad = FormOf(frmStatistics);
    pad.SetHighBidder(0);
    pad.SetHighBid(kBidNotYet);
    pad.SetPointsOfBidder(0, 0);
    pad.SetHighPoint(-1, false);
    pad.SetLowPoint(-1, false);
    pad.SetJackPoint(-1, false);
    pad.SetGamePoint(-1, false);
    pad.SetSmudgePoint(-1, false);
    // Undoes the full display that ScoreHand switches on at the end of a hand.
    pad.SetShowPointsTaken(gRules.showPoints != 0);
    pad.SetShowGamePointsTaken(gRules.showGamePoints != 0);
    for (Seat seat = 1; seat <= 4; ++seat) pad.SetGamePoints(seat, 0);

    for (int seat = 0; seat <= 4; ++seat) {
        gBids[seat] = kBidNotYet;
        gTricksWon[seat] = 0;
        ClearHand(gHands[seat]);
    }
    for (Trick& trick : gTricks) ClearTrick(trick);
    for (Seat& winner : gTrickWinners) winner = 0;
    ClearDeck(gDeck);

    gTrickNumber = 0;
    gTutorCard = -1;
    gBidder = NextSeat(gDealer);
    gTrump = kTrumpNone;
    gTrumpNamed = 0;
    trackedBidButton_ = -1;

    SetTurnPrompt(true);
    ClearUndo();
    FormOf(frmLocation).ForgetStatusText();
    ResetCardMemory();

    TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
    panels.ForgetBidAndTrumpPanels();
    panels.SetShowContractPoints(gRules.showPoints != 0);
    FormOf(frmLocation).SetOwnCardsShown(false);
    pad.RefreshScorePad();
}

void HandEngine::NextSoloDeal() {
    ResetHand();
    gGamePhase = kPhaseIdle;
    DealSoloHand();
}

void HandEngine::DealSoloHand() {
    gGamePhase = kPhaseDeal;
    HandStep = 0;
    FormOf(frmStatistics).RefreshScorePad();

    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);

    // Both copies must be made before seat 1's hand is emptied: HandsAsDealt keeps all four hands,
    // and StepDeal gives seat 1 its cards back from DealtHand.
    CopyHandsAsDealt(gHands);
    CopyHand(gHands[1], DealtHand);
    ClearHand(gHands[1]);  // the table shows no own cards until the reveal
    FormOf(frmLocation).ComposeTable();
    // Runs the first half of the deal at once, with HandStep at 0; the second half comes through
    // StepGame after the reveal.
    StepDeal();
}

void HandEngine::CopyHandsAsDealt(const Hand (&hands)[5]) {
    for (int seat = 1; seat <= 4; ++seat) HandsAsDealt[seat] = hands[seat];
}

// Works in two calls: step 0 restores the local hand and starts the reveal, and step 1, reached
// once that has finished, opens the bidding.
bool HandEngine::StepDeal() {
    if (HandStep == 0) {
        gHands[1] = DealtHand;
        FormOf(frmGameHelpers).StartDealReveal(gHands[1], true);
        HandStep = 1;
    } else {
        TfrmPlayers& players = FormOf(frmPlayers);
        for (Seat seat = 2; seat <= 4; ++seat) players.ScheduleBlink(seat);
        gGamePhase = kPhaseBidding;
        HandStep = 0;
    }
    return true;
}

// Takes one trick at a time through choosing, placing, pausing and recording, then the hand
// through the result pause, the tally and EndHand. The return value says whether the input was
// used up.
bool HandEngine::StepTrickPlay(const TableInput& input) {
    bool consumed = false;
    switch (HandStep) {
        case kPlayStepChooseCard:
            if (IsLocalSeat(gSeatToPlay)) {
                const Seat seat = gSeatToPlay;
                const int slot = GetCardChoice(seat, input, consumed);
                // A slot of -1 means no card has been chosen yet, so the step stays and is tried
                // again on the next call.
                if (slot != -1) {
                    ChooseCard(seat, slot);
                    if (IsNetworkGame() && network_ != nullptr) network_->SendPlayCard(seat, slot);
                }
            }
            break;
        case kPlayStepPlaceCard:
            if (!IsNetworkGame()) {
                PlaceCardSolo(gSeatToPlay);
            } else {
                PlaceCardNet(ActingSeat);
            }
            break;
        case kPlayStepTrickPause:
            consumed = TrickPause(input);
            break;
        case kPlayStepTrickWon: {
            bool done = false;
            if (!IsNetworkGame()) {
                done = RecordTrickSolo();
            } else {
                done = RecordTrickNet();
            }
            if (done) {
                // Tricks are numbered from 0, so 6 after recording means all six have been played
                // and the hand can be scored.
                if (gTrickNumber != 6) {
                    HandStep = kPlayStepChooseCard;
                } else {
                    ScoreHand();
                }
            }
            break;
        }
        case kPlayStepResultPause:
            consumed = ResultPause(input);
            break;
        case kPlayStepScoreTally: {
            consumed = true;
            if (gFlashScoreboard) {
                ScoreArray scores{};
                for (int i = 0; i < 5; ++i) scores[static_cast<std::size_t>(i)] = gScores[i];
                // Gets the totals from before and after the hand. EndHand is set as the next step
                // at once but waits for this sequence.
                FormOf(frmGameHelpers).StartScoreChange(OldScores, scores);
            }
            HandStep = kPlayStepEndHand;
            break;
        }
        case kPlayStepEndHand:
            consumed = true;
            EndHand();
            break;
        case kPlayStepGameOver:
            if (!FormOf(frmGameHelpers).IsBusy()) {
                FormOf(frmLocation).EraseStatusText();
                FormOf(frmMorwickLocation).HideScorePanel();
                EnterIdlePhase(kPhaseGameOver);
            }
            break;
        default:
            break;
    }
    return consumed;
}

// Called again and again until the solo delay has passed; a false return means nothing has been
// done yet. Network hands and finished games skip the delay.
bool HandEngine::EndHand() {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (!GameOver && !IsNetworkGame()) {
        // One and a half times the helper's delay: 60 becomes 90 ticks.
        const auto wait = static_cast<std::uint32_t>(helpers.RandomDelay() * 3 / 2);
        if (!helpers.TimerExpired(0, wait)) return false;
    }

    AddHandLines(HandScores, gRules.partners != 0);
    FormOf(frmMorwickLocation).HideScorePanel();
    TfrmLocation& table = FormOf(frmLocation);
    table.EraseTrickPiles();
    table.ClearTrickSlots();
    ClearExpressionsOfOpponents();

    // Moves on before the next hand is reset, because ResetHand derives the first bidder from the
    // dealer. After a finished game ResetMatch sets the dealer to seat 1 again.
    gDealer = NextSeat(gDealer);

    if (GameOver) {
        FinishGame(GameWon != 0, GameWinner);
        HandStep = kPlayStepGameOver;
    } else if (!IsNetworkGame()) {
        gTrickNumber = 0;
        helpers.ClearTutorCard();
        NextSoloDeal();
    } else {
        gTrickNumber = 0;
        helpers.ClearTutorCard();
        ResetHand();
        // StepGame has no case for this phase, so no hand step runs until the phase is changed
        // elsewhere.
        gGamePhase = kPhaseNetBetweenHands;
        HandStep = 0;
        SetNetPlayerReady(gLocalNetPlayer, 0);
        if (network_ != nullptr) network_->ReportReadyForNextHand();
    }
    return true;
}

// ResetMatch must come first: it forgets the status text by way of ResetHand, so the message below
// has to be shown after it. The phase is set afterwards and decides what StepGame will do.
void HandEngine::EnterIdlePhase(std::uint8_t phase) {
    ResetMatch();
    TfrmLocation& table = FormOf(frmLocation);
    table.EraseTrickPiles();
    gGamePhase = phase;
    HandStep = 0;
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    helpers.StopSequence();
    helpers.ClearTimers();

    if (!IsNetworkGame()) {
        double percent = 0.0;
        if (gSoloPlayed != 0) {
            // FinishGame has already counted the game just played, so 3 wins in 8 games show as
            // 37.5%. The test above avoids dividing by zero.
            percent = static_cast<double>(gSoloWon) * 100.0 / gSoloPlayed;
        } else if (gSoloWon != 0) {
            percent = 100.0;
        }
        char text[kPromptTextLimit + 1];
        std::snprintf(text, sizeof text,
                      "Won %lld, Lost %lld (%3.1f%%).  Click to start a new game.",
                      static_cast<long long>(gSoloWon), static_cast<long long>(gSoloLost), percent);
        table.ShowStatusText(text);
    } else if (IsNetworkHost()) {
        table.ShowStatusText("Select Restart Game from the Network menu to begin a new game.");
    } else {
        table.ShowStatusText("Waiting for the host to start a new game...");
    }
    table.ComposeTable();
}

// True only when no sequence is running and the step is 0, the start value after a reset, or the
// wait at the end of a game.
bool HandEngine::IsIdleStep() {
    return FormOf(frmGameHelpers).IsFinished() && (HandStep == 0 || HandStep == kPlayStepGameOver);
}

void HandEngine::ClearExpressionsOfOpponents() {
    TfrmPlayers& players = FormOf(frmPlayers);
    for (Seat seat = 2; seat <= 4; ++seat) {
        // Only seats that show an expression are changed, so repeated calls from ResultPause do
        // nothing once the faces are clear.
        if (players.ExpressionOf(seat) != kExpressionNone)
            players.SetExpression(seat, kExpressionNone);
    }
}

}  // namespace pallow
