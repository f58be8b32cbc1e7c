/*
 * Holds the storage of the game in progress and one routine that sets it to the start-up state. A
 * static object runs that routine as the program starts, which gives the hands, tricks, deck and
 * bids the empty values their definitions leave out.
 */
#include "rules/GameState.h"

namespace pallow {

std::uint8_t gGamePhase = kPhaseIdle;
std::uint32_t gGameMode = kSoloMode;
Hand gHands[5];
Trick gTricks[kTrickRecords];
std::int16_t gTrickNumber = 0;
Seat gLeader = 1;
Seat gSeatToPlay = 1;
Seat gDealer = 1;
Seat gBidder = 2;
BidValue gBids[5];
std::int16_t gTricksWon[5];
std::int16_t gScores[5];
Seat gTrickWinners[6];
Seat gDeclarer = 0;
std::uint8_t gTrumpNamed = 0;
std::uint8_t gTrump = kTrumpNone;
Deck gDeck;
std::int16_t gTutorCard = -1;

std::uint8_t gTutor = 0;
std::uint8_t gTutorOnce = 0;
std::uint8_t gDemonstration = 0;
std::uint8_t gPlayForMe = 0;
std::uint8_t gTelepathy = 0;

std::uint8_t gOwnSkills[5];
std::uint8_t gOwnStyles[5];
std::uint8_t gSkills[5];
std::uint8_t gStyles[5];

int SignedGamePhase() { return static_cast<std::int8_t>(gGamePhase); }

namespace {
// Must stay below the globals: objects of one source file are initialized in order of definition,
// so an initializer placed after this one could overwrite what the reset wrote.
struct InitialState {
    InitialState() { ResetGameState(); }
} gInitialState;
}  // namespace

void ResetGameState() {
    gGamePhase = kPhaseIdle;
    gGameMode = kSoloMode;
    for (Hand& h : gHands) ClearHand(h);
    for (Trick& t : gTricks) ClearTrick(t);
    gTrickNumber = 0;
    gLeader = 1;
    gSeatToPlay = 1;
    gDealer = 1;
    gBidder = 2;
    for (BidValue& b : gBids) b = kBidNotYet;
    for (auto& n : gTricksWon) n = 0;
    for (auto& s : gScores) s = 0;
    for (Seat& s : gTrickWinners) s = 0;
    gDeclarer = 0;
    gTrumpNamed = 0;
    gTrump = kTrumpNone;
    ClearDeck(gDeck);
    gTutorCard = -1;
    gTutor = 0;
    gTutorOnce = 0;
    gDemonstration = 0;
    gPlayForMe = 0;
    gTelepathy = 0;
    // Seats count from 1, so index 0 gets zeros; the own choices and the values in force start out
    // equal.
    for (int s = 0; s < 5; ++s) {
        const std::uint8_t skill = s == 0 ? 0 : 3;  // Average
        const std::uint8_t style = s == 0 ? 0 : 2;  // Average
        gOwnSkills[s] = gSkills[s] = skill;
        gOwnStyles[s] = gStyles[s] = style;
    }
}

}  // namespace pallow
