// What another player's chat line does, as a table of lines in the order they come: the bubble
// and the puppet's reaction over repeats, exact emoticons, a running sequence and picture seats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ResourceIds.h"
#include "net/game/ChatLines.h"
#include "rules/Random.h"

namespace pallow {
namespace {

using R = ChatReaction;

// One line as it arrives, with the state of the receiving game at that moment. The values of
// expected are, in order: whether the line becomes a bubble, the reaction, the phrase or -1 for
// none, a number for the face or gesture, and the ticks a face is held.
struct Line {
    const char* text;
    Seat seat;
    std::uint32_t now;
    bool inBubbles, busy, picture, talking;
    ChatLineDecision expected;
    const char* why;
};

// Three questions are mixed in the rows. A line that is nothing but an emoticon stays out of the
// bubble unless a sequence is running. Such a line from the same seat within 30 ticks is a repeat
// and only resets the face. Otherwise a running sequence, a picture seat or talking puppets being
// off reduce a gesture with speech to speech alone or to a face.
TEST(ChatLinesTest, BubbleAndReactionByRepeatExactnessSequenceAndPictureSeat) {
    SeedRandom(1);  // every emoticon's two phrases are one here: the draw never shows
    // The rows depend on those before them. Seat 2's :) at 280 is a repeat of its own at 259,
    // although seats 3 and 4 sent the same one in between, so each seat is remembered apart. The
    // times need not rise from row to row: seat 4 speaks at 300 before seat 2 at 270. To add a row
    // that is no repeat, use another seat or leave at least 30 ticks; the rows at 500 share one
    // tick but not a seat.
    const std::vector<Line> lines = {
        {"hello",
         2,
         100,
         true,
         false,
         false,
         true,
         {true, R::kResetExpression, -1, 0, 0},
         "a plain line is a bubble, the face back to none"},
        {"hello",
         2,
         100,
         false,
         false,
         false,
         true,
         {false, R::kResetExpression, -1, 0, 0},
         "no bubbles while the chat window takes them"},
        {":)",
         2,
         200,
         true,
         false,
         false,
         true,
         {false, R::kShowExpression, -1, 1, 60},
         "an exact emoticon is no bubble; it only shows a face"},
        {":)",
         2,
         229,
         true,
         false,
         false,
         true,
         {false, R::kResetExpression, -1, 0, 0},
         "the same seat's same emoticon 29 ticks later is a repeat"},
        {":)",
         2,
         259,
         true,
         false,
         false,
         true,
         {false, R::kShowExpression, -1, 1, 60},
         "30 ticks after the last, it counts again"},
        {":)",
         3,
         260,
         true,
         false,
         false,
         true,
         {false, R::kShowExpression, -1, 1, 60},
         "another seat's is no repeat"},
        {":)",
         4,
         300,
         true,
         true,
         false,
         true,
         {true, R::kShowExpression, -1, 1, 60},
         "while a sequence runs an emoticon goes into the bubble too"},
        {"hi :)",
         2,
         270,
         true,
         false,
         false,
         true,
         {true, R::kShowExpression, -1, 1, 60},
         "an emoticon inside a line: a bubble, and the face"},
        {":)",
         2,
         280,
         true,
         false,
         false,
         true,
         {false, R::kResetExpression, -1, 0, 0},
         "the line with it inside was no exact one: 21 ticks after the last exact, a repeat"},
        {":)",
         2,
         400,
         true,
         false,
         true,
         true,
         {false, R::kShowExpression, -1, 1, 45},
         "a picture seat holds the face 45 ticks"},
        {":))",
         2,
         500,
         true,
         false,
         false,
         true,
         {false, R::kGestureSpeech, kPhrasePleased, 1, 0},
         "a gesture while no sequence runs"},
        {":))",
         3,
         500,
         true,
         true,
         false,
         true,
         {true, R::kSpeech, kPhrasePleased, 1, 0},
         "with a sequence running it only speaks"},
        {":))",
         4,
         500,
         true,
         true,
         false,
         false,
         {true, R::kShowExpression, -1, 1, 60},
         "and with talking puppets off it shows its face"},
        {":))",
         2,
         600,
         true,
         false,
         true,
         true,
         {false, R::kSpeech, kPhrasePleased, 1, 0},
         "a picture seat never gestures"},
        {":))",
         3,
         600,
         true,
         false,
         true,
         false,
         {false, R::kShowExpression, -1, 1, 45},
         "a picture seat without talking puppets shows the face"},
        {"???",
         4,
         700,
         true,
         false,
         false,
         false,
         {false, R::kNone, -1, 0, 0},
         "an emoticon that only speaks, with talking puppets off: nothing"},
        {"???",
         4,
         800,
         true,
         false,
         false,
         true,
         {false, R::kSpeech, kPhraseExclaim, 0, 0},
         "and with them on, its phrase"},
        {":O",
         3,
         900,
         true,
         false,
         false,
         true,
         {false, R::kGestureSpeech, kPhraseRegret, 2, 0},
         "the cry: a sad gesture"},
    };
    // One memory serves the whole table. With a fresh one for each row, the lines at 229 and 280
    // would show a face instead of counting as repeats.
    ChatEmoteMemory memory;
    for (const Line& l : lines) {
        // The facts are built anew for each row, so that only the memory carries over.
        ChatLineFacts f;
        f.text = l.text;
        f.seat = l.seat;
        f.now = l.now;
        f.inBubbles = l.inBubbles;
        f.busy = l.busy;
        f.pictureSeat = l.picture;
        f.talkingPuppets = l.talking;
        // A mismatch does not end the loop. When several rows fail, start with the first, since a
        // wrong entry in the memory can spoil later rows of the same seat.
        EXPECT_EQ(DecideChatLine(f, memory), l.expected)
            << l.text << " at " << l.now << ": " << l.why;
    }
}

}  // namespace
}  // namespace pallow
