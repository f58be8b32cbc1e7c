#pragma once
// The rules of lobby chat that need nothing but their input: what a typed chat line asks for, which
// player a name at the start of a text means, the mute list, the room chat's flood guard on the
// lobby clock, and the line a received chat text is shown as. The lobby client acts on them
// (LobbyChat.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NetSprocket.h"

namespace pallow {

// The parser reads at most this many characters of a typed line.
constexpr std::size_t kMaxChatLineLength = 476;

enum class ChatCommandKind : std::uint8_t {
    AdminText,      // "/admin": what follows its six characters goes to the server
    ModeratorText,  // "/mod": what follows its four characters
    Tell,           // "/msg " or "/tell ": a private line to the player named first
    Mute,           // "/mute "
    Unmute,         // "/unmute "
    Page,           // "/page "
    Unrecognized,   // any other line starting with "/"
    Forgotten,      // "admin " or "mod " without the slash: nothing is sent
    RoomChat,       // anything else: the whole line to the room
};

struct ChatCommand {
    ChatCommandKind kind = ChatCommandKind::RoomChat;
    std::string argument;  // what follows the command; the line itself for room chat
    bool operator==(const ChatCommand&) const = default;
};

// The command of a typed line (Windows-1252), of its first kMaxChatLineLength characters.
ChatCommand ParseChatLine(std::string_view line);

// A player of the lobby game as the name matching sees it.
struct ChatPlayer {
    NSpPlayerID id = 0;
    std::string name;  // Windows-1252
};

struct ChatNameMatch {
    NSpPlayerID id = 0;
    std::size_t length = 0;  // of the matched name (and its blank)
    bool operator==(const ChatNameMatch&) const = default;
};

// The player whose name (followed by a blank when withBlank is set) begins the argument, letters
// compared without case; the longest such name wins and ties keep the earlier player. The first
// entry of the enumeration (the server) is never matched. A name of 31 characters and its blank
// still match.
std::optional<ChatNameMatch> MatchPlayerName(std::span<const ChatPlayer> players,
                                             std::string_view argument, bool withBlank);

// Windows-1252 text in lower case (ASCII and the code page's accented capitals).
std::string LowerWindows1252(std::string_view text);

// The players whose room chat, private lines and pages are dropped on arrival.
class LobbyMuteList {
  public:
    static constexpr std::size_t kCapacity = 100;

    bool IsMuted(NSpPlayerID player) const;
    // Mutes (appended unless listed already) or unmutes (the gap closed). False when the list is
    // full and the player is not on it: the 101st is refused, nothing changes.
    bool SetMuted(NSpPlayerID player, bool muted);
    std::size_t Count() const { return players_.size(); }

  private:
    std::vector<NSpPlayerID> players_;
};

// Lobby-clock units of the flood rule: a fifth room line within less than kFloodWindowUnits of
// the fourth before it is refused, and the block lasts kFloodBlockUnits after the last refused
// attempt.
constexpr std::uint32_t kFloodWindowUnits = 3;
constexpr std::uint32_t kFloodExtraUnits = 7;
constexpr std::uint32_t kFloodBlockUnits = kFloodWindowUnits + kFloodExtraUnits;

// The times of the last four room lines on the lobby clock, oldest first (0: none). The lobby
// clock only runs forward, so a time ahead of now is the end of a block this guard set; one
// further ahead than any block reaches can only be a clock that started again, and it is
// forgotten rather than taken for a block.
class LobbyFloodGuard {
  public:
    // Whether a room line now is refused; a refused attempt moves the block's end, an allowed
    // line is remembered.
    bool IsFlooding(std::uint32_t now);
    void Clear() { history_ = {}; }

  private:
    std::array<std::uint32_t, 4> history_{};
};

// "*** Please do not flood. Chat disabled for %ld seconds. ***" with the block's length.
std::string FloodNoticeText();

// The memo line of a received chat text (Mac Roman, as it came) from the sender of that name
// (Mac Roman): as it came when it opens with the sender's own "<name> " (room) or "*name* "
// (private), else under the sender's real name, so nobody speaks as another; then in Windows-1252
// through the profanity filter.
std::string ReceivedChatLine(std::string_view macText, std::string_view macSenderName,
                             bool privateLine);

// The chat memo's own texts.
inline constexpr std::string_view kUnrecognizedCommandText = "*** unrecognized command ***";
inline constexpr std::string_view kForgotSomethingText = "*** Did you forget something? ***";
inline constexpr std::string_view kNobodyListeningText =
    "*** You can chat all you want, but there's nobody listening! ***";
inline constexpr std::string_view kNowMutedText = "*** Specified player is now muted. ***";
inline constexpr std::string_view kNoLongerMutedText =
    "*** Specified player is no longer muted. ***";
inline constexpr std::string_view kMuteListFullText =
    "*** You cannot mute more than 100 players. ***";
inline constexpr std::string_view kNotAcceptingPagesText =
    "*** Specified player is not accepting pages. ***";
inline constexpr std::string_view kCannotEnumeratePlayersText = "Can't enumerate players.";
inline constexpr std::string_view kPlayerNotFoundText = "Can't find specified player.";
std::string AdminSendText(std::string_view text);      // "*** admin send *** %s"
std::string ModeratorSendText(std::string_view text);  // "*** moderator send *** %s"
std::string PagedYouText(std::string_view name);       // "*** %s has paged you. ***"

}  // namespace pallow
