#include "engine/MainMenuState.h"

#include "rules/Cards.h"
#include "rules/GameState.h"

namespace pallow {

MainMenuState ComputeMainMenuState(int undoCount) {
    MainMenuState state;
    const bool network = gGameMode == kNetworkMode;
    if (gGamePhase == kPhasePlay && undoCount == 1) {
        state.undoCaption = "Undo Bid";
        state.undoEnabled = true;
    } else if (gGamePhase == kPhasePlay && undoCount > 1) {
        state.undoCaption = "Undo Last Trick";
        state.undoEnabled = true;
    }
    state.showLastTrickEnabled = gGamePhase == kPhasePlay && IsPastFirstTrick();
    state.tutorChecked = !network && gTutor != 0;
    state.tutorEnabled = !network;
    state.telepathyChecked = !network && gTelepathy != 0;
    state.telepathyEnabled = !network;
    return state;
}

}  // namespace pallow
