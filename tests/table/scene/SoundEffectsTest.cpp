/*
 * Checks where a sound effect's data comes from and on which channel it plays. The fixture starts
 * audio once for the suite, and before each test stops all sounds and writes two location
 * libraries, one with three extra waves and one without. The tests load and unload these through a
 * LocationForm and watch the result in free functions such as SoundEffectData and PlaySoundEffect,
 * so the loaded location is state that form and functions share.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/DirectSound.h"
#include "platform/ResourceModule.h"
#include "prefs/Preferences.h"
#include "resources/ProgramResources.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"
#include "table/scene/SoundEffects.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::FreshFolder;
using testing::LocationSource;
using testing::MakeWave;
using testing::TableLocation;

// A missing resource gives an empty vector, not a failure.
std::vector<std::uint8_t> ProgramWave(int id) {
    const auto data = ProgramResources().LoadRawResource("WAVE", static_cast<std::uint32_t>(id));
    if (!data) return {};
    return {data->begin(), data->end()};
}

class SoundEffectsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL reads this variable when its audio starts, so it has to be set before
        // InitDirectSound; the dummy driver needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(InitDirectSound());
    }
    static void TearDownTestSuite() {
        // With an empty sleep function, waits made through it during shutdown end at once.
        SetSoundSleepFunction([](int) {});
        ShutdownDirectSound();
    }
    void SetUp() override {
        ResetPreferences();
        StopAllSounds();
        folder_ = FreshFolder("program");
        LocationSource source = TableLocation();
        source.waves[9129] = locationCard_;
        source.waves[9666] = locationPulse_;
        source.waves[4000] = MakeWave(22050);
        BuildLocation(source, folder_, "locLoud.dll");
        BuildLocation(TableLocation(), folder_, "locQuiet.dll");
        form_ = std::make_unique<LocationForm>(folder_);
    }
    void TearDown() override { StopAllSounds(); }

    const std::vector<std::uint8_t> locationCard_ = MakeWave(300, 100);
    const std::vector<std::uint8_t> locationPulse_ = MakeWave(200, 120);
    std::filesystem::path folder_;
    std::unique_ptr<LocationForm> form_;
};

TEST_F(SoundEffectsTest, TheLocationReplacesEffectsUntilItIsUnloaded) {
    // SoundEffectData returns an optional, and an empty optional equals no vector, not even an
    // empty one.
    ASSERT_FALSE(ProgramWave(9129).empty());
    EXPECT_EQ(SoundEffectData(9129), ProgramWave(9129));  // no location: the program's own

    ASSERT_EQ(form_->LoadLocation("locLoud.dll"), 0);
    EXPECT_EQ(SoundEffectData(9129), locationCard_);
    EXPECT_EQ(SoundEffectData(9666), locationPulse_);
    EXPECT_EQ(SoundEffectData(9131), ProgramWave(9131));  // not replaced: the program's
    EXPECT_FALSE(SoundEffectData(4321).has_value());

    // The remembered pulse and card sounds go with their location.
    form_->UnloadLocation();
    EXPECT_EQ(SoundEffectData(9666), ProgramWave(9666));
    ASSERT_EQ(form_->LoadLocation("locQuiet.dll"), 0);
    EXPECT_EQ(SoundEffectData(9129), ProgramWave(9129));
}

TEST_F(SoundEffectsTest, EffectsPlayOnlyWhileSwitchedOn) {
    ASSERT_EQ(form_->LoadLocation("locLoud.dll"), 0);
    gSoundEffects = 0;
    PlaySoundEffect(9131);
    PlayMainChannelSound(9500);
    EXPECT_FALSE(AnySoundPlaying());

    gSoundEffects = 1;
    PlayLocationSound(0);  // WAVE 4000, two seconds, on the first idle channel
    EXPECT_TRUE(IsSoundChannelPlaying(0));
    // Channel 0 is still playing, so this effect moves on to channel 1, which 9500 below does not
    // do.
    PlaySoundEffect(9131);
    EXPECT_TRUE(IsSoundChannelPlaying(1));
    PlayMainChannelSound(9500);  // channel 0 is busy: dropped
    EXPECT_FALSE(IsSoundChannelPlaying(2));
    PlayMainChannelSound(9129);  // the card sound stops channel 0 first
    EXPECT_TRUE(IsSoundChannelPlaying(0));
}

TEST_F(SoundEffectsTest, LocationSoundsComeOnlyFromTheLocation) {
    PlayLocationSound(0);
    EXPECT_FALSE(AnySoundPlaying());
    ASSERT_EQ(form_->LoadLocation("locQuiet.dll"), 0);
    // This library was built without the added wave 4000, so a loaded location can still be
    // silent.
    PlayLocationSound(0);
    PlayLocationSound(200);
    EXPECT_FALSE(AnySoundPlaying());
    form_->UnloadLocation();
    ASSERT_EQ(form_->LoadLocation("locLoud.dll"), 0);
    form_->PlayLocationSound(0);
    EXPECT_TRUE(AnySoundPlaying());
}

}  // namespace
}  // namespace pallow
