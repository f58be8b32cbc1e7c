/*
 * Clicks and steps end the headless table's sequences: a press or key first puts away a previous
 * trick, otherwise the game over, while StepSequence ends anything but the game over.
 */
#include "SimForms.h"

namespace pallow::sim {

Rect OwnCardRect(int slot) { return {100 + 40 * slot, 400, 130 + 40 * slot, 450}; }

bool SimGameHelpers::HandleClick(const TableInput& input) {
    if (input.kind != TableInput::kPress && input.kind != TableInput::kKey) return false;
    if (previousTrick_) {
        previousTrick_ = false;
        return true;
    }
    if (gameOver_) {
        StopSequence();
        return true;
    }
    return false;
}

void SimGameHelpers::StopSequence() {
    // A previous trick outlasts this call while a sequence is running.
    if (!running_) previousTrick_ = false;
    running_ = false;
    gameOver_ = false;
}

void SimGameHelpers::StepSequence() {
    if (!gameOver_) running_ = false;
}

}  // namespace pallow::sim
