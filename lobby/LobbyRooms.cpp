// The lobby's rooms as the client lives in them: the starting room, changing rooms (and going back
// when the new one is refused), the room chooser's items, the player list built from the room's
// group and kept up by the group events the asynchronous handler queued, the ranks that came
// before their players, and the chat memo's join and leave notices.
#include <algorithm>

#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"
#include "lobby/wire/LobbyText.h"

namespace pallow {

namespace {

// A room of more than this many players shows no join or leave notices.
constexpr int kCrowdedRoomPlayers = 25;

}  // namespace

NSpPlayerID TfrmQuenbrook::MyId() {
    return lobbyGame == nullptr ? 0 : net.NSpPlayer_GetMyID(lobbyGame);
}

// --- The rooms -----------------------------------------------------------------------------------

std::int16_t TfrmQuenbrook::FindRooms() {
    // Must come before the search: without a game PlayerCount gives -1, which would pass as a room
    // with space.
    rooms.SetGame(lobbyGame);
    NSpGroupEnumerationPtr groups;
    if (net.NSpGroup_GetEnumeration(lobbyGame, groups) != 0 || !groups) return -1;
    std::int16_t start = -1;
    if (groups->groups.size() >= kLobbyRoomCount) {
        // Room i is the i-th group enumerated. This loop is separate because the search below
        // stops at the first suitable room, and all eight ids are needed later.
        for (int i = 0; i < kLobbyRoomCount; ++i)
            rooms.SetRoomId(i, groups->groups[static_cast<std::size_t>(i)].id);
        for (int i = 0; i < kLobbyRoomCount && start < 0; ++i) {
            // The server would refuse a guest a members' room, and the sign-on would end there.
            const bool premier = (premierRoomMask >> i & 1u) != 0;
            if (premier && !IsMember()) continue;
            if (rooms.PlayerCount(i) < kFullRoomPlayers) start = static_cast<std::int16_t>(i);
        }
    }
    net.NSpGroup_ReleaseEnumeration(lobbyGame, groups);
    return start;
}

int TfrmQuenbrook::ChangeRoom(int index) {
    ClearLists();
    // Read before EnterRoom, which resets the current index as it leaves.
    const std::int16_t old = rooms.CurrentIndex();
    const int result = rooms.EnterRoom(index, MyId());
    // Zero means only that the request is under way. The client's own added-to-group event
    // confirms it in HandlePlayerAddedToGroup; until then roomChangeFrom_ holds the way back and
    // the chooser stays locked.
    if (result == 0) {
        roomChangeFrom_ = old;
        EnableRoomList(false);
        ListRoomMembers();
    } else {
        // The old room was left already: the client goes back rather than stay in none.
        roomChangeFrom_ = old;
        ReturnToOldRoom();
    }
    return result;
}

void TfrmQuenbrook::ReturnToOldRoom() {
    const std::int16_t old = roomChangeFrom_.value_or(-1);
    // Forgotten before the attempt, so a further call finds no old room and just reopens the
    // chooser instead of trying again.
    roomChangeFrom_.reset();
    // With no current room, EnterRoom does not first try to leave the one that was refused.
    rooms.SetCurrentIndex(-1);
    ClearLists();
    if (old >= 0 && rooms.EnterRoom(old, MyId()) == 0) {
        ListRoomMembers();
        EnableRoomList(false);
    } else {
        EnableRoomList(true);
    }
    RefreshRoomList();
}

void TfrmQuenbrook::RoomListChange(int index) {
    if (index < 0 || index >= kLobbyRoomCount || index == rooms.CurrentIndex()) return;
    // The chooser goes back to the current room; a change moves it on its own entry.
    RefreshRoomList();
    if ((premierRoomMask >> index & 1u) != 0 && !IsMember()) {
        ShowServerMessage(kPremierRoomText);
    } else if (rooms.PlayerCount(index) < kFullRoomPlayers) {
        ChangeRoom(index);
    } else {
        ShowServerMessage(kFullRoomText);
    }
}

void TfrmQuenbrook::RefreshRoomList() {
    if (rooms.Game() == nullptr) return;
    // The same two conditions as in EnableRoomList, so a refresh during a pending entry does not
    // unlock the chooser.
    roomListEnabled = gameLaunchAllowed != 0 && !roomEntryPending_;
    for (int i = 0; i < kLobbyRoomCount; ++i) {
        LobbyRoomFacts facts;
        facts.count = rooms.PlayerCount(i);
        facts.premier = (premierRoomMask >> i & 1u) != 0;
        facts.member = IsMember();
        facts.current = i == rooms.CurrentIndex();
        facts.gameLaunchAllowed = gameLaunchAllowed != 0;
        roomItems[static_cast<std::size_t>(i)] =
            RoomItemFor(roomNames[static_cast<std::size_t>(i)], facts);
    }
    ui.ListsChanged(kRoomListPart);
}

void TfrmQuenbrook::EnableRoomList(bool enabled) {
    // Kept apart from roomListEnabled: if the entry ends while launching is not allowed, the
    // chooser stays locked, and a later RefreshRoomList can unlock it.
    roomEntryPending_ = !enabled;
    roomListEnabled = enabled && gameLaunchAllowed != 0;
    ui.ListsChanged(kRoomListPart);
}

// --- Group events --------------------------------------------------------------------------------

void TfrmQuenbrook::DrainGroupEvents() {
    if (async.groupEvents.TakeResync()) {
        // Events were lost: what waits is covered by listing the room from its group.
        async.groupEvents.Clear();
        // ListPlayer skips players who already have a row, so without this the departed would stay
        // and old busy marks would survive.
        ClearPlayerList();
        ListRoomMembers();
        // The games of players who left meanwhile go with them.
        std::vector<NSpPlayerID> gone;
        // Hosts are gathered first because RemoveGameRow changes the vector this loop walks. The
        // client's own game is kept whether or not its player row could be listed.
        for (const LobbyGameRow& row : lists.Games()) {
            if (row.record.hostId != ownHostedGame.hostId &&
                lists.FindPlayerRow(row.record.hostId) == nullptr)
                gone.push_back(row.record.hostId);
        }
        for (NSpPlayerID host : gone) RemoveGameRow(host);
        RefreshRoomList();
    }
    while (const std::optional<GroupEvent> event = async.groupEvents.Pop()) {
        if (event->what == kNSpPlayerAddedToGroup) {
            HandlePlayerAddedToGroup(event->group, event->player);
        } else if (event->what == kNSpPlayerRemovedFromGroup) {
            HandlePlayerRemovedFromGroup(event->group, event->player);
        }
    }
}

void TfrmQuenbrook::HandlePlayerAddedToGroup(NSpGroupID group, NSpPlayerID player) {
    // Busy is itself a group, so joining it marks a player instead of listing one. Without a row
    // nothing changes here; ListPlayer reads the group when it makes the row.
    if (group == kBusyGroupId) {
        SetPlayerBusy(player, true);
        return;
    }
    // Drops events of other rooms, including late ones from a room the client has left.
    if (rooms.CurrentIndex() < 0 || group != rooms.CurrentRoomId()) return;
    const bool isMe = player == MyId();
    // Does nothing if ListRoomMembers has already listed this player, as it may when the event
    // arrives after the listing.
    ListPlayer(player, isMe);
    PlayLobbySound(kLobbySoundEntered);
    if (isMe) {
        roomChangeFrom_.reset();
        // On its own entry the client addresses the whole room; when someone else arrives, only
        // that player, so the others are not sent the same rank again.
        SendPlayerRankMessage(group);
        EnableRoomList(true);
    } else {
        SendPlayerRankMessage(player);
        if (hostedGame != nullptr && !ownHostedGame.gameName.empty()) SendHostedGameMessage(player);
        NSpPlayerInfoPtr info;
        if (net.NSpPlayer_GetInfo(lobbyGame, player, info) == 0 && info) {
            // A copy, since the info is released before the notice is written.
            const std::string name = LobbyPlayerName(*info);
            net.NSpPlayer_ReleaseInfo(lobbyGame, info);
            AddChatText(EnteredRoomText(name), true);
        }
    }
    RefreshRoomList();
}

void TfrmQuenbrook::HandlePlayerRemovedFromGroup(NSpGroupID group, NSpPlayerID player) {
    if (group == kBusyGroupId) {
        SetPlayerBusy(player, false);
        return;
    }
    if (rooms.CurrentIndex() < 0 || group != rooms.CurrentRoomId()) return;
    // Leaving by choice does not normally get this far, because LeaveRoom has already reset the
    // current index. Here the lists and the current room stay as they are.
    if (player == MyId()) {
        AddChatText(kNeverShouldHappenText, false);
    } else {
        RemovePlayer(player, false);
    }
    RefreshRoomList();
}

// --- The player list -----------------------------------------------------------------------------

void TfrmQuenbrook::ListPlayer(NSpPlayerID player, bool isMe) {
    // Keeps one row per player, as both the room listing and the added event come through here.
    if (lists.FindPlayerRow(player) != nullptr) return;
    const std::optional<ApplicationCode> application = GetPlayerApplication(player);
    // A player in none of the known application groups gets no row.
    if (!application) return;
    NSpPlayerInfoPtr info;
    if (net.NSpPlayer_GetInfo(lobbyGame, player, info) != 0 || !info) return;
    LobbyPlayerRow row;
    row.name = LobbyPlayerName(*info);
    row.unranked = info->type != kPremierMemberPlayerType;
    net.NSpPlayer_ReleaseInfo(lobbyGame, info);
    row.playerId = player;
    row.busy = IsPlayerInGroup(player, kBusyGroupId) ? 1 : 0;
    row.applicationCode = *application;
    row.icon = static_cast<int>(FindApplication(*application).value_or(-1));
    // The client's own rank comes from its own record. Another player's may have arrived before
    // the row existed; it is then taken from the pending ranks, else the row shows "?" until it is
    // known.
    if (isMe) {
        row.rank = ownPlayer.rank;
        row.points = ownPlayer.points;
        row.rankKnown = 1;
    } else if (const std::optional<PlayerRankBody> rank = TakePendingRank(player)) {
        row.rank = rank->rank;
        row.points = rank->points;
        row.rankKnown = 1;
    }
    row.timeAdded = clock.Now();
    lists.AddPlayerRow(std::move(row));
    ui.ListsChanged(kPlayerListPart);
}

int TfrmQuenbrook::ListRoomMembers() {
    NSpGroupInfoPtr info;
    const OSStatus result = lobbyGame == nullptr
                                ? kNSpInvalidGameRefErr
                                : net.NSpGroup_GetInfo(lobbyGame, rooms.CurrentRoomId(), info);
    // A call that succeeds but gives no info is reported as an invalid group, so 0 always means
    // the members were gone through.
    if (result != 0 || !info) return result != 0 ? result : kNSpInvalidGroupIDErr;
    // Copied so the group info can be released before ListPlayer makes its own queries.
    const std::vector<NSpPlayerID> players = info->players;
    net.NSpGroup_ReleaseInfo(lobbyGame, info);
    const NSpPlayerID me = MyId();
    for (NSpPlayerID player : players) ListPlayer(player, player == me);
    return 0;
}

std::optional<PlayerRankBody> TfrmQuenbrook::TakePendingRank(NSpPlayerID player) {
    return pendingRanks.Take(player);
}

void TfrmQuenbrook::RemovePlayer(NSpPlayerID player, bool disconnected) {
    RemovePlayerRow(player, disconnected);
    RemoveGameRow(player);
    // A rank still waiting must not be given to the player's row on a later return.
    pendingRanks.Forget(player);
}

void TfrmQuenbrook::RemovePlayerRow(NSpPlayerID player, bool disconnected) {
    const std::optional<LobbyPlayerRow> row = lists.RemovePlayerRow(player);
    // A player without a row causes no sound or notice, so a departure reported twice is announced
    // once.
    if (!row) return;
    ui.ListsChanged(kPlayerListPart);
    PlayLobbySound(kLobbySoundLeft);
    if (player == MyId()) return;
    AddChatText(disconnected ? DisconnectedText(row->name) : LeftRoomText(row->name), true);
    RefreshRoomList();
}

void TfrmQuenbrook::SetPlayerBusy(NSpPlayerID player, bool busy) {
    if (lists.SetPlayerBusy(player, busy)) ui.ListsChanged(kPlayerListPart);
}

void TfrmQuenbrook::ClearPlayerList() {
    lists.ClearPlayerList();
    ui.ListsChanged(kPlayerListPart);
}

void TfrmQuenbrook::ClearLists() {
    lists.Clear();
    ui.ListsChanged(kPlayerListPart | kGameListPart);
}

bool TfrmQuenbrook::IsPlayerInGroup(NSpPlayerID player, NSpGroupID group) {
    NSpGroupInfoPtr info;
    // A group that cannot be read counts as one the player is not in.
    if (lobbyGame == nullptr || net.NSpGroup_GetInfo(lobbyGame, group, info) != 0 || !info)
        return false;
    const bool member =
        std::find(info->players.begin(), info->players.end(), player) != info->players.end();
    net.NSpGroup_ReleaseInfo(lobbyGame, info);
    return member;
}

std::optional<ApplicationCode> TfrmQuenbrook::GetPlayerApplication(NSpPlayerID player) {
    // Bounds the count to the size the code table is read to.
    const std::size_t used = std::min<std::size_t>(applications.count, kMaxLobbyListCount);
    for (std::size_t k = 0; k < used; ++k) {
        // Application k has the group k below the base, so the third (k = 2) is
        // kApplicationGroupBase - 2. The first match wins, and each step is a separate group
        // query.
        if (IsPlayerInGroup(player, kApplicationGroupBase - static_cast<NSpGroupID>(k)))
            return applications.codes[k];
    }
    return std::nullopt;
}

ColorRef TfrmQuenbrook::PlayerColour(const LobbyPlayerRow& row) {
    // Captain and admiral are looked up in their groups at every call, while busy comes from the
    // row, which the group events keep current.
    return PlayerRowColour(IsPlayerInGroup(row.playerId, kCaptainsGroupId),
                           IsPlayerInGroup(row.playerId, kAdmiralsGroupId), row.busy != 0);
}

void TfrmQuenbrook::AddChatText(std::string_view text, bool notice) {
    // Only notices are held back, and only above the limit: 25 players still see them, 26 do not.
    // Other lines always go through.
    if (notice && rooms.CurrentIndex() >= 0 &&
        rooms.PlayerCount(rooms.CurrentIndex()) > kCrowdedRoomPlayers)
        return;
    ui.AddChatLine(text);
}

}  // namespace pallow
