// Files dropped on the main window: a single picture file becomes the player's picture.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "app/Main.h"
#include "platform/ErrorBox.h"
#include "table/puppets/Mumkins.h"

namespace pallow {

namespace {

QStringList DroppedUrls(const QMimeData* data) {
    QStringList urls;
    if (data == nullptr || !data->hasUrls()) return urls;
    for (const QUrl& url : data->urls()) urls.push_back(url.toString(QUrl::FullyEncoded));
    return urls;
}

}  // namespace

// `files` are the dropped items as URLs; only a local file is a picture file.
void Tfrmmain::HandleDropFiles(const QStringList& files) {
    if (files.size() > 1) {
        ShowError(std::string(kDropOneFileText));
        return;
    }
    if (files.isEmpty() || frmMumkins == nullptr) return;
    const QUrl url(files.front(), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) return;
    const std::string path = url.toLocalFile().toStdString();
    if (path.empty()) return;
    frmMumkins->SetPictureFromFile(path);
}

void Tfrmmain::dragEnterEvent(QDragEnterEvent* event) {
    // Only files are taken: a drag of nothing but web addresses or text is refused at once.
    const QMimeData* data = event->mimeData();
    const QList<QUrl> urls = data != nullptr ? data->urls() : QList<QUrl>();
    const bool files =
        std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
    if (files) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void Tfrmmain::dropEvent(QDropEvent* event) {
    const QStringList urls = DroppedUrls(event->mimeData());
    // The drop is finished first; the picture is read (and any message box opens) after it.
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, urls] { HandleDropFiles(urls); });
}

}  // namespace pallow
