/*
 * Carries out the sequencer's requests on the program's own objects, mostly as one-line forwards.
 * Cards, status text and trick slots go to the location; composing the table, the button state and
 * sleeping go to the main window, so both must outlive the stage. The score panel and the bubble
 * are reached through globals at the moment of the call. The game-over banner alone does more work
 * here: it is loaded, centred and drawn over a freshly composed scene.
 */
#include "app/MainSequencerStage.h"

#include "platform/DirectSound.h"
#include "platform/ResourceModule.h"
#include "resources/ProgramResources.h"
#include "rules/TickClock.h"
#include "table/DibPictures.h"
#include "table/FormBubble.h"
#include "table/Location.h"
#include "table/SoundEffects.h"

namespace pallow {

void MainSequencerStage::ShowStatusText(const std::string& text) { location_.ShowStatusText(text); }
void MainSequencerStage::EraseStatusText() { location_.EraseStatusText(); }
void MainSequencerStage::ShowOwnCard(Card card, int slot) { location_.ShowOwnCard(card, slot); }
void MainSequencerStage::RemoveOwnCard(int slot) { location_.RemoveOwnCard(slot); }
void MainSequencerStage::ComposeTable() { main_.ComposeTable(); }
void MainSequencerStage::ShowTrickCard(Seat position, Card card) {
    location_.ShowTrickCard(position, card);
}
void MainSequencerStage::ClearTrickSlot(Seat position) { location_.ClearTrickSlot(position); }

void MainSequencerStage::UpdateScorePanel(const ScoreArray& scores, bool partners) {
    FormOf(frmMorwickLocation).UpdateScorePanel(scores, partners);
}
void MainSequencerStage::HideScorePanel() { FormOf(frmMorwickLocation).HideScorePanel(); }

void MainSequencerStage::ShowGameOverBanner(std::int16_t bitmapId) {
    const ResourceModule& program = ProgramResources();
    const auto picture = program.LoadBitmap(static_cast<std::uint32_t>(bitmapId));
    const auto mask = program.LoadBitmap(static_cast<std::uint32_t>(bitmapId + kBannerMaskOffset));
    // Both bitmaps are loaded before anything is drawn, so a missing picture or mask leaves the
    // screen as it was.
    if (!picture || !mask) return;
    const Picture24 sheet = Picture24FromDib(*picture);
    const MaskPicture sheetMask = MaskFromDib(*mask);
    const SceneRect bounds = location_.BackBuffer().Bounds();
    // Centres the sheet at its own size: a 640-wide buffer and a 200-wide sheet give left 220 and
    // right 420.
    const int left = (RectWidth(bounds) - sheet.Width()) / 2;
    const int top = (RectHeight(bounds) - sheet.Height()) / 2;
    const SceneRect d{left, top, left + sheet.Width(), top + sheet.Height()};
    // The banner lies over the last composed scene; the frame before it is erased first.
    location_.ComposeTable();
    location_.CompositeSprite(sheet, sheetMask, false, d, sheet.Bounds());
    location_.ShowRect(d);
}

// The namespace prefix is needed here and in the next three methods: the bare name would find the
// member itself and recurse without end.
void MainSequencerStage::PlaySoundEffect(std::int16_t waveId) { pallow::PlaySoundEffect(waveId); }
void MainSequencerStage::PlayMainChannelSound(std::int16_t waveId) {
    pallow::PlayMainChannelSound(waveId);
}
bool MainSequencerStage::IsSoundChannelPlaying(int channel) {
    return pallow::IsSoundChannelPlaying(channel);
}
void MainSequencerStage::StopSoundChannel(int channel) { pallow::StopSoundChannel(channel); }

void MainSequencerStage::ShowInfoBubble(const std::string& text, int x, int y) {
    // Without a bubble window the request is dropped. The bubble takes the position before the
    // text, the reverse of this method's order.
    if (frmBubble != nullptr)
        frmBubble->ShowText(x, y, text, static_cast<std::uint32_t>(TickCount()), kBubbleThought);
}
void MainSequencerStage::HideInfoBubble() {
    if (frmBubble != nullptr) frmBubble->hide();
}

bool MainSequencerStage::IsPrimaryButtonDown() { return main_.PrimaryButtonDown(); }
void MainSequencerStage::Sleep(int milliseconds) { main_.SleepBlocking(milliseconds); }

}  // namespace pallow
