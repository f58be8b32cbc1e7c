#pragma once
// Cards, hands, tricks, the deck, seats, teams and bids: plain fixed-size records and the
// small pure queries every other part of the program uses.

#include <array>
#include <cstdint>

#include "rules/TrumpSuit.h"

namespace pallow {

using Card = std::int8_t;
using Seat = std::uint8_t;
using BidValue = std::int16_t;

constexpr Card kNoCard = -1;
constexpr int kCardAboveAll = 52;  // start value of a lowest-card search
constexpr int kRankAboveAll = 13;  // start value of a lowest-rank record

enum SuitCode : int { kSpades = 0, kHearts = 1, kClubs = 2, kDiamonds = 3 };
enum RankCode : int { kRankTen = 8, kRankJack = 9, kRankQueen = 10, kRankKing = 11, kRankAce = 12 };

constexpr Seat kSeatLocal = 1;
constexpr Seat kSeatLeft = 2;
constexpr Seat kSeatAcross = 3;
constexpr Seat kSeatRight = 4;

constexpr BidValue kBidNotYet = -2;
constexpr BidValue kBidPass = 0;
constexpr BidValue kBidTwo = 2;
constexpr BidValue kBidThree = 3;
constexpr BidValue kBidFour = 4;
constexpr BidValue kBidSmudge = 5;

constexpr int kHandSize = 6;
constexpr int kDeckSize = 52;

using Hand = std::array<Card, kHandSize>;
using Trick = std::array<Card, 5>;  // indexed by seat, element 0 unused
using Deck = std::array<Card, kDeckSize>;

// Card queries: an invalid value or kNoCard gives the "none" result. The smallest are defined here,
// as every trick, hand and choice loop asks them of every card.
inline bool IsValidCard(int card) { return card >= -1 && card <= 51; }
inline bool IsRealCard(int card) { return card >= 0 && card <= 51; }  // a card, not kNoCard
inline int CardSuit(int card) { return IsRealCard(card) ? card / 13 : -1; }
inline int CardRank(int card) { return IsRealCard(card) ? card % 13 : -1; }
inline int MakeCard(int rank, int suit) { return suit < 0 || suit > 3 ? -1 : rank + 13 * suit; }
bool IsSpade(int card);
bool IsHeart(int card);
bool IsClub(int card);
bool IsDiamond(int card);
// One bit per suit (bit 0 spades .. bit 3 diamonds) of a card, 0 for kNoCard or any other value
// outside the deck. Read from a table over every Card value, so the per-slot and per-seat loops OR
// and AND these into masks instead of branching on every card.
inline unsigned SuitBitOf(Card card) {
    static constexpr auto kSuitBits = [] {
        std::array<std::uint8_t, 256> bits{};
        for (int c = 0; c < kDeckSize; ++c) bits[c] = static_cast<std::uint8_t>(1u << (c / 13));
        return bits;
    }();
    return kSuitBits[static_cast<std::uint8_t>(card)];
}
// 0 for a card of the suits in `suitBits`, -1 (all bits set) for any other card or kNoCard: ORed
// into a card or a search key, it puts the card below every card of those suits without a branch.
inline int OffSuitMask(Card card, unsigned suitBits) {
    return -static_cast<int>((SuitBitOf(card) & suitBits) == 0);
}
inline unsigned SuitBit(int suit) { return suit >= 0 && suit <= 3 ? 1u << suit : 0u; }
inline unsigned TrumpSuitBit() { return SuitBit(gTrump); }  // 0 while trump is unnamed
inline bool IsCardOfSuit(int card, int suit) { return IsRealCard(card) && card / 13 == suit; }
inline bool IsTrump(int card) {  // against gTrump; false while trump is unnamed
    return gTrump <= 3 && IsCardOfSuit(card, gTrump);
}
inline int CardGamePoints(int card) {
    // Ten 10, Jack 1, Queen 2, King 3, Ace 4, read from a table: the scoring sums it over every
    // card of every trick, where a branch on the rank is a guess.
    constexpr int kPointsOfRank[13] = {0, 0, 0, 0, 0, 0, 0, 0, 10, 1, 2, 3, 4};
    return IsRealCard(card) ? kPointsOfRank[card % 13] : 0;
}

// Hands.
void ClearHand(Hand& hand);
void CopyHand(const Hand& source, Hand& destination);
// Both below look at every slot without an early exit or a branch per card: hands are nearly
// always valid, and the suit of each card is a guess the processor keeps getting wrong.
inline bool IsHandValid(const Hand& hand) {
    bool valid = true;
    for (Card c : hand) valid &= IsValidCard(c);
    return valid;
}
int CountCards(const Hand& hand);
inline int CountCardsOfSuit(const Hand& hand, int suit) {
    const unsigned suitBit = SuitBit(suit);
    int n = 0;
    for (Card c : hand) n += (SuitBitOf(c) & suitBit) != 0;
    return IsHandValid(hand) ? n : 0;
}
int CountCardsInRange(const Hand& hand, int lowCard, int highCard);
int CountCardsOfRank(const Hand& hand, int rank);
bool HandHasCard(const Hand& hand, int card);
bool HandHasRankOfSuit(const Hand& hand, int rank, int suit);
int FindCardSlot(const Hand& hand, int card);  // 6 when absent, 0 for an invalid hand or card
int FirstSlotOfSuit(const Hand& hand, int suit);
int LastSlotOfSuit(const Hand& hand, int suit);
int LastCardSlot(const Hand& hand);
void SortHand(Hand& hand);

// Tricks (seats 1..4).
inline void ClearTrick(Trick& trick) { trick.fill(kNoCard); }
inline void CopyTrick(const Trick& source, Trick& destination) { destination = source; }
inline Card TrickCardOf(const Trick& trick, int seat);
inline bool TrickHasCard(const Trick& trick, int card) {
    if (!IsRealCard(card)) return false;
    for (int s = 1; s <= 4; ++s)
        if (trick[s] == card) return true;
    return false;
}
bool TrickHasSuit(const Trick& trick, int suit);
inline int CountCardsInTrick(const Trick& trick) {
    int n = 0;
    for (int s = 1; s <= 4; ++s)
        if (trick[s] != kNoCard) ++n;
    return n;
}
inline int CountUnplayedInTrick(const Trick& trick) { return 4 - CountCardsInTrick(trick); }
int SeatWithHighestOfSuit(const Trick& trick, int suit);  // 0 when nobody played the suit
bool IsCardPlayed(int card);  // in any trick of this hand up to the current one

// Deck.
void ClearDeck(Deck& deck);
bool IsDeckValid(const Deck& deck);

// Seats and teams. Values outside 1..4 are folded into range, so they never index outside an array.
// The seat steps are defined here: every trick and choice loop walks the seats with them.
inline bool IsValidSeat(int seat) { return seat >= 1 && seat <= 4; }
// Folding keeps a bad seat from walking off a five-element array; callers never pass one. The
// low two bits of seat - 1 are its remainder by 4 for negative values too, taken unsigned so no
// value overflows.
inline int FoldSeat(int seat) {
    return static_cast<int>((static_cast<unsigned>(seat) - 1u) & 3u) + 1;
}
inline Seat NextSeat(int seat) { return static_cast<Seat>(FoldSeat(seat) % 4 + 1); }
inline Seat PreviousSeat(int seat) { return static_cast<Seat>((FoldSeat(seat) + 2) % 4 + 1); }
inline Seat PartnerSeat(int seat) { return static_cast<Seat>((FoldSeat(seat) + 1) % 4 + 1); }
inline int TeamOfSeat(int seat) {  // 0 for seats 1 and 3, 1 for 2 and 4, -1 for anything else
    if (!IsValidSeat(seat)) return -1;
    return (seat == 1 || seat == 3) ? 0 : 1;
}
// The hand's trick number, leader and seat to play live with the other game-state globals; these
// declarations alone let the trick queries below be read inline.
extern std::int16_t gTrickNumber;
extern Seat gLeader;
extern Seat gSeatToPlay;
inline Seat CurrentPlayer() { return gSeatToPlay; }
inline Seat TrickLeader() { return gLeader; }
inline bool IsFirstTrick() { return gTrickNumber == 0; }
inline bool IsPastFirstTrick() { return gTrickNumber > 0; }

inline Card TrickCardOf(const Trick& trick, int seat) {
    return IsValidSeat(seat) ? trick[seat] : kNoCard;
}

}  // namespace pallow
