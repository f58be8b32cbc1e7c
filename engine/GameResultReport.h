#pragma once
// The result of a lobby game as the host reports it, made from the network player table and the
// scores (the record and its wire form are the lobby's, in lobby/wire/LobbyRecords.h).

#include "lobby/wire/LobbyRecords.h"

namespace pallow {

// Count 4 and one entry per seat 1..4 from the network player table: the seat's player name (cut to
// 31 characters), the human flag (computer skill 0) and a score of 0.
GameResultReport MakeGameResultReport();

// Fills the entries' scores at the end of a game from gScores: with partners, entry 0 (seat 1's
// team) and entry 1 (the other team), the winner's raised to at least one above the loser's;
// individually each seat's total, the winner's raised to at least one above the best other total.
void FillGameResultScores(GameResultReport& report, bool partners, bool won, int winner);

}  // namespace pallow
