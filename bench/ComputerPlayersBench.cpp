// What the computer players cost: one shuffle (the hand's mandatory 1000 swaps), one computer
// bid and one computer card choice, on a realistic mid-hand game state.

#include <benchmark/benchmark.h>

#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/PlayChoice.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace pallow {
namespace {

// A dealt hand with partners: seat 2 declared three in Hearts, two tricks are gone and seat 1 has
// led the third, so seat 2 follows with a memory of what fell.
void SetUpMidHand() {
    ResetGameState();
    ResetRules();
    ResetCardMemory();
    SeedRandom(2024);
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    for (int seat = 1; seat <= 4; ++seat) {
        gSkills[seat] = 4;
        gStyles[seat] = 2;
    }
    gGamePhase = kPhasePlay;
    gDeclarer = 2;
    gBids[1] = kBidPass;
    gBids[2] = kBidThree;
    gBids[3] = kBidPass;
    gBids[4] = kBidPass;
    gTrump = kHearts;
    int leader = 2;
    for (gTrickNumber = 0; gTrickNumber < 2; ++gTrickNumber) {
        gLeader = static_cast<Seat>(leader);
        int seat = leader;
        for (int n = 0; n < 4; ++n, seat = NextSeat(seat)) {
            gSeatToPlay = static_cast<Seat>(seat);
            PlayTactic tactic = 0;
            const int slot = ChoosePlay(seat, tactic);
            gTricks[gTrickNumber][seat] = gHands[seat][slot];
            gHands[seat][slot] = kNoCard;
        }
        const int winner = TrickWinner(gTricks[gTrickNumber], leader);
        RememberTrick(gTricks[gTrickNumber], leader);
        ++gTricksWon[winner];
        leader = winner;
    }
    // The third trick: its leader plays, and the next seat is to choose.
    gLeader = static_cast<Seat>(leader);
    gSeatToPlay = static_cast<Seat>(leader);
    PlayTactic tactic = 0;
    const int slot = ChoosePlay(leader, tactic);
    gTricks[gTrickNumber][leader] = gHands[leader][slot];
    gHands[leader][slot] = kNoCard;
    gSeatToPlay = NextSeat(leader);
}

void BM_ShuffleDeck(benchmark::State& state) {
    SeedRandom(1);
    Deck deck;
    for (auto _ : state) {
        ShuffleDeck(deck);
        benchmark::DoNotOptimize(deck);
    }
}
BENCHMARK(BM_ShuffleDeck);

void BM_ComputerBid(benchmark::State& state) {
    ResetGameState();
    ResetRules();
    ResetCardMemory();
    SeedRandom(7);
    ShuffleDeck(gDeck);
    DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
    gGamePhase = kPhaseBidding;
    // Seat 1 deals, so seat 2 is first to bid.
    for (auto _ : state) benchmark::DoNotOptimize(ComputerBidSeat2());
}
BENCHMARK(BM_ComputerBid);

void BM_ComputerCardChoice(benchmark::State& state) {
    SetUpMidHand();
    const int seat = gSeatToPlay;
    for (auto _ : state) benchmark::DoNotOptimize(ComputerPlay(seat));
}
BENCHMARK(BM_ComputerCardChoice);

}  // namespace
}  // namespace pallow
