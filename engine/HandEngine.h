#pragma once
// The hand engine: runs a game of Pallow from the deal to the game end, one small non-blocking step
// at a time. The main window owns one engine and calls StepGame on every 50 ms tick and for every
// table click or key (each input is handed to exactly one step). The engine works on the game-state
// globals and reaches the table only through the form pointers of EngineForms.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineForms.h"
#include "engine/TableInput.h"
#include "rules/Cards.h"
#include "rules/GameState.h"

namespace pallow {

class NetworkHandSteps;

// Steps within a phase (HandEngine::HandStep).
constexpr std::int16_t kBidStepGetBid = 0;
constexpr std::int16_t kBidStepAdvance = 1;
constexpr std::int16_t kTrumpStepChoose = 0;
constexpr std::int16_t kTrumpStepAnnounced = 1;
constexpr std::int16_t kPlayStepChooseCard = 0;
constexpr std::int16_t kPlayStepPlaceCard = 1;
constexpr std::int16_t kPlayStepTrickPause = 2;
constexpr std::int16_t kPlayStepTrickWon = 3;
constexpr std::int16_t kPlayStepResultPause = 4;
constexpr std::int16_t kPlayStepScoreTally = 5;
constexpr std::int16_t kPlayStepEndHand = 6;
constexpr std::int16_t kPlayStepGameOver = 7;

// Result of a solo hand worth a message.
using HandResult = std::uint8_t;
constexpr HandResult kResultWeWereSet = 23;
constexpr HandResult kResultWeMadeFour = 24;
constexpr HandResult kResultTheyWereSet = 25;
constexpr HandResult kResultTheyMadeFour = 26;
constexpr HandResult kResultNone = 27;

constexpr std::uint8_t kNoActingSeat = 255;
constexpr std::size_t kPromptTextLimit = 255;  // prompts keep at most 255 characters

// One completed trick of a solo hand, kept so that it can be undone.
struct UndoEntry {
    Trick trick{};
    Seat leader = 0;
    std::int16_t trickNumber = 0;
    std::int16_t localSlot = 0;               // hand slot seat 1 played from
    std::array<std::int16_t, 5> tricksWon{};  // before the trick's winner was counted
};
constexpr int kUndoEntries = 7;  // the bidding mark and six tricks

// The game-end decision of one scored hand.
struct GameEndDecision {
    bool over = false;
    bool won = false;  // the local side won (when over)
    Seat winner = 0;   // the winning seat of an individual game; 0 with partners
};

// Decides the game end from the totals after the hand and the hand's results (both laid out like
// gScores), the declarer and its bid, under gRules.
GameEndDecision DecideGameEnd(const ScoreArray& totals, const ScoreArray& handScores, Seat declarer,
                              BidValue declarerBid);

// The local player's rating after a rated network game against opponents averaging
// `opponentAverage`: a win gains 1..32 points, a loss costs 1..32, and no rating falls below 100.
std::int32_t RatingAfterGame(std::int32_t rating, std::int32_t opponentAverage, bool won);

class HandEngine {
  public:
    HandEngine();

    // The network game's steps, used while gGameMode is the network mode (null: none).
    void SetNetworkSteps(NetworkHandSteps* steps) { network_ = steps; }

    // --- State machine ---
    // One step of the game; true when it used the input. The timer passes TableInput::None().
    bool StepGame(const TableInput& input);
    bool StepDeal();
    bool StepBidding(const TableInput& input);
    bool StepTrump(const TableInput& input);
    bool StepTrickPlay(const TableInput& input);

    // A new solo game (the main window collapses its chat area first).
    void StartSoloGame();
    // A network game starts or starts over: the match from 0, the score pad's opening line and a
    // fresh hand at step 0 (the window shows its chat first).
    void StartNetworkGame();
    void ResetNetworkHand();
    void ResetMatch();
    void ResetHand();
    void NextSoloDeal();
    void DealSoloHand();
    void CopyHandsAsDealt(const Hand (&hands)[5]);
    bool EndHand();
    // Ends the game and waits in kPhaseIdle (0) or kPhaseGameOver (255).
    void EnterIdlePhase(std::uint8_t phase);
    // The sequencer has finished and the step is 0 or 7: a received game event may be handled.
    bool IsIdleStep();

    // --- Bidding and trump ---
    BidValue GetBidChoice(Seat seat, const TableInput& input, bool& consumed);
    BidValue GetHumanBid(const TableInput& input, bool& consumed);
    bool EnsureBidPanel();
    void AcceptHumanBid();
    void ShowBidPrompt();
    void RecordSoloBid(Seat seat, BidValue bid);
    void RecordBid(Seat seat, BidValue bid);
    bool NextBidder();
    void CloseSoloBidding();
    Seat FindHighBidder() const;
    Seat GetDeclarer() const;
    std::uint8_t GetTrumpChoice(Seat seat, const TableInput& input, bool& consumed);
    std::uint8_t GetHumanTrump(const TableInput& input, bool& consumed);
    void ShowTrumpPrompt();
    void AnnounceTrump(Seat seat, std::uint8_t suit);
    void SetTrump(std::uint8_t suit);
    bool CloseSoloTrump();

    // --- Trick play, undo and play-for-me ---
    int GetCardChoice(Seat seat, const TableInput& input, bool& consumed);
    int GetClickedOwnCard(const TableInput& input, bool& consumed);
    void ChooseCard(Seat seat, int slot);
    bool PlaceCardSolo(Seat seat);
    void MoveCardToTrick(Seat seat);
    void CompleteTrick();
    bool TrickPause(const TableInput& input);
    bool RecordTrickSolo();
    void RecordTrickWinner(Seat seat);
    void SetTurnPrompt(bool clearPreviousTrickText);
    void ShowTurnStatus();
    void AddUndoMark();
    void PushUndo(const Trick& trick, std::int16_t trickNumber, std::int16_t localSlot,
                  Seat leader);
    void ClearUndo();
    int UndoCount() const { return UndoDepth; }
    void Undo();
    static void ReturnCardToHand(Hand& hand, Card card);
    void StartPlayForMe();
    void StopPlayForMe();
    bool IsPlayingForMe() const;
    // A table click nothing else took: inside the ambient element during solo trick play it
    // starts play-for-me. True when the click lay on the ambient element then.
    bool ClickOnAmbient(const TableInput& input);
    // Game > Show Last Trick: the previous trick until the next click (nothing before trick 1).
    void ShowLastTrick();

    // --- A hand of a network game (engine/NetworkHand.cpp) ---
    // The host deals from the phase before a game or between hands; false (nothing dealt) in any
    // other phase.
    bool HostDealHand();
    // The local hand of a fresh deal is kept, and its reveal begins (host, and joiners' Deal).
    void TakeDealtHand();
    void CloseNetBidding();
    bool CloseNetTrump();
    void SendHandInfoAndPlayBegin();
    bool PlaceCardNet(Seat seat);
    void CompleteTrickNet();
    bool RecordTrickNet();
    // Whose turn it is, on the status line; `clear` drops the previous trick's prefix.
    void SendTurnStatus(bool clear);
    void SetNetTrickWonText(Seat winner);
    // The name of the player in a seat (UTF-8), as the network table has it.
    static std::string NetSeatName(Seat seat);

    // --- Scoring and game end ---
    void ScoreHand();
    HandResult ClassifyHandResult() const;
    bool ShowHandResult();
    bool ResultPause(const TableInput& input);
    void AddHandLines(const ScoreArray& handScores, bool partners);
    void FinishGame(bool won, Seat winner);
    void UpdateRating(bool won);
    void RefreshHandRow();
    void ConvertScores(bool toPartnership);

    // --- Fields ---
    std::int16_t HandStep = 0;
    Hand DealtHand{};
    Hand HandsAsDealt[5]{};
    std::int16_t ChosenSlot = 0;
    std::uint8_t ActingSeat = kNoActingSeat;
    std::int16_t LocalCardSlot = 0;
    std::uint8_t PendingExpression = kExpressionNone;
    ScoreArray OldScores{};
    ScoreArray HandScores{};
    std::uint8_t GameOver = 0;
    std::uint8_t GameWon = 0;
    std::uint8_t GameWinner = 0;
    std::string TurnPrompt;
    std::string TrickWonText;
    // A network game's prefix of the turn status: who won the previous trick.
    std::string NetTrickWonText;
    std::int16_t UndoDepth = 0;
    UndoEntry UndoHistory[kUndoEntries]{};
    std::int16_t SavedGameDelay = 0;

  private:
    // Read inline: every step of a trick asks it.
    bool IsNetworkGame() const { return gGameMode == kNetworkMode; }
    void ShowSmudgeRefusal();
    // A new game on the score pad: the history cleared when wanted, a separator, the opening line.
    void OpenScorePadGame();
    void ClearExpressionsOfOpponents();
    void TakeBackUnfinishedTrick(bool localCardCommitted);
    std::uint16_t ComputerChoiceWait() const;
    // "<the seat's full name><what>", built in statusText_ for the status line.
    const std::string& SeatStatusText(Seat seat, std::string_view what);
    void ShowNetStatus(const std::string& text);

    NetworkHandSteps* network_ = nullptr;
    int trackedBidButton_ = -1;  // bid button pressed and followed until release; -1 none
    bool inModalBox_ = false;    // a message box of the engine is open
    std::string statusText_;     // the status being shown; its buffer serves every step
};

}  // namespace pallow
