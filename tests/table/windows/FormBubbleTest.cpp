/*
 * These tests follow a speech bubble from its text to the screen: wrapped text gives the window
 * its size, the size and style give the shape, and the shape's tip is laid on a point of the main
 * window. The BubbleShape tests need no window and check the geometry with plain numbers. The
 * BubbleTest fixture supplies an active main window, which showing a bubble requires, and a fake
 * clock. Expiry is tested by moving that clock and calling Timer1Timer directly, so no test waits
 * for the real timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "prefs/Preferences.h"
#include "rules/TickClock.h"
#include "table/windows/FormBubble.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {
namespace {

// Expected label heights are multiples of this value, so family, pixel size and style strategy
// here have to agree with the font the bubble draws in.
int LineHeight() {
    QFont font(ProgramFontFamily(ProgramFont::kSans));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoFontMerging);
    return QFontMetrics(font).height();
}

// The main window the bubbles point into, shown and active, its client area at a known place.
class BubbleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPreferences();
        SetFakeTickClock(1000);
        main_ = std::make_unique<QWidget>();
        main_->setGeometry(100, 200, 500, 300);
        main_->show();
        main_->activateWindow();
        QApplication::setActiveWindow(main_.get());
        // Activation arrives through the event loop, so events are processed until it has
        // happened, at most 50 times. If it never does, the assertion below fails the setup and
        // the test body is not run.
        for (int i = 0; i < 50 && !main_->isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(main_->isActiveWindow());
        bubble_ = std::make_unique<TfrmBubble>(main_.get());
    }
    void TearDown() override {
        // The bubble goes before the window it was built on. A QWidget deletes its children with
        // itself, so the other order could delete a child bubble twice.
        bubble_.reset();
        main_.reset();
        ResetTickSource();
        ResetPreferences();
    }

    // Where the tail's tip is on the screen.
    QPoint TipOnScreen(std::uint8_t style) const {
        // The tip is given in the bubble window's own coordinates, hence the added position. The
        // style has to be the one the bubble was shown with, because the tip's place depends on
        // it.
        return bubble_->pos() + BubbleShapeFor(bubble_->width(), bubble_->height(), style).tip;
    }

    std::unique_ptr<QWidget> main_;
    std::unique_ptr<TfrmBubble> bubble_;
};

// --- sizing from the wrapped text --------------------------------------------------------------

TEST_F(BubbleTest, SizesTheWindowFromTheWrappedText) {
    const int line = LineHeight();
    const std::string longText =
        "Well now, that was a fine trick you took there, but I have a few tricks of my own "
        "left in this old hand of mine, so mind your trumps!";
    struct Case {
        std::string text;
        std::uint8_t style;
        int width;  // -1: wider than the minimum, at most the maximum
        int lines;  // -1: more than one
    };
    // A width of 85 is the minimum label of 75 plus 5 pixels of margin on both sides. An empty
    // text still takes one line, and a carriage return with its line feed counts as a single
    // break.
    const Case cases[] = {
        {"Hi", kBubbleSpeech, 85, 1},   // label minimum 75 plus margins
        {"Hi", kBubbleThought, 85, 1},  // a taller tail
        {"Hi", 1, 85, 1},               // style 1 is speech
        {"", kBubbleSpeech, 85, 1},
        {"one\ntwo\nthree", kBubbleSpeech, 85, 3},
        {"one\r\ntwo", kBubbleSpeech, 85, 2},
        {longText, kBubbleSpeech, -1, -1},
        {std::string(120, 'W'), kBubbleSpeech, -1, -1},  // one long word is broken too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bubble_->BuildBubbleRegion(c.text, c.style);
        // Styles from 2 upward have the thought tail, 0 and 1 the speech tail.
        const int tail = c.style >= 2 ? kThoughtTailHeight : kSpeechTailHeight;
        const QRect label = bubble_->Contents1().geometry;
        EXPECT_EQ(label.topLeft(), QPoint(5, 5));
        EXPECT_EQ(bubble_->width(), 10 + label.width());
        EXPECT_EQ(bubble_->height(), 10 + tail + label.height());
        // The label is a whole number of lines high, so no line is cut in half.
        EXPECT_EQ(label.height() % line, 0);
        if (c.width >= 0) {
            EXPECT_EQ(bubble_->width(), c.width);
        } else {
            EXPECT_GT(bubble_->width(), 150);
            EXPECT_LE(bubble_->width(), TfrmBubble::kMaxWidth);
        }
        if (c.lines >= 0)
            EXPECT_EQ(label.height(), c.lines * line);
        else
            EXPECT_GE(label.height(), 2 * line);
    }
}

// Passing no text differs from passing an empty one: the size stays as it was and only the shape
// is built anew, here with the tip of the thought style 30 pixels from the right edge.
TEST_F(BubbleTest, KeepsTheSizeWhenBuiltWithoutAText) {
    bubble_->BuildBubbleRegion(std::string_view("Two\nlines"), kBubbleSpeech);
    const QSize size = bubble_->size();
    const BubbleShape shape = bubble_->BuildBubbleRegion(std::nullopt, kBubbleThought);
    EXPECT_EQ(bubble_->size(), size);
    EXPECT_EQ(shape.tip, QPoint(size.width() - 30, size.height()));
}

// --- the shape --------------------------------------------------------------------------------

TEST(BubbleShape, SpeechBodyAndTailButNotTheCorners) {
    // The tail takes the lowest rows of the window, and the body is what remains above it.
    const int w = 120, h = 70, body = h - kSpeechTailHeight;
    const BubbleShape shape = BubbleShapeFor(w, h, kBubbleSpeech);
    // The tip is (85, 70) for a window of 120 by 70. Its y equals the height, so it lies one row
    // below the last row, 69, and the point spoken at is not covered.
    EXPECT_EQ(shape.tip, QPoint(w - 35, h));  // 35 pixels left of the right edge
    const QRegion& r = shape.region;
    EXPECT_TRUE(r.contains(QPoint(w / 2, body / 2)));
    EXPECT_TRUE(r.contains(QPoint(7, 0)));
    EXPECT_TRUE(r.contains(QPoint(0, 7)));
    EXPECT_TRUE(r.contains(QPoint(w - 1, body - 8)));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, body - 1), QPoint(w - 1, body - 1)})
        EXPECT_FALSE(r.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_FALSE(r.contains(QPoint(w / 2, body)));      // below the body, away from the tail
    EXPECT_TRUE(r.contains(QPoint(w - 27, body + 1)));  // the tail's wide top
    EXPECT_TRUE(r.contains(QPoint(w - 34, h - 3)));     // near the tip
    // The tail narrows toward the tip: x = 93 is inside just below the body, but three rows from
    // the bottom x = 86 is inside and 98 is not.
    EXPECT_FALSE(r.contains(QPoint(w - 22, h - 3)));
    EXPECT_FALSE(r.contains(QPoint(0, h - 1)));
    EXPECT_FALSE(r.contains(QPoint(w - 1, h - 1)));
}

TEST(BubbleShape, ThoughtBodyAndTrailOfThreeEllipses) {
    const int w = 120, h = 80;
    const BubbleShape shape = BubbleShapeFor(w, h, kBubbleThought);
    EXPECT_EQ(shape.tip, QPoint(w - 30, h));  // 30 pixels left of the right edge
    // Style 3 gives the same region as the thought style.
    EXPECT_EQ(BubbleShapeFor(w, h, 3).region, shape.region);
    const QRegion& r = shape.region;
    EXPECT_TRUE(r.contains(QPoint(w / 2, (h - kThoughtTailHeight) / 2)));
    EXPECT_FALSE(r.contains(QPoint(0, 0)));
    // For this size the centres are (99, 49), (97, 63) and (95, 75), so the trail drifts left as
    // it falls toward the tip at (90, 80).
    EXPECT_TRUE(r.contains(QPoint(w - 21, h - 31)));  // centres of the three ellipses
    EXPECT_TRUE(r.contains(QPoint(w - 23, h - 17)));
    EXPECT_TRUE(r.contains(QPoint(w - 25, h - 5)));
    EXPECT_FALSE(r.contains(QPoint(w - 25, h - 11)));  // the gaps between them
    EXPECT_FALSE(r.contains(QPoint(w - 22, h - 23)));
    EXPECT_FALSE(r.contains(QPoint(w / 2, h - 20)));
}

TEST(BubbleShape, FrameIsOnePixelInsideTheRegion) {
    // The region spans x 2 to 7 and y 3 to 7. Its outermost pixels form the frame, so (2, 3) is
    // black and (3, 4) is already clear.
    const QImage frame = FrameOfRegion(QRegion(2, 3, 6, 5), 10, 10);
    // qRgb yields a fully opaque colour, so a transparent pixel does not pass as black.
    const auto black = [&](int x, int y) { return frame.pixel(x, y) == qRgb(0, 0, 0); };
    const auto clear = [&](int x, int y) { return qAlpha(frame.pixel(x, y)) == 0; };
    for (int x = 2; x < 8; ++x) EXPECT_TRUE(black(x, 3) && black(x, 7)) << x;
    for (int y = 3; y < 8; ++y) EXPECT_TRUE(black(2, y) && black(7, y)) << y;
    EXPECT_TRUE(clear(3, 4) && clear(6, 6));                                // inside
    EXPECT_TRUE(clear(1, 3) && clear(8, 5) && clear(4, 8) && clear(0, 0));  // outside
}

// --- showing ---------------------------------------------------------------------------------

TEST_F(BubbleTest, ShowsShapedWithTheTipOnThePoint) {
    // The point is given in the main window's client coordinates, and the tip must land on the
    // same spot of the screen.
    bubble_->ShowText(240, 150, "Three!", 1000, kBubbleSpeech);
    ASSERT_TRUE(bubble_->isVisible());
    EXPECT_EQ(TipOnScreen(kBubbleSpeech), main_->mapToGlobal(QPoint(240, 150)));
    EXPECT_EQ(bubble_->mask(), BubbleShapeFor(bubble_->width(), bubble_->height(), 0).region);
    EXPECT_TRUE(main_->isActiveWindow());  // the bubble takes no activation
    EXPECT_TRUE(bubble_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(bubble_->windowFlags().testFlag(Qt::FramelessWindowHint));

    // The bubble is still up from the first text, so this also checks that size, mask and position
    // all follow a change of style.
    bubble_->ShowText(60, 80, "Hmm, a thought", 0, kBubbleThought);
    EXPECT_EQ(bubble_->Style(), kBubbleThought);
    EXPECT_EQ(TipOnScreen(kBubbleThought), main_->mapToGlobal(QPoint(60, 80)));
    EXPECT_EQ(bubble_->mask(), BubbleShapeFor(bubble_->width(), bubble_->height(), 2).region);
}

TEST_F(BubbleTest, DropsTheOldestLinesWhileAboveTheScreen) {
    const int screenTop = main_->screen()->geometry().top();
    const int line = LineHeight();
    // The point lies so high that four lines stick out but two fit.
    const QPoint origin = main_->mapToGlobal(QPoint(0, 0));
    // With two lines the window is 10 + tail + 2 * line high, so its top lies 1 pixel below the
    // screen's top edge. A third line would push it above the edge, which is why "first" and
    // "second" have to go.
    const int y = screenTop - origin.y() + 10 + kSpeechTailHeight + 2 * line + 1;
    bubble_->ShowText(200, y, "first\nsecond\nthird\nfourth", 1000, kBubbleSpeech);
    EXPECT_EQ(bubble_->Contents1().text.split(QChar::LineSeparator),
              (QStringList{"third", "fourth"}));
    EXPECT_GE(bubble_->y(), screenTop);
    EXPECT_EQ(TipOnScreen(kBubbleSpeech), main_->mapToGlobal(QPoint(200, y)));

    // One line that does not fit is shown anyway, partly above the screen.
    bubble_->ShowText(200, screenTop - origin.y() + 5, "a\nb", 1000, kBubbleSpeech);
    // Five pixels below the edge not even one line fits. Dropping stops at the last line, so the
    // bubble never ends up empty.
    EXPECT_EQ(bubble_->Contents1().text, QStringLiteral("b"));
    EXPECT_LT(bubble_->y(), screenTop);
    EXPECT_TRUE(bubble_->isVisible());
}

TEST_F(BubbleTest, ShowsNothingWhileTheMainWindowIsNotActive) {
    // A second window takes the activation away; the loop below lets the event queue deliver the
    // change.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    for (int i = 0; i < 50 && main_->isActiveWindow(); ++i) QApplication::processEvents();
    ASSERT_FALSE(main_->isActiveWindow());
    bubble_->ShowText(100, 100, "Nobody looks", 1000, kBubbleSpeech);
    EXPECT_FALSE(bubble_->isVisible());
    // Nothing was shown, so there is nothing to expire and the timer stays off.
    EXPECT_FALSE(bubble_->Timer1().isActive());

    TfrmBubble orphan;  // no main window at all
    orphan.ShowText(100, 100, "Nobody looks", 1000, kBubbleSpeech);
    EXPECT_FALSE(orphan.isVisible());
}

TEST_F(BubbleTest, DrawsTheTextPlainWithABlackOutline) {
    // Read as markup, this text would come out as the much shorter "bold & it". The two widths
    // measured below tell the cases apart.
    const std::string text = "<b>bold</b> &amp; <i>it</i>";
    bubble_->ShowText(200, 200, text, 1000, kBubbleSpeech);
    EXPECT_EQ(bubble_->Contents1().text, QString::fromStdString(text));

    QFont font = bubble_->font();
    const int literal = QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
    const int rendered = QFontMetrics(font).horizontalAdvance(QStringLiteral("bold & it"));
    // These two bounds make the width check meaningful: above 75 the label is not padded to its
    // minimum, and below 190 the text stays on one line, so the label is as wide as the text.
    ASSERT_GT(literal, 75);
    ASSERT_LT(literal, 190);
    EXPECT_NEAR(bubble_->Contents1().geometry.width(), literal, 1);

    // The ink of the text spans the literal width, tags and entity included.
    const QImage shot = bubble_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect label = bubble_->Contents1().geometry;
    // The start values are reversed, so a label without any ink leaves right - left negative and
    // fails the checks.
    int left = shot.width(), right = -1;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(right - left, rendered + 20);
    // The ink may fall a little short of the advance width, because glyphs have blank space at
    // their sides.
    EXPECT_GE(right - left, literal - 4);

    const int w = bubble_->width();
    const int body = bubble_->height() - kSpeechTailHeight;
    EXPECT_EQ(shot.pixel(w / 2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(w / 2, body - 1), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(0, body / 2), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(w - 1, body / 2), qRgb(0, 0, 0));
    // This row lies inside the outline and within the 5 pixel margin below the text, so it must
    // show the plain background.
    EXPECT_EQ(shot.pixel(w / 2, body - 3), qRgb(255, 255, 255));
    // Near its point the tail is all outline.
    int tailPixels = 0;
    for (int y = bubble_->height() - 3; y < bubble_->height(); ++y)
        for (int x = 0; x < w; ++x)
            if (bubble_->mask().contains(QPoint(x, y))) {
                ++tailPixels;
                EXPECT_EQ(shot.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            }
    // Without this count the loop would pass even if the mask had no pixels in the last three
    // rows.
    EXPECT_GT(tailPixels, 0);
}

// --- hiding after the bubble duration ---------------------------------------------------------

TEST_F(BubbleTest, HidesOnceTheDurationHasPassed) {
    bubble_->ShowText(200, 200, "Pass.", static_cast<std::uint32_t>(TickCount()), 0);
    ASSERT_TRUE(bubble_->isVisible());
    EXPECT_TRUE(bubble_->Timer1().isActive());
    EXPECT_EQ(bubble_->Timer1().interval(), 500);

    // The age must exceed the duration: at 270 ticks the bubble stays, at 271 it goes.
    AdvanceFakeTickClock(270);
    bubble_->Timer1Timer();
    EXPECT_TRUE(bubble_->isVisible());  // not more than the duration yet
    AdvanceFakeTickClock(1);
    bubble_->Timer1Timer();
    EXPECT_FALSE(bubble_->isVisible());
    EXPECT_FALSE(bubble_->Timer1().isActive());

    // A shorter preference, and a time stamp from before the 32-bit count wrapped.
    gBubbleDuration = 170;
    // The clock's low 32 bits are now 100 and the stamp is 16 before the wrap, so the age is 116,
    // which is within 170. Another 60 ticks make it 176 and the bubble hides. A subtraction that
    // is not kept to 32 bits would get the age wrong.
    SetFakeTickClock((std::uint64_t{1} << 32) + 100);
    bubble_->ShowText(200, 200, "Again", 0xFFFFFFF0u, 0);
    bubble_->Timer1Timer();
    EXPECT_TRUE(bubble_->isVisible());
    AdvanceFakeTickClock(60);
    bubble_->Timer1Timer();
    EXPECT_FALSE(bubble_->isVisible());
}

// The second text is stamped at tick 1200 and checked at 1400, an age of 200. Measured from the
// first stamp, 1000, it would be 400 and past the duration, so staying visible proves that the new
// stamp counts.
TEST_F(BubbleTest, HidingDirectlyStopsTheTimerAndANewTextRestartsIt) {
    bubble_->ShowText(200, 200, "Four!", 1000, 0);
    bubble_->hide();
    EXPECT_FALSE(bubble_->Timer1().isActive());
    AdvanceFakeTickClock(200);
    bubble_->ShowText(200, 200, "Smudge!", static_cast<std::uint32_t>(TickCount()), 0);
    EXPECT_TRUE(bubble_->Timer1().isActive());
    AdvanceFakeTickClock(200);
    bubble_->Timer1Timer();
    EXPECT_TRUE(bubble_->isVisible());  // counted from the new time stamp
    // Closing the window must stop the timer just as hiding it does.
    bubble_->close();
    EXPECT_FALSE(bubble_->isVisible());
    EXPECT_FALSE(bubble_->Timer1().isActive());
}

// --- the four windows ------------------------------------------------------------------------

TEST_F(BubbleTest, CreatesAndFreesTheFourWindows) {
    CreateBubbleWindows(main_.get());
    // The pointers are copied so that the second call can be shown to leave bubLeft unchanged.
    // They must not be used after FreeBubbleWindows.
    TfrmBubble* const made[] = {frmBubble, bubLeft, bubCenter, bubRight};
    for (TfrmBubble* b : made) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isVisible());
    }
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[1], made[2]);
    EXPECT_NE(made[2], made[3]);
    CreateBubbleWindows(main_.get());  // a second call keeps them
    EXPECT_EQ(bubLeft, made[1]);
    bubCenter->ShowText(250, 100, "Hello", 1000, 0);
    EXPECT_TRUE(bubCenter->isVisible());
    // One bubble is still visible here, so freeing has to cope with a window that is showing. It
    // runs while main_ still exists, and the globals are null afterwards.
    FreeBubbleWindows();
    EXPECT_EQ(frmBubble, nullptr);
    EXPECT_EQ(bubRight, nullptr);
}

}  // namespace
}  // namespace pallow
