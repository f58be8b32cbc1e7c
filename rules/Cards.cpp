/*
 * Implements the hand, trick and deck queries that are too long to be inline. The hand functions
 * first check the whole hand, so a single slot outside -1..51 makes them return their neutral
 * result or leave the hand as it was. Card values run suit by suit, 13 to a suit, which lets plain
 * integer comparison order cards within a suit.
 */
#include "rules/Cards.h"

#include <utility>

#include "rules/GameState.h"

namespace pallow {

bool IsSpade(int card) { return IsCardOfSuit(card, kSpades); }
bool IsHeart(int card) { return IsCardOfSuit(card, kHearts); }
bool IsClub(int card) { return IsCardOfSuit(card, kClubs); }
bool IsDiamond(int card) { return IsCardOfSuit(card, kDiamonds); }

void ClearHand(Hand& hand) { hand.fill(kNoCard); }

void CopyHand(const Hand& source, Hand& destination) {
    // An invalid source leaves the destination with its old cards rather than clearing it.
    if (IsHandValid(source)) destination = source;
}

int CountCards(const Hand& hand) {
    if (!IsHandValid(hand)) return 0;
    int n = 0;
    for (Card c : hand)
        if (c != kNoCard) ++n;
    return n;
}

int CountCardsInRange(const Hand& hand, int lowCard, int highCard) {
    if (!IsHandValid(hand)) return 0;
    int n = 0;
    for (Card c : hand)
        if (c != kNoCard && c >= lowCard && c <= highCard) ++n;
    return n;
}

int CountCardsOfRank(const Hand& hand, int rank) {
    if (!IsHandValid(hand)) return 0;
    int n = 0;
    for (Card c : hand)
        if (c != kNoCard && CardRank(c) == rank) ++n;
    return n;
}

bool HandHasCard(const Hand& hand, int card) {
    if (!IsHandValid(hand) || !IsRealCard(card)) return false;
    for (Card c : hand)
        if (c == card) return true;
    return false;
}

bool HandHasRankOfSuit(const Hand& hand, int rank, int suit) {
    // MakeCard does not check the rank: rank 13 in spades would give 13, which is the two of
    // hearts.
    if (rank < 0 || rank > 12) return false;
    return HandHasCard(hand, MakeCard(rank, suit));
}

int FindCardSlot(const Hand& hand, int card) {
    // kNoCard is accepted, so this also finds the first empty slot. A result of 0 can mean either
    // slot 0 or invalid input.
    if (!IsHandValid(hand) || !IsValidCard(card)) return 0;
    for (int i = 0; i < kHandSize; ++i)
        if (hand[i] == card) return i;
    return kHandSize;
}

int FirstSlotOfSuit(const Hand& hand, int suit) {
    if (!IsHandValid(hand)) return -1;
    for (int i = 0; i < kHandSize; ++i)
        if (IsCardOfSuit(hand[i], suit)) return i;
    return -1;
}

int LastSlotOfSuit(const Hand& hand, int suit) {
    if (!IsHandValid(hand)) return -1;
    for (int i = kHandSize - 1; i >= 0; --i)
        if (IsCardOfSuit(hand[i], suit)) return i;
    return -1;
}

int LastCardSlot(const Hand& hand) {
    if (!IsHandValid(hand)) return -1;
    for (int i = kHandSize - 1; i >= 0; --i)
        if (hand[i] != kNoCard) return i;
    return -1;
}

void SortHand(Hand& hand) {
    if (!IsHandValid(hand)) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i < kHandSize - 1; ++i) {
            // Ascending order puts empty slots (-1) first, then spades to diamonds, each from two
            // to ace. The strict comparison never swaps equal values, so the loop ends.
            if (hand[i + 1] < hand[i]) {
                std::swap(hand[i], hand[i + 1]);
                swapped = true;
            }
        }
    }
}

bool TrickHasSuit(const Trick& trick, int suit) {
    for (int s = 1; s <= 4; ++s)
        if (IsCardOfSuit(trick[s], suit)) return true;
    return false;
}

int SeatWithHighestOfSuit(const Trick& trick, int suit) {
    // Seat 0 means none found yet; testing best == 0 first keeps the unused element 0 out of the
    // comparison.
    int best = 0;
    for (int s = 1; s <= 4; ++s)
        if (IsCardOfSuit(trick[s], suit) && (best == 0 || trick[s] > trick[best])) best = s;
    return best;
}

bool IsCardPlayed(int card) {
    if (!IsRealCard(card)) return false;
    int last = gTrickNumber;
    // The cap keeps the index at 6 or below; a negative trick number makes the loop run zero
    // times.
    if (last > 6) last = 6;
    for (int t = 0; t <= last; ++t)
        if (TrickHasCard(gTricks[t], card)) return true;
    return false;
}

void ClearDeck(Deck& deck) { deck.fill(kNoCard); }

// Empty slots count as valid, so a cleared deck passes, and duplicate cards are not detected.
bool IsDeckValid(const Deck& deck) {
    for (Card c : deck)
        if (!IsValidCard(c)) return false;
    return true;
}

}  // namespace pallow
