/*
 * Draws text bubbles as masked top-level windows and takes them down again by polling a tick
 * clock. ShowText drives the work: it wraps and measures the text, sizes the window, builds the
 * region, applies it as the mask and moves the window so that the tail's tip meets the target
 * point. Painting lays the stored text out again and derives the outline from the same size and
 * style, so what is drawn agrees with the mask. The four bubbles share one optional point mapping
 * and are created and freed together.
 */
#include "table/windows/FormBubble.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "prefs/Preferences.h"
#include "rules/TickClock.h"
#include "table/windows/ProgramFonts.h"

namespace pallow {

TfrmBubble* frmBubble = nullptr;
TfrmBubble* bubLeft = nullptr;
TfrmBubble* bubCenter = nullptr;
TfrmBubble* bubRight = nullptr;

namespace {

constexpr int kFontPixels = 11;     // the small sans-serif text of the table
constexpr int kCornerEllipse = 14;  // the body's rounded corners
constexpr int kTabStopChars = 8;    // tabs expand to eight average characters

// The program's own font, so bubbles look the same everywhere.
const QFont& BubbleFont() {
    // Built once, on first use. If the program's font can't be loaded at that moment, the DejaVu
    // Sans fallback stays for the rest of the run.
    static const QFont font = [] {
        const QString family = ProgramFontFamily(ProgramFont::kSans);
        QFont f(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
        f.setPixelSize(kFontPixels);
        // A character the font lacks is not fetched from another installed font.
        f.setStyleStrategy(QFont::NoFontMerging);
        return f;
    }();
    return font;
}

bool IsThought(std::uint8_t style) { return style >= kBubbleThought; }

// The text as shown: every kind of line end becomes a line break, nothing else is interpreted.
QString DisplayText(std::string_view text) {
    // The pair "\r\n" has to go first: replaced one at a time, its two characters would make two
    // breaks. QTextLayout doesn't break at '\n', hence the line separator at the end.
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return s;
}

// The text broken into lines no wider than the label's widest: at spaces, and inside a word only
// when the word alone is too wide. Lines are placed at x 0, one font line apart.
void LayOut(QTextLayout& layout) {
    // Both measuring and painting go through here, so the lines that are drawn are the lines the
    // window was sized for.
    const QFontMetrics metrics(BubbleFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStopChars * metrics.averageCharWidth());
    layout.setTextOption(option);
    layout.beginLayout();
    for (int row = 0;; ++row) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides how much text this line takes, and so where the next createLine
        // starts; it must be set before the loop goes on.
        line.setLineWidth(TfrmBubble::kLabelMaxWidth);
        line.setPosition(QPointF(0, row * metrics.height()));
    }
    layout.endLayout();
}

// The size the wrapped text takes: its widest line by the number of lines.
QSize MeasureText(const QString& text) {
    QTextLayout layout(text, BubbleFont());
    LayOut(layout);
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
    // Rounded up so that a fraction of a pixel at the end of the widest line isn't cut off.
    return QSize(static_cast<int>(std::ceil(width)),
                 layout.lineCount() * QFontMetrics(BubbleFont()).height());
}

QRegion Ellipse(int left, int top, int right, int bottom) {
    // QRect's two-point constructor includes both corners, so one is taken off to make right and
    // bottom exclusive.
    return QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), QRegion::Ellipse);
}

// A rectangle (right and bottom exclusive) with corners rounded by an ellipse of ew x eh.
QRegion RoundRect(int width, int height, int ew, int eh) {
    // A cross of two rectangles leaves the four corners open and an ellipse fills each. For 192 x
    // 66 with a 14 x 14 ellipse, one rectangle spans x 7 to 184 over the full height, the other y
    // 7 to 58 over the full width. A body smaller than the ellipse shrinks the ellipse to fit.
    if (width <= 0 || height <= 0) return {};
    ew = std::min(ew, width);
    eh = std::min(eh, height);
    QRegion r(QRect(ew / 2, 0, width - 2 * (ew / 2), height));
    r += QRect(0, eh / 2, width, height - 2 * (eh / 2));
    r += Ellipse(0, 0, ew, eh);
    r += Ellipse(width - ew, 0, width, eh);
    r += Ellipse(0, height - eh, ew, height);
    r += Ellipse(width - ew, height - eh, width, height);
    return r;
}

QRect ScreenOf(const QWidget* widget) {
    // Without a widget or a screen the result is an empty rectangle, whose top is 0.
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    return screen != nullptr ? screen->geometry() : QRect();
}

}  // namespace

BubbleShape BubbleShapeFor(int width, int height, std::uint8_t style) {
    const bool thought = IsThought(style);
    const int w = width;
    const int h = height;
    const int t = thought ? kThoughtTailHeight : kSpeechTailHeight;
    BubbleShape shape;
    // The tail hangs from the right end, so its offsets count back from w and h. A speech bubble
    // of 192 x 86 has a body 66 high, a tail with corners (162, 65), (157, 86) and (172, 65), and
    // its tip at (157, 86). The tail starts on the body's last row, which joins the two into one
    // outline; the thought ellipses stay apart from the body and from each other.
    shape.region = RoundRect(w, h - t, kCornerEllipse, kCornerEllipse);
    if (thought) {
        shape.region += Ellipse(w - 32, h - 37, w - 10, h - 24);
        shape.region += Ellipse(w - 30, h - 22, w - 15, h - 12);
        shape.region += Ellipse(w - 30, h - 10, w - 20, h);
        shape.tip = QPoint(w - 30, h);
    } else {
        const QPolygon tail{QPoint(w - 30, h - t - 1), QPoint(w - 35, h),
                            QPoint(w - 20, h - t - 1)};
        shape.region += QRegion(tail, Qt::WindingFill);
        shape.tip = QPoint(w - 35, h);
    }
    return shape;
}

QImage FrameOfRegion(const QRegion& region, int width, int height) {
    QImage frame(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    // A zero or negative side gives a null image. Leaving here also keeps a negative size from
    // reaching the vector below.
    if (frame.isNull()) return frame;
    // One byte per pixel makes the neighbour tests below plain lookups instead of searches through
    // the region's rectangles.
    std::vector<char> inside(static_cast<std::size_t>(width) * height, 0);
    const QRect bounds(0, 0, width, height);
    for (const QRect& r : region) {
        const QRect c = r.intersected(bounds);
        for (int y = c.top(); y <= c.bottom(); ++y)
            std::fill_n(inside.begin() + static_cast<std::ptrdiff_t>(y) * width + c.left(),
                        c.width(), 1);
    }
    // Pixels beyond the image count as outside, so a region that touches the window's edge still
    // gets its frame there.
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               inside[static_cast<std::size_t>(y) * width + x] != 0;
    };
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)))
                line[x] = black;
        }
    }
    return frame;
}

TfrmBubble::TfrmBubble(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      mainWindow_(mainWindow) {
    // A bubble must not take activation from the main window: ShowText shows nothing while that
    // window is inactive.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFont(BubbleFont());
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumWidth(kMaxWidth);
    resize(192, 86);
    contents1_.geometry = QRect(kMargin, kMargin, 190, 86);

    timer1_ = new QTimer(this);
    timer1_->setInterval(kTimerInterval);
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TfrmBubble::~TfrmBubble() = default;

BubbleShape TfrmBubble::BuildBubbleRegion(std::optional<std::string_view> text,
                                          std::uint8_t style) {
    // A label measured 60 wide is widened to 75, giving a window 85 wide; the widest label, 190,
    // gives 200. The tail's height is added to the window only, so the text stays within the body.
    if (text.has_value()) {
        const QString shown = DisplayText(*text);
        const QSize measured = MeasureText(shown);
        const int tail = IsThought(style) ? kThoughtTailHeight : kSpeechTailHeight;
        contents1_.text = shown;
        contents1_.geometry =
            QRect(kMargin, kMargin, std::clamp(measured.width(), kLabelMinWidth, kLabelMaxWidth),
                  measured.height());
        resize(std::clamp(2 * kMargin + contents1_.geometry.width(), kMinWidth, kMaxWidth),
               std::max(2 * kMargin + tail + contents1_.geometry.height(), kMinHeight));
    }
    return BubbleShapeFor(width(), height(), style);
}

namespace {
// Shared by all the bubbles; while it is empty, ShowText falls back to the main window's own
// mapping.
std::function<QPoint(QPoint)> gTablePointToScreen;
}  // namespace

void SetTablePointToScreen(std::function<QPoint(QPoint)> map) {
    gTablePointToScreen = std::move(map);
}

void TfrmBubble::ShowText(int x, int y, std::string_view text, std::uint32_t timeStamp,
                          std::uint8_t style) {
    const QPoint target = gTablePointToScreen      ? gTablePointToScreen(QPoint(x, y))
                          : mainWindow_ != nullptr ? mainWindow_->mapToGlobal(QPoint(x, y))
                                                   : QPoint(x, y);
    const int screenTop = ScreenOf(mainWindow_ != nullptr ? mainWindow_.data() : this).top();
    std::string_view remaining = text;
    for (;;) {
        // Stored before the region is built because paintEvent takes the style from here, and the
        // frame has to match the mask.
        style_ = style;
        const BubbleShape shape = BuildBubbleRegion(remaining, style);
        setMask(shape.region);
        update();
        // Each pass computes this afresh, since a shorter text changes the size and with it the
        // tip. With the target at (400, 300) and the tip at (157, 86), the window goes to (243,
        // 214).
        const QPoint topLeft = target - shape.tip;
        move(topLeft);
        if (topLeft.y() >= screenTop) break;
        // Too high: the oldest line goes. A single line stays, clipped by the screen.
        const std::size_t lineFeed = remaining.find('\n');
        if (lineFeed == std::string_view::npos) break;
        remaining.remove_prefix(lineFeed + 1);
    }

    if (mainWindow_ == nullptr || !mainWindow_->isVisible() || !mainWindow_->isActiveWindow())
        return;
    // Reached only when the bubble may appear. After the early return above, a bubble already on
    // screen has its new text and place but keeps its old time stamp.
    timeStamp_ = timeStamp;
    show();
    update();
    // show() sends no show event to a window that is already visible, so the timer is restarted
    // here as well.
    timer1_->start();
}

void TfrmBubble::Timer1Timer() {
    // Time stamps are 32-bit tick counts, like the seats' bubble times: compare modulo 2^32.
    const std::uint32_t elapsed = static_cast<std::uint32_t>(TickCount()) - timeStamp_;
    // A negative duration counts as 0; cast directly, -1 would become 4294967295 and the bubble
    // would stay.
    const auto duration = static_cast<std::uint32_t>(std::max<std::int16_t>(gBubbleDuration, 0));
    if (elapsed > duration) {
        hide();
        timer1_->stop();
    }
}

void TfrmBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);

    // The label: each line centred in its width, cut at its bounds.
    QTextLayout layout(contents1_.text, BubbleFont());
    LayOut(layout);
    const QRect label = contents1_.geometry;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // In a label 75 wide, a line of 42 starts at 16.
        const qreal x = std::floor((label.width() - line.naturalTextWidth()) / 2);
        line.setPosition(QPointF(std::max<qreal>(x, 0), line.position().y()));
    }
    // The clip is for the text alone; without the restore it would cut the frame drawn below.
    painter.save();
    painter.setClipRect(label);
    painter.setPen(Qt::black);
    layout.draw(&painter, label.topLeft());
    painter.restore();

    // No text is passed, so the window isn't resized in the middle of painting.
    const BubbleShape shape = BuildBubbleRegion(std::nullopt, style_);
    painter.drawImage(0, 0, FrameOfRegion(shape.region, width(), height()));
}

void TfrmBubble::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer1_->start();
}

void TfrmBubble::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer1_->stop();
}

void TfrmBubble::closeEvent(QCloseEvent* event) {
    timer1_->stop();
    QWidget::closeEvent(event);
}

void CreateBubbleWindows(QWidget* mainWindow) {
    // The bubbles have no Qt parent, so nothing but FreeBubbleWindows deletes them here. Clearing
    // the pointers there lets this function make them anew.
    for (TfrmBubble** bubble : {&frmBubble, &bubLeft, &bubCenter, &bubRight}) {
        if (*bubble == nullptr) *bubble = new TfrmBubble(mainWindow);
        (*bubble)->SetMainWindow(mainWindow);
    }
}

void FreeBubbleWindows() {
    for (TfrmBubble** bubble : {&frmBubble, &bubLeft, &bubCenter, &bubRight}) {
        delete *bubble;
        *bubble = nullptr;
    }
}

}  // namespace pallow
