#pragma once
// Recording fakes behind the form pointers, so the hand engine runs without a window. Each fake
// keeps what was asked of it; sequences end at the next StepSequence, except the game over, which
// waits for a click as the real sequencer does.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/HandEngine.h"
#include "engine/NullForms.h"

namespace pallow::test {

// The layout the fakes answer with (the program's default panel rectangles).
Rect OwnCardRect(int slot);
Rect BidButtonRect(int bid);
Rect SuitButtonRect(int suit);
constexpr Rect kBidPanelRect{250, 231, 361, 333};
constexpr Rect kTrumpPanelRect{259, 224, 349, 314};
constexpr Rect kAmbientRect{10, 10, 40, 40};
// A point of the table that no element takes.
constexpr int kEmptyX = 600;
constexpr int kEmptyY = 20;

class FakeGameHelpers : public NullGameHelpers {
  public:
    enum class Sequence { kNone, kSpeech, kGesture, kDealReveal, kScoreChange, kGameOver };

    bool HandleClick(const TableInput& input) override;
    bool IsFinished() override;
    bool IsBusy() override;
    void StopSequence() override;
    void StartDealReveal(const Hand& hand, bool withDealSound) override;
    void StartScoreChange(const ScoreArray& oldScores, const ScoreArray& newScores) override;
    void StartSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) override;
    void StartGestureSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) override;
    void StartGameOver(bool localSideWon, Seat winner) override;
    void ShowStatus(const std::string& text) override;
    void PlaySoundEffect(std::int16_t waveId) override;
    void PlayMainChannelSound(std::int16_t waveId) override;
    void ShowPreviousTrick(const Trick& trick) override;

    // One step of the running sequence: everything but the game over ends here.
    void StepSequence();

    Sequence sequence = Sequence::kNone;
    bool previousTrickShown = false;
    Trick previousTrick{};
    std::string status;
    std::vector<std::int16_t> sounds;
    std::vector<std::int16_t> phrases;  // every phrase started, in order
    int gameOvers = 0;
    bool lastGameOverWon = false;
    Seat lastGameOverWinner = 0;
    int scoreChanges = 0;
};

class FakeLocation : public NullLocation {
  public:
    void ShowStatusText(const std::string& text) override { status = text; }
    void EraseStatusText() override { status.clear(); }
    void ForgetStatusText() override { status.clear(); }
    Rect GetAmbientRect() override { return kAmbientRect; }
    Rect GetOwnCardRect(int slot) override { return OwnCardRect(slot); }
    void ShowOwnCard(Card card, int slot) override;
    void RemoveOwnCard(int slot) override;
    void SetOwnCardsShown(bool shown) override { ownShown.fill(shown); }
    void HighlightOwnCard(int slot) override { highlighted = slot; }
    void UnhighlightOwnCard(int) override { highlighted = -1; }
    void ShowTrickCard(Seat position, Card card) override;
    void ClearTrickSlots() override { trickSlots.fill(kNoCard); }
    void ComposeTable() override { ++compositions; }

    std::string status;
    std::array<bool, 6> ownShown{};
    std::array<Card, 5> trickSlots{kNoCard, kNoCard, kNoCard, kNoCard, kNoCard};
    int highlighted = -1;
    int compositions = 0;
};

class FakeMorwickLocation : public NullMorwickLocation {
  public:
    bool IsBidPanelShown() override { return bidPanelShown; }
    void ShowBidPanel() override { bidPanelShown = true; }
    void HideBidPanel() override {
        bidPanelShown = false;
        litBid = -1;
    }
    Rect GetBidPanelRect() override { return kBidPanelRect; }
    Rect GetBidButtonRect(int bid) override { return BidButtonRect(bid); }
    void HighlightBidButton(int bid) override {
        if (bidPanelShown) litBid = bid;
    }
    void UnhighlightBidButton() override { litBid = -1; }
    void ShowTrumpPanel() override { trumpPanelShown = true; }
    void HideTrumpPanel() override { trumpPanelShown = false; }
    Rect GetTrumpPanelRect() override { return kTrumpPanelRect; }
    Rect GetSuitButtonRect(int suit) override { return SuitButtonRect(suit); }
    void ForgetBidAndTrumpPanels() override { bidPanelShown = trumpPanelShown = false; }
    void ForgetScorePanel() override { scorePanelShown = false; }
    void UpdateScorePanel(const ScoreArray& scores, bool) override {
        scorePanel = scores;
        scorePanelShown = true;
    }
    void HideScorePanel() override { scorePanelShown = false; }

    bool bidPanelShown = false;
    bool trumpPanelShown = false;
    bool scorePanelShown = false;
    int litBid = -1;
    ScoreArray scorePanel{};
};

class FakePlayers : public NullPlayers {
  public:
    std::string SeatName(Seat seat, int) override {
        return seat == 1 ? "You" : "Seat" + std::to_string(seat);
    }
    std::uint8_t ExpressionOf(Seat seat) override { return expressions[seat % 5]; }
    void SetExpression(Seat seat, std::uint8_t expression) override {
        expressions[seat % 5] = expression;
    }
    void ReactToCard(Seat, const Trick&) override { ++cardReactions; }
    void ReactToTrick(Seat) override { ++trickReactions; }

    std::array<std::uint8_t, 5> expressions{};
    int cardReactions = 0;
    int trickReactions = 0;
};

class FakeStatistics : public NullStatistics {
  public:
    void SetPlayerScore(Seat seat, std::int16_t score) override { scores[seat % 5] = score; }
    void SetTeamScore(int team, std::int16_t score) override {
        scores[static_cast<std::size_t>(team & 1)] = score;
    }
    void SetHighBidder(Seat seat) override { bidder = seat; }
    void SetHighBid(BidValue value) override { bid = value; }
    void AddTeamScoreLine(std::int16_t us, std::int16_t them) override;
    void AddPlayerScoreLine(std::int16_t a, std::int16_t b, std::int16_t c,
                            std::int16_t d) override;
    void AddHandSeparator() override { history.push_back("hand"); }
    void AddGameSeparator() override { history.push_back("game"); }
    void AddModeChangeSeparator() override { history.push_back("mode"); }
    void ClearHistory() override { history.clear(); }
    bool IsHistoryEmpty() override { return history.empty(); }

    ScoreArray scores{};
    Seat bidder = 0;
    BidValue bid = kBidNotYet;
    std::vector<std::string> history;
};

class FakeMessageBoxes : public NullMessageBoxes {
  public:
    void ShowMessage(const std::string& text) override;

    std::vector<std::string> shown;
    // Runs while the box is open, as the window's own event loop would run timer ticks.
    std::function<void()> whileOpen;
};

// Installs a fresh set of fakes behind the pointers and resets the globals; undone on destruction.
class EngineFixture {
  public:
    EngineFixture();
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    // Moves the fake clock far enough that every pacing wait passes at its next poll.
    void JumpClock();
    // Sequence step, clock jump, then one game step with the input.
    bool Step(const TableInput& input = TableInput::None());
    // Steps with no input until the predicate holds (at most `limit` steps); true when it held.
    bool StepUntil(const std::function<bool()>& done, int limit = 2000);

    FakeGameHelpers helpers;
    FakeLocation location;
    FakeMorwickLocation panels;
    FakePlayers players;
    FakeStatistics pad;
    FakeMessageBoxes boxes;
    HandEngine engine;
};

// A press and release at the centre of a rectangle.
int CentreX(const Rect& rect);
int CentreY(const Rect& rect);

}  // namespace pallow::test
