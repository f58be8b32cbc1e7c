#pragma once
// The game in progress: plain globals that every part of the program reads. The hand engine and
// the network game write them; how each value changes belongs to the code that changes it.

#include <cstdint>

#include "rules/Cards.h"

namespace pallow {

enum GamePhase : std::uint8_t {
    kPhaseIdle = 0,
    kPhaseNetPreGame = 5,
    kPhaseNetBetweenHands = 10,
    kPhaseDeal = 13,
    kPhaseBidding = 20,
    kPhaseTrump = 23,
    kPhaseNetWaitPlay = 29,
    kPhasePlay = 30,
    kPhaseGameOver = 255,
};

// Four-character codes, as the bytes of the name stand in memory (little-endian).
constexpr std::uint32_t kSoloMode = 0x6f6c6f73;     // 'solo'
constexpr std::uint32_t kNetworkMode = 0x6774656e;  // 'netg'

constexpr std::uint8_t kTrumpNone = 255;
constexpr int kTrickRecords = 7;

extern std::uint8_t gGamePhase;
extern std::uint32_t gGameMode;
extern Hand gHands[5];
extern Trick gTricks[kTrickRecords];
extern std::int16_t gTrickNumber;
extern Seat gLeader;
extern Seat gSeatToPlay;
extern Seat gDealer;
extern Seat gBidder;
extern BidValue gBids[5];
extern std::int16_t gTricksWon[5];
extern std::int16_t gScores[5];  // partners: [0] seats 1/3, [1] seats 2/4; otherwise [1..4] by seat
extern Seat gTrickWinners[6];
extern Seat gDeclarer;
extern std::uint8_t gTrumpNamed;
extern std::uint8_t gTrump;
extern Deck gDeck;
extern std::int16_t gTutorCard;

// Mode flags of the solo game (1 = on).
extern std::uint8_t gTutor;
extern std::uint8_t gTutorOnce;
extern std::uint8_t gDemonstration;
extern std::uint8_t gPlayForMe;
extern std::uint8_t gTelepathy;

// Computer skill (1 Stupid .. 4 Expert) and style (1 Conservative .. 3 Aggressive) per seat: the
// player's own choice and the values in force (the host's in a network game).
extern std::uint8_t gOwnSkills[5];
extern std::uint8_t gOwnStyles[5];
extern std::uint8_t gSkills[5];
extern std::uint8_t gStyles[5];

// The phase compared as a signed byte: game over (255) reads as -1, below every other phase.
int SignedGamePhase();

// Puts every game-state global back to its start-up value (tests call this).
void ResetGameState();

}  // namespace pallow
