#pragma once
// A scored hand of a network game as one JSON line in pallow-sim's trace form, with every seat
// and team numbered as on the host's table (its rows 0..3 are seats 1..4), so that the lines of
// every machine of the game compare byte for byte.

#include <string>

#include "engine/HandEngine.h"

namespace pallow::peer {

// The host's seat of a seat of this machine, and back.
int HostSeatOf(int localSeat);
int LocalSeatOf(int hostSeat);

// The hand just scored (the engine at its score tally step).
std::string HandTraceLine(const HandEngine& engine, long gameNumber, long handNumber);

}  // namespace pallow::peer
