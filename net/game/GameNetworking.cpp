#include "net/game/GameNetworking.h"

#include "common/TextCodec.h"
#include "engine/GameResultReport.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "net/game/NetTexts.h"
#include "rules/GameState.h"

namespace pallow {

TfrmGameNetworking* frmGameNetworking = nullptr;

bool TfrmGameNetworking::HandlePlayerReadyMessage(NSpPlayerID id) {
    const int row = FindNetPlayerById(id);
    if (row == -1) return false;
    const bool wasReady = GetNetPlayerReady(row) != 0;
    SetNetPlayerReady(row, 1);
    bool allReady = gNetPlayerCount == kMaxNetPlayers;
    for (int r = 0; allReady && r < kMaxNetPlayers; ++r) allReady = GetNetPlayerReady(r) != 0;

    // Before the deal (255, the game over, reads as below it); a second ready from a ready human
    // says nothing new.
    if (SignedGamePhase() < kPhaseDeal && (!wasReady || GetNetPlayerSkill(row) != 0)) {
        std::string text;
        if (allReady) {
            if (gGamePhase == kPhaseNetPreGame)
                gDealer = static_cast<Seat>(NetPlayerIndexToSeat(FindNetPlayerById(kNSpHostID)));
            const Seat first = NextSeat(gDealer);
            text = first == 1
                       ? std::string(net_texts::kDealingYourBid)
                       : NameText(net_texts::kDealingBidsFirst,
                                  Windows1252ToUtf8(GetNetPlayerName(SeatToNetPlayerIndex(first))));
        } else if (row == gLocalNetPlayer) {
            text = gNetPlayerCount < kMaxNetPlayers ? net_texts::kWaitJoin : net_texts::kWaitReady;
        } else {
            const std::string_view format =
                GetNetPlayerReady(gLocalNetPlayer) == 0 ? net_texts::kReadyClick
                : gNetPlayerCount < kMaxNetPlayers      ? net_texts::kReadyWaitJoin
                                                        : net_texts::kReadyWaitReady;
            text = NameText(format, Windows1252ToUtf8(GetNetPlayerName(row)));
        }
        netCommon_.ShowStatusText(text);
    }
    if (allReady && IsNetworkHost() && gGamePhase == kPhaseNetPreGame && gNetViaLobby != 0)
        lobby_.SendTableStartReportMessage(MakeGameResultReport());
    return allReady;
}

void TfrmGameNetworking::HandleRatingPointsMessage(NSpPlayerID sender, std::int32_t rating) {
    const int row = FindNetPlayerById(sender);
    if (row != -1) SetNetPlayerRating(row, rating);
}

}  // namespace pallow
