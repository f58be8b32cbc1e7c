// The client's own hosted game as the room sees it, the launch of network games from the lobby,
// their end, and the table reports to the server.
#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"

namespace pallow {

namespace {

constexpr int kSeatHuman = 0;
constexpr int kSeatComputer = 2;

}  // namespace

// Resets the record but carries the application's code and name over, since they belong to the
// client's program and not to one hosted game.
void TfrmQuenbrook::ClearHostedGameRecord() {
    const ApplicationCode code = ownHostedGame.applicationCode;
    const std::string name = ownHostedGame.applicationName;
    ownHostedGame = HostedGameRecord{};
    ownHostedGame.applicationCode = code;
    ownHostedGame.applicationName = name;
}

void TfrmQuenbrook::EnableGameLaunch() {
    gameLaunchAllowed = 1;
    ui.SetGameLaunchEnabled(true);
    RefreshRoomList();
}

void TfrmQuenbrook::DisableGameLaunch() {
    gameLaunchAllowed = 0;
    ui.SetGameLaunchEnabled(false);
    RefreshRoomList();
}

// Like the seat changes below, this works only while a game is hosted. It updates the record
// first, then sends it to the whole room and refreshes the client's own row from the same record.
void TfrmQuenbrook::SetGameJoinable(bool joinable) {
    if (hostedGame == nullptr) return;
    ownHostedGame.joinable = joinable ? 1 : 0;
    SendHostedGameMessage(0);
    UpdateGameRow(ownHostedGame, true);
}

void TfrmQuenbrook::AddSeatPlayer(int kind) {
    if (hostedGame == nullptr || (kind != kSeatHuman && kind != kSeatComputer)) return;
    std::int16_t& count = kind == kSeatHuman ? ownHostedGame.humans : ownHostedGame.computers;
    // The limit holds for humans and computers separately. At the limit the count stays, but the
    // record is still sent and the row refreshed.
    if (count < static_cast<std::int16_t>(kMaxSeatCount)) ++count;
    SendHostedGameMessage(0);
    UpdateGameRow(ownHostedGame, true);
}

void TfrmQuenbrook::RemoveSeatPlayer(int kind) {
    if (hostedGame == nullptr || (kind != kSeatHuman && kind != kSeatComputer)) return;
    std::int16_t& count = kind == kSeatHuman ? ownHostedGame.humans : ownHostedGame.computers;
    if (count > 0) --count;
    SendHostedGameMessage(0);
    UpdateGameRow(ownHostedGame, true);
}

// A recipient of 0 stands for the whole current room; any other value is addressed directly.
// Nothing is sent outside a lobby game or a room.
void TfrmQuenbrook::SendHostedGameMessage(NSpPlayerID recipient) {
    if (lobbyGame == nullptr || rooms.CurrentIndex() < 0) return;
    SendNetMessage(
        lobbyGame,
        BuildHostedGameMessage(recipient == 0 ? rooms.CurrentRoomId() : recipient, ownHostedGame));
}

void TfrmQuenbrook::SendHostedGameGoneMessage() {
    if (lobbyGame == nullptr || rooms.CurrentIndex() < 0) return;
    SendNetMessage(lobbyGame, BuildHostedGameGoneMessage(rooms.CurrentRoomId()));
    RemoveGameRow(ownHostedGame.hostId);
}

// Takes the reference itself, so the caller's variable is null afterwards whatever the disposal
// returned. A null game returns 0 and does not count as an ended game.
int TfrmQuenbrook::EndLobbyGame(NSpGameReference& game) {
    if (game == nullptr) return 0;
    const OSStatus result = net.NSpGame_Dispose(game, kNSpGameFlag_ForceTerminateGame);
    // The network game forgets the game either way: kept busy with its game still announced,
    // the client would never end it.
    game = nullptr;
    GameEnded();
    return result;
}

// Undoes the state of a running game: the count, the busy mark, the announcement and the host id.
// With no game in progress it does nothing, so a second call for the same end is harmless.
void TfrmQuenbrook::GameEnded() {
    if (gamesInProgress == 0) return;
    --gamesInProgress;
    ownPlayer.busy = 0;
    // A failure here is only reported; the hosted game must still be withdrawn below.
    if (lobbyGame != nullptr &&
        net.NSpGroup_RemovePlayer(lobbyGame, kBusyGroupId, ownPlayer.playerId) != 0) {
        ShowServerMessage(kSetNotBusyFailedText);
    }
    if (hostedGame != nullptr) {
        SendHostedGameGoneMessage();
        hostedGame = nullptr;
    }
    gameHostId = 0;
}

void TfrmQuenbrook::UpdateGameRow(const HostedGameRecord& record, bool) {
    LobbyGameRow row;
    row.record = record;
    if (!GetApplicationName(record.applicationCode, row.applicationName))
        row.applicationName = record.applicationName;
    // The icon is the application's position in the list, not its icon id, because SetIconImage
    // files pictures by position. An unknown application gets -1.
    row.icon = static_cast<int>(FindApplication(record.applicationCode).value_or(-1));
    row.seats = SeatMarks(record.humans, record.computers);
    lists.UpdateGameRow(row);
    ui.ListsChanged(kGameListPart);
}

void TfrmQuenbrook::RemoveGameRow(NSpPlayerID hostId) {
    // The list is announced as changed only when a row really went.
    if (lists.RemoveGameRow(hostId)) ui.ListsChanged(kGameListPart);
}

std::optional<std::size_t> TfrmQuenbrook::FindApplication(const ApplicationCode& code) const {
    return applications.Find(code);
}

bool TfrmQuenbrook::GetApplicationName(const ApplicationCode& code, std::string& name) const {
    const std::optional<std::size_t> i = FindApplication(code);
    // The names have a count of their own, so a position found among the applications may still
    // lie beyond them; the caller then falls back on the name in the record.
    if (!i || *i >= gameNames.count) return false;
    name = gameNames.names[*i];
    return true;
}

int TfrmQuenbrook::SendTableStartReportMessage(const GameResultReport& report) {
    return SendNetMessage(lobbyGame, BuildTableStartReportMessage(report));
}

int TfrmQuenbrook::SendTableResultReportMessage(const GameResultReport& report,
                                                std::span<const std::uint8_t> extra) {
    // Offline, nothing is sent and the caller gets 1, a non-zero result.
    if (!online_) return 1;
    return SendNetMessage(lobbyGame, BuildTableResultReportMessage(report, extra));
}

}  // namespace pallow
