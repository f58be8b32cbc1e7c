#include "lobby/LobbyChatRules.h"

#include <algorithm>

#include "lobby/LobbyClock.h"
#include "lobby/LobbyTexts.h"
#include "lobby/wire/LobbyMessageLayout.h"
#include "net/wire/WireText.h"

namespace pallow {

namespace {

struct CommandPrefix {
    std::string_view text;
    ChatCommandKind kind;
};

// In the order they are tried.
constexpr CommandPrefix kSlashCommands[] = {
    {"/admin", ChatCommandKind::AdminText}, {"/mod", ChatCommandKind::ModeratorText},
    {"/msg ", ChatCommandKind::Tell},       {"/tell ", ChatCommandKind::Tell},
    {"/mute ", ChatCommandKind::Mute},      {"/unmute ", ChatCommandKind::Unmute},
    {"/page ", ChatCommandKind::Page},
};

}  // namespace

ChatCommand ParseChatLine(std::string_view line) {
    line = line.substr(0, kMaxChatLineLength);
    if (line.starts_with('/')) {
        for (const CommandPrefix& command : kSlashCommands) {
            if (line.starts_with(command.text))
                return {command.kind, std::string(line.substr(command.text.size()))};
        }
        return {ChatCommandKind::Unrecognized, {}};
    }
    if (line.starts_with("admin ") || line.starts_with("mod "))
        return {ChatCommandKind::Forgotten, {}};
    return {ChatCommandKind::RoomChat, std::string(line)};
}

std::string LowerWindows1252(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            c = static_cast<char>(byte + 0x20);
        } else if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) {
            c = static_cast<char>(byte + 0x20);  // the accented capitals
        } else if (byte == 0x8A || byte == 0x8C || byte == 0x8E) {
            c = static_cast<char>(byte + 0x10);  // Š, Œ, Ž
        } else if (byte == 0x9F) {
            c = static_cast<char>(0xFF);  // Ÿ
        }
    }
    return lower;
}

std::optional<ChatNameMatch> MatchPlayerName(std::span<const ChatPlayer> players,
                                             std::string_view argument, bool withBlank) {
    // A name has at most 31 characters, and its blank follows.
    const std::string wanted = LowerWindows1252(argument.substr(0, kMaxLogonTextLength + 1));
    std::optional<ChatNameMatch> best;
    for (std::size_t i = 1; i < players.size(); ++i) {
        std::string name = LowerWindows1252(players[i].name.substr(0, kMaxLogonTextLength));
        if (withBlank) name += ' ';
        if (name.empty() || !wanted.starts_with(name)) continue;
        if (!best || name.size() > best->length) best = ChatNameMatch{players[i].id, name.size()};
    }
    return best;
}

bool LobbyMuteList::IsMuted(NSpPlayerID player) const {
    return std::find(players_.begin(), players_.end(), player) != players_.end();
}

bool LobbyMuteList::SetMuted(NSpPlayerID player, bool muted) {
    const auto it = std::find(players_.begin(), players_.end(), player);
    if (!muted) {
        if (it != players_.end()) players_.erase(it);
        return true;
    }
    if (it != players_.end()) return true;
    if (players_.size() >= kCapacity) return false;
    players_.push_back(player);
    return true;
}

bool LobbyFloodGuard::IsFlooding(std::uint32_t now) {
    std::uint32_t& oldest = history_[0];
    if (oldest != 0) {
        bool flooding = false;
        if (now < oldest) {
            // Ahead of now: the end of a block, unless the clock started again.
            if (oldest - now <= kFloodExtraUnits) {
                flooding = true;
            } else {
                history_ = {};
            }
        } else {
            flooding = now - oldest < kFloodWindowUnits;
        }
        if (flooding) {
            oldest = now + kFloodExtraUnits;
            return true;
        }
    }
    std::rotate(history_.begin(), history_.begin() + 1, history_.end());
    history_.back() = now;
    return false;
}

std::string FloodNoticeText() {
    const auto seconds = kFloodBlockUnits * static_cast<std::uint32_t>(kLobbyClockUnit.count());
    return "*** Please do not flood. Chat disabled for " + std::to_string(seconds) +
           " seconds. ***";
}

std::string ReceivedChatLine(std::string_view macText, std::string_view macSenderName,
                             bool privateLine) {
    const std::string prefix =
        privateLine ? WrappedText("*", macSenderName, "* ") : WrappedText("<", macSenderName, "> ");
    std::string line =
        macText.starts_with(prefix) ? std::string(macText) : prefix + std::string(macText);
    MacRomanToWindowsFiltered(line);
    return line;
}

std::string AdminSendText(std::string_view text) {
    return WrappedText("*** admin send *** ", text, "");
}
std::string ModeratorSendText(std::string_view text) {
    return WrappedText("*** moderator send *** ", text, "");
}
std::string PagedYouText(std::string_view name) {
    return WrappedText("*** ", name, " has paged you. ***");
}

}  // namespace pallow
