#pragma once
// Cards written as rank and suit ("TH" the ten of Hearts, "2S", "AD"), so a test's hands read
// the way a player would say them.

#include <cstring>
#include <stdexcept>
#include <string>

#include "rules/Cards.h"

namespace pallow::hand_text {

inline Card CardOf(const char* text) {
    static const char kRanks[] = "23456789TJQKA";
    static const char kSuits[] = "SHCD";
    if (std::strlen(text) != 2) throw std::invalid_argument(text);
    const char* rank = std::strchr(kRanks, text[0]);
    const char* suit = std::strchr(kSuits, text[1]);
    if (rank == nullptr || suit == nullptr || *rank == 0 || *suit == 0)
        throw std::invalid_argument(text);
    return static_cast<Card>(MakeCard(int(rank - kRanks), int(suit - kSuits)));
}

// Up to six cards separated by spaces, the rest of the slots empty; sorted as after the deal.
inline Hand HandOf(const std::string& text) {
    Hand hand;
    ClearHand(hand);
    std::size_t slot = 0, pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        if (slot >= hand.size()) throw std::invalid_argument(text);
        hand[slot++] = CardOf(text.substr(pos, 2).c_str());
        pos += 2;
    }
    SortHand(hand);
    return hand;
}

}  // namespace pallow::hand_text
