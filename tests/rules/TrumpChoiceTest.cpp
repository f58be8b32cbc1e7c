/*
 * Checks how a suit is scored and how the trump suit is picked from those scores. SuitStrength is
 * compared with fixed totals; ChooseTrumpSuit is then run over many seeds, because its random
 * starting suit must matter only between equal suits. The generator is shared state, so the tests
 * reseed before a call whose start has to be known or repeated.
 */
#include <gtest/gtest.h>

#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/Random.h"
#include "rules/TrumpChoice.h"

namespace pallow {
namespace {

using hand_text::HandOf;

class TrumpChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        SeedRandom(7);
    }
};

TEST_F(TrumpChoiceTest, SuitStrengthByTopCardLowRunAndSupport) {
    struct Case {
        const char* hand;
        int suit;
        int strength;
    };
    // Each sum begins with the top card: 35 for an ace, 20 for a king, 0 for a nine or lower. With
    // low cards the next term falls as the two lowest rise: 20 for 2-3, 12 for 3-4, 1 for 4-5. A
    // lone nine scores 0, which still ranks above the -1 of a suit not held.
    const Case cases[] = {
        {"AS KS QS", kSpades, 75},     // 35 + 30 + 10
        {"KH QH JH TH", kHearts, 66},  // 20 + 10 + 24 + 12
        {"2C 3C 4C", kClubs, 40},      // 0 + 20 + 10 + 10
        {"2D 4D 9D", kDiamonds, 38},   // 0 + 18 + 10 + 10
        {"2D 6D 9D", kDiamonds, 30},   // 0 + 10 + 10 + 10
        {"3S 4S KS", kSpades, 52},     // 20 + 12 + 10 + 10
        {"3S 5S KS", kSpades, 46},     // 20 + 6 + 10 + 10
        {"4H 5H 6H", kHearts, 21},     // 0 + 1 + 10 + 10
        {"5H 6H 7H", kHearts, 20},     // a five is too high for the low bonus
        {"2C 3C", kClubs, 10},         // the low bonus needs three cards
        {"AC", kClubs, 35},           {"9C", kClubs, 0}, {"2S JS AS", kSpades, 35 + 10 + 10 + 24},
        {"AS KS QS", kHearts, -1},  // no card of the suit
        {"AS KS QS", 4, -1},        // not a suit
        {"AS KS QS", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(SuitStrength(HandOf(c.hand), c.suit), c.strength);
    }
}

TEST_F(TrumpChoiceTest, StrengthDoesNotDependOnSlotOrderOrEmptySlots) {
    const Hand sorted = HandOf("2C 3C 4C JC KD");  // slot 0 empty
    // Moves the empty slot from 0 to 2 and mixes the cards, so scoring may neither stop at a gap
    // nor rely on rank order.
    const Hand scrambled = {sorted[5], sorted[1], kNoCard, sorted[4], sorted[3], sorted[2]};
    for (int suit = 0; suit < 4; ++suit)
        EXPECT_EQ(SuitStrength(scrambled, suit), SuitStrength(sorted, suit));
}

TEST_F(TrumpChoiceTest, StrongestSuitWinsWhateverTheStart) {
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(ChooseTrumpSuit(HandOf("AS KS QS KH QH JH")), kSpades);  // 75 against 54
        SeedRandom(seed);
        EXPECT_EQ(ChooseTrumpSuit(HandOf("AC KC QC KD QD JD")), kClubs);  // 75 against 54
        SeedRandom(seed);
        EXPECT_EQ(ChooseTrumpSuit(HandOf("2H 5H 7H 9H")), kHearts);  // the only suit
    }
}

TEST_F(TrumpChoiceTest, AceKingQueenBeatsKingQueenJackTen) {
    EXPECT_GT(SuitStrength(HandOf("AD KD QD"), kDiamonds),
              SuitStrength(HandOf("KH QH JH TH"), kHearts));
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        SeedRandom(seed);
        // Only five cards fit beside three; two of a low suit keep the sizes honest.
        EXPECT_EQ(ChooseTrumpSuit(HandOf("AD KD QD KH QH JH")), kDiamonds);
    }
}

TEST_F(TrumpChoiceTest, EqualSuitsGoToTheFirstVisitedFromTheRandomStart) {
    // Spades and Hearts 35 each, Clubs and Diamonds 10 each.
    const Hand hand = HandOf("AS AH 2C 3C 2D 3D");
    int hearts = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SeedRandom(seed);
        // Repeats, from the same seed, the draw that gives ChooseTrumpSuit its starting suit.
        // Another draw ahead of it in ChooseTrumpSuit would break this prediction. The expected
        // result also needs a start at clubs or diamonds to reach spades before hearts.
        const int start = RandomRange(1, 4) - 1;
        SeedRandom(seed);
        const int chosen = ChooseTrumpSuit(hand);
        EXPECT_EQ(chosen, start == kHearts ? kHearts : kSpades) << "start " << start;
        if (chosen == kHearts) ++hearts;
    }
    // 400 seeds over four possible starts give about 100, and fixed seeds make the count the same
    // on each run.
    EXPECT_GT(hearts, 60);  // about one time in four
    EXPECT_LT(hearts, 140);
}

TEST_F(TrumpChoiceTest, AHandWithoutCardsNamesNoSuit) {
    Hand empty;
    ClearHand(empty);
    EXPECT_EQ(ChooseTrumpSuit(empty), -1);
}

}  // namespace
}  // namespace pallow
