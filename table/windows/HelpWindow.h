#pragma once
// Our help window: the program's help pages (simple HTML files of the program folder's help
// folder) shown in a browser. Links between pages are followed inside the window; web and mail
// addresses open in the user's programs; a link to a page that is not there is reported.

#include <QWidget>
#include <filesystem>

class QTextBrowser;
class QUrl;

namespace pallow {

class HelpWindow : public QWidget {
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page file; false, after the error box, when it is not a readable file.
    bool ShowPage(const std::filesystem::path& file);

    QTextBrowser* Browser() const { return browser_; }

  private:
    void FollowLink(const QUrl& link);

    QTextBrowser* browser_;
};

// The help window ShowHelpTopic uses, made (hidden) on the first call; it closes with the
// program and is deleted when the user closes it.
HelpWindow& TheHelpWindow();
// The help window while it exists, else null.
HelpWindow* CurrentHelpWindow();

}  // namespace pallow
