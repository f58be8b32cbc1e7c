/*
 * Binds each of the window's sounds to its id and play call.
 */
#include "app/MainSounds.h"

#include "table/scene/SoundEffects.h"

namespace pallow {

void PlayMainPulse() { PlaySoundEffect(kSoundPulse); }
void PlayMainClosingSound() { PlayMainChannelSound(kSoundClosing); }

}  // namespace pallow
