/*
 * Holds the pointers through which the hand engine reaches its forms, all null until set
 * elsewhere, and the shared pacing code behind them. Countdowns work by polling: the first call
 * arms a slot, later calls compare the clock with the stored expiry, and the call that succeeds
 * disarms it for the next wait.
 */
#include "engine/EngineForms.h"

#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/TickClock.h"

namespace pallow {

TfrmGameHelpers* frmGameHelpers = nullptr;
TfrmLocation* frmLocation = nullptr;
TfrmMorwickLocation* frmMorwickLocation = nullptr;
TfrmPlayers* frmPlayers = nullptr;
TfrmStatistics* frmStatistics = nullptr;
MessageBoxes* gMessageBoxes = nullptr;

bool EngineFormsReady() {
    return frmGameHelpers != nullptr && frmLocation != nullptr && frmMorwickLocation != nullptr &&
           frmPlayers != nullptr && frmStatistics != nullptr && gMessageBoxes != nullptr;
}

bool CountdownTimers::TimerExpired(int slot, std::uint32_t ticks) {
    if (slot < 0 || slot >= static_cast<int>(expiry_.size())) return false;
    const std::uint64_t now = TickCount();
    auto& expiry = expiry_[static_cast<std::size_t>(slot)];
    // The tick count matters only here, when the slot is armed; other values passed while it runs
    // are ignored. With 0 ticks the same call already returns true.
    if (!expiry) expiry = now + ticks;
    if (now < *expiry) return false;
    expiry.reset();
    return true;
}

void CountdownTimers::ClearTimer(int slot) {
    if (slot < 0 || slot >= static_cast<int>(expiry_.size())) return;
    expiry_[static_cast<std::size_t>(slot)].reset();
}

void CountdownTimers::ClearTimers() {
    for (auto& expiry : expiry_) expiry.reset();
}

bool CountdownTimers::IsArmed(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(expiry_.size())) return false;
    return expiry_[static_cast<std::size_t>(slot)].has_value();
}

std::int16_t TfrmGameHelpers::RandomDelay() {
    const int speed = gGameDelay;
    int top = 12;
    switch (speed) {
        case 0:
            return 4;
        case 1:
            top = 9;
            break;
        case 2:
            top = 12;
            break;
        case 3:
            top = 14;
            break;
        case 4:
            top = 16;
            break;
        default:
            break;  // outside the dialog's range: the middle range, never below 0
    }
    // At speed 3 a draw of 10 gives 10 * 3 + 6 = 36 ticks.
    const int delay = RandomRange(0, top) * speed + 6;
    return static_cast<std::int16_t>(delay < 0 ? 0 : delay);
}

void TfrmGameHelpers::ClearTutorCard() {
    // In the idle phase gTutorCard keeps its value and nothing is drawn.
    if (gGamePhase == kPhaseIdle || gTutorCard == -1) return;
    FormOf(frmLocation).UnhighlightOwnCard(gTutorCard);
    gTutorCard = -1;
}

}  // namespace pallow
