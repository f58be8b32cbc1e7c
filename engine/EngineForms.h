#pragma once
// The hidden forms as the hand engine sees them: the sequencer, the table, the overlay panels, the
// puppets and the score pad, each reached through its global pointer. A class here holds exactly
// what the engine calls; the table classes implement them, and tests put recording fakes behind
// the pointers. The engine refuses to run while a pointer it needs is unset.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/Rect.h"
#include "engine/TableInput.h"
#include "rules/Cards.h"

namespace pallow {

// Scores laid out like gScores: with partners [0] and [1] are the teams, otherwise [1..4] the
// seats.
using ScoreArray = std::array<std::int16_t, 5>;
// A score entry the score panel leaves blank.
constexpr std::int16_t kBlankScore = -32768;

// Puppet expressions.
constexpr std::uint8_t kExpressionNone = 0;
constexpr std::uint8_t kExpressionHappy = 1;
constexpr std::uint8_t kExpressionSad = 2;

// Modes of TfrmPlayers::SeatName.
constexpr int kSeatNameFull = 0;
constexpr int kSeatNameShort = 1;
constexpr int kSeatNameBoth = 2;

// The two countdown slots of the sequencer. A slot is either disarmed or holds its expiry tick.
class CountdownTimers {
  public:
    // Arms a disarmed slot to expire `ticks` after now; true (and disarmed again) once now has
    // reached the expiry. A caller polls it with the same count and gets true once, after the wait.
    bool TimerExpired(int slot, std::uint32_t ticks);
    void ClearTimer(int slot);
    void ClearTimers();
    bool IsArmed(int slot) const;

  private:
    std::array<std::optional<std::uint64_t>, 2> expiry_;
};

// The animation sequencer and its pacing services.
class TfrmGameHelpers {
  public:
    virtual ~TfrmGameHelpers() = default;

    // The pending input ends the previous-trick view or the game-over sequence; true when used.
    virtual bool HandleClick(const TableInput& input) = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsBusy() = 0;
    virtual void StopSequence() = 0;

    virtual void StartDealReveal(const Hand& hand, bool withDealSound) = 0;
    virtual void StartScoreChange(const ScoreArray& oldScores, const ScoreArray& newScores) = 0;
    virtual void StartSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) = 0;
    virtual void StartGestureSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) = 0;
    virtual void StartGameOver(bool localSideWon, Seat winner) = 0;

    // Status line, shown only when informational messages are wanted.
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void PlaySoundEffect(std::int16_t waveId) = 0;
    virtual void PlayMainChannelSound(std::int16_t waveId) = 0;
    virtual void ShowPreviousTrick(const Trick& trick) = 0;
    // Seats 2..4 that show another player's picture puppet get an installed puppet again.
    virtual void RestoreSeatPuppets(bool keepPicturePuppets) = 0;

    // Pacing: the countdown slots on the tick clock and the game-speed delay.
    virtual bool TimerExpired(int slot, std::uint32_t ticks) {
        return timers_.TimerExpired(slot, ticks);
    }
    virtual void ClearTimer(int slot) { timers_.ClearTimer(slot); }
    virtual void ClearTimers() { timers_.ClearTimers(); }
    // Ticks scaled by gGameDelay: 4 at speed 0, else r * d + 6 with r drawn from a range by speed.
    virtual std::int16_t RandomDelay();
    // While a game runs and Tutor highlights a hand card, removes the highlight; gTutorCard = -1.
    virtual void ClearTutorCard();

    const CountdownTimers& Timers() const { return timers_; }

  private:
    CountdownTimers timers_;
};

// The table scene: status banner, own hand, trick slots, piles, ambient element, sounds.
class TfrmLocation {
  public:
    virtual ~TfrmLocation() = default;

    virtual void ShowStatusText(const std::string& text) = 0;
    virtual void EraseStatusText() = 0;
    virtual void ForgetStatusText() = 0;  // marks the banner hidden without erasing
    virtual void PlayLocationSound(int index) = 0;
    virtual void ShowAmbientFrame(int frame) = 0;  // 3 = the frame last drawn
    virtual Rect GetAmbientRect() = 0;

    virtual Rect GetOwnCardRect(int slot) = 0;
    virtual void ShowOwnCard(Card card, int slot) = 0;
    virtual void RemoveOwnCard(int slot) = 0;
    virtual void SetOwnCardsShown(bool shown) = 0;
    virtual void HighlightOwnCard(int slot) = 0;
    virtual void UnhighlightOwnCard(int slot) = 0;

    virtual void ShowTrickCard(Seat position, Card card) = 0;
    virtual void ClearTrickSlots() = 0;
    virtual void ShowTrickPiles() = 0;
    virtual void EraseTrickPiles() = 0;

    // Composes and shows the whole table.
    virtual void ComposeTable() = 0;
};

// The overlay panels: bid panel, trump chooser, contract panel, score panel.
class TfrmMorwickLocation {
  public:
    virtual ~TfrmMorwickLocation() = default;

    virtual bool IsBidPanelShown() = 0;
    virtual void ShowBidPanel() = 0;
    virtual void HideBidPanel() = 0;
    virtual Rect GetBidPanelRect() = 0;
    virtual Rect GetBidButtonRect(int bid) = 0;  // 0 pass, 2..5
    virtual void HighlightBidButton(int bid) = 0;
    virtual void UnhighlightBidButton() = 0;

    virtual void ShowTrumpPanel() = 0;
    virtual void HideTrumpPanel() = 0;
    virtual Rect GetTrumpPanelRect() = 0;
    virtual Rect GetSuitButtonRect(int suit) = 0;

    // A new hand or match clears the shown flags without drawing.
    virtual void ForgetBidAndTrumpPanels() = 0;
    virtual void ForgetScorePanel() = 0;

    virtual void RefreshContractPanel() = 0;
    virtual void SetShowContractPoints(bool show) = 0;
    virtual void UpdateScorePanel(const ScoreArray& scores, bool partners) = 0;
    virtual void HideScorePanel() = 0;
};

// The puppet seats 2..4 and their reactions to the play.
class TfrmPlayers {
  public:
    virtual ~TfrmPlayers() = default;

    virtual std::string SeatName(Seat seat, int mode) = 0;
    virtual std::uint8_t ExpressionOf(Seat seat) = 0;
    virtual void SetExpression(Seat seat, std::uint8_t expression) = 0;
    virtual void ScheduleBlink(Seat seat) = 0;
    // A computer seat has committed a card; the trick holds it in the seat's place.
    virtual void ReactToCard(Seat seat, const Trick& trick) = 0;
    // A trick of a solo hand is complete (not after the sixth).
    virtual void ReactToTrick(Seat winner) = 0;
};

// The score pad: values are stored by the setters and shown by RefreshScorePad.
class TfrmStatistics {
  public:
    virtual ~TfrmStatistics() = default;

    virtual void RefreshScorePad() = 0;
    virtual void SetPlayerScore(Seat seat, std::int16_t score) = 0;
    virtual void SetTeamScore(int team, std::int16_t score) = 0;
    virtual void SetGamePoints(Seat seat, std::int16_t points) = 0;
    virtual void SetHighBidder(Seat seat) = 0;  // 0 none
    virtual void SetHighBid(BidValue bid) = 0;
    virtual void SetPointsOfBidder(int points, int finalPoints) = 0;
    // Holder of each point: a team with partners, else a seat; -1 none.
    virtual void SetHighPoint(int holder, bool flag) = 0;
    virtual void SetLowPoint(int holder, bool flag) = 0;
    virtual void SetJackPoint(int holder, bool flag) = 0;
    virtual void SetGamePoint(int holder, bool flag) = 0;
    virtual void SetSmudgePoint(int holder, bool flag) = 0;
    virtual void SetShowPointsTaken(bool show) = 0;
    virtual bool GetShowPointsTaken() = 0;
    virtual void SetShowGamePointsTaken(bool show) = 0;

    virtual void AddTeamScoreLine(std::int16_t us, std::int16_t them) = 0;
    virtual void AddPlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                                    std::int16_t seat4) = 0;
    virtual void AddHandSeparator() = 0;
    virtual void AddGameSeparator() = 0;
    virtual void AddModeChangeSeparator() = 0;
    virtual void ClearHistory() = 0;
    virtual bool IsHistoryEmpty() = 0;
};

// Modal message boxes the engine opens.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // A message with an OK button; returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
};

extern TfrmGameHelpers* frmGameHelpers;
extern TfrmLocation* frmLocation;
extern TfrmMorwickLocation* frmMorwickLocation;
extern TfrmPlayers* frmPlayers;
extern TfrmStatistics* frmStatistics;
extern MessageBoxes* gMessageBoxes;

// The form behind a pointer; a pointer left unset is a wiring fault of the program or the test.
template <class Form>
Form& FormOf(Form* form) {
    if (form == nullptr) throw std::logic_error("hand engine: a form pointer is not set");
    return *form;
}

// True when every pointer above is set.
bool EngineFormsReady();

}  // namespace pallow
