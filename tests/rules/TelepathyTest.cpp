/*
 * Checks which sentence a computer seat shows as its thought in each phase of the game: chatter
 * outside a hand, the bid during bidding, and the predicted or just played card during trump
 * selection and trick play. Each test sets the global game state, asks TelepathyText for a seat's
 * sentence and compares it with the phrase lists of a string source that the fixture installs.
 * Many sentences are drawn at random, so the tests reseed the generator, either to repeat one draw
 * exactly or to run through enough seeds to see each variant.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/HandText.h"
#include "rules/PlayTactics.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/StringSource.h"
#include "rules/Telepathy.h"
#include "rules/TrickText.h"

namespace pallow {
namespace {

using hand_text::HandOf;
using hand_text::SetCurrentTrick;

// The program's Telepathy phrase lists, as its string table holds them.
class PhraseTable : public StringSource {
  public:
    // The buffer size counts a terminator, so at most bufferSize - 1 characters come back. Size 0
    // is turned away before the subtraction, which would otherwise wrap to a huge length and
    // return the whole text.
    std::optional<std::string> LoadString(std::uint32_t id, std::size_t bufferSize) const override {
        const auto it = entries.find(id);
        if (it == entries.end() || bufferSize == 0) return std::nullopt;
        return it->second.substr(0, bufferSize - 1);
    }

    // Each list is a run of token^text items parted by ~, with none after the last. Tokens number
    // on across the tactic lists: 201 holds 1 to 20, 202 holds 21 to 40, 203 holds 41 to 60 and
    // 204 holds 61 to 69. The map is not const, so a test can replace a list; the change ends with
    // that test, since each test gets its own fixture object.
    std::map<std::uint32_t, std::string> entries = {
        {200,
         "1^Is it hot in here?~"
         "2^Hmmmm, should have stuck to Hearts!~"
         "3^I got the munchies!!~"
         "4^That tickles!!!~"
         "5^Top of the world, ma!~"
         "6^Uh... heh heh heh...~"
         "7^Hey Hey HEY! What's Happening!~"
         "8^Why can't we go faster than the speed of light?~"
         "9^What's at the end of the sidewalk?"},
        {201,
         "1^Playing highest Spade.~"
         "2^Playing highest Heart.~"
         "3^Playing highest Club.~"
         "4^Playing highest Diamond.~"
         "5^Playing highest card in any suit.~"
         "6^Playing highest non-Spade.~"
         "7^Playing highest card in lead suit.~"
         "8^Might be able to win by playing a bigger Spade.~"
         "9^Could win by playing a bigger Heart? Hoping!~"
         "10^I hope I win by playing a bigger Club!~"
         "11^I wonder if I can win by playing a bigger Diamond?~"
         "12^I have a chance of winning by playing a bigger card in the lead suit.~"
         "13^I'm playing a Spade, but not my highest, nor my lowest.~"
         "14^I'm playing a Heart, but not my highest, nor my lowest.~"
         "15^Hmm, a mid-range club sound good.~"
         "16^I think I'll play a diamond. Somewhere around the 10 or so.~"
         "17^I'm going to trump, but not with my highest trump, but not with my lowest either!~"
         "18^I'll follow suit, but I'll play a medium-valued card.~"
         "19^Playing lowest Spade.~"
         "20^Can't win the trick, playing lowest Heart."},
        {202,
         "21^Can't win the trick, playing lowest Club.~"
         "22^Can't win the trick, playing lowest Diamond.~"
         "23^Can't win the trick, playing lowest card in any suit.~"
         "24^Can't win the trick, playing lowest non Spade.~"
         "25^Can't win the trick, playing lowest card in lead suit.~"
         "26^My King of Spades is a winner!~"
         "27^My King of Hearts is a winner!~"
         "28^My King of Clubs is a winner!~"
         "29^My King of Diamonds is a winner!~"
         "30^No one can beat any of my Kings!~"
         "31^I've got the highest Spade at the Table!~"
         "32^I've got the highest Heart at the Table!~"
         "33^I've got the highest Club at the Table!~"
         "34^I've got the highest Diamond at the Table!~"
         "35^Of all the players, I've got the highest card in one of the suits.~"
         "36^Of all the players, I've got the highest card in the lead suit.~"
         "37^I'm going to play a Heart that will protect my partner.~"
         "38^I'm going to play a Club that will protect my partner.~"
         "39^I'm going to play a Diamond that will protect my partner.~"
         "40^I'm going to play anything but Spades that will protect my partner."},
        {203,
         "41^Playing my highest Spade that I know can't win the trick.~"
         "42^Playing my highest Heart that I know can't win the trick.~"
         "43^Playing my highest Club that I know can't win the trick.~"
         "44^Playing my highest Diamond that I know can't win the trick.~"
         "45^Playing my highest card in the lead suit that I know can't win the trick.~"
         "46^I think I'll play a really weak, low card.~"
         "47^I'll play a really weak, low card, but it won't be a Spade.~"
         "48^I'm going to play my strongest card in any suit.~"
         "49^I'll play my strongest non-spade.~"
         "50^Uh...I dunno. I'm stupid!~"
         "51^Playing my highest trump.~"
         "52^I'll play the Jack of trump!~"
         "53^Playing the Jack of Spades.~"
         "54^Playing the Jack of Hearts.~"
         "55^Playing the Jack of Clubs.~"
         "56^Playing the Jack of Diamonds.~"
         "57^Hmm...I think I'll play my lowest trump.~"
         "58^I'll play my highest card that's not a trump.~"
         "59^I'll play my lowest card, but not a trump card.~"
         "60^I'll play a low card, but it won't be my lowest card, and it won't be a trump."},
        {204,
         "61^I have a sure winner in trump!~"
         "62^I have a sure winner, and it's not even a trump!~"
         "63^I'll play a Ten.  Gotta get those Game points!.~"
         "64^I'll follow suit with a ten.~"
         "65^Playing the Ten of Spades.~"
         "66^Playing the Ten of Hearts.~"
         "67^Playing the Ten of Clubs.~"
         "68^Playing the Ten of Diamonds.~"
         "69^Hmm... can't win the trick, so I'll throw away a low, worthless card."},
        {298,
         "1^Guess I'll pass again... Sigh...~"
         "2^Hmm.. not too good.  I'd better pass.~"
         "3^Tough call, but I think I'm going to pass.~"
         "4^Definitely a pass.~"
         "5^I haven't decided yet, but I'll probably pass."},
        {299,
         "1^two~"
         "2^three~"
         "3^four~"
         "4^smudge"},
    };
};

// These are the texts of list 298 word for word, so a change to either must be made in both.
// Unlike the other bids, a pass is a whole sentence and not a word set into one.
const std::set<std::string> kPassPhrases = {
    "Guess I'll pass again... Sigh...",
    "Hmm.. not too good.  I'd better pass.",
    "Tough call, but I think I'm going to pass.",
    "Definitely a pass.",
    "I haven't decided yet, but I'll probably pass.",
};

// The six sentence patterns with token 4 of list 299, "smudge", filled in.
const std::set<std::string> kSmudgeSentences = {
    "I think it'll have to be smudge.",
    "Hmmm, maybe smudge?",
    "A solid smudge!",
    "I'm not sure yet, probably smudge.",
    "Definitely smudge! Uh, well, maybe.",
    "Well it all depends, but right now I'm leaning towards smudge.",
};

class TelepathyTest : public ::testing::Test {
  protected:
    // The old string source is saved before it is replaced, so that TearDown can put it back. The
    // game state, rules and card memory are globals and would otherwise carry over from the test
    // before.
    void SetUp() override {
        previous_ = ProgramStrings();
        SetProgramStrings(&phrases_);
        ResetGameState();
        ResetRules();
        ResetCardMemory();
        SeedRandom(9);
    }
    // phrases_ dies with the fixture, so the program must not be left pointing at it.
    void TearDown() override { SetProgramStrings(previous_); }

    std::string Phrase(std::uint32_t id, int token) { return LoadTelepathyPhrase(id, token); }

    PhraseTable phrases_;
    const StringSource* previous_ = nullptr;
};

// The seats on either side of the range 2 to 4 get a null pointer, not an empty string, so a
// caller has to check before reading the text.
TEST_F(TelepathyTest, OnlyTheComputerOpponentsThink) {
    gGamePhase = kPhasePlay;
    EXPECT_EQ(TelepathyText(0), nullptr);
    EXPECT_EQ(TelepathyText(1), nullptr);
    EXPECT_EQ(TelepathyText(5), nullptr);
}

TEST_F(TelepathyTest, OutsideAHandEachSeatChattersInItsOwnWords) {
    const std::uint8_t phases[] = {kPhaseIdle, kPhaseNetBetweenHands, kPhaseDeal, kPhaseGameOver};
    for (std::uint8_t phase : phases) {
        gGamePhase = phase;
        for (int seat = 2; seat <= 4; ++seat) {
            std::set<std::string> own;
            // Three tokens belong to each seat: seat 2 has 1 to 3, seat 3 has 4 to 6 and seat 4
            // has 7 to 9.
            for (int token = 3 * (seat - 2) + 1; token <= 3 * (seat - 1); ++token)
                own.insert(Phrase(kChatterPhrases, token));
            std::set<std::string> said;
            for (int seed = 0; seed < 40; ++seed) {
                SeedRandom(seed);
                const std::string* text = TelepathyText(seat);
                ASSERT_NE(text, nullptr);
                said.insert(*text);
            }
            // Comparing whole sets catches both a phrase borrowed from another seat and one of the
            // seat's own that never turns up in 40 seeds.
            EXPECT_EQ(said, own) << "phase " << int(phase) << " seat " << seat;
        }
    }
}

TEST_F(TelepathyTest, DuringTheBiddingASeatShowsItsBid) {
    gGamePhase = kPhaseBidding;
    gBids[2] = kBidPass;
    gBids[3] = kBidSmudge;
    gBids[4] = kBidThree;
    std::set<std::string> passes, smudges;
    // Enough seeds for the five pass phrases and six smudge sentences to appear at least once; the
    // seeds are fixed, so the outcome repeats from run to run.
    for (int seed = 0; seed < 80; ++seed) {
        SeedRandom(seed);
        passes.insert(*TelepathyText(2));
        smudges.insert(*TelepathyText(3));
        const std::string three = *TelepathyText(4);
        EXPECT_NE(three.find("three"), std::string::npos) << three;
        // A percent sign left in the text would mean that the bid word was not filled in.
        EXPECT_EQ(three.find("%"), std::string::npos) << three;
    }
    EXPECT_EQ(passes, kPassPhrases);
    EXPECT_EQ(smudges, kSmudgeSentences);
}

TEST_F(TelepathyTest, BeforeItBidsASeatShowsTheBidItWouldMakeNow) {
    // gBids[2] stays as the reset left it, so the seat has no bid to show and has to work one out
    // from its hand.
    gGamePhase = kPhaseBidding;
    gHands[2] = HandOf("AS KS QS JS TS 2H");
    for (int seed = 0; seed < 10; ++seed) {
        // The bid is computed first and its phrase drawn second, from one seed. After reseeding,
        // TelepathyText must use up random numbers in the same order to reach the same sentence.
        SeedRandom(seed);
        const BidValue bid = ComputerBidSeat2();
        const std::string expected = BidPhrase(bid);
        SeedRandom(seed);
        EXPECT_EQ(*TelepathyText(2), expected);
    }
}

TEST_F(TelepathyTest, BidWordsAreTextNotFormats) {
    // Token 1, the word for a bid of two, is made of format specifiers that must come out
    // unchanged. Token 4, the word for smudge, is 300 characters long, to overflow the bid text.
    phrases_.entries[kBidWordPhrases] = "1^%s%n%d~4^" + std::string(300, 'x');
    std::set<std::string> seen;
    for (int seed = 0; seed < 40; ++seed) {
        SeedRandom(seed);
        seen.insert(BidPhrase(kBidTwo));
        SeedRandom(seed);
        // Whichever pattern the seed picks, the long word fills the text up to its limit, with one
        // place kept for the terminator.
        EXPECT_EQ(BidPhrase(kBidSmudge).size(), kTelepathyBidTextSize - 1);
    }
    EXPECT_TRUE(seen.count("A solid %s%n%d!")) << *seen.begin();
    EXPECT_TRUE(seen.count("Hmmm, maybe %s%n%d?"));
}

TEST_F(TelepathyTest, InTrickPlayASeatShowsWhatItPlayedThenPredictsAgain) {
    gGamePhase = kPhasePlay;
    gTrump = kSpades;
    gTrickNumber = 1;
    // Seat 3's partner leads the ace of trump, which will hold: seat 3 feeds it a ten.
    ASSERT_EQ(SetCurrentTrick(1, "AS 3S"), 3);
    // With no spade in hand, seat 3 is free to give up the ten. The first text is a prediction,
    // made before any card is played.
    gHands[3] = HandOf("TH 2C 4D");
    gSkills[3] = 3;
    EXPECT_EQ(*TelepathyText(3), "I'll play a Ten.  Gotta get those Game points!.");

    // The play call returns a slot and leaves the card in the hand, so the test itself moves it to
    // the trick below. Once the seat has played, its text names the card: token 66, no longer
    // token 63.
    const int slot = ComputerPlaySeat3();
    ASSERT_EQ(gHands[3][slot], hand_text::CardOf("TH"));
    EXPECT_EQ(*TelepathyText(3), "Playing the Ten of Hearts.");

    // The trick is gathered and seat 1, which took it, is to lead: seat 3 thinks ahead again.
    Trick& trick = gTricks[1];
    // The card must be copied into the trick before its slot is cleared.
    trick[3] = gHands[3][slot];
    gHands[3][slot] = kNoCard;
    trick[4] = hand_text::CardOf("5S");
    // The trick is remembered once its four cards are in place and before the trick number moves
    // on to 2.
    RememberTrick(trick, 1);
    gTrickNumber = 2;
    SetCurrentTrick(1, "");
    // The 2C and 4D are left and spades are trump, so the new prediction is a lead from a hand
    // without trump.
    EXPECT_EQ(*TelepathyText(3), "I'll play my highest card that's not a trump.");
}

TEST_F(TelepathyTest, TrumpSelectionPredictsTheFirstLead) {
    gGamePhase = kPhaseTrump;
    gRules.offleading = 1;
    gTrickNumber = 0;
    SetCurrentTrick(4, "");
    gHands[4] = HandOf("AH KH 5H 2C 3D 9S");
    EXPECT_EQ(*TelepathyText(4), "Playing my highest trump.");
    // The prediction speaks of trump although none has been chosen yet; asking for it must not
    // leave a trump suit set in the game.
    EXPECT_EQ(gTrump, kTrumpNone);
}

TEST_F(TelepathyTest, AStupidSeatsRandomCardSaysSo) {
    gGamePhase = kPhasePlay;
    gTrump = kSpades;
    gTrickNumber = 1;
    SetCurrentTrick(4, "");
    gSkills[4] = 1;
    bool found = false;
    // A random card comes up on some seeds and not on others, so seeds are tried until one gives
    // it. The loop stops right there, because a further play would overwrite the tactic that
    // TelepathyText is to report.
    for (int seed = 0; seed < 20 && !found; ++seed) {
        SeedRandom(seed);
        // The hand is dealt anew for each seed, so that every try starts from the same six cards.
        gHands[4] = HandOf("2H 9H 3S 4C 8D KD");
        ComputerPlaySeat4();
        found = gLastTactic[4] == kTacticRandomCard;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(*TelepathyText(4), "Uh...I dunno. I'm stupid!");
}

TEST_F(TelepathyTest, UnknownTokensGiveNoTextRatherThanTheLastOne) {
    // A valid token is asked for first, so that a text kept from that call would show up in the
    // two checks that follow. Tokens start at 1, which makes 0 and kTacticCount + 1 the nearest
    // unknown ones.
    EXPECT_EQ(TacticText(kTacticWorthlessCard),
              "Hmm... can't win the trick, so I'll throw away a low, worthless card.");
    EXPECT_EQ(TacticText(0), "");
    EXPECT_EQ(TacticText(kTacticCount + 1), "");
}

}  // namespace
}  // namespace pallow
