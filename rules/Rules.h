#pragma once
// The rules record and the rule decisions of a hand that do not depend on strategy: which bids and
// cards are legal, when a trick is complete and who takes it, the shuffle and the deal.

#include <array>
#include <cstdint>

#include "rules/Cards.h"

namespace pallow {

// The rules record. Its stored and wire form is 22 bytes: a reserved word, gameTo, handicap (32-bit
// each), then the ten one-byte flags in the order below. The first 20 bytes are the rules proper,
// the last two the display flags. A default-constructed record holds the player's default rules.
struct GameRules {
    std::int32_t reserved = 0;  // never set or read
    std::int32_t gameTo = 11;   // 11, 15 or 21
    std::int32_t handicap = 0;  // starting score of the local side in solo play: -5..5
    std::uint8_t partners = 1;
    std::uint8_t smudgeAllowed = 1;
    std::uint8_t needFourForSmudge = 0;
    std::uint8_t offleading = 0;
    std::uint8_t makeBidToWin = 0;
    std::uint8_t dealerSteal = 0;
    std::uint8_t smudgeWinGame = 0;
    std::uint8_t positiveScoreForSmudge = 0;
    std::uint8_t showPoints = 1;      // display flag
    std::uint8_t showGamePoints = 1;  // display flag
};

constexpr int kGameRulesSize = 22;
constexpr int kRulesProperSize = 20;
constexpr int kRulesDisplaySize = 2;
using GameRulesBytes = std::array<std::uint8_t, kGameRulesSize>;

// Writes the record field by field. The stored form is little-endian; the wire form (bigEndian)
// has gameTo and handicap big-endian and every other byte as stored.
void PackGameRules(const GameRules& rules, GameRulesBytes& bytes, bool bigEndian);
// Reads a record written by PackGameRules with the same byte order. A flag byte other than 0 reads
// as 1, so a flag always holds 0 or 1.
void UnpackGameRules(const GameRulesBytes& bytes, GameRules& rules, bool bigEndian);
// Copies the rules proper, then the display flags.
void CopyRules(const GameRules& source, GameRules& destination);

// The values a rules record may hold: a game to 11, 15 or 21 and a handicap of -5..5.
constexpr bool IsValidGameTo(std::int32_t gameTo) {
    return gameTo == 11 || gameTo == 15 || gameTo == 21;
}
constexpr bool IsValidHandicap(std::int32_t handicap) { return handicap >= -5 && handicap <= 5; }

extern GameRules gOwnRules;  // the player's own rules (Rules dialog, preferences)
extern GameRules gRules;     // the rules in force (the host's on a network joiner)

// Puts both records back to the default rules (tests call this).
void ResetRules();

// True when the seat may make the bid now under gRules. Only 0 (pass), 2, 3, 4 and 5 (smudge) are
// ever bids; anything else is illegal.
bool IsLegalBid(int seat, int bid);
// True when the card in the slot of the hand may be played now by CurrentPlayer() into the current
// trick (gTricks[gTrickNumber], led by gLeader).
bool IsLegalPlay(const Hand& hand, int slot);
// What the current trick allows CurrentPlayer(), decided once for every card of a hand: any card,
// trump only (the first lead once trump is named, without offleading) or following the led suit.
struct PlayRule {
    enum Kind { kNothing, kAnyCard, kTrumpOnly, kFollowSuit } kind;
    int ledSuit;  // for kFollowSuit; -1 when the leader's card is missing
};
PlayRule CurrentPlayRule();
// True when the rule allows the card; voidOfLedSuit tells whether the hand holds none of the led
// suit (only asked for kFollowSuit).
inline bool PlayRuleAllows(const PlayRule& rule, Card card, bool voidOfLedSuit) {
    if (card == kNoCard) return false;
    switch (rule.kind) {
        case PlayRule::kAnyCard:
            return true;
        case PlayRule::kTrumpOnly:
            return IsTrump(card);
        case PlayRule::kFollowSuit:
            // Following suit and trumping are always allowed; another card only from a hand void
            // in the led suit.
            return CardSuit(card) == rule.ledSuit || IsTrump(card) || voidOfLedSuit;
        default:
            return false;
    }
}
// The suits whose cards the rule allows, given the suits the hand holds (SuitBitOf of its cards):
// the same answer as PlayRuleAllows for every card of that hand, worked out once per hand.
inline unsigned SuitsPlayRuleAllows(const PlayRule& rule, unsigned heldSuits) {
    constexpr unsigned kAllSuits = 0xF;
    switch (rule.kind) {
        case PlayRule::kAnyCard:
            return kAllSuits;
        case PlayRule::kTrumpOnly:
            return TrumpSuitBit();
        case PlayRule::kFollowSuit: {
            const unsigned led = SuitBit(rule.ledSuit);
            return (heldSuits & led) != 0 ? led | TrumpSuitBit() : kAllSuits;
        }
        default:
            return 0;
    }
}
// True when seats 1..4 all hold a card.
inline bool IsTrickComplete(const Trick& trick) { return CountUnplayedInTrick(trick) == 0; }
// The seat that wins the trick so far (also for an incomplete trick): the highest trump when any
// trump was played, else the highest card of the suit led.
Seat TrickWinner(const Trick& trick, int leader);
// The card of the seat TrickWinner names (kNoCard when it has none).
Card WinningCard(const Trick& trick, int leader);

// Fills the deck with 0..51 and makes 1000 swaps of two distinct random positions.
void ShuffleDeck(Deck& deck);
// Deals the first 24 cards one at a time, seat 1 first, and sorts each hand.
void DealHands(const Deck& deck, Hand& seat1, Hand& seat2, Hand& seat3, Hand& seat4);

}  // namespace pallow
