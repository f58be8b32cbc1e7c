#pragma once
// What a computer opponent is thinking: idle chatter outside a hand, its bid intention or bid
// during the bidding, and in trump selection and trick play the text of the tactic it used for its
// card in this trick, or would use now.

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/CardMemory.h"
#include "rules/Cards.h"
#include "rules/PlayTactic.h"

namespace pallow {

constexpr std::uint32_t kChatterPhrases = 200;  // tokens 1..3 seat 2, 4..6 seat 3, 7..9 seat 4
constexpr std::uint32_t kTacticPhrases = 201;   // tokens 1..69, one per tactic code
constexpr std::uint32_t kPassPhrases = 298;     // tokens 1..5
constexpr std::uint32_t kBidWordPhrases = 299;  // tokens 1..4 for the bids 2..5

constexpr std::size_t kTelepathyBidTextSize = 200;  // buffers keep at most size - 1 characters
constexpr std::size_t kTelepathyTextSize = 256;

extern std::string gTelepathyBidText;  // bid phrases
extern std::string gTelepathyText;     // chatter and tactic texts

// The seat's current thought for seats 2, 3 and 4, nullptr for any other seat. The text stays
// valid until the next Telepathy call.
const std::string* TelepathyText(int seat);
const std::string& TelepathyTextSeat2();
const std::string& TelepathyTextSeat3();
const std::string& TelepathyTextSeat4();

// A pass phrase, or a bid sentence with the bid word put into one of the six formats.
const std::string& BidPhrase(int bid);
// The text of the tactic code.
const std::string& TacticText(int tactic);
// Token `token` of phrase list `id` into gTelepathyText (empty when there is none).
const std::string& LoadTelepathyPhrase(std::uint32_t id, int token);
// The tactic the seat would choose now for that hand (without the interpreter's refinement).
PlayTactic PredictTactic(int seat, const Hand& hand, int skill);

// The flags say which computer seats have chosen their card in the current trick.
void ClearTelepathyFlags();
// Read inline: every computer seat's card choice sets one.
inline void SetTelepathyFlag(int seat) {
    if (IsValidSeat(seat)) gTelepathyPlayed[seat] = 1;
}

}  // namespace pallow
