/*
 * Shows the playlist in a dialog and ties the media layer's life to that dialog. The constructor
 * builds the widgets, creates the media layer, may play an opening movie and then fills the list;
 * the destructor takes the layer down. Buttons and public methods pass their work to model_ and
 * then call FillSongList, so the visible rows match gPlaylistFiles. A change made directly through
 * Model() updates the menu but not these rows.
 */
#include "prefs/media/songs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/Registry.h"
#include "prefs/Playlist.h"
#include "prefs/PreferencesStore.h"
#include "prefs/media/MediaLayer.h"

namespace pallow {

TfrmSongs* frmSongs = nullptr;

namespace {

// Kept in lower case, because names are lowered before they are compared.
constexpr std::string_view kIntroPrefix = "quenbrook";
constexpr std::string_view kIntroSuffix = ".mov";

// Takes the name by value and lowers that copy, so the caller's string keeps its case.
bool IsIntroMovieName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.size() >= kIntroPrefix.size() + kIntroSuffix.size() &&
           name.starts_with(kIntroPrefix) && name.ends_with(kIntroSuffix);
}

}  // namespace

// "MP3 File (*.mp3);;WAW File (*.wav);;...": each label without its pattern, then the pattern.
QString MusicFileDialogFilter() {
    const QStringList parts =
        QString::fromUtf8(kMusicFileFilter.data(), static_cast<qsizetype>(kMusicFileFilter.size()))
            .split('|');
    QStringList entries;
    // Parts come in pairs of label and pattern; a last part without a partner is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const qsizetype star = label.indexOf(" *");
        if (star >= 0) label.truncate(star);
        // The two-argument arg() fills both places in one pass, so a "%" sequence in the label is
        // not replaced by the pattern.
        entries << QString("%1 (%2)").arg(label, parts[i + 1]);
    }
    return entries.join(";;");
}

std::vector<std::string> ListIntroMovies(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty list here instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kind;
        // An entry whose type can't be read is skipped.
        if (!entry.is_regular_file(kind) || kind) continue;
        std::string name = entry.path().filename().string();
        if (IsIntroMovieName(name)) names.push_back(std::move(name));
    }
    // Directory order is unspecified, and the constructor plays the first name. The comparison is
    // by bytes, so "Quenbrook2.mov" comes before "quenbrook1.mov".
    std::sort(names.begin(), names.end());
    return names;
}

TfrmSongs::TfrmSongs(const std::filesystem::path& programFolder,
                     std::unique_ptr<MediaBackend> backend, std::unique_ptr<ScreenFade> fade,
                     QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmSongs");
    setWindowTitle("Playlist");
    SongList1 = new QListWidget(this);
    SongList1->setObjectName("SongList1");
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const char* name, const char* caption, auto handler) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Otherwise Enter in a dialog could press one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    // Makes a click handler from a PlaylistModel method that takes the selected index and returns
    // the one to select next. The method pointer is captured by value because the handler outlives
    // this call.
    const auto onSelected = [this](int (PlaylistModel::*action)(int)) {
        return [this, action] {
            const int selected = Selected();
            if (selected < 0) return;
            FillSongList((model_.*action)(selected));
        };
    };
    button("AddButton", "Add...", [this] { AddButtonClick(); });
    button("RemoveButton", "Remove", onSelected(&PlaylistModel::Remove));
    button("ToTopButton", "To Top", onSelected(&PlaylistModel::ToTop));
    button("UpButtom", "Up", onSelected(&PlaylistModel::Up));
    button("DownButton", "Down", onSelected(&PlaylistModel::Down));
    button("ToBottomButton", "To Bottom", onSelected(&PlaylistModel::ToBottom));
    // The stretch takes up the spare height, which keeps Close at the bottom, apart from the
    // editing buttons.
    buttons->addStretch(1);
    button("CloseButton", "Close", [this] { accept(); });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SongList1, 1);
    layout->addLayout(buttons);
    resize(420, 300);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    connect(SongList1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { PlaySong(SongList1->row(item), true); });
    chooser_ = [this] {
        return QFileDialog::getOpenFileName(this, {}, {}, MusicFileDialogFilter()).toStdString();
    };

    // Comes before the availability test and the movie below, which both use the media layer.
    CreateMediaLayer(kMediaSlotCount, std::move(backend), std::move(fade));
    gCurrentSong = -1;
    movieList_ = ListIntroMovies(programFolder);
    if (IsMediaAvailable()) {
        // Read here, before the preferences are loaded; the key is not made when missing.
        bool play = true;
        if (auto key = CurrentUserRegistry().OpenKey(kPuppetKeyPath, false))
            play = ReadRegistryBool(*key, "21000", true);
        // The list holds bare file names, so the folder is put back in front. introEnd_ stays
        // empty when no movie is played.
        if (play && !movieList_.empty())
            introEnd_ = PlayIntroMovie((programFolder / movieList_.front()).string());
    }
    model_.MusicMenu().visible = false;
    // Needs SongList1, since it fills the list as well as the menu.
    UpdateMusicMenu();
}

TfrmSongs::~TfrmSongs() {
    if (frmSongs == this) frmSongs = nullptr;
    // Runs in the destructor's body, while model_ and the other members still exist.
    DestroyMediaLayer();
}

void TfrmSongs::AddSong(const std::string& path) {
    model_.AddSong(path);
    // The selected row is read before FillSongList clears the list, so the same row number is
    // selected again.
    FillSongList(Selected());
}

void TfrmSongs::PlaySong(int n, bool rewind) {
    model_.PlaySong(n, rewind);
    FillSongList(Selected());
}

void TfrmSongs::StopMusic() {
    model_.StopMusic();
    FillSongList(Selected());
}

void TfrmSongs::PlayMusic() {
    model_.PlayMusic();
    FillSongList(Selected());
}

void TfrmSongs::ToggleMusic() {
    model_.ToggleMusic();
    FillSongList(Selected());
}

// The volume changes no song name or order, so the list is not refilled.
void TfrmSongs::SetVolumeIndex(int index) { model_.SetVolumeIndex(index); }

void TfrmSongs::UpdateMusicMenu() {
    model_.UpdateMusicMenu();
    FillSongList(Selected());
}

// Qt gives -1 when no row is current, which the button handlers take as nothing to do.
int TfrmSongs::Selected() const { return SongList1->currentRow(); }

void TfrmSongs::FillSongList(int select) {
    const std::vector<std::string> names = model_.SongNames();
    SongList1->clear();
    for (const std::string& name : names) SongList1->addItem(QString::fromStdString(name));
    // Clearing the list drops its current row. An index outside the new list, such as the -1 after
    // the last entry is removed, sets none.
    if (select >= 0 && select < SongList1->count()) SongList1->setCurrentRow(select);
}

void TfrmSongs::AddButtonClick() {
    // A cancelled file dialog gives an empty path, and so does a missing chooser; either way
    // nothing is added.
    const std::string path = chooser_ ? chooser_() : std::string();
    if (!path.empty()) AddSong(path);
}

}  // namespace pallow
