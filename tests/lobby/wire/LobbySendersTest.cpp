// Who may send each lobby code: the table covers every code in order, what only the server sends
// is refused from any player, and a hosted game counts only from the host it names.
#include <gtest/gtest.h>

#include <set>

#include "lobby/wire/LobbyMessages.h"
#include "support/LobbyMessageSamples.h"

namespace pallow {
namespace {

// Stands for an ordinary player wherever a test needs a sender that is neither the server nor a
// captain, so it must stay different from kLobbyServerId and from the 9 used in the ghost check
// test.
constexpr NSpPlayerID kPlayer = 7;

TEST(LobbySendersTest, TheTableHoldsEveryCodeInOrderAndNamesEveryUsedOne) {
    // A code that is given a name has to leave this set in the same change, since the loop wants
    // an empty name for exactly these codes and a name for all others.
    const std::set<std::int32_t> unused = {518, 520, 521, 522, 523, 524, 530, 532, 533,
                                           534, 535, 545, 546, 549, 550, 568, 569, 570};
    for (std::size_t i = 0; i < kLobbyCodeRules.size(); ++i) {
        const LobbyCodeRule& rule = kLobbyCodeRules[i];
        SCOPED_TRACE(rule.code);
        // Position and code are tied together: a rule inserted or dropped in the middle shifts the
        // later ones and fails here from that index on.
        EXPECT_EQ(rule.code, kFirstLobbyMessage + static_cast<std::int32_t>(i));
        const bool isUnused = unused.count(rule.code) > 0;
        EXPECT_EQ(rule.name.empty(), isUnused);
        if (isUnused) {
            EXPECT_EQ(rule.toClient, LobbySenders::Nobody);
            EXPECT_EQ(rule.toServer, LobbySenders::Nobody);
        } else {
            // Every used code is meant for one side at least.
            EXPECT_TRUE(rule.toClient != LobbySenders::Nobody ||
                        rule.toServer != LobbySenders::Nobody);
        }
    }
    // The lookup must also answer for 511 and 575, with Nobody in the direction asked about.
    EXPECT_EQ(LobbyCodeRuleOf(511).toClient, LobbySenders::Nobody);
    EXPECT_EQ(LobbyCodeRuleOf(575).toServer, LobbySenders::Nobody);
    EXPECT_EQ(LobbyCodeRuleOf(kHostedGameMessage).name, "kHostedGameMessage");
}

TEST(LobbySendersTest, WhatOnlyTheServerSendsCountsOnlyFromTheServer) {
    const LobbyMessageBytes empty(kNSpMessageHeaderSize, 0);
    int serverOnly = 0;
    for (const LobbyCodeRule& rule : kLobbyCodeRules) {
        if (rule.toClient != LobbySenders::Server) continue;
        SCOPED_TRACE(rule.name);
        // The count keeps the loop honest, because with no row marked Server it would pass without
        // checking anything.
        ++serverOnly;
        EXPECT_TRUE(IsAllowedLobbySender(rule.code, empty, kLobbyServerId, {}));
        // Zero and negative ids are tried as well as players' ids: being no player's id must not
        // make a sender count as the server.
        for (NSpPlayerID forger : {kPlayer, 2, 0, -1, -3})
            EXPECT_FALSE(IsAllowedLobbySender(rule.code, empty, forger, {})) << forger;
    }
    // 519, 525..528, 531, 536..540, 543, 544, 548, 551, 553, 557, 565, 571, 573 and 574.
    EXPECT_EQ(serverOnly, 21);
    // These are pinned by name, since swapping one of them for another code would leave the total
    // unchanged and still pass the loop.
    for (std::int32_t code : {kNewServerAddressMessage, kBackupServerListMessage,
                              kDisconnectNoticeMessage, kChooseNewPasswordMessage,
                              kPlayerPointsMessage, kMemberProfileMessage, kAlternateServerMessage})
        EXPECT_EQ(LobbyCodeRuleOf(code).toClient, LobbySenders::Server) << code;
}

TEST(LobbySendersTest, PlayersMessagesCountOnlyFromPlayersAndAPingFromAnyone) {
    const LobbyMessageBytes empty(kNSpMessageHeaderSize, 0);
    for (std::int32_t code :
         {kRoomChatMessage, kHostedGameGoneMessage, kPrivateChatMessage, kPageMessage}) {
        EXPECT_TRUE(IsAllowedLobbySender(code, empty, kPlayer, {})) << code;
        // The server's own id is refused for these codes, so a rule for players does not include
        // the server.
        EXPECT_FALSE(IsAllowedLobbySender(code, empty, kLobbyServerId, {})) << code;
    }
    for (std::int32_t code : {kPingMessage, kPongMessage, kPlayerRankMessage}) {
        EXPECT_TRUE(IsAllowedLobbySender(code, empty, kPlayer, {})) << code;
        EXPECT_TRUE(IsAllowedLobbySender(code, empty, kLobbyServerId, {})) << code;
        // Id 0 is neither a player nor the server, so even a code open to both refuses it.
        EXPECT_FALSE(IsAllowedLobbySender(code, empty, 0, {})) << code;
    }
    // What clients send the server is never taken by a client, whoever relays it.
    for (std::int32_t code : {kKeepAliveMessage, kNewPasswordMessage, kProfileRequestMessage,
                              kKickPlayerMessage, kTableResultReportMessage})
        EXPECT_FALSE(IsAllowedLobbySender(code, empty, kLobbyServerId, {})) << code;
}

TEST(LobbySendersTest, AHostedGameCountsOnlyFromTheHostItNames) {
    // The verdict depends on the message body here: sender 7 matches the host in it and 8 does
    // not, and the server gets no exception. Cut to 49 bytes, the same message is refused even
    // from 7.
    const LobbyMessageBytes game = BuildHostedGameMessage(-3, SampleHostedGame());  // host 7
    EXPECT_TRUE(IsAllowedLobbySender(kHostedGameMessage, game, 7, {}));
    EXPECT_FALSE(IsAllowedLobbySender(kHostedGameMessage, game, 8, {}));
    EXPECT_FALSE(IsAllowedLobbySender(kHostedGameMessage, game, kLobbyServerId, {}));
    // Too short to name its host.
    EXPECT_FALSE(IsAllowedLobbySender(kHostedGameMessage, std::span(game).first(49), 7, {}));
}

TEST(LobbySendersTest, AGhostCheckComesFromTheServerOrACaptain) {
    const LobbyMessageBytes check = BuildGhostCheckMessage(5);
    // Who is a captain is decided by the caller's test. Sender 9 passes only through it, and with
    // an empty test the same sender is refused.
    const CaptainTest captains = [](NSpPlayerID id) { return id == 9; };
    EXPECT_TRUE(IsAllowedLobbySender(kGhostCheckMessage, check, kLobbyServerId, captains));
    EXPECT_TRUE(IsAllowedLobbySender(kGhostCheckMessage, check, 9, captains));
    EXPECT_FALSE(IsAllowedLobbySender(kGhostCheckMessage, check, kPlayer, captains));
    EXPECT_FALSE(IsAllowedLobbySender(kGhostCheckMessage, check, 9, {}));
}

TEST(LobbySendersTest, TheServerTakesOnlyWhatClientsSendIt) {
    // Here the rules are read in the other direction. The same keep-alive passes from a player and
    // fails under the server's own id, while codes meant for clients and the unused 518 fail even
    // from a player.
    EXPECT_TRUE(IsAllowedAtLobbyServer(kKeepAliveMessage, kPlayer));
    EXPECT_TRUE(IsAllowedAtLobbyServer(kBannerRequestMessage, kPlayer));
    EXPECT_TRUE(IsAllowedAtLobbyServer(kAdminTextMessage, kPlayer));
    EXPECT_FALSE(IsAllowedAtLobbyServer(kKeepAliveMessage, kLobbyServerId));
    EXPECT_FALSE(IsAllowedAtLobbyServer(kNewServerAddressMessage, kPlayer));
    EXPECT_FALSE(IsAllowedAtLobbyServer(kRoomChatMessage, kPlayer));
    EXPECT_FALSE(IsAllowedAtLobbyServer(518, kPlayer));
}

}  // namespace
}  // namespace pallow
