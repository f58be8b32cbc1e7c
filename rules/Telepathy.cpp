/*
 * Turns a seat's situation into one line of text. ThoughtOf chooses by game phase: random chatter
 * before the bidding, a bid sentence during it, and the text of a recorded or predicted tactic
 * afterwards. Bid sentences are built in gTelepathyBidText and the other texts in gTelepathyText.
 * Callers get references to these shared strings, so a later call can overwrite a text still being
 * held.
 */
#include "rules/Telepathy.h"

#include <array>

#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Phrases.h"
#include "rules/PlayChoice.h"
#include "rules/Random.h"

namespace pallow {

std::string gTelepathyBidText;
std::string gTelepathyText;

namespace {

// The bid word takes the place of "%#s"; the formats are fixed texts, never outside input.
constexpr std::array<const char*, 6> kBidFormats = {
    "I think it'll have to be %#s.",
    "Hmmm, maybe %#s?",
    "A solid %#s!",
    "I'm not sure yet, probably %#s.",
    "Definitely %#s! Uh, well, maybe.",
    "Well it all depends, but right now I'm leaning towards %#s.",
};
constexpr const char* kWordMark = "%#s";
constexpr std::size_t kWordBufferSize = 256;

// A size of 200 keeps at most 199 bytes. The size must be at least 1, because 0 - 1 wraps to the
// largest size_t and nothing would be cut.
void Bound(std::string& text, std::size_t bufferSize) {
    if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
}

struct SeatTelepathy {
    int seat;
    int firstChatterToken;  // three tokens of the chatter list each
    BidValue (*computeBid)();
};

const std::string& ThoughtOf(const SeatTelepathy& who) {
    const int phase = SignedGamePhase();
    if (phase < kPhaseBidding)
        return LoadTelepathyPhrase(kChatterPhrases,
                                   RandomRange(who.firstChatterToken, who.firstChatterToken + 2));
    if (phase == kPhaseBidding) {
        // A bid computed here only feeds the phrase; this function does not store it in gBids.
        const BidValue bid = gBids[who.seat];
        return BidPhrase(bid == kBidNotYet ? who.computeBid() : bid);
    }
    // Without the flag, the last tactic may belong to an earlier trick, so it is predicted afresh.
    if (gTelepathyPlayed[who.seat] != 0) return TacticText(gLastTactic[who.seat]);
    return TacticText(PredictTactic(who.seat, gHands[who.seat], gSkills[who.seat]));
}

}  // namespace

const std::string& TelepathyTextSeat2() { return ThoughtOf({2, 1, &ComputerBidSeat2}); }
const std::string& TelepathyTextSeat3() { return ThoughtOf({3, 4, &ComputerBidSeat3}); }
const std::string& TelepathyTextSeat4() { return ThoughtOf({4, 7, &ComputerBidSeat4}); }

const std::string* TelepathyText(int seat) {
    switch (seat) {
        case 2:
            return &TelepathyTextSeat2();
        case 3:
            return &TelepathyTextSeat3();
        case 4:
            return &TelepathyTextSeat4();
        default:
            return nullptr;
    }
}

const std::string& BidPhrase(int bid) {
    gTelepathyBidText.clear();
    if (bid == kBidPass) {
        LoadPhrase(gTelepathyBidText, kPassPhrases, RandomRange(1, 5), kTelepathyBidTextSize - 1);
    } else {
        std::string word;
        // The list starts at the bid of 2: bid 2 reads token 1, bid 5 token 4.
        LoadPhrase(word, kBidWordPhrases, bid - 1, kWordBufferSize - 1);
        gTelepathyBidText = kBidFormats[RandomRange(0, static_cast<int>(kBidFormats.size()) - 1)];
        const std::size_t at = gTelepathyBidText.find(kWordMark);
        if (at != std::string::npos)
            gTelepathyBidText.replace(at, std::char_traits<char>::length(kWordMark), word);
    }
    // Cut only after the insertion, since the word alone may be longer than this buffer.
    Bound(gTelepathyBidText, kTelepathyBidTextSize);
    return gTelepathyBidText;
}

const std::string& TacticText(int tactic) { return LoadTelepathyPhrase(kTacticPhrases, tactic); }

const std::string& LoadTelepathyPhrase(std::uint32_t id, int token) {
    // Start empty, so a missing token never shows the previous thought again.
    gTelepathyText.clear();
    LoadPhrase(gTelepathyText, id, token, kTelepathyTextSize - 1);
    return gTelepathyText;
}

PlayTactic PredictTactic(int seat, const Hand& hand, int skill) {
    return ChooseTactic(seat, hand, skill);
}

}  // namespace pallow
