/*
 * Plays short wave sounds on a fixed set of SDL_mixer channels and closes the audio device while
 * nothing needs it. InitDirectSound turns sound on; a play call then picks or checks a channel,
 * loads the wave into it, waking the device if it rests, and starts it. Sound being on and the
 * device being open are separate states: on but closed means resting. The step to rest is taken
 * inside AnySoundPlaying, so the caller has to keep polling it. All state is global to this code
 * and has no lock.
 */
#include "platform/DirectSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/WaveFile.h"

namespace pallow {

namespace {

constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 2;
constexpr Uint16 kDeviceFormat = AUDIO_S16SYS;

constexpr const char* kCreateError =
    "DirectSoundCreate error.  Please make sure you have DirectX correctly installed.  Sound "
    "will be disabled.";

// A channel's sound and the memory behind it. The mixer chunk doesn't own the samples, so they
// must stay unchanged until the chunk is released.
struct Channel {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> samples;  // converted to the device format; the chunk points here
    int pan = 0;                        // the pan code last set, 0 none (kept while it rests)
};

bool gSoundOn = false;
bool gDeviceOpen = false;
// Number of holders that need the device open without playing a channel; above zero it doesn't go
// to rest.
int gDeviceHolds = 0;
// When the device was last known to be in use; the rest period is measured from here.
std::int64_t gLastBusyMs = 0;
Channel gSoundChannels[kSoundChannelCount];
SoundSleepFunction gSleep;
SoundClockFunction gClock;

std::int64_t NowMs() {
    if (gClock) return gClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool ValidChannel(int c) { return c >= 0 && c < kSoundChannelCount; }

void Sleep(int milliseconds) {
    if (gSleep)
        gSleep(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Halts and frees the chunk before its samples are cleared, so the mixer never reads from emptied
// memory. With no chunk it makes no mixer call and can therefore run while the device is closed.
void ReleaseChannel(Channel& channel, int number) {
    if (channel.chunk) {
        Mix_HaltChannel(number);
        Mix_FreeChunk(channel.chunk);
        channel.chunk = nullptr;
    }
    channel.samples.clear();
}

void SetPan(int channel, int pan);

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 ||
        Mix_OpenAudio(kDeviceRate, kDeviceFormat, kDeviceChannels, 1024) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The channels have to exist before their pans can be set below.
    Mix_AllocateChannels(kSoundChannelCount);
    // The pans the channels had before the device rested.
    for (int c = 0; c < kSoundChannelCount; ++c) SetPan(c, gSoundChannels[c].pan);
    gDeviceOpen = true;
    // Without a fresh time, the next poll would compare against the time before the rest and could
    // close the device again at once.
    gLastBusyMs = NowMs();
    return true;
}

void CloseDevice() {
    if (!gDeviceOpen) return;
    // Chunks are released while the mixer is still open. After a rest the channels are therefore
    // empty, and a sound has to be loaded again before it can play.
    for (int c = 0; c < kSoundChannelCount; ++c) ReleaseChannel(gSoundChannels[c], c);
    // A music stream still open stays silent from here on (MusicStream).
    Mix_HaltMusic();
    Mix_CloseAudio();
    gDeviceOpen = false;
}

void ReleaseEverything() {
    CloseDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gSoundOn = false;
}

// The device open for a sound: opened again when it rests. False when sound is off, or (after
// the box) when the device can't be opened any more.
bool WakeDevice() {
    // Tells sound that is off, which stays off, from a device that merely rests. A failed
    // reopening turns sound off altogether, so the error box isn't repeated for later sounds.
    if (!gSoundOn) return false;
    if (gDeviceOpen || OpenDevice()) return true;
    ShowErrorBox(kCreateError);
    ReleaseEverything();
    return false;
}

// After a while without a sound the device rests.
void LetDeviceRest(bool busy) {
    if (!gDeviceOpen) return;
    const std::int64_t now = NowMs();
    // Both a playing sound and a hold push the start of the rest period forward at every poll.
    if (busy || gDeviceHolds > 0) {
        gLastBusyMs = now;
        return;
    }
    if (now - gLastBusyMs >= kSoundDeviceRestMs) CloseDevice();
}

// Converts PCM of any supported format to the device's, so every chunk plays at the right pitch.
bool ConvertToDevice(const WaveSound& wave, std::vector<std::uint8_t>& out) {
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wave.channels),
                          static_cast<int>(wave.sampleRate), kDeviceFormat, kDeviceChannels,
                          kDeviceRate) < 0)
        return false;
    // SDL converts in place and may need more room than the input while doing so, hence the
    // multiplied size. Going from 8-bit mono at 11025 Hz to 16-bit stereo at 22050 Hz, for
    // example, makes the data about eight times as long.
    out.assign(wave.samples.size() * static_cast<std::size_t>(cvt.len_mult), 0);
    std::memcpy(out.data(), wave.samples.data(), wave.samples.size());
    cvt.len = static_cast<int>(wave.samples.size());
    cvt.buf = out.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    out.resize(static_cast<std::size_t>(cvt.len_cvt));
    return true;
}

void SetPan(int channel, int pan) {
    // Only the three known codes are remembered; OpenDevice passes the remembered one back through
    // here after a rest.
    if (pan == kPanLeft || pan == kPanRight || pan == kPanCentre) gSoundChannels[channel].pan = pan;
    switch (pan) {
        case kPanLeft:
            Mix_SetPanning(channel, 255, 0);
            break;
        case kPanRight:
            Mix_SetPanning(channel, 0, 255);
            break;
        case kPanCentre:
            Mix_SetPanning(channel, 255, 255);
            break;
        default:
            break;  // any other code keeps the pan as it was
    }
}

// Expects a valid channel number, which its callers have checked. The pan is set before the start
// so that it applies from the first sample.
bool PlayLoaded(int channel, int pan) {
    if (!gSoundOn || !gSoundChannels[channel].chunk) return false;
    SetPan(channel, pan);
    const int played = Mix_PlayChannel(channel, gSoundChannels[channel].chunk, 0);
    if (played < 0) {
        // The mixer's code, and its reason: it keeps the cause in its error text.
        ShowErrorBox("DirectSound Play error #" + std::to_string(played) + ": " + Mix_GetError());
        return false;
    }
    gLastBusyMs = NowMs();
    return true;
}

}  // namespace

bool InitDirectSound() {
    if (gSoundOn) return true;
    // Sound was off, so the chunks have already been released and can simply be overwritten. This
    // also forgets the pans of an earlier session before OpenDevice applies them.
    for (int c = 0; c < kSoundChannelCount; ++c) gSoundChannels[c] = Channel{};
    // SIGINT and SIGTERM are the program's to handle: SDL would turn them into a quit event
    // nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!OpenDevice()) {
        ShowErrorBox(kCreateError);
        return false;
    }
    gSoundOn = true;
    return true;
}

void ShutdownDirectSound() {
    if (!gSoundOn) return;
    // Lets running sounds finish, for at most 30 steps of 100 ms, and then waits one more second
    // before closing. The limit counts the requested sleeps, not time on the clock.
    for (int waited = 0; AnySoundPlaying() && waited < 3000; waited += 100) Sleep(100);
    Sleep(1000);
    ReleaseEverything();
}

bool IsSoundOn() { return gSoundOn; }

bool IsSoundDeviceOpen() { return gSoundOn && gDeviceOpen; }

// Only a successful call counts as a hold and needs a matching ReleaseSoundDevice.
bool HoldSoundDevice() {
    if (!WakeDevice()) return false;
    ++gDeviceHolds;
    return true;
}

void ReleaseSoundDevice() {
    // A release without a hold is ignored, so the count can't go below zero.
    if (gDeviceHolds == 0) return;
    // The rest is counted from here.
    if (--gDeviceHolds == 0) gLastBusyMs = NowMs();
}

bool LoadDirectSound(int channel, std::span<const std::uint8_t> bytes) {
    if (!ValidChannel(channel)) return false;
    // The old sound goes first, so a load that fails later leaves the channel empty and not with
    // its former sound.
    ReleaseChannel(gSoundChannels[channel], channel);
    if (!WakeDevice()) return false;

    std::string error;
    const auto wave = ParseWave(bytes, error);
    if (!wave) {
        // The choice of message depends on the exact wording of ParseWave's error; if that text
        // changes, this comparison has to change with it.
        ShowErrorBox(error == "the sound is not PCM" ? "LoadDirectSound mmioRead error"
                                                     : "LoadDirectSound mmioOpen error");
        return false;
    }
    Channel& slot = gSoundChannels[channel];
    if (!ConvertToDevice(*wave, slot.samples) || slot.samples.empty()) {
        slot.samples.clear();
        ShowErrorBox("LoadDirectSound mmioRead error");
        return false;
    }
    // The chunk refers to these samples directly, so the vector must not be resized or refilled
    // while the chunk exists.
    slot.chunk = Mix_QuickLoad_RAW(slot.samples.data(), static_cast<Uint32>(slot.samples.size()));
    if (!slot.chunk) {
        slot.samples.clear();
        ShowErrorBox(
            "LoadDirectSound CreateSoundBuffer error.  Please make sure you have DirectX correctly "
            "installed.  Sound will be disabled.");
        // Failing to create a chunk disables sound as a whole and releases the other channels too,
        // unlike a wave that can't be read.
        ReleaseEverything();
        return false;
    }
    return true;
}

// Returns the channel used, or -1. While the device rests no channel counts as playing, so channel
// 0 is taken and loading wakes the device. If loading or starting fails, no further channel is
// tried.
int PlaySoundResource(std::span<const std::uint8_t> wave, int pan) {
    if (!gSoundOn) return -1;
    for (int c = 0; c < kSoundChannelCount; ++c) {
        if (IsSoundChannelPlaying(c)) continue;
        if (!LoadDirectSound(c, wave) || !PlayLoaded(c, pan)) return -1;
        return c;
    }
    return -1;
}

bool PlaySoundOnChannel(int channel, std::span<const std::uint8_t> wave, int pan) {
    // A busy channel is refused here, because LoadDirectSound would cut off its sound.
    if (!gSoundOn || !ValidChannel(channel) || IsSoundChannelPlaying(channel)) return false;
    return LoadDirectSound(channel, wave) && PlayLoaded(channel, pan);
}

bool IsSoundChannelPlaying(int channel) {
    return gSoundOn && gDeviceOpen && ValidChannel(channel) && gSoundChannels[channel].chunk &&
           Mix_Playing(channel) != 0;
}

bool IsSoundChannelIdle(int channel) { return !IsSoundChannelPlaying(channel); }

void StopSoundChannel(int channel) {
    // Only halts the sound; the chunk and its samples stay until the next load or until the device
    // closes.
    if (gSoundOn && gDeviceOpen && ValidChannel(channel)) Mix_HaltChannel(channel);
}

void StopAllSounds() {
    for (int c = 0; c < kSoundChannelCount; ++c) StopSoundChannel(c);
}

// More than a query: with nothing playing it may close the device. The loop stops at the first
// playing channel, which is enough to keep the device awake.
bool AnySoundPlaying() {
    bool playing = false;
    for (int c = 0; c < kSoundChannelCount && !playing; ++c) playing = IsSoundChannelPlaying(c);
    LetDeviceRest(playing);
    return playing;
}

// While no function is set, the real thread sleep is used; the clock below falls back to the
// steady clock in the same way.
void SetSoundSleepFunction(SoundSleepFunction sleep) { gSleep = std::move(sleep); }

void SetSoundClockFunction(SoundClockFunction clock) { gClock = std::move(clock); }

}  // namespace pallow
