#pragma once
// The decisions behind the puppets' reactions to the play, and the two idle behaviours of the
// table: a remark when the pointer wanders well above the window, and the location's ambient
// scenery animation. The reactions themselves are declared in table/Reactions.h.

#include <cstdint>

#include "rules/Cards.h"
#include "table/sequencer/Reactions.h"

namespace pallow {

class GameHelpersForm;

using ReactionCode = std::uint8_t;
constexpr ReactionCode kReactPartnerTrumpUnderAce = 0;
constexpr ReactionCode kReactPartnerJackLost = 1;
constexpr ReactionCode kReactPartnerAceRandom = 2;
constexpr ReactionCode kReactPartnerAceAgainstBid = 3;
constexpr ReactionCode kReactTrumpUnderAce = 4;
constexpr ReactionCode kReactJackLost = 5;
constexpr ReactionCode kReactAceRandom = 6;
constexpr ReactionCode kReactAceAgainstBid = 7;
constexpr ReactionCode kReactBidHurt = 8;
constexpr ReactionCode kReactLowTakenByMe = 9;
constexpr ReactionCode kReactLowOutTakenByMe = 10;
constexpr ReactionCode kReactJackTakenByMe = 11;
constexpr ReactionCode kReactPartnerBidHurt = 12;
constexpr ReactionCode kReactLowTakenByPartner = 13;
constexpr ReactionCode kReactLowOutTakenByPartner = 14;
constexpr ReactionCode kReactJackTakenByPartner = 15;
constexpr ReactionCode kReactBidHurtByUs = 16;
constexpr ReactionCode kReactOpponentAce = 17;
constexpr ReactionCode kReactOpponentTrump = 18;
constexpr ReactionCode kReactLowTakenByOther = 19;
constexpr ReactionCode kReactLowOutTakenByOther = 20;
constexpr ReactionCode kReactJackTakenByOther = 21;
constexpr ReactionCode kReactIdleRemark = 22;
constexpr ReactionCode kReactNone = 27;

// The reaction a seat's card draws (0..7, or kReactNone), on the game state and gRules.
ReactionCode ClassifyCardReaction(Seat seat, const Trick& trick);
// The reaction the complete current trick draws (8..22, or kReactNone).
ReactionCode ClassifyTrickReaction(Seat winner);

// The seat that reacted to the most recent computer card (0 none).
Seat CardReactor();

// During trick play, with the pointer at pointerY relative to the window's top: a random seat
// may exclaim (blocking until its clip ends) when the pointer is more than 15 pixels above.
void RemarkOnPointerAway(int pointerY, GameHelpersForm& helpers);
// Whether a remark could be made now, wherever the pointer is (the caller need not ask the
// display where it is otherwise).
bool PointerRemarkDue(GameHelpersForm& helpers);

// One pointer tick of the ambient scenery animation; atEndOfHand: the hand engine is closing the
// hand, when the scenery stays still.
void AnimateAmbientScenery(bool atEndOfHand);

// Forgets the card reactor, the next remark time and the ambient schedule (a fresh run).
void ResetReactions();

}  // namespace pallow
