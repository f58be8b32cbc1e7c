// The lobby's chat as the client lives it: the chat line's commands, text messages with the room
// chat's flood rule, finding players by name, muting, paging, and the room and private lines that
// arrive. A room line goes out with its own copy back to the sender, which shows it when it comes
// back, exactly once, as every other player in the room sees it.
#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"
#include "lobby/wire/LobbyText.h"
#include "net/wire/WireText.h"

namespace pallow {

void TfrmQuenbrook::HandleChatLine(std::string_view line) {
    const ChatCommand command = ParseChatLine(line);
    const std::string& me = settings.logonUserName;
    std::size_t length = 0;
    switch (command.kind) {
        case ChatCommandKind::AdminText:
            SendTextMessage(command.argument, kAdminTextMessage, kHostOnlyId);
            AddChatText(AdminSendText(command.argument), false);
            break;
        case ChatCommandKind::ModeratorText:
            SendTextMessage(command.argument, kModeratorTextMessage, kHostOnlyId);
            AddChatText(ModeratorSendText(command.argument), false);
            break;
        case ChatCommandKind::Tell: {
            const NSpPlayerID player = FindPlayerByName(command.argument, length, true);
            if (player == 0) break;
            const std::string text = "*" + me + "* " + command.argument.substr(length);
            SendTextMessage(text, kPrivateChatMessage, player);
            AddChatText(text, false);
            break;
        }
        case ChatCommandKind::Mute:
        case ChatCommandKind::Unmute: {
            const NSpPlayerID player = FindPlayerByName(command.argument, length, false);
            if (player == 0) break;
            const bool mute = command.kind == ChatCommandKind::Mute;
            if (!SetMuted(player, mute)) {
                AddChatText(kMuteListFullText, false);
            } else {
                AddChatText(mute ? kNowMutedText : kNoLongerMutedText, false);
            }
            break;
        }
        case ChatCommandKind::Page: {
            const NSpPlayerID player = FindPlayerByName(command.argument, length, false);
            if (player == 0) break;
            if (IsPlayerInGroup(player, kAcceptPagesGroupId)) {
                SendPageMessage(player);
                PlayLobbySound(kLobbySoundPage);
            } else {
                PlayLobbySound(kLobbySoundNotice);
                AddChatText(kNotAcceptingPagesText, false);
            }
            break;
        }
        case ChatCommandKind::Unrecognized:
            AddChatText(kUnrecognizedCommandText, false);
            break;
        case ChatCommandKind::Forgotten:
            AddChatText(kForgotSomethingText, false);
            break;
        case ChatCommandKind::RoomChat: {
            const std::int16_t room = rooms.CurrentIndex();
            if (lobbyGame != nullptr && room >= 0 && rooms.PlayerCount(room) > 1) {
                // Shown when it comes back.
                SendTextMessage("<" + me + "> " + command.argument, kRoomChatMessage, 0);
            } else {
                AddChatText(kNobodyListeningText, false);
            }
            break;
        }
    }
}

OSStatus TfrmQuenbrook::SendTextMessage(std::string_view text, std::int32_t code,
                                        NSpPlayerID destination) {
    if (lobbyGame == nullptr || rooms.CurrentIndex() < 0) return 1;
    NSpFlags flags = kRegisteredSendFlag;
    if (code == kRoomChatMessage) {
        if (IsFlooding()) {
            AddChatText(FloodNoticeText(), false);
            return 1;
        }
        destination = rooms.CurrentRoomId();
        // The layer gives no copy of a group send to its sender unless asked.
        flags |= kNSpSendFlag_SelfSend;
    }
    std::string macText(text);
    WindowsToMacRomanFiltered(macText);
    return SendNetMessage(lobbyGame, BuildLobbyTextMessage(code, destination, macText), flags);
}

bool TfrmQuenbrook::IsFlooding() { return flood.IsFlooding(clock.Now()); }

NSpPlayerID TfrmQuenbrook::FindPlayerByName(std::string_view argument, std::size_t& length,
                                            bool withBlank) {
    length = 0;
    NSpPlayerEnumerationPtr enumeration;
    if (lobbyGame == nullptr || net.NSpPlayer_GetEnumeration(lobbyGame, enumeration) != 0 ||
        !enumeration) {
        AddChatText(kCannotEnumeratePlayersText, false);
        return 0;
    }
    std::vector<ChatPlayer> players;
    players.reserve(enumeration->playerInfo.size());
    for (const NSpPlayerInfo& info : enumeration->playerInfo)
        players.push_back({info.id, LobbyPlayerName(info)});
    net.NSpPlayer_ReleaseEnumeration(lobbyGame, enumeration);
    const std::optional<ChatNameMatch> match = MatchPlayerName(players, argument, withBlank);
    if (!match) {
        AddChatText(kPlayerNotFoundText, false);
        return 0;
    }
    length = match->length;
    return match->id;
}

void TfrmQuenbrook::SendPageMessage(NSpPlayerID player) {
    if (lobbyGame != nullptr) SendNetMessage(lobbyGame, BuildPageMessage(player));
}

std::optional<std::string> TfrmQuenbrook::PlayerNameOf(NSpPlayerID player) {
    NSpPlayerInfoPtr info;
    if (lobbyGame == nullptr || net.NSpPlayer_GetInfo(lobbyGame, player, info) != 0 || !info)
        return std::nullopt;
    std::string name = LobbyPlayerName(*info);
    net.NSpPlayer_ReleaseInfo(lobbyGame, info);
    return name;
}

void TfrmQuenbrook::HandlePage(NSpPlayerID sender) {
    if (IsMuted(sender)) return;
    const std::optional<std::string> name = PlayerNameOf(sender);
    if (!name) return;
    AddChatText(PagedYouText(*name), false);
    PlayLobbySound(kLobbySoundPage);
}

void TfrmQuenbrook::HandleChatMessage(std::int32_t code, NSpPlayerID from,
                                      const std::string& macText) {
    if (IsMuted(from)) return;
    NSpPlayerInfoPtr info;
    if (net.NSpPlayer_GetInfo(lobbyGame, from, info) != 0 || !info) return;
    const std::string macName = LobbyPlayerMacName(*info);
    net.NSpPlayer_ReleaseInfo(lobbyGame, info);
    const bool privateLine = code == kPrivateChatMessage;
    AddChatText(ReceivedChatLine(macText, macName, privateLine), false);
    PlayLobbySound(privateLine ? kLobbySoundPrivateChat : kLobbySoundChat);
}

}  // namespace pallow
