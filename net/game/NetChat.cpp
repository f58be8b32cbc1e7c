// The chat of a network game: the local player's lines sent to all, and the other players'
// lines shown in the histories, the speakers' bubbles and their puppets' reactions. Texts are
// Windows-1252 at the table and Mac Roman on the wire; received text is only ever shown as text.

#include <string>

#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/ChatLines.h"
#include "net/game/NetCommon.h"
#include "net/game/NetGameUi.h"
#include "net/wire/PeerMessageLayout.h"
#include "net/wire/WireText.h"
#include "prefs/Preferences.h"
#include "rules/Random.h"
#include "rules/TickClock.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"

namespace pallow {

namespace {

// "<name> text" in Windows-1252, cut to the 255 characters of a chat line, as UTF-8 for the
// windows.
std::string HistoryLine(const std::string& utf8Name, std::string_view windowsText) {
    std::string line = "<" + Utf8ToWindows1252(utf8Name) + "> ";
    line += windowsText;
    if (line.size() > kMaxChatLength) line.resize(kMaxChatLength);
    return Windows1252ToUtf8(line);
}

}  // namespace

void TfrmNetCommon::SendChat(std::string_view utf8Text) {
    const std::string text = Utf8ToWindows1252(utf8Text);
    if (text.empty()) return;
    ui_.AddChatHistoryLine(HistoryLine(Players().SeatName(1, kSeatNameFull), text));
    if (gNetGame != nullptr) {
        std::string wire = text;
        NSHSendChatMessage(gNetGame, kNSpAllPlayers, wire);
    }
    // The player's own puppet voice says an emoticon that speaks.
    if (const std::optional<int> row = FindChatEmote(text); row && gTalkingPuppets != 0) {
        const ChatEmote& emote = kChatEmotes[static_cast<std::size_t>(*row)];
        if (emote.speak != 0)
            Players().SayPhrase(0, PercentChance(50) ? emote.phraseA : emote.phraseB);
    }
}

void TfrmNetCommon::ShowChatLine(Seat seat, std::string_view windowsText) {
    FormOf(frmLocation).ComposeTable();
    PlayersForm& players = Players();
    ui_.AddChatHistoryLine(HistoryLine(players.SeatName(seat, kSeatNameFull), windowsText));
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    ChatLineFacts facts;
    facts.text = windowsText;
    facts.seat = seat;
    facts.now = static_cast<std::uint32_t>(TickCount());
    facts.inBubbles = gChatInBubbles != 0;
    facts.busy = helpers.IsBusy();
    facts.pictureSeat = players.IsMumkinSeat(seat);
    facts.talkingPuppets = gTalkingPuppets != 0;
    const ChatLineDecision d = DecideChatLine(facts, chatEmotes_);
    if (d.bubble) players.AddBubbleText(seat, Windows1252ToUtf8(windowsText));
    switch (d.reaction) {
        case ChatReaction::kResetExpression:
            players.SetExpression(seat, 0);
            break;
        case ChatReaction::kSpeech:
            helpers.StartSpeech(seat, d.phrase, d.expression);
            break;
        case ChatReaction::kGestureSpeech:
            helpers.StartGestureSpeech(seat, d.phrase, d.expression);
            break;
        case ChatReaction::kShowExpression:
            players.ShowExpressionFor(seat, d.expression, d.ticks);
            break;
        case ChatReaction::kNone:
            break;
    }
}

void TfrmNetCommon::HandleChatMessage(NSpPlayerID sender, std::string_view macText) {
    const int seat = NetPlayerIndexToSeat(FindNetPlayerById(sender));
    if (seat < 2) return;
    std::string text(macText);
    MacRomanToWindows(text);
    ShowChatLine(static_cast<Seat>(seat), text);
}

}  // namespace pallow
