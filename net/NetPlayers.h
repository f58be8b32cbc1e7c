#pragma once
// The network player table: up to four players, in the same order on every machine (the host in
// row 0, the others in joining order), the mapping between its rows and the seats as this
// machine sees them, and who decides for a seat. Other code reaches a row only through the get
// and set functions here.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pallow {

constexpr int kMaxNetPlayers = 4;
// Field sizes, terminator included.
constexpr std::size_t kNetPlayerNameSize = 64;
constexpr std::size_t kNetPlayerInitialsSize = 16;
constexpr std::size_t kNetPlayerPuppetSize = 33;
constexpr int kNetPuppetViews = 3;  // left, across, right

// What a fresh row holds (its puppet is the player's own persona puppet).
constexpr std::string_view kDefaultNetPlayerName = "Player";
constexpr std::string_view kDefaultNetPlayerInitials = "PL";
constexpr std::uint8_t kDefaultNetPlayerGender = 3;  // undecided
constexpr std::uint8_t kDefaultNetPlayerStyle = 2;   // Average

struct NetPlayerInfo {
    std::int32_t id = 0;  // NetSprocket player id: the host is 1, computer players -2, -3, -4
    std::array<char, kNetPlayerNameSize> name{};  // Windows-1252, NUL-terminated
    std::array<char, kNetPlayerInitialsSize> initials{};
    std::uint8_t gender = 0;                          // 1 female, 2 male, 3 undecided, 4 private
    std::array<char, kNetPlayerPuppetSize> puppet{};  // puppet plug-in or custom puppet folder name
    std::array<std::int32_t, kNetPuppetViews> contentIds{};  // custom puppet per view, 0 = none
    std::uint8_t skill = 0;  // 1..4 for a computer player, 0 for a human
    std::uint8_t style = 0;  // 1..3
    std::int32_t rating = 0;
    std::uint8_t ready = 0;          // ready for the next hand; a computer player always is
    std::uint8_t puppetMissing = 0;  // the puppet is not installed here: its pictures are fetched
    std::uint8_t zkRequested = 0;    // those pictures were asked for already

    bool operator==(const NetPlayerInfo&) const = default;
};

// Copies text into a fixed field: cut at the field's size less one (or at an embedded NUL),
// always terminated, the rest of the field zeroed.
template <std::size_t N>
void CopyNetPlayerText(std::string_view text, std::array<char, N>& field) {
    static_assert(N > 0);
    text = text.substr(0, std::min(text.find('\0'), N - 1));
    field.fill('\0');
    if (!text.empty()) std::memcpy(field.data(), text.data(), text.size());
}

// The text of a fixed field up to its terminator (never beyond the field).
template <std::size_t N>
std::string_view NetPlayerText(const std::array<char, N>& field) {
    const char* end = std::find(field.data(), field.data() + N, '\0');
    return std::string_view(field.data(), static_cast<std::size_t>(end - field.data()));
}

extern std::array<NetPlayerInfo, kMaxNetPlayers> gNetPlayers;
extern std::int16_t gNetPlayerCount;  // rows in use: 0 with no game, 1..4 in a game
extern std::int16_t gLocalNetPlayer;  // the local player's row

// Row queries. A row outside the rows in use answers what a fresh row holds, except where noted.
bool GetNetPlayerInfo(int row, NetPlayerInfo& out);  // any row 0..3; false (nothing copied) else
std::int32_t GetNetPlayerId(int row);
std::string GetNetPlayerName(int row);
std::string GetNetPlayerInitials(int row);
std::uint8_t GetNetPlayerGender(int row);  // 1 (female) for a row not in use
std::string GetNetPlayerPuppet(int row);
std::int32_t GetNetPlayerPuppetId(int row, int view);  // -1 for a row not in use or a bad view
std::uint8_t GetNetPlayerSkill(int row);
std::uint8_t GetNetPlayerStyle(int row);
std::int32_t GetNetPlayerRating(int row);
std::uint8_t GetNetPlayerReady(int row);
// True when nothing is left to ask for: the puppet is installed, or its pictures were asked for.
// True for a row not in use.
bool IsZKPuppetRequestDone(int row);

// Row updates: any row 0..3; nothing happens for another row. Texts are cut to their fields.
void SetNetPlayerInfo(int row, const NetPlayerInfo& info);
void SetNetPlayerId(int row, std::int32_t id);
void SetNetPlayerName(int row, std::string_view name);
void SetNetPlayerInitials(int row, std::string_view initials);
void SetNetPlayerGender(int row, std::uint8_t gender);      // a new gender clears zkRequested
void SetNetPlayerPuppet(int row, std::string_view puppet);  // a new puppet clears zkRequested
void SetNetPlayerPuppetId(int row, int view, std::int32_t contentId);
void SetNetPlayerSkill(int row, std::uint8_t skill);  // a computer (skill not 0) is made ready
void SetNetPlayerStyle(int row, std::uint8_t style);
void SetNetPlayerRating(int row, std::int32_t rating);
void SetNetPlayerReady(int row, std::uint8_t ready);  // a computer stays ready whatever the flag
void SetNetPlayerPuppetMissing(int row, std::uint8_t missing);
void SetNetPlayerZKRequested(int row, std::uint8_t requested);

// Whole-table operations.
void InitNetPlayer(int row);  // a fresh row
void ClearNetPlayerPuppet(int row);
void ClearNetPlayerPuppets();
void SetAllNetPlayersReady();
void ClearHumanReadyFlags();
int CountHumanNetPlayers();
int FindNetPlayerById(std::int32_t id);   // row among the rows in use, -1 when absent
int NetPlayerIndexOfId(std::int32_t id);  // the same
// Takes a row in use out: the rows after it move down one place (row 3 keeps its old contents),
// the local row follows, the count drops. Nothing for a row not in use (-1 included).
void RemoveNetPlayer(int row);
void RemoveNetPlayerById(std::int32_t id);
bool CheckNetPlayerIndex(int row, int limit);  // 0 <= row < limit

// Every row fresh, no rows in use, local row 0 (the network layer's start-up; tests call it).
void ResetNetPlayerTable();

// Seats: seat 1 is the local player, the other rows follow clockwise in table order.
// The row of a seat (seat 0 counts as seat 1); -1 when that row is not in use or the seat is
// outside 0..4.
int SeatToNetPlayerIndex(int seat);
// The seat 1..4 of a row 0..3; -1 for any other row (such as the -1 of an unknown id).
int NetPlayerIndexToSeat(int row);

// Roles.
bool IsNetworkHost();    // a network game runs and this machine hosts it
bool IsNetworkJoiner();  // a network game runs and this machine joined it
bool IsSoloOrHost();     // the rules, opponents and location may be changed here
// A computer player sits there: in solo play seats 2..4; in a network game a row in use whose
// skill is not 0.
bool IsComputerSeat(int seat);
// This machine decides for the seat: every seat in solo play; in a network game seat 1, and on
// the host the computer players' seats.
bool IsLocalSeat(int seat);

}  // namespace pallow
