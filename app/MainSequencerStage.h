#pragma once
// What the animation sequencer moves, as the program has it: the location's table, the overlay
// panels, the sound effects, the information bubble and the main window's button state.

#include "table/gamehelpers.h"

namespace pallow {

class LocationForm;

// What the stage asks of the main window.
class StageWindow {
  public:
    virtual ~StageWindow() = default;
    virtual void ComposeTable() = 0;
    // The left button as the window last saw it.
    virtual bool PrimaryButtonDown() const = 0;
    // Sleeps, then lets the window note button changes; no click, key or menu reaches the game.
    virtual void SleepBlocking(int milliseconds) = 0;
};

class MainSequencerStage final : public SequencerStage {
  public:
    MainSequencerStage(StageWindow& main, LocationForm& location) : main_(main), location_(location) {}

    void ShowStatusText(const std::string& text) override;
    void EraseStatusText() override;
    void ShowOwnCard(Card card, int slot) override;
    void RemoveOwnCard(int slot) override;
    void ComposeTable() override;
    void ShowTrickCard(Seat position, Card card) override;
    void ClearTrickSlot(Seat position) override;
    void UpdateScorePanel(const ScoreArray& scores, bool partners) override;
    void HideScorePanel() override;
    void ShowGameOverBanner(std::int16_t bitmapId) override;

    void PlaySoundEffect(std::int16_t waveId) override;
    void PlayMainChannelSound(std::int16_t waveId) override;
    bool IsSoundChannelPlaying(int channel) override;
    void StopSoundChannel(int channel) override;

    void ShowInfoBubble(const std::string& text, int x, int y) override;
    void HideInfoBubble() override;
    bool IsPrimaryButtonDown() override;
    void Sleep(int milliseconds) override;

  private:
    StageWindow& main_;
    LocationForm& location_;
};

}  // namespace pallow
