// The pump of the lobby game's messages, as far as the connection and the sign-on go: the layer's
// notices, the server's answer to the logon, its redirects and notices, ping and ghost checks,
// and the sign-on watch. Every message passes the sender table and its decoder first; what does
// not fit or comes from a sender that may not send it is counted and dropped.
#include <algorithm>

#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"
#include "lobby/wire/LobbyText.h"
#include "rules/TickClock.h"
#include "table/ShellFunctions.h"

namespace pallow {

namespace {

constexpr std::string_view kAltServerPrefix = "Alt Server: ";
constexpr std::string_view kNewServerPrefix = "New Server: ";
constexpr std::string_view kVersionPrefix = "Version: ";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

template <typename T>
const T* BodyAs(const ReceivedLobbyMessage& message) {
    return std::get_if<T>(&message.body);
}

}  // namespace

void TfrmQuenbrook::ProcessLobbyMessages() {
    PumpStop pump;
    while (lobbyGame != nullptr && !pump.stop) {
        const NSpGameReference game = lobbyGame;
        NSpMessagePtr message = net.NSpMessage_Get(game);
        if (!message) break;
        // Another player's arrival means nothing until it enters the room.
        if (message->What() == kNSpPlayerJoined) {
            net.NSpMessage_Release(game, message);
            continue;
        }
        const std::optional<ReceivedLobbyMessage> received = DecodeLobbyMessageAtClient(
            message->Bytes(), [this](NSpPlayerID player) { return IsCaptain(player); }, refusals);
        if (received) Dispatch(*received, pump);
        net.NSpMessage_Release(game, message);
    }
    WatchSignOn(pump);
    if (!pump.stop) return;
    SignOff();
    if (pump.finalCode == kNSpJoinDenied) {
        HandleJoinDenied(pump.finalText);
    } else if (!pump.finalText.empty()) {
        ShowServerMessage(pump.finalText);
    }
}

void TfrmQuenbrook::WatchSignOn(PumpStop& pump) {
    if (!logonClockRunning || pump.stop) return;
    if (async.serverTables.load(std::memory_order_acquire) != 0 &&
        async.waitingForRoom.load(std::memory_order_acquire) == 0) {
        logonClockRunning = false;
        signOnComplete = 1;
        return;
    }
    if (LobbyClockElapsed(clock.Now(), logonStartTime) > kLogonTimeLimitUnits) {
        logonClockRunning = false;
        pump.stop = true;
        pump.finalCode = 0;
        pump.finalText = std::string(kLogonTimedOutText);
    }
}

void TfrmQuenbrook::Dispatch(const ReceivedLobbyMessage& message, PumpStop& pump) {
    const auto end = [&pump, &message](std::string_view text) {
        pump.stop = true;
        pump.finalCode = message.code;
        pump.finalText = std::string(text);
    };
    switch (message.code) {
        case kNSpJoinApproved:
            approved_ = true;
            logonClockRunning = true;
            logonStartTime = clock.Now();
            // A server named by "New Server:" is kept once it has taken the logon.
            if (pendingNewServer_ && *pendingNewServer_ == connectedAddress)
                settings.StoreServerAddress(*pendingNewServer_);
            pendingNewServer_.reset();
            break;
        case kNSpJoinDenied:
            end(*BodyAs<std::string>(message));
            break;
        case kNSpPlayerLeft:
            if (*BodyAs<std::int32_t>(message) == net.NSpPlayer_GetMyID(lobbyGame))
                end(kUnexpectedDisconnectText);
            break;
        case kNSpGameTerminated:
            end(kNetworkUnavailableText);
            break;
        case kNSpError: {
            // Before its approval the game is dead after any error: staying "online" on it
            // would leave the player signed on to nothing.
            const bool fatal = ReportNetSprocketError(*BodyAs<std::int32_t>(message)) != 0;
            if (fatal || !approved_) end(kNetworkUnavailableText);
            break;
        }
        case kSignOnAcceptedMessage:
            HandleSignOnAccepted(*BodyAs<SignOnAcceptedBody>(message));
            break;
        case kDisconnectNoticeMessage:
        case kDisconnectNotice2Message:
            end(*BodyAs<std::string>(message));
            break;
        case kPingMessage:
            SendPongMessage(message.from);
            break;
        case kAlternateServerMessage:
            // Normally taken by the asynchronous handler; this one came before the game was known.
            async.alternateServer.store(1, std::memory_order_release);
            break;
        case kApplicationListMessage:
        case kIconListMessage:
            async.serverTables.store(1, std::memory_order_release);
            break;
        case kGhostCheckMessage:
            ui.AddChatText(kGhostCheckText, 0);
            SendGhostReplyMessage();
            break;
        case kNewServerAddressMessage:
            settings.StoreServerAddress(*BodyAs<std::string>(message));
            break;
        case kBackupServerListMessage:
            settings.StoreBackupServers(*BodyAs<BackupServerListBody>(message));
            break;
        case kRoomMaskMessage:
            premierRoomMask = *BodyAs<std::uint32_t>(message);
            break;
        case kAdminTextMessage:
            adminText = MacRomanToWindowsText(*BodyAs<std::string>(message));
            adminTextTime = std::max<std::uint64_t>(TickCount(), 1);
            break;
        case kShowBannerMessage:
            bannerTime = std::max<std::uint64_t>(TickCount(), 1);
            break;
        case kHideBannerMessage:
            ui.HideBanner();
            break;
        default:
            break;
    }
}

void TfrmQuenbrook::HandleJoinDenied(const std::string& reason) {
    const bool alt = StartsWith(reason, kAltServerPrefix);
    const bool moved = StartsWith(reason, kNewServerPrefix);
    if (alt || moved) {
        const std::string address = reason.substr(kAltServerPrefix.size());
        if (!IsDottedIPv4(address)) {
            ShowServerMessage(BadRedirectText(reason));
            return;
        }
        if (++redirects_ > kMaxRedirectsPerSignOn) {
            ShowServerMessage(kTooManyRedirectsText);
            return;
        }
        if (JoinLobbyServer(address)) {
            if (moved && connectedAddress == address) pendingNewServer_ = address;
            online_ = true;
            ui.SetOnline(true);
            return;
        }
    } else if (StartsWith(reason, kVersionPrefix)) {
        ShowServerMessage(ProgramTooOldText(kSupportWebAddress));
        OpenDocument(kSupportWebAddress);
        return;
    }
    ShowServerMessage(reason);
}

void TfrmQuenbrook::HandleSignOnAccepted(const SignOnAcceptedBody& body) {
    seenAddress = body.seenAddress;
    ownPlayer.rank = body.rank;
    ownPlayer.points = body.points;
    premierRoomMask = body.premierRoomMask;
    OpenLobbyWindow();
    const NSpPlayerID me = net.NSpPlayer_GetMyID(lobbyGame);
    ownPlayer.playerId = me;
    ownPlayer.name = settings.logonUserName;
    if (gamesInProgress != 0) {
        ownPlayer.busy = 1;
        if (net.NSpGroup_AddPlayer(lobbyGame, kBusyGroupId, me) != 0)
            ShowServerMessage(kSetBusyFailedText);
    } else {
        ownPlayer.busy = 0;
    }
    if (settings.acceptPages) net.NSpGroup_AddPlayer(lobbyGame, kAcceptPagesGroupId, me);
    const std::int16_t start = FindRooms();
    if (start < 0 || start >= kLobbyRoomCount) {
        ShowServerMessage(kNoStartingRoomText);
        SignOff();
        return;
    }
    if (rooms.EnterRoom(start, me) != 0) {
        ShowServerMessage(kFirstRoomFailedText);
        SignOff();
    }
}

}  // namespace pallow
