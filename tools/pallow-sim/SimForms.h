/*
 * Overrides the parts of the null forms that answer the hand engine, so a game can run without a
 * window. The Start calls of the helpers set flags, which IsBusy and IsFinished report until a
 * step, a click or a stop clears them. The panels remember whether they are shown, and the fixed
 * rectangles let a scripted press be aimed at a card.
 */
#pragma once
// Headless forms for the simulator: they keep what the hand engine asks of them (panel state, the
// shown own cards, the status line) and draw nothing. Sequences end at the next StepSequence; the
// game over waits for a click, as on the table.

#include <string>

#include "engine/NullForms.h"

namespace pallow::sim {

// The layout the headless table answers with.
Rect OwnCardRect(int slot);
// This point lies outside all the rectangles the forms below answer with: y 20 is above the cards
// and panels, and x 600 is right of the ambient area. A press here therefore picks nothing.
constexpr int kEmptyX = 600;
constexpr int kEmptyY = 20;

class SimGameHelpers : public NullGameHelpers {
  public:
    bool HandleClick(const TableInput& input) override;
    // A game over counts as finished although running_ stays set, so IsFinished and IsBusy are
    // both true until it is stopped.
    bool IsFinished() override { return !running_ || gameOver_; }
    bool IsBusy() override { return running_ || previousTrick_; }
    void StopSequence() override;
    void StartDealReveal(const Hand&, bool) override { running_ = true; }
    void StartScoreChange(const ScoreArray&, const ScoreArray&) override { running_ = true; }
    void StartSpeech(Seat, std::int16_t, std::uint8_t) override {
        if (!gameOver_) running_ = true;
    }
    void StartGestureSpeech(Seat, std::int16_t, std::uint8_t) override { running_ = true; }
    void StartGameOver(bool, Seat) override { running_ = gameOver_ = true; }
    void ShowStatus(const std::string& text) override { status = text; }
    void ShowPreviousTrick(const Trick&) override {
        // The stop comes first because it may clear previousTrick_; in the other order the flag
        // would be lost whenever nothing is running.
        StopSequence();
        previousTrick_ = true;
    }

    void StepSequence();

    std::string status;

  private:
    bool running_ = false;
    bool gameOver_ = false;
    // Kept apart from running_, so the trick keeps IsBusy true across steps until a click or a
    // stop.
    bool previousTrick_ = false;
};

class SimLocation : public NullLocation {
  public:
    void ShowStatusText(const std::string& text) override { status = text; }
    void EraseStatusText() override { status.clear(); }
    void ForgetStatusText() override { status.clear(); }
    Rect GetAmbientRect() override { return {10, 10, 40, 40}; }
    Rect GetOwnCardRect(int slot) override { return OwnCardRect(slot); }

    std::string status;
};

class SimMorwickLocation : public NullMorwickLocation {
  public:
    bool IsBidPanelShown() override { return bidPanelShown; }
    void ShowBidPanel() override { bidPanelShown = true; }
    void HideBidPanel() override { bidPanelShown = false; }
    Rect GetBidPanelRect() override { return {250, 231, 361, 333}; }
    // Buttons are 5 wide and 10 apart, so they don't overlap: bid 4 spans x 300 to 305, inside the
    // panel's 250 to 361.
    Rect GetBidButtonRect(int bid) override { return {260 + 10 * bid, 240, 265 + 10 * bid, 250}; }
    void ShowTrumpPanel() override { trumpPanelShown = true; }
    void HideTrumpPanel() override { trumpPanelShown = false; }
    Rect GetTrumpPanelRect() override { return {259, 224, 349, 314}; }
    Rect GetSuitButtonRect(int suit) override {
        return {270 + 20 * suit, 230, 285 + 20 * suit, 250};
    }
    void ForgetBidAndTrumpPanels() override { bidPanelShown = trumpPanelShown = false; }

    bool bidPanelShown = false;
    bool trumpPanelShown = false;
};

class SimPlayers : public NullPlayers {
  public:
    std::string SeatName(Seat seat, int) override {
        return seat == 1 ? "You" : "Seat " + std::to_string(seat);
    }
    // Seats 1 to 4 keep their own entry; a 5 wraps to entry 0 instead of reading past the array.
    std::uint8_t ExpressionOf(Seat seat) override { return expressions_[seat % 5]; }
    void SetExpression(Seat seat, std::uint8_t expression) override {
        expressions_[seat % 5] = expression;
    }

  private:
    std::uint8_t expressions_[5] = {};
};

// Counts the lines instead of storing them, which is enough to answer IsHistoryEmpty; separators
// count too.
class SimStatistics : public NullStatistics {
  public:
    void AddTeamScoreLine(std::int16_t, std::int16_t) override { ++lines_; }
    void AddPlayerScoreLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override {
        ++lines_;
    }
    void AddHandSeparator() override { ++lines_; }
    void AddGameSeparator() override { ++lines_; }
    void AddModeChangeSeparator() override { ++lines_; }
    void ClearHistory() override { lines_ = 0; }
    bool IsHistoryEmpty() override { return lines_ == 0; }
    void SetShowPointsTaken(bool show) override { showPointsTaken_ = show; }
    bool GetShowPointsTaken() override { return showPointsTaken_; }

  private:
    long lines_ = 0;
    bool showPointsTaken_ = true;
};

class SimMessageBoxes : public NullMessageBoxes {
  public:
    void ShowMessage(const std::string& text) override {
        last = text;
        ++count;
    }

    std::string last;
    int count = 0;
};

}  // namespace pallow::sim
