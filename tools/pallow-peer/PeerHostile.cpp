#include "PeerHostile.h"

#include <string>

#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "platform/NetSprocket.h"
#include "rules/GameState.h"
#include "rules/Rules.h"

namespace pallow::peer {

namespace {

// The message cut to `length` bytes, its header saying so.
MessageBytes Cut(MessageBytes message, std::size_t length) {
    NSpMessageHeader header = LoadMessageHeader(message);
    header.messageLen = static_cast<std::uint32_t>(length);
    message.resize(length);
    StoreMessageHeader(header, message);
    return message;
}

NSpPlayerID MyId() { return GetNetPlayerId(gLocalNetPlayer); }

std::string CountsJson(const std::map<std::int32_t, int>& counts) {
    std::string out = "{";
    for (const auto& [code, count] : counts) {
        if (out.size() > 1) out += ",";
        out += "\"" + std::to_string(code) + "\":" + std::to_string(count);
    }
    return out + "}";
}

}  // namespace

void HostileScript::Send(const MessageBytes& message, bool toAll) {
    if (NSpMessage_Send(gNetGame, message, kNSpSendFlag_Registered) != 0) return;
    ++(toAll ? toAll_ : toHost_)[LoadMessageHeader(message).what];
}

void HostileScript::BeforeOwnBid() {
    if (bidDone_) return;
    bidDone_ = true;
    const NSpPlayerID me = MyId();
    // A bid in the host's name, a card and a suit in the bidding, a suit that is none, a deal.
    Send(BuildBidMessage(kNSpAllPlayers, kNSpHostID, kBidTwo), true);
    Send(BuildPlayCardMessage(kNSpAllPlayers, me, 0), true);
    Send(BuildTrumpMessage(kNSpAllPlayers, 0, me), true);
    MessageBytes suitSeven = BuildTrumpMessage(kNSpAllPlayers, 0, me);
    suitSeven[32] = 7;
    Send(suitSeven, true);
    DealBody deal;
    for (std::size_t k = 0; k < deal.hands.size(); ++k) {
        deal.playerIds[k] = GetNetPlayerId(static_cast<int>(k));
        for (int slot = 0; slot < kHandSize; ++slot)
            deal.hands[k][slot] = static_cast<Card>(k * kHandSize + static_cast<std::size_t>(slot));
    }
    deal.firstBidderId = me;
    Send(BuildDealMessage(kNSpAllPlayers, deal), true);

    // Every message with a body, cut one byte short of what its readers need.
    PlayerListRecord list;
    list.count = 1;
    list.entries[0].id = kNSpHostID;
    const std::vector<MessageBytes> full = {
        BuildPlayBeginMessage(kNSpAllPlayers, PlayBeginBody{}),
        BuildPlayCardMessage(kNSpAllPlayers, me, 0),
        BuildDealMessage(kNSpAllPlayers, deal),
        BuildHandInfoMessage(kNSpAllPlayers, deal),
        BuildRulesMessage(kNSpAllPlayers, GameRules{}),
        BuildLocationMessage(kNSpAllPlayers, "Oak Parlour", 0),
        BuildTrumpMessage(kNSpAllPlayers, 0, me),
        BuildBidMessage(kNSpAllPlayers, me, kBidTwo),
        BuildPlayerListMessage(kNSpAllPlayers, list),
        BuildPlayerRemoveMessage(kNSpAllPlayers, me),
        BuildPlayerAddComputerMessage(kNSpAllPlayers, {-2, 3, 2, "Juno Bell"}),
        BuildRatingPointsMessage(kNSpAllPlayers, 1500),
        *BuildMumkinImageMessage(kNSpAllPlayers, {}),
        BuildWantsZKPuppetMessage(kNSpAllPlayers, {}),
        *BuildZKPuppetMessage(kNSpAllPlayers, {}),
    };
    for (const MessageBytes& m : full) Send(Cut(m, m.size() - 1), true);
    // A chat line without its end, and a profile cut short to the host.
    const MessageBytes chat = BuildChatMessage(kNSpAllPlayers, "no end");
    Send(Cut(chat, chat.size() - 1), true);
    PlayerProfileBody profile;
    profile.playerId = me;
    const MessageBytes cutProfile = BuildPlayerProfileMessage(kNSpHostID, profile);
    Send(Cut(cutProfile, 40), false);

    // A flood of chat lines: no fault, and no reason for the game to stall.
    for (int i = 0; i < chatFlood_; ++i) {
        const MessageBytes line =
            BuildChatMessage(kNSpAllPlayers, "flood line " + std::to_string(i + 1));
        NSpMessage_Send(gNetGame, line, kNSpSendFlag_Registered);
    }
}

void HostileScript::BeforeOwnCard() {
    const NSpPlayerID me = MyId();
    const Hand& hand = gHands[1];
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (!emptySlotDone_ && hand[slot] == kNoCard) {
            emptySlotDone_ = true;
            Send(BuildPlayCardMessage(kNSpAllPlayers, me, static_cast<std::int16_t>(slot)), true);
        }
        if (!followRuleDone_ && hand[slot] != kNoCard && !IsLegalPlay(hand, slot)) {
            followRuleDone_ = true;
            Send(BuildPlayCardMessage(kNSpAllPlayers, me, static_cast<std::int16_t>(slot)), true);
        }
    }
    if (hostOnlyDone_) return;
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (hand[slot] != kNoCard && IsLegalPlay(hand, slot)) {
            // A card the host alone would be told of.
            hostOnlyDone_ = true;
            Send(BuildPlayCardMessage(kNSpHostID, me, static_cast<std::int16_t>(slot)), false);
            break;
        }
    }
}

std::string HostileScript::Json() const {
    return "{\"all\":" + CountsJson(toAll_) + ",\"host\":" + CountsJson(toHost_) + "}";
}

}  // namespace pallow::peer
