#pragma once
// The two sound effects of the main window itself, apart from the engine's sound ids.

namespace pallow {

// The pulse played every 5 ticks while any channel is playing.
void PlayMainPulse();
// The closing sound on the main channel.
void PlayMainClosingSound();

}  // namespace pallow
