#pragma once
// The "Playlist" window frmSongs, the owner of music: it creates and destroys the media layer,
// plays the opening movie from its constructor (while the program's windows are being made,
// before the main window shows and before the preferences load), keeps the playlist and plays
// one entry at a time, and keeps the main window's hidden Music menu (a model) in step.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "prefs/media/MediaBackend.h"
#include "prefs/media/PlaylistModel.h"

class QListWidget;
class QPushButton;

namespace pallow {

// The music file dialogs' filter (kMusicFileFilter) in Qt's form.
QString MusicFileDialogFilter();

// The opening movie candidates of a folder: its regular files named "Quenbrook*.mov" (in any
// case), sorted, without the folder.
std::vector<std::string> ListIntroMovies(const std::filesystem::path& folder);

class TfrmSongs : public QDialog {
  public:
    // The movie is looked for in the program folder.
    TfrmSongs(const std::filesystem::path& programFolder, std::unique_ptr<MediaBackend> backend,
              std::unique_ptr<ScreenFade> fade, QWidget* parent = nullptr);
    ~TfrmSongs() override;

    PlaylistModel& Model() { return model_; }
    // How the opening movie ended; none when it was not played.
    std::optional<MovieEnd> IntroEnd() const { return introEnd_; }
    const std::vector<std::string>& MovieList1() const { return movieList_; }

    void AddSong(const std::string& path);
    void PlaySong(int n, bool rewind);
    void StopMusic();
    void PlayMusic();
    void ToggleMusic();
    void SetVolumeIndex(int index);
    bool HasCurrentSong() const { return model_.HasCurrentSong(); }
    // Rebuilds the menu model and the visible list.
    void UpdateMusicMenu();

    // Add...'s file dialog; tests put a chooser here. An empty answer adds nothing.
    void SetFileChooser(std::function<std::string()> chooser) { chooser_ = std::move(chooser); }

  private:
    void FillSongList(int select);
    int Selected() const;
    void AddButtonClick();

    PlaylistModel model_;
    std::vector<std::string> movieList_;
    std::optional<MovieEnd> introEnd_;
    std::function<std::string()> chooser_;
    QListWidget* SongList1 = nullptr;
};

extern TfrmSongs* frmSongs;

}  // namespace pallow
