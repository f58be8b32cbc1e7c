/*
 * Runs the tactic picker on small hands and checks two results: the card it chooses and the tactic
 * code it reports back. The picker depends on global state (trump, the current trick, the card
 * memory, the random generator), so the fixture resets that state, and a test then sets trump,
 * lays the trick and calls Pick. A large table covers many codes with one expected card each.
 * Later tests cover what one row can't pin down, such as suit orders drawn at random, remembered
 * void suits and a trump not yet named. The last two check slot and shuffle helpers directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/PlayTactics.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TrickText.h"

namespace pallow {
namespace {

using hand_text::CardOf;
using hand_text::HandOf;

constexpr PlayTactic kUnchanged = 99;  // a value no tactic reports

// Shares the reset and two small adapters, so that tests can name cards as text and compare cards
// instead of hand slots.
class PlayTacticsTest : public ::testing::Test {
  protected:
    // Trump, card memory and random state outlive a test because they are globals. Without the
    // reset, a void suit recorded by one test would change the card picked in the next.
    void SetUp() override {
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        SeedRandom(7);
        gTrickNumber = 1;
    }

    // The returned seat is the one the tests pass on to Pick. For an empty trick led by seat 2 it
    // is seat 2 itself.
    static int SetTrick(int leader, const std::string& played) {
        return hand_text::SetCurrentTrick(leader, played);
    }

    // Runs the tactic and gives the card it picked (kNoCard for none).
    static Card Pick(int seat, const Hand& cards, int code, int skill, PlayTactic& reported) {
        // A negative slot means the tactic found nothing, so it has to be turned into kNoCard
        // before it could be used as an index into the hand.
        const int slot = RunPlayTactic(seat, cards, code, skill, reported);
        return slot < 0 ? kNoCard : cards[slot];
    }
};

// One call of the picker: the position it sees, the code asked for and the two results expected
// from it.
struct TacticCase {
    const char* what;
    int trump;
    int leader;
    const char* trick;  // cards played so far, from the leader on
    const char* cards;  // the playable cards of the seat to play
    int code;
    const char* expected;  // nullptr: finds nothing
    // Often differs from the code asked for, because a general request reports the specific choice
    // made. Code 5 that ends in KH reports 2, the highest Heart. kUnchanged marks rows where the
    // picker must leave the caller's variable alone.
    PlayTactic reported;
};

TEST_F(PlayTacticsTest, EachCodePicksItsCardAndReportsItsCode) {
    // Suit families count up from their Spade code in the order Spades, Hearts, Clubs, Diamonds:
    // lowest Spade is 19, so lowest Heart is 20 and lowest Club 21. With an even count the lower
    // of the two middle cards is expected: 2D to 7D has 4D and 5D in the middle, giving 4D. Some
    // requests that find nothing still report a code, so a nullptr card does not imply kUnchanged.
    const TacticCase cases[] = {
        {"highest Spade", kHearts, 2, "", "3S 9S KH", 1, "9S", 1},
        {"highest Heart, none held", kSpades, 2, "", "3S 4C", 2, nullptr, 2},
        {"highest in any suit", kSpades, 2, "", "9S KH 4C", 5, "KH", 2},
        {"highest non-Spade", kHearts, 2, "", "AS KH 4C", 6, "KH", 2},
        {"highest of the led suit", kSpades, 1, "5H", "3H QH AS", 7, "QH", 2},
        {"led suit not held", kSpades, 1, "5H", "3S 4C", 7, nullptr, 2},
        {"bigger Spade", kHearts, 1, "9S", "5S TS KS", 8, "TS", 8},
        {"bigger Spade, no Spade in the trick", kSpades, 1, "5H", "5S TS", 8, "5S", 8},
        {"bigger Spade, the trick's is higher", kHearts, 1, "KS", "5S QS", 8, nullptr, 8},
        {"bigger card of the led suit", kSpades, 1, "9H", "TH AH", 12, "TH", 9},
        {"middle of three Spades", kHearts, 2, "", "2S 7S KS", 13, "7S", 13},
        {"middle of two Spades is the lower", kHearts, 2, "", "2S 7S", 13, "2S", 13},
        {"middle of one Spade", kHearts, 2, "", "KS", 13, "KS", 13},
        {"middle of six Diamonds", kHearts, 2, "", "2D 3D 4D 5D 6D 7D", 16, "4D", 16},
        {"middle trump", kHearts, 2, "", "2H 7H KH 3C", 17, "7H", 14},
        {"middle of the led suit", kSpades, 1, "5C", "3C 8C QC AC", 18, "8C", 15},
        {"lowest Heart", kSpades, 2, "", "4H 9H", 20, "4H", 20},
        {"lowest in any suit", kClubs, 2, "", "9S 3H QC", 23, "3H", 20},
        {"lowest non-Spade falls back to Spades", kHearts, 2, "", "4S 9S", 24, "4S", 19},
        {"lowest non-Spade", kHearts, 2, "", "4S 9H", 24, "9H", 20},
        {"lowest of the led suit", kSpades, 1, "5D", "8D KD 2S", 25, "8D", 22},
        {"text only: highest card value", kSpades, 2, "", "2S 5H 9C", 26, "9C", kUnchanged},
        {"sure winner: ace of trump", kSpades, 2, "", "AS 3H", 31, "AS", 1},
        {"not sure: king with the ace out", kSpades, 2, "", "KH 3S", 32, nullptr, 2},
        {"sure winner in some suit", kSpades, 2, "", "AS 3C", 35, "AS", 31},
        {"protect partner: any Heart", kSpades, 2, "", "3H 9H", 37, "3H", kUnchanged},
        {"protect partner: Clubs only", kSpades, 2, "", "5C 2S", 40, "5C", 38},
        {"highest Heart below the trick's", kSpades, 1, "QH", "3H JH KH", 42, "JH", 42},
        {"highest Heart, none in the trick", kSpades, 1, "5C", "3H KH", 42, "KH", 42},
        {"highest losing card of the led suit", kSpades, 1, "QC", "2C AC", 45, "2C", 43},
        {"weak non-Spade: the only Heart", kClubs, 2, "", "4S 6H", 47, "6H", 20},
        {"weak non-Spade: a Diamond", kClubs, 2, "", "4S 3D", 47, "3D", 22},
        {"weak non-Spade avoids the suit of high cards", kSpades, 2, "", "3H TH JH 5C", 47, "5C",
         21},
        {"weak non-Spade falls back to Spades", kHearts, 2, "", "4S 9S", 47, "4S", 19},
        {"random card given to the interpreter", kSpades, 2, "", "2S 5H 9C", 50, "9C", kUnchanged},
        {"highest trump", kClubs, 2, "", "3C JC 5H", 51, "JC", 3},
        {"jack of trump", kHearts, 2, "", "JH 2H", 52, "JH", 54},
        {"jack of trump not held", kHearts, 2, "", "QH 2H", 52, nullptr, 54},
        {"jack of Spades", kHearts, 2, "", "JS", 53, "JS", 53},
        {"lowest trump", kDiamonds, 2, "", "3D 9D", 57, "3D", 22},
        {"highest non-trump", kSpades, 2, "", "AS 9H 4C", 58, "9H", 2},
        {"highest non-trump, all trumps", kSpades, 2, "", "4S KS", 58, "KS", 1},
        {"lowest non-trump", kSpades, 2, "", "2S 9H 4C", 59, "4C", 21},
        {"lowest non-trump, all trumps", kSpades, 2, "", "4S KS", 59, "4S", 19},
        {"middle non-trump", kSpades, 2, "", "2S 3H 8H KH 4C", 60, "4C", 15},
        {"middle non-trump, all trumps", kSpades, 2, "", "2S 7S KS", 60, "7S", 13},
        {"sure winner in trump reports the highest-card code", kSpades, 2, "", "AS 4H", 61, "AS",
         1},
        {"no sure winner in trump", kSpades, 2, "", "KS 4H", 61, nullptr, 1},
        {"a ten", kSpades, 2, "", "TH 2C", 63, "TH", 66},
        {"a ten of the led suit", kSpades, 1, "5C", "TC TH", 64, "TC", 67},
        {"ten of Spades not held", kSpades, 2, "", "TH", 65, nullptr, 65},
        {"worthless card", kSpades, 2, "", "3H 9C 2S", 69, "3H", 69},
        {"worthless card: keep the ace, give the ten", kSpades, 2, "", "AH TC 2S", 69, "TC", 21},
        {"worthless card: only trumps", kSpades, 2, "", "2S 5S", 69, "2S", 19},
        {"code 0", kSpades, 2, "", "2S 5H", 0, "5H", kUnchanged},
        {"code above the vocabulary", kSpades, 2, "", "2S 5H", 70, "5H", kUnchanged},
    };
    for (const TacticCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding inside the loop gives each row the same random sequence, so adding, removing or
        // moving a row can't change the result of another.
        SeedRandom(11);
        gTrump = static_cast<std::uint8_t>(c.trump);
        const int seat = SetTrick(c.leader, c.trick);
        // Starts from the marker value, so a row expecting kUnchanged fails if the picker writes
        // any real code.
        PlayTactic reported = kUnchanged;
        const Card card = Pick(seat, HandOf(c.cards), c.code, 2, reported);
        EXPECT_EQ(card, c.expected ? CardOf(c.expected) : kNoCard);
        EXPECT_EQ(reported, c.reported);
    }
}

// Ties between suits follow the drawn scan order, and the last equally good suit in it wins.
TEST_F(PlayTacticsTest, TiesGoToTheLastEquallyGoodSuitOfTheDrawnOrder) {
    struct TieCase {
        int code;
        const char* cards;
        int draws;
        // Follows from the orders listed below. For KH KC with draw 3 of set A the scan runs C D S
        // H, so Hearts is the later of the two equal suits and KH wins; draw 1 runs S H C D and
        // gives KC.
        const char* byDraw[4];  // the card expected for draw 1, 2, 3, 4
    };
    const TieCase cases[] = {
        // Set A: S H C D / D H C S / C D S H / H D S C.
        {5, "KH KC 2S", 4, {"KC", "KC", "KH", "KC"}},
        {23, "3H 3C 9S", 4, {"3C", "3C", "3H", "3C"}},
        // Set B: C D H / D H C / H C D.
        {6, "KH KC KD", 3, {"KH", "KC", "KD", nullptr}},
        // Set C without the trump Spades: S H C D / H C D S / C D S H / D S H C.
        {58, "KH KC KD 2S", 4, {"KD", "KD", "KH", "KC"}},
    };
    gTrump = kSpades;
    const int seat = SetTrick(2, "");
    for (const TieCase& c : cases) {
        bool seen[4] = {};
        // Many seeds are tried because a seed can't be turned into a chosen draw directly; the
        // check after the loop proves that the seeds reached each possible draw.
        for (int seed = 0; seed < 64; ++seed) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " seed " << seed);
            SeedRandom(seed);
            const int draw = RandomRange(1, c.draws);
            seen[draw - 1] = true;
            // Seeding again rewinds the generator, so that the tactic repeats the draw just
            // previewed. Without it the tactic would use the next number and the expected card
            // would not match.
            SeedRandom(seed);
            PlayTactic reported = 0;
            const Hand cards = HandOf(c.cards);
            const Card card = Pick(seat, cards, c.code, 2, reported);
            EXPECT_EQ(card, CardOf(c.byDraw[draw - 1]));
            // Code 23 asks for a lowest card and the other rows for a highest one, so the base
            // code depends on the row while the suit comes from the card found.
            EXPECT_EQ(reported,
                      (c.code == 23 ? kTacticLowestOfSuit : kTacticHighestOfSuit) + CardSuit(card));
        }
        EXPECT_TRUE(std::all_of(seen, seen + c.draws, [](bool b) { return b; }));
    }
}

// Here the first suit holding a ten wins, unlike the ties above, where the last one does. The scan
// wraps from Diamonds to Spades: a start at Diamonds finds only the 2D, passes Spades and stops at
// TH.
TEST_F(PlayTacticsTest, RotationsStartAtTheDrawnSuit) {
    gTrump = kSpades;
    const int seat = SetTrick(2, "");
    const char* byStart[4] = {"TH", "TH", "TC", "TH"};  // S->H, H, C, D->S->H
    for (int seed = 0; seed < 32; ++seed) {
        SeedRandom(seed);
        const int start = RandomRange(1, 4) - 1;
        SeedRandom(seed);
        PlayTactic reported = 0;
        const Card card = Pick(seat, HandOf("TH TC 2D"), kTacticTenAnySuit, 2, reported);
        EXPECT_EQ(card, CardOf(byStart[start]));
        EXPECT_EQ(reported, kTacticTenOfSuit + CardSuit(card));
    }
}

// Repeats the same requests while facts are added to the card memory, so the order of the steps
// matters: the first request must come before the voids are recorded.
TEST_F(PlayTacticsTest, SureWinnersAndProtectionReadTheCardMemory) {
    gTrump = kSpades;
    const int seat = SetTrick(2, "");  // seat 2 leads; its partner is seat 4
    PlayTactic reported = 0;

    // A plain ace is sure only once the opponents are known to be out of trump.
    EXPECT_EQ(Pick(seat, HandOf("AH 5C"), kTacticSureWinnerNonTrump, 2, reported), kNoCard);
    // Seats 1 and 3 are the opponents of seat 2. With both out of Spades nobody against it can
    // trump the ace, which turns the refusal above into AH.
    gCardMemory.voidInSuit[1][kSpades] = 1;
    gCardMemory.voidInSuit[3][kSpades] = 1;
    EXPECT_EQ(Pick(seat, HandOf("AH 5C"), kTacticSureWinnerNonTrump, 2, reported), CardOf("AH"));
    EXPECT_EQ(reported, kTacticSureWinnerOfSuit + kHearts);

    // The partner threw the jack of Hearts as a non-bidder: cover from the ten up.
    gCardMemory.nonBidderOffSuitRank[4][kHearts] = kRankJack;
    // The previous pick wrote a code, so the marker is put back to show that this tactic returns a
    // card without reporting one.
    reported = kUnchanged;
    EXPECT_EQ(Pick(seat, HandOf("3H TH KH"), kTacticProtectPartnerHearts, 2, reported),
              CardOf("TH"));
    EXPECT_EQ(reported, kUnchanged);
    // Neither the 3 nor the 9 reaches the ten, so the tactic gives no card instead of settling for
    // the highest Heart held.
    EXPECT_EQ(Pick(seat, HandOf("3H 9H"), kTacticProtectPartnerHearts, 2, reported), kNoCard);
}

// 3H is the lowest card in the hand, so getting 4C shows that Hearts was left out. Repeating it
// over several seeds rules out a lucky suit draw.
TEST_F(PlayTacticsTest, WeakCardLeavesOutThePartnersVoidSuit) {
    gTrump = kSpades;
    const int seat = SetTrick(2, "");
    gCardMemory.voidInSuit[4][kHearts] = 1;  // the partner cannot follow Hearts
    PlayTactic reported = 0;
    for (int seed = 0; seed < 16; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(Pick(seat, HandOf("3H 4C 9S"), kTacticWeakNonSpade, 2, reported), CardOf("4C"));
        EXPECT_EQ(reported, kTacticLowestOfSuit + kClubs);
    }
}

// With trump unnamed, a trump tactic works with the suit the seat would name, then puts the
// unnamed state back. A leftover Hearts in gTrump would act as a named trump for whatever runs
// next.
TEST_F(PlayTacticsTest, UnnamedTrumpStandsInForTheCallOnly) {
    gTrump = kTrumpNone;
    // The hand is stored in gHands as well as passed to Pick, so that the seat's own cards are in
    // the game state when its suit is worked out.
    gHands[2] = HandOf("2H 3H 9H KH AH 4C");  // Hearts is the suit seat 2 would name
    const int seat = SetTrick(2, "");
    PlayTactic reported = 0;
    EXPECT_EQ(Pick(seat, gHands[2], kTacticHighestTrump, 2, reported), CardOf("AH"));
    EXPECT_EQ(reported, kTacticHighestOfSuit + kHearts);
    EXPECT_EQ(gTrump, kTrumpNone);
    // A tactic that finds nothing leaves trump unnamed too.
    EXPECT_EQ(Pick(seat, gHands[2], kTacticJackOfTrump, 2, reported), kNoCard);
    EXPECT_EQ(gTrump, kTrumpNone);
}

// The two rank helpers differ only for a missing card: one gives -1, below any rank, the other
// kRankAboveAll. The one to use depends on whether "no card" should lose or win a comparison.
TEST_F(PlayTacticsTest, SlotHelpers) {
    const Hand cards = HandOf("5H KH");
    const int king = FindCardSlot(cards, CardOf("KH"));
    EXPECT_EQ(SlotRank(cards, king), kRankKing);
    EXPECT_EQ(SlotRank(cards, -1), -1);
    EXPECT_EQ(SlotRank(cards, 0), -1);  // empty slot
    EXPECT_EQ(SlotRankOrTop(cards, -1), kRankAboveAll);
    EXPECT_EQ(SlotRankOrTop(cards, king), kRankKing);

    // QH is the only card in the trick, so 5H is the best Heart below it and KH the cheapest above
    // it. The hand holds no Clubs, so that request gives -1.
    Trick trick;
    ClearTrick(trick);
    trick[3] = CardOf("QH");
    EXPECT_EQ(HighestCardBelowTrick(cards, trick, kHearts), FindCardSlot(cards, CardOf("5H")));
    EXPECT_EQ(LowestCardAboveTrick(cards, trick, kHearts), king);
    EXPECT_EQ(HighestCardBelowTrick(cards, trick, kClubs), -1);
}

// Sorting a copy must give 0, 1, 2 again, which fails if a swap loses or doubles a position.
TEST_F(PlayTacticsTest, ShufflePositionsKeepsAPermutation) {
    std::int16_t positions[3] = {0, 1, 2};
    bool moved = false;
    for (int seed = 0; seed < 8; ++seed) {
        SeedRandom(seed);
        ShufflePositions(positions, 3);
        std::int16_t sorted[3] = {positions[0], positions[1], positions[2]};
        std::sort(sorted, sorted + 3);
        EXPECT_EQ(sorted[0], 0);
        EXPECT_EQ(sorted[1], 1);
        EXPECT_EQ(sorted[2], 2);
        // Checking two positions is enough: if 0 and 1 are both in place, the third value can only
        // be 2.
        moved = moved || positions[0] != 0 || positions[1] != 1;
    }
    EXPECT_TRUE(moved);
    std::int16_t one[1] = {5};
    ShufflePositions(one, 1);  // a single position has nothing to swap with
    EXPECT_EQ(one[0], 5);
}

}  // namespace
}  // namespace pallow
