// The about windows: the About the Plugins text with untrusted descriptions, the rich text
// control's loading and its failure, and the about picture with its clock joke.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <ctime>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/ErrorBox.h"
#include "prefs/media/AboutImage.h"
#include "prefs/media/AboutPlayers.h"
#include "prefs/media/MediaTestApplication.h"
#include "prefs/media/RichEditRawRtf.h"
#include "prefs/media/SPLASH.h"
#include "prefs/media/help.h"
#include "resources/ProgramResources.h"

namespace pallow {
namespace {

// Both callbacks hold copies, so the result stays valid after the arguments are gone. Seats count
// from 2: seat 2 takes the first text and seat 4 the third. The index isn't checked, so pass a
// text for each of the three seats.
AboutTextSources Sources(std::vector<std::string> seats, std::string location) {
    AboutTextSources sources;
    sources.seatAboutText = [seats](int seat) { return seats[static_cast<std::size_t>(seat - 2)]; };
    sources.locationDescription = [location] { return location; };
    return sources;
}

// Every run of text with its format, in order.
struct TextRun {
    QString text;
    QTextCharFormat format;
};
// Walks the blocks in order and, within each, the fragments, which Qt splits where the character
// format changes. An empty paragraph has no fragment and adds no run.
std::vector<TextRun> Runs(const QTextDocument& document) {
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}
// Finds the first run whose whole text is equal, so a phrase that a format change splits in two
// isn't found. The pointer leads into the vector and is valid only while that vector is unchanged.
const TextRun* RunWith(const std::vector<TextRun>& runs, const QString& text) {
    for (const TextRun& run : runs)
        if (run.text == text) return &run;
    return nullptr;
}

TEST(AboutPluginsTest, TheTextHasTheFixedLayoutWithTheDescriptionsInOrder) {
    // The fixed layout, with a blank after each paragraph mark that a description follows: a
    // description starting with a letter would otherwise run into the mark ("\\parAnn") and
    // lose its first word.
    const std::string expected =
        std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033") +
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}" +
        "{\\f1\\fnil\\fcharset0 Times New Roman;}}" +
        "{\\colortbl ;\\red0\\green0\\blue255;\\red128\\green0\\blue255;}" +
        "\\viewkind4\\uc1\\pard" +
        "\\f0\\cf2\\b\\fs40 About the Players:\\b0\\cf0\\par\\fs30\\par " +
        "A\\par\\par B\\par\\par C\\par\\par " +
        "\\f0\\cf2\\b\\fs40 About the Location:\\b0\\cf0\\par\\fs30\\par " + "L\\par\\par}";
    EXPECT_EQ(BuildAboutText({"A", "B", "C"}, "L"), expected);

    TfrmAboutPlugins about(Sources({"Ann plays fast.", "Bo", "Cy"}, "A quiet inn."));
    EXPECT_EQ(about.windowTitle(), "About The Plugins");
    // Building the window neither shows it nor fills in the text; the sources are read by
    // UpdateAboutText below.
    EXPECT_FALSE(about.isVisible());
    about.UpdateAboutText();
    const QTextDocument& document = *about.RichEdit().document();
    // Each \par becomes one line break. The two after a heading and the two after each description
    // give the blank lines seen here, and the last pair ends the text.
    EXPECT_EQ(document.toPlainText(),
              "About the Players:\n\nAnn plays fast.\n\nBo\n\nCy\n\nAbout the Location:\n\nA quiet "
              "inn.\n\n");
    const std::vector<TextRun> runs = Runs(document);
    const TextRun* heading = RunWith(runs, "About the Location:");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->format.fontWeight(), QFont::Bold);
    // RTF gives sizes in half points, so \fs40 is 20 points, and \fs30 makes the descriptions 15.
    EXPECT_DOUBLE_EQ(heading->format.fontPointSize(), 20.0);
    // \cf2 picks the second colour after the empty default entry of the table: red 128, green 0,
    // blue 255.
    EXPECT_EQ(heading->format.foreground().color(), QColor(128, 0, 255));
    const TextRun* body = RunWith(runs, "Ann plays fast.");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->format.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(body->format.fontPointSize(), 15.0);
    EXPECT_TRUE(about.RichEdit().isReadOnly());
}

TEST(AboutPluginsTest, AHostileDescriptionIsShownLiterallyWithOnlyTheSmallRtfSubsetRead) {
    const std::string hostile =
        "<img src=x onerror=alert(1)><b>bold?</b>&amp; {\\rtf1\\b x\\b0 "
        "{\\field{\\*\\fldinst HYPERLINK \"http://evil\"}{\\fldrslt here}}"
        "{\\pict\\pngblip 89504e47}\\i it\\i0 \\'e9\\'80\\ul under\\ulnone \\u8364? \\\\ \\{}";
    // The location text can use the colour table of the surrounding layout: \cf1 is its first
    // colour, pure blue.
    TfrmAboutPlugins about(Sources({hostile, "", ""}, "{\\*\\generator x}\\cf1 blue"));
    about.UpdateAboutText();
    const QTextDocument& document = *about.RichEdit().document();
    const QString text = document.toPlainText();
    // A control word's delimiting blank belongs to it, as RTF has it.
    EXPECT_TRUE(text.contains("<img src=x onerror=alert(1)><b>bold?</b>&amp; xhereité€under? \\ {"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("HYPERLINK"));
    EXPECT_FALSE(text.contains("89504e47"));
    EXPECT_FALSE(text.contains("generator"));
    const std::vector<TextRun> runs = Runs(document);
    // Looks at every run, because an image or a link would show up in the format and not in the
    // plain text.
    for (const TextRun& run : runs) {
        EXPECT_FALSE(run.format.isImageFormat());
        EXPECT_FALSE(run.format.isAnchor()) << run.text.toStdString();
    }
    const TextRun* bold = RunWith(runs, "x");
    const TextRun* italic = RunWith(runs, "it");
    const TextRun* blue = RunWith(runs, "blue");
    // The pointers are followed below, so a missing run has to end the test here.
    ASSERT_TRUE(bold && italic && blue);
    EXPECT_EQ(bold->format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(italic->format.fontItalic());
    EXPECT_EQ(blue->format.foreground().color(), QColor(0, 0, 255));
    // The literal markup is text: nothing of it became an element of the document.
    EXPECT_FALSE(document.toHtml().contains("<img"));
}

// A stream whose reads fail part-way.
class FailingBuffer : public std::streambuf {
  protected:
    // No read buffer is ever set up, so the first read already ends here and throws.
    int_type underflow() override { throw std::ios_base::failure("disk gone"); }
};

TEST(AboutPluginsTest, AStreamThatFailsGivesFailedToLoadStreamAndKeepsTheContent) {
    TRichEditRawRtf control;
    // Gives the control known content, so that the check after both failures can tell whether a
    // failed load has altered it.
    LoadRtfText(control, "{\\rtf1 kept}", false);
    FailingBuffer buffer;
    std::istream failing(&buffer);
    // With no exception bits set, the stream's own read functions catch what the buffer throws and
    // set badbit. The loader has to notice that state, as no exception reaches it from such a
    // read.
    failing.exceptions(std::ios::goodbit);
    try {
        StreamIntoRichEdit(control, failing, false, false, false);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Failed to load stream.");
    }
    // One byte above the limit, the smallest size that must be refused.
    std::istringstream huge(std::string(kRichEditStreamMax + 1, 'a'));
    EXPECT_THROW(StreamIntoRichEdit(control, huge, false, false, false), EOutOfResources);
    EXPECT_EQ(control.toPlainText(), "kept");

    // Plain text, and the selection only.
    std::istringstream plain("{\\rtf1 \\b not rtf}\r\nline two");
    // The last flag asks for plain text, so braces and control words stay as typed, and the pair
    // \r\n becomes a single line break.
    StreamIntoRichEdit(control, plain, false, false, true);
    EXPECT_EQ(control.toPlainText(), "{\\rtf1 \\b not rtf}\nline two");
    QTextCursor all = control.textCursor();
    // Selecting the whole document means that replacing the selection leaves nothing of the old
    // text.
    all.select(QTextCursor::Document);
    control.setTextCursor(all);
    LoadRtfText(control, "{\\rtf1 new\\par}", true);
    EXPECT_EQ(control.toPlainText(), "new\n");

    // Through the window the error goes to the error box.
    std::vector<std::string> boxes;
    // The handler is global and refers to the local vector, so it is taken out again before the
    // test ends.
    SetErrorBoxHandler([&](const std::string& text) { boxes.push_back(text); });
    // The first description alone fills the limit, and the fixed layout around it pushes the total
    // over. The error must stop inside UpdateAboutText and give exactly one box.
    TfrmAboutPlugins about(Sources({std::string(kRichEditStreamMax, 'x'), "", ""}, ""));
    about.UpdateAboutText();
    SetErrorBoxHandler({});
    EXPECT_EQ(boxes, (std::vector<std::string>{"Failed to load stream."}));
}

// Makes a time with the given hour and minute by the local clock; the tests vary nothing else. The
// value -1 for tm_isdst lets mktime work out daylight saving itself, so the hour isn't shifted.
std::time_t LocalTime(int hour, int minute) {
    std::tm at{};
    at.tm_year = 124;
    at.tm_mon = 5;
    at.tm_mday = 12;
    at.tm_hour = hour;
    at.tm_min = minute;
    at.tm_isdst = -1;
    return std::mktime(&at);
}

class AboutImageTest : public ::testing::Test {
  protected:
    // The click count is shared by the whole run and not held by a window, so it is reset on both
    // sides of each test.
    void SetUp() override { ResetAboutImageClicks(); }
    void TearDown() override { ResetAboutImageClicks(); }
    // Clicks the picture (or the version line) while the window is up; true when it closed.
    static bool ClickCloses(TfrmAboutImage& about, bool onVersion = false) {
        // Reopens the window if the click before closed it. On a window that is still up this
        // changes nothing, so the complaint text stays. The click is delivered before mouseClick
        // returns, so the visibility can be read straight away.
        about.show();
        QTest::mouseClick(onVersion ? &about.VersionLabel() : &about.Image1Label(), Qt::LeftButton);
        return !about.isVisible();
    }
};

TEST_F(AboutImageTest, ShowsPicture500AndTheVersion) {
    TfrmAboutImage about([] { return std::string("1.0"); });
    about.show();
    EXPECT_EQ(about.VersionLabel().text(), "Version 1.0");
    EXPECT_EQ(about.size(), QSize(621, 421));
    const QImage shown =
        about.Image1Label().pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const auto dib = ProgramResources().LoadBitmap(kAboutPictureBitmap);
    ASSERT_TRUE(dib);
    // Checked before the loop, since a smaller image would make the pixel reads below go out of
    // range.
    ASSERT_EQ(shown.size(), QSize(620, 420));
    ASSERT_EQ(dib->width, 620);
    // Samples every seventh row and column, 60 rows of 89 pixels. The mask drops the top byte,
    // which the RGB32 format fills and the resource's pixels don't carry. Rows follow one another
    // from the top, so x 14, y 7 is element 7 * 620 + 14 = 4354.
    for (int y = 0; y < 420; y += 7)
        for (int x = 0; x < 620; x += 7)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu,
                      dib->pixels[static_cast<std::size_t>(y) * 620 + x])
                << x << "," << y;
    about.hide();
}

TEST_F(AboutImageTest, AtTenPastTenEightClicksComplainThenClicksClose) {
    TfrmAboutImage about([] { return std::string("1.0"); });
    about.SetClock([] { return LocalTime(10, 10); });
    // The second of these clicks lands on the version line, which has to count just as the picture
    // does.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(ClickCloses(about, k == 1)) << k;
        EXPECT_EQ(about.VersionLabel().text(), kAboutClickText[static_cast<std::size_t>(k)]);
    }
    // The count lasts the run: reopened, the window goes on where it was, with the version line
    // written again.
    about.hide();
    about.show();
    EXPECT_EQ(about.VersionLabel().text(), "Version 1.0");
    about.SetClock([] { return LocalTime(10, 11); });  // the first click's time counts
    // Five more clicks, numbers 3 to 7, bring the count to eight and use up the texts.
    for (int k = 3; k < 8; ++k) {
        EXPECT_FALSE(ClickCloses(about)) << k;
        EXPECT_EQ(about.VersionLabel().text(), kAboutClickText[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(about.VersionLabel().text(), "Medic!");
    // The ninth click closes. The next call opens the window again and one click closes it, with
    // the count still at eight.
    EXPECT_TRUE(ClickCloses(about));
    EXPECT_TRUE(ClickCloses(about));
    EXPECT_EQ(ClickCount, 8);
}

// The first click settles the matter for the whole run: it came at 10:11, so a later click at
// 10:10 closes the window too. A count of 0 can't by itself mean that no click has been made.
TEST_F(AboutImageTest, AtElevenPastTenEveryClickCloses) {
    TfrmAboutImage about([] { return std::string("1.0"); });
    about.SetClock([] { return LocalTime(10, 11); });
    EXPECT_TRUE(ClickCloses(about));
    about.SetClock([] { return LocalTime(10, 10); });
    EXPECT_TRUE(ClickCloses(about, true));
    EXPECT_EQ(ClickCount, 0);
    // A click closes the dialog as accepted, not as rejected.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// Both windows are only built here, and their sizes, titles and flags come from the constructors.
// The label is looked up by its object name, so renaming that object would break the check.
TEST(NeverShownWindowsTest, TheSplashAndHelpWindowsAreMadeWithTheirLayouts) {
    TSplashDialog splash;
    TfrmHelp help;
    EXPECT_EQ(splash.size(), QSize(513, 385));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(splash.findChild<QLabel*>("Message1"), nullptr);
    EXPECT_EQ(help.windowTitle(), "Help");
    EXPECT_EQ(help.size(), QSize(544, 322));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace pallow
