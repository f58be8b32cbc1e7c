#pragma once
// The hidden form frmGameHelpers: the animation sequencer that paces the hand engine, and the
// small pacing services around it.
//
// The sequencer runs at most one timed presentation at a time (a puppet speaking, a puppet
// gesturing then speaking, the reveal of the dealt hand, the flashing of changed scores, the
// game-over show). The main window's message hook calls StepSequence once per message; the hand
// engine offers each input to HandleClick and goes on only when IsFinished. Everything the
// sequencer moves (puppets, table, panels, sounds, the info bubble) is reached through the two
// interfaces below, so the timing can be run on a fake clock with recording fakes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineForms.h"
#include "rules/Cards.h"

namespace pallow {

enum SequenceCode : std::uint8_t {
    kSequenceNone = 0,
    kSequenceSpeechLeft = 1,
    kSequenceSpeechAcross = 2,
    kSequenceSpeechRight = 3,
    kSequenceGestureLeft = 4,
    kSequenceGestureAcross = 5,
    kSequenceGestureRight = 6,
    kSequenceDealReveal = 7,
    kSequenceScoreChange = 11,
    kSequenceGameOver = 14,
};

// Frames of the game-over banner in the program's own bitmaps (masks at id + 25).
constexpr std::int16_t kBannerWonFirst = 300;
constexpr std::int16_t kBannerWonLast = 303;
constexpr std::int16_t kBannerLostFirst = 350;
constexpr std::int16_t kBannerLostLast = 352;
constexpr int kBannerMaskOffset = 25;

// A next step time further ahead than this is taken for a clock jump and dropped.
constexpr std::uint64_t kStepTimeLimit = 240;

// Longest a blocking run may keep the thread: 2 minutes of ticks.
constexpr std::uint64_t kBlockingRunLimit = 7200;

// What the sequencer asks of the puppets of seats 2..4 (the puppet animation and voices).
class SequencerPuppets {
  public:
    virtual ~SequencerPuppets() = default;
    // Plays a voice clip of the phrase for the seat: the sound channel, or -1 when none plays.
    virtual int SayPhrase(Seat seat, std::int16_t phrase) = 0;
    // The phrase's text in the seat's speech bubble.
    virtual void SayPhraseText(Seat seat, std::int16_t phrase) = 0;
    virtual void StartTalking(Seat seat) = 0;
    virtual void StopTalking(Seat seat) = 0;
    virtual bool IsTalking(Seat seat) = 0;
    // Mouth and blink timers of a talking seat.
    virtual void AnimateTalking(Seat seat) = 0;
    virtual void SetPose(Seat seat, int pose) = 0;
    virtual void SetMouth(Seat seat, int frame) = 0;
    virtual void SetExpression(Seat seat, std::uint8_t expression) = 0;
    virtual std::uint8_t ExpressionOf(Seat seat) = 0;
    virtual void ShowExpressionFor(Seat seat, std::uint8_t expression, int ticks) = 0;
    // When the seat's chatter deadline has passed it says the phrase (blocking until the clip
    // ends) and the next deadline is drawn from min..max; true when it spoke.
    virtual bool ChatterIfDue(Seat seat, std::int16_t phrase, int min, int max) = 0;
    // When the seat's expression deadline has passed it takes the expression and the next
    // deadline is drawn from min..max; true when it changed.
    virtual bool ChangeExpressionIfDue(Seat seat, std::uint8_t expression, int min, int max) = 0;
    virtual void SetExpressionDeadline(Seat seat, int min, int max) = 0;
    virtual void SetChatterDeadline(Seat seat, int min, int max) = 0;

    // For the player-information bubble.
    virtual Rect InfoHitRect(Seat seat) = 0;
    virtual Rect InfoBubbleAnchor(Seat seat) = 0;  // left and top are the point
    virtual std::string SeatName(Seat seat, int mode) = 0;
    // The seat's chat lines, newest first.
    virtual std::vector<std::string> ChatHistory(Seat seat) = 0;
    // Network game: the seat holds a player, and that player is a computer.
    virtual bool SeatHoldsPlayer(Seat seat) = 0;
    virtual bool IsComputerSeat(Seat seat) = 0;
};

// What the sequencer asks of the table, the panels, the sound player and the info bubble.
class SequencerStage {
  public:
    virtual ~SequencerStage() = default;
    virtual void ShowStatusText(const std::string& text) = 0;
    virtual void EraseStatusText() = 0;
    virtual void ShowOwnCard(Card card, int slot) = 0;
    virtual void RemoveOwnCard(int slot) = 0;
    virtual void ComposeTable() = 0;
    virtual void ShowTrickCard(Seat position, Card card) = 0;
    virtual void ClearTrickSlot(Seat position) = 0;
    virtual void UpdateScorePanel(const ScoreArray& scores, bool partners) = 0;
    virtual void HideScorePanel() = 0;
    // Draws banner frame `bitmapId` over the scene, keeping the piles and the across puppet.
    virtual void ShowGameOverBanner(std::int16_t bitmapId) = 0;

    virtual void PlaySoundEffect(std::int16_t waveId) = 0;
    virtual void PlayMainChannelSound(std::int16_t waveId) = 0;
    virtual bool IsSoundChannelPlaying(int channel) = 0;
    virtual void StopSoundChannel(int channel) = 0;

    virtual void ShowInfoBubble(const std::string& text, int x, int y) = 0;
    virtual void HideInfoBubble() = 0;
    // The primary mouse button (the right one when the buttons are swapped) is held down.
    virtual bool IsPrimaryButtonDown() = 0;
    // Sleeps the thread without dispatching messages.
    virtual void Sleep(int milliseconds) = 0;
};

class GameHelpersForm final : public TfrmGameHelpers {
  public:
    GameHelpersForm(SequencerPuppets& puppets, SequencerStage& stage);

    // --- The hand engine's view --------------------------------------------------------------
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
    void RestoreSeatPuppets(bool keepPicturePuppets) override;

    // --- Running ---------------------------------------------------------------------------
    // One step of the running sequence; nothing when idle.
    void StepSequence();
    // The seat is talking or the game over runs: pointer tracking leaves the puppet alone.
    bool IsPuppetBusy(Seat seat);
    // Blocking forms: start the sequence (no expression) and step it until finished, sleeping
    // between steps; bounded by kBlockingRunLimit ticks. True when it finished in time.
    bool RunSpeech(Seat seat, std::int16_t phrase);
    bool RunGestureSpeech(Seat seat, std::int16_t phrase);
    // Mouth frames 1, 2, 0 with a random wait after each.
    void MouthBurst(Seat seat);
    // Busy wait on the tick clock for n ticks, sleeping between readings; nothing else runs.
    void WaitTicks(std::uint32_t ticks);

    // The player-information bubble for a click at (x, y); returns when the button is up.
    void ShowPlayerInfo(int x, int y);
    // The text ShowPlayerInfo shows for a seat in a network game.
    std::string NetworkInfoText(Seat seat);
    // Bubble sound, the thought bubble at (x, y), then waits (20 ms sleeps, bounded) while the
    // primary button is held, then hides it.
    void ShowInfoBubble(const std::string& text, int x, int y);

    // --- State, read by tests and the pointer tracking -----------------------------------------
    SequenceCode Code() const { return code_; }
    std::int16_t StepCounter() const { return stepCounter_; }
    std::uint64_t NextStepTime() const { return nextStepTime_; }
    bool PreviousTrickShown() const { return previousTrickShown_ != 0; }
    Seat GameOverSpeaker() const { return gameOverSpeaker_; }
    std::int16_t GameOverPhrase(Seat seat) const;
    int SpeechChannel() const { return speechChannel_; }

  private:
    void SetCode(SequenceCode code);
    void StepSpeech();
    void StepGesture();
    void StepDealReveal();
    void StepScoreChange();
    void StepGameOver();
    bool RunUntilFinished();
    static bool IsOpponent(Seat seat) { return seat >= 2 && seat <= 4; }

    SequencerPuppets& puppets_;
    SequencerStage& stage_;

    std::int16_t stepCounter_ = 0;
    std::uint64_t nextStepTime_ = 0;
    Hand revealCards_{};
    ScoreArray oldScores_{};
    ScoreArray newScores_{};
    int speechChannel_ = -1;
    std::uint8_t pendingExpression_ = 0;
    Seat gameOverSpeaker_ = 0;
    std::int16_t bannerFirst_ = 0;
    std::int16_t bannerLast_ = 0;
    std::int16_t bannerDirection_ = 1;
    std::int16_t gesturePhrase_ = -1;
    std::array<std::int16_t, 5> gameOverPhrases_{};
    std::uint8_t localSideWon_ = 0;
    Seat winningSeat_ = 0;
    SequenceCode code_ = kSequenceNone;
    std::uint8_t previousTrickShown_ = 0;
};

}  // namespace pallow
