/*
 * Shows local HTML pages in a text browser and decides itself what each clicked link does. Clicks
 * arrive in FollowLink, which hands web and mail addresses to the system, scrolls for links within
 * the page and sends other local files through ShowPage. A single shared window is made on demand
 * and tracked by a guarded pointer.
 */
#include "table/windows/HelpWindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <system_error>

#include "platform/ErrorBox.h"
#include "table/ShellFunctions.h"

namespace pallow {

namespace {

// The QPointer turns null by itself when the window is deleted on closing, so TheHelpWindow then
// makes a new one.
QPointer<HelpWindow>& HelpWindowPointer() {
    static QPointer<HelpWindow> window;
    return window;
}

bool IsReadableFile(const std::filesystem::path& file) {
    // With an error code, the file test reports failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) &&
           QFileInfo(QString::fromStdString(file.string())).isReadable();
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Zorrin's Pallow Help"));
    setObjectName(QStringLiteral("HelpWindow"));
    resize(640, 480);
    // Help left open must not keep the program alive once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The browser must not navigate by itself, or links would bypass FollowLink and its check for
    // missing pages.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { FollowLink(link); });
}

bool HelpWindow::ShowPage(const std::filesystem::path& file) {
    // Checked before the source changes, so a missing page leaves the current one on display.
    if (!IsReadableFile(file)) {
        ShowErrorBox(MissingHelpPageText(file.filename().string()));
        return false;
    }
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())),
                        QTextDocument::HtmlResource);
    return true;
}

void HelpWindow::FollowLink(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        OpenWebPage(link.toString().toStdString());
        return;
    }
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        browser_->scrollToAnchor(link.fragment());
        return;
    }
    // Relative links resolve against the page on display: from help/a.html, "b.html#x" leads to
    // help/b.html with fragment x.
    const QUrl target = browser_->source().resolved(link);
    if (!target.isLocalFile()) return;  // help pages link only to each other and to the web
    const std::filesystem::path file = target.toLocalFile().toStdString();
    if (!ShowPage(file)) return;
    // The page was loaded without its fragment, so the scroll comes afterwards.
    if (target.hasFragment()) browser_->scrollToAnchor(target.fragment());
}

HelpWindow& TheHelpWindow() {
    QPointer<HelpWindow>& window = HelpWindowPointer();
    if (window.isNull()) {
        window = new HelpWindow;
        window->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    return *window;
}

// Unlike TheHelpWindow, this never creates the window.
HelpWindow* CurrentHelpWindow() { return HelpWindowPointer().data(); }

}  // namespace pallow
