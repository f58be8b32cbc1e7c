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
bool InitDirectSound();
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

// Tests replace the waits of the shut-down (milliseconds).
using SoundSleepFunction = std::function<void(int milliseconds)>;
void SetSoundSleepFunction(SoundSleepFunction sleep);

}  // namespace pallow
