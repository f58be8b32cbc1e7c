#pragma once
// The boss screen frmBoss, "Generic Corporate Chart Generator Pro": a cover that makes the
// program look like office software, with a chart that draws itself, a progress bar and
// counters that keep rising. Shown modally from File > Boss Coming; while it is up the score pad
// is hidden and its own 100 ms timer keeps a network game going with the network idle step.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pallow {

constexpr int kBossClientWidth = 769;
constexpr int kBossClientHeight = 512;
constexpr int kBossChartWidth = 345;
constexpr int kBossChartHeight = 273;
constexpr int kBossTickMs = 100;

// The counters (the numbers of Label7 .. Label10) as numbers; they keep the values they reached
// until the program ends.
struct BossCounters {
    std::int64_t timePlayed = 5000;
    std::int64_t timeWasted = 4000;
    std::int64_t timeRemaining = 5000;
    std::int64_t cardsPlayed = 400;
};

// Centred over the main window (halves rounded toward zero), then kept on the screen: at most
// screen - own size, at least 0.
QPoint BossPlacement(const QRect& mainWindow, const QSize& own, const QSize& screen);

class TfrmBoss : public QDialog {
  public:
    // rnd(n): the next value of the program's generator modulo n, 0 when n is 0.
    using RandomSource = std::function<int(int n)>;

    // The score pad (may be null) is hidden while the screen is up.
    explicit TfrmBoss(QWidget* mainWindow, QWidget* scorePad = nullptr);
    ~TfrmBoss() override;

    void SetRandomSource(RandomSource rnd) { rnd_ = std::move(rnd); }
    void FormShow();
    void FormHide();
    // One tick: the chart's next step, the counters, the network idle step.
    void Timer1Timer();

    int ChartX = 0;
    int ChartY = 0;
    std::uint8_t ScorePadWasVisible = 0;
    const BossCounters& Counters() const { return counters_; }
    const QImage& Chart() const { return chart_; }
    QTimer& Timer1() { return *timer1_; }
    QPushButton& Button1() { return *button1_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ClearChart();
    void DrawChartLine(int x0, int y0, int x1, int y1);
    void ShowCounters();

    QWidget* mainWindow_;
    QWidget* scorePad_;
    RandomSource rnd_;
    BossCounters counters_;
    QImage chart_;
    QLabel* image1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QLabel* counterLabels_[4] = {};
    QPushButton* button1_ = nullptr;
    QTimer* timer1_ = nullptr;
};

extern TfrmBoss* frmBoss;

}  // namespace pallow
