/*
 * Joins three seat texts and a location description into one RTF document and shows it in a window
 * filled by a single rich edit control. The constructor only builds the layout and loads no text.
 * Each UpdateAboutText call fetches the texts again through the callbacks in sources_, so nothing
 * is cached between calls.
 */
#include "prefs/media/AboutPlayers.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ErrorBox.h"

namespace pallow {

// The constructor doesn't set this pointer, so whoever creates the window assigns it; the
// destructor only clears it.
TfrmAboutPlugins* frmAboutPlugins = nullptr;

std::string BuildAboutText(const std::array<std::string, 3>& seatTexts,
                           const std::string& locationDescription) {
    std::string text =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
        "Times New Roman;}{\\f1\\fnil\\fcharset0 Times New Roman;}}";
    // Entries are picked by number: \cf2 below is red 128 with blue 255, and \cf0 is the default
    // colour.
    text +=
        "{\\colortbl ;\\red0\\green0\\blue255;\\red128\\green0\\blue255;}\\viewkind4\\uc1\\pard";
    // A blank ends each paragraph mark a description follows: one starting with a letter would
    // otherwise run into the mark ("\\parAnn") and lose its first word.
    text += "\\f0\\cf2\\b\\fs40 About the Players:\\b0\\cf0\\par\\fs30\\par ";
    for (const std::string& seat : seatTexts) {
        text += seat;
        text += "\\par\\par ";
    }
    text += "\\f0\\cf2\\b\\fs40 About the Location:\\b0\\cf0\\par\\fs30\\par ";
    text += locationDescription;
    text += "\\par\\par";
    text += "}";
    return text;
}

TfrmAboutPlugins::TfrmAboutPlugins(AboutTextSources sources, QWidget* parent)
    : QWidget(parent, Qt::Window), sources_(std::move(sources)) {
    setObjectName("frmAboutPlugins");
    setWindowTitle("About The Plugins");
    setMinimumSize(300, 200);
    resize(500, 300);
    // Needs the size set above: on a 1920x1080 screen at the origin, (959,539) minus (249,149)
    // puts the corner at (710,390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel1);
    RE = new TRichEditRawRtf(Panel1);
    // Its hint "RE" is never shown (hints are off), so it carries none.
    RE->setObjectName("RE");
    // The selection is hidden while the control has no focus.
    QPalette palette = RE->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    RE->setPalette(palette);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(RE);
}

TfrmAboutPlugins::~TfrmAboutPlugins() {
    // Another window may have taken the pointer since, and then it must stay.
    if (frmAboutPlugins == this) frmAboutPlugins = nullptr;
}

void TfrmAboutPlugins::UpdateAboutText() {
    std::array<std::string, 3> seats;
    // Seats 2..4 fill entries 0..2. An unset callback leaves its text empty, as calling an empty
    // std::function would throw.
    for (int seat = 2; seat <= 4; ++seat)
        if (sources_.seatAboutText)
            seats[static_cast<std::size_t>(seat - 2)] = sources_.seatAboutText(seat);
    const std::string location = sources_.locationDescription ? sources_.locationDescription() : "";
    try {
        LoadRtfText(*RE, BuildAboutText(seats, location), false);
    } catch (const EOutOfResources& error) {
        ShowErrorBox(error.what());
    }
}

}  // namespace pallow
