// The boss screen: its chart steps with an injected random source, its place on the screen, the
// score pad, and the network idle step its own timer runs while it is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <deque>
#include <vector>

#include "net/NetworkIdleStep.h"
#include "prefs/media/MediaTestApplication.h"
#include "prefs/media/boss.h"

namespace pallow {
namespace {

// Hands out the given values in turn (then 0), noting each n asked for.
struct ScriptedRnd {
    std::deque<int> values;
    std::vector<int> asked;
    int operator()(int n) {
        asked.push_back(n);
        if (values.empty()) return 0;
        const int v = values.front();
        values.pop_front();
        return v;
    }
};

bool HasInkRightOf(const QImage& chart, int column) {
    for (int y = 0; y < chart.height(); ++y)
        for (int x = column + 1; x < chart.width(); ++x)
            if (chart.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

class BossTest : public ::testing::Test {
  protected:
    void TearDown() override { SetNetworkIdleStep({}); }
};

TEST_F(BossTest, EachTickStepsTheChartClampsItAndRaisesTheCounters) {
    TfrmBoss boss(nullptr);
    auto rnd = std::make_shared<ScriptedRnd>();
    boss.SetRandomSource([rnd](int n) { return (*rnd)(n); });
    boss.FormShow();
    EXPECT_EQ(boss.ChartY, kBossChartHeight / 2);
    EXPECT_EQ(boss.windowTitle(), "Generic Corporate Chart Generator Pro");

    rnd->values = {0, 7, 29, 0, 3};  // up: y + 10; counters + 7, + 29, + 0, + 3
    boss.Timer1Timer();
    EXPECT_EQ(boss.ChartX, 1);
    EXPECT_EQ(boss.ChartY, kBossChartHeight / 2 + 10);
    EXPECT_EQ(rnd->asked, (std::vector<int>{3, 30, 30, 30, 4}));
    EXPECT_EQ(boss.Counters().timePlayed, 5007);
    EXPECT_EQ(boss.Counters().timeWasted, 4029);
    EXPECT_EQ(boss.Counters().timeRemaining, 5000);
    EXPECT_EQ(boss.Counters().cardsPlayed, 403);
    EXPECT_EQ(boss.findChild<QLabel*>("Label7")->text(), "5007");
    EXPECT_EQ(boss.findChild<QLabel*>("Label10")->text(), "403");
    // The line runs from the old point up to, not including, the new one.
    EXPECT_EQ(boss.Chart().pixel(0, kBossChartHeight / 2), qRgb(0, 0, 0));
    EXPECT_EQ(boss.Chart().pixel(1, kBossChartHeight / 2 + 10), qRgb(255, 255, 255));

    const struct {
        int fromY;
        int rnd3;
        int toY;
    } steps[] = {{100, 1, 100}, {100, 2, 90}, {5, 2, 0}, {0, 2, 0}, {268, 0, 272}, {272, 0, 272}};
    for (const auto& step : steps) {
        boss.ChartY = step.fromY;
        rnd->values = {step.rnd3};
        boss.Timer1Timer();
        EXPECT_EQ(boss.ChartY, step.toY) << step.fromY << " " << step.rnd3;
    }
}

TEST_F(BossTest, The344thTickAfterAClearWrapsTheChartToTheLeftEdge) {
    TfrmBoss boss(nullptr);
    boss.SetRandomSource([](int) { return 1; });
    boss.FormShow();
    for (int tick = 1; tick <= 343; ++tick) boss.Timer1Timer();
    EXPECT_EQ(boss.ChartX, 343);
    EXPECT_TRUE(HasInkRightOf(boss.Chart(), 300));
    boss.Timer1Timer();
    EXPECT_EQ(boss.ChartX, 0);
    EXPECT_FALSE(HasInkRightOf(boss.Chart(), 0));
    // ChartX is kept between showings; the chart is cleared at each.
    boss.Timer1Timer();
    boss.FormShow();
    EXPECT_EQ(boss.ChartX, 1);
    EXPECT_FALSE(HasInkRightOf(boss.Chart(), -1));
}

TEST_F(BossTest, ItIsCentredOverTheMainWindowAndKeptOnTheScreen) {
    const QSize own(777, 540);
    const QSize screen(1280, 1024);
    const struct {
        QRect main;
        QPoint at;
    } cases[] = {
        {QRect(300, 200, 626, 500), QPoint(300 - 75, 200 - 20)},
        {QRect(900, 100, 626, 500), QPoint(1280 - 777, 80)},  // near the right edge
        {QRect(-100, -50, 626, 500), QPoint(0, 0)},
        {QRect(600, 700, 626, 500), QPoint(1280 - 777, 1024 - 540)},
        {QRect(301, 201, 627, 501), QPoint(301 - 75, 201 - 19)},  // halves toward zero
    };
    for (const auto& c : cases) EXPECT_EQ(BossPlacement(c.main, own, screen), c.at) << c.main.x();

    // On the real screen, a main window near its right edge.
    const QSize screenSize = QGuiApplication::primaryScreen()->geometry().size();
    QWidget main;
    main.resize(626, 500);
    main.move(screenSize.width() - 300, 10);
    main.show();
    TfrmBoss boss(&main);
    boss.show();
    EXPECT_EQ(boss.x(), std::max(0, screenSize.width() - boss.frameGeometry().width()));
    boss.hide();
}

TEST_F(BossTest, TheScorePadIsHiddenWhileItIsUpAndRestoredAsItWas) {
    for (const bool shown : {true, false}) {
        QWidget scorePad;
        scorePad.setVisible(shown);
        TfrmBoss boss(nullptr, &scorePad);
        boss.show();
        EXPECT_FALSE(scorePad.isVisible());
        EXPECT_TRUE(boss.Timer1().isActive());
        boss.hide();
        EXPECT_EQ(scorePad.isVisible(), shown);
        EXPECT_FALSE(boss.Timer1().isActive());
    }
}

TEST_F(BossTest, ANetworkPeersCardsAreStillHandledWhileItIsUpAndTheStepIsNeverReentered) {
    // A stand-in for the network game: each idle step handles one waiting card of a peer; the
    // first one opens a box (a nested loop) while the timers go on firing.
    std::deque<int> waitingCards{7, 12, 25, 31};
    std::vector<int> handled;
    int depth = 0;
    int deepest = 0;
    int refused = 0;
    SetNetworkIdleStep([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (!waitingCards.empty()) {
            handled.push_back(waitingCards.front());
            waitingCards.pop_front();
        }
        if (handled.size() == 1) {
            QEventLoop box;
            QTimer::singleShot(350, &box, &QEventLoop::quit);
            // The main window's timer runs the step too, and is refused while this one runs.
            QTimer::singleShot(100, &box, [&] { refused += RunNetworkIdleStep() ? 0 : 1; });
            box.exec();
        }
        --depth;
    });
    TfrmBoss boss(nullptr);
    QTimer::singleShot(1000, &boss, [&] { QTest::mouseClick(&boss.Button1(), Qt::LeftButton); });
    EXPECT_EQ(boss.exec(), QDialog::Accepted);
    EXPECT_EQ(handled, (std::vector<int>{7, 12, 25, 31}));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(IsNetworkIdleStepRunning());
}

}  // namespace
}  // namespace pallow
