/*
 * Keeps the network players in a global array with a row count and the local row, and translates
 * between rows and the seats seen from this machine. Apart from GetNetPlayerInfo, the getters read
 * only rows in use, while the setters accept any of the four rows, so a row can be filled before
 * the count includes it. The role functions combine gNetGame and gNetHost with a row's skill,
 * where 0 marks a human.
 */
#include "net/NetPlayers.h"

#include "net/NetGameState.h"
#include "prefs/PersonaPuppet.h"

namespace pallow {

std::array<NetPlayerInfo, kMaxNetPlayers> gNetPlayers;
std::int16_t gNetPlayerCount = 0;
std::int16_t gLocalNetPlayer = 0;

namespace {

NetPlayerInfo FreshNetPlayer() {
    NetPlayerInfo info;
    info.id = 0;
    CopyNetPlayerText(kDefaultNetPlayerName, info.name);
    CopyNetPlayerText(kDefaultNetPlayerInitials, info.initials);
    info.gender = kDefaultNetPlayerGender;
    CopyNetPlayerText(PersonaPuppet(), info.puppet);
    info.contentIds = {-1, -1, -1};
    info.skill = 0;
    info.style = kDefaultNetPlayerStyle;
    info.rating = 0;
    info.ready = 0;
    info.puppetMissing = 0;
    info.zkRequested = 0;
    return info;
}

// Clamped so that loops and index checks stay inside the array whatever the count holds.
int RowsInUse() { return std::clamp<int>(gNetPlayerCount, 0, kMaxNetPlayers); }

bool IsRowInUse(int row) { return CheckNetPlayerIndex(row, RowsInUse()); }

bool IsTableRow(int row) { return CheckNetPlayerIndex(row, kMaxNetPlayers); }

// The row when it is in use; otherwise a fresh record, which answers the plain getters.
NetPlayerInfo RowOrFresh(int row) { return IsRowInUse(row) ? gNetPlayers[row] : FreshNetPlayer(); }

bool IsNetworkGameRunning() { return gNetGame != nullptr; }

// Brings the local row into 0..3 before seat arithmetic. C++ keeps the sign in a remainder, so -1
// % 4 is -1 and needs the added 4 to become 3.
int LocalRow() {
    const int local = gLocalNetPlayer % kMaxNetPlayers;
    return local < 0 ? local + kMaxNetPlayers : local;
}

}  // namespace

bool GetNetPlayerInfo(int row, NetPlayerInfo& out) {
    if (!IsTableRow(row)) return false;
    out = gNetPlayers[row];
    return true;
}

std::int32_t GetNetPlayerId(int row) { return RowOrFresh(row).id; }

std::string GetNetPlayerName(int row) { return std::string(NetPlayerText(RowOrFresh(row).name)); }

std::string GetNetPlayerInitials(int row) {
    return std::string(NetPlayerText(RowOrFresh(row).initials));
}

std::uint8_t GetNetPlayerGender(int row) { return IsRowInUse(row) ? gNetPlayers[row].gender : 1; }

std::string GetNetPlayerPuppet(int row) {
    return std::string(NetPlayerText(RowOrFresh(row).puppet));
}

std::int32_t GetNetPlayerPuppetId(int row, int view) {
    if (!IsRowInUse(row) || !CheckNetPlayerIndex(view, kNetPuppetViews)) return -1;
    return gNetPlayers[row].contentIds[view];
}

std::uint8_t GetNetPlayerSkill(int row) { return RowOrFresh(row).skill; }

std::uint8_t GetNetPlayerStyle(int row) { return RowOrFresh(row).style; }

std::int32_t GetNetPlayerRating(int row) { return RowOrFresh(row).rating; }

std::uint8_t GetNetPlayerReady(int row) { return RowOrFresh(row).ready; }

bool IsZKPuppetRequestDone(int row) {
    if (!IsRowInUse(row)) return true;
    const NetPlayerInfo& info = gNetPlayers[row];
    return info.puppetMissing ? info.zkRequested != 0 : true;
}

void SetNetPlayerInfo(int row, const NetPlayerInfo& info) {
    if (!IsTableRow(row)) return;
    NetPlayerInfo& target = gNetPlayers[row];
    target = info;
    // A record built elsewhere may have filled its texts to the last byte.
    target.name.back() = '\0';
    target.initials.back() = '\0';
    target.puppet.back() = '\0';
}

void SetNetPlayerId(int row, std::int32_t id) {
    if (IsTableRow(row)) gNetPlayers[row].id = id;
}

void SetNetPlayerName(int row, std::string_view name) {
    if (IsTableRow(row)) CopyNetPlayerText(name, gNetPlayers[row].name);
}

void SetNetPlayerInitials(int row, std::string_view initials) {
    if (IsTableRow(row)) CopyNetPlayerText(initials, gNetPlayers[row].initials);
}

void SetNetPlayerGender(int row, std::uint8_t gender) {
    if (!IsTableRow(row)) return;
    NetPlayerInfo& info = gNetPlayers[row];
    if (info.gender != gender) info.zkRequested = 0;  // another look: its pictures are asked anew
    info.gender = gender;
}

void SetNetPlayerPuppet(int row, std::string_view puppet) {
    if (!IsTableRow(row)) return;
    NetPlayerInfo& info = gNetPlayers[row];
    // The comparison uses the stored form, cut and padded with zeros. Setting the same overlong
    // name twice therefore counts as no change and keeps zkRequested.
    std::array<char, kNetPlayerPuppetSize> stored;
    CopyNetPlayerText(puppet, stored);
    if (stored != info.puppet) info.zkRequested = 0;
    info.puppet = stored;
}

void SetNetPlayerPuppetId(int row, int view, std::int32_t contentId) {
    if (IsTableRow(row) && CheckNetPlayerIndex(view, kNetPuppetViews)) {
        gNetPlayers[row].contentIds[view] = contentId;
    }
}

void SetNetPlayerSkill(int row, std::uint8_t skill) {
    if (!IsTableRow(row)) return;
    gNetPlayers[row].skill = skill;
    // Going back to skill 0 does not undo this; the ready flag keeps its last value.
    if (skill != 0) gNetPlayers[row].ready = 1;
}

void SetNetPlayerStyle(int row, std::uint8_t style) {
    if (IsTableRow(row)) gNetPlayers[row].style = style;
}

void SetNetPlayerRating(int row, std::int32_t rating) {
    if (IsTableRow(row)) gNetPlayers[row].rating = rating;
}

void SetNetPlayerReady(int row, std::uint8_t ready) {
    if (!IsTableRow(row)) return;
    NetPlayerInfo& info = gNetPlayers[row];
    // Looks at the skill already stored, so a row's skill should be set before its ready flag.
    info.ready = info.skill != 0 ? 1 : ready;
}

void SetNetPlayerPuppetMissing(int row, std::uint8_t missing) {
    if (IsTableRow(row)) gNetPlayers[row].puppetMissing = missing;
}

void SetNetPlayerZKRequested(int row, std::uint8_t requested) {
    if (IsTableRow(row)) gNetPlayers[row].zkRequested = requested;
}

void InitNetPlayer(int row) {
    if (IsTableRow(row)) gNetPlayers[row] = FreshNetPlayer();
}

void ClearNetPlayerPuppet(int row) {
    if (!IsTableRow(row)) return;
    NetPlayerInfo& info = gNetPlayers[row];
    info.gender = kDefaultNetPlayerGender;
    info.puppet.fill('\0');
    info.puppetMissing = 0;
    info.zkRequested = 0;
}

void ClearNetPlayerPuppets() {
    for (int row = 0; row < kMaxNetPlayers; ++row) ClearNetPlayerPuppet(row);
}

void SetAllNetPlayersReady() {
    // Covers rows not in use as well, unlike ClearHumanReadyFlags, which stops at the count.
    for (int row = 0; row < kMaxNetPlayers; ++row) SetNetPlayerReady(row, 1);
}

void ClearHumanReadyFlags() {
    for (int row = 0; row < RowsInUse(); ++row) {
        if (gNetPlayers[row].skill == 0) gNetPlayers[row].ready = 0;
    }
}

int CountHumanNetPlayers() {
    int humans = 0;
    for (int row = 0; row < RowsInUse(); ++row) {
        if (gNetPlayers[row].skill == 0) ++humans;
    }
    return humans;
}

int FindNetPlayerById(std::int32_t id) {
    // Stopping at the count matters after a removal, when row 3 may still hold the id of a player
    // who has moved down or left.
    for (int row = 0; row < RowsInUse(); ++row) {
        if (gNetPlayers[row].id == id) return row;
    }
    return -1;
}

int NetPlayerIndexOfId(std::int32_t id) { return FindNetPlayerById(id); }

void RemoveNetPlayer(int row) {
    if (!IsRowInUse(row)) return;
    // With four players, removing row 1 copies row 2 to 1 and row 3 to 2.
    for (int r = row; r + 1 < kMaxNetPlayers; ++r) gNetPlayers[r] = gNetPlayers[r + 1];
    // Keeps pointing at the same player: local row 2 becomes 1 when row 0 or 1 goes. Removing a
    // later row, or the local row itself, leaves the number alone.
    if (row < gLocalNetPlayer) --gLocalNetPlayer;
    --gNetPlayerCount;
}

// An unknown id gives row -1, which RemoveNetPlayer ignores.
void RemoveNetPlayerById(std::int32_t id) { RemoveNetPlayer(NetPlayerIndexOfId(id)); }

bool CheckNetPlayerIndex(int row, int limit) { return row >= 0 && row < limit; }

void ResetNetPlayerTable() {
    for (int row = 0; row < kMaxNetPlayers; ++row) InitNetPlayer(row);
    gNetPlayerCount = 0;
    gLocalNetPlayer = 0;
}

int SeatToNetPlayerIndex(int seat) {
    if (seat < 0 || seat > 4) return -1;
    if (seat == 0) seat = 1;
    // Wraps at four rows, not at the player count. With local row 1 and three players, seat 2 is
    // row 2, seat 4 is row 0, and seat 3 maps to the unused row 3, so it answers -1.
    const int row = (LocalRow() + seat - 1) % kMaxNetPlayers;
    return IsRowInUse(row) ? row : -1;
}

int NetPlayerIndexToSeat(int row) {
    if (!IsTableRow(row)) return -1;
    // The inverse of the seat mapping: with local row 1, row 0 gives (0 - 1 + 4) % 4 = 3 and so
    // seat 4. Adding 4 keeps the remainder from going negative. Whether the row is in use is not
    // tested.
    const int offset = (row - LocalRow() + kMaxNetPlayers) % kMaxNetPlayers;
    return offset + 1;
}

bool IsNetworkHost() { return IsNetworkGameRunning() && gNetHost != 0; }

bool IsNetworkJoiner() { return IsNetworkGameRunning() && gNetHost == 0; }

bool IsSoloOrHost() { return !IsNetworkGameRunning() || gNetHost != 0; }

bool IsComputerSeat(int seat) {
    // Without a network game the table is empty, yet seats 2..4 are the computer players.
    if (!IsNetworkGameRunning()) return seat >= 2 && seat <= 4;
    const int row = SeatToNetPlayerIndex(seat);
    return row != -1 && gNetPlayers[row].skill != 0;
}

bool IsLocalSeat(int seat) {
    if (!IsNetworkGameRunning() || seat == 1) return true;
    // On a joiner this is false, so computer seats are left to the host and no two machines decide
    // for the same one.
    return IsNetworkHost() && IsComputerSeat(seat);
}

}  // namespace pallow
