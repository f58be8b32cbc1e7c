// Asking for a player's profile and waiting for it without blocking: the request names the player
// before it goes, the idle step gives up after its wait (a reply after that is ignored), and the
// profile window's moderation goes to the server with the player's name as it is, unfiltered.
#include "lobby/ProfileForm.h"
#include "lobby/Quenbrook.h"
#include "lobby/wire/LobbyText.h"

namespace pallow {

void TfrmQuenbrook::RequestProfile(std::span<const NSpPlayerID> selected) {
    if (selected.size() != 1) {
        ShowServerMessage(kNoPlayerSelectedText);
        return;
    }
    if (selected[0] <= kLobbyServerId) {
        ShowServerMessage(kBioRequestIdErrorText);
        return;
    }
    if (lobbyGame == nullptr) return;
    SendProfileRequestMessage(selected[0]);
    profileWaiting = true;
    profileRequestTime = clock.Now();
}

void TfrmQuenbrook::WatchProfileRequest() {
    if (!profileWaiting) return;
    if (async.profile.Arrived()) {
        profileWaiting = false;
    } else if (LobbyClockElapsed(clock.Now(), profileRequestTime) > kProfileWaitUnits) {
        profileWaiting = false;
        if (async.profile.Expire()) ShowServerMessage(kNoProfileReplyText);
    }
}

OSStatus TfrmQuenbrook::SendModerationMessage(std::string_view targetName, int action) {
    const std::int32_t code = ModerationCode(action);
    if (code == 0 || lobbyGame == nullptr || rooms.CurrentIndex() < 0) return 1;
    // Not through the profanity filter, which could make it name another player.
    return SendNetMessage(
        lobbyGame, BuildLobbyTextMessage(code, kHostOnlyId, WindowsToMacRomanText(targetName)));
}

}  // namespace pallow
