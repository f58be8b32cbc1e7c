#include "net/NetworkIdleStep.h"

namespace pallow {

namespace {

NetworkIdleStep gStep;
bool gRunning = false;

}  // namespace

void SetNetworkIdleStep(NetworkIdleStep step) { gStep = std::move(step); }

bool RunNetworkIdleStep() {
    if (!gStep || gRunning) return false;
    gRunning = true;
    // The step may replace itself (or be removed) while it runs: it runs from its own copy.
    const NetworkIdleStep step = gStep;
    try {
        step();
    } catch (...) {
        gRunning = false;
        throw;
    }
    gRunning = false;
    return true;
}

bool IsNetworkIdleStepRunning() { return gRunning; }

}  // namespace pallow
