#include "platform/MusicStream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/DirectSound.h"

namespace pallow {

struct MusicStream::Music {
    Mix_Music* music = nullptr;
};

std::unique_ptr<MusicStream> MusicStream::Open(const std::string& path, std::string& error) {
    if (!IsSoundOn()) {
        error = "no sound device is open";
        return nullptr;
    }
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = "no file name";
        return nullptr;
    }
    // The stream keeps the device from resting while it lives.
    if (!HoldSoundDevice()) {
        error = "no sound device is open";
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        error = Mix_GetError();
        ReleaseSoundDevice();
        return nullptr;
    }
    return std::unique_ptr<MusicStream>(new MusicStream(new Music{music}));
}

MusicStream::~MusicStream() {
    // Freed while it plays, the mixer halts it first; another stream playing is left alone.
    Mix_FreeMusic(music_->music);
    delete music_;
    ReleaseSoundDevice();
}

void MusicStream::Start() {
    if (!IsSoundOn()) return;
    if (!started_) {
        if (Mix_PlayMusic(music_->music, 1) == 0) started_ = true;
        paused_ = false;
        return;
    }
    if (paused_) {
        Mix_ResumeMusic();
        paused_ = false;
    }
}

void MusicStream::Stop() {
    if (!IsSoundOn() || !started_ || paused_) return;
    Mix_PauseMusic();
    paused_ = true;
}

void MusicStream::Rewind() {
    // Halting and playing again rewinds every kind of file, MIDI included.
    if (IsSoundOn() && started_) Mix_HaltMusic();
    started_ = false;
    paused_ = false;
}

void MusicStream::SetVolume(int volume) {
    if (!IsSoundOn()) return;
    const int clamped = std::clamp(volume, 0, kMusicStreamFullVolume);
    Mix_VolumeMusic(clamped * MIX_MAX_VOLUME / kMusicStreamFullVolume);
}

bool MusicStream::IsPlaying() const {
    return IsSoundOn() && started_ && !paused_ && Mix_PlayingMusic() != 0;
}

}  // namespace pallow
