// The hand engine's decisions case by case: bid refusals, the high bidder, undo, play-for-me, the
// game end, the rating and the score conversion.

#include <gtest/gtest.h>

#include <set>

#include "engine/EngineFakes.h"
#include "engine/GameResultReport.h"
#include "engine/HandEngine.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"

namespace pallow::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Bidding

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
    const TableRect three = BidButtonRect(3);
    const TableRect four = BidButtonRect(4);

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

TEST(PacingTest, CountdownSlotsArmOnTheFirstQueryAndDisarmWhenTheyExpire) {
    SetFakeTickClock(500);
    CountdownTimers timers;
    EXPECT_FALSE(timers.IsArmed(1));
    EXPECT_TRUE(timers.TimerExpired(1, 0));  // no wait: passes at once and stays disarmed
    EXPECT_FALSE(timers.IsArmed(1));
    EXPECT_FALSE(timers.TimerExpired(0, 10));
    AdvanceFakeTickClock(9);
    EXPECT_FALSE(timers.TimerExpired(0, 99));  // the count only matters when arming
    AdvanceFakeTickClock(1);
    EXPECT_TRUE(timers.TimerExpired(0, 10));
    EXPECT_FALSE(timers.TimerExpired(0, 10));  // armed anew
    timers.ClearTimers();
    EXPECT_FALSE(timers.IsArmed(0));
    EXPECT_FALSE(timers.TimerExpired(2, 0));  // no such slot
    ResetTickSource();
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

// ---------------------------------------------------------------------------------------------
// Trick play and undo

// A dealt hand in trick play with the declarer leading, and the moments seat 1 is to play.
class TrickPlayTest : public ::testing::Test {
  protected:
    struct Moment {
        Hand hands[5];
        Trick trick;
        std::int16_t trickNumber;
        std::int16_t tricksWon[5];
        std::uint8_t trump;
        Seat leader;
        CardMemory memory;
    };

    void StartPlay(Seat declarer, bool trumpNamed, std::uint64_t seed = 11) {
        SeedRandom(seed);
        gWaitForClickAfterTrick = 0;
        gDealer = PreviousSeat(declarer);
        fx.engine.ResetHand();
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
        fx.engine.CopyHandsAsDealt(gHands);
        for (int seat = 1; seat <= 4; ++seat) gBids[seat] = seat == declarer ? kBidTwo : kBidPass;
        gDeclarer = declarer;
        gLeader = gSeatToPlay = declarer;
        if (trumpNamed) {
            gTrump = static_cast<std::uint8_t>(ComputerTrump(declarer));
            gTrumpNamed = 1;
        }
        gGamePhase = kPhasePlay;
        fx.engine.HandStep = kPlayStepChooseCard;
        fx.location.SetOwnCardsShown(true);
        fx.engine.AddUndoMark();
    }

    bool LocalTurn() const {
        return gGamePhase == kPhasePlay && fx.engine.HandStep == kPlayStepChooseCard &&
               gSeatToPlay == 1;
    }

    void StepToLocalTurn() {
        ASSERT_TRUE(fx.StepUntil([&] { return LocalTurn(); }));
    }

    Moment Now() const {
        Moment m{};
        for (int seat = 0; seat <= 4; ++seat) m.hands[seat] = gHands[seat];
        m.trick = gTricks[gTrickNumber];
        m.trickNumber = gTrickNumber;
        for (int seat = 0; seat <= 4; ++seat) m.tricksWon[seat] = gTricksWon[seat];
        m.trump = gTrump;
        m.leader = gLeader;
        m.memory = gCardMemory;
        return m;
    }

    void ExpectAt(const Moment& m) const {
        // Seat 1's cards keep their slots; a computer seat's hand is sorted again (empty slots
        // first).
        EXPECT_EQ(gHands[1], m.hands[1]);
        for (int seat = 2; seat <= 4; ++seat) {
            Hand now = gHands[seat];
            Hand then = m.hands[seat];
            SortHand(now);
            SortHand(then);
            EXPECT_EQ(now, then) << "hand " << seat;
        }
        EXPECT_EQ(gTricks[gTrickNumber], m.trick);
        EXPECT_EQ(gTrickNumber, m.trickNumber);
        for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(gTricksWon[seat], m.tricksWon[seat]);
        EXPECT_EQ(gTrump, m.trump);
        EXPECT_EQ(gLeader, m.leader);
        EXPECT_EQ(gSeatToPlay, 1);
        EXPECT_EQ(fx.engine.HandStep, kPlayStepChooseCard);
        EXPECT_TRUE(gCardMemory == m.memory);
        for (int slot = 0; slot < kHandSize; ++slot) {
            if (gHands[1][slot] != kNoCard) {
                EXPECT_TRUE(fx.location.ownShown[slot]) << "slot " << slot;
            }
        }
        ExpectAllCards();
    }

    void ExpectAllCards() const {
        std::set<int> cards;
        for (int seat = 1; seat <= 4; ++seat) {
            for (Card card : gHands[seat])
                if (card != kNoCard) cards.insert(card);
        }
        for (int trick = 0; trick < 6; ++trick) {
            for (int seat = 1; seat <= 4; ++seat)
                if (gTricks[trick][seat] != kNoCard) cards.insert(gTricks[trick][seat]);
        }
        EXPECT_EQ(cards.size(), 24u);
    }

    int FirstLegalSlot() const {
        for (int slot = 0; slot < kHandSize; ++slot) {
            if (gHands[1][slot] != kNoCard && IsLegalPlay(gHands[1], slot)) return slot;
        }
        return -1;
    }

    // Clicks a legal card of seat 1 (committed only; it moves at the next step).
    void ClickLegalCard() {
        const int slot = FirstLegalSlot();
        ASSERT_NE(slot, -1);
        ASSERT_TRUE(
            fx.Step(TableInput::Press(CentreX(OwnCardRect(slot)), CentreY(OwnCardRect(slot)))));
        ASSERT_EQ(fx.engine.HandStep, kPlayStepPlaceCard);
    }

    // Plays seat 1's card and steps on until seat 1 is to play in the next trick.
    void PlayTrick() {
        ClickLegalCard();
        const std::int16_t trick = gTrickNumber;
        ASSERT_TRUE(fx.StepUntil([&] { return LocalTurn() && gTrickNumber == trick + 1; }));
    }

    EngineFixture fx;
};

TEST_F(TrickPlayTest, UndoRewindsATrickForEachLeader) {
    for (Seat declarer = 1; declarer <= 4; ++declarer) {
        SCOPED_TRACE(declarer);
        StartPlay(declarer, true);
        StepToLocalTurn();
        const Moment first = Now();
        // Seats before seat 1 in the playing order have played; those after have not.
        for (Seat seat = declarer; seat != 1; seat = NextSeat(seat))
            EXPECT_NE(first.trick[seat], kNoCard);
        for (Seat seat = 2; seat != declarer && seat != 1; seat = NextSeat(seat))
            EXPECT_EQ(first.trick[seat], kNoCard);

        PlayTrick();
        fx.engine.Undo();
        ExpectAt(first);
        EXPECT_EQ(fx.engine.UndoCount(), 1);
    }
}

TEST_F(TrickPlayTest, UndoInThePauseAfterATrickKeepsTheTrickNumber) {
    StartPlay(3, true);
    gWaitForClickAfterTrick = 1;
    StepToLocalTurn();
    const Moment first = Now();
    ClickLegalCard();
    ASSERT_TRUE(fx.StepUntil([&] { return fx.engine.HandStep == kPlayStepTrickPause; }));
    EXPECT_EQ(gTrickNumber, 0);
    fx.engine.Undo();
    ExpectAt(first);
}

TEST_F(TrickPlayTest, UndoOfACommittedCardPutsItBackOnShow) {
    StartPlay(2, true);
    StepToLocalTurn();
    PlayTrick();
    const Moment second = Now();
    PlayTrick();
    // Seat 1's card of the third trick is committed, not yet moved: its slot is off the table.
    ClickLegalCard();
    const int committed = fx.engine.ChosenSlot;
    EXPECT_FALSE(fx.location.ownShown[committed]);
    fx.engine.Undo();
    ExpectAt(second);
    EXPECT_TRUE(fx.location.ownShown[committed]);
}

TEST_F(TrickPlayTest, TwoUndosInARowLoseNoCard) {
    StartPlay(1, true);
    StepToLocalTurn();
    const Moment first = Now();
    PlayTrick();
    PlayTrick();
    fx.engine.Undo();
    fx.engine.Undo();  // the restored card of the second trick must not be overwritten
    ExpectAt(first);
}

TEST_F(TrickPlayTest, UndoBackToTheBiddingRestoresTheHandsAsDealt) {
    StartPlay(4, false);
    const Seat dealer = gDealer;
    StepToLocalTurn();
    ClickLegalCard();  // committed, not moved
    fx.engine.Undo();
    EXPECT_EQ(gGamePhase, kPhaseBidding);
    EXPECT_EQ(fx.engine.HandStep, 0);
    EXPECT_EQ(gDealer, dealer);
    EXPECT_EQ(gBidder, NextSeat(dealer));
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(gHands[seat], fx.engine.HandsAsDealt[seat]);
        EXPECT_EQ(gBids[seat], kBidNotYet);
    }
    EXPECT_EQ(gTrump, kTrumpNone);
    EXPECT_EQ(gTrumpNamed, 0);
    EXPECT_EQ(gTricks[0], (Trick{kNoCard, kNoCard, kNoCard, kNoCard, kNoCard}));
    for (bool shown : fx.location.ownShown) EXPECT_TRUE(shown);
    EXPECT_EQ(fx.engine.UndoCount(), 0);
    fx.engine.Undo();  // nothing left: nothing happens
    EXPECT_EQ(gGamePhase, kPhaseBidding);
}

TEST_F(TrickPlayTest, TrumpIsResetOnlyWhenSeatOneLedTheFirstTrickWithTrumpUnnamed) {
    struct Case {
        Seat declarer;
        bool named;
        bool resetExpected;
    };
    for (const Case c : {Case{1, false, true}, Case{2, false, false}, Case{3, false, false},
                         Case{1, true, false}}) {
        SCOPED_TRACE(testing::Message() << "declarer " << int(c.declarer) << " named " << c.named);
        StartPlay(c.declarer, c.named);
        StepToLocalTurn();
        PlayTrick();
        ASSERT_NE(gTrump, kTrumpNone);
        const std::uint8_t trump = gTrump;
        fx.engine.Undo();
        EXPECT_EQ(gTrump, c.resetExpected ? kTrumpNone : trump);
    }
}

TEST_F(TrickPlayTest, ClicksOffTheCardsAreNotConsumedAndIllegalCardsAreRefused) {
    StartPlay(1, true);
    StepToLocalTurn();
    EXPECT_FALSE(fx.Step(TableInput::Press(kEmptyX, kEmptyY)));
    // An empty slot's place takes no click.
    const Card kept = gHands[1][0];
    gHands[1][0] = kNoCard;
    EXPECT_FALSE(fx.Step(TableInput::Press(CentreX(OwnCardRect(0)), CentreY(OwnCardRect(0)))));
    gHands[1][0] = kept;
    EXPECT_EQ(fx.engine.HandStep, kPlayStepChooseCard);
    // Leading the first trick with trump named and no offleading: only trumps are legal.
    int illegal = -1;
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (!IsLegalPlay(gHands[1], slot)) illegal = slot;
    }
    if (illegal != -1) {
        fx.helpers.sounds.clear();
        EXPECT_TRUE(fx.Step(
            TableInput::Press(CentreX(OwnCardRect(illegal)), CentreY(OwnCardRect(illegal)))));
        EXPECT_EQ(fx.helpers.sounds, std::vector<std::int16_t>{kSoundRefusal});
        EXPECT_EQ(fx.engine.HandStep, kPlayStepChooseCard);
        EXPECT_NE(gHands[1][illegal], kNoCard);
    }
}

TEST_F(TrickPlayTest, ShowLastTrickShowsNothingBeforeTheFirstTrickIsComplete) {
    StartPlay(1, true);
    StepToLocalTurn();
    fx.engine.ShowLastTrick();
    EXPECT_FALSE(fx.helpers.previousTrickShown);
    PlayTrick();
    fx.engine.ShowLastTrick();
    EXPECT_TRUE(fx.helpers.previousTrickShown);
    EXPECT_EQ(fx.helpers.previousTrick, gTricks[0]);
    // The view holds the game; the next click ends it and is used up there.
    EXPECT_FALSE(fx.engine.StepGame(TableInput::None()));
    EXPECT_TRUE(fx.engine.StepGame(TableInput::Press(kEmptyX, kEmptyY)));
    EXPECT_FALSE(fx.helpers.previousTrickShown);
}

// ---------------------------------------------------------------------------------------------
// Play-for-me

TEST_F(TrickPlayTest, PlayForMeStartsOnlyInTrickPlayBeforeTheSixthTrick) {
    gGameDelay = 3;
    gGamePhase = kPhaseBidding;
    fx.engine.StartPlayForMe();
    EXPECT_FALSE(fx.engine.IsPlayingForMe());

    StartPlay(1, true);
    gTrickNumber = 5;
    fx.engine.StartPlayForMe();
    EXPECT_FALSE(fx.engine.IsPlayingForMe());
    gTrickNumber = 0;

    EXPECT_FALSE(fx.engine.ClickOnAmbient(TableInput::Press(kEmptyX, kEmptyY)));
    EXPECT_TRUE(
        fx.engine.ClickOnAmbient(TableInput::Press(CentreX(kAmbientRect), CentreY(kAmbientRect))));
    EXPECT_TRUE(fx.engine.IsPlayingForMe());
    EXPECT_EQ(gGameDelay, 0);
    EXPECT_EQ(fx.engine.SavedGameDelay, 3);
    fx.engine.StartPlayForMe();  // already on: the saved pacing stays the player's
    EXPECT_EQ(fx.engine.SavedGameDelay, 3);
    fx.engine.StopPlayForMe();
    EXPECT_EQ(gGameDelay, 3);
    fx.engine.StopPlayForMe();  // not running: nothing to give back
    EXPECT_EQ(gGameDelay, 3);
}

TEST_F(TrickPlayTest, PlayForMeLeavesTheLastTrickToThePlayer) {
    gGameDelay = 4;
    StartPlay(2, true);
    fx.engine.StartPlayForMe();
    ASSERT_TRUE(fx.StepUntil([&] { return gTrickNumber == 5 && LocalTurn(); }));
    EXPECT_FALSE(fx.engine.IsPlayingForMe());
    EXPECT_EQ(gGameDelay, 4);
    for (int i = 0; i < 20; ++i) fx.Step();
    EXPECT_TRUE(LocalTurn());  // nobody plays seat 1's last card but the player
}

TEST_F(TrickPlayTest, UndoBackToTheBiddingAndANewGameStopPlayForMe) {
    gGameDelay = 2;
    StartPlay(3, true);
    fx.engine.StartPlayForMe();
    fx.engine.Undo();  // only the bidding mark: back to the bidding
    EXPECT_EQ(gGamePhase, kPhaseBidding);
    EXPECT_FALSE(fx.engine.IsPlayingForMe());
    EXPECT_EQ(gGameDelay, 2);

    StartPlay(3, true);
    fx.engine.StartPlayForMe();
    fx.engine.StartSoloGame();
    EXPECT_FALSE(fx.engine.IsPlayingForMe());
    EXPECT_EQ(gGameDelay, 2);
}

// ---------------------------------------------------------------------------------------------
// Game end

struct EndCase {
    const char* what;
    int partners, makeBidToWin, smudgeWinGame;
    ScoreArray totals;
    ScoreArray handScores;
    Seat declarer;
    BidValue bid;
    bool over, won;
    Seat winner;
};

TEST(GameEndTest, DecidesTheGameEndUnderEveryRule) {
    const EndCase cases[] = {
        // Partners, first to the target.
        {"team reaches 11", 1, 0, 0, {11, 5}, {3, 1}, 1, 3, true, true, 0},
        {"other team reaches 11", 1, 0, 0, {5, 11}, {0, 4}, 2, 4, true, false, 0},
        {"both over and equal: go on", 1, 0, 0, {12, 12}, {2, 2}, 1, 2, false, false, 0},
        {"both over, they lead", 1, 0, 0, {12, 13}, {2, 3}, 2, 3, true, false, 0},
        {"both below", 1, 0, 0, {10, 10}, {2, 2}, 1, 2, false, false, 0},
        // Partners, make the bid to win.
        {"far over without the contract", 1, 1, 0, {14, 3}, {1, 3}, 2, 3, false, true, 0},
        {"over with the contract made", 1, 1, 0, {11, 3}, {2, 1}, 1, 2, true, true, 0},
        {"they make it at 11", 1, 1, 0, {11, 11}, {1, 3}, 4, 3, true, false, 0},
        {"set at the target", 1, 1, 0, {11, 3}, {-2, 2}, 3, 2, false, false, 0},
        // Partners, a made smudge wins.
        {"our smudge", 1, 0, 1, {6, 3}, {5, 0}, 1, 5, true, true, 0},
        {"their smudge", 1, 0, 1, {3, 8}, {0, 5}, 2, 5, true, false, 0},
        {"smudge set", 1, 0, 1, {-4, 3}, {-5, 1}, 3, 5, false, false, 0},
        // Individual.
        {"seat 1 reaches 11", 0, 0, 0, {0, 11, 3, 4, 5}, {0, 2, 1, 1, 0}, 1, 2, true, true, 1},
        {"seat 2 reaches 12", 0, 0, 0, {0, 3, 12, 4, 5}, {0, 0, 3, 1, 0}, 2, 3, true, false, 2},
        {"two tie at the top", 0, 0, 0, {0, 12, 12, 3, 4}, {0, 1, 2, 0, 0}, 2, 2, false, false, 0},
        {"a third passes the tie",
         0,
         0,
         0,
         {0, 12, 12, 13, 4},
         {0, 1, 2, 3, 0},
         3,
         2,
         true,
         false,
         3},
        {"a later tie below the best",
         0,
         0,
         0,
         {0, 13, 12, 12, 4},
         {0, 1, 2, 3, 0},
         1,
         2,
         true,
         true,
         1},
        {"a later tie at the best",
         0,
         0,
         0,
         {0, 12, 13, 13, 2},
         {0, 1, 2, 3, 0},
         3,
         2,
         false,
         false,
         0},
        // Individual, make the bid to win.
        {"over the target without the contract",
         0,
         1,
         0,
         {0, 15, 3, 3, 3},
         {0, 1, 2, 0, 0},
         2,
         2,
         false,
         false,
         0},
        {"declarer makes it", 0, 1, 0, {0, 11, 3, 3, 3}, {0, 2, 0, 0, 0}, 1, 2, true, true, 1},
        {"another declarer makes it",
         0,
         1,
         0,
         {0, 14, 2, 11, 3},
         {0, 1, 0, 3, 0},
         3,
         3,
         true,
         false,
         3},
        // Individual, a made smudge wins.
        {"smudge of seat 4", 0, 0, 1, {0, 9, 2, 3, 6}, {0, 0, 0, 0, 5}, 4, 5, true, false, 4},
        {"smudge of seat 1", 0, 0, 1, {0, 5, 9, 2, 2}, {0, 5, 0, 0, 0}, 1, 5, true, true, 1},
        // Both rules: a made smudge wins below the target, whoever holds the contract.
        {"their smudge below the target", 1, 1, 1, {9, 8}, {0, 5}, 2, 5, true, false, 0},
        {"a smudge of seat 3 below the target",
         0,
         1,
         1,
         {0, 10, 2, 7, 1},
         {0, 0, 0, 5, 0},
         3,
         5,
         true,
         false,
         3},
        {"a four made below the target",
         0,
         1,
         1,
         {0, 12, 2, 7, 1},
         {0, 0, 0, 4, 0},
         3,
         4,
         false,
         false,
         0},
    };
    EngineFixture fx;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        gRules = GameRules{};
        gRules.partners = static_cast<std::uint8_t>(c.partners);
        gRules.makeBidToWin = static_cast<std::uint8_t>(c.makeBidToWin);
        gRules.smudgeWinGame = static_cast<std::uint8_t>(c.smudgeWinGame);
        const GameEndDecision d = DecideGameEnd(c.totals, c.handScores, c.declarer, c.bid);
        EXPECT_EQ(d.over, c.over);
        if (c.over) {
            EXPECT_EQ(d.won, c.won);
            EXPECT_EQ(d.winner, c.winner);
        }
    }
}

TEST(GameEndTest, FinishingSecondInAnIndividualGameCountsAsAWin) {
    struct Case {
        std::int16_t seat1, seat2, seat3, seat4;
        Seat winner;
        bool won;
    };
    const Case cases[] = {
        {9, 12, 8, 5, 2, true},    // second behind the winner
        {9, 12, 10, 5, 2, false},  // third
        {9, 12, 9, 5, 2, true},    // tied for second
        {4, 3, 12, 2, 3, true},   {12, 3, 4, 5, 1, true},
    };
    for (const Case& c : cases) {
        EngineFixture fx;
        gRules.partners = 0;
        gGamePhase = kPhasePlay;
        gTrickNumber = 5;
        gScores[1] = c.seat1;
        gScores[2] = c.seat2;
        gScores[3] = c.seat3;
        gScores[4] = c.seat4;
        fx.engine.FinishGame(c.winner == 1, c.winner);
        EXPECT_EQ(gSoloWon, c.won ? 1u : 0u);
        EXPECT_EQ(gSoloLost, c.won ? 0u : 1u);
        EXPECT_EQ(gSoloPlayed, 1u);
        EXPECT_EQ(fx.helpers.lastGameOverWon, c.won);
    }
}

TEST(GameEndTest, SoloRecordKeepsTheRun) {
    EngineFixture fx;
    gRules.partners = 1;
    gGamePhase = kPhasePlay;
    gTrickNumber = 5;
    const bool results[] = {true, true, false, false, false, true};
    const std::uint32_t streaks[] = {1, 2, 1, 2, 3, 1};
    for (int i = 0; i < 6; ++i) {
        fx.engine.FinishGame(results[i], 0);
        EXPECT_EQ(gSoloStreak, streaks[i]);
        EXPECT_EQ(gSoloStreakIsWins, results[i] ? 1 : 0);
    }
    EXPECT_EQ(gSoloPlayed, 6u);
    EXPECT_EQ(gSoloWon, 3u);
    EXPECT_EQ(gSoloLost, 3u);
}

TEST(GameEndTest, IdleStatusGivesTheSoloRecord) {
    EngineFixture fx;
    fx.engine.EnterIdlePhase(kPhaseGameOver);
    EXPECT_EQ(fx.location.status, "Won 0, Lost 0 (0.0%).  Click to start a new game.");
    gSoloWon = 3;
    gSoloLost = 1;
    gSoloPlayed = 4;
    fx.engine.EnterIdlePhase(kPhaseGameOver);
    EXPECT_EQ(fx.location.status, "Won 3, Lost 1 (75.0%).  Click to start a new game.");
    gSoloPlayed = 0;  // a record that says won without played still reads 100 per cent
    fx.engine.EnterIdlePhase(kPhaseIdle);
    EXPECT_EQ(fx.location.status, "Won 3, Lost 1 (100.0%).  Click to start a new game.");
    EXPECT_EQ(gGamePhase, kPhaseIdle);
}

TEST(HandResultTest, NotableHandsGetTheirMessageAndMoods) {
    struct Case {
        int partners;
        Seat declarer;
        HandResult code;
        const char* text;
        std::uint8_t moods[5];  // seats 2..4, the speaker's mood comes with its speech
    };
    // No trick is complete: a smudge declarer holds at most the Smudge point, so it is set back.
    const Case cases[] = {
        {1, 2, kResultTheyWereSet, " They were set back!  Click to Continue...", {0, 0, 2, 1, 2}},
        {0, 1, kResultWeWereSet, " You were set back!  Click to Continue...", {0, 0, 1, 1, 1}},
        {0, 3, kResultTheyWereSet, " They were set back!  Click to Continue...", {0, 0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        EngineFixture fx;
        SeedRandom(3);
        gRules.partners = static_cast<std::uint8_t>(c.partners);
        gDeclarer = c.declarer;
        gBids[c.declarer] = kBidSmudge;
        gTrump = kHearts;
        gGamePhase = kPhasePlay;
        EXPECT_EQ(fx.engine.ClassifyHandResult(), c.code);
        EXPECT_TRUE(fx.engine.ShowHandResult());
        EXPECT_EQ(fx.location.status, c.text);
        const Seat speaker = fx.engine.ActingSeat;
        ASSERT_GE(speaker, 2);
        ASSERT_LE(speaker, 4);
        for (Seat seat = 2; seat <= 4; ++seat) {
            if (seat == speaker) {
                EXPECT_EQ(fx.engine.PendingExpression, c.moods[seat]);
                EXPECT_EQ(fx.players.expressions[seat], kExpressionNone);
            } else {
                EXPECT_EQ(fx.players.expressions[seat], c.moods[seat]) << "seat " << int(seat);
            }
        }
        // The result pause gives the speaker its mood once, then waits for the click.
        fx.engine.HandStep = kPlayStepResultPause;
        EXPECT_FALSE(fx.engine.ResultPause(TableInput::None()));
        EXPECT_EQ(fx.players.expressions[speaker], c.moods[speaker]);
        EXPECT_EQ(fx.engine.PendingExpression, kExpressionNone);
        EXPECT_TRUE(fx.engine.ResultPause(TableInput::Press(kEmptyX, kEmptyY)));
        EXPECT_EQ(fx.engine.HandStep, kPlayStepScoreTally);
    }
}

TEST(GameResultReportTest, EntriesFollowTheSeatsWithTheWinnerAhead) {
    EngineFixture fx;
    gNetPlayerCount = 4;
    gLocalNetPlayer = 1;
    const char* names[4] = {"Host", "Me", "A computer with a very long name indeed", "Joiner"};
    for (int row = 0; row < 4; ++row) SetNetPlayerName(row, names[row]);
    SetNetPlayerSkill(2, 3);
    GameResultReport report = MakeGameResultReport();
    EXPECT_EQ(report.count, 4);
    EXPECT_STREQ(report.entries[0].name.data(), "Me");    // seat 1: row 1
    EXPECT_STREQ(report.entries[3].name.data(), "Host");  // seat 4: row 0
    EXPECT_EQ(std::string(report.entries[1].name.data()).size(), 31u);
    EXPECT_EQ(report.entries[1].isHuman, 0);
    EXPECT_EQ(report.entries[0].isHuman, 1);

    gScores[0] = 9;
    gScores[1] = 11;
    FillGameResultScores(report, true, true, 0);  // won by a made smudge while behind
    EXPECT_EQ(report.entries[0].score, 12);
    EXPECT_EQ(report.entries[1].score, 11);
    FillGameResultScores(report, true, false, 0);
    EXPECT_EQ(report.entries[0].score, 9);
    EXPECT_EQ(report.entries[1].score, 11);

    gScores[1] = 4;
    gScores[2] = 11;
    gScores[3] = 12;
    gScores[4] = 0;
    FillGameResultScores(report, false, false, 2);
    EXPECT_EQ(report.entries[0].score, 4);
    EXPECT_EQ(report.entries[1].score, 13);
    EXPECT_EQ(report.entries[2].score, 12);
    EXPECT_EQ(report.entries[3].score, 0);
}

// ---------------------------------------------------------------------------------------------
// Rating

TEST(RatingTest, RatingTable) {
    struct Case {
        std::int32_t rating, average;
        bool won;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1600, 1600, true, 1616},  {1600, 1600, false, 1584}, {1200, 1600, true, 1232},
        {1200, 2400, true, 1232},  {1600, 1200, true, 1601},  {1600, 1200, false, 1568},
        {1600, 800, false, 1568},  {1625, 1600, true, 1640},  {1613, 1600, true, 1628},
        {1600, 1637, false, 1586}, {1600, 1975, false, 1599}, {110, 1600, false, 109},
        {100, 1600, false, 100},   {50, 1600, true, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RatingAfterGame(c.rating, c.average, c.won), c.expected)
            << c.rating << " against " << c.average << (c.won ? " won" : " lost");
    }
}

TEST(RatingTest, UpdateRatingSkipsThePartnerAcrossAndCountsUnratedAs1600) {
    EngineFixture fx;
    gNetPlayerCount = 4;
    gLocalNetPlayer = 0;
    SetNetPlayerRating(0, 1500);
    SetNetPlayerRating(1, 1600);
    SetNetPlayerRating(2, 3000);  // across: not an opponent
    SetNetPlayerRating(3, 0);     // unrated: 1600
    fx.engine.UpdateRating(true);
    EXPECT_EQ(GetNetPlayerRating(0), 1520);

    gNetPlayerCount = 3;
    gLocalNetPlayer = 1;
    SetNetPlayerRating(0, 1700);
    SetNetPlayerRating(1, 1500);
    SetNetPlayerRating(2, 1500);
    fx.engine.UpdateRating(false);  // average 1600: -12
    EXPECT_EQ(GetNetPlayerRating(1), 1488);
}

// ---------------------------------------------------------------------------------------------
// Score conversion

TEST(ConvertScoresTest, SeatScoresBecomeTeamScoresAndBack) {
    struct Case {
        std::int16_t seat1, seat2, seat3, seat4;
        std::int16_t us, them;
    };
    const Case cases[] = {
        {7, 4, -2, 0, 2, 2}, {3, -5, -6, 1, -1, -2}, {0, 0, 0, 0, 0, 0}, {11, 10, 11, 9, 11, 9}};
    for (const Case& c : cases) {
        EngineFixture fx;
        gGamePhase = kPhasePlay;
        gScores[1] = c.seat1;
        gScores[2] = c.seat2;
        gScores[3] = c.seat3;
        gScores[4] = c.seat4;
        fx.pad.history.push_back("line");
        fx.engine.ConvertScores(true);
        EXPECT_EQ(gScores[0], c.us);
        EXPECT_EQ(gScores[1], c.them);
        EXPECT_EQ(fx.pad.scores[0], c.us);
        EXPECT_EQ(fx.pad.scores[1], c.them);
        ASSERT_EQ(fx.pad.history.size(), 3u);
        EXPECT_EQ(fx.pad.history[1], "mode");

        fx.engine.ConvertScores(false);
        EXPECT_EQ(gScores[1], c.us);
        EXPECT_EQ(gScores[3], c.us);
        EXPECT_EQ(gScores[2], c.them);
        EXPECT_EQ(gScores[4], c.them);
        EXPECT_EQ(fx.pad.history.size(), 5u);
    }
}

TEST(ConvertScoresTest, OutsideAGameTheHandicapStartsTheLocalSide) {
    EngineFixture fx;
    gRules.handicap = -3;
    gGamePhase = kPhaseGameOver;
    gScores[1] = 9;
    gScores[2] = 4;
    fx.engine.ConvertScores(true);
    EXPECT_EQ(gScores[0], -3);
    EXPECT_EQ(gScores[1], 0);
    EXPECT_TRUE(fx.pad.history.empty());
    fx.engine.ConvertScores(false);
    EXPECT_EQ(gScores[1], -3);
    EXPECT_EQ(gScores[2], 0);
    EXPECT_EQ(gScores[3], 0);
    EXPECT_EQ(gScores[4], 0);
    gGameMode = kNetworkMode;  // a network game starts everybody at 0
    gGamePhase = kPhaseIdle;
    fx.engine.ConvertScores(true);
    EXPECT_EQ(gScores[0], 0);
}

TEST(MatchResetTest, HandicapStartsTheLocalSideInASoloGame) {
    EngineFixture fx;
    gRules.handicap = -5;
    fx.engine.ResetMatch();
    EXPECT_EQ(gScores[0], -5);
    EXPECT_EQ(gScores[1], 0);
    gRules.partners = 0;
    fx.engine.ResetMatch();
    EXPECT_EQ(gScores[1], -5);
    EXPECT_EQ(gScores[2], 0);
    EXPECT_EQ(gDealer, 1);
    EXPECT_EQ(gBidder, 2);
}

}  // namespace
}  // namespace pallow::test
