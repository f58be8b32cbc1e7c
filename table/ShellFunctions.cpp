/*
 * Starts the maker's other card programs, opens web pages and help pages, and puts puppets back in
 * seats 2 to 4. A launch runs from a menu entry through LaunchProgram to LaunchProgramFile, which
 * looks the file up with FindSiblingProgram, saves the preferences, starts the program and then
 * asks the host to close the main window. A help topic number is turned into a page name, checked
 * on disk and handed to the one help window. Failed launches and missing help pages end in an
 * error box and false, while a refused web address gives false with no box.
 */
#include "table/ShellFunctions.h"

#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <system_error>

#include "engine/EngineForms.h"
#include "platform/ErrorBox.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetFiles.h"
#include "table/windows/HelpWindow.h"

namespace pallow {

// LaunchProgramFile sets this ahead of SavePreferences and CloseMainWindow, so both already see 1,
// and puts it back to 0 when the start fails.
std::uint8_t gLeavingForProgram = 0;

namespace {

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Each argument stays one list entry, so "a b" reaches the program as a single argument with its
// space. True means the program was started; nothing here waits for it or learns how it ends.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string& argument : arguments) list.append(QString::fromStdString(argument));
    return QProcess::startDetached(ToQString(program), list, ToQString(workingFolder));
}

// Ends an update bracket of the plug-in manager however the work inside it ends.
class UpdateBracket {
  public:
    explicit UpdateBracket(TfrmPlugIns& plugIns) : plugIns_(plugIns) { plugIns_.BeginUpdate(); }
    ~UpdateBracket() { plugIns_.EndUpdate(); }
    // Copying is barred because a second destructor would call EndUpdate twice for one
    // BeginUpdate.
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

  private:
    TfrmPlugIns& plugIns_;
};

}  // namespace

std::string MissingProgramText(std::string_view file) {
    return "We're sorry, but we could not find the " + std::string(file) +
           " application.\nPlease try reinstalling the card table package, or visit\n" +
           std::string(kMakerWebAddress) + " for more assistance.";
}

std::filesystem::path FindSiblingProgram(const std::filesystem::path& programFolder,
                                         std::string_view file) {
    // An empty folder path is refused here, before the loop could list anything.
    if (programFolder.empty() || !IsPlainFileName(file)) return {};
    // The name is looked up among the folder's entries, so it can only ever name one of them.
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop stops and
    // the result is empty.
    for (std::filesystem::directory_iterator it(programFolder, error), end; !error && it != end;
         it.increment(error)) {
        // The whole name must match, upper and lower case included.
        if (it->path().filename() != file) continue;
        std::error_code typeError;
        // A folder holds a name once, so the first match decides. A directory of that name, or a
        // file this user may not execute, gives the empty path.
        if (!it->is_regular_file(typeError)) return {};
        if (::access(it->path().c_str(), X_OK) != 0) return {};
        return std::filesystem::absolute(it->path(), typeError);
    }
    return {};
}

bool LaunchProgram(int k, ProgramSwitchHost& host, const std::filesystem::path& programFolder) {
    // Menu entries count from 1 and the array from 0: k = 4 takes element 3, while 0 and 5 are
    // refused before the subtraction.
    if (k < 1 || k > static_cast<int>(kSiblingPrograms.size())) return false;
    return LaunchProgramFile(kSiblingPrograms[static_cast<std::size_t>(k - 1)].file, host,
                             programFolder);
}

bool LaunchProgramFile(std::string_view file, ProgramSwitchHost& host,
                       const std::filesystem::path& programFolder,
                       const std::vector<std::string>& arguments) {
    const std::filesystem::path program = FindSiblingProgram(programFolder, file);
    if (program.empty()) {
        ShowErrorBox(MissingProgramText(file));
        return false;
    }
    // The preferences are saved before the other program starts: it reads the shared ones.
    gLeavingForProgram = 1;
    host.SavePreferences();
    // A failed start clears the flag again, so a later ordinary close isn't taken for a switch.
    // The preferences saved just before stay saved.
    if (!StartDetached(program, arguments, programFolder)) {
        gLeavingForProgram = 0;
        ShowErrorBox(MissingProgramText(file));
        return false;
    }
    // The window closes last, once the other program has started, so that a failure leaves the
    // player with this one.
    host.CloseMainWindow();
    return true;
}

bool IsWebAddress(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, so its path, the part after the colon, must hold something.
    // The web schemes need a host instead: "https:" alone is refused.
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool OpenWebPage(std::string_view address) {
    if (!IsWebAddress(address)) return false;
    return QDesktopServices::openUrl(
        QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
             QUrl::StrictMode));
}

std::string_view HelpTopicPage(int topic) {
    static constexpr std::string_view kPages[] = {
        "pgs/credits.htm",     "pgs/rules.htm",        "pgs/strategy.htm",
        "pgs/interface.htm",   "pgs/rules_dialog.htm", "pgs/opponents.htm",
        "pgs/preferences.htm", "pgs/server.htm",       "pgs/puppet.htm",
    };
    // The range check comes before the index: topic 1 reads element 0 and topic 9 element 8.
    if (topic < 1 || topic > 9) return kHelpStartPage;
    return kPages[topic - 1];
}

std::string MissingHelpPageText(std::string_view page) {
    return "We're sorry, but the help page " + std::string(page) +
           " could not be found.\nPlease try reinstalling the card table package, or visit\n" +
           std::string(kMakerWebAddress) + " for more assistance.";
}

bool ShowHelpTopic(int topic, const std::filesystem::path& helpFolder) {
    const std::string_view page = HelpTopicPage(topic);
    const std::filesystem::path file = helpFolder / std::filesystem::path(std::string(page));
    std::error_code error;
    // The page is checked before TheHelpWindow is called, so a missing page neither makes nor
    // raises the window.
    if (helpFolder.empty() || !std::filesystem::is_regular_file(file, error)) {
        ShowErrorBox(MissingHelpPageText(page));
        return false;
    }
    HelpWindow& window = TheHelpWindow();
    if (!window.ShowPage(file)) return false;
    // Only a hidden window is placed; one already on screen stays where the user has put it.
    if (!window.isVisible()) {
        // Beside the window that asked, so the table stays in sight.
        const QWidget* from = QApplication::activeWindow();
        // With no active window, or the help window itself active, a visible main window serves
        // instead. If there are several, the last in Qt's list wins; if there is none, the window
        // isn't moved.
        if (from == nullptr || from == &window) {
            from = nullptr;
            for (const QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && qobject_cast<const QMainWindow*>(top) != nullptr)
                    from = top;
        }
        if (from != nullptr) {
            const QRect frame = from->frameGeometry();
            int left = frame.right() + 8;
            if (const QScreen* screen = from->screen()) {
                const QRect room = screen->availableGeometry();
                // Keeps the window on the asking window's screen. With room from 0 to 1919, a help
                // window 600 wide and a frame ending at 1500, left goes from 1508 to 1319. The
                // outer max lets the left edge win when the window is wider than the screen.
                left = std::max(room.left(), std::min(left, room.right() - window.width()));
            }
            window.move(left, frame.top());
        }
    }
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

bool ShowHelpTopic(int topic) {
    std::filesystem::path helpFolder;
    if (!GetFolderByTag(kHelpFolderTag, helpFolder)) {
        ShowErrorBox(MissingHelpPageText(HelpTopicPage(topic)));
        return false;
    }
    return ShowHelpTopic(topic, helpFolder);
}

Rect GetPictureRect(const Picture24* picture) {
    if (picture == nullptr) return {};
    return Rect{0, 0, picture->Width(), picture->Height()};
}

// Seat 1 is left alone. The bracket closes when the function returns, after all three seats are
// set, or earlier if something throws.
void RestoreSeatPuppets(TfrmPlugIns& plugIns, bool keepPicturePuppets) {
    UpdateBracket bracket(plugIns);
    for (Seat seat = 2; seat <= 4; ++seat) {
        std::string name = plugIns.Players().PlugInFileOfSeat(seat);
        // The substitute's file name is searched for anywhere in the text, so it is also found
        // behind a folder path.
        if ((TfrmPlugIns::IsZKPuppet(name) && !keepPicturePuppets) ||
            name.find(kSubstitutePuppetFile) != std::string::npos)
            name = "???";  // names nothing: a random installed puppet is taken
        plugIns.SetSeatPuppet(seat, name);
    }
}

void RestoreSeatPuppets(bool keepPicturePuppets) {
    RestoreSeatPuppets(FormOf(frmPlugIns), keepPicturePuppets);
}

}  // namespace pallow
