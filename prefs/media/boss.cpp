/*
 * Runs a mock chart window from a single timer. Showing the window places it, hides a visible
 * score pad and starts the timer; hiding it stops the timer and brings the pad back. Each tick
 * draws one line segment into chart_, copies that image to its label, moves the progress bar,
 * raises the counters and runs the network idle step. The chart position and the counters live in
 * the object, so they carry over from one showing to the next.
 */
#include "prefs/media/boss.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "net/NetworkIdleStep.h"
#include "rules/Random.h"

namespace pallow {

TfrmBoss* frmBoss = nullptr;

namespace {

const QRgb kChartBrush = qRgb(255, 255, 255);
const QRgb kChartPen = qRgb(0, 0, 0);

// A request for 3 asks RandomRange for 0 to 2. Zero or less gives 0 without a draw, as the range
// would be empty.
int ProgramRnd(int n) { return n <= 0 ? 0 : RandomRange(0, n - 1); }

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, w, 18);
    return label;
}

}  // namespace

QPoint BossPlacement(const QRect& mainWindow, const QSize& own, const QSize& screen) {
    // With a main window at left 100 and 1000 wide and an own width of 769, the offset is -231 / 2
    // = -115 and left becomes 215.
    int left = mainWindow.left() - (own.width() - mainWindow.width()) / 2;
    int top = mainWindow.top() - (own.height() - mainWindow.height()) / 2;
    // The lower bound is applied last, so a window larger than the screen starts at 0 and runs
    // over the right or bottom edge.
    left = std::max(0, std::min(left, screen.width() - own.width()));
    top = std::max(0, std::min(top, screen.height() - own.height()));
    return {left, top};
}

TfrmBoss::TfrmBoss(QWidget* mainWindow, QWidget* scorePad)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      scorePad_(scorePad),
      rnd_(ProgramRnd),
      chart_(kBossChartWidth, kBossChartHeight, QImage::Format_RGB32) {
    setObjectName("frmBoss");
    setWindowTitle("Generic Corporate Chart Generator Pro");
    setFixedSize(kBossClientWidth, kBossClientHeight);

    AddLabel(this, "Label1", "Things  Done Today", 24, 16, 345);
    image1_ = new QLabel(this);
    image1_->setObjectName("Image1");
    image1_->setGeometry(24, 38, kBossChartWidth, kBossChartHeight);
    image1_->setFrameStyle(QFrame::NoFrame);

    AddLabel(this, "Label2", "Reevaluating CPU priorites...", 400, 16, 345);
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName("ProgressBar1");
    progressBar1_->setGeometry(400, 38, 345, 20);
    progressBar1_->setRange(0, 100);
    progressBar1_->setTextVisible(false);

    static const char* const captions[4][2] = {{"Label3", "Time Played"},
                                               {"Label4", "Time Wasted"},
                                               {"Label5", "Time Remaining"},
                                               {"Label6", "Cards Played"}};
    static const char* const numbers[4] = {"Label7", "Label8", "Label9", "Label10"};
    for (int row = 0; row < 4; ++row) {
        const int y = 96 + row * 40;
        AddLabel(this, captions[row][0], captions[row][1], 400, y, 160);
        counterLabels_[row] = AddLabel(this, numbers[row], "", 580, y, 165);
        counterLabels_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Needs all four labels to exist; it fills them with the starting values.
    ShowCounters();

    button1_ = new QPushButton("OK", this);
    button1_->setObjectName("Button1");
    button1_->setGeometry(347, 462, 75, 25);
    connect(button1_, &QPushButton::clicked, this, &QDialog::accept);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    // Only set up here; FormShow starts the timer, so nothing ticks while the window is hidden.
    timer1_->setInterval(kBossTickMs);
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    chart_.fill(kChartBrush);
    image1_->setPixmap(QPixmap::fromImage(chart_));
}

TfrmBoss::~TfrmBoss() {
    if (frmBoss == this) frmBoss = nullptr;
}

void TfrmBoss::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmBoss::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    FormHide();
}

void TfrmBoss::FormShow() {
    if (mainWindow_ != nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize screenSize = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
        move(BossPlacement(mainWindow_->frameGeometry(), frameGeometry().size(), screenSize));
    }
    ScorePadWasVisible = 0;
    // Only a pad that is hidden here is remembered, so FormHide does not bring up one that was
    // already closed.
    if (scorePad_ != nullptr && scorePad_->isVisible()) {
        scorePad_->hide();
        ScorePadWasVisible = 1;
    }
    timer1_->start();
    // Mid-height: 273 / 2 = 136. ChartX is not reset, so a new showing goes on from the column the
    // last one reached.
    ChartY = chart_.height() / 2;
    // One bar unit per chart column, so Timer1Timer can use ChartX directly as the bar's value.
    progressBar1_->setMaximum(chart_.width());
    ClearChart();
}

void TfrmBoss::FormHide() {
    if (ScorePadWasVisible != 0 && scorePad_ != nullptr) scorePad_->show();
    // Cleared so that a second call does not show the pad again.
    ScorePadWasVisible = 0;
    timer1_->stop();
}

void TfrmBoss::ClearChart() {
    chart_.fill(kChartBrush);
    // The label holds its own copy of the picture, so each change to chart_ must be followed by a
    // new pixmap.
    image1_->setPixmap(QPixmap::fromImage(chart_));
}

// A line as the system draws one: every pixel from the start up to, not including, the end.
void TfrmBoss::DrawChartLine(int x0, int y0, int x1, int y1) {
    // Integer line stepping with dy kept negative. From (10,136) to (11,126), dx is 1, dy is -10
    // and the error starts at -9; five pixels fall in column 10 (136 to 132) and five in column 11
    // (131 to 127).
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        if (chart_.rect().contains(x0, y0)) chart_.setPixel(x0, y0, kChartPen);
        // Taken once for both tests, so that one pass can step in x and y together for a diagonal
        // move.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void TfrmBoss::ShowCounters() {
    // The order must match the rows of counterLabels_ set up in the constructor.
    const std::int64_t values[4] = {counters_.timePlayed, counters_.timeWasted,
                                    counters_.timeRemaining, counters_.cardsPlayed};
    for (int row = 0; row < 4; ++row) counterLabels_[row]->setText(QString::number(values[row]));
}

void TfrmBoss::Timer1Timer() {
    int nextX = ChartX + 1;
    // With a width of 345 the wrap comes when nextX reaches 344, so ChartX never gets past 343.
    // Both ends of the next segment are then in column 0, which makes it vertical, or empty if the
    // height stays the same.
    if (nextX >= chart_.width() - 1) {
        ChartX = 0;
        nextX = 0;
        ClearChart();
    }
    // Draws of 0, 1 and 2 move the line by +10, 0 and -10 pixels, downward being positive, held
    // within rows 0 to 272.
    const int nextY = std::clamp(ChartY + 10 * (1 - rnd_(3)), 0, chart_.height() - 1);
    DrawChartLine(ChartX, ChartY, nextX, nextY);
    ChartX = nextX;
    ChartY = nextY;
    image1_->setPixmap(QPixmap::fromImage(chart_));
    progressBar1_->setValue(ChartX);
    // The first three counters grow by 0 to 29 a tick and the cards by 0 to 3, so none of them
    // falls.
    counters_.timePlayed += rnd_(30);
    counters_.timeWasted += rnd_(30);
    counters_.timeRemaining += rnd_(30);
    counters_.cardsPlayed += rnd_(4);
    ShowCounters();
    // A network game goes on while the cover is up; never entered twice.
    RunNetworkIdleStep();
}

}  // namespace pallow
