/*
 * Finds a puppet's library, picks one of its greeting clips at random and hands the samples to the
 * sound effects. A puppet that is no plug-in, a library that will not open or one without a usable
 * clip gives silence, not an error.
 */
#include "prefs/dialogs/PuppetGreeting.h"

#include "platform/DirectSound.h"
#include "platform/ResourceModule.h"
#include "prefs/Preferences.h"
#include "rules/Random.h"

namespace pallow {

// The draws are independent and may repeat an id, so five misses are possible: a plug-in holding
// just 4973 then gives -1.
int ChooseGreetingClip(const std::function<bool(int id)>& has) {
    for (int draw = 0; draw < kGreetingDraws; ++draw) {
        const int id = kGreetingClipBase + RandomRange(0, kGreetingClipCount - 1);
        if (has(id)) return id;
    }
    return has(kGreetingClipBase) ? kGreetingClipBase : -1;
}

void PlugInGreetings::PlayGreeting(const std::string& puppetFile) {
    if (!gSoundEffects) return;
    const PuppetLocation location = folders_.Locate(puppetFile);
    if (location.place != PuppetPlace::PlugIn) return;
    std::string error;
    const auto module = ResourceModule::OpenFile(location.path, error);
    if (!module) return;
    const auto clip = [&module](int id) {
        return module->LoadRawResource("WAVE", static_cast<std::uint32_t>(id));
    };
    const int id =
        ChooseGreetingClip([&clip](int candidate) { return clip(candidate).has_value(); });
    if (id < 0) return;
    // The channel keeps its own copy of the samples, so the library may go at once.
    if (const auto wave = clip(id)) PlaySoundResource(*wave, kPanCentre);
}

}  // namespace pallow
