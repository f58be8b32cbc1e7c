#pragma once
// What another player's chat line does at this table, decided apart from doing it: whether it
// goes into the seat's speech bubble, and how the seat's puppet reacts when the line is an
// emoticon. A seat's exact emoticon repeated within half a second is a repeat: no bubble, no
// reaction.

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/Cards.h"

namespace pallow {

// Ticks within which the same seat's same exact emoticon is a repeat.
constexpr std::uint32_t kChatRepeatTicks = 30;
// How long a shown expression holds: on a picture puppet, and on any other.
constexpr int kChatExpressionTicksPicture = 45;
constexpr int kChatExpressionTicks = 60;

// Per seat, the row of the last exact emoticon that seat's line was (-1 none) and when it came.
struct ChatEmoteMemory {
    std::array<int, 5> row{-1, -1, -1, -1, -1};
    std::array<std::uint32_t, 5> tick{};
};

enum class ChatReaction {
    kNone,             // nothing more
    kResetExpression,  // the seat's expression back to none
    kSpeech,           // the puppet says the phrase with the expression
    kGestureSpeech,    // the puppet gestures while it says the phrase
    kShowExpression,   // the expression shown for `ticks`
};

struct ChatLineFacts {
    std::string_view text;        // the line as received
    Seat seat = 0;                // its speaker's seat here
    std::uint32_t now = 0;        // TickCount
    bool inBubbles = false;       // gChatInBubbles
    bool busy = false;            // an animation sequence runs
    bool pictureSeat = false;     // the seat shows a picture puppet
    bool talkingPuppets = false;  // gTalkingPuppets
};

struct ChatLineDecision {
    bool bubble = false;
    ChatReaction reaction = ChatReaction::kNone;
    std::int16_t phrase = -1;
    std::uint8_t expression = 0;
    int ticks = 0;
    bool operator==(const ChatLineDecision&) const = default;
};

// Decides a line and updates the memory of the seat's exact emoticons. The phrase of a reaction
// is one of the emoticon's two, at even chance (drawn only when a reaction needs it).
ChatLineDecision DecideChatLine(const ChatLineFacts& facts, ChatEmoteMemory& memory);

}  // namespace pallow
