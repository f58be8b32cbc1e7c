/*
 * Checks the WAVE parser and the sound layer on top of SDL_mixer, without needing a sound card.
 * Two mixer calls are redefined here, so that a flag can make one call fail while the others go on
 * to the library. Sounds are built in memory by MakeWave. The fixtures collect error boxes, add up
 * requested sleep instead of sleeping and, for the tests of the resting device, move the clock by
 * hand. Tests that measure the output choose SDL's disk driver before InitDirectSound and read its
 * file after ShutdownDirectSound.
 */
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/DirectSound.h"
#include "platform/ErrorBox.h"
#include "platform/WaveFile.h"

namespace {

// The mixer's play call as the sound layer reaches it: failing once on demand, with the reason
// the mixer would give, as when the device went away; otherwise the mixer's own.
const char* gFailNextPlayWith = nullptr;
// The same for opening the device.
bool gFailNextOpen = false;

}  // namespace

// Has the library's name, signature and C linkage, so the dynamic linker binds callers to this
// definition ahead of the one in the shared library.
extern "C" int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    if (gFailNextOpen) {
        SDL_SetError("the device is gone");
        // Cleared as it is used: one request fails one open, and a later attempt reaches the real
        // mixer.
        gFailNextOpen = false;
        return -1;
    }
    using Open = int (*)(int, Uint16, int, int);
    // RTLD_NEXT looks past this definition to the next one in search order; a plain lookup could
    // find this function again and recurse without end. The static keeps the address after the
    // first call.
    static const auto mixers = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "Mix_OpenAudio"));
    return mixers(frequency, format, channels, chunksize);
}

extern "C" int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    if (gFailNextPlayWith != nullptr) {
        // The reason goes in as an argument, not as the format, so a percent sign in it would stay
        // plain text. It must be set before the return, since the caller reads it from SDL's error
        // state.
        SDL_SetError("%s", gFailNextPlayWith);
        gFailNextPlayWith = nullptr;
        return -1;
    }
    using Play = int (*)(int, Mix_Chunk*, int);
    static const auto mixers = reinterpret_cast<Play>(::dlsym(RTLD_NEXT, "Mix_PlayChannel"));
    return mixers(channel, chunk, loops);
}

namespace pallow {
namespace {

void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    // WAVE numbers are little-endian whatever the machine: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
// Takes exactly four characters and no terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<std::uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

// A mono 16-bit sine of the given length, as a complete WAVE file.
std::vector<std::uint8_t> MakeWave(double seconds, std::uint16_t formatTag = kWaveFormatPcm,
                                   std::uint32_t rate = 22050) {
    // The fraction is cut off: 0.01 s at 22050 Hz is 220.5, so 220 frames and 440 bytes of
    // samples.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> v;
    PutTag(v, "RIFF");
    // The RIFF size leaves out its own tag and size field: 36 further header bytes plus the
    // samples. For 220 frames that is 476, in a file of 484 bytes.
    Put32(v, 36 + frames * 2);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    // The tag alone changes; the samples stay 16-bit integers. A tag other than PCM therefore
    // tests the refusal of the format, not of the data.
    Put16(v, formatTag);
    Put16(v, 1);
    Put32(v, rate);
    Put32(v, rate * 2);
    Put16(v, 2);
    Put16(v, 16);
    PutTag(v, "data");
    Put32(v, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        Put16(v, static_cast<std::uint16_t>(
                     static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
    return v;
}

// Each bad sound is the good one with one thing spoiled, so a refusal points at that one check.
TEST(WaveFileTest, ParsesPcmAndRefusesMalformedSounds) {
    std::string error;
    const auto good = MakeWave(0.01);
    const auto wave = ParseWave(good, error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->sampleRate, 22050u);
    // The size is in bytes, not samples: 484 less the 44 header bytes gives 440.
    EXPECT_EQ(wave->samples.size(), good.size() - 44);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> bad;
    bad.push_back({"empty", {}});
    bad.push_back({"not RIFF", std::vector<std::uint8_t>(good.begin(), good.begin() + 4)});
    bad.push_back({"float samples", MakeWave(0.01, 3)});
    auto cut = good;
    // Leaves the 44 header bytes and 16 bytes of samples, while the data chunk still claims 440.
    cut.resize(60);  // the data chunk claims more than there is
    bad.push_back({"truncated data", cut});
    auto noFmt = good;
    // Offset 12 is where the first chunk's tag stands, right after RIFF, the size and WAVE.
    std::memcpy(noFmt.data() + 12, "junk", 4);
    bad.push_back({"fmt not first", noFmt});
    auto hugeFmt = good;
    // The low two bytes of the format chunk's size: 16 becomes 65535, far beyond the 484 bytes
    // there are.
    hugeFmt[16] = 0xff;
    hugeFmt[17] = 0xff;
    bad.push_back({"format chunk past the end", hugeFmt});
    for (const Case& c : bad) {
        // Emptied for each case, or a message left by the case before would hide a refusal that
        // gives no reason.
        error.clear();
        EXPECT_FALSE(ParseWave(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(WaveFileTest, ReadsWithinItsOwnBytesWhateverTheRiffSizeSays) {
    auto bytes = MakeWave(0.01);
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xff;  // a RIFF size far beyond the resource
    std::string error;
    const auto wave = ParseWave(bytes, error);
    ASSERT_TRUE(wave) << error;
    // Equal end addresses show that the samples are a view into the caller's bytes, not a copy, so
    // those bytes must outlive the parsed wave.
    EXPECT_EQ(wave->samples.data() + wave->samples.size(), bytes.data() + bytes.size());
}

// SDL's disk driver writes what the device plays to a file: the path it will write.
std::filesystem::path UseDiskDevice(const char* name) {
    // The process id keeps test processes running side by side from writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".raw");
    // SDL reads these variables when audio is opened, so this must run before InitDirectSound.
    // TearDown puts the dummy driver back for the next test.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    return file;
}

// The loudest sample of each channel of what the device wrote (16-bit frames of `channels`).
std::vector<int> LoudestOfDiskOutput(const std::filesystem::path& file, int channels) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is gone after this call, so the output can be measured once; an empty or absent
    // file gives zeros.
    std::filesystem::remove(file);
    std::vector<int> loudest(static_cast<std::size_t>(channels), 0);
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Each byte is widened as unsigned first, since a negative char would smear its sign over
        // the high byte; the cast to 16 bits then restores the sample's own sign.
        const int sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                     (static_cast<std::uint8_t>(raw[i + 1]) << 8));
        // Samples are interleaved: with two channels, bytes 0-1 belong to channel 0, bytes 2-3 to
        // channel 1 and bytes 4-5 to channel 0 again.
        int& channel = loudest[(i / 2) % loudest.size()];
        channel = std::max(channel, std::abs(sample));
    }
    return loudest;
}

// The handlers set here capture the fixture, so each must be taken back before it is destroyed.
class DirectSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed, even outside ctest
        previous_ =
            SetErrorBoxHandler([this](const std::string& text) { errors_.push_back(text); });
        // Adds up the milliseconds and returns at once, so a test can check a wait of seconds
        // without spending them.
        SetSoundSleepFunction([this](int ms) { slept_ += ms; });
    }
    void TearDown() override {
        // Goes first, while the counting sleep is still in place: a sound that still plays is
        // waited for at shut-down. It also runs after tests that have shut down themselves.
        ShutdownDirectSound();
        SetSoundSleepFunction(nullptr);
        SetSoundClockFunction(nullptr);
        SetErrorBoxHandler(previous_);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ErrorBoxHandler previous_;
    std::vector<std::string> errors_;
    int slept_ = 0;
};

TEST_F(DirectSoundTest, TakesTheLowestIdleChannelAndDropsASixthRequest) {
    ASSERT_TRUE(InitDirectSound());
    // Five seconds outlasts the checks, so no channel falls idle by itself in between.
    const auto longSound = MakeWave(5.0);
    for (int expected = 0; expected < kSoundChannelCount; ++expected)
        EXPECT_EQ(PlaySoundResource(longSound, kPanCentre), expected);
    EXPECT_EQ(PlaySoundResource(longSound, kPanLeft), -1);
    EXPECT_TRUE(AnySoundPlaying());

    EXPECT_FALSE(PlaySoundOnChannel(2, longSound, kPanRight));  // busy
    StopSoundChannel(2);
    EXPECT_TRUE(IsSoundChannelIdle(2));
    // Channel 2 is the one gap among busy channels, so the search must land on it.
    EXPECT_EQ(PlaySoundResource(longSound, kPanCentre), 2);

    EXPECT_TRUE(IsSoundChannelIdle(7));
    EXPECT_FALSE(IsSoundChannelPlaying(7));
    EXPECT_FALSE(IsSoundChannelPlaying(-1));
    StopAllSounds();
    EXPECT_FALSE(AnySoundPlaying());
    EXPECT_TRUE(PlaySoundOnChannel(0, longSound, kPanCentre));
    // Neither the dropped request nor the busy channel counts as an error: no box is shown for
    // them.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DirectSoundTest, RefusesANonPcmClipAsAFailure) {
    ASSERT_TRUE(InitDirectSound());
    EXPECT_EQ(PlaySoundResource(MakeWave(0.5, 3), kPanCentre), -1);
    EXPECT_FALSE(AnySoundPlaying());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "LoadDirectSound mmioRead error");
}

TEST_F(DirectSoundTest, AFailedPlaySaysTheMixersCodeAndReason) {
    ASSERT_TRUE(InitDirectSound());
    gFailNextPlayWith = "the audio device was lost";
    EXPECT_EQ(PlaySoundResource(MakeWave(0.1), kPanCentre), -1);
    ASSERT_EQ(errors_.size(), 1u);
    // The number is what the replaced play call returned, and the text is what it left in SDL's
    // error state.
    EXPECT_EQ(errors_[0], "DirectSound Play error #-1: the audio device was lost");
    // The next play goes through.
    EXPECT_EQ(PlaySoundResource(MakeWave(0.1), kPanCentre), 0);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(DirectSoundTest, ShutDownWaitsAtMostThreeSecondsThenOneMore) {
    ASSERT_TRUE(InitDirectSound());
    ASSERT_EQ(PlaySoundResource(MakeWave(10.0), kPanCentre), 0);
    ShutdownDirectSound();
    // The counted sleep lets no real time pass, so the ten-second sound is still playing when the
    // wait reaches its limit.
    EXPECT_EQ(slept_, 3000 + 1000);
    EXPECT_FALSE(IsSoundOn());
    EXPECT_EQ(PlaySoundResource(MakeWave(0.1), kPanCentre), -1);  // off after shut-down
}

TEST_F(DirectSoundTest, WithoutADeviceRunsSilentAndSaysSoOnce) {
    // Replaces the dummy driver that SetUp chose; it must come before the device is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(InitDirectSound());
    EXPECT_EQ(PlaySoundResource(MakeWave(0.1), kPanCentre), -1);
    EXPECT_FALSE(PlaySoundOnChannel(0, MakeWave(0.1), kPanCentre));
    EXPECT_FALSE(AnySoundPlaying());
    ShutdownDirectSound();
    EXPECT_EQ(slept_, 0);  // nothing to wait for
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Sound will be disabled."), std::string::npos);
}

TEST_F(DirectSoundTest, TheMixedOutputIsNotSilentWhenASoundPlayed) {
    const auto file = UseDiskDevice("pallow-sound-");
    ASSERT_TRUE(InitDirectSound());
    ASSERT_EQ(PlaySoundResource(MakeWave(0.2), kPanCentre), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Real time has to pass here for the device to play the sound; the deadline keeps a sound that
    // never ends from hanging the test.
    while (AnySoundPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ShutdownDirectSound();
    // One channel is asked for because the side doesn't matter here, so all samples count
    // together. The sine peaks at 12000, which leaves room for the layer to play it more quietly.
    EXPECT_GT(LoudestOfDiskOutput(file, 1)[0], 5000);
}

class SoundDeviceRestTest : public DirectSoundTest {
  protected:
    void SetUp() override {
        // The base goes first, as it prepares the driver and handlers; its TearDown also takes
        // back the clock set here.
        DirectSoundTest::SetUp();
        SetSoundClockFunction([this] { return now_; });
    }
    // Time passes without a sound; the game asks on its tick whether any plays.
    void Quiet(std::int64_t milliseconds) {
        now_ += milliseconds;
        EXPECT_FALSE(AnySoundPlaying());
    }
    std::int64_t now_ = 0;
};

TEST_F(SoundDeviceRestTest, TheDeviceRestsAfterTwoQuietSecondsAndWakesForTheNextSound) {
    ASSERT_TRUE(InitDirectSound());
    EXPECT_TRUE(IsSoundDeviceOpen());
    ASSERT_EQ(PlaySoundResource(MakeWave(5.0), kPanCentre), 0);
    now_ += 60000;  // a sound that plays keeps it open however long
    EXPECT_TRUE(AnySoundPlaying());
    EXPECT_TRUE(IsSoundDeviceOpen());
    StopAllSounds();
    // The quiet time counts from when the sound stopped, at 60000, not from the start; otherwise
    // this first quiet check would already find the device closed.
    Quiet(kSoundDeviceRestMs - 1);
    EXPECT_TRUE(IsSoundDeviceOpen());
    Quiet(1);
    EXPECT_FALSE(IsSoundDeviceOpen());
    // Resting is no silence of the program: sound is on, every channel idle.
    EXPECT_TRUE(IsSoundOn());
    EXPECT_TRUE(IsSoundChannelIdle(0));
    StopAllSounds();

    EXPECT_EQ(PlaySoundResource(MakeWave(5.0), kPanCentre), 0);
    EXPECT_TRUE(IsSoundDeviceOpen());
    EXPECT_TRUE(IsSoundChannelPlaying(0));
    // Channel 0 is still playing, so the woken device hands out the next one as usual.
    EXPECT_EQ(PlaySoundResource(MakeWave(5.0), kPanCentre), 1);
    StopAllSounds();

    // A music stream holds it open while it lives.
    ASSERT_TRUE(HoldSoundDevice());
    Quiet(60000);
    EXPECT_TRUE(IsSoundDeviceOpen());
    ReleaseSoundDevice();
    Quiet(kSoundDeviceRestMs);
    EXPECT_FALSE(IsSoundDeviceOpen());
    ASSERT_TRUE(HoldSoundDevice());  // and opens it again
    EXPECT_TRUE(IsSoundDeviceOpen());
    ReleaseSoundDevice();
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SoundDeviceRestTest, AChannelKeepsItsPanWhileTheDeviceRests) {
    const auto file = UseDiskDevice("pallow-rest-");
    ASSERT_TRUE(InitDirectSound());
    // This sound serves to set the channel's pan and is stopped at once.
    ASSERT_TRUE(PlaySoundOnChannel(0, MakeWave(5.0), kPanLeft));
    StopAllSounds();
    Quiet(kSoundDeviceRestMs);
    ASSERT_FALSE(IsSoundDeviceOpen());
    // Any other code keeps the pan the channel had; the device opened again writes anew.
    ASSERT_TRUE(PlaySoundOnChannel(0, MakeWave(0.2), 0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (IsSoundChannelPlaying(0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ShutdownDirectSound();
    const std::vector<int> loudest = LoudestOfDiskOutput(file, 2);  // left, right
    EXPECT_GT(loudest[0], 5000);
    // Exactly zero: had the pan fallen back to the centre, the right side would carry the sine
    // too.
    EXPECT_EQ(loudest[1], 0);
}

TEST_F(SoundDeviceRestTest, ADeviceThatWillNotOpenAgainDisablesSoundWithTheBox) {
    ASSERT_TRUE(InitDirectSound());
    Quiet(kSoundDeviceRestMs);
    ASSERT_FALSE(IsSoundDeviceOpen());
    // Set after the first open, which would otherwise have used up the failure.
    gFailNextOpen = true;
    EXPECT_EQ(PlaySoundResource(MakeWave(0.1), kPanCentre), -1);
    EXPECT_FALSE(IsSoundOn());
    EXPECT_FALSE(HoldSoundDevice());
    // The failure flag is already spent, so a new attempt to open would reach the real mixer. The
    // refusal shows that sound stays off after one failed reopening, and the single box that it
    // isn't reported again.
    EXPECT_EQ(PlaySoundResource(MakeWave(0.1), kPanCentre), -1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Sound will be disabled."), std::string::npos);
}

}  // namespace
}  // namespace pallow
