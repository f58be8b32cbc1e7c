/*
 * Chooses the card a computer seat plays. ChoosePlay blanks the slots the play rule forbids but
 * keeps the others in place, so a slot found among the allowed cards is also the slot in the hand.
 * ChooseTacticAmong then takes a lead tactic when the leader has no card in the trick, and
 * otherwise sorts the trick into a situation that FollowTacticFor turns into a tactic.
 * RunPlayTactic finds the slot for that tactic. The judgements read gTricks, gCardMemory, gRules
 * and gTrump, so a TemporaryTrump has to stand before the cards are collected.
 */
#include "rules/PlayChoice.h"

#include <algorithm>

#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/PlayTactics.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TemporaryTrump.h"

namespace pallow {

namespace {

constexpr int kSkillStupid = 1;

// Turns kTrumpNone (255) into -1, which SuitBit and MakeCard take as no suit, so the searches
// below then find no trump.
int TrumpSuitOrNone() { return gTrump < 4 ? gTrump : -1; }

// A copy of the trick in progress; a trick number outside the records gives an empty trick instead
// of a read past the array.
Trick CurrentTrick() {
    Trick trick;
    ClearTrick(trick);
    if (gTrickNumber >= 0 && gTrickNumber < kTrickRecords) CopyTrick(gTricks[gTrickNumber], trick);
    return trick;
}

// Highest and lowest card of the suit among the cards, kNoCard when none. A card of another suit
// is masked to -1, below every card, so each card is a comparison rather than a branch; the lowest
// is searched as the highest of the deck mirrored.
Card HighestOfSuit(const Hand& cards, int suit) {
    // A suit outside 0..3 has bit 0, which masks all cards and leaves kNoCard.
    const unsigned suitBit = SuitBit(suit);
    int best = kNoCard;
    for (Card c : cards) best = std::max(best, c | OffSuitMask(c, suitBit));
    return static_cast<Card>(best);
}

Card LowestOfSuit(const Hand& cards, int suit) {
    constexpr int kTopCard = kDeckSize - 1;
    const unsigned suitBit = SuitBit(suit);
    int mirrored = -1;
    // Hearts 15 and 20 mirror to 36 and 31; the larger, 36, mirrors back to 15. An empty slot
    // would mirror to 52, above all cards, if the mask did not turn it into -1.
    for (Card c : cards) mirrored = std::max(mirrored, (kTopCard - c) | OffSuitMask(c, suitBit));
    return mirrored < 0 ? kNoCard : static_cast<Card>(kTopCard - mirrored);
}

// The trick's highest card of the suits in `suitBits`, kNoCard when it holds none of them.
Card TrickHighestOfSuits(const Trick& trick, unsigned suitBits) {
    // Cards are compared by number, so with several suits in the mask the higher suit would win
    // whatever the ranks. Both callers pass a single suit.
    int best = kNoCard;
    for (int seat = 1; seat <= 4; ++seat)
        best = std::max(best, trick[seat] | OffSuitMask(trick[seat], suitBits));
    return static_cast<Card>(best);
}

// While trump is unnamed, any real card counts as non-trump.
bool HasNonTrump(const Hand& cards) {
    for (Card c : cards)
        if (c != kNoCard && !IsTrump(c)) return true;
    return false;
}

bool TrickHasTrump(const Trick& trick) {
    unsigned suits = 0;
    for (int seat = 1; seat <= 4; ++seat) suits |= SuitBitOf(trick[seat]);
    return (suits & TrumpSuitBit()) != 0;
}

bool TrickHasRank(const Trick& trick, int rank) {
    for (int seat = 1; seat <= 4; ++seat)
        if (CardRank(trick[seat]) == rank) return true;
    return false;
}

// Whether every seat in `seats` (a bit per seat) is marked void in the suit. No seats: true.
bool AllVoid(unsigned seats, int suit) {
    // The seats marked void, as bits, so the answer is one mask test; a suit outside 0..3 has no
    // void seats.
    unsigned voidSeats = 0;
    if (suit >= 0 && suit <= 3) {
        for (int seat = 1; seat <= 4; ++seat)
            voidSeats |= static_cast<unsigned>(gCardMemory.voidInSuit[seat][suit] != 0) << seat;
    }
    // Asked for seats 2 and 4 (bits 4 and 16) with only seat 4 void, bit 4 remains and the answer
    // is false.
    return (seats & ~voidSeats) == 0;
}

int StyleOf(int seat) { return IsValidSeat(seat) ? gStyles[seat] : 2; }

}  // namespace

// Counts the cards of the same suit above this one that fell in completed tricks and that the
// skill still remembers. The trick in progress is not counted.
int RememberedHigherCards(int card, int skill) {
    if (card == kNoCard || !IsValidCard(card)) return 0;
    const int completed = std::min<int>(gTrickNumber, kTrickRecords);
    const unsigned suitBit = SuitBit(CardSuit(card));
    // The lowest rank the skill remembers: the best player every card, the good one kings and aces
    // of older tricks and everything of the last two, the others only aces.
    const int lowestOfOlder = skill >= 4 ? 0 : skill == 3 ? kRankKing : kRankAce;
    const int lowestOfLastTwo = skill >= 3 ? 0 : kRankAce;
    int remembered = 0;
    for (int t = 0; t < completed; ++t) {
        // With gTrickNumber 5, tricks 3 and 4 are the last two and tricks 0 to 2 the older ones. A
        // seat of skill 3 thus forgets a queen from trick 1 but knows one from trick 3.
        const int lowestKnown = t >= gTrickNumber - 2 ? lowestOfLastTwo : lowestOfOlder;
        for (int seat = 1; seat <= 4; ++seat) {
            const Card seen = gTricks[t][seat];
            remembered +=
                (OffSuitMask(seen, suitBit) == 0) & (seen > card) & (seen % 13 >= lowestKnown);
        }
    }
    return remembered;
}

// Whether the seat's lowest trump has rank 0 to 2 and lies below all trumps seen in completed
// tricks and in the given trick, so that it may still be the lowest one in play.
bool HasLowTrumpToSave(const Hand& cards, const Trick& trick) {
    const int trump = TrumpSuitOrNone();
    if (trump < 0) return false;
    const Card lowest = LowestOfSuit(cards, trump);
    if (lowest == kNoCard) return false;
    const int rank = CardRank(lowest);
    // The record starts at 13, so before any trump has fallen the rank limit alone decides.
    if (rank > 2 || rank >= gCardMemory.lowestRankSeen[trump]) return false;
    // Not when the trick already holds a lower trump.
    const unsigned trumpBit = SuitBit(trump);
    bool lowerInTrick = false;
    for (int seat = 1; seat <= 4; ++seat)
        lowerInTrick |= OffSuitMask(trick[seat], trumpBit) == 0 && trick[seat] < lowest;
    return !lowerInTrick;
}

// Forbidden cards become kNoCard in their own slots and nothing moves up, since callers return the
// slot number as the place in the real hand. An invalid hand gives no playable card at all.
void CollectPlayableCards(const Hand& hand, Hand& destination) {
    if (!IsHandValid(hand)) {
        destination.fill(kNoCard);
        return;
    }
    // The trick's rule and the hand's suits give one set of allowed suits for every slot; each
    // slot is then kept or cleared by its suit bit, without a branch per card.
    unsigned heldSuits = 0;
    for (Card c : hand) heldSuits |= SuitBitOf(c);
    const unsigned allowed = SuitsPlayRuleAllows(CurrentPlayRule(), heldSuits);
    for (int slot = 0; slot < kHandSize; ++slot)
        destination[slot] = (SuitBitOf(hand[slot]) & allowed) != 0 ? hand[slot] : kNoCard;
}

// Tries the tactic and asks whether it finds a slot; the tactic reported back goes to a local, so
// the caller's choice is untouched.
bool IsTacticFeasible(int tactic, int seat, const Hand& cards, int skill) {
    PlayTactic discarded = 0;
    return RunPlayTactic(seat, cards, tactic, skill, discarded) >= 0;
}

// Whether the seat may count on this card to take the current trick. Cards that lose to the
// winning card are refused first; then come the void marks of the opponents still to play, and
// last a count of the higher cards not yet accounted for.
bool CanCardWin(int seat, int card, int skill) {
    if (card == kNoCard || !IsValidCard(card)) return false;
    const Trick trick = CurrentTrick();
    const int leader = TrickLeader();
    const bool leading = TrickCardOf(trick, leader) == kNoCard;
    const Card winning = leading ? kNoCard : WinningCard(trick, leader);
    const int suit = CardSuit(card);

    if (winning != kNoCard) {
        if (IsTrump(winning)) {
            if (!IsTrump(card) || CardRank(card) < CardRank(winning)) return false;
        } else if (!IsTrump(card)) {
            // A plain card wins only by beating the led suit; another suit never takes the trick.
            if (CardSuit(card) != CardSuit(winning) || card < winning) return false;
        }
    }

    // The seats still to play after this one, without the partner in a partnership game.
    const int partner = gRules.partners ? PartnerSeat(seat) : 0;
    // When seat 1 led and seat 2 is to play with partners, seat 4 is left out as the partner and
    // only seat 3 remains, giving 8. For the last seat the mask is 0, which AllVoid answers with
    // true.
    unsigned still = 0;
    for (int s = 1; s <= 4; ++s)
        still |= static_cast<unsigned>(s != seat && s != partner && trick[s] == kNoCard) << s;
    const bool voidInSuit = AllVoid(still, suit);
    const int trump = TrumpSuitOrNone();
    // With trump unnamed no void mark can tell, so the danger of a trump is gone only when no
    // opponent is left to play.
    const bool voidInTrump = trump >= 0 ? AllVoid(still, trump) : still == 0;

    // From skill 3 on the void marks are used as proof: if no later opponent can follow or trump,
    // a lead wins, and so does a trump on a plain card or a higher card of the winning suit.
    if (skill >= 3 && voidInSuit && voidInTrump) {
        if (leading) return true;
        if (IsTrump(card) && !IsTrump(winning)) return true;
        if (CardSuit(winning) == suit && winning < card) return true;
    }

    // A queen has rank 10 and so two cards above it. With the ace remembered one is still
    // unaccounted for, and the queen is not a sure winner.
    const int unaccounted = 12 - CardRank(card) - RememberedHigherCards(card, skill);
    if (skill <= kSkillStupid) return unaccounted <= 0;
    // A trump is beaten only by a higher trump, so either condition is enough. A plain card can
    // fall to a higher card or to a trump and needs both; the lowest skill, answered above,
    // overlooks the trumps.
    if (IsTrump(card)) return voidInTrump || unaccounted <= 0;
    return voidInTrump && unaccounted <= 0;
}

// Whether the partner's card is winning now and can be expected to stay ahead of the seats that
// follow. The partner has already played, so with the asking seat left out those seats are
// opponents.
bool WillPartnerWin(const Hand& cards, const Trick& trick, int seat, int leader, int skill) {
    if (!gRules.partners || !IsValidSeat(seat)) return false;
    const int partner = PartnerSeat(seat);
    const Card card = TrickCardOf(trick, partner);
    if (card == kNoCard || TrickWinner(trick, leader) != partner) return false;

    unsigned still = 0;
    for (int s = 1; s <= 4; ++s)
        if (s != seat && trick[s] == kNoCard) still |= 1u << s;
    // The last seat to play decides alone whether to feed its partner's trick.
    if (still == 0) return false;

    const int suit = CardSuit(card);
    const bool voidInSuit = AllVoid(still, suit);
    const int trump = TrumpSuitOrNone();
    const bool voidInTrump = trump >= 0 && AllVoid(still, trump);
    if (skill >= 3 && voidInSuit && voidInTrump) return true;

    int unaccounted = 12 - CardRank(card) - RememberedHigherCards(card, skill);
    const unsigned suitBit = SuitBit(suit);
    // Higher cards in the seat's own hand cannot come from an opponent. For a partner's queen,
    // with the ace remembered and the king held here, the count is 2 - 1 - 1 = 0.
    for (Card c : cards) unaccounted -= (OffSuitMask(c, suitBit) == 0) & (c > card);
    if (skill <= kSkillStupid) return unaccounted <= 0;
    if (!IsTrump(card)) return unaccounted <= 0 && voidInTrump;
    return unaccounted <= 0 || voidInTrump;
}

// Whether some allowed card beats what lies in the trick now, without regard to the seats still to
// play. Against an untrumped trick any trump will do; otherwise it takes a higher card of the led
// suit.
bool CanBeatTrick(const Hand& cards, const Trick& trick, int leader) {
    const int trump = TrumpSuitOrNone();
    if (!TrickHasTrump(trick)) {
        if (trump >= 0 && HighestOfSuit(cards, trump) != kNoCard) return true;
        const int led = CardSuit(TrickCardOf(trick, leader));
        const Card mine = HighestOfSuit(cards, led);
        if (mine == kNoCard) return false;
        return mine > TrickHighestOfSuits(trick, SuitBit(led));
    }
    // A trump in the trick implies that trump is named. Without a trump of its own the seat
    // compares -1 here and gets false.
    return HighestOfSuit(cards, trump) > TrickHighestOfSuits(trick, TrumpSuitBit());
}

// Chooses the tactic for leading a trick. The first trick has rules of its own, a smudge bidder
// who has lost no trick plays for sure winners, and the rest weighs trumps against plain cards,
// with the finer tests kept for skill 4.
PlayTactic ChooseLeadTactic(int seat, const Hand& cards, int skill) {
    const int trump = TrumpSuitOrNone();
    const Trick trick = CurrentTrick();
    const bool lowTrump = HasLowTrumpToSave(cards, trick);
    const Card highestTrump = HighestOfSuit(cards, trump);
    // The rank is -1 without a trump, which fails the rank tests below without a separate check.
    const int highestTrumpRank = CardRank(highestTrump);
    auto feasible = [&](int tactic) { return IsTacticFeasible(tactic, seat, cards, skill); };
    // The single-suit trump tactics draw nothing, so whether they find a card is read off the
    // cards directly: the middle and highest trump need any trump, the jack its card, and the
    // sure winner a highest trump that can win.
    const bool holdsTrump = highestTrump != kNoCard;
    const int jackOfTrump = MakeCard(kRankJack, trump);
    const bool holdsJackOfTrump =
        jackOfTrump != kNoCard && std::find(cards.begin(), cards.end(), jackOfTrump) != cards.end();

    if (IsFirstTrick()) {
        if (highestTrumpRank >= kRankQueen) return kTacticHighestTrump;
        // Below a queen, the offleading rule turns to a plain card when there is no trump to lead
        // or a low one is worth saving.
        if (gRules.offleading)
            return !lowTrump && holdsTrump ? kTacticMiddleTrump : kTacticHighestNonTrump;
        if (holdsTrump) return kTacticMiddleTrump;
        if (holdsJackOfTrump) return kTacticJackOfTrump;
        return kTacticLowestTrump;
    }

    // Trick numbers start at 0, so at trick 3 the declarer must have won three. After one lost
    // trick the smudge is gone and the ordinary choice applies.
    if (seat == gDeclarer && gBids[seat] == kBidSmudge && gTricksWon[seat] >= gTrickNumber) {
        if (feasible(kTacticSureWinnerAnySuit)) return kTacticSureWinnerAnySuit;
        if (holdsTrump) return kTacticHighestTrump;
        return kTacticHighestAnySuit;
    }

    if (feasible(kTacticSureWinnerNonTrump)) return kTacticSureWinnerNonTrump;

    const bool partnerDeclares = gRules.partners && PartnerSeat(seat) == gDeclarer;
    // The fallback when trumps are better kept; a hand holding nothing but trumps still has to
    // lead one.
    const PlayTactic plainOrTrump =
        HasNonTrump(cards) ? kTacticHighestNonTrump : kTacticHighestTrump;
    const bool jackStillOut =
        jackOfTrump != kNoCard && !IsCardPlayed(jackOfTrump) && !HandHasCard(cards, jackOfTrump);
    // Ranks 0 to 2 are the low trumps. The starting value 13 also passes, meaning none has fallen
    // yet.
    const bool noLowTrumpSeen = trump >= 0 && gCardMemory.lowestRankSeen[trump] >= 3;
    const int trumps = CountCardsOfSuit(cards, trump);

    // CanCardWin refuses kNoCard, so a hand without trumps goes on to the tests below.
    if (CanCardWin(seat, highestTrump, skill)) {
        if (skill < 4) return kTacticSureWinnerTrump;
        if (partnerDeclares) return kTacticHighestAnySuit;
        if (AreOpponentsVoid(seat, trump)) return plainOrTrump;
        // At skill 4 a sure trump is spent only while a low trump or the jack has not yet shown
        // up.
        if (noLowTrumpSeen || jackStillOut) return kTacticSureWinnerTrump;
        return kTacticHighestAnySuit;
    }
    // A single trump that is worth saving is treated like having none.
    if (trumps == 0 || (trumps == 1 && lowTrump)) return plainOrTrump;
    if (skill < 4) return kTacticHighestTrump;
    if (partnerDeclares) return kTacticHighestAnySuit;
    if (AreOpponentsVoid(seat, trump)) return plainOrTrump;
    // The highest trump is not a sure winner here. A seat still leads it to draw low trumps if it
    // has none of its own to protect, or to go after a missing jack with a queen or better.
    if ((noLowTrumpSeen && !lowTrump) || (jackStillOut && highestTrumpRank > kRankJack))
        return kTacticHighestTrump;
    return kTacticHighestAnySuit;
}

namespace {

// What a follow decision reads in every situation it passes through, worked out once for all of
// them.
struct FollowFacts {
    int leader;
    int led;
    int trump;
    bool ledIsTrump;
    int style;
    bool lowTrump;
    Card highestTrump;
    int trumpsSeen;
};

FollowFacts FollowFactsOf(const Hand& cards, const Trick& trick, int seat) {
    FollowFacts facts{};
    facts.leader = TrickLeader();
    facts.led = CardSuit(TrickCardOf(trick, facts.leader));
    facts.trump = TrumpSuitOrNone();
    // The test for led >= 0 matters because an empty lead and an unnamed trump are both -1 and
    // would compare as equal.
    facts.ledIsTrump = facts.led >= 0 && facts.led == facts.trump;
    facts.style = StyleOf(seat);
    facts.lowTrump = HasLowTrumpToSave(cards, trick);
    facts.highestTrump = HighestOfSuit(cards, facts.trump);
    facts.trumpsSeen = facts.trump >= 0 ? gCardMemory.cardsSeen[facts.trump] : 0;
    return facts;
}

// Some situations hand over to another one through recurse. This ends, because partner situations
// pass on to the winning ones or to kCannotWin, kCanWinByFollowing passes to kCanWinOtherwise,
// that one to kCannotWin, and kCannotWin never recurses.
PlayTactic FollowTacticFor(const FollowFacts& facts, const Hand& cards, const Trick& trick,
                           int situation, int skill, int seat) {
    const int leader = facts.leader;
    const int led = facts.led;
    const int trump = facts.trump;
    const bool ledIsTrump = facts.ledIsTrump;
    const int style = facts.style;
    const bool lowTrump = facts.lowTrump;
    const Card highestTrump = facts.highestTrump;
    const int trumpsSeen = facts.trumpsSeen;
    auto recurse = [&](int next) {
        return FollowTacticFor(facts, cards, trick, next, skill, seat);
    };

    switch (situation) {
        case kCannotWin: {
            if (CountCardsOfSuit(cards, led) > 0) {
                // When the ten is the lowest card of the led suit, playing low would give away 10
                // game points. With ten and king of a plain suit the highest is asked for instead,
                // which costs 3.
                if (CardRank(LowestOfSuit(cards, led)) == kRankTen)
                    return CardRank(HighestOfSuit(cards, led)) == kRankAce || ledIsTrump
                               ? kTacticMiddleLeadSuit
                               : kTacticHighestLeadSuit;
                if (!ledIsTrump) return kTacticLowestLeadSuit;
                if (!lowTrump) return kTacticLowestTrump;
                // The low trump is to be kept. With ranks 1 and 11 the highest goes and the low
                // one stays; if the other trump is the jack, the highest tactic would throw that,
                // so the middle one is asked for.
                return CountCardsOfSuit(cards, trump) == 2 && CardRank(highestTrump) != kRankJack
                           ? kTacticHighestTrump
                           : kTacticMiddleTrump;
            }
            if (HasNonTrump(cards)) return kTacticWorthlessCard;
            return lowTrump ? kTacticMiddleTrump : kTacticLowestTrump;
        }
        case kCanWinByFollowing:
            return ledIsTrump ? recurse(kCanWinOtherwise) : kTacticHighestLeadSuit;
        case kCanWinOtherwise: {
            // The order matters: a low trump that can win is brought home first, then the jack,
            // and the highest trump is considered after both.
            if (lowTrump && CanCardWin(seat, LowestOfSuit(cards, trump), skill))
                return kTacticLowestTrump;
            const int jack = MakeCard(kRankJack, trump);
            if (jack != kNoCard && HandHasCard(cards, jack) && CanCardWin(seat, jack, skill))
                return kTacticJackOfTrump;
            if (CanCardWin(seat, highestTrump, skill) || TrickHasRank(trick, kRankTen) || skill < 3)
                return kTacticHighestTrump;
            // Tested before the count below, where rank -1 would ask for 13 seen trumps and turn
            // the answer into kCannotWin.
            if (highestTrump == kNoCard) return kTacticHighestTrump;
            const int seen = trumpsSeen + (style == 1 ? -1 : style == 3 ? 1 : 0);
            // With the queen of trump highest, 12 - 10 = 2 trumps must have been seen; style 1
            // waits for three, while style 3 is content with one.
            if (seen < 12 - CardRank(highestTrump)) return recurse(kCannotWin);
            return kTacticHighestTrump;
        }
        case kPartnerWillWin: {
            // The partner is expected to take the trick, so cards that count are given to it: the
            // low trump first, then a ten, then the jack.
            if (lowTrump) return kTacticLowestTrump;
            if (CountCardsOfRank(cards, kRankTen) > 0) return kTacticTenAnySuit;
            const int jack = MakeCard(kRankJack, trump);
            if (jack != kNoCard && HandHasCard(cards, jack)) return kTacticJackOfTrump;
            return recurse(kCannotWin);
        }
        case kPartnerWinningNow: {
            const Card winning = WinningCard(trick, leader);
            const int winningRank = CardRank(winning);
            const int winningSuit = CardSuit(winning);
            // Feed the partner a point card when the winning card looks safe enough.
            bool give = false;
            if (style != 1) {
                if (skill >= 3) {
                    // Style 2 takes one off the count. If the partner is winning with the trump
                    // king, style 3 gives after one seen trump and style 2 after two.
                    const int seen = trumpsSeen - (style == 2 ? 1 : 0);
                    if (IsTrump(winning)) {
                        give = seen >= 12 - winningRank;
                    } else if (winningSuit >= 0) {
                        const int ledSeen =
                            gCardMemory.cardsSeen[winningSuit] - (style == 3 ? 1 : 0);
                        // On a plain ace the right side is 0: style 2 gives if no card of that
                        // suit has fallen in completed tricks, style 3 allows one. Style 3 also
                        // wants three trumps seen and style 2 four.
                        give = seen >= 3 && ledSeen <= 12 - winningRank;
                    }
                } else {
                    give = style == 3;
                }
            }
            if (give) return recurse(kPartnerWillWin);

            if (CountCardsOfSuit(cards, winningSuit) > 0) {
                // The partner's card is overtaken only by one more than two ranks higher: over a
                // nine (rank 7) a jack is not enough, but a queen is.
                if (CardRank(HighestOfSuit(cards, winningSuit)) > winningRank + 2)
                    return recurse(winningSuit == trump ? kCanWinOtherwise : kCanWinByFollowing);
            } else if (!IsTrump(winning) && highestTrump != kNoCard) {
                // The seat cannot follow the winning plain suit and may trump its partner. On a
                // partner's queen style 1 trumps, style 2 does so while at most two trumps have
                // been seen, and style 3 leaves the trick alone.
                const bool overtrump =
                    (style == 3 && winningRank < kRankJack) ||
                    (style == 2 && (winningRank < kRankQueen || trumpsSeen <= 2)) ||
                    (style == 1 && (winningRank < kRankKing || trumpsSeen <= 3));
                if (overtrump) return recurse(kCanWinOtherwise);
            }
            return recurse(kCannotWin);
        }
        default:
            return 0;
    }
}

}  // namespace

PlayTactic ChooseFollowTactic(const Hand& cards, const Trick& trick, int situation, int skill,
                              int seat) {
    return FollowTacticFor(FollowFactsOf(cards, trick, seat), cards, trick, situation, skill, seat);
}

namespace {

// ChooseTactic once the cards the rules allow are collected (and trump, if unnamed, assumed).
PlayTactic ChooseTacticAmong(int seat, const Hand& cards, int skill) {
    const Trick trick = CurrentTrick();
    const int leader = TrickLeader();
    if (TrickCardOf(trick, leader) == kNoCard) return ChooseLeadTactic(seat, cards, skill);

    int situation;
    // This test has to come before the next one, which is also true whenever this one is.
    // WillPartnerWin refuses the last seat to play, so that seat decides under kPartnerWinningNow.
    if (gRules.partners && WillPartnerWin(cards, trick, seat, leader, skill)) {
        situation = kPartnerWillWin;
    } else if (gRules.partners && IsValidSeat(seat) &&
               TrickWinner(trick, leader) == PartnerSeat(seat)) {
        situation = kPartnerWinningNow;
    } else if (CanBeatTrick(cards, trick, leader)) {
        const int led = CardSuit(TrickCardOf(trick, leader));
        const bool plainLeadUntrumped =
            !IsTrump(TrickCardOf(trick, leader)) && !TrickHasTrump(trick);
        const Card mine = HighestOfSuit(cards, led);
        const bool followsHigher = mine != kNoCard && WinningCard(trick, leader) < mine;
        // Winning by following needs a plain lead, no trump in the trick and a higher card of the
        // led suit; beating a trump lead or trumping in counts as kCanWinOtherwise.
        situation = plainLeadUntrumped && followsHigher ? kCanWinByFollowing : kCanWinOtherwise;
    } else {
        situation = kCannotWin;
    }
    return ChooseFollowTactic(cards, trick, situation, skill, seat);
}

}  // namespace

PlayTactic ChooseTactic(int seat, const Hand& hand, int skill) {
    // Built before the cards are collected and kept until the return, because the choice reads
    // gTrump all the way through.
    TemporaryTrump trump(hand);
    Hand cards;
    CollectPlayableCards(hand, cards);
    return ChooseTacticAmong(seat, cards, skill);
}

// Returns the slot of the chosen card in the seat's hand and stores its tactic. The result is -1
// for a seat outside 1..4, with the tactic left as it was, or when no card is allowed.
int ChoosePlay(int seat, PlayTactic& tactic) {
    if (!IsValidSeat(seat)) return -1;
    const Hand& hand = gHands[seat];
    TemporaryTrump trump(hand);
    const int skill = gSkills[seat];
    Hand cards;
    CollectPlayableCards(hand, cards);

    int slot = -1;
    // The order of the two tests keeps higher skills from drawing a random number here.
    if (skill == kSkillStupid && PercentChance(50)) {
        tactic = kTacticRandomCard;
        // Counts down over the filled slots: with cards in slots 0, 2 and 5, a draw of 2 gives
        // slot 2.
        int k = RandomRange(1, CountCards(cards));
        for (int i = 0; i < kHandSize && slot < 0; ++i)
            if (cards[i] != kNoCard && --k == 0) slot = i;
    } else {
        tactic = ChooseTacticAmong(seat, cards, skill);
        slot = RunPlayTactic(seat, cards, tactic, skill, tactic);
    }
    if (slot < 0 || cards[slot] == kNoCard) {
        // Nothing chosen: the first card the rules allow.
        slot = -1;
        for (int i = 0; i < kHandSize && slot < 0; ++i)
            if (cards[i] != kNoCard) slot = i;
    }
    return slot;
}

}  // namespace pallow
