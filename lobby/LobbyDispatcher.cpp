// The pump of the lobby game's messages: the layer's notices, the server's answer to the logon,
// its redirects, tables and notices, ping and ghost checks, ranks and points, the games announced
// in the room, the new-password request, and the sign-on watch. Every message passes the sender
// table and its decoder first; what does not fit or comes from a sender that may not send it is
// counted and dropped. Received texts are shown as text, never read as a format.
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
            message->Bytes(),
            [this](NSpPlayerID player) { return IsPlayerInGroup(player, kCaptainsGroupId); },
            refusals);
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
        case kNSpPlayerLeft: {
            const NSpPlayerID player = *BodyAs<std::int32_t>(message);
            if (player == MyId()) {
                end(kUnexpectedDisconnectText);
            } else {
                RemovePlayer(player, true);
            }
            break;
        }
        case kNSpGameTerminated:
            end(kNetworkUnavailableText);
            break;
        case kNSpError: {
            // Before its approval the game is dead after any error: staying "online" on it
            // would leave the player signed on to nothing.
            const OSStatus code = *BodyAs<std::int32_t>(message);
            const bool fatal = ReportNetSprocketError(code) != 0;
            if (fatal || !approved_) {
                end(kNetworkUnavailableText);
            } else if (code == kNSpAddPlayerFailedErr && roomChangeFrom_) {
                // The server refused the new room: back into the old one.
                ReturnToOldRoom();
            }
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
            // Normally marked by the asynchronous handler already.
            async.serverTables.store(1, std::memory_order_release);
            HandleApplicationList(*BodyAs<ApplicationListBody>(message));
            break;
        case kIconListMessage:
            async.serverTables.store(1, std::memory_order_release);
            HandleIconList(*BodyAs<IconListBody>(message));
            break;
        case kIconDataMessage:
            StoreIcon(*BodyAs<IconDataBody>(message));
            break;
        case kBannerInfoMessage:
            HandleBannerInfo(*BodyAs<BannerInfoBody>(message));
            break;
        case kBannerDataMessage:
            StoreBanner(*BodyAs<BannerDataBody>(message));
            break;
        case kGameNameListMessage:
            HandleGameNameList(*BodyAs<GameNameListBody>(message));
            break;
        case kRoomChatMessage:
        case kPrivateChatMessage:
            HandleChatMessage(message.code, message.from, *BodyAs<std::string>(message));
            break;
        case kPageMessage:
            HandlePage(message.from);
            break;
        case kHostedGameMessage:
            // The sender table let only the host the record names through; it must be in the room.
            if (rooms.CurrentIndex() >= 0 && IsPlayerInGroup(message.from, rooms.CurrentRoomId()))
                UpdateGameRow(*BodyAs<HostedGameRecord>(message), false);
            break;
        case kHostedGameGoneMessage:
            RemoveGameRow(message.from);
            break;
        case kPlayerPointsMessage:
            HandlePlayerPoints(message.from, *BodyAs<std::uint32_t>(message));
            break;
        case kPlayerRankMessage:
            HandlePlayerRank(message.from, *BodyAs<PlayerRankBody>(message));
            break;
        case kChooseNewPasswordMessage:
            HandleChooseNewPassword();
            break;
        case kBroadcastMessage:
            AddChatText(BroadcastText(MacRomanToWindowsText(*BodyAs<std::string>(message))), false);
            PlayLobbySound(kLobbySoundChat);
            break;
        case kGhostCheckMessage:
            AddChatText(kGhostCheckText, false);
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
        return;
    }
    ui.ListsChanged(kRoomListPart);
    // Signed on again while hosting: the room hears of the game once more.
    if (hostedGame != nullptr) {
        ownHostedGame.hostId = me;
        SendHostedGameMessage(0);
    }
}

void TfrmQuenbrook::HandleApplicationList(const ApplicationListBody& body) {
    applications.count = std::min<std::uint32_t>(body.count, kMaxLobbyListCount);
    applications.codes = body.codes;
    for (std::size_t i = 0; i < applications.count; ++i) {
        if (applications.codes[i] == applicationCode)
            gamePort = ApplicationGamePort(settings.serverPort, i);
    }
}

void TfrmQuenbrook::HandleGameNameList(const GameNameListBody& body) { gameNames.Fill(body); }

void TfrmQuenbrook::HandlePlayerPoints(NSpPlayerID from, std::uint32_t points) {
    // Only the server sends points, so they are about this client.
    if (from == kLobbyServerId) {
        ownPlayer.points = static_cast<std::int32_t>(points);
        from = MyId();
    }
    if (LobbyPlayerRow* row = lists.FindPlayerRow(from)) {
        row->points = static_cast<std::int32_t>(points);
        ui.ListsChanged(kPlayerListPart);
    }
}

void TfrmQuenbrook::HandlePlayerRank(NSpPlayerID from, const PlayerRankBody& rank) {
    const NSpPlayerID me = MyId();
    if (from == me) return;
    if (from == kLobbyServerId) {
        // The server tells the client its own rank.
        from = me;
        ownPlayer.rank = rank.rank;
        ownPlayer.points = rank.points;
    }
    if (LobbyPlayerRow* row = lists.FindPlayerRow(from)) {
        row->rank = rank.rank;
        row->points = rank.points;
        row->rankKnown = 1;
        ui.ListsChanged(kPlayerListPart);
        if (from == me) SendPlayerRankMessage(rooms.CurrentRoomId());
    } else if (from != me) {
        pendingRanks.Push(from, rank);
    }
}

void TfrmQuenbrook::HandleChooseNewPassword() {
    if (newPasswordOpen_) {
        ++droppedPasswordRequests;
        return;
    }
    newPasswordOpen_ = true;
    ui.OpenNewPasswordDialog();
}

bool TfrmQuenbrook::ChooseNewPassword(std::string_view password) {
    if (password.empty()) {
        ShowServerMessage(kEmptyNewPasswordText);
        return false;
    }
    if (password == settings.logonPassword) {
        ShowServerMessage(kSameNewPasswordText);
        return false;
    }
    if (password.size() > kMaxLogonTextLength) {
        ShowServerMessage(kLongNewPasswordText);
        return false;
    }
    newPasswordOpen_ = false;
    // Kept only once the server has it: a password that never went out would lock the player
    // out at the next sign-on.
    if (SendNewPasswordMessage(password) == 0) {
        settings.SetLogonPassword(password);
        settings.SaveLogon(2);
    }
    return true;
}

void TfrmQuenbrook::NewPasswordLater() { newPasswordOpen_ = false; }

OSStatus TfrmQuenbrook::SendNewPasswordMessage(std::string_view password) {
    if (lobbyGame == nullptr) return 1;
    std::string text = WindowsToMacRomanText(password);
    LobbyMessageBytes message = BuildNewPasswordMessage(text);
    WipeText(text);
    const OSStatus result = SendNetMessage(lobbyGame, message);
    std::fill(message.begin(), message.end(), std::uint8_t{0});
    return result;
}

}  // namespace pallow
