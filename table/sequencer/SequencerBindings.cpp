/*
 * Carries the sequencer's requests to the forms, the seat table and the sound channels. Most
 * methods pass straight through; the real work is in ShowGameOverBanner, which loads a picture and
 * its mask, redraws the table beneath them and blends the banner on top. Forms other than the two
 * held by reference are looked up at the time of the call.
 */
#include "table/sequencer/SequencerBindings.h"

#include <chrono>
#include <thread>

#include "net/NetPlayers.h"
#include "platform/DirectSound.h"
#include "platform/ErrorBox.h"
#include "platform/ResourceModule.h"
#include "rules/TickClock.h"
#include "table/ProgramResources.h"
#include "table/scene/DibPictures.h"
#include "table/scene/SoundEffects.h"
#include "table/windows/FormBubble.h"

namespace pallow {

namespace {
constexpr std::uint8_t kThoughtBubble = 2;
}  // namespace

int PlayersSequencerPuppets::SayPhrase(Seat seat, std::int16_t phrase) {
    return players_.SayPhrase(seat, phrase);
}

void PlayersSequencerPuppets::SayPhraseText(Seat seat, std::int16_t phrase) {
    players_.SayPhraseText(seat, phrase);
}

Rect PlayersSequencerPuppets::InfoHitRect(Seat seat) { return players_.InfoHitRect(seat); }

Rect PlayersSequencerPuppets::InfoBubbleAnchor(Seat seat) {
    return players_.InfoBubbleAnchor(seat);
}

bool PlayersSequencerPuppets::SeatHoldsPlayer(Seat seat) {
    return SeatToNetPlayerIndex(seat) != -1;
}

// An empty seat has row -1 and must be ruled out before the skill lookup; a skill other than 0
// marks a computer player.
bool PlayersSequencerPuppets::IsComputerSeat(Seat seat) {
    const int row = SeatToNetPlayerIndex(seat);
    return row != -1 && GetNetPlayerSkill(row) != 0;
}

void LocationSequencerStage::UpdateScorePanel(const ScoreArray& scores, bool partners) {
    FormOf(frmMorwickLocation).UpdateScorePanel(scores, partners);
}

void LocationSequencerStage::HideScorePanel() { FormOf(frmMorwickLocation).HideScorePanel(); }

void LocationSequencerStage::ShowGameOverBanner(std::int16_t bitmapId) {
    // Without a module both loads give nullopt, which leads to the same report as a missing
    // bitmap.
    const ResourceModule* program = programResources_ ? programResources_() : nullptr;
    const auto picture =
        program ? program->LoadBitmap(static_cast<std::uint32_t>(bitmapId)) : std::nullopt;
    const auto mask =
        program ? program->LoadBitmap(static_cast<std::uint32_t>(bitmapId + kBannerMaskOffset))
                : std::nullopt;
    if (!picture || !mask) {
        // Our own picture is missing: the build is broken, and the player is told once.
        if (!missingBannerReported_) {
            // Stays set for the life of this object, so later failures return without a message
            // box.
            missingBannerReported_ = true;
            ShowErrorBox("The game-over banner (bitmap " + std::to_string(bitmapId) +
                         " and its mask " + std::to_string(bitmapId + kBannerMaskOffset) +
                         ") is missing from the program's resources.");
        }
        return;
    }
    const Picture24 banner = Picture24FromDib(*picture);
    const MaskPicture bannerMask = MaskFromDib(*mask);
    const int width = location_.BackBuffer().Width();
    // Centres the banner: a 640 wide buffer and a 400 wide picture give left 120. The refreshed
    // area reaches 20 rows below the banner's own rectangle.
    const int left = (width - banner.Width()) / 2;
    const Rect area{left, 200, left + banner.Width(), 220 + banner.Height()};
    // The table under the banner as it stands (piles, trick, puppets, panels), then the banner
    // over it, blended through its mask.
    {
        // The clip lasts for this block, which limits the redraw to the banner's area and ends
        // before the banner is composited.
        ClipScope clip(location_.Scene(), area);
        location_.EraseRect(area);
        location_.DrawTableLayers();
    }
    const Rect d{left, 200, left + banner.Width(), 200 + banner.Height()};
    location_.CompositeSprite(banner, bannerMask, true, d,
                              Rect{0, 0, banner.Width(), banner.Height()});
    // Comes last so that the restored table and the banner appear together.
    location_.ShowRect(area);
}

// The pallow:: qualifier is needed here and in the three methods below: the bare name would find
// the member itself and recurse without end.
void LocationSequencerStage::PlaySoundEffect(std::int16_t id) { pallow::PlaySoundEffect(id); }

void LocationSequencerStage::PlayMainChannelSound(std::int16_t id) {
    pallow::PlayMainChannelSound(id);
}

bool LocationSequencerStage::IsSoundChannelPlaying(int channel) {
    return pallow::IsSoundChannelPlaying(channel);
}

void LocationSequencerStage::StopSoundChannel(int channel) { pallow::StopSoundChannel(channel); }

void LocationSequencerStage::ShowInfoBubble(const std::string& text, int x, int y) {
    if (frmBubble != nullptr)
        frmBubble->ShowText(x, y, text, static_cast<std::uint32_t>(TickCount()), kThoughtBubble);
}

void LocationSequencerStage::HideInfoBubble() {
    if (frmBubble != nullptr) frmBubble->hide();
}

// Blocks the calling thread unless a replacement was given through SetSleep.
void LocationSequencerStage::Sleep(int milliseconds) {
    if (sleep_) {
        sleep_(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace pallow
