// The test keys of a debug build in the real window: with both lock keys on (the override, since
// the offscreen platform reports no lock state) keys act on the puppets and the table and never
// reach the game; with the locks off the same keys play again.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/ChatControls.h"
#include "app/LockKeys.h"
#include "app/Main.h"
#include "app/MainProgram.h"
#include "app/WindowInput.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "platform/ErrorBox.h"
#include "platform/Registry.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesStore.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"
#include "support/ScenePixels.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"

namespace pallow {
namespace {

#ifdef NDEBUG
constexpr bool kTestModeBuilt = false;
#else
constexpr bool kTestModeBuilt = true;
#endif

class TestKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed start in an earlier test told the application to quit; its own loop clears
        // that.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        ResetGameState();
        SeedRandom(5);
        SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        SetFakeTickClock(1000);
        // The opening movie is not played: every test would wait for it.
        CurrentUserRegistry().OpenKey(kPuppetKeyPath, true)->WriteBool("21000", false);
    }
    void TearDown() override {
        SetLocksOverride(std::nullopt);
        ResetTickSource();
        SetErrorBoxHandler({});
    }

    // A key typed into the window, through the window system's events.
    static void Press(Tfrmmain& main, int qtKey) { testing::PressKey(main, Qt::Key(qtKey)); }

    std::vector<std::string> errors;
};

// The seat's history gained exactly one new line in front of what it held.
bool SaidOneLine(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    if (after.empty() || after.size() < before.size()) return false;
    return std::equal(after.begin() + 1, after.end(), before.begin());
}

TEST_F(TestKeysTest, WithBothLocksOnKeysMoveThePuppetsAndTheTableButNeverTheGame) {
    PallowProgram program(PALLOW_PROGRAM_DIR);
    SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
    Tfrmmain& main = program.Main();
    LocationForm& location = program.Location();
    PlayersForm& players = program.Players();
    main.show();
    // Not the first run: no welcome question opens over the table.
    gFirstRun = 0;
    main.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(main.StartFailed()) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(main.isActiveWindow());
    main.Timer1().stop();
    // The puppets say their lines in bubbles, so the bubble history shows who spoke.
    gTalkingPuppets = 0;
    // A gesture waits on the tick clock between its poses: the clock moves on whenever the
    // waiting run lets events through.
    QTimer clockMover;
    clockMover.setInterval(0);
    QObject::connect(&clockMover, &QTimer::timeout, [] { AdvanceFakeTickClock(5); });
    clockMover.start();

    HandEngine& engine = main.Engine();
    engine.StartSoloGame();
    for (int step = 0; step < 20000; ++step) {
        if (gGamePhase == kPhaseBidding && gBidder == 1 && frmGameHelpers->IsFinished() &&
            program.Panels().IsBidPanelShown())
            break;
        AdvanceFakeTickClock(4);
        main.Timer1Timer();
    }
    ASSERT_EQ(gGamePhase, kPhaseBidding);
    ASSERT_EQ(gBidder, 1);
    ASSERT_TRUE(program.Panels().IsBidPanelShown());
    BidValue legalBid = kBidPass;
    for (BidValue bid : {kBidFour, kBidThree, kBidTwo})
        if (legalBid == kBidPass && IsLegalBid(1, bid)) legalBid = bid;
    const int legalKey = legalBid == kBidPass ? Qt::Key_P : Qt::Key_0 + legalBid;

    SetLocksOverride(true);
    if (!kTestModeBuilt) {
        // A release build has no test keys, and the game still gets no key.
        Press(main, legalKey);
        EXPECT_EQ(gBids[1], kBidNotYet);
        SetLocksOverride(std::nullopt);
        Press(main, legalKey);
        EXPECT_EQ(gBids[1], legalBid);
        main.close();
        return;
    }
    const int bidStep = engine.HandStep;
    for (int key : {Qt::Key_P, Qt::Key_0, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5}) {
        Press(main, key);
        EXPECT_EQ(gBids[1], kBidNotYet) << "key " << key;
        EXPECT_EQ(gBidder, 1);
        EXPECT_EQ(engine.HandStep, bidStep);
    }

    // Z clears the won-trick piles from the table.
    const Picture24 withoutPiles = location.BackBuffer();
    gTricksWon[1] = 2;
    gTricksWon[3] = 1;
    location.ShowTrickPiles();
    for (Seat position : {Seat{1}, Seat{3}})
        ASSERT_GT(PixelsDifferingInside(location.BackBuffer(), withoutPiles,
                                        location.GetTrickPileRect(position)),
                  0)
            << "the pile of " << int(position) << " is drawn";
    Press(main, Qt::Key_Z);
    for (Seat position : {Seat{1}, Seat{3}})
        EXPECT_EQ(PixelsDifferingInside(location.BackBuffer(), withoutPiles,
                                        location.GetTrickPileRect(position)),
                  0)
            << "the pile of " << int(position) << " is gone";
    gTricksWon[1] = gTricksWon[3] = 0;

    // A digit key makes the test seat say its phrase; I, J, K choose the test seat with a
    // gesture that says nothing. The test seat starts as seat 2.
    struct Speech {
        std::vector<int> keys;
        Seat speaker;  // 0: nobody speaks
    };
    const Speech speeches[] = {
        {{Qt::Key_2}, 2}, {{Qt::Key_K}, 0}, {{Qt::Key_3}, 4}, {{Qt::Key_J, Qt::Key_I}, 0},
        {{Qt::Key_4}, 2}, {{Qt::Key_H}, 4},
    };
    for (const Speech& s : speeches) {
        std::vector<std::string> before[5];
        for (Seat seat = 2; seat <= 4; ++seat) before[seat] = players.ChatHistory(seat);
        for (int key : s.keys) Press(main, key);
        for (Seat seat = 2; seat <= 4; ++seat) {
            const std::vector<std::string> after = players.ChatHistory(seat);
            if (seat == s.speaker)
                EXPECT_TRUE(SaidOneLine(before[seat], after)) << "seat " << int(seat);
            else
                EXPECT_EQ(after, before[seat]) << "seat " << int(seat) << " keeps quiet";
        }
    }

    // Q, R and S are chat lines of seats 2, 3 and 4: each reaches the chat history as that seat's
    // "<name> text" (in a solo game the puppet's name), and a line that is no bare emoticon goes
    // into the seat's bubble.
    const int historyBefore = main.ChatHistory().document()->blockCount();
    for (auto [key, seat] : {std::pair{Qt::Key_Q, Seat{2}}, std::pair{Qt::Key_R, Seat{3}},
                             std::pair{Qt::Key_S, Seat{4}}}) {
        const std::vector<std::string> before = players.ChatHistory(seat);
        Press(main, key);
        const std::string last = main.ChatHistory().document()->lastBlock().text().toStdString();
        EXPECT_EQ(last.rfind("<" + players.SeatName(seat, kSeatNameFull) + "> ", 0), 0u) << last;
        const std::string said = last.substr(last.find("> ") + 2);
        const bool bareEmoticon = said == ":-)" || said == ":-(";
        if (bareEmoticon) {
            EXPECT_EQ(players.ChatHistory(seat), before) << said;
        } else {
            EXPECT_TRUE(SaidOneLine(before, players.ChatHistory(seat))) << said;
        }
    }
    EXPECT_GE(main.ChatHistory().document()->blockCount(), historyBefore + 2);
    // A chat line's reaction runs as the table's other presentations do: it ends before the next
    // keys.
    for (int step = 0; step < 5000 && !frmGameHelpers->IsFinished(); ++step) {
        AdvanceFakeTickClock(4);
        main.Timer1Timer();
    }
    ASSERT_TRUE(frmGameHelpers->IsFinished());

    // A and B set the faces of all three puppets.
    for (auto [key, expression] :
         {std::pair{Qt::Key_A, kExpressionHappy}, std::pair{Qt::Key_B, kExpressionSad}}) {
        Press(main, key);
        for (Seat seat = 2; seat <= 4; ++seat)
            EXPECT_EQ(players.ExpressionOf(seat), expression) << "seat " << int(seat);
    }

    // Space asks Tutor for one suggestion, only while Tutor is off.
    Press(main, Qt::Key_Space);
    EXPECT_EQ(gTutor, 1);
    EXPECT_EQ(gTutorOnce, 1);
    EXPECT_TRUE(main.Action("Tutor1")->isChecked());
    gTutorOnce = 0;
    Press(main, Qt::Key_Question);
    EXPECT_EQ(gTutorOnce, 0) << "Tutor was on already";
    gTutor = 0;
    EXPECT_EQ(gBids[1], kBidNotYet);

    // The locks off: the bid key reaches the bidding again.
    SetLocksOverride(std::nullopt);
    Press(main, legalKey);
    EXPECT_EQ(gBids[1], legalBid);
    EXPECT_NE(engine.HandStep, bidStep);
    EXPECT_TRUE(errors.empty()) << errors.front();
    main.close();
    QApplication::processEvents();
}

}  // namespace
}  // namespace pallow
