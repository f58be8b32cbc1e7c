// Trick play case by case: undo from every moment of a trick, refused clicks and cards, the last
// trick's view and play-for-me.

#include <gtest/gtest.h>

#include <set>

#include "common/ResourceIds.h"
#include "engine/EngineFakes.h"
#include "engine/HandEngine.h"
#include "prefs/Preferences.h"
#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace pallow::test {
namespace {

// A dealt hand in trick play with the declarer leading, and the moments seat 1 is to play.
class TrickPlayTest : public ::testing::Test {
  protected:
    // A copy of the globals that an undo has to bring back, taken when seat 1 is to play. Of the
    // tricks it holds just the current one.
    struct Moment {
        Hand hands[5];
        Trick trick;
        std::int16_t trickNumber;
        std::int16_t tricksWon[5];
        std::uint8_t trump;
        Seat leader;
        CardMemory memory;
    };

    // Sets up trick play directly, without running the bidding. The order matters: the hand is
    // reset before the deal, the hands are copied before a card moves because an undo to the
    // bidding restores that copy, and trump is chosen from the dealt hands. The undo mark comes
    // last and stands for the way back to the bidding.
    void StartPlay(Seat declarer, bool trumpNamed, std::uint64_t seed = 11) {
        SeedRandom(seed);
        // Tests step without input, so a pause waiting for a click after the trick would hold them
        // until the step limit.
        gWaitForClickAfterTrick = 0;
        // The bidding begins to the dealer's left in seat order, so the declarer is also the first
        // bidder after an undo to the bidding.
        gDealer = PreviousSeat(declarer);
        fx.engine.ResetHand();
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
        fx.engine.CopyHandsAsDealt(gHands);
        for (int seat = 1; seat <= 4; ++seat) gBids[seat] = seat == declarer ? kBidTwo : kBidPass;
        gDeclarer = declarer;
        gLeader = gSeatToPlay = declarer;
        // When trump stays unnamed it is settled by the lead to the first trick, which the trump
        // test below relies on.
        if (trumpNamed) {
            gTrump = static_cast<std::uint8_t>(ComputerTrump(declarer));
            gTrumpNamed = 1;
        }
        gGamePhase = kPhasePlay;
        fx.engine.HandStep = kPlayStepChooseCard;
        fx.location.SetOwnCardsShown(true);
        fx.engine.AddUndoMark();
    }

    // HandStep is also used in the bidding, so the step number means nothing without the phase.
    bool LocalTurn() const {
        return gGamePhase == kPhasePlay && fx.engine.HandStep == kPlayStepChooseCard &&
               gSeatToPlay == 1;
    }

    // A failed ASSERT leaves just this helper and not the calling test, so later checks still run
    // and may fail as a consequence.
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

    // Compares the live globals with a snapshot and expects seat 1 to be on turn again, so it fits
    // snapshots taken at seat 1's turn.
    void ExpectAt(const Moment& m) const {
        // Seat 1's cards keep their slots; a computer seat's hand is sorted again (empty slots
        // first).
        EXPECT_EQ(gHands[1], m.hands[1]);
        for (int seat = 2; seat <= 4; ++seat) {
            // Sorting works on copies, so the check itself does not disturb the order of the live
            // hands.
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

    // Four hands of six cards make 24. All six tricks are searched, not just those up to the
    // current one. The set counts a card once, so a card overwritten by a copy of another brings
    // the size down to 23.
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
            // The empty slot test comes first, so IsLegalPlay is asked about slots that hold a
            // card.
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
        // Saved beforehand because gTrickNumber moves on during the steps. A following trick must
        // exist, so this cannot be used for the sixth.
        const std::int16_t trick = gTrickNumber;
        ASSERT_TRUE(fx.StepUntil([&] { return LocalTurn() && gTrickNumber == trick + 1; }));
    }

    // GoogleTest builds the test class anew for each TEST_F, so the engine and globals start fresh
    // there; loops inside one test share it and depend on StartPlay to reset the hand.
    EngineFixture fx;
};

TEST_F(TrickPlayTest, UndoRewindsATrickForEachLeader) {
    for (Seat declarer = 1; declarer <= 4; ++declarer) {
        SCOPED_TRACE(declarer);
        StartPlay(declarer, true);
        StepToLocalTurn();
        // The declarer decides how full the trick is at this moment: with declarer 3, seats 3 and
        // 4 have played and seat 2 has not.
        const Moment first = Now();
        // Seats before seat 1 in the playing order have played; those after have not.
        for (Seat seat = declarer; seat != 1; seat = NextSeat(seat))
            EXPECT_NE(first.trick[seat], kNoCard);
        for (Seat seat = 2; seat != declarer && seat != 1; seat = NextSeat(seat))
            EXPECT_EQ(first.trick[seat], kNoCard);

        PlayTrick();
        fx.engine.Undo();
        ExpectAt(first);
        // The completed trick added a second mark and the undo used it; what remains is the mark
        // for the bidding.
        EXPECT_EQ(fx.engine.UndoCount(), 1);
    }
}

TEST_F(TrickPlayTest, UndoInThePauseAfterATrickKeepsTheTrickNumber) {
    StartPlay(3, true);
    // Set after StartPlay, which turns it off.
    gWaitForClickAfterTrick = 1;
    StepToLocalTurn();
    const Moment first = Now();
    ClickLegalCard();
    ASSERT_TRUE(fx.StepUntil([&] { return fx.engine.HandStep == kPlayStepTrickPause; }));
    // All four cards are down, but the number has not moved on yet. The undo must therefore take
    // back this trick without stepping the number down.
    EXPECT_EQ(gTrickNumber, 0);
    fx.engine.Undo();
    ExpectAt(first);
}

TEST_F(TrickPlayTest, UndoOfACommittedCardPutsItBackOnShow) {
    StartPlay(2, true);
    StepToLocalTurn();
    PlayTrick();
    // Taken at the start of trick index 1. The undo below goes from the third trick back to here,
    // taking back the committed card and the whole second trick.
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

// The first undo returns to the second trick and the next to the first, so the second works on
// hands that an undo has just refilled.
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
    // Seat 4 has led by now, so the undo must return its card from the table as well as seat 1's
    // committed one.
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

// What counts is whether trump was already settled when seat 1 came to play. Declarer 1 with trump
// unnamed settles it by its own lead, so taking that back clears it; with declarer 2 or 3 the lead
// came before seat 1's turn and stays.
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
        // Read after the trick, when trump is settled in all four cases, so it can be compared
        // with the value after the undo.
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
    // The slot is emptied just for this click and then refilled, so the rest of the test sees the
    // full hand.
    gHands[1][0] = kNoCard;
    EXPECT_FALSE(fx.Step(TableInput::Press(CentreX(OwnCardRect(0)), CentreY(OwnCardRect(0)))));
    gHands[1][0] = kept;
    EXPECT_EQ(fx.engine.HandStep, kPlayStepChooseCard);
    // Leading the first trick with trump named and no offleading: only trumps are legal.
    int illegal = -1;
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (!IsLegalPlay(gHands[1], slot)) illegal = slot;
    }
    // A hand made up of trumps alone has no illegal lead, and then the refusal part is skipped.
    if (illegal != -1) {
        // The fake collects sounds from the start of the test; clearing them lets the comparison
        // demand exactly one refusal sound.
        fx.helpers.sounds.clear();
        // Unlike a click beside the cards, a refused card does use up the click, while the card
        // stays in the hand.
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
    // Tricks are numbered from 0, so 5 is the sixth.
    gTrickNumber = 5;
    fx.engine.StartPlayForMe();
    EXPECT_FALSE(fx.engine.IsPlayingForMe());
    gTrickNumber = 0;

    EXPECT_FALSE(fx.engine.ClickOnAmbient(TableInput::Press(kEmptyX, kEmptyY)));
    EXPECT_TRUE(
        fx.engine.ClickOnAmbient(TableInput::Press(CentreX(kAmbientRect), CentreY(kAmbientRect))));
    EXPECT_TRUE(fx.engine.IsPlayingForMe());
    // Playing for the player runs with no delay; the player's own setting waits in SavedGameDelay.
    EXPECT_EQ(gGameDelay, 0);
    EXPECT_EQ(fx.engine.SavedGameDelay, 3);
    // A second start must not save the delay again: it is 0 by now and would replace the player's
    // 3.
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
    // The computer plays seat 1's cards through five tricks without input, then stops by itself
    // and gives the delay back before the sixth.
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

    // A new hand is needed because the undo ended trick play, and play-for-me starts nowhere else.
    StartPlay(3, true);
    fx.engine.StartPlayForMe();
    fx.engine.StartSoloGame();
    EXPECT_FALSE(fx.engine.IsPlayingForMe());
    EXPECT_EQ(gGameDelay, 2);
}

}  // namespace
}  // namespace pallow::test
