#pragma once
// The "About The Plugins" window frmAboutPlugins: the descriptions of the three opponents'
// puppets and of the location, as formatted text. Its text is rebuilt whenever a location or a
// seat's puppet is loaded. No menu item opens it.

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "prefs/media/RichEditRawRtf.h"

class QFrame;

namespace pallow {

// The about text: the fixed layout with "About the Players:", the texts of seats 2, 3 and 4,
// "About the Location:" and the location's description. The descriptions go in as they are;
// they may hold RTF of their own, which the control reads in its small subset.
std::string BuildAboutText(const std::array<std::string, 3>& seatTexts,
                           const std::string& locationDescription);

// Where the texts come from: the puppet of a seat (2..4) and the current location.
struct AboutTextSources {
    std::function<std::string(int seat)> seatAboutText;
    std::function<std::string()> locationDescription;
};

class TfrmAboutPlugins : public QWidget {
  public:
    explicit TfrmAboutPlugins(AboutTextSources sources, QWidget* parent = nullptr);
    ~TfrmAboutPlugins() override;

    // Builds the about text and loads it, replacing the content. A text the control can't load
    // ("Failed to load stream.") goes to the error box.
    void UpdateAboutText();
    TRichEditRawRtf& RichEdit() { return *RE; }

  private:
    AboutTextSources sources_;
    QFrame* Panel1 = nullptr;
    TRichEditRawRtf* RE = nullptr;
};

extern TfrmAboutPlugins* frmAboutPlugins;

}  // namespace pallow
