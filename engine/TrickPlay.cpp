// Trick play: the card of the seat to play, committing and placing it, settling and recording a
// trick, the local player's prompts and Tutor's card, the undo history and play-for-me.

#include <algorithm>
#include <string_view>

#include "common/ResourceIds.h"
#include "engine/HandEngine.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow {

namespace {

// While a suggestion is highlighted, ShowTurnStatus asks for a new one only when timer 1 has run
// this many ticks.
constexpr std::uint32_t kTutorRefreshTicks = 30;
// How long TrickPause lets the opponents keep their faces while it waits for the click.
constexpr std::uint32_t kExpressionResetTicks = 240;

bool IsSlot(int slot) { return slot >= 0 && slot < kHandSize; }

// The limit applies to the whole text, not to the added piece: when the sum is too long its tail
// is cut, even in the middle of a word.
void AppendBounded(std::string& text, std::string_view more) {
    text += more;
    if (text.size() > kPromptTextLimit) text.resize(kPromptTextLimit);
}

// The trick number goes on to 6 once the last trick is booked, so the index is clamped to the
// records rather than trusted.
Trick& CurrentTrick() { return gTricks[std::clamp<int>(gTrickNumber, 0, kTrickRecords - 1)]; }

}  // namespace

// Returns the slot seat wants to play, or -1 when there is no choice yet. Only a press on a card
// or a computer's move sets consumed. A press on a card that may not be played sets it too,
// although the result is -1, so the refused click counts as used.
int HandEngine::GetCardChoice(Seat seat, const TableInput& input, bool& consumed) {
    consumed = false;
    const bool solo = !IsNetworkGame();
    if (seat == 1) {
        if (solo && gDemonstration) {
            FormOf(frmGameHelpers).ShowStatus(" Click to Stop...");
            consumed = true;
            return ComputerPlaySeat1();
        }
        if (solo) ShowTurnStatus();
        const int slot = GetClickedOwnCard(input, consumed);
        if (slot == -1) return -1;
        if (IsLegalPlay(gHands[1], slot)) return slot;
        FormOf(frmGameHelpers).PlaySoundEffect(kSoundRefusal);
        return -1;
    }
    if (!solo) {
        TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
        // A negative delay would turn into a huge unsigned wait, so it is raised to 0 before the
        // cast.
        if (!helpers.TimerExpired(
                0, static_cast<std::uint32_t>(std::max<int>(0, helpers.RandomDelay())))) {
            return -1;
        }
    }
    consumed = true;
    return ComputerPlay(seat);
}

// Finds the pressed card by testing the slots from 0 upwards. Empty slots are passed over, and
// where two rectangles overlap the lower slot with a card wins. Whether the card is legal is left
// to GetCardChoice.
int HandEngine::GetClickedOwnCard(const TableInput& input, bool& consumed) {
    consumed = false;
    if (input.kind != TableInput::kPress) return -1;
    TfrmLocation& table = FormOf(frmLocation);
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (table.GetOwnCardRect(slot).ContainsInclusive(input.x, input.y) &&
            gHands[1][slot] != kNoCard) {
            consumed = true;
            return slot;
        }
    }
    return -1;
}

// Commits a choice without moving the card: it stays in gHands until MoveCardToTrick, and Undo
// relies on that when it comes between the two. For seat 1 the card only leaves the screen here,
// and its slot is kept in LocalCardSlot for the undo entry of the trick.
void HandEngine::ChooseCard(Seat seat, int slot) {
    if (!IsValidSeat(seat) || !IsSlot(slot)) return;
    ChosenSlot = static_cast<std::int16_t>(slot);
    ActingSeat = seat;
    if (seat == 1) {
        FormOf(frmLocation).RemoveOwnCard(slot);
        FormOf(frmGameHelpers).ClearTutorCard();
        LocalCardSlot = static_cast<std::int16_t>(slot);
    } else if (!IsNetworkGame() || IsComputerSeat(seat)) {
        // This is a copy with the chosen card added, so the players can react to it while the real
        // trick still lacks it.
        Trick trick = CurrentTrick();
        trick[seat] = gHands[seat][slot];
        FormOf(frmPlayers).ReactToCard(seat, trick);
    }
    HandStep = kPlayStepPlaceCard;
}

// Returns false, with nothing changed, while the delay of a computer's card is still running. A
// card the local player chose is placed without a wait. Afterwards the hand goes on to the next
// choice, or to CompleteTrick when the card was the last of the trick.
bool HandEngine::PlaceCardSolo(Seat seat) {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (gDemonstration || seat != 1) {
        const auto wait = static_cast<std::uint32_t>(std::max<int>(0, helpers.RandomDelay()));
        if (!helpers.TimerExpired(0, wait)) return false;
    }
    MoveCardToTrick(seat);
    if (seat == 1 && !gDemonstration) {
        FormOf(frmLocation).EraseStatusText();
        // A Tutor asked for one card only switches itself off as soon as that card is placed.
        if (gTutorOnce) {
            gTutorOnce = 0;
            gTutor = 0;
        }
    }
    if (IsTrickComplete(CurrentTrick())) {
        CompleteTrick();
    } else {
        HandStep = kPlayStepChooseCard;
    }
    return true;
}

// Carries out what ChooseCard committed. The turn passes on only when a card really moved: a bad
// seat, a bad slot or an empty slot returns before anything changes.
void HandEngine::MoveCardToTrick(Seat seat) {
    if (!IsValidSeat(seat) || !IsSlot(ChosenSlot)) return;
    const Card card = gHands[seat][ChosenSlot];
    if (card == kNoCard) return;
    CurrentTrick()[seat] = card;
    gHands[seat][ChosenSlot] = kNoCard;  // hands are not re-sorted: slots keep their places
    if (gTrump == kTrumpNone) {
        gTrump = static_cast<std::uint8_t>(CardSuit(card));  // the first card led names trump
        FormOf(frmMorwickLocation).RefreshContractPanel();
    }
    TfrmLocation& table = FormOf(frmLocation);
    if (seat == 1) table.RemoveOwnCard(ChosenSlot);
    table.ShowTrickCard(seat, card);
    FormOf(frmGameHelpers).PlayMainChannelSound(kSoundCard);
    gSeatToPlay = NextSeat(gSeatToPlay);
}

void HandEngine::CompleteTrick() {
    const Trick& trick = CurrentTrick();
    // The undo entry must be made first: it holds the card memory before RememberTrick adds this
    // trick, and the trick counts before RecordTrickWinner raises them.
    PushUndo(trick, gTrickNumber, LocalCardSlot, gLeader);
    const Seat winner = TrickWinner(trick, gLeader);
    RememberTrick(trick, gLeader);
    if (gTrickNumber != 5) FormOf(frmPlayers).ReactToTrick(winner);
    // Without the pause, or in a demonstration, the step moves straight on to the recording;
    // otherwise TrickPause holds it until a press.
    if (!gWaitForClickAfterTrick || gDemonstration) {
        HandStep = kPlayStepTrickWon;
        return;
    }
    FormOf(frmLocation).EraseStatusText();
    FormOf(frmGameHelpers)
        .ShowStatus(SeatStatusText(winner, "  won the trick.   Click anywhere to continue."));
    HandStep = kPlayStepTrickPause;
}

// Any press, wherever it falls, ends the pause. Timer 0 is cleared because the card delays and the
// wait in RecordTrickSolo use the same timer.
bool HandEngine::TrickPause(const TableInput& input) {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (input.kind == TableInput::kPress) {
        HandStep = kPlayStepTrickWon;
        FormOf(frmLocation).EraseStatusText();
        helpers.ClearTimer(0);
        return true;
    }
    if (helpers.TimerExpired(0, kExpressionResetTicks)) ClearExpressionsOfOpponents();
    return false;
}

bool HandEngine::RecordTrickSolo() {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (!gDemonstration && !gWaitForClickAfterTrick) {
        // The wait grows with the game delay: a delay of 3 gives 10 * 3 + 30 = 60 ticks, and 0 or
        // a negative delay gives 30.
        const auto wait = static_cast<std::uint32_t>(10 * std::max<int>(0, gGameDelay) + 30);
        if (!helpers.TimerExpired(0, wait)) return false;
    }
    // The winner is worked out again from the trick, which is possible only before
    // RecordTrickWinner changes gLeader and gTrickNumber.
    const Seat winner = TrickWinner(CurrentTrick(), gLeader);
    TrickWonText.clear();
    AppendBounded(TrickWonText, FormOf(frmPlayers).SeatName(winner, kSeatNameFull));
    AppendBounded(TrickWonText, " won the previous trick. ");
    if (gTutor) {
        TurnPrompt = " May I suggest:";
    } else {
        TurnPrompt = winner == 1 ? " Your lead..." : " Your turn...";
    }
    FormOf(frmLocation).EraseStatusText();
    ClearExpressionsOfOpponents();
    if (gTutor) helpers.ClearTutorCard();
    // gTrickNumber still names the trick just won, counted from 0. With 4 the fifth trick is over,
    // so play-for-me stops and leaves the last card to the local player.
    if (gDemonstration && gPlayForMe && gTrickNumber >= 4) StopPlayForMe();
    RecordTrickWinner(winner);
    return true;
}

// Books the current trick for its winner, who also leads the next one. Numbers outside 0 to 5 are
// ignored, so nothing is booked beyond the sixth trick.
void HandEngine::RecordTrickWinner(Seat seat) {
    if (!IsValidSeat(seat) || gTrickNumber < 0 || gTrickNumber > 5) return;
    gLeader = gSeatToPlay = seat;
    ++gTricksWon[seat];
    gTrickWinners[gTrickNumber] = seat;
    RefreshHandRow();
    FormOf(frmMorwickLocation).RefreshContractPanel();
    // Must be read before the number is raised, since the table is cleared or kept according to
    // the trick just booked.
    const bool lastTrick = gTrickNumber == 5;
    ++gTrickNumber;
    TfrmLocation& table = FormOf(frmLocation);
    if (!lastTrick) table.ClearTrickSlots();  // the sixth trick stays on view for the scoring
    table.ShowTrickPiles();
    FormOf(frmStatistics).RefreshScorePad();
}

// The lead takes precedence over the Tutor's wording here: when seat 1 leads, the prompt is the
// same with or without Tutor.
void HandEngine::SetTurnPrompt(bool clearPreviousTrickText) {
    if (clearPreviousTrickText) TrickWonText.clear();
    if (gLeader == 1) {
        TurnPrompt = " Your lead...";
    } else if (gTutor && !IsNetworkGame()) {
        TurnPrompt = " May I suggest:";
    } else {
        TurnPrompt = " Your turn...";
    }
}

// The result refers to a shared buffer that the next call, or ShowTurnStatus, overwrites, so it
// must be used at once or copied.
const std::string& HandEngine::SeatStatusText(Seat seat, std::string_view what) {
    statusText_.clear();
    statusText_ += FormOf(frmPlayers).SeatName(seat, kSeatNameFull);
    statusText_ += what;
    return statusText_;
}

void HandEngine::ShowTurnStatus() {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    statusText_ = TrickWonText;
    AppendBounded(statusText_, TurnPrompt);
    helpers.ShowStatus(statusText_);
    if (!gTutor) return;
    // With no card highlighted the suggestion is worked out at once; after that the timer limits
    // how often ComputerPlaySeat1 runs.
    if (gTutorCard != -1 && !helpers.TimerExpired(1, kTutorRefreshTicks)) return;
    const int suggestion = ComputerPlaySeat1();
    // An unchanged suggestion leaves the highlight alone, so it is not cleared and drawn again on
    // each refresh.
    if (suggestion == gTutorCard) return;
    helpers.ClearTutorCard();
    if (IsSlot(suggestion)) {
        gTutorCard = static_cast<std::int16_t>(suggestion);
        FormOf(frmLocation).HighlightOwnCard(suggestion);
    }
}

// Starts a new history whose entry 0 stands for the bidding. PushUndo refuses to work until this
// mark exists, because it needs a depth of at least 1. After two complete tricks the depth is 3:
// the mark and one entry for each trick.
void HandEngine::AddUndoMark() {
    if (IsNetworkGame()) return;
    UndoHistory[0] = UndoEntry{};
    UndoDepth = 1;
}

void HandEngine::PushUndo(const Trick& trick, std::int16_t trickNumber, std::int16_t localSlot,
                          Seat leader) {
    // Network hands keep no history, and a full history (which a hand never reaches) takes no more.
    if (IsNetworkGame() || UndoDepth < 1 || UndoDepth >= kUndoEntries) return;
    // If the card memory cannot be saved, no entry is added either: Undo pops one saved memory for
    // each trick entry, so the two stacks must grow together.
    if (!PushCardMemory()) return;
    UndoEntry& entry = UndoHistory[UndoDepth];
    entry.trick = trick;
    entry.leader = leader;
    entry.trickNumber = trickNumber;
    entry.localSlot = localSlot;
    entry.tricksWon = {};
    for (int seat = 1; seat <= 4; ++seat)
        entry.tricksWon[static_cast<std::size_t>(seat)] = gTricksWon[seat];
    ++UndoDepth;
}

void HandEngine::ClearUndo() { UndoDepth = 0; }

// Empties the trick under way and gives its cards back. Seat 1 gets its card in the slot it came
// from, so the row on screen keeps its order; the other hands are filled through ReturnCardToHand,
// which sorts them.
void HandEngine::TakeBackUnfinishedTrick(bool localCardCommitted) {
    Trick& trick = CurrentTrick();
    TfrmLocation& table = FormOf(frmLocation);
    if (trick[1] != kNoCard) {
        if (IsSlot(LocalCardSlot) && gHands[1][LocalCardSlot] == kNoCard) {
            gHands[1][LocalCardSlot] = trick[1];
            table.ShowOwnCard(trick[1], LocalCardSlot);
        }
    } else if (localCardCommitted && IsSlot(ChosenSlot) && gHands[1][ChosenSlot] != kNoCard) {
        // Committed but not yet moved: the card never left the hand; its slot is shown again.
        table.ShowOwnCard(gHands[1][ChosenSlot], ChosenSlot);
    }
    for (Seat seat = 2; seat <= 4; ++seat) ReturnCardToHand(gHands[seat], trick[seat]);
    ClearTrick(trick);
}

// Goes back to seat 1's turn in the latest complete trick, or to the bidding when only the mark is
// left. Cards of a trick begun since then are returned first, then the entry is put back.
void HandEngine::Undo() {
    if (UndoDepth <= 0) return;
    // Has to be worked out before HandStep is reset below.
    const bool localCardCommitted =
        gGamePhase == kPhasePlay && HandStep == kPlayStepPlaceCard && ActingSeat == 1;
    const UndoEntry entry = UndoHistory[--UndoDepth];
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    helpers.StopSequence();
    helpers.ClearTimer(0);
    HandStep = 0;
    TfrmLocation& table = FormOf(frmLocation);

    // An entry with a lower number than gTrickNumber belongs to a trick already booked, so a newer
    // one may have begun: with entry 2 and trick number 3, the cards of trick 3 go back first.
    // Equal numbers mean the complete trick is still waiting to be booked, and the entry itself
    // covers its cards.
    if (UndoDepth == 0 || entry.trickNumber < gTrickNumber)
        TakeBackUnfinishedTrick(localCardCommitted);

    if (UndoDepth == 0) {
        // The bidding mark: back to the bidding with the hands as dealt.
        StopPlayForMe();
        gGamePhase = kPhaseBidding;
        gBidder = NextSeat(gDealer);
        for (int seat = 1; seat <= 4; ++seat) {
            gHands[seat] = HandsAsDealt[seat];
            gBids[seat] = kBidNotYet;
            gTricksWon[seat] = 0;
        }
        for (Trick& trick : gTricks) ClearTrick(trick);
        for (Seat& winner : gTrickWinners) winner = 0;
        gTrickNumber = 0;
        gTrump = kTrumpNone;
        gTrumpNamed = 0;
        trackedBidButton_ = -1;
        ResetCardMemory();
        table.SetOwnCardsShown(true);
        table.EraseStatusText();
        SetTurnPrompt(true);
    } else {
        // Must come before CurrentTrick is called below, so that the entry is restored into its
        // own record.
        if (entry.trickNumber < gTrickNumber) --gTrickNumber;
        PopCardMemory();
        gLeader = entry.leader;
        Trick& trick = CurrentTrick();
        trick = entry.trick;

        const Card localCard = entry.trick[1];
        // The recorded slot is used only while it is empty; otherwise the card goes to any free
        // slot and the whole row is shown again, because sorting may have moved the others.
        if (IsSlot(entry.localSlot) && gHands[1][entry.localSlot] == kNoCard) {
            gHands[1][entry.localSlot] = localCard;
            table.ShowOwnCard(localCard, entry.localSlot);
        } else {
            ReturnCardToHand(gHands[1], localCard);
            table.SetOwnCardsShown(true);
        }
        trick[1] = kNoCard;
        // The seats after seat 1 in playing order take their cards back; those before it keep
        // theirs.
        for (Seat seat = NextSeat(1); seat != entry.leader && seat != 1; seat = NextSeat(seat)) {
            ReturnCardToHand(gHands[seat], entry.trick[seat]);
            trick[seat] = kNoCard;
        }
        // If seat 1's own lead named trump, taking it back takes trump back too. When another seat
        // led, that card stays on the table and so does its trump.
        if (entry.leader == 1 && entry.trickNumber == 0 && !gTrumpNamed) gTrump = kTrumpNone;

        for (int seat = 1; seat <= 4; ++seat)
            gTricksWon[seat] = entry.tricksWon[static_cast<std::size_t>(seat)];
        gSeatToPlay = 1;
        table.EraseStatusText();
        SetTurnPrompt(true);
    }

    RefreshHandRow();
    FormOf(frmStatistics).RefreshScorePad();
    helpers.ClearTutorCard();
    FormOf(frmMorwickLocation).RefreshContractPanel();
    table.ComposeTable();
}

// Puts the card into an empty slot and sorts the hand, so slot numbers noted earlier may no longer
// fit. No card, an invalid card or a full hand changes nothing.
void HandEngine::ReturnCardToHand(Hand& hand, Card card) {
    if (card == kNoCard || !IsValidCard(card)) return;
    const int slot = FindCardSlot(hand, kNoCard);
    if (!IsSlot(slot) || hand[slot] != kNoCard) return;
    hand[slot] = card;
    SortHand(hand);
}

void HandEngine::StartPlayForMe() {
    // A second start is refused while a demonstration runs; it would save the delay of 0 set below
    // over the player's own.
    if (gDemonstration || gGamePhase != kPhasePlay || gTrickNumber >= 5) return;
    FormOf(frmGameHelpers).ShowStatus("Click to Stop...");
    SavedGameDelay = gGameDelay;
    gGameDelay = 0;
    gDemonstration = 1;
    gPlayForMe = 1;
}

void HandEngine::StopPlayForMe() {
    // Only a running play-for-me has a pacing speed to give back.
    if (!gPlayForMe && !gDemonstration) return;
    // A demonstration that was not play-for-me saved no delay, so there is none to restore.
    if (gPlayForMe) gGameDelay = SavedGameDelay;
    gDemonstration = 0;
    gPlayForMe = 0;
}

bool HandEngine::IsPlayingForMe() const { return gDemonstration != 0 && gPlayForMe != 0; }

bool HandEngine::ClickOnAmbient(const TableInput& input) {
    if (input.kind != TableInput::kPress || IsNetworkGame() || gGamePhase != kPhasePlay)
        return false;
    if (!FormOf(frmLocation).GetAmbientRect().ContainsInclusive(input.x, input.y)) return false;
    // The press counts as used even when StartPlayForMe declines, as it does during the last
    // trick.
    StartPlayForMe();
    return true;
}

void HandEngine::ShowLastTrick() {
    // Before the first trick is complete there is no last trick to show.
    if (gGamePhase != kPhasePlay || gTrickNumber < 1 || gTrickNumber > 6) return;
    FormOf(frmLocation).EraseStatusText();
    // The trick number is one ahead of the last complete trick: at 6, after the final trick,
    // record 5 is shown.
    FormOf(frmGameHelpers).ShowPreviousTrick(gTricks[gTrickNumber - 1]);
}

}  // namespace pallow
