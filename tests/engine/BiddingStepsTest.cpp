// The bidding steps case by case: bids refused and taken by the rules, the bid panel's buttons,
// Tutor's advice, the computer seats' pacing, the high bidder and the close of the bidding.

#include <gtest/gtest.h>

#include "common/ResourceIds.h"
#include "engine/EngineFakes.h"
#include "engine/HandEngine.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"

namespace pallow::test {
namespace {

class BiddingTest : public ::testing::Test {
  protected:
    // Seat 1 is to bid with the bid panel up; the other seats' bids as given (-2 not yet).
    void LocalBidderWith(Seat dealer, BidValue left, BidValue across, BidValue right) {
        SeedRandom(5);
        gGameMode = kSoloMode;
        gDealer = dealer;
        fx.engine.ResetHand();
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
        for (auto& score : gScores) score = 0;
        gBids[2] = left;
        gBids[3] = across;
        gBids[4] = right;
        gBidder = 1;
        gGamePhase = kPhaseBidding;
        fx.engine.HandStep = kBidStepGetBid;
        fx.panels.bidPanelShown = true;
    }

    EngineFixture fx;
};

struct BidCase {
    const char* what;
    GameRules rules;
    Seat dealer;
    BidValue left, across, right;
    std::int16_t localScore;  // seat 1's score, or its team's with partners
    char key;
    bool accepted;
    bool smudgeBox;
};

GameRules With(void (*change)(GameRules&)) {
    GameRules rules;
    change(rules);
    return rules;
}

TEST_F(BiddingTest, RefusesAndAcceptsBidsByTheRules) {
    const GameRules standard;
    const GameRules noSmudge = With([](GameRules& r) { r.smudgeAllowed = 0; });
    const GameRules needFour = With([](GameRules& r) { r.needFourForSmudge = 1; });
    const GameRules positive = With([](GameRules& r) { r.positiveScoreForSmudge = 1; });
    const GameRules positiveAlone = With([](GameRules& r) {
        r.positiveScoreForSmudge = 1;
        r.partners = 0;
    });
    const GameRules steal = With([](GameRules& r) {
        r.dealerSteal = 1;
        r.positiveScoreForSmudge = 1;
    });
    const BidCase cases[] = {
        {"stuck dealer may not pass", standard, 1, 0, 0, 0, 0, 'P', false, false},
        {"stuck dealer bids two", standard, 1, 0, 0, 0, 0, '2', true, false},
        {"stuck dealer passes with 0 key", standard, 1, 0, 0, 0, 0, '0', false, false},
        {"a pass is always open to a non-dealer", standard, 3, -2, -2, 2, 0, 'P', true, false},
        {"equal bid is refused", standard, 3, -2, -2, 3, 0, '3', false, false},
        {"higher bid is taken", standard, 3, -2, -2, 3, 0, '4', true, false},
        {"smudge not allowed: the box", noSmudge, 3, -2, -2, 2, 0, '5', false, true},
        {"smudge before a four", needFour, 1, 2, 3, 0, 0, '5', false, false},
        {"smudge after a four", needFour, 1, 4, 0, 0, 0, '5', true, false},
        {"smudge at a team score of 0", positive, 3, -2, -2, 2, 0, '5', false, false},
        {"smudge at a team score of 1", positive, 3, -2, -2, 2, 1, '5', true, false},
        {"smudge at an own score of -1", positiveAlone, 3, -2, -2, 2, -1, '5', false, false},
        {"dealer steals a smudge whatever its score", steal, 1, 5, 0, 0, 0, '5', true, false},
        {"dealer steals a three", steal, 1, 3, 0, 2, 0, '3', true, false},
    };
    for (const BidCase& c : cases) {
        SCOPED_TRACE(c.what);
        gRules = c.rules;
        LocalBidderWith(c.dealer, c.left, c.across, c.right);
        gScores[c.rules.partners ? 0 : 1] = c.localScore;
        fx.helpers.sounds.clear();
        fx.boxes.shown.clear();

        EXPECT_TRUE(fx.engine.StepGame(TableInput::Key(static_cast<std::uint8_t>(c.key))));
        if (c.accepted) {
            EXPECT_EQ(gBids[1], c.key == 'P' ? 0 : c.key - '0');
            EXPECT_EQ(fx.engine.HandStep, kBidStepAdvance);
            EXPECT_FALSE(fx.panels.bidPanelShown);
        } else {
            EXPECT_EQ(gBids[1], kBidNotYet);
            EXPECT_EQ(fx.engine.HandStep, kBidStepGetBid);
            ASSERT_EQ(fx.helpers.sounds.size(), 1u);
            EXPECT_EQ(fx.helpers.sounds[0], kSoundRefusal);
        }
        EXPECT_EQ(fx.boxes.shown.size(), c.smudgeBox ? 1u : 0u);
    }
}

TEST_F(BiddingTest, FirstCallOnlyShowsThePanelAndOtherKeysPassOn) {
    LocalBidderWith(4, -2, -2, -2);
    fx.panels.bidPanelShown = false;
    EXPECT_FALSE(
        fx.engine.StepGame(TableInput::Key('2')));  // the panel appears; the key is not read
    EXPECT_TRUE(fx.panels.bidPanelShown);
    EXPECT_EQ(gBids[1], kBidNotYet);
    EXPECT_FALSE(fx.engine.StepGame(TableInput::Key('1')));
    EXPECT_FALSE(fx.engine.StepGame(TableInput::Key('X')));
    EXPECT_EQ(gBids[1], kBidNotYet);
    EXPECT_EQ(fx.helpers.status, " Place your bid.");
}

TEST_F(BiddingTest, BidButtonsFollowPressMoveAndRelease) {
    LocalBidderWith(4, -2, -2, -2);
    const Rect three = BidButtonRect(3);
    const Rect four = BidButtonRect(4);

    // Pressed on 3, moved off and released off: no bid, the light goes out.
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Press(CentreX(three), CentreY(three))));
    EXPECT_EQ(fx.panels.litBid, 3);
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Move(CentreX(four), CentreY(four))));
    EXPECT_EQ(fx.panels.litBid, -1);
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Move(three.left, three.top)));  // edges count
    EXPECT_EQ(fx.panels.litBid, 3);
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Release(CentreX(four), CentreY(four))));
    EXPECT_EQ(gBids[1], kBidNotYet);
    EXPECT_EQ(fx.panels.litBid, -1);

    // A timer step between press and release changes nothing; the release on the button bids.
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Press(CentreX(three), CentreY(three))));
    EXPECT_FALSE(fx.engine.StepGame(TableInput::None()));
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Release(three.right, three.bottom)));
    EXPECT_EQ(gBids[1], 3);

    // A release or move without a press on a button is not the bid step's.
    LocalBidderWith(4, -2, -2, -2);
    EXPECT_FALSE(fx.engine.StepGame(TableInput::Release(CentreX(three), CentreY(three))));
    EXPECT_EQ(gBids[1], kBidNotYet);
}

TEST_F(BiddingTest, ClickInsideThePanelOnNoButtonIsConsumedOutsideItIsNot) {
    LocalBidderWith(4, -2, -2, -2);
    EXPECT_TRUE(
        fx.engine.StepGame(TableInput::Press(kBidPanelRect.left + 1, kBidPanelRect.top + 1)));
    EXPECT_FALSE(fx.engine.StepGame(TableInput::Press(kEmptyX, kEmptyY)));
    EXPECT_EQ(gBids[1], kBidNotYet);
}

TEST_F(BiddingTest, SmudgeRefusalBoxIsNotOpenedAgainByStepsWhileOpen) {
    gRules.smudgeAllowed = 0;
    LocalBidderWith(4, -2, -2, 2);
    int innerSteps = 0;
    int opened = 0;
    fx.boxes.whileOpen = [&] {
        if (opened++ > 0) return;  // a second box would show in the count below
        // The window's event loop keeps ticking and taking keys while the box is up.
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(fx.engine.StepGame(TableInput::None()));
            EXPECT_FALSE(fx.engine.StepGame(TableInput::Key('5')));
            ++innerSteps;
        }
    };
    fx.engine.StepGame(TableInput::Key('5'));
    EXPECT_EQ(innerSteps, 5);
    EXPECT_EQ(fx.boxes.shown.size(), 1u);
    EXPECT_EQ(gBids[1], kBidNotYet);
    // Once closed, the bidding goes on as before.
    fx.boxes.whileOpen = nullptr;
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Key('3')));
    EXPECT_EQ(gBids[1], 3);
}

TEST_F(BiddingTest, TutorAdvisesTheBidEvery30Ticks) {
    LocalBidderWith(4, -2, -2, -2);
    gTutor = 1;
    fx.engine.StepGame(TableInput::None());  // arms the advice timer
    EXPECT_EQ(fx.helpers.status, "");
    fx.JumpClock();
    fx.engine.StepGame(TableInput::None());
    EXPECT_EQ(fx.helpers.status.rfind("Place your bid, Tutor recommends ", 0), 0u)
        << fx.helpers.status;
}

TEST(PacingTest, ComputerBidWaitsItsTicksOnTheTickClock) {
    EngineFixture fx;
    SeedRandom(8);
    gGameDelay = 0;       // RandomDelay is 4 ticks
    gTalkingPuppets = 0;  // a computer bid waits RandomDelay * 0.75: 3 ticks
    gDealer = 1;
    fx.engine.ResetHand();
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    gGamePhase = kPhaseBidding;
    ASSERT_EQ(gBidder, 2);

    EXPECT_FALSE(fx.engine.StepGame(TableInput::None()));  // arms the wait
    EXPECT_TRUE(fx.helpers.Timers().IsArmed(0));
    EXPECT_EQ(fx.helpers.status, "Seat2 is bidding...");
    AdvanceFakeTickClock(2);
    EXPECT_FALSE(fx.engine.StepGame(TableInput::None()));
    EXPECT_EQ(gBids[2], kBidNotYet);
    AdvanceFakeTickClock(1);
    EXPECT_TRUE(fx.engine.StepGame(TableInput::None()));
    EXPECT_NE(gBids[2], kBidNotYet);
    EXPECT_FALSE(fx.helpers.Timers().IsArmed(0));  // expired and disarmed, ready for the next wait
}

struct HighBidderCase {
    Seat dealer;
    BidValue bids[5];
    Seat expected;
};

TEST(HighBidderTest, TiesGoToTheSeatThatBidLaterTheDealerLast) {
    const HighBidderCase cases[] = {
        {4, {0, -2, -2, -2, -2}, 4},                           // nobody has bid: the dealer
        {1, {0, -2, -2, -2, -2}, 1}, {1, {0, 0, 2, 2, 0}, 3},  // 2 and 3 bid 2: seat 3 bid later
        {2, {0, 3, 3, 3, 3}, 2},                               // all equal: the dealer bids last
        {3, {0, 2, 4, 0, 3}, 2},     {4, {0, 0, 0, 0, 0}, 4},  // all passed
        {2, {0, 5, -2, 5, 0}, 1},  // seat 3 bid before seat 1 (order 3, 4, 1, 2)
    };
    EngineFixture fx;
    for (const HighBidderCase& c : cases) {
        gDealer = c.dealer;
        for (int seat = 0; seat <= 4; ++seat) gBids[seat] = c.bids[seat];
        EXPECT_EQ(fx.engine.FindHighBidder(), c.expected) << "dealer " << int(c.dealer);
    }
}

TEST(CloseBiddingTest, TutorForOneSuggestionSwitchesOffWhenTheBiddingCloses) {
    EngineFixture fx;
    gDealer = 4;
    for (int seat = 1; seat <= 4; ++seat) gBids[seat] = seat == 2 ? kBidThree : kBidPass;
    gBidder = 4;  // the dealer has just bid
    gTutor = gTutorOnce = 1;
    gGamePhase = kPhaseBidding;
    fx.engine.CloseSoloBidding();
    EXPECT_EQ(gTutor, 0);
    EXPECT_EQ(gTutorOnce, 0);
    EXPECT_EQ(gDeclarer, 2);
    EXPECT_EQ(gLeader, 2);
    EXPECT_EQ(gGamePhase, kPhasePlay);
    EXPECT_EQ(fx.engine.UndoCount(), 1);  // the bidding mark
    EXPECT_EQ(gTrumpNamed, 0);
}

}  // namespace
}  // namespace pallow::test
