#pragma once
// Five sound-effect channels playing WAVE data held in memory. Channel 0 is the main channel.
// Backed by SDL2_mixer; with no sound device the program runs silent.

#include <cstdint>
#include <functional>
#include <span>

namespace pallow {

constexpr int kSoundChannelCount = 5;

enum PanCode : int { kPanLeft = 1, kPanRight = 2, kPanCentre = 3 };

// Opens the sound device. On failure an error box says sound is disabled, once, and every later
// request does nothing. Returns whether sound is on.
//
// While nothing plays the device rests: after kSoundDeviceRestMs in which no channel played and
// no music stream was held (as AnySoundPlaying, which the game asks on every tick, finds), it is
// closed, and with it the mixer's thread that would wake the program many times a second; the
// next sound opens it again. Should that fail, the same box says sound is disabled. Closing
// waits for the mixer's thread to finish its buffer (up to two buffers, about 90 ms): a pause
// once after a quiet spell, which the rest delay keeps rare while a game is played.
bool InitDirectSound();
constexpr int kSoundDeviceRestMs = 5000;
// Whether the device is open now (not resting, and sound on).
bool IsSoundDeviceOpen();
// A music stream keeps the device open while it lives: the first opens it again when it rests
// (false, after the box, when it can't be), and when the last lets go the device may rest.
bool HoldSoundDevice();
void ReleaseSoundDevice();
// Waits for playing sounds (at most 3 s, polling every 100 ms), then 1 s more, and releases all.
void ShutdownDirectSound();
bool IsSoundOn();

// Plays on the lowest channel that is not playing; returns it, or -1 when all five are busy or
// the sound can't be loaded.
int PlaySoundResource(std::span<const std::uint8_t> wave, int pan);
// Plays on channel c only when it is 0..4 and idle; returns whether it plays.
bool PlaySoundOnChannel(int channel, std::span<const std::uint8_t> wave, int pan);
bool IsSoundChannelIdle(int channel);
bool IsSoundChannelPlaying(int channel);
void StopSoundChannel(int channel);
void StopAllSounds();
bool AnySoundPlaying();
// Builds the channel's buffer from the WAVE data; false (with an error box) when it can't.
bool LoadDirectSound(int channel, std::span<const std::uint8_t> wave);

// Tests replace the waits of the shut-down (milliseconds), and the clock the rest is timed by
// (milliseconds from any start; the monotonic clock when unset).
using SoundSleepFunction = std::function<void(int milliseconds)>;
void SetSoundSleepFunction(SoundSleepFunction sleep);
using SoundClockFunction = std::function<std::int64_t()>;
void SetSoundClockFunction(SoundClockFunction clock);

}  // namespace pallow
