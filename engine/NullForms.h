/*
 * Declares one do-nothing class for each of six interfaces the engine talks to: sequences, table,
 * panels, players, score pad and message boxes. The classes have no data members and do not refer
 * to each other, so one can be replaced by a recording or working form while the rest stay silent.
 * Each method is marked override, so the compiler rejects a signature that no longer matches its
 * interface.
 */
#pragma once
// Forms that do nothing, for a table nobody sees: the headless simulator's forms and the tests'
// recording fakes derive from them and override only what they keep. Every query answers as an
// empty table would: no sequence runs, no panel is shown, rectangles are empty, names are blank.

#include <string>

#include "engine/EngineForms.h"

namespace pallow {

// A derived form that really runs sequences has to override the Start calls together with
// IsFinished, IsBusy and StopSequence; otherwise its sequence would be reported as over from the
// start.
class NullGameHelpers : public TfrmGameHelpers {
  public:
    bool HandleClick(const TableInput& input) override;
    bool IsFinished() override;
    bool IsBusy() override;
    void StopSequence() override;
    // The hand comes by reference and is only sure to be valid during the call, so an override
    // that uses it later must keep its own copy. The same goes for the score arrays, tricks and
    // texts below.
    void StartDealReveal(const Hand& hand, bool withDealSound) override;
    void StartScoreChange(const ScoreArray& oldScores, const ScoreArray& newScores) override;
    void StartSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) override;
    void StartGestureSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) override;
    void StartGameOver(bool localSideWon, Seat winner) override;
    void ShowStatus(const std::string& text) override;
    void PlaySoundEffect(std::int16_t waveId) override;
    void PlayMainChannelSound(std::int16_t waveId) override;
    void ShowPreviousTrick(const Trick& trick) override;
    void RestoreSeatPuppets(bool keepPicturePuppets) override;
};

// The table's commands and its rectangles are independent here: an override that draws cards but
// leaves GetOwnCardRect alone still offers no area in which a click could hit one.
class NullLocation : public TfrmLocation {
  public:
    void ShowStatusText(const std::string& text) override;
    void EraseStatusText() override;
    void ForgetStatusText() override;
    void PlayLocationSound(int index) override;
    void ShowAmbientFrame(int frame) override;
    Rect GetAmbientRect() override;
    Rect GetOwnCardRect(int slot) override;
    void ShowOwnCard(Card card, int slot) override;
    void RemoveOwnCard(int slot) override;
    void SetOwnCardsShown(bool shown) override;
    void HighlightOwnCard(int slot) override;
    void UnhighlightOwnCard(int slot) override;
    void ShowTrickCard(Seat position, Card card) override;
    void ClearTrickSlots() override;
    void ShowTrickPiles() override;
    void EraseTrickPiles() override;
    void ComposeTable() override;
};

// To take a bid by pointer, a derived form needs the panel's shown state and both its rectangles;
// the trump panel has no such state query, only rectangles.
class NullMorwickLocation : public TfrmMorwickLocation {
  public:
    bool IsBidPanelShown() override;
    void ShowBidPanel() override;
    void HideBidPanel() override;
    Rect GetBidPanelRect() override;
    Rect GetBidButtonRect(int bid) override;
    void HighlightBidButton(int bid) override;
    void UnhighlightBidButton() override;
    void ShowTrumpPanel() override;
    void HideTrumpPanel() override;
    Rect GetTrumpPanelRect() override;
    Rect GetSuitButtonRect(int suit) override;
    void ForgetBidAndTrumpPanels() override;
    void ForgetScorePanel() override;
    void RefreshContractPanel() override;
    void SetShowContractPoints(bool show) override;
    void UpdateScorePanel(const ScoreArray& scores, bool partners) override;
    void HideScorePanel() override;
};

class NullPlayers : public TfrmPlayers {
  public:
    // The name is returned by value, so an override may build it on the spot without keeping a
    // buffer alive.
    std::string SeatName(Seat seat, int mode) override;
    std::uint8_t ExpressionOf(Seat seat) override;
    void SetExpression(Seat seat, std::uint8_t expression) override;
    void ScheduleBlink(Seat seat) override;
    void ReactToCard(Seat seat, const Trick& trick) override;
    void ReactToTrick(Seat winner) override;
};

// The setters and the history are separate calls: a recording form that wants the whole pad must
// override the current scores as well as the added lines and separators.
class NullStatistics : public TfrmStatistics {
  public:
    void RefreshScorePad() override;
    void SetPlayerScore(Seat seat, std::int16_t score) override;
    void SetTeamScore(int team, std::int16_t score) override;
    void SetGamePoints(Seat seat, std::int16_t points) override;
    void SetHighBidder(Seat seat) override;
    void SetHighBid(BidValue bid) override;
    void SetPointsOfBidder(int points, int finalPoints) override;
    void SetHighPoint(int holder, bool flag) override;
    void SetLowPoint(int holder, bool flag) override;
    void SetJackPoint(int holder, bool flag) override;
    void SetGamePoint(int holder, bool flag) override;
    void SetSmudgePoint(int holder, bool flag) override;
    void SetShowPointsTaken(bool show) override;
    bool GetShowPointsTaken() override;  // as a fresh score pad: shown
    void SetShowGamePointsTaken(bool show) override;
    // Partners get a line of two totals here, an individual game one of four below; a form that
    // keeps the history has to take both.
    void AddTeamScoreLine(std::int16_t us, std::int16_t them) override;
    void AddPlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                            std::int16_t seat4) override;
    void AddHandSeparator() override;
    void AddGameSeparator() override;
    void AddModeChangeSeparator() override;
    void ClearHistory() override;
    bool IsHistoryEmpty() override;
};

class NullMessageBoxes : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override;
};

}  // namespace pallow
