/*
 * Finds WAVE data by number and hands it to the DirectSound layer, panned to the centre. An effect
 * is searched for in the location's module and then in the program's, while a location sound comes
 * from the location's module alone. SetLocationSoundModule supplies that first module and has to
 * be called whenever it changes, because the two remembered waves hold only for the module that
 * was set when they were found.
 */
#include "table/scene/SoundEffects.h"

#include <optional>
#include <vector>

#include "platform/DirectSound.h"
#include "platform/ResourceModule.h"
#include "prefs/Preferences.h"
#include "table/ProgramResources.h"

namespace pallow {

namespace {

using WaveBytes = std::vector<std::uint8_t>;

const ResourceModule* gLocationSoundModule = nullptr;
// The pulse and card sounds are looked up once; they belong to the module they came from, so a
// new location forgets them.
std::optional<WaveBytes> gRememberedPulse;
std::optional<WaveBytes> gRememberedCard;

std::optional<WaveBytes> FindWave(const ResourceModule* module, int id) {
    // Ids outside 0..65535 are refused before the cast, which would turn -1 into 4294967295. Empty
    // data counts as not found, so FindEffect goes on to the program's module.
    if (module == nullptr || id < 0 || id > 0xFFFF) return std::nullopt;
    const auto data = module->LoadRawResource("WAVE", static_cast<std::uint32_t>(id));
    if (!data || data->empty()) return std::nullopt;
    return WaveBytes(data->begin(), data->end());
}

// The location's effect of that id, else the program's.
std::optional<WaveBytes> FindEffect(int id) {
    if (auto wave = FindWave(gLocationSoundModule, id)) return wave;
    return FindWave(ProgramResourceModule(), id);
}

}  // namespace

void SetLocationSoundModule(const ResourceModule* module) {
    gLocationSoundModule = module;
    gRememberedPulse.reset();
    gRememberedCard.reset();
}

const ResourceModule* LocationSoundModule() { return gLocationSoundModule; }

std::optional<std::vector<std::uint8_t>> SoundEffectData(std::int16_t id) {
    std::optional<WaveBytes>* remembered = id == kSoundPulse  ? &gRememberedPulse
                                           : id == kSoundCard ? &gRememberedCard
                                                              : nullptr;
    if (remembered && *remembered) return **remembered;
    auto wave = FindEffect(id);
    // Only a wave that was found is kept; after a miss the next call searches both modules again.
    if (remembered && wave) *remembered = wave;
    return wave;
}

void PlaySoundEffect(std::int16_t id) {
    if (!gSoundEffects) return;
    const auto wave = SoundEffectData(id);
    if (wave) PlaySoundResource(*wave, kPanCentre);
}

void PlayMainChannelSound(std::int16_t id) {
    if (!gSoundEffects) return;
    if (id == kSoundCard) StopSoundChannel(0);
    const auto wave = SoundEffectData(id);
    if (wave) PlaySoundOnChannel(0, *wave, kPanCentre);
}

void PlayLocationSound(int n) {
    if (n < -128 || n > 127) return;  // n is a signed byte
    // The accepted range gives ids 3872 to 4127. The program's module is no fallback here, and
    // gSoundEffects is not consulted.
    if (const auto wave = FindWave(gLocationSoundModule, kLocationSoundBase + n))
        PlaySoundResource(*wave, kPanCentre);
}

}  // namespace pallow
