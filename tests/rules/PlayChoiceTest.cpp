#include <gtest/gtest.h>

#include <string>

#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/PlayChoice.h"
#include "rules/PlayTactics.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TrickText.h"

namespace pallow {
namespace {

using hand_text::CardOf;
using hand_text::HandOf;
using hand_text::SetCurrentTrick;
using hand_text::TrickOf;

class PlayChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        SeedRandom(3);
    }
};

// The smudge declarer (seat 2) has taken both tricks so far.
void SmudgeDeclarerSeat2() {
    gDeclarer = 2;
    gBids[2] = kBidSmudge;
    gTricksWon[2] = 2;
}
// Seat 2's partner holds the contract.
void PartnerDeclares() { gDeclarer = 4; }
// The jack of trump (Spades) fell in the first trick.
void JackOfSpadesPlayed() {
    gTricks[0] = TrickOf("4H JS 5H 6H");
    gCardMemory.lowestRankSeen[kSpades] = kRankJack;
}

struct SituationCase {
    const char* what;
    int trump;
    bool offleading;
    int trickNumber;
    int leader;
    const char* trick;  // played so far, from the leader on
    const char* hand;   // of the seat to play
    int skill;
    int style;
    void (*setup)();
    PlayTactic tactic;    // the chooser's code
    const char* card;     // the card ChoosePlay takes
    PlayTactic reported;  // the code ChoosePlay reports
};

TEST_F(PlayChoiceTest, TacticsBySituation) {
    const SituationCase cases[] = {
        // Leading the first trick.
        {"first lead, trump unnamed: highest of the preferred suit", kTrumpNone, false, 0, 2, "",
         "AH KH 5H 2C 3D 9S", 3, 2, nullptr, 51, "AH", 2},
        {"first lead, no high trump: a middle one", kTrumpNone, false, 0, 2, "",
         "3H 7H 9H 2C 4D 5S", 3, 2, nullptr, 17, "7H", 14},
        {"offleading, a low trump to save: highest plain card", kSpades, true, 0, 2, "",
         "2S 8S 9S AH 4C 6D", 3, 2, nullptr, 58, "AH", 2},
        {"offleading, nothing to save: a middle trump", kSpades, true, 0, 2, "",
         "5S 8S 9S AH 4C 6D", 3, 2, nullptr, 17, "8S", 13},
        // Leading later tricks.
        {"smudge declarer runs its sure winners", kSpades, false, 2, 2, "", "AS 3H 5C", 3, 2,
         &SmudgeDeclarerSeat2, 35, "AS", 31},
        {"sure trump winner below skill 4", kSpades, false, 1, 2, "", "AS 3H 5C", 3, 2, nullptr, 61,
         "AS", 1},
        {"skill 4 with the partner declaring: highest card", kSpades, false, 1, 2, "", "AS 3H 9C",
         4, 2, &PartnerDeclares, 5, "AS", 1},
        {"no trumps: highest plain card", kSpades, false, 1, 2, "", "KH 3C 9D", 3, 2, nullptr, 58,
         "KH", 2},
        {"one low trump is kept for Low", kSpades, false, 1, 2, "", "2S KH 3C", 3, 2, nullptr, 58,
         "KH", 2},
        {"skill 3 leads its highest trump", kSpades, false, 1, 2, "", "KS 5S 3H", 3, 2, nullptr, 51,
         "KS", 1},
        {"skill 4 leads trump while no low trump is out", kSpades, false, 1, 2, "", "KS 5S 3H", 4,
         2, nullptr, 51, "KS", 1},
        {"skill 4 stops pulling trump with the jack gone and a two to save", kSpades, false, 1, 2,
         "", "KS 2S 3H", 4, 2, &JackOfSpadesPlayed, 5, "KS", 1},
        // Following: cannot win.
        {"void and trumpless: a worthless card", kSpades, false, 1, 1, "AH", "3C 9D", 3, 2, nullptr,
         69, "3C", 69},
        {"follows low", kSpades, false, 1, 1, "AH", "4H 9H 2C", 3, 2, nullptr, 25, "4H", 20},
        {"lowest of the suit is a ten: highest of the suit", kSpades, false, 1, 1, "AH", "TH QH 2C",
         3, 2, nullptr, 7, "QH", 2},
        {"three trumps under an overtrump: the middle one saves the two", kSpades, false, 1, 4,
         "AH AS", "2S 6S 9S", 3, 2, nullptr, 17, "6S", 13},
        // Following: can win.
        {"wins by following higher", kSpades, false, 1, 1, "5H", "KH 2C", 3, 2, nullptr, 7, "KH",
         2},
        {"skill 2 trumps in", kSpades, false, 1, 1, "5H", "3S 2C", 2, 2, nullptr, 51, "3S", 1},
        {"skill 3 keeps a trump that cannot hold", kSpades, false, 1, 1, "5H", "3S 2C", 3, 2,
         nullptr, 69, "2C", 69},
        // Following with the partner (seat 4) ahead.
        {"partner's ace of trump will hold: feed a ten", kSpades, false, 1, 4, "AS 3S", "TH 2C 4D",
         3, 2, nullptr, 63, "TH", 66},
        {"last to play, Conservative: skips feeding", kSpades, false, 1, 3, "5S AS 2S", "TH 2C 4D",
         3, 1, nullptr, 69, "2C", 69},
        {"last to play, Aggressive: feeds the ten", kSpades, false, 1, 3, "5S AS 2S", "TH 2C 4D", 3,
         3, nullptr, 63, "TH", 66},
    };
    for (const SituationCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        SeedRandom(5);
        gRules.offleading = c.offleading ? 1 : 0;
        gTrump = static_cast<std::uint8_t>(c.trump);
        gTrickNumber = static_cast<std::int16_t>(c.trickNumber);
        const int seat = SetCurrentTrick(c.leader, c.trick);
        gHands[seat] = HandOf(c.hand);
        gSkills[seat] = static_cast<std::uint8_t>(c.skill);
        gStyles[seat] = static_cast<std::uint8_t>(c.style);
        if (c.setup) c.setup();

        EXPECT_EQ(ChooseTactic(seat, gHands[seat], c.skill), c.tactic);
        PlayTactic reported = 0;
        const int slot = ChoosePlay(seat, reported);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(gHands[seat][slot], CardOf(c.card));
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(gTrump, c.trump);  // a temporary trump never outlives the choice
    }
}

TEST_F(PlayChoiceTest, LastSeatNeverCountsOnItsPartner) {
    gTrump = kSpades;
    gTrickNumber = 1;
    // Seat 2 plays last; its partner (seat 4) is winning with the ace of trump.
    const int seat = SetCurrentTrick(3, "5S AS 2S");
    ASSERT_EQ(seat, 2);
    const Hand cards = HandOf("TH 2C 4D");
    for (int skill = 1; skill <= 4; ++skill)
        EXPECT_FALSE(WillPartnerWin(cards, gTricks[1], seat, 3, skill)) << "skill " << skill;
    // Second to play, the same ace will hold.
    const int second = SetCurrentTrick(4, "AS 3S");
    EXPECT_TRUE(WillPartnerWin(cards, gTricks[1], second, 4, 3));
    gRules.partners = 0;
    EXPECT_FALSE(WillPartnerWin(cards, gTricks[1], second, 4, 3));
}

// Trick 0 took the ace, king and queen of trump; the partner leads the jack now.
TEST_F(PlayChoiceTest, WhatASeatRemembersDependsOnSkill) {
    struct MemoryCase {
        int skill;
        int trickNumber;
        int remembered;
        bool partnerHolds;
    };
    const MemoryCase cases[] = {
        {1, 3, 1, false},  // aces only
        {2, 3, 1, false},
        {3, 3, 2, false},  // kings and aces; the queen fell more than two tricks ago
        {3, 2, 3, true},   // ... and every card of the last two tricks
        {4, 3, 3, true},   // everything
    };
    gTrump = kSpades;
    gTricks[0] = TrickOf("AS KS QS 2D");
    gTricks[1] = TrickOf("3D 4D 5D 6D");
    gTricks[2] = TrickOf("7D 8D 9D TD");
    const Hand cards = HandOf("2H 3C");
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " trick " << c.trickNumber);
        gTrickNumber = static_cast<std::int16_t>(c.trickNumber);
        const int seat = SetCurrentTrick(4, "JS 2C");
        EXPECT_EQ(RememberedHigherCards(CardOf("JS"), c.skill), c.remembered);
        EXPECT_EQ(WillPartnerWin(cards, gTricks[c.trickNumber], seat, 4, c.skill), c.partnerHolds);
    }
}

TEST_F(PlayChoiceTest, CanCardWinAsFarAsTheSeatKnows) {
    gTrump = kSpades;
    gTrickNumber = 1;
    gTricks[0] = TrickOf("AS 2H 3H 4H");

    SetCurrentTrick(2, "");
    EXPECT_TRUE(CanCardWin(2, CardOf("KS"), 2));   // the ace of trump is gone
    EXPECT_FALSE(CanCardWin(2, CardOf("QS"), 4));  // the king is still out
    EXPECT_FALSE(CanCardWin(2, CardOf("KH"), 4));  // the ace of Hearts could still come
    // Seats 1 and 3 are out of Hearts and trump (seat 4 is the partner): the king leads safely at
    // skill 3, while a skill 2 seat still fears the ace.
    gCardMemory.voidInSuit[1][kHearts] = gCardMemory.voidInSuit[1][kSpades] = 1;
    gCardMemory.voidInSuit[3][kHearts] = gCardMemory.voidInSuit[3][kSpades] = 1;
    EXPECT_TRUE(CanCardWin(2, CardOf("KH"), 3));
    EXPECT_FALSE(CanCardWin(2, CardOf("KH"), 2));

    // Following a trump lead with a lower trump loses.
    SetCurrentTrick(1, "QS");
    EXPECT_FALSE(CanCardWin(2, CardOf("9S"), 4));
    // A plain card of another suit never takes a Heart trick, whatever the others hold.
    SetCurrentTrick(1, "5H");
    gCardMemory.voidInSuit[3][kClubs] = 1;
    EXPECT_FALSE(CanCardWin(2, CardOf("AC"), 4));
    EXPECT_TRUE(CanCardWin(2, CardOf("AH"), 4));
    EXPECT_TRUE(CanCardWin(2, CardOf("2S"), 4));  // seat 3 is out of trump and Hearts
}

TEST_F(PlayChoiceTest, CanBeatTrickAndTheLowTrumpFlag) {
    gTrump = kSpades;
    gTrickNumber = 1;
    struct BeatCase {
        const char* trick;  // seats 1..4
        const char* cards;
        bool beats;
    };
    const BeatCase cases[] = {
        {"5H - - -", "2S", true},                                  // any trump beats a plain trick
        {"5H - - -", "4H 2C", false},                              // follows lower
        {"5H - - -", "6H", true},     {"5H 3S - -", "AH", false},  // trumped
        {"5H 3S - -", "4S", true},    {"5H 3S - -", "2S", false},
    };
    for (const BeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trick << " / " << c.cards);
        EXPECT_EQ(CanBeatTrick(HandOf(c.cards), TrickOf(c.trick), 1), c.beats);
    }

    const Trick empty = TrickOf("- - - -");
    EXPECT_TRUE(HasLowTrumpToSave(HandOf("4S KS"), empty));
    EXPECT_FALSE(HasLowTrumpToSave(HandOf("5S KS"), empty));  // a five is not low enough
    EXPECT_FALSE(HasLowTrumpToSave(HandOf("3S KS"), TrickOf("2S - - -")));  // a lower one is out
    gCardMemory.lowestRankSeen[kSpades] = 0;                                // the two has been seen
    EXPECT_FALSE(HasLowTrumpToSave(HandOf("3S KS"), empty));
}

TEST_F(PlayChoiceTest, StupidSeatPlaysARandomPlayableCardAboutHalfTheTime) {
    gTrump = kSpades;
    gTrickNumber = 1;
    const int seat = SetCurrentTrick(1, "5H");
    gHands[seat] = HandOf("2H 9H 3S 4C 8D KD");  // Hearts or the trump may be played
    gSkills[seat] = 1;
    Hand playable;
    CollectPlayableCards(gHands[seat], playable);
    ASSERT_EQ(CountCards(playable), 3);

    int random = 0;
    for (int seed = 0; seed < 200; ++seed) {
        SeedRandom(seed);
        int expected = -1;
        if (PercentChance(50)) {
            int k = RandomRange(1, 3);
            for (int i = 0; i < kHandSize && expected < 0; ++i)
                if (playable[i] != kNoCard && --k == 0) expected = i;
        }
        SeedRandom(seed);
        PlayTactic tactic = 0;
        const int slot = ChoosePlay(seat, tactic);
        ASSERT_TRUE(IsLegalPlay(gHands[seat], slot));
        if (expected >= 0) {
            ++random;
            EXPECT_EQ(tactic, kTacticRandomCard);
            EXPECT_EQ(slot, expected);
        } else {
            EXPECT_NE(tactic, kTacticRandomCard);
        }
    }
    EXPECT_GT(random, 70);
    EXPECT_LT(random, 130);
}

TEST_F(PlayChoiceTest, UnnamedTrumpIsBackAfterEveryChoice) {
    gTrickNumber = 0;
    const int seat = SetCurrentTrick(2, "");
    gHands[seat] = HandOf("2H 5H 9H KH 4C 6D");
    for (int skill = 1; skill <= 4; ++skill) {
        gSkills[seat] = static_cast<std::uint8_t>(skill);
        for (int seed = 0; seed < 8; ++seed) {  // both the random card and the tactic
            SeedRandom(seed);
            PlayTactic tactic = 0;
            const int slot = ChoosePlay(seat, tactic);
            EXPECT_EQ(CardSuit(gHands[seat][slot]), kHearts);  // the suit it names by leading
            EXPECT_EQ(gTrump, kTrumpNone);
            ChooseTactic(seat, gHands[seat], skill);
            EXPECT_EQ(gTrump, kTrumpNone);
        }
    }
}

TEST_F(PlayChoiceTest, NoChoiceNeverPlaysAnIllegalCard) {
    // A state the choosers cannot serve: trump named before the first lead without offleading,
    // and the leader holds none. No card is legal, so none is played.
    gTrump = kHearts;
    gTrickNumber = 0;
    const int seat = SetCurrentTrick(2, "");
    gHands[seat] = HandOf("2C 5C 9D");
    gSkills[seat] = 3;
    PlayTactic tactic = 0;
    EXPECT_EQ(ChoosePlay(seat, tactic), -1);
    // With the rule that allows any lead, the same hand leads.
    gRules.offleading = 1;
    const int slot = ChoosePlay(seat, tactic);
    EXPECT_TRUE(IsLegalPlay(gHands[seat], slot));
}

// Whole hands between four computer seats of every skill: every card chosen is legal, the choice
// leaves trump as it found it and reports a code of the vocabulary.
TEST_F(PlayChoiceTest, WholeHandsPlayOnlyLegalCards) {
    for (int seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        SeedRandom(seed);
        gRules.partners = seed % 3 != 0;
        gRules.offleading = seed % 2;
        ShuffleDeck(gDeck);
        DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
        for (int s = 1; s <= 4; ++s) {
            gSkills[s] = static_cast<std::uint8_t>((seed + s) % 4 + 1);
            gStyles[s] = static_cast<std::uint8_t>((seed + 2 * s) % 3 + 1);
        }
        gDeclarer = static_cast<Seat>(seed % 4 + 1);
        gBids[gDeclarer] = static_cast<BidValue>(seed % 4 + 2);
        if (gRules.offleading) gTrump = static_cast<std::uint8_t>(seed % 4);
        int leader = gDeclarer;
        for (gTrickNumber = 0; gTrickNumber < 6; ++gTrickNumber) {
            Trick& trick = gTricks[gTrickNumber];
            gLeader = static_cast<Seat>(leader);
            int seat = leader;
            for (int n = 0; n < 4; ++n, seat = NextSeat(seat)) {
                gSeatToPlay = static_cast<Seat>(seat);
                const std::uint8_t trumpBefore = gTrump;
                PlayTactic tactic = 0;
                const int slot = ChoosePlay(seat, tactic);
                ASSERT_TRUE(IsLegalPlay(gHands[seat], slot)) << "seat " << seat;
                EXPECT_EQ(gTrump, trumpBefore);
                EXPECT_GE(tactic, 1);
                EXPECT_LE(tactic, kTacticCount);
                trick[seat] = gHands[seat][slot];
                gHands[seat][slot] = kNoCard;
                if (gTrump == kTrumpNone) gTrump = static_cast<std::uint8_t>(CardSuit(trick[seat]));
            }
            const int winner = TrickWinner(trick, leader);
            RememberTrick(trick, leader);
            ++gTricksWon[winner];
            leader = winner;
        }
    }
}

}  // namespace
}  // namespace pallow
