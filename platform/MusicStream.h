#pragma once
// One music file (MP3, WAV or MIDI) played through SDL2_mixer's music stream, on the sound
// device that the sound effects opened (InitDirectSound). The mixer has one music stream, so one
// MusicStream plays at a time. MIDI is rendered with the General MIDI soundfont installed with
// the program's packages.

#include <memory>
#include <string>

namespace pallow {

// The music volume at which a file plays fully loud.
constexpr int kMusicStreamFullVolume = 256;

class MusicStream {
  public:
    // Reads the file; null with the reason when the sound device is not open or the file is not
    // a music file the mixer can play. The path is used as a local file name only.
    static std::unique_ptr<MusicStream> Open(const std::string& path, std::string& error);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Plays on from where it was stopped, or from the beginning after Rewind or when it never
    // played. A file that has played to its end stays silent until it is rewound.
    void Start();
    // Stops where it is.
    void Stop();
    // Back to the beginning; it plays from there at the next Start.
    void Rewind();
    // 0 .. kMusicStreamFullVolume (larger values play fully loud).
    void SetVolume(int volume);
    bool IsPlaying() const;

  private:
    struct Music;
    explicit MusicStream(Music* music) : music_(music) {}
    Music* music_;
    bool started_ = false;  // played since it was opened or rewound
    bool paused_ = false;
};

}  // namespace pallow
