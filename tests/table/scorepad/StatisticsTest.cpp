// The score pad window frmStatistics: a tool window whose labels show the model's texts and
// colours, names as plain text, and a history list under the cap.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <array>
#include <string>

#include "engine/NullForms.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "table/scorepad/statistics.h"

namespace pallow {
namespace {

using Names = std::array<std::string, 5>;

// Widgets need a QApplication. It is made before the first test runs (not while the tests are
// listed), so other table code that would make a plain QGuiApplication finds it already there.
class WidgetsEnvironment : public ::testing::Environment {
  public:
    // An application that already exists is left alone, since Qt allows one at a time. The
    // offscreen platform is set only when the environment names none, so a developer can still run
    // the tests on a real display.
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so both
        // are static; locals would be gone when SetUp returns.
        static int argc = 1;
        static char name[] = "table_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives until the process ends
    }
};
// The initializer does the registering, before main runs, so the environment is known by the time
// the tests start. GoogleTest owns the object and deletes it; the pointer is not for deleting.
const auto* const kWidgetsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

// Stands in for the players form: it supplies fixed names and remembers the mode last asked for,
// which shows what kind of name the window requested.
class NamedSeats : public NullPlayers {
  public:
    Names names = {"", "You", "<b>Bob</b>", "Chlo\u00e9", "Dranko"};
    int lastMode = -1;
    std::string SeatName(Seat seat, int mode) override {
        lastMode = mode;
        return seat <= 4 ? names[seat] : std::string();
    }
};

class ScorePadWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The cast tells a QApplication from a plain QGuiApplication, with which creating a widget
        // would abort the whole run. A fatal failure here skips the test body.
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        ResetGameState();
        ResetRules();
        // The global will point at a member of this fixture, so the old value is kept and put back
        // in TearDown, before that member dies.
        previousPlayers_ = frmPlayers;
        frmPlayers = &seats_;
    }
    void TearDown() override {
        frmPlayers = previousPlayers_;
        ResetGameState();
        ResetRules();
    }

    // A hand of individual play under way: seat 2 bid three and holds High.
    static void FillHand(ScorePadWindow& pad) {
        gRules.partners = 0;
        gGameMode = kSoloMode;
        gGamePhase = kPhasePlay;
        const std::int16_t scores[] = {0, 6, -2, 3, 9};
        for (Seat seat = 1; seat <= 4; ++seat) pad.SetPlayerScore(seat, scores[seat]);
        pad.SetHighBidder(2);
        pad.SetHighBid(3);
        // One point against a bid of three gives "1 /3" in red.
        pad.SetPointsOfBidder(1, 1);
        pad.SetHighPoint(2, true);
        pad.SetLowPoint(3, true);
        pad.SetJackPoint(-1, false);
        pad.SetGamePoint(-1, false);
        const std::int16_t points[] = {0, 10, 14, 3, 0};
        for (Seat seat = 1; seat <= 4; ++seat) pad.SetGamePoints(seat, points[seat]);
        for (int hand = 0; hand < 6; ++hand) {
            pad.AddPlayerScoreLine(static_cast<std::int16_t>(hand), -2, 3,
                                   static_cast<std::int16_t>(hand * 2));
            pad.AddHandSeparator();
        }
        // The refresh takes no arguments: it reads rules, mode and phase from the globals set at
        // the top, so it has to come after them and after the setters.
        pad.RefreshScorePad();
    }

    NamedSeats seats_;
    TfrmPlayers* previousPlayers_ = nullptr;
};

TEST_F(ScorePadWindowTest, RendersAToolWindowWithNamesAsPlainText) {
    ScorePadWindow pad;
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(pad.windowTitle(), "Score Pad");
    EXPECT_TRUE(pad.windowFlags() & Qt::Tool);
    EXPECT_EQ(pad.width(), ScorePadWindow::kClientWidth);

    FillHand(pad);
    EXPECT_EQ(seats_.lastMode, kSeatNameShort);

    QLabel* score2 = pad.Label("Score2");
    ASSERT_NE(score2, nullptr);
    // Five characters of "<b>Bob</b>" are "<b>Bo". Qt's default text format guesses, and could
    // take such a name for markup, hence the check for plain text below.
    EXPECT_EQ(score2->text(), QString("<b>Bo :"));
    EXPECT_EQ(score2->textFormat(), Qt::PlainText);
    EXPECT_EQ(pad.Label("SandUs")->text(), QString("<b>Bo :"));
    EXPECT_EQ(pad.Label("High")->text(), QString("<b>Bo"));
    EXPECT_EQ(pad.Label("Score3")->text(), QString::fromUtf8("Chlo\u00e9 :"));
    EXPECT_EQ(pad.Label("SandbagsUs")->text(), QString("1 /3"));
    EXPECT_EQ(pad.Label("SandbagsUs")->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(255, 0, 0));
    EXPECT_EQ(pad.Label("High")->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(0, 128, 0));
    EXPECT_EQ(pad.Label("ScoreThem")->text(), QString("-2"));
    EXPECT_EQ(pad.Label("ScoreThem")->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(255, 0, 0));
    for (const auto& [name, label] : {std::pair{"Label1", "SCORE"},
                                      {"SandBags", "BID"},
                                      {"Label5", "POINTS"},
                                      {"Label4", "TRICKS/BIDS"}})
        EXPECT_EQ(pad.Label(name)->text(), QString(label));

    // grab paints the window into a pixmap without showing it, so this works while the window is
    // still hidden.
    const QImage shot = pad.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), ScorePadWindow::kClientWidth);
    EXPECT_EQ(shot.height(), ScorePadWindow::kMinClientHeight);

    // Before a bid the bid line is hidden; in a network game names are the players' own.
    gGameMode = kNetworkMode;
    // The bidder stays at seat 2; clearing the bid is enough to hide both labels.
    pad.SetHighBid(kBidNotYet);
    pad.RefreshScorePad();
    EXPECT_EQ(seats_.lastMode, kSeatNameFull);
    // isHidden and not isVisible: the window was never shown, so isVisible would be false for its
    // labels whatever the refresh did.
    EXPECT_TRUE(pad.Label("SandUs")->isHidden());
    EXPECT_TRUE(pad.Label("SandbagsUs")->isHidden());
}

TEST_F(ScorePadWindowTest, HistoryListFollowsTheCapAndResizesWithTheWindow) {
    ScorePadWindow pad;
    for (int i = 0; i < 1001; ++i) pad.AddHistoryLine(std::to_string(i));
    EXPECT_EQ(pad.History()->count(), 1001);
    // The list stands at 1001 rows, so this line drops the oldest 20 and adds itself: 982 rows,
    // the last at index 981. The widget must remove the same rows as the model, or the two drift
    // apart.
    pad.AddTeamScoreLine(7, -4);
    ASSERT_EQ(pad.History()->count(), 982);
    EXPECT_EQ(pad.History()->item(0)->text(), QString("20"));
    EXPECT_EQ(pad.History()->item(981)->text(), QString("      7          -4"));
    EXPECT_FALSE(pad.IsHistoryEmpty());
    pad.ClearHistory();
    EXPECT_EQ(pad.History()->count(), 0);
    EXPECT_TRUE(pad.IsHistoryEmpty());

    EXPECT_EQ(pad.History()->geometry(), QRect(0, 232, 176, 74));
    pad.show();  // a hidden window hears of its new size only when shown
    // The requested 2000 is above the maximum height, so the window stops at its limit.
    pad.resize(ScorePadWindow::kClientWidth, 2000);
    EXPECT_EQ(pad.height(), ScorePadWindow::kMaxClientHeight);
    // The list takes up all of the growth: 476 - 309 = 167 more pixels turn its height of 74 into
    // 241, while its top edge stays at 232.
    EXPECT_EQ(pad.History()->geometry(), QRect(0, 232, 176, 74 + 476 - 309));
}

TEST_F(ScorePadWindowTest, ClearsTheEnginePointerWhenDestroyed) {
    auto* pad = new ScorePadWindow;
    // Kept so that the global is as it was for the tests that follow.
    TfrmStatistics* const previous = frmStatistics;
    frmStatistics = pad;
    // The destructor resets the global that points at this window; otherwise code reaching the pad
    // through it would use freed memory.
    delete pad;
    EXPECT_EQ(frmStatistics, nullptr);
    frmStatistics = previous;
}

}  // namespace
}  // namespace pallow
