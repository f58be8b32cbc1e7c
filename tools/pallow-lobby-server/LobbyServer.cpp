/*
 * Runs a lobby server on NetSprocket, scripted by JSON control lines. Start opens the log and
 * hosts the game, or sets up a FaultListener instead; Run then blocks until running_ turns false.
 * NetSprocket's I/O thread asks JoinRequest and GroupRequest for decisions, while the main loop
 * handles messages, control lines, delayed sends and bots. What both threads touch, such as
 * accounts, denials and names in use, is guarded by mutex_ or atomic; clients_, steps_ and due_
 * belong to the main loop. An approved join waits in pending_ until PlayerJoined turns it into a
 * client and queues its sign-on script.
 */
#include "LobbyServer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ServerCertificate.h"
#include "ServerHelpers.h"
#include "lobby/wire/LobbyText.h"
#include "platform/NetMessageBuilder.h"

namespace pallow::lobbyserver {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint32_t kLobbyMaxPlayers = 1024;
constexpr const char* kServerPlayerName = "VordaWorld";
// How long an approved join may hold its name in signedOn_ without the player arriving.
constexpr auto kPendingJoinLifetime = 60s;
// The longest the main loop waits for a message, and so roughly how late a control line, a due
// send or a bot's turn can be.
constexpr auto kPollInterval = 20ms;

// The steps of the sign-on script that the control can change, in their order.
constexpr std::array<std::int32_t, 6> kScriptSteps = {
    kSignOnAcceptedMessage, kApplicationListMessage, kIconListMessage,
    kGameNameListMessage,   kBannerInfoMessage,      kBackupServerListMessage};

// Group ids count downwards: room 0 is kFirstRoomGroup, room 1 is one less, and the application
// groups start at kApplicationGroupBase, below the rooms.
bool IsRoom(NSpGroupID group) { return group <= kFirstRoomGroup && group > kApplicationGroupBase; }

// Holds only for a group that IsRoom accepts; the result is also the room's bit number in the
// premier mask.
int RoomIndex(NSpGroupID group) { return kFirstRoomGroup - group; }

// The index also picks the client's application group, kApplicationGroupBase minus the index. -1
// means that this server doesn't know the program.
int ApplicationIndex(const ApplicationCode& code) {
    const auto& table = ServerApplications();
    const auto it = std::find(table.begin(), table.end(), code);
    return it == table.end() ? -1 : static_cast<int>(it - table.begin());
}

// The minor byte counts only when the major numbers are equal, and stage and nonRelRev are
// ignored: 1 with byte 0x20 is below 2 with byte 0x00.
bool VersionBelow(const NumVersion& v, const NumVersion& minimum) {
    if (v.majorRev != minimum.majorRev) return v.majorRev < minimum.majorRev;
    return v.minorAndBugRev < minimum.minorAndBugRev;
}

bool SameVersion(const NumVersion& a, const NumVersion& b) {
    return a.majorRev == b.majorRev && a.minorAndBugRev == b.minorAndBugRev && a.stage == b.stage &&
           a.nonRelRev == b.nonRelRev;
}

// The client as the server sees it: the family and port, then the IPv4 address in bytes 4..7.
SocketAddressBytes SocketAddressOf(const std::string& address, std::uint16_t port) {
    SocketAddressBytes bytes{};
    bytes[1] = 2;
    bytes[2] = static_cast<std::uint8_t>(port >> 8);
    bytes[3] = static_cast<std::uint8_t>(port);
    unsigned parts[4] = {};
    if (std::sscanf(address.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) ==
        4) {
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(parts[i] & 0xFF);
    }
    return bytes;
}

// Writes big-endian whatever the host's order: 17 becomes 00 00 00 11. The message must already
// reach at least four bytes past `at`.
void PutU32At(std::vector<std::uint8_t>& message, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) message[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The context is the `this` that Start gave when it installed the handler; GroupPolicyProc works
// the same way.
bool JoinRequestProc(NSpGameReference, const NSpJoinRequestMessage& request, void* context,
                     Str255& reason) {
    return static_cast<LobbyServer*>(context)->JoinRequest(request, reason);
}

bool GroupPolicyProc(NSpGameReference, NSpPlayerID player, NSpGroupID group, bool add,
                     void* context) {
    return static_cast<LobbyServer*>(context)->GroupRequest(player, group, add);
}

}  // namespace

// The order matters: a program's place here is its application group's offset and its icon's
// number. The table never changes once made, so the I/O thread and the main loop both read it
// without a lock.
const std::vector<ApplicationCode>& ServerApplications() {
    static const std::vector<ApplicationCode> table = {kPallowGameCode};
    return table;
}

// The mask is copied out of the options because the "roommask" command changes it while the I/O
// thread reads it.
LobbyServer::LobbyServer(ServerOptions options) : options_(std::move(options)) {
    premierRoomMask_ = options_.premierRoomMask;
}

// Two seeds for room 3 are named Seed3-1 and Seed3-2 and sign on as guests (type 1). The first
// failure stops the seeding; bots made before it stay.
bool LobbyServer::Seed(std::string& error) {
    for (const auto& [room, count] : options_.seedRooms) {
        for (int k = 1; k <= count; ++k) {
            Bot bot;
            bot.name = "Seed" + std::to_string(room) + "-" + std::to_string(k);
            bot.logon.type = 1;
            bot.room = room;
            QJsonObject answer;
            if (!AddBot(std::move(bot), answer)) {
                error = "cannot seed room " + std::to_string(room);
                return false;
            }
        }
    }
    return true;
}

// The bots' games go before the net that carries them, and both before the server's own game.
// game_ is already null after a "terminate" command, so it isn't disposed twice.
LobbyServer::~LobbyServer() {
    for (Bot& bot : bots_) botNet_->NSpGame_Dispose(bot.game, kNSpGameFlag_ForceTerminateGame);
    botNet_.reset();
    if (game_ != nullptr) net_->NSpGame_Dispose(game_, kNSpGameFlag_ForceTerminateGame);
    net_.reset();
}

// Returns false with the reason in error. The log comes first, so both kinds of server can write
// to it.
bool LobbyServer::Start(std::string& error) {
    if (!options_.logFile.empty() && !log_.Open(options_.logFile)) {
        error = "cannot write the log " + options_.logFile;
        return false;
    }
    // A fault server needs no accounts, certificate or game: net_ and game_ stay null, and Run
    // chooses its path by fault_.
    if (options_.mode != FaultMode::None) {
        fault_ = std::make_unique<FaultListener>();
        if (!fault_->Listen(options_.bindAddress, options_.port, error)) return false;
        port_ = fault_->Port();
        return true;
    }
    if (!options_.accountsFile.empty() && !accounts_.Load(options_.accountsFile, error)) {
        error = options_.accountsFile + ": " + error;
        return false;
    }
    ServerCertificate certificate;
    // Given files must come as a pair. With neither, a certificate is kept in the state folder,
    // else under XDG_CONFIG_HOME, else under HOME/.config, else under ./.config.
    if (!options_.certificateFile.empty() || !options_.keyFile.empty()) {
        if (options_.certificateFile.empty() || options_.keyFile.empty()) {
            error = "--cert and --key go together";
            return false;
        }
        if (!ReadCertificateFiles(options_.certificateFile, options_.keyFile, certificate, error))
            return false;
    } else {
        std::string folder = options_.stateFolder;
        if (folder.empty()) {
            const char* config = std::getenv("XDG_CONFIG_HOME");
            const char* home = std::getenv("HOME");
            folder = config != nullptr && *config != '\0'
                         ? std::string(config)
                         : std::string(home ? home : ".") + "/.config";
            folder += "/zorrins-pallow/lobby-server";
        }
        if (!KeptCertificate(folder, options_.bindAddress, certificate, error)) return false;
    }

    NetSprocket::Timing timing;
    // A delay of 0 ms still gives a maximum of 1 ms, and the maximum is never below the delay
    // itself. Without the option NetSprocket's own timing stands.
    if (options_.refusalDelay) {
        timing.refusalDelay = *options_.refusalDelay;
        timing.maxRefusalDelay = std::max(*options_.refusalDelay, 1ms);
    }
    net_ = std::make_unique<NetSprocket>(timing);
    net_->NSpInitialize(0, 0, 0, kLobbyGameId, 0);
    if (net_->SetHostCertificate(certificate.certificatePem, certificate.privateKeyPem) != 0) {
        error = "the certificate and key cannot be used together";
        return false;
    }
    if (!MakeOwnPictures(error)) return false;
    // Both handlers are in place before the game is hosted, so the very first join is already
    // decided by JoinRequest.
    net_->NSpInstallJoinRequestHandler(JoinRequestProc, this);
    net_->InstallGroupRequestPolicy(GroupPolicyProc, this);
    NSpProtocolReference protocol = NSpProtocol_CreateIP(options_.port, 0, 0);
    if (!options_.bindAddress.empty() &&
        SetProtocolBindAddress(protocol, options_.bindAddress.c_str()) != 0) {
        // The protocol isn't in a list yet, so it is disposed here by itself; further down,
        // disposing the list is enough.
        NSpProtocol_Dispose(protocol);
        error = "not an address to listen on: " + options_.bindAddress;
        return false;
    }
    NSpProtocolListReference protocols = nullptr;
    NSpProtocolList_New(protocol, &protocols);
    const OSStatus hosted = net_->NSpGame_Host(
        &game_, protocols, kLobbyMaxPlayers, MakeStr31("VordaWorld"), MakeStr31(""),
        MakeStr31(kServerPlayerName), 0, kNSpClientServer, kNSpGameFlag_DontAdvertise);
    NSpProtocolList_Dispose(protocols);
    if (hosted != 0) {
        error = "cannot listen on port " + std::to_string(options_.port) + " (error " +
                std::to_string(hosted) + ")";
        return false;
    }
    // The rooms first: a client takes the first eight groups for its rooms.
    std::vector<NSpGroupID> groups;
    for (int i = 0; i < kLobbyRoomCount; ++i) groups.push_back(kFirstRoomGroup - i);
    for (std::size_t k = 0; k < ServerApplications().size(); ++k)
        groups.push_back(kApplicationGroupBase - static_cast<NSpGroupID>(k));
    for (NSpGroupID fixed : {kBusyGroupId, kCaptainsGroupId, kAdmiralsGroupId, kAcceptPagesGroupId})
        groups.push_back(fixed);
    for (NSpGroupID id : groups) {
        // NSpGroup_New takes a pointer, so the wanted id goes in through a copy and the error text
        // can still name the original.
        NSpGroupID made = id;
        if (net_->NSpGroup_New(game_, &made) != 0) {
            error = "cannot make group " + std::to_string(id);
            return false;
        }
    }
    // Asked of the host rather than taken from the options, so the log and Port() give the port
    // really in use.
    port_ = net_->HostPort(game_);
    QJsonObject started;
    started["event"] = "started";
    started["port"] = port_;
    started["bind"] = Latin1(options_.bindAddress);
    log_.Write(started);
    return true;
}

// --- The I/O thread's decisions ----------------------------------------------------------------

bool LobbyServer::JoinRequest(const NSpJoinRequestMessage& request, Str255& reason) {
    // Decides a join on the I/O thread. The checks go from the cheapest to the account, and the
    // first that fails fills in the reason and logs the denial. Approval puts the name in
    // signedOn_, which keeps it taken until PlayerLeft, and the logon in pending_, where
    // PlayerJoined collects it.
    const std::string name(PStrText(request.name));
    const std::string password(PStrText(request.password));
    QJsonObject line;
    line["event"] = "join";
    line["name"] = Latin1(name);
    line["type"] = static_cast<double>(request.theType);
    line["password"] = password.empty() ? "" : kRedacted;
    const auto deny = [&](std::string text) {
        line["result"] = "denied";
        line["reason"] = Latin1(text);
        log_.Write(line);
        reason = MakeStr255(text);
        return false;
    };

    const std::optional<LobbyJoinData> data = DecodeLobbyJoinData(request.customData);
    // Missing or undecodable join data gives -1 too, so the single test below covers data, program
    // and protocol.
    const int application = data ? ApplicationIndex(data->gameCode) : -1;
    if (!data || application < 0 || !SameVersion(data->protocolVersion, kLobbyProtocolVersion))
        return deny("Version: this server does not speak this program's lobby protocol.");
    PendingJoin pending;
    pending.logon.type = request.theType;
    pending.logon.application = application;
    pending.asked = Clock::now();
    // Held to the end: the test of signedOn_ and the insertion must be one step, and `account`
    // points into accounts_, which a password change may alter.
    std::lock_guard lock(mutex_);
    if (VersionBelow(data->programVersion, minimumVersion_))
        return deny("Version: this server needs a newer version of the program.");
    if (const auto it = denials_.find(name); it != denials_.end()) return deny(it->second);
    if (accounts_.IsBanned(name)) return deny(name + " is banned from this server.");
    // A join that never arrived gives its name back after a while.
    std::erase_if(pending_, [&](const auto& entry) {
        // Swept only when another join gets this far: an entry 59 s old stays, while one 60 s old
        // goes and its name leaves signedOn_ with it.
        if (Clock::now() - entry.second.asked < kPendingJoinLifetime) return false;
        signedOn_.erase(entry.first);
        return true;
    });
    if (signedOn_.contains(name)) return deny(name + " is already signed on.");
    if (const auto bot = botLogons_.find(name); bot != botLogons_.end()) {
        // One of the server's own bots, announced by the main loop a moment ago.
        pending.logon = bot->second;
        // The stored logon replaced the whole record, so the application found in this request is
        // put back.
        pending.logon.application = application;
        // One announcement approves one join.
        botLogons_.erase(bot);
        signedOn_.insert(name);
        pending_[name] = pending;
        line["result"] = "approved";
        line["bot"] = true;
        log_.Write(line);
        return true;
    }
    const MemberAccount* account = accounts_.Find(name);
    // Type 0 is a member, who must have an account and its password; role, rank and points come
    // from that account. Type 1 is a guest, who keeps the defaults.
    if (request.theType == 0) {
        if (account == nullptr) return deny("There is no member named " + name + " here.");
        if (!ServerAccounts::PasswordMatches(*account, password))
            return deny("The password for " + name + " is wrong.");
        pending.logon.role = account->role;
        pending.logon.rank = account->rank;
        pending.logon.points = account->points;
    } else if (request.theType == 1) {
        if (account != nullptr)
            return deny(name + " is a member's name; a guest must choose another.");
    } else {
        return deny("Sign on as a member or as a guest.");
    }
    signedOn_.insert(name);
    pending_[name] = pending;
    line["result"] = "approved";
    log_.Write(line);
    return true;
}

// Runs on the I/O thread and only answers yes or no; the grouping itself is NetSprocket's work.
// The busy and accept-pages groups are open to every player, and leaving a room is always allowed.
bool LobbyServer::GroupRequest(NSpPlayerID player, NSpGroupID group, bool add) {
    bool allowed = false;
    if (group == kBusyGroupId || group == kAcceptPagesGroupId) {
        allowed = true;
    } else if (IsRoom(group)) {
        allowed = true;
        if (add) {
            NSpPlayerInfoPtr info;
            // A player whose info can't be had counts as a guest, and so is kept out of premier
            // rooms.
            const bool guest =
                net_->NSpPlayer_GetInfo(game_, player, info) != 0 || !info || info->type != 0;
            if (info) net_->NSpPlayer_ReleaseInfo(game_, info);
            // Mask 5 (binary 101) makes rooms 0 and 2 premier. The shift binds tighter than the &,
            // so this tests the room's own bit.
            const bool premier = (premierRoomMask_.load() >> RoomIndex(group) & 1u) != 0;
            NSpGroupInfoPtr members;
            // A room whose info can't be had counts as not full.
            const bool full = net_->NSpGroup_GetInfo(game_, group, members) == 0 && members &&
                              members->players.size() >= static_cast<std::size_t>(kFullRoomPlayers);
            if (members) net_->NSpGroup_ReleaseInfo(game_, members);
            allowed = !(premier && guest) && !full;
        }
    }
    // The captains', admirals' and application groups are the server's to give.
    QJsonObject line;
    line["event"] = "group-request";
    line["player"] = player;
    line["group"] = group;
    line["add"] = add;
    line["allowed"] = allowed;
    log_.Write(line);
    return allowed;
}

// --- The main loop -------------------------------------------------------------------------------

void LobbyServer::Run() {
    // Set before either loop starts, since both the fault listener and Serve stop as soon as it is
    // false.
    running_ = true;
    if (fault_) {
        const char* mode = options_.mode == FaultMode::Blackhole       ? "blackhole"
                           : options_.mode == FaultMode::CloseOnAccept ? "close-on-accept"
                                                                       : "garbage";
        // fault_->Run occupies the calling thread, so a second one watches for the end of control.
        // Control lines aren't carried out in this mode; only their end matters.
        std::thread control([this] {
            while (running_) {
                {
                    std::lock_guard lock(mutex_);
                    if (controlEnded_) running_ = false;
                }
                std::this_thread::sleep_for(kPollInterval);
            }
        });
        fault_->Run(options_.mode, running_, [this, mode](const std::string& peer) {
            QJsonObject line;
            line["event"] = "accept";
            line["mode"] = mode;
            line["peer"] = Latin1(peer);
            log_.Write(line);
        });
        // fault_->Run returns only once running_ is false, which also ends the control thread's
        // loop.
        control.join();
        return;
    }
    Serve();
}

void LobbyServer::Serve() {
    while (running_) {
        std::deque<std::string> lines;
        {
            std::lock_guard lock(mutex_);
            // Taken out in one swap, so the commands run without the lock. Some of them lock
            // mutex_ themselves and would otherwise wait for their own thread.
            lines.swap(controlLines_);
            // Lines posted before the end still run: the server stops only on a pass that finds
            // none left.
            if (controlEnded_ && lines.empty()) running_ = false;
        }
        for (const std::string& line : lines) Control(line);
        // "quit" and "terminate" take effect here; after "terminate" there is no game left to wait
        // on.
        if (!running_ || game_ == nullptr) break;
        NSpMessagePtr message = net_->WaitMessage(game_, kPollInterval);
        // Empties the queue before the timed work, so a burst of messages isn't slowed to one per
        // pass.
        while (message) {
            HandleMessage(*message);
            net_->NSpMessage_Release(game_, message);
            message = net_->NSpMessage_Get(game_);
        }
        RunDue();
        DropIdleClients();
        PumpBots();
    }
}

void LobbyServer::HandleMessage(NSpMessage& message) {
    const std::int32_t code = message.What();
    const NSpPlayerID from = message.From();
    // Every message from a known client restarts its idle time, even one that is refused below.
    if (auto it = clients_.find(from); it != clients_.end()) it->second.lastSeen = Clock::now();
    switch (code) {
        case kNSpPlayerJoined:
            PlayerJoined(message);
            return;
        case kNSpPlayerLeft:
            PlayerLeft(message);
            return;
        case kNSpPlayerAddedToGroup:
        case kNSpPlayerRemovedFromGroup: {
            // Group changes are only written to the log; the server keeps no copy of who is in
            // which group.
            if (const auto event = DecodeGroupEvent(message.Bytes())) {
                QJsonObject line;
                line["event"] = code == kNSpPlayerAddedToGroup ? "added" : "removed";
                line["group"] = event->group;
                line["player"] = event->player;
                log_.Write(line);
            }
            return;
        }
        default:
            break;
    }
    QJsonObject line = ServerLog::DescribeMessage("in", message.Bytes());
    if (auto it = clients_.find(from); it != clients_.end())
        line["player"] = Latin1(it->second.name);
    // Only codes from kFirstLobbyMessage up are checked. A refused message is still logged, marked
    // as such, and then dropped.
    const bool refused = code >= kFirstLobbyMessage && !IsAllowedAtLobbyServer(code, from);
    if (refused) line["refused"] = true;
    log_.Write(line);
    if (refused) return;
    const auto it = clients_.find(from);
    // A message from a player who has left, or who never became a client, is logged without a name
    // and goes no further.
    if (it == clients_.end()) return;
    if (code == kNewPasswordMessage) {
        ChangePassword(it->second, message);
    } else {
        ServeRequest(it->second, message);
    }
}

// Only a member (type 0) with a readable, non-empty new password gets a change; anything else is
// logged with changed false.
void LobbyServer::ChangePassword(const Client& client, const NSpMessage& message) {
    QJsonObject line;
    line["event"] = "password-changed";
    line["name"] = Latin1(client.name);
    const std::optional<std::string> password =
        DecodeLobbyTextMessage(message.Bytes(), kMaxLogonTextLength);
    // Hashed before the lock is taken, so joins on the I/O thread don't wait for it.
    std::string hash = password && !password->empty() ? HashPassword(*password) : std::string();
    std::string error;
    bool changed = false;
    if (client.logon.type == 0 && !hash.empty()) {
        std::lock_guard lock(mutex_);
        changed = accounts_.SetPasswordHash(client.name, hash);
        // `changed` tells of the account in memory. A failed save adds the error to the log line,
        // and without an accounts file the change lasts only as long as the server.
        if (changed && !options_.accountsFile.empty() &&
            !accounts_.Save(options_.accountsFile, error)) {
            line["error"] = Latin1(error);
        }
    }
    line["changed"] = changed;
    log_.Write(line);
}

void LobbyServer::PlayerJoined(const NSpMessage& message) {
    const auto bytes = message.Bytes();
    // The fields below are read at fixed offsets, so a shorter message is ignored. memcpy is used
    // because the bytes need not be aligned for the integers.
    if (bytes.size() < kNSpPlayerJoinedLength) return;
    NSpPlayerID id = 0;
    NSpPlayerType type = 0;
    std::memcpy(&id, bytes.data() + kNSpPlayerJoinedId, sizeof id);
    std::memcpy(&type, bytes.data() + kNSpPlayerJoinedType, sizeof type);
    if (id <= kNSpHostID) return;  // the server itself
    Client client;
    client.id = id;
    client.logon.type = type;
    client.name = std::string(PStrText(bytes.subspan(kNSpPlayerJoinedName, kNSpStr31Size)));
    client.lastSeen = Clock::now();
    {
        std::lock_guard lock(mutex_);
        // Collects what JoinRequest decided, with the type taken from the join message itself.
        // Erasing the entry keeps the 60 s sweep from freeing the name of a player who did arrive.
        if (const auto it = pending_.find(client.name); it != pending_.end()) {
            client.logon = it->second.logon;
            client.logon.type = type;
            pending_.erase(it);
        }
    }
    // Must come before the script, whose queued sends go out only while the id is in clients_.
    clients_[id] = client;
    QJsonObject line;
    line["event"] = "joined";
    line["player"] = id;
    line["name"] = Latin1(client.name);
    line["role"] = Latin1(RoleName(client.logon.role));
    log_.Write(line);
    RunSignOnScript(client);
}

// Frees the name for a new sign-on. A player unknown to clients_ is still logged, but by id alone.
void LobbyServer::PlayerLeft(const NSpMessage& message) {
    const std::optional<NSpPlayerID> id = DecodePlayerLeftId(message.Bytes());
    if (!id) return;
    QJsonObject line;
    line["event"] = "left";
    line["player"] = *id;
    if (const auto it = clients_.find(*id); it != clients_.end()) {
        line["name"] = Latin1(it->second.name);
        std::lock_guard lock(mutex_);
        // The name is read through the iterator, so this must come before the client is erased.
        signedOn_.erase(it->second.name);
        clients_.erase(it);
    }
    log_.Write(line);
}

// Puts the client in its application and role groups, then queues the script's messages in due_. A
// queued message is built now, so later changes to banners, icons or the mask don't reach it.
void LobbyServer::RunSignOnScript(const Client& client) {
    const NSpPlayerID id = client.id;
    net_->NSpGroup_AddPlayer(game_, kApplicationGroupBase - client.logon.application, id);
    if (client.logon.role == MemberRole::Captain)
        net_->NSpGroup_AddPlayer(game_, kCaptainsGroupId, id);
    if (client.logon.role == MemberRole::Admiral)
        net_->NSpGroup_AddPlayer(game_, kAdmiralsGroupId, id);
    // Delays add up, so a late step holds back those after it: with 500 ms on the second step and
    // 200 ms on the third, they go at 500 and 700 ms, and the rest also at 700 ms. The order
    // relies on due_ keeping entries of equal time in the order they were added.
    Clock::time_point at = Clock::now();
    for (std::int32_t code : kScriptSteps) {
        const StepControl step = steps_.contains(code) ? steps_[code] : StepControl{};
        // An omitted step's delay isn't counted either.
        if (step.mode == StepMode::Omit) continue;
        // One step, but one message for each stored banner, all due at the same time. With no
        // banners nothing is sent, though the delay still counts. A corrupt banner is a single
        // message from ScriptMessage.
        if (code == kBannerInfoMessage && step.mode != StepMode::Corrupt) {
            at += step.delay;
            for (const auto& [bannerId, banner] : banners_) {
                due_.emplace(at, [this, id, message = BannerInfoMessage(id, bannerId, banner)] {
                    if (clients_.contains(id)) SendTo(message);
                });
            }
            continue;
        }
        if (code == kBackupServerListMessage && options_.backups.empty() &&
            step.mode != StepMode::Corrupt) {
            continue;  // an empty list would wipe the client's backups
        }
        at += step.delay;
        const bool corrupt = step.mode == StepMode::Corrupt;
        std::vector<std::uint8_t> message = ScriptMessage(code, client, corrupt);
        due_.emplace(at, [this, id, message = std::move(message)] {
            // The client may leave before a delayed message is due; it is then dropped.
            if (clients_.contains(id)) SendTo(message);
        });
    }
    // Steps without a delay go out at once instead of on the next pass of the main loop.
    RunDue();
}

// Builds the step's proper message first and then, if asked, spoils its length or count, so that a
// client can be tried with one fault at a time.
std::vector<std::uint8_t> LobbyServer::ScriptMessage(std::int32_t code, const Client& client,
                                                     bool corrupt) const {
    const NSpPlayerID id = client.id;
    std::vector<std::uint8_t> message;
    switch (code) {
        case kSignOnAcceptedMessage: {
            SignOnAcceptedBody body;
            NetEndpoint peer;
            net_->GetConnectionEndpoints(game_, id, nullptr, &peer);
            // The option replaces only the address; the port is still the one the connection came
            // from.
            body.seenAddress = SocketAddressOf(
                options_.seenAddress.empty() ? peer.address : options_.seenAddress, peer.port);
            body.rank = client.logon.rank;
            body.points = client.logon.points;
            body.premierRoomMask = premierRoomMask_.load();
            message = BuildSignOnAcceptedMessage(id, body);
            // The length is set one byte short of the complete message.
            if (corrupt) SetMessageLength(message, message.size() - 1);
            break;
        }
        case kApplicationListMessage: {
            ApplicationListBody body;
            body.count = static_cast<std::uint32_t>(ServerApplications().size());
            // body.codes must have room for the whole table; the copy doesn't check.
            std::copy(ServerApplications().begin(), ServerApplications().end(), body.codes.begin());
            message = BuildApplicationListMessage(id, body);
            // Claims 17 applications, while the table holds one.
            if (corrupt) PutU32At(message, kNSpMessageHeaderSize, 17);
            break;
        }
        case kIconListMessage: {
            IconListBody icons;
            // The icon number is the program's place in the table; version 1 stands in where no
            // picture was stored.
            for (std::size_t k = 0; k < ServerApplications().size(); ++k)
                icons.push_back({static_cast<std::int16_t>(k), ServerApplications()[k],
                                 k < icons_.size() ? icons_[k].version : 1});
            message = BuildIconListMessage(id, icons);
            if (corrupt) {
                PutU32At(message, kNSpMessageHeaderSize, 3);  // three icons, none of them there
                SetMessageLength(message, lobby::kIconListLengthBase);
            }
            break;
        }
        case kGameNameListMessage: {
            GameNameListBody body;
            body.names = {"Pallow"};
            body.places = {1};
            message = BuildGameNameListMessage(id, body);
            if (corrupt)
                SetMessageLength(message, message.size() - 5);  // the name's NUL and its place
            break;
        }
        // Reached only for the corrupt step, since RunSignOnScript builds the proper banners
        // itself.
        case kBannerInfoMessage: {
            BannerInfoBody body;
            message = BuildBannerInfoMessage(id, body);
            // A banner id below the range the client takes.
            message[kNSpMessageHeaderSize] = 0x7C;
            // Together the two bytes read, big-endian, as 0x7CFF, or 31999.
            message[kNSpMessageHeaderSize + 1] = 0xFF;
            break;
        }
        case kBackupServerListMessage:
            message = BuildBackupServerListMessage(id, options_.backups);
            // Overwrites the first four bytes after the header with 17, whatever the number of
            // addresses that follow.
            if (corrupt) PutU32At(message, kNSpMessageHeaderSize, 17);
            break;
        default:
            break;
    }
    return message;
}

// The recipient is already in the message's header. One too short to have a header, like the empty
// result of ScriptMessage for an unknown code, is dropped without a log line; a failed send is
// logged and not repeated.
void LobbyServer::SendTo(std::span<const std::uint8_t> message) {
    if (message.size() < kNSpMessageHeaderSize) return;
    const OSStatus result = net_->NSpMessage_Send(game_, message, kNSpSendFlag_Registered);
    QJsonObject line = ServerLog::DescribeMessage("out", message);
    if (result != 0) line["error"] = result;
    log_.Write(line);
}

void LobbyServer::RunDue() {
    while (!due_.empty() && due_.begin()->first <= Clock::now()) {
        // Moved out and erased before it runs, so the action may change due_ itself.
        auto action = std::move(due_.begin()->second);
        due_.erase(due_.begin());
        action();
    }
}

void LobbyServer::DropIdleClients() {
    // A timeout of zero or less turns the check off.
    if (options_.idleTimeout.count() <= 0) return;
    const auto now = Clock::now();
    std::vector<NSpPlayerID> idle;
    for (const auto& [id, client] : clients_) {
        if (now - client.lastSeen > options_.idleTimeout) idle.push_back(id);
    }
    for (NSpPlayerID id : idle) {
        QJsonObject line;
        line["event"] = "idle-timeout";
        line["player"] = id;
        log_.Write(line);
        net_->DropPlayer(game_, id, true);
        // The client stays in clients_ until PlayerLeft, so without this the next pass would drop
        // and log it again.
        clients_[id].lastSeen = now;  // its leave follows
    }
}

// --- Control ------------------------------------------------------------------------------------

void LobbyServer::PostControl(std::string line) {
    std::lock_guard lock(mutex_);
    controlLines_.push_back(std::move(line));
}

void LobbyServer::EndOfControl() {
    std::lock_guard lock(mutex_);
    controlEnded_ = true;
}

// The log gets a copy marked "control"; the caller's answer goes out without that mark. With no
// reply function set, only the log hears of it.
void LobbyServer::Answer(QJsonObject answer) {
    QJsonObject logged = answer;
    logged["event"] = "control";
    log_.Write(logged);
    if (reply) reply(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
}

// The pointer leads into clients_ and holds only until that client is erased.
const LobbyServer::Client* LobbyServer::FindClient(std::string_view name) const {
    for (const auto& [id, client] : clients_) {
        if (client.name == name) return &client;
    }
    return nullptr;
}

// A number is taken as a player id without looking it up. "all" and "server" are matched before
// names, so a client with such a name can be reached only by its number.
std::optional<NSpPlayerID> LobbyServer::Recipient(const QJsonObject& command) const {
    const QJsonValue to = command.value("to");
    if (to.isDouble()) return static_cast<NSpPlayerID>(to.toInt());
    const std::string name = Str(to);
    if (name == "all") return kNSpAllPlayers;
    if (name == "server") return kNSpHostOnly;
    if (const Client* client = FindClient(name)) return client->id;
    return std::nullopt;
}

void LobbyServer::Control(const std::string& text) {
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parse);
    QJsonObject answer;
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        answer["reply"] = "error";
        answer["text"] = "not a JSON object";
        Answer(answer);
        return;
    }
    const QJsonObject command = document.object();
    // The answer echoes the command's name, so the sender can match the two. A command may set
    // "ok" itself; otherwise it follows from ControlCommand's result.
    answer["reply"] = command.value("cmd");
    if (!ControlCommand(command, answer)) answer["ok"] = false;
    if (!answer.contains("ok")) answer["ok"] = true;
    Answer(answer);
}

// The commands above the call to Recipient act on the server and need no "to"; "drop", "raw" and
// "send" below it do. False makes the answer's "ok" false.
bool LobbyServer::ControlCommand(const QJsonObject& command, QJsonObject& answer) {
    const std::string cmd = Str(command.value("cmd"));
    if (cmd.rfind("bot", 0) == 0) return BotCommand(command, answer);
    if (cmd == "icon" || cmd == "banner") return PictureCommand(command, answer);
    if (cmd == "profile") return ProfileCommand(command, answer);
    if (cmd == "quit") {
        running_ = false;
        return true;
    }
    if (cmd == "script") {
        const std::int32_t code = command.value("step").toInt();
        if (std::find(kScriptSteps.begin(), kScriptSteps.end(), code) == kScriptSteps.end())
            return false;
        const std::string mode = Str(command.value("mode"));
        StepControl step;
        // An unknown or absent mode means Normal, so a command with only the step puts it back.
        // "ms" counts in Normal and Corrupt modes too.
        step.mode = mode == "omit"      ? StepMode::Omit
                    : mode == "delay"   ? StepMode::Delay
                    : mode == "corrupt" ? StepMode::Corrupt
                                        : StepMode::Normal;
        step.delay = std::chrono::milliseconds(command.value("ms").toInt(0));
        // Read when a player joins, so messages already queued keep their old form and time.
        steps_[code] = step;
        return true;
    }
    if (cmd == "deny" || cmd == "undeny") {
        // JoinRequest reads denials_ on the I/O thread. A denial only stops later joins; a player
        // already signed on stays.
        std::lock_guard lock(mutex_);
        if (cmd == "deny") {
            denials_[Str(command.value("name"))] = Str(command.value("reason"));
        } else {
            denials_.erase(Str(command.value("name")));
        }
        return true;
    }
    if (cmd == "minversion") {
        std::lock_guard lock(mutex_);
        // "minor" is the whole minorAndBugRev byte as a plain number: with major 1 and minor 16, a
        // program at 1 and 15 is refused and one at 1 and 16 gets in.
        minimumVersion_ =
            NumVersion{static_cast<std::uint8_t>(command.value("major").toInt()),
                       static_cast<std::uint8_t>(command.value("minor").toInt()), 0, 0};
        return true;
    }
    if (cmd == "roommask") {
        // Read as a double because toInt would lose masks above 2147483647, such as 2147483648 for
        // bit 31 alone. Connected clients aren't told; sending kRoomMaskMessage does that.
        premierRoomMask_ = static_cast<std::uint32_t>(command.value("mask").toDouble());
        return true;
    }
    if (cmd == "terminate") {
        net_->NSpGame_Dispose(game_, kNSpGameFlag_ForceTerminateGame);
        // Null tells Serve to stop and the destructor that there is no game to dispose of. Control
        // still sends the answer afterwards.
        game_ = nullptr;
        clients_.clear();
        running_ = false;
        return true;
    }
    const std::optional<NSpPlayerID> to = Recipient(command);
    if (!to) {
        answer["text"] = "no such player";
        return false;
    }
    if (cmd == "drop") {
        return net_->DropPlayer(game_, *to, command.value("notice").toBool(true)) == 0;
    }
    if (cmd == "raw") {
        const std::vector<std::uint8_t> body = FromHex(Str(command.value("hex")));
        // A given length is passed on even if it doesn't fit the body, so wrong lengths can be
        // tried; a negative one becomes 0.
        std::optional<std::size_t> length;
        if (command.contains("length"))
            length = static_cast<std::size_t>(std::max(0, command.value("length").toInt()));
        SendTo(RawMessage(command.value("code").toInt(), *to, body, length));
        return true;
    }
    if (cmd != "send") return false;
    const std::int32_t code = command.value("code").toInt();
    const std::string text = Str(command.value("text"));
    switch (code) {
        case kPingMessage:
        case kAlternateServerMessage:
        case kChooseNewPasswordMessage:
        case kHideBannerMessage:
        case kGhostCheckMessage:
            // These codes go out with no body.
            SendTo(RawMessage(code, *to, {}, std::nullopt));
            return true;
        case kAdminTextMessage:
        case kDisconnectNoticeMessage:
        case kBroadcastMessage:
        case kDisconnectNotice2Message:
        case kShowBannerMessage:
        case kNewServerAddressMessage:
            // The text is turned into Mac Roman first, the encoding the lobby messages carry.
            SendTo(BuildLobbyTextMessage(code, *to, WindowsToMacRomanText(text)));
            return true;
        case kBackupServerListMessage: {
            BackupServerListBody addresses;
            for (const QJsonValue& address : command.value("addresses").toArray())
                addresses.push_back(Str(address));
            // Unlike the sign-on script, this also sends an empty list when "addresses" is missing
            // or empty.
            SendTo(BuildBackupServerListMessage(*to, addresses));
            return true;
        }
        case kRoomMaskMessage:
            SendTo(BuildRoomMaskMessage(
                *to, static_cast<std::uint32_t>(command.value("mask").toDouble())));
            return true;
        case kPlayerPointsMessage:
            SendTo(BuildPlayerPointsMessage(
                *to, static_cast<std::uint32_t>(command.value("points").toDouble())));
            return true;
        case kPlayerRankMessage:
            SendTo(BuildPlayerRankMessage(
                *to, PlayerRankBody{static_cast<std::int16_t>(command.value("rank").toInt()),
                                    command.value("points").toInt()}));
            return true;
        default:
            // Only codes whose body can be built from named fields are known here; "raw" takes the
            // body as hex for all others.
            answer["text"] = "send knows no such code; use raw";
            return false;
    }
}

}  // namespace pallow::lobbyserver
