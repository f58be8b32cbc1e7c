// The lobby server's bots: other players joined over loopback from a second NetSprocket instance
// inside the server. A bot is a guest or a member with a role, a rank and points; it enters rooms,
// becomes busy, announces and withdraws a game, and sends what it is told to. Like the program, a
// member bot tells the room its rank when it enters, and tells each newcomer to its room its rank
// and its game. The lobby messages bots receive are logged.
#include <QJsonObject>
#include <algorithm>

#include "LobbyServer.h"
#include "ServerHelpers.h"

namespace pallow::lobbyserver {

namespace {

using Clock = std::chrono::steady_clock;

// A member bot's profile: its texts and figures from the command, its rank and points for the
// first application when no figures are given.
MemberProfile BotProfile(const QJsonObject& command, std::int16_t rank, std::int32_t points) {
    MemberProfile profile;
    profile.email = Str(command.value("email"));
    profile.web = Str(command.value("web"));
    profile.notes = Str(command.value("notes"));
    profile.stats.push_back(
        {rank, points, command.value("wins").toInt(0), command.value("losses").toInt(0)});
    return profile;
}

// The game a bot announces: the fields of the command over a plain open game of its own.
HostedGameRecord BotGame(const QJsonObject& command, NSpPlayerID botId) {
    HostedGameRecord game;
    game.address = "127.0.0.1";
    game.port = static_cast<std::uint16_t>(command.value("port").toInt(24434));
    game.hostId = command.contains("hostid") ? command.value("hostid").toInt() : botId;
    game.joinable = command.value("joinable").toBool(true) ? 1 : 0;
    game.observable = command.value("observable").toBool(false) ? 1 : 0;
    game.passwordRequired = command.value("password").toBool(false) ? 1 : 0;
    game.gameName = Str(command.value("game"));
    game.humans = static_cast<std::int16_t>(command.value("humans").toInt(1));
    game.computers = static_cast<std::int16_t>(command.value("computers").toInt(0));
    game.applicationCode = kPallowGameCode;
    game.applicationName = "Pallow";
    return game;
}

}  // namespace

LobbyServer::Bot* LobbyServer::FindBot(const std::string& name) {
    for (Bot& bot : bots_) {
        if (bot.name == name) return &bot;
    }
    return nullptr;
}

void LobbyServer::BotSend(const Bot& bot, std::span<const std::uint8_t> message) {
    botNet_->NSpMessage_Send(bot.game, message, kNSpSendFlag_Registered);
}

bool LobbyServer::AddBot(Bot bot, QJsonObject& answer) {
    if (bot.name.empty() || bot.name.size() > kMaxLogonTextLength || FindBot(bot.name) != nullptr)
        return false;
    if (!botNet_) {
        botNet_ = std::make_unique<NetSprocket>();
        botNet_->NSpInitialize(0, 0, 0, kLobbyGameId, 0);
    }
    const std::string address = options_.bindAddress.empty() || options_.bindAddress == "0.0.0.0"
                                    ? "127.0.0.1"
                                    : options_.bindAddress;
    NSpAddressReference reference =
        NSpCreateIPAddressReference(address.c_str(), std::to_string(port_).c_str());
    const auto joinData = BuildLobbyJoinData(LobbyJoinData{});
    {
        std::lock_guard lock(mutex_);
        botLogons_[bot.name] = bot.logon;
    }
    const OSStatus joined = botNet_->NSpGame_Join(&bot.game, reference, MakeStr31(bot.name),
                                                  MakeStr31(""), bot.logon.type, joinData, 0);
    NSpReleaseAddressReference(reference);
    if (joined != 0) {
        std::lock_guard lock(mutex_);
        botLogons_.erase(bot.name);
        return false;
    }
    // The server's own loop goes on while the bot waits for its approval.
    bool approved = false;
    bool refused = false;
    const auto until = Clock::now() + kBotApprovalWait;
    while (Clock::now() < until && !approved && !refused) {
        NSpMessagePtr message = net_->WaitMessage(game_, std::chrono::milliseconds(5));
        while (message) {
            HandleMessage(*message);
            net_->NSpMessage_Release(game_, message);
            message = net_->NSpMessage_Get(game_);
        }
        RunDue();
        while (NSpMessagePtr own = botNet_->NSpMessage_Get(bot.game)) {
            if (own->What() == kNSpJoinApproved) approved = true;
            refused = own->What() == kNSpJoinDenied || own->What() == kNSpGameTerminated;
            if (refused) break;
        }
    }
    bot.id = botNet_->NSpPlayer_GetMyID(bot.game);
    if (!approved || bot.id == 0) {
        botNet_->NSpGame_Dispose(bot.game, kNSpGameFlag_ForceTerminateGame);
        return false;
    }
    answer["id"] = bot.id;
    const int room = bot.room;
    bot.room = -1;
    bots_.push_back(std::move(bot));
    Bot& added = bots_.back();
    if (room >= 0 && room < kLobbyRoomCount &&
        botNet_->NSpGroup_AddPlayer(added.game, kFirstRoomGroup - room, added.id) == 0)
        added.room = room;
    return true;
}

bool LobbyServer::BotCommand(const QJsonObject& command, QJsonObject& answer) {
    const std::string cmd = Str(command.value("cmd"));
    const std::string name = Str(command.value("name"));
    answer["name"] = Latin1(name);
    if (cmd == "bot") {
        Bot bot;
        bot.name = name;
        const std::string role = Str(command.value("role"));
        if (role == "guest" || role.empty()) {
            bot.logon.type = 1;
        } else if (const std::optional<MemberRole> member = RoleNamed(role)) {
            bot.logon.type = 0;
            bot.logon.role = *member;
        } else {
            answer["text"] = "a bot is a guest, member, captain or admiral";
            return false;
        }
        bot.logon.rank = static_cast<std::int16_t>(command.value("rank").toInt(0));
        bot.logon.points = command.value("points").toInt(0);
        bot.announces = command.value("announce").toBool(true);
        bot.room = command.value("room").toInt(-1);
        if (bot.logon.type == 0)
            botProfiles_[bot.name] = BotProfile(command, bot.logon.rank, bot.logon.points);
        if (!AddBot(std::move(bot), answer)) return false;
        Bot& added = bots_.back();
        if (command.value("busy").toBool(false) &&
            botNet_->NSpGroup_AddPlayer(added.game, kBusyGroupId, added.id) != 0)
            return false;
        if (command.value("acceptpages").toBool(false) &&
            botNet_->NSpGroup_AddPlayer(added.game, kAcceptPagesGroupId, added.id) != 0)
            return false;
        return true;
    }
    Bot* bot = FindBot(name);
    if (bot == nullptr) {
        answer["text"] = "no such bot";
        return false;
    }
    if (cmd == "botleave") {
        botNet_->NSpGame_Dispose(bot->game, kNSpGameFlag_ForceTerminateGame);
        std::erase_if(bots_, [&](const Bot& b) { return b.name == name; });
        return true;
    }
    if (cmd == "botroom") {
        const int room = command.value("room").toInt();
        if (room < 0 || room >= kLobbyRoomCount) return false;
        if (bot->room >= 0)
            botNet_->NSpGroup_RemovePlayer(bot->game, kFirstRoomGroup - bot->room, bot->id);
        bot->room = -1;
        if (botNet_->NSpGroup_AddPlayer(bot->game, kFirstRoomGroup - room, bot->id) != 0)
            return false;
        bot->room = room;
        return true;
    }
    if (cmd == "botbusy") {
        return (command.value("busy").toBool(true)
                    ? botNet_->NSpGroup_AddPlayer(bot->game, kBusyGroupId, bot->id)
                    : botNet_->NSpGroup_RemovePlayer(bot->game, kBusyGroupId, bot->id)) == 0;
    }
    if (cmd == "bothost" || cmd == "botgone") {
        if (bot->room < 0) {
            answer["text"] = "the bot is in no room";
            return false;
        }
        const NSpGroupID room = kFirstRoomGroup - bot->room;
        if (cmd == "bothost") {
            bot->hosted = BotGame(command, bot->id);
            // To the room, or to one player only.
            std::optional<NSpPlayerID> to = room;
            if (command.contains("to")) to = Recipient(command);
            if (!to) return false;
            BotSend(*bot, BuildHostedGameMessage(*to, *bot->hosted));
        } else {
            bot->hosted.reset();
            BotSend(*bot, BuildHostedGameGoneMessage(room));
        }
        return true;
    }
    if (cmd == "botrank") {
        // To a player, or to the bot's room.
        std::optional<NSpPlayerID> to;
        if (command.contains("to")) {
            to = Recipient(command);
        } else if (bot->room >= 0) {
            to = kFirstRoomGroup - bot->room;
        }
        if (!to) {
            answer["text"] = "no such player";
            return false;
        }
        const PlayerRankBody rank{
            static_cast<std::int16_t>(command.value("rank").toInt(bot->logon.rank)),
            command.value("points").toInt(bot->logon.points)};
        BotSend(*bot, BuildPlayerRankMessage(*to, rank));
        return true;
    }
    if (cmd == "botchat" || cmd == "bottell" || cmd == "botpage") {
        // A line to the bot's room, a private line or a page to a player, as the program sends
        // them; "raw" sends the text without the bot's name in front (a forged one, say).
        std::optional<NSpPlayerID> to;
        if (cmd == "botchat") {
            if (bot->room >= 0) to = kFirstRoomGroup - bot->room;
        } else {
            to = Recipient(command);
        }
        if (!to) {
            answer["text"] = "no one to send to";
            return false;
        }
        const std::string text = Str(command.value("text"));
        const bool raw = command.value("raw").toBool(false);
        std::vector<std::uint8_t> message;
        if (cmd == "botchat") {
            message = BuildRoomChatMessage(*to, raw ? text : "<" + bot->name + "> " + text);
        } else if (cmd == "bottell") {
            message = BuildPrivateChatMessage(*to, raw ? text : "*" + bot->name + "* " + text);
        } else {
            message = BuildPageMessage(*to);
        }
        return botNet_->NSpMessage_Send(bot->game, message, kNSpSendFlag_Registered) == 0;
    }
    if (cmd == "botpages") {
        return (command.value("accept").toBool(true)
                    ? botNet_->NSpGroup_AddPlayer(bot->game, kAcceptPagesGroupId, bot->id)
                    : botNet_->NSpGroup_RemovePlayer(bot->game, kAcceptPagesGroupId, bot->id)) == 0;
    }
    if (cmd == "botsend") {
        const std::optional<NSpPlayerID> to = Recipient(command);
        if (!to) {
            answer["text"] = "no such player";
            return false;
        }
        const std::int32_t code = command.value("code").toInt();
        std::vector<std::uint8_t> message;
        if (command.contains("text")) {
            message = BuildLobbyTextMessage(code, *to, Str(command.value("text")));
        } else {
            message = RawMessage(code, *to, FromHex(Str(command.value("hex"))), std::nullopt);
        }
        const OSStatus result =
            botNet_->NSpMessage_Send(bot->game, message, kNSpSendFlag_Registered);
        answer["result"] = result;
        return result == 0;
    }
    return false;
}

void LobbyServer::BotSaw(Bot& bot, const NSpMessage& message) {
    if (message.What() != kNSpPlayerAddedToGroup || bot.room < 0) return;
    const std::optional<GroupEventBody> event = DecodeGroupEvent(message.Bytes());
    if (!event || event->group != kFirstRoomGroup - bot.room) return;
    const bool member = bot.logon.type == 0 && bot.announces;
    const PlayerRankBody rank{bot.logon.rank, bot.logon.points};
    if (event->player == bot.id) {
        // In its new room: the room hears its rank and its game.
        if (member) BotSend(bot, BuildPlayerRankMessage(event->group, rank));
        if (bot.hosted) BotSend(bot, BuildHostedGameMessage(event->group, *bot.hosted));
        return;
    }
    // Bots tell only the server's clients, so a seeded room does not chatter among its bots.
    const bool anotherBot = std::any_of(bots_.begin(), bots_.end(),
                                        [&](const Bot& b) { return b.id == event->player; });
    if (anotherBot) return;
    if (member) BotSend(bot, BuildPlayerRankMessage(event->player, rank));
    if (bot.hosted) BotSend(bot, BuildHostedGameMessage(event->player, *bot.hosted));
}

void LobbyServer::PumpBots() {
    if (!botNet_) return;
    std::vector<std::string> gone;
    for (Bot& bot : bots_) {
        while (NSpMessagePtr message = botNet_->NSpMessage_Get(bot.game)) {
            // Dropped by the server (kicked or banned): the bot is gone.
            if (message->What() == kNSpGameTerminated) gone.push_back(bot.name);
            // The lobby's own messages; the layer's notices of other players would swamp the
            // log of a seeded server.
            if (message->What() >= kFirstLobbyMessage) {
                QJsonObject line = ServerLog::DescribeMessage("bot", message->Bytes());
                line["bot"] = Latin1(bot.name);
                log_.Write(line);
            }
            BotSaw(bot, *message);
            botNet_->NSpMessage_Release(bot.game, message);
        }
    }
    for (const std::string& name : gone) {
        Bot* bot = FindBot(name);
        botNet_->NSpGame_Dispose(bot->game, kNSpGameFlag_ForceTerminateGame);
        std::erase_if(bots_, [&](const Bot& b) { return b.name == name; });
        QJsonObject line;
        line["event"] = "bot-gone";
        line["bot"] = Latin1(name);
        log_.Write(line);
    }
}

}  // namespace pallow::lobbyserver
