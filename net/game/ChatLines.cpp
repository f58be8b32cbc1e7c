/*
 * Works out what a chat line does without doing it. The text is looked up as an emoticon, an exact
 * one is compared with the seat's last, and the result is mapped to a bubble flag and a reaction.
 * The caller's memory is the only state changed.
 */
#include "net/game/ChatLines.h"

#include "net/wire/WireText.h"
#include "rules/Random.h"

namespace pallow {

ChatLineDecision DecideChatLine(const ChatLineFacts& f, ChatEmoteMemory& memory) {
    ChatLineDecision d;
    const std::optional<int> row = FindChatEmote(f.text);
    // A seat above 4 falls back to entry 0, which keeps the index inside the five-entry arrays.
    const auto seat = static_cast<std::size_t>(f.seat <= 4 ? f.seat : 0);
    bool exact = false;
    bool repeat = false;
    if (row) {
        exact = f.text == kChatEmotes[static_cast<std::size_t>(*row)].text;
        if (exact) {
            // With a stored tick of 100, the same emoticon at 129 is a repeat and at 130 is not.
            // The tick is stored for repeats too, so a steady stream keeps extending the window.
            // Unsigned subtraction stays right when the counter wraps.
            repeat = memory.row[seat] == *row && f.now - memory.tick[seat] < kChatRepeatTicks;
            memory.row[seat] = *row;
            memory.tick[seat] = f.now;
        }
    }
    // An exact emoticon gets a bubble only while a sequence runs; other text needs just the bubble
    // setting.
    d.bubble = f.inBubbles && !repeat && (!exact || f.busy);
    if (!row || repeat) {
        d.reaction = ChatReaction::kResetExpression;
        return d;
    }
    const ChatEmote& emote = kChatEmotes[static_cast<std::size_t>(*row)];
    const auto phrase = [&emote] { return PercentChance(50) ? emote.phraseA : emote.phraseB; };
    if (f.pictureSeat) {
        if (emote.speak != 0 && f.talkingPuppets) {
            d.reaction = ChatReaction::kSpeech;
            d.phrase = phrase();
        } else if (emote.show != 0) {
            d.reaction = ChatReaction::kShowExpression;
            d.ticks = kChatExpressionTicksPicture;
        }
    } else if (emote.gesture != 0 && !f.busy) {
        d.reaction = ChatReaction::kGestureSpeech;
        d.phrase = phrase();
    } else if (emote.speak != 0 && f.talkingPuppets) {
        d.reaction = ChatReaction::kSpeech;
        d.phrase = phrase();
    } else if (emote.show != 0) {
        d.reaction = ChatReaction::kShowExpression;
        d.ticks = kChatExpressionTicks;
    }
    // An emoticon with nothing to play at this seat leaves the reaction at kNone and the
    // expression at 0.
    if (d.reaction != ChatReaction::kNone) d.expression = emote.expression;
    return d;
}

}  // namespace pallow
