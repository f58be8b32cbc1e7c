#pragma once
// The network idle step (the network game's PollNetwork), installed by the network game. The
// main window's timer runs it, and so does every window that keeps a modal loop of its own (the
// boss screen). A run that begins while another is under way does nothing: a message box shown
// from inside the step runs a nested loop whose timers fire, and the step is never entered twice.

#include <functional>

namespace pallow {

using NetworkIdleStep = std::function<void()>;

// Installs the step (an empty function removes it).
void SetNetworkIdleStep(NetworkIdleStep step);
// Runs the installed step once; false when none is installed or a run is already under way.
bool RunNetworkIdleStep();
bool IsNetworkIdleStepRunning();

}  // namespace pallow
