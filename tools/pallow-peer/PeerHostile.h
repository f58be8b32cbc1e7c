#pragma once
// A machine of the game that also says what no honest machine says: just before each of its own
// honest moves, while every other machine waits for that move, it sends moves for the wrong seat
// or out of turn, from an empty slot, against the follow rule, addressed to the host alone, a deal
// and a suit that cannot be, every message cut short, and a flood of chat lines. The honest
// machines drop each one; the summary tells what was sent, by code.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/wire/PeerMessages.h"

namespace pallow::peer {

class HostileScript {
  public:
    explicit HostileScript(int chatFlood) : chatFlood_(chatFlood) {}

    // The local seat is to bid, or to play a card (with the seat numbers of this machine).
    void BeforeOwnBid();
    void BeforeOwnCard();

    // {"all":{code:count}, "host":{code:count}}: the messages the honest machines should drop.
    std::string Json() const;

  private:
    void Send(const MessageBytes& message, bool toAll);

    int chatFlood_ = 0;
    bool bidDone_ = false;
    bool emptySlotDone_ = false;
    bool followRuleDone_ = false;
    bool hostOnlyDone_ = false;
    std::map<std::int32_t, int> toAll_;
    std::map<std::int32_t, int> toHost_;
};

}  // namespace pallow::peer
