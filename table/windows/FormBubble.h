#pragma once
// The bubble windows: small frameless stay-on-top windows shaped by a region, a white rounded
// rectangle with a pointed tail (speech) or a trail of three small ellipses (thought), outlined
// in black, holding a centred, word-wrapped plain text. Four of them live from start-up to exit:
// frmBubble, the player-information thought bubble, and bubLeft, bubCenter and bubRight, the
// speech bubbles of seats 2, 3 and 4.
//
// A bubble is placed so that the tip of its tail lands on a point of the main window's client
// area, drops its oldest lines while it would stick out above the top of the screen, and hides
// itself once the bubble duration (gBubbleDuration ticks) has passed since its time stamp.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QTimer;

namespace pallow {

// Bubble styles: 0 and 1 speech, 2 and 3 thought (1 and 3 draw like 0 and 2).
inline constexpr std::uint8_t kBubbleSpeech = 0;
inline constexpr std::uint8_t kBubbleThought = 2;

// The height of the tail below the body.
inline constexpr int kSpeechTailHeight = 20;
inline constexpr int kThoughtTailHeight = 38;

// A bubble's outline: its region in the window's own coordinates and the tip of its tail.
struct BubbleShape {
    QRegion region;
    QPoint tip;
};

// The shape of a bubble window of the given size and style: the rounded body (corner ellipse
// 14 x 14) over the tail, united.
BubbleShape BubbleShapeFor(int width, int height, std::uint8_t style);

// The one-pixel black frame just inside a region, as an image of the given size (black on
// transparent).
QImage FrameOfRegion(const QRegion& region, int width, int height);

// How a table point becomes a screen point for the bubbles: set by the main window while it
// shows the table scaled (full screen); unset, the table widget's own mapping is used.
void SetTablePointToScreen(std::function<QPoint(QPoint)> map);

class TfrmBubble : public QWidget {
  public:
    // The window's size limits.
    static constexpr int kMinWidth = 50;
    static constexpr int kMaxWidth = 200;
    static constexpr int kMinHeight = 20;
    // The text label's place and width limits.
    static constexpr int kMargin = 5;
    static constexpr int kLabelMinWidth = 75;
    static constexpr int kLabelMaxWidth = 190;
    static constexpr int kTimerInterval = 500;  // ms

    // The text label: where it lies in the window and the text it shows.
    struct Label {
        QRect geometry;
        QString text;
    };

    // Created hidden. `mainWindow` is the widget whose coordinates ShowText takes (the table's
    // client area); while it is unset or hidden, or its window is inactive, nothing is shown.
    explicit TfrmBubble(QWidget* mainWindow = nullptr);
    ~TfrmBubble() override;

    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    // Shows `text` (UTF-8, plain) with the tail's tip on (x, y) of the main window's client area.
    void ShowText(int x, int y, std::string_view text, std::uint32_t timeStamp, std::uint8_t style);

    // With a text, sizes the window to it first; without, keeps the current size. Returns the
    // shape of the window for `style`.
    BubbleShape BuildBubbleRegion(std::optional<std::string_view> text, std::uint8_t style);

    // Hides the bubble once more than gBubbleDuration ticks have passed since its time stamp.
    void Timer1Timer();

    const Label& Contents1() const { return contents1_; }
    const QTimer& Timer1() const { return *timer1_; }
    std::uint8_t Style() const { return style_; }
    std::uint32_t TimeStamp() const { return timeStamp_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPointer<QWidget> mainWindow_;
    Label contents1_;
    QTimer* timer1_ = nullptr;
    std::uint32_t timeStamp_ = 0;
    std::uint8_t style_ = kBubbleSpeech;
};

extern TfrmBubble* frmBubble;
extern TfrmBubble* bubLeft;
extern TfrmBubble* bubCenter;
extern TfrmBubble* bubRight;

// Makes the four bubble windows (once; later calls only set the main window).
void CreateBubbleWindows(QWidget* mainWindow);
// Frees the four bubble windows and clears their pointers.
void FreeBubbleWindows();

}  // namespace pallow
