#include "rules/PlayTactics.h"

#include <algorithm>
#include <array>

#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/PlayChoice.h"
#include "rules/Random.h"
#include "rules/TemporaryTrump.h"

namespace pallow {

namespace {

using SuitOrder = std::array<int, 4>;

// Orders that break ties between suits in the "best of" composites; one is drawn per call. The
// candidates are scanned in order and the last equally good one wins.
constexpr SuitOrder kScanOrderA[4] = {{{kSpades, kHearts, kClubs, kDiamonds}},
                                      {{kDiamonds, kHearts, kClubs, kSpades}},
                                      {{kClubs, kDiamonds, kSpades, kHearts}},
                                      {{kHearts, kDiamonds, kSpades, kClubs}}};
constexpr std::array<int, 3> kScanOrderB[3] = {
    {{kClubs, kDiamonds, kHearts}}, {{kDiamonds, kHearts, kClubs}}, {{kHearts, kClubs, kDiamonds}}};
constexpr SuitOrder kScanOrderC[4] = {{{kSpades, kHearts, kClubs, kDiamonds}},
                                      {{kHearts, kClubs, kDiamonds, kSpades}},
                                      {{kClubs, kDiamonds, kSpades, kHearts}},
                                      {{kDiamonds, kSpades, kHearts, kClubs}}};

SuitOrder DrawOrder(const SuitOrder (&orders)[4]) { return orders[RandomRange(1, 4) - 1]; }
std::array<int, 3> DrawOrder(const std::array<int, 3> (&orders)[3]) {
    return orders[RandomRange(1, 3) - 1];
}

int TrumpSuitOrNone() { return gTrump < 4 ? gTrump : -1; }

Trick CurrentTrick() {
    Trick trick;
    ClearTrick(trick);
    if (gTrickNumber >= 0 && gTrickNumber < kTrickRecords) CopyTrick(gTricks[gTrickNumber], trick);
    return trick;
}

// Slots of the suit's cards, lowest card first (hands are sorted, but the order is not relied on).
int SlotsOfSuit(const Hand& cards, int suit, std::array<int, kHandSize>& slots) {
    int n = 0;
    for (int i = 0; i < kHandSize; ++i)
        if (IsCardOfSuit(cards[i], suit)) slots[n++] = i;
    std::sort(slots.begin(), slots.begin() + n,
              [&cards](int a, int b) { return cards[a] < cards[b]; });
    return n;
}

// The slot with the greatest key of its card, the first of equal keys; -1 when every key is
// negative. The scans below give a card outside the search a negative key (OffSuitMask and the
// like), so each slot is a comparison and a select rather than a branch on its suit.
template <typename KeyOf>
int SlotOfGreatestKey(const Hand& cards, KeyOf keyOf) {
    int best = -1;
    int bestKey = -1;
    for (int i = 0; i < kHandSize; ++i) {
        const int key = keyOf(cards[i]);
        const bool better = key > bestKey;
        best = better ? i : best;
        bestKey = better ? key : bestKey;
    }
    return best;
}

// Key of a card in a search for the lowest: the deck mirrored, so the lowest card is the greatest.
int MirroredCard(Card card) { return kDeckSize - 1 - card; }
// -1 (all bits set) when the condition holds, else 0: ORed into a key, it leaves the card out.
int MaskWhen(bool leaveOut) { return -static_cast<int>(leaveOut); }

// The slot of the suit's lowest (highest) card, -1 when the hand holds none of the suit.
int LowestSlotOfSuit(const Hand& cards, int suit) {
    const unsigned suitBit = SuitBit(suit);
    return SlotOfGreatestKey(
        cards, [suitBit](Card c) { return MirroredCard(c) | OffSuitMask(c, suitBit); });
}

int HighestSlotOfSuit(const Hand& cards, int suit) {
    const unsigned suitBit = SuitBit(suit);
    return SlotOfGreatestKey(cards, [suitBit](Card c) { return c | OffSuitMask(c, suitBit); });
}

int SlotOfCard(const Hand& cards, int card) {
    if (card == kNoCard) return -1;
    int found = -1;
    for (int i = kHandSize - 1; i >= 0; --i) found = cards[i] == card ? i : found;
    return found;
}

// Rank of the trick's highest card of the suit; `none` when the trick holds none of it (13 for
// searches below it, -1 for searches above it).
int TrickHighestRank(const Trick& trick, int suit, int none) {
    const unsigned suitBit = SuitBit(suit);
    int highest = -1;
    for (int seat = 1; seat <= 4; ++seat)
        highest = std::max(highest, trick[seat] | OffSuitMask(trick[seat], suitBit));
    return highest < 0 ? none : highest % 13;
}

int CountOfSuitFromRank(const Hand& cards, int suit, int lowestRank) {
    const unsigned suitBit = SuitBit(suit);
    int n = 0;
    for (Card c : cards) n += (OffSuitMask(c, suitBit) == 0) & (c % 13 >= lowestRank);
    return n;
}

class Interpreter {
  public:
    Interpreter(int seat, const Hand& cards, int skill, PlayTactic& reported)
        : seat_(seat),
          cards_(cards),
          skill_(skill),
          reported_(reported),
          trick_(CurrentTrick()),
          trump_(TrumpSuitOrNone()),
          ledSuit_(CardSuit(TrickCardOf(trick_, TrickLeader()))) {}

    int Run(int code) {
        // One switch over the whole vocabulary: the codes are dense, so this is one table jump.
        switch (code) {
            case kTacticHighestOfSuit + kSpades:
            case kTacticHighestOfSuit + kHearts:
            case kTacticHighestOfSuit + kClubs:
            case kTacticHighestOfSuit + kDiamonds:
                return OfFamily<kTacticHighestOfSuit>(code - kTacticHighestOfSuit);
            case kTacticBiggerOfSuit + kSpades:
            case kTacticBiggerOfSuit + kHearts:
            case kTacticBiggerOfSuit + kClubs:
            case kTacticBiggerOfSuit + kDiamonds:
                return OfFamily<kTacticBiggerOfSuit>(code - kTacticBiggerOfSuit);
            case kTacticMiddleOfSuit + kSpades:
            case kTacticMiddleOfSuit + kHearts:
            case kTacticMiddleOfSuit + kClubs:
            case kTacticMiddleOfSuit + kDiamonds:
                return OfFamily<kTacticMiddleOfSuit>(code - kTacticMiddleOfSuit);
            case kTacticLowestOfSuit + kSpades:
            case kTacticLowestOfSuit + kHearts:
            case kTacticLowestOfSuit + kClubs:
            case kTacticLowestOfSuit + kDiamonds:
                return OfFamily<kTacticLowestOfSuit>(code - kTacticLowestOfSuit);
            case kTacticSureWinnerOfSuit + kSpades:
            case kTacticSureWinnerOfSuit + kHearts:
            case kTacticSureWinnerOfSuit + kClubs:
            case kTacticSureWinnerOfSuit + kDiamonds:
                return OfFamily<kTacticSureWinnerOfSuit>(code - kTacticSureWinnerOfSuit);
            case kTacticProtectPartnerHearts:
            case kTacticProtectPartnerHearts + 1:
            case kTacticProtectPartnerHearts + 2:
                return ProtectPartner(code - kTacticProtectPartnerHearts + kHearts);
            case kTacticHighestLosingOfSuit + kSpades:
            case kTacticHighestLosingOfSuit + kHearts:
            case kTacticHighestLosingOfSuit + kClubs:
            case kTacticHighestLosingOfSuit + kDiamonds:
                return OfFamily<kTacticHighestLosingOfSuit>(code - kTacticHighestLosingOfSuit);
            case kTacticJackOfSuit + kSpades:
            case kTacticJackOfSuit + kHearts:
            case kTacticJackOfSuit + kClubs:
            case kTacticJackOfSuit + kDiamonds:
                return OfFamily<kTacticJackOfSuit>(code - kTacticJackOfSuit);
            case kTacticTenOfSuit + kSpades:
            case kTacticTenOfSuit + kHearts:
            case kTacticTenOfSuit + kClubs:
            case kTacticTenOfSuit + kDiamonds:
                return OfFamily<kTacticTenOfSuit>(code - kTacticTenOfSuit);
            case kTacticHighestAnySuit:
                return BestOf<kTacticHighestOfSuit>(DrawOrder(kScanOrderA), true, -1);
            case kTacticHighestNonSpade:
                return BestOf<kTacticHighestOfSuit>(DrawOrder(kScanOrderB), true, -1);
            case kTacticHighestLeadSuit:
                return OfSuit<kTacticHighestOfSuit>(ledSuit_);
            case kTacticBiggerLeadSuit:
                return OfSuit<kTacticBiggerOfSuit>(ledSuit_);
            case kTacticMiddleTrump:
                return OfSuit<kTacticMiddleOfSuit>(trump_);
            case kTacticMiddleLeadSuit:
                return OfSuit<kTacticMiddleOfSuit>(ledSuit_);
            case kTacticLowestAnySuit:
                return BestOf<kTacticLowestOfSuit>(DrawOrder(kScanOrderA), false, -1);
            case kTacticLowestNonSpade: {
                const int slot = BestOf<kTacticLowestOfSuit>(DrawOrder(kScanOrderB), false, -1);
                return slot >= 0 ? slot : OfFamily<kTacticLowestOfSuit>(kSpades);
            }
            case kTacticLowestLeadSuit:
                return OfSuit<kTacticLowestOfSuit>(ledSuit_);
            case kTacticSureWinnerAnySuit:
                return FirstInRotation<kTacticSureWinnerOfSuit>(-1);
            case kTacticProtectPartnerNonSpade:
                return ProtectPartnerAnySuit();
            case kTacticHighestLosingLeadSuit:
                return OfSuit<kTacticHighestLosingOfSuit>(ledSuit_);
            case kTacticWeakNonSpade:
                return WeakNonSpade();
            case kTacticHighestTrump:
                return OfSuit<kTacticHighestOfSuit>(trump_);
            case kTacticJackOfTrump:
                return OfSuit<kTacticJackOfSuit>(trump_);
            case kTacticLowestTrump:
                return OfSuit<kTacticLowestOfSuit>(trump_);
            case kTacticHighestNonTrump: {
                const int slot = BestOf<kTacticHighestOfSuit>(DrawOrder(kScanOrderC), true, trump_);
                return slot >= 0 ? slot : OfSuit<kTacticHighestOfSuit>(trump_);
            }
            case kTacticLowestNonTrump: {
                const int slot = BestOf<kTacticLowestOfSuit>(DrawOrder(kScanOrderC), false, trump_);
                return slot >= 0 ? slot : OfSuit<kTacticLowestOfSuit>(trump_);
            }
            case kTacticMiddleNonTrump: {
                const int slot = BestOf<kTacticMiddleOfSuit>(DrawOrder(kScanOrderC), false, trump_);
                return slot >= 0 ? slot : OfSuit<kTacticMiddleOfSuit>(trump_);
            }
            case kTacticSureWinnerTrump:
                return OfSuit<kTacticSureWinnerOfSuit>(trump_);
            case kTacticSureWinnerNonTrump:
                return FirstInRotation<kTacticSureWinnerOfSuit>(trump_);
            case kTacticTenAnySuit:
                return FirstInRotation<kTacticTenOfSuit>(-1);
            case kTacticTenLeadSuit:
                return OfSuit<kTacticTenOfSuit>(ledSuit_);
            case kTacticWorthlessCard:
                return WorthlessCard();
            default:
                // 0, the texts without a selection of their own (26..30, 36, 46, 48, 49), the
                // random card and unknown codes: the highest card value held.
                return LastCardSlot(cards_);
        }
    }

  private:
    // Simple selectors report their own code, found or not.
    int Simple(int code, int slot) {
        reported_ = static_cast<PlayTactic>(code);
        return slot;
    }

    // The family's selector for one suit (0..3). The family is known where it is called, so the
    // composites below reach the selector directly instead of through the switch in Run, whose
    // jump they would make unpredictable.
    template <int Family>
    int OfFamily(int suit) {
        const int code = Family + suit;
        if constexpr (Family == kTacticHighestOfSuit) {
            return Simple(code, HighestSlotOfSuit(cards_, suit));
        } else if constexpr (Family == kTacticBiggerOfSuit) {
            return Simple(code, LowestCardAboveTrick(cards_, trick_, suit));
        } else if constexpr (Family == kTacticMiddleOfSuit) {
            return Simple(code, MiddleSlotOfSuit(suit));
        } else if constexpr (Family == kTacticLowestOfSuit) {
            return Simple(code, LowestSlotOfSuit(cards_, suit));
        } else if constexpr (Family == kTacticSureWinnerOfSuit) {
            return SureWinner(suit);
        } else if constexpr (Family == kTacticHighestLosingOfSuit) {
            return Simple(code, HighestCardBelowTrick(cards_, trick_, suit));
        } else if constexpr (Family == kTacticJackOfSuit) {
            return Simple(code, SlotOfCard(cards_, MakeCard(kRankJack, suit)));
        } else {
            static_assert(Family == kTacticTenOfSuit);
            return Simple(code, SlotOfCard(cards_, MakeCard(kRankTen, suit)));
        }
    }

    template <int Family>
    int OfSuit(int suit) {
        if (suit < 0 || suit > 3) return -1;
        return OfFamily<Family>(suit);
    }

    // Best of the family's sub-tactics over the suits in order, leaving out `skipSuit`.
    template <int Family, std::size_t N>
    int BestOf(const std::array<int, N>& order, bool highest, int skipSuit) {
        constexpr int family = Family;
        int best = -1;
        int bestSuit = -1;
        int bestRank = highest ? -1 : kRankAboveAll;
        for (int suit : order) {
            if (suit == skipSuit) continue;
            const int slot = OfFamily<Family>(suit);
            const int rank = highest ? SlotRank(cards_, slot) : SlotRankOrTop(cards_, slot);
            if (highest ? rank >= bestRank : rank <= bestRank) {
                best = slot;
                bestSuit = suit;
                bestRank = rank;
            }
        }
        if (best >= 0) reported_ = static_cast<PlayTactic>(family + bestSuit);
        return best;
    }

    // The first sub-tactic that finds a card, from a random starting suit round the four suits.
    template <int Family>
    int FirstInRotation(int skipSuit) {
        constexpr int family = Family;
        const int start = RandomRange(1, 4) - 1;
        for (int i = 0; i < 4; ++i) {
            const int suit = (start + i) % 4;
            if (suit == skipSuit) continue;
            const int slot = OfFamily<Family>(suit);
            if (slot >= 0) {
                reported_ = static_cast<PlayTactic>(family + suit);
                return slot;
            }
        }
        return -1;
    }

    int MiddleSlotOfSuit(int suit) {
        std::array<int, kHandSize> slots{};
        const int n = SlotsOfSuit(cards_, suit, slots);
        if (n == 0) return -1;
        const int k = std::clamp((n + 1) / 2, 1, 4);
        return slots[k - 1];
    }

    int SureWinner(int suit) {
        const int slot = OfFamily<kTacticHighestOfSuit>(suit);
        if (slot >= 0 && CanCardWin(seat_, cards_[slot], skill_)) return slot;
        return -1;
    }

    // The lowest card of the suit that still covers what the partner threw of it as a non-bidder.
    int ProtectPartner(int suit) const {
        const int partner = PartnerSeat(seat_);
        const int least = gCardMemory.nonBidderOffSuitRank[partner][suit] - 1;
        const unsigned suitBit = SuitBit(suit);
        return SlotOfGreatestKey(cards_, [=](Card c) {
            return MirroredCard(c) | OffSuitMask(c, suitBit) | MaskWhen(c % 13 < least);
        });
    }

    int ProtectPartnerAnySuit() {
        std::array<int, 3> found{};
        for (int i = 0; i < 3; ++i) found[i] = Run(kTacticProtectPartnerHearts + i);
        std::int16_t order[3] = {0, 1, 2};
        ShufflePositions(order, 3);
        for (std::int16_t i : order) {
            if (found[i] >= 0) {
                reported_ = static_cast<PlayTactic>(kTacticProtectPartnerHearts + i);
                return found[i];
            }
        }
        return -1;
    }

    // A low Heart, Club or Diamond that gives nothing away: not a suit the partner is out of, not
    // a winner, from the suit with the fewest high cards and then the fewest cards.
    int WeakNonSpade() {
        std::array<int, 3> candidates{};
        for (int i = 0; i < 3; ++i) candidates[i] = OfFamily<kTacticLowestOfSuit>(kHearts + i);
        if (std::all_of(candidates.begin(), candidates.end(), [](int s) { return s < 0; }))
            return OfFamily<kTacticLowestOfSuit>(kSpades);

        const int partner = PartnerSeat(seat_);
        std::array<int, 3> kept = candidates;
        for (int i = 0; i < 3; ++i) {
            if (kept[i] < 0) continue;
            if (IsSeatVoid(partner, kHearts + i) || CanCardWin(seat_, cards_[kept[i]], skill_))
                kept[i] = -1;
        }
        if (std::all_of(kept.begin(), kept.end(), [](int s) { return s < 0; })) kept = candidates;

        KeepFewest(kept,
                   [this](int i) { return CountOfSuitFromRank(cards_, kHearts + i, kRankTen); });
        const bool anyLow = std::any_of(kept.begin(), kept.end(), [this](int s) {
            return s >= 0 && CardRank(cards_[s]) < kRankTen;
        });
        if (anyLow)
            for (int& s : kept)
                if (s >= 0 && CardRank(cards_[s]) >= kRankTen) s = -1;
        KeepFewest(kept, [this](int i) { return CountCardsOfSuit(cards_, kHearts + i); });

        std::int16_t order[3] = {0, 1, 2};
        ShufflePositions(order, 3);
        for (std::int16_t i : order) {
            if (kept[i] >= 0) {
                reported_ = static_cast<PlayTactic>(kTacticLowestOfSuit + kHearts + i);
                return kept[i];
            }
        }
        return -1;
    }

    // Drops the candidates whose count is above the smallest count (a missing candidate counts
    // 100).
    template <typename CountOf>
    static void KeepFewest(std::array<int, 3>& kept, CountOf countOf) {
        std::array<int, 3> counts{};
        int fewest = 99;
        for (int i = 0; i < 3; ++i) {
            counts[i] = kept[i] >= 0 ? countOf(i) : 100;
            fewest = std::min(fewest, counts[i]);
        }
        for (int i = 0; i < 3; ++i)
            if (counts[i] > fewest) kept[i] = -1;
    }

    // The lowest plain card that is not a ten, from a random starting slot; an ace is not thrown
    // while a ten could go instead.
    int WorthlessCard() {
        reported_ = kTacticWorthlessCard;
        const int start = RandomRange(0, kHandSize - 1);
        int choice = -1;
        int lowest = kRankAboveAll;
        for (int i = 0; i < kHandSize; ++i) {
            const int slot = (start + i) % kHandSize;
            const int card = cards_[slot];
            if (card == kNoCard || IsTrump(card) || CardRank(card) == kRankTen) continue;
            if (CardRank(card) < lowest) {
                choice = slot;
                lowest = CardRank(card);
            }
        }
        if (choice < 0) return Run(kTacticLowestNonTrump);
        if (lowest == kRankAce && CountCardsOfRank(cards_, kRankTen) > 0)
            return Run(kTacticLowestNonTrump);
        return choice;
    }

    int seat_;
    const Hand& cards_;
    int skill_;
    PlayTactic& reported_;
    Trick trick_;
    int trump_;
    int ledSuit_;
};

}  // namespace

int RunPlayTactic(int seat, const Hand& cards, int tactic, int skill, PlayTactic& reported) {
    const Hand& hand = IsValidSeat(seat) ? gHands[seat] : cards;
    TemporaryTrump trump(hand);
    return Interpreter(seat, cards, skill, reported).Run(tactic);
}

int HighestCardBelowTrick(const Hand& cards, const Trick& trick, int suit) {
    const int ceiling = TrickHighestRank(trick, suit, kRankAboveAll);
    const unsigned suitBit = SuitBit(suit);
    return SlotOfGreatestKey(
        cards, [=](Card c) { return c | OffSuitMask(c, suitBit) | MaskWhen(c % 13 >= ceiling); });
}

int LowestCardAboveTrick(const Hand& cards, const Trick& trick, int suit) {
    const int floor = TrickHighestRank(trick, suit, -1);
    const unsigned suitBit = SuitBit(suit);
    return SlotOfGreatestKey(cards, [=](Card c) {
        return MirroredCard(c) | OffSuitMask(c, suitBit) | MaskWhen(c % 13 <= floor);
    });
}

int SlotRank(const Hand& cards, int slot) {
    if (slot < 0 || slot >= kHandSize) return -1;
    return CardRank(cards[slot]);  // -1 for an empty slot
}

int SlotRankOrTop(const Hand& cards, int slot) {
    const int rank = SlotRank(cards, slot);
    return rank < 0 ? kRankAboveAll : rank;
}

void ShufflePositions(std::int16_t* positions, int n) {
    if (positions == nullptr || n < 2) return;
    const int swaps = n * n * n;
    for (int i = 0; i < swaps; ++i) {
        const int a = RandomRange(0, n - 1);
        int b = RandomRange(0, n - 1);
        while (b == a) b = RandomRange(0, n - 1);
        std::swap(positions[a], positions[b]);
    }
}

}  // namespace pallow
