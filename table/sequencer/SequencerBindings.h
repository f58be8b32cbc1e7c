/*
 * Adapts the table's forms to the two interfaces the sequencer drives, one for the puppets and one
 * for the stage. Calls go in one direction, from the sequencer through these classes to the forms,
 * and apart from the stage's hooks and one flag the adapters keep no state of their own. Both hold
 * plain references, so the forms must outlive them. The stage's hooks for resources, button and
 * sleep can be replaced, which lets it run without a display or real delays.
 */
#pragma once
// The sequencer's two interfaces bound to the real forms: the puppets of PlayersForm, and the
// table of LocationForm with the overlay panels (frmMorwickLocation), the sound channels and the
// information bubble frmBubble.

#include <functional>

#include "table/ProgramResources.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {

// Forwards to one PlayersForm, except that SeatHoldsPlayer and IsComputerSeat are answered from
// the network player table.
class PlayersSequencerPuppets final : public SequencerPuppets {
  public:
    explicit PlayersSequencerPuppets(PlayersForm& players) : players_(players) {}
    int SayPhrase(Seat seat, std::int16_t phrase) override;
    void SayPhraseText(Seat seat, std::int16_t phrase) override;
    void StartTalking(Seat seat) override { players_.StartTalking(seat); }
    void StopTalking(Seat seat) override { players_.StopTalking(seat); }
    bool IsTalking(Seat seat) override { return players_.IsTalking(seat); }
    void AnimateTalking(Seat seat) override { players_.AnimateTalking(seat); }
    void SetPose(Seat seat, int pose) override { players_.SetPose(seat, pose); }
    void SetMouth(Seat seat, int frame) override { players_.SetMouth(seat, frame); }
    void SetExpression(Seat seat, std::uint8_t e) override { players_.SetExpression(seat, e); }
    std::uint8_t ExpressionOf(Seat seat) override { return players_.ExpressionOf(seat); }
    void ShowExpressionFor(Seat seat, std::uint8_t e, int ticks) override {
        players_.ShowExpressionFor(seat, e, ticks);
    }
    bool ChatterIfDue(Seat seat, std::int16_t phrase, int min, int max) override {
        return players_.ChatterIfDue(seat, phrase, min, max);
    }
    bool ChangeExpressionIfDue(Seat seat, std::uint8_t e, int min, int max) override {
        return players_.ChangeExpressionIfDue(seat, e, min, max);
    }
    void SetExpressionDeadline(Seat seat, int min, int max) override {
        players_.SetExpressionDeadline(seat, min, max);
    }
    void SetChatterDeadline(Seat seat, int min, int max) override {
        players_.SetChatterDeadline(seat, min, max);
    }
    Rect InfoHitRect(Seat seat) override;
    Rect InfoBubbleAnchor(Seat seat) override;
    std::string SeatName(Seat seat, int mode) override { return players_.SeatName(seat, mode); }
    std::vector<std::string> ChatHistory(Seat seat) override { return players_.ChatHistory(seat); }
    bool SeatHoldsPlayer(Seat seat) override;
    bool IsComputerSeat(Seat seat) override;

  private:
    // Not owned; it must stay alive as long as this adapter.
    PlayersForm& players_;
};

// Table drawing goes to the LocationForm passed in, while the score panel, the sounds and the
// bubble are reached through globals in the .cpp file.
class LocationSequencerStage final : public SequencerStage {
  public:
    explicit LocationSequencerStage(LocationForm& location) : location_(location) {}
    // Where the banner's pictures come from; unset: the program's own resources.
    void SetProgramResources(std::function<const ResourceModule*()> resources) {
        // Replaces the default set on the member below. Passing an empty function does not bring
        // that default back: the banner then counts as missing.
        programResources_ = std::move(resources);
    }
    // How the primary button is read; unset: never held (a headless run).
    void SetButtonQuery(std::function<bool()> query) { buttonDown_ = std::move(query); }
    // How the thread sleeps; unset: the real sleep.
    void SetSleep(std::function<void(int)> sleep) { sleep_ = std::move(sleep); }

    void ShowStatusText(const std::string& text) override { location_.ShowStatusText(text); }
    void EraseStatusText() override { location_.EraseStatusText(); }
    void ShowOwnCard(Card card, int slot) override { location_.ShowOwnCard(card, slot); }
    void RemoveOwnCard(int slot) override { location_.RemoveOwnCard(slot); }
    void ComposeTable() override { location_.ComposeTable(); }
    void ShowTrickCard(Seat p, Card card) override { location_.ShowTrickCard(p, card); }
    void ClearTrickSlot(Seat p) override { location_.ClearTrickSlot(p); }
    void UpdateScorePanel(const ScoreArray& scores, bool partners) override;
    void HideScorePanel() override;
    void ShowGameOverBanner(std::int16_t bitmapId) override;
    void PlaySoundEffect(std::int16_t id) override;
    void PlayMainChannelSound(std::int16_t id) override;
    bool IsSoundChannelPlaying(int channel) override;
    void StopSoundChannel(int channel) override;
    void ShowInfoBubble(const std::string& text, int x, int y) override;
    void HideInfoBubble() override;
    // Tests the hook first, because calling an empty std::function throws.
    bool IsPrimaryButtonDown() override { return buttonDown_ && buttonDown_(); }
    void Sleep(int milliseconds) override;

  private:
    // Not owned; the banner code also draws through its scene and back buffer.
    LocationForm& location_;
    std::function<bool()> buttonDown_;
    // Empty until SetSleep is called; Sleep then falls back to blocking the thread.
    std::function<void(int)> sleep_;
    // The lambda asks for the module at each banner, not when this object is built, so the stage
    // can be created before the resources are ready.
    std::function<const ResourceModule*()> programResources_ = [] {
        return ProgramResourceModule();
    };
    // Limits the missing banner message to one per stage object, whichever bitmap was asked for.
    bool missingBannerReported_ = false;
};

}  // namespace pallow
