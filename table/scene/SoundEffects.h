#pragma once
// Sound effects by id, looked up in the loaded location first and in the program second, so a
// location can replace any effect; played centred on the five channels of platform/DirectSound.h.
// The game's sound effects are switched off by the preference gSoundEffects.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/ResourceIds.h"

namespace pallow {

class ResourceModule;

// The location's own sounds are 4000 + n.
constexpr int kLocationSoundBase = 4000;

// The module searched first: the loaded location's, or null. Setting it (the location form does,
// at every load and unload) forgets the remembered 9666 and 9129 sounds.
void SetLocationSoundModule(const ResourceModule* module);
const ResourceModule* LocationSoundModule();

// The WAVE data of effect `id`: the location's, else the program's; nothing when neither has it.
// The pulse 9666 and the card sound 9129 are looked up once per location.
std::optional<std::vector<std::uint8_t>> SoundEffectData(std::int16_t id);

// Plays effect `id` on any idle channel; nothing while gSoundEffects is off.
void PlaySoundEffect(std::int16_t id);
// The same on channel 0 only (dropped while it is busy); for the card sound 9129 channel 0 is
// stopped first.
void PlayMainChannelSound(std::int16_t id);
// Plays the location's WAVE 4000 + n on any idle channel (n is a signed byte).
void PlayLocationSound(int n);

}  // namespace pallow
