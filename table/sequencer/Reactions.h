#pragma once
// The puppets' reactions to the play: a face, a gesture or a remark when a computer seat commits
// a card and when a solo trick is complete. (Reactions.cpp belongs with the animation sequencer.)

#include "rules/Cards.h"

namespace pallow {

// A computer seat has committed a card; the trick holds it in the seat's place.
void ReactToCard(Seat seat, const Trick& trick);
// A trick of a solo hand is complete (not after the sixth).
void ReactToTrick(Seat winner);

}  // namespace pallow
