/*
 * Checks the card game's rules from bidding through dealing and trick play to the packed form of
 * the rule settings. The bid and play checks take little as arguments and read the rest from
 * globals such as gBids, gRules, gTricks and gTrump, so the table loops copy a whole position into
 * those globals before each call. Tricks, bids and hands are indexed by seats 1 to 4, leaving
 * element 0 unused. Shuffle tests seed the generator first, so that their comparisons give the
 * same result on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

#include "rules/Cards.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace pallow {
namespace {

// Resets the globals before each test; the loops below reset again between rows where a row could
// leave something behind.
class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        ResetRules();
    }
};

// Flags of the rules in force that a bid case switches on or off.
struct BidRules {
    bool smudgeAllowed = true;
    bool needFour = false;
    bool positive = false;
    bool partners = true;
    bool steal = false;
};

// One question to IsLegalBid, together with the state it is asked in.
struct BidCase {
    const char* what;
    BidValue bids[5];  // seats 1..4, element 0 unused
    Seat dealer;
    // The index depends on the partners rule. With partners, seat 1 reads element 0 and seat 2
    // element 1, as team scores; alone, a seat reads the element of its own number. Swapping the
    // two readings would let {0, 5} give seat 1 a smudge in partner play.
    std::int16_t scores[5];
    BidRules rules;
    // A plain int, so that rows can ask for seats 0 and 5, which must be refused and not used to
    // index the score or bid arrays.
    int seat;
    int bid;
    bool legal;
};

// Marks a seat that has not bid, which differs from 0, a pass. The dealer counts as stuck after
// three passes, not after three missing bids.
constexpr BidValue N = kBidNotYet;

TEST_F(RulesTest, LegalBids) {
    const BidRules plain;
    BidRules steal;
    steal.steal = true;
    // Starts as a copy of steal, so both flags are on. It is needed for the row where the dealer
    // takes over a smudge that the score rule would forbid as a new bid.
    BidRules stealPositive = steal;
    stealPositive.positive = true;
    BidRules needFour;
    needFour.needFour = true;
    BidRules noSmudge;
    noSmudge.smudgeAllowed = false;
    BidRules positive;
    positive.positive = true;
    BidRules positiveSolo = positive;
    positiveSolo.partners = false;

    // A bid normally has to beat the highest one so far: over a 3, another 3 is refused and 4
    // accepted. The dealer with the steal rule may equal it, so 3 over 3 passes but 2 does not. A
    // dealer facing three passes may not pass as well, with or without the steal rule.
    const BidCase cases[] = {
        // Only 0, 2, 3, 4 and 5 are bids, whoever asks.
        {"first bid two", {0, N, N, N, N}, 1, {}, plain, 2, 2, true},
        {"first bid pass", {0, N, N, N, N}, 1, {}, plain, 2, 0, true},
        {"one is no bid", {0, N, N, N, N}, 1, {}, plain, 2, 1, false},
        {"not-yet is no bid", {0, N, N, N, N}, 1, {}, plain, 2, -2, false},
        {"negative", {0, N, N, N, N}, 1, {}, plain, 2, -1, false},
        {"far negative", {0, N, N, N, N}, 1, {}, plain, 2, -300, false},
        {"six", {0, N, N, N, N}, 1, {}, plain, 2, 6, false},
        {"large", {0, N, N, N, N}, 1, {}, plain, 2, 1000, false},
        {"dealer one when stuck", {0, 0, 0, 0, N}, 4, {}, plain, 4, 1, false},
        {"dealer steal of a pass is still a pass", {0, 0, 0, 0, N}, 4, {}, steal, 4, 0, false},
        {"seat zero", {0, N, N, N, N}, 1, {}, plain, 0, 2, false},
        {"seat five", {0, N, N, N, N}, 1, {}, plain, 5, 2, false},
        // Raising.
        {"must beat the high bid", {0, N, 3, N, N}, 1, {}, plain, 3, 3, false},
        {"lower than high", {0, N, 3, N, N}, 1, {}, plain, 3, 2, false},
        {"above high", {0, N, 3, N, N}, 1, {}, plain, 3, 4, true},
        {"pass over a bid", {0, N, 3, N, N}, 1, {}, plain, 3, 0, true},
        // The dealer.
        {"dealer stuck: pass refused", {0, 0, 0, 0, N}, 4, {}, plain, 4, 0, false},
        {"dealer stuck: two", {0, 0, 0, 0, N}, 4, {}, plain, 4, 2, true},
        {"dealer stuck: smudge", {0, 0, 0, 0, N}, 4, {}, plain, 4, 5, true},
        {"dealer may pass over a bid", {0, 0, 2, 0, N}, 4, {}, plain, 4, 0, true},
        {"dealer equal without steal", {0, 3, 0, 0, N}, 4, {}, plain, 4, 3, false},
        {"dealer steals equal bid", {0, 3, 0, 0, N}, 4, {}, steal, 4, 3, true},
        {"dealer steal below high", {0, 3, 0, 0, N}, 4, {}, steal, 4, 2, false},
        {"steal is for the dealer only", {0, N, 3, N, N}, 4, {}, steal, 3, 3, false},
        {"dealer steals a smudge the score forbids",
         {0, 5, 0, 0, N},
         4,
         {0, 0},
         stealPositive,
         4,
         5,
         true},
        {"same smudge without steal", {0, 5, 0, 0, N}, 4, {0, 0}, positive, 4, 5, false},
        // Smudge conditions.
        {"smudge not allowed", {0, N, N, N, N}, 1, {}, noSmudge, 2, 5, false},
        {"need four: after 2 and 3", {0, N, 2, 3, N}, 1, {}, needFour, 4, 5, false},
        {"need four: after a 4", {0, N, 2, 4, N}, 1, {}, needFour, 4, 5, true},
        {"need four: first bid", {0, N, N, N, N}, 1, {}, needFour, 2, 5, false},
        {"positive with partners: team at 0", {0, N, N, N, N}, 1, {3, 0}, positive, 2, 5, false},
        {"positive with partners: team above 0", {0, N, N, N, N}, 1, {0, 1}, positive, 2, 5, true},
        {"positive with partners: reads the team",
         {0, N, N, N, N},
         1,
         {0, 5},
         positive,
         1,
         5,
         false},
        {"positive alone: reads the seat", {0, N, N, N, N}, 1, {0, 5}, positiveSolo, 1, 5, true},
        {"positive alone: negative score",
         {0, N, N, N, N},
         1,
         {0, 5, -2, 0, 0},
         positiveSolo,
         2,
         5,
         false},
        {"positive does not touch other bids", {0, N, N, N, N}, 1, {0, 0}, positive, 2, 4, true},
        {"smudge over a smudge", {0, N, 5, N, N}, 1, {}, plain, 3, 5, false},
    };
    for (const BidCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row doesn't set. Rules are not reset here, so the five flags below are
        // assigned for each row and the others keep the defaults from SetUp.
        ResetGameState();
        // Copies all five elements, element 0 included, so no bid from the previous row survives.
        std::copy(std::begin(c.bids), std::end(c.bids), gBids);
        std::copy(std::begin(c.scores), std::end(c.scores), gScores);
        gDealer = c.dealer;
        gRules.smudgeAllowed = c.rules.smudgeAllowed;
        gRules.needFourForSmudge = c.rules.needFour;
        gRules.positiveScoreForSmudge = c.rules.positive;
        gRules.partners = c.rules.partners;
        gRules.dealerSteal = c.rules.steal;
        EXPECT_EQ(IsLegalBid(c.seat, c.bid), c.legal);
    }
}

// One question to IsLegalPlay: the trick so far, the hand and the slot to be played.
struct PlayCase {
    const char* what;
    // Counts from 0. Number 0 matters by itself, because the opening lead of a hand is restricted
    // once trump is named.
    int trickNumber;
    Seat leader;
    Seat toPlay;
    std::uint8_t trump;
    bool offleading;
    Trick trick;
    Hand hand;
    // Signed, so that rows can try -1 and 6, just outside the six slots.
    int slot;
    bool legal;
};

// Cards by name, to keep the tables readable.
constexpr Card S(int rank) { return static_cast<Card>(rank); }
// Suits follow one another in blocks of 13, so a card is suit times 13 plus rank. H(3) is 16 and
// D(12) is 51, the last card. A rank must stay within 0 to 12: H(13) would be 26, the lowest Club.
constexpr Card H(int rank) { return static_cast<Card>(13 + rank); }
constexpr Card C(int rank) { return static_cast<Card>(26 + rank); }
constexpr Card D(int rank) { return static_cast<Card>(39 + rank); }
// Stands for an empty hand slot or a seat that has not played.
constexpr Card X = kNoCard;

TEST_F(RulesTest, LegalPlays) {
    const Hand mixed = {S(0), S(5), H(3), C(7), D(2), D(12)};  // sorted
    // The gap comes first because empty slots sit below the sorted cards. This hand has no
    // Diamonds, so it is free to discard when Diamonds are led.
    const Hand noDiamonds = {X, S(0), S(5), H(3), C(7), C(9)};
    const Trick empty = {X, X, X, X, X};
    const Trick diamondLed = {X, X, D(12), X, X};  // seat 2 led
    // With Diamonds led and held, D(2) in slot 4 follows suit and S(0) in slot 0 is allowed as a
    // trump, but H(3) in slot 2 is neither and is refused. Without Diamonds the same H(3) becomes
    // legal, even though trumps are held. On the opening lead a named trump must be led unless
    // offleading is on; later leads are free.
    const PlayCase cases[] = {
        {"first lead, trump unnamed: a heart", 0, 1, 1, kTrumpNone, false, empty, mixed, 2, true},
        {"first lead, trump unnamed: a diamond", 0, 1, 1, kTrumpNone, false, empty, mixed, 5, true},
        {"first lead, trump named: a trump", 0, 1, 1, kSpades, false, empty, mixed, 1, true},
        {"first lead, trump named: no off-suit", 0, 1, 1, kSpades, false, empty, mixed, 3, false},
        {"first lead, offleading: off-suit", 0, 1, 1, kSpades, true, empty, mixed, 3, true},
        {"later lead: anything", 2, 1, 1, kSpades, false, empty, mixed, 4, true},
        {"empty slot", 2, 1, 1, kSpades, false, empty, noDiamonds, 0, false},
        {"slot below range", 2, 1, 1, kSpades, false, empty, mixed, -1, false},
        {"slot above range", 2, 1, 1, kSpades, false, empty, mixed, 6, false},
        {"follow the led suit", 1, 2, 3, kSpades, false, diamondLed, mixed, 4, true},
        {"trump while holding the led suit", 1, 2, 3, kSpades, false, diamondLed, mixed, 0, true},
        {"off-suit while holding the led suit", 1, 2, 3, kSpades, false, diamondLed, mixed, 2,
         false},
        {"void: low off-suit while holding trumps", 1, 2, 3, kSpades, false, diamondLed, noDiamonds,
         3, true},
        {"void: a trump", 1, 2, 3, kSpades, false, diamondLed, noDiamonds, 1, true},
        {"void: the empty slot", 1, 2, 3, kSpades, false, diamondLed, noDiamonds, 0, false},
        {"leader's card missing: any card", 1, 2, 3, kSpades, false, empty, mixed, 3, true},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState();
        // Restores the default rules, so that offleading is the only setting a row changes.
        ResetRules();
        gTrickNumber = static_cast<std::int16_t>(c.trickNumber);
        gLeader = c.leader;
        gSeatToPlay = c.toPlay;
        gTrump = c.trump;
        gRules.offleading = c.offleading;
        // IsLegalPlay receives only the hand and slot, so the trick has to be stored under the
        // number given in gTrickNumber for it to be found.
        gTricks[c.trickNumber] = c.trick;
        EXPECT_EQ(IsLegalPlay(c.hand, c.slot), c.legal);
    }
}

TEST_F(RulesTest, AHandWithABadByteHasNoLegalCard) {
    // Cards run from 0 to 51, so 60 is no card. One such byte spoils the whole hand: the valid
    // cards around it are refused too.
    const Hand bad = {S(0), S(5), 60, C(7), D(2), D(12)};
    for (int slot = 0; slot < kHandSize; ++slot) EXPECT_FALSE(IsLegalPlay(bad, slot)) << slot;
}

// A trick with its leader, and the seat that holds it so far.
struct WinnerCase {
    const char* what;
    std::uint8_t trump;
    Trick trick;
    Seat leader;
    Seat winner;
};

TEST_F(RulesTest, TrickWinners) {
    // A trump of any rank beats the led suit: S(0) from seat 4 takes the trick from the led D(12).
    // Among trumps the rank decides, wherever they lie, so H(12) at seat 3 beats H(1) at seat 1.
    // Cards of other suits don't count, and with trump unnamed only the led suit can win. A trick
    // without cards leaves the leader as winner.
    const WinnerCase cases[] = {
        {"only the leader played", kSpades, {X, X, X, D(0), X}, 3, 3},
        {"nothing played", kSpades, {X, X, X, X, X}, 2, 2},
        {"a trump beats the led ace", kSpades, {X, H(5), D(12), D(3), S(0)}, 2, 4},
        {"highest of the led suit", kSpades, {X, D(3), H(12), D(9), C(12)}, 1, 3},
        {"higher off-suit value does not count", kClubs, {X, S(3), D(12), S(7), H(1)}, 1, 3},
        {"highest trump after the first one found", kHearts, {X, H(1), C(11), H(12), X}, 2, 3},
        {"first trump found stays best when highest",
         kHearts,
         {X, H(11), C(11), H(0), C(12)},
         2,
         1},
        {"trump unnamed: led suit only", kTrumpNone, {X, S(2), S(12), H(12), S(1)}, 4, 2},
        {"incomplete trick led by a later seat", kDiamonds, {X, X, X, C(4), C(9)}, 3, 4},
    };
    for (const WinnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        gTrump = c.trump;
        const Seat winner = TrickWinner(c.trick, c.leader);
        EXPECT_EQ(winner, c.winner);
        // Ties the two functions together: the card must be the one lying at the winning seat. For
        // the trick without cards both sides are kNoCard.
        EXPECT_EQ(WinningCard(c.trick, c.leader), c.trick[c.winner]);
    }
}

// The second trick has a gap at seat 3, so looking at the last seat alone would wrongly call it
// complete. Element 0 is empty in the complete trick too and must not be counted.
TEST_F(RulesTest, TrickCompleteOnlyWithFourCards) {
    EXPECT_FALSE(IsTrickComplete(Trick{X, X, X, X, X}));
    EXPECT_FALSE(IsTrickComplete(Trick{X, S(1), S(2), X, S(4)}));
    EXPECT_TRUE(IsTrickComplete(Trick{X, S(1), S(2), S(3), S(4)}));
}

// A leader that is no seat has no card to set the led suit, so only a trump can win. With no trump
// played either, WinningCard must give kNoCard instead of reading past the five elements.
TEST_F(RulesTest, TrickWinnerOfALeaderOutsideTheSeatsHasNoCard) {
    gTrump = kHearts;
    const Trick trick = {X, S(1), H(2), S(3), S(4)};
    EXPECT_EQ(TrickWinner(trick, 0), 2);  // the trump still wins
    const Trick noTrump = {X, S(1), S(2), S(3), S(4)};
    EXPECT_EQ(WinningCard(noTrump, 7), kNoCard);
}

// Sorts a copy and compares it with 0 to 51 in order. A doubled card pushes out another, so one
// comparison finds both duplicates and losses.
bool IsPermutation(const Deck& deck) {
    Deck sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    Deck identity;
    std::iota(identity.begin(), identity.end(), Card{0});
    return sorted == identity;
}

TEST_F(RulesTest, ShuffleIsASeededPermutation) {
    Deck first;
    Deck again;
    Deck other;
    ClearDeck(first);
    SeedRandom(7);
    ShuffleDeck(first);
    // Going back to seed 7 must reproduce the first deck. It also shows that the deck's earlier
    // contents play no part, since first was cleared and again was not.
    SeedRandom(7);
    ShuffleDeck(again);
    SeedRandom(8);
    ShuffleDeck(other);

    EXPECT_TRUE(IsPermutation(first));
    EXPECT_TRUE(IsPermutation(other));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    Deck identity;
    std::iota(identity.begin(), identity.end(), Card{0});
    // A shuffle that only filled the deck in order would pass the permutation check, so the order
    // itself is checked too.
    EXPECT_NE(first, identity);
}

// Fifty-two copies of one card can't become a permutation by swapping, so this passes only if the
// shuffle writes a full deck first.
TEST_F(RulesTest, ShuffleRefillsAnyDeck) {
    Deck deck;
    deck.fill(5);  // whatever was there before
    SeedRandom(1);
    ShuffleDeck(deck);
    EXPECT_TRUE(IsPermutation(deck));
}

TEST_F(RulesTest, DealGivesSeatOneFirstAndSortsEachHand) {
    Deck deck;
    // A descending deck makes both dealing and sorting visible. Seat 1 gets positions 0, 4, 8, 12,
    // 16 and 20, which hold 51, 47, 43, 39, 35 and 31, and the sort turns them round.
    for (int i = 0; i < kDeckSize; ++i) deck[i] = static_cast<Card>(51 - i);
    Hand h1, h2, h3, h4;
    DealHands(deck, h1, h2, h3, h4);
    EXPECT_EQ(h1, (Hand{31, 35, 39, 43, 47, 51}));
    EXPECT_EQ(h2, (Hand{30, 34, 38, 42, 46, 50}));
    EXPECT_EQ(h3, (Hand{29, 33, 37, 41, 45, 49}));
    EXPECT_EQ(h4, (Hand{28, 32, 36, 40, 44, 48}));
}

// Four hands of six use the first 24 cards of the deck. The set drops duplicates, so a size of 24
// proves that no card was dealt twice.
TEST_F(RulesTest, ShuffledDealUsesTwentyFourDistinctCards) {
    SeedRandom(42);
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    std::set<int> seen;
    for (int s = 1; s <= 4; ++s) {
        EXPECT_TRUE(std::is_sorted(gHands[s].begin(), gHands[s].end())) << s;
        seen.insert(gHands[s].begin(), gHands[s].end());
    }
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_TRUE(std::set<int>(gDeck.begin(), gDeck.begin() + 24) == seen);
    // The first card goes to seat 1 and the 24th to seat 4, which fixes the dealing direction even
    // after the hands have been sorted.
    EXPECT_TRUE(HandHasCard(gHands[1], gDeck[0]));
    EXPECT_TRUE(HandHasCard(gHands[4], gDeck[23]));
    EXPECT_TRUE(gHands[0] == (Hand{X, X, X, X, X, X}));  // element 0 stays empty
}

// A record that differs from the defaults in most fields, so that a field skipped by packing or
// copying is likely to show. The negative handicap checks that the sign survives.
GameRules KnownRecord() {
    GameRules r;
    r.gameTo = 21;
    r.handicap = -3;
    r.partners = 0;
    r.smudgeAllowed = 1;
    r.needFourForSmudge = 1;
    r.offleading = 0;
    r.makeBidToWin = 1;
    r.dealerSteal = 0;
    r.smudgeWinGame = 1;
    r.positiveScoreForSmudge = 0;
    r.showPoints = 0;
    r.showGamePoints = 1;
    return r;
}

// Compares the packed bytes, which avoids any padding inside the struct. The comparison reaches
// only as far as PackGameRules does, so a field it doesn't write would go unnoticed here.
bool SameRules(const GameRules& a, const GameRules& b) {
    GameRulesBytes x, y;
    PackGameRules(a, x, false);
    PackGameRules(b, y, false);
    return x == y;
}

TEST_F(RulesTest, PackedRecordBytesInBothOrders) {
    // Three 32-bit numbers fill bytes 0 to 11 and ten one-byte flags bytes 12 to 21. Stored order
    // puts the low byte first: 21 is 15 00 00 00 and -3 is FD FF FF FF. The wire order reverses
    // the bytes within a number, while the flags are single bytes and stay the same.
    const GameRulesBytes stored = {0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0xFD, 0xFF, 0xFF,
                                   0xFF, 0,    1,    1,    0,    1,    0,    1,    0,    0,    1};
    const GameRulesBytes wire = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0xFF, 0xFF, 0xFF,
                                 0xFD, 0,    1,    1,    0,    1,    0,    1,    0,    0,    1};
    GameRulesBytes bytes;
    // Filling with a value that occurs in neither expected array makes an unwritten byte fail the
    // comparison, the leading zeros included.
    bytes.fill(0xAA);
    PackGameRules(KnownRecord(), bytes, false);
    EXPECT_EQ(bytes, stored);
    bytes.fill(0xAA);
    PackGameRules(KnownRecord(), bytes, true);
    EXPECT_EQ(bytes, wire);

    GameRules back;
    UnpackGameRules(stored, back, false);
    // The numbers are checked directly as well, because SameRules goes through packing and could
    // hide an error that packing and unpacking share.
    EXPECT_EQ(back.gameTo, 21);
    EXPECT_EQ(back.handicap, -3);
    EXPECT_TRUE(SameRules(back, KnownRecord()));
    GameRules fromWire;
    UnpackGameRules(wire, fromWire, true);
    EXPECT_EQ(fromWire.gameTo, 21);
    EXPECT_EQ(fromWire.handicap, -3);
    EXPECT_TRUE(SameRules(fromWire, KnownRecord()));
}

// Any nonzero byte becomes 1, so flags read from outside can be compared with 1 and packed again
// in a single form. Bytes 12 and 21 are the first and last flags, which also checks both ends of
// the flag block.
TEST_F(RulesTest, UnpackedFlagsHoldZeroOrOne) {
    GameRulesBytes bytes{};
    bytes[12] = 7;     // partners
    bytes[21] = 0xFF;  // showGamePoints
    GameRules r;
    UnpackGameRules(bytes, r, true);
    EXPECT_EQ(r.partners, 1);
    EXPECT_EQ(r.smudgeAllowed, 0);
    EXPECT_EQ(r.showGamePoints, 1);
}

TEST_F(RulesTest, DefaultRulesAndCopy) {
    // Changes one field in each global first, so the checks can't pass merely because the globals
    // still hold their starting values.
    gOwnRules.gameTo = 15;
    gRules.partners = 0;
    ResetRules();
    for (const GameRules* r : {&gOwnRules, &gRules}) {
        EXPECT_EQ(r->reserved, 0);
        EXPECT_EQ(r->gameTo, 11);
        EXPECT_EQ(r->handicap, 0);
        EXPECT_EQ(r->partners, 1);
        EXPECT_EQ(r->smudgeAllowed, 1);
        EXPECT_EQ(r->needFourForSmudge, 0);
        EXPECT_EQ(r->offleading, 0);
        EXPECT_EQ(r->makeBidToWin, 0);
        EXPECT_EQ(r->dealerSteal, 0);
        EXPECT_EQ(r->smudgeWinGame, 0);
        EXPECT_EQ(r->positiveScoreForSmudge, 0);
        EXPECT_EQ(r->showPoints, 1);
        EXPECT_EQ(r->showGamePoints, 1);
    }
    // The copy starts with default values, so a match with the known record shows that its
    // differing fields were really carried over.
    GameRules copy;
    CopyRules(KnownRecord(), copy);
    EXPECT_TRUE(SameRules(copy, KnownRecord()));
}

}  // namespace
}  // namespace pallow
