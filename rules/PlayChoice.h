#pragma once
// How a computer seat chooses its card: a chooser looks at the situation (leading or following,
// partner winning, can the seat still win, what the card memory says) and names a play tactic;
// the tactic interpreter turns the code into one of the seat's playable cards.

#include "rules/Cards.h"
#include "rules/PlayTactic.h"

namespace pallow {

// Situations of a following seat.
enum FollowSituation : int {
    kCannotWin = 0,          // cannot win the trick
    kCanWinByFollowing = 1,  // can win with a higher card of the led suit
    kCanWinOtherwise = 2,    // can win by trumping, or the led suit is trump
    kPartnerWillWin = 3,     // with partners: the partner will win the trick
    kPartnerWinningNow = 4,  // with partners: the partner is winning the trick now
};

// Slot 0..5 of the card `seat` plays now, and through `tactic` the code that describes it. A
// Stupid seat plays a random playable card half the time (kTacticRandomCard). When no tactic finds
// a card, the first playable card is taken; -1 only for a hand without cards.
int ChoosePlay(int seat, PlayTactic& tactic);

// The tactic the seat would use now for its hand at this skill (leading or following).
PlayTactic ChooseTactic(int seat, const Hand& hand, int skill);
// The two halves of ChooseTactic, for the seat's playable cards.
PlayTactic ChooseLeadTactic(int seat, const Hand& cards, int skill);
// `seat` is the seat whose style counts (the seat to play unless a prediction names another).
PlayTactic ChooseFollowTactic(const Hand& cards, const Trick& trick, int situation, int skill,
                              int seat = CurrentPlayer());

// Copy of the hand keeping only the slots IsLegalPlay allows now.
void CollectPlayableCards(const Hand& hand, Hand& destination);
// True when RunPlayTactic finds a card for the code.
bool IsTacticFeasible(int tactic, int seat, const Hand& cards, int skill);

// Will the card win the current trick, as far as the seat remembers at its skill.
bool CanCardWin(int seat, int card, int skill);
// With partners: will the partner's card, which is winning now, hold the trick. False when the
// seat is the last to play (the partner's card already holds then, and the seat decides alone).
bool WillPartnerWin(const Hand& cards, const Trick& trick, int seat, int leader, int skill);
// Can the cards still beat the trick so far.
bool CanBeatTrick(const Hand& cards, const Trick& trick, int leader);

// The low-trump flag: the cards' lowest trump is a two, three or four, no lower trump has been
// seen in this hand and none lies in the trick. Such a trump is saved for the Low point.
bool HasLowTrumpToSave(const Hand& cards, const Trick& trick);
// How many cards of the suit above the card the seat remembers from the completed tricks: aces
// only at skill 1 and 2; at skill 3 kings and aces, and every card of the last two completed
// tricks; at skill 4 every card.
int RememberedHigherCards(int card, int skill);

}  // namespace pallow
