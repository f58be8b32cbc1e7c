#pragma once
// Our lobby server: one NetSprocket game hosted for the lobby clients, with the eight rooms made
// first, then a group per application of its table and the fixed groups (busy, captains,
// admirals, accept pages). It checks each logon (the program's join data, the member's password
// against its hash, bans, names already signed on), sends each new player the sign-on script
// (application and role groups, then 525, 540, 548, 551, 544 and 565), watches the keep-alives,
// answers what its clients send it, and decides which groups a player may put itself into.
//
// In test mode (control lines on stdin) it also sends any message it is told to, leaves out,
// delays or corrupts steps of the sign-on script, refuses names with given texts, and runs bots:
// other players joined from a second NetSprocket instance inside the process, guests or members
// with a role and a rank, who enter rooms, become busy, announce and withdraw games, and tell
// newcomers to their room their rank and game as the program does. Rooms can be seeded with
// bots before the server says READY. Instead of serving it can play a transport fault
// (FaultListener.h).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FaultListener.h"
#include "ServerAccounts.h"
#include "ServerLog.h"
#include "lobby/wire/LobbyMessages.h"
#include "platform/NetSprocket.h"

class QJsonObject;

namespace pallow::lobbyserver {

constexpr std::uint16_t kDefaultServerPort = 31765;

struct ServerOptions {
    std::string bindAddress;                  // empty: every IPv4 address
    std::uint16_t port = kDefaultServerPort;  // 0: any free port
    std::string accountsFile;
    std::string certificateFile;
    std::string keyFile;
    std::string stateFolder;  // where a certificate the server made is kept
    std::string logFile;
    std::string seenAddress;  // the address reported to each client instead of the one seen
    FaultMode mode = FaultMode::None;
    bool control = false;
    std::vector<std::string> backups;  // sent to each client in 565 when given
    std::uint32_t premierRoomMask = 0;
    std::chrono::seconds idleTimeout{0};  // 0: silent clients stay
    std::optional<std::chrono::milliseconds> refusalDelay;
    // Rooms filled with guest bots at the start: room index and how many.
    std::vector<std::pair<int, int>> seedRooms;
    // A JPEG served as every application's icon instead of the server's own.
    std::string iconFile;
    // Banners announced at each sign-on: id (32000..32010), JPEG file and link.
    struct BannerOption {
        std::int16_t id = kFirstBannerId;
        std::string file;
        std::string link;
    };
    std::vector<BannerOption> banners;
};

// The command line; false with the reason (or the usage) in error. `hashPassword` asks for a hash
// of a password read from standard input instead of a server.
bool ParseServerOptions(int argc, char** argv, ServerOptions& options, bool& hashPassword,
                        std::string& error);
std::string ServerUsage();

// The faults a served picture can play.
enum class PictureFault : std::uint8_t {
    None,
    Truncated,  // the file cut in half
    NotJpeg,    // bytes that are no picture
    Huge,       // a JPEG far larger than any icon or banner
    Empty,      // no bytes at all
    Short,      // a message shorter than its fixed part
    Oversize,   // the file padded beyond what a client takes
    WrongId,    // the answer names a picture nobody asked for
};

class LobbyServer {
  public:
    explicit LobbyServer(ServerOptions options);
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Hosts the lobby game (or opens the fault listener); false with the reason in error.
    bool Start(std::string& error);
    std::uint16_t Port() const { return port_; }
    // Fills the rooms of --seed-room with bots; false with the reason in error.
    bool Seed(std::string& error);
    // Serves until Stop, a "quit" command, or the end of the control input.
    void Run();
    void Stop() { running_ = false; }
    // One control line (JSON), from any thread; handled by Run (test mode only).
    void PostControl(std::string line);
    void EndOfControl();
    // Where replies to control commands go (one JSON object per line).
    std::function<void(const std::string& line)> reply;

    // The I/O thread's callbacks.
    bool JoinRequest(const NSpJoinRequestMessage& request, Str255& reason);
    bool GroupRequest(NSpPlayerID player, NSpGroupID group, bool add);

  private:
    // What a logon the server approved brings: the account's part and the program's.
    struct Logon {
        NSpPlayerType type = 0;
        MemberRole role = MemberRole::Member;
        std::int16_t rank = 0;
        std::int32_t points = 0;
        int application = 0;
    };
    struct Client {
        NSpPlayerID id = 0;
        std::string name;  // Mac Roman, as it signed on
        Logon logon;
        std::chrono::steady_clock::time_point lastSeen;
    };
    struct PendingJoin {
        Logon logon;
        std::chrono::steady_clock::time_point asked;
    };
    enum class StepMode : std::uint8_t { Normal, Omit, Delay, Corrupt };
    struct StepControl {
        StepMode mode = StepMode::Normal;
        std::chrono::milliseconds delay{0};
    };
    struct Scheduled {
        std::chrono::steady_clock::time_point due;
        std::function<void()> action;
    };
    struct Bot {
        std::string name;
        NSpGameReference game = nullptr;
        NSpPlayerID id = 0;
        Logon logon;
        bool announces = true;  // a member tells its rank to the room and to newcomers
        int room = -1;
        std::optional<HostedGameRecord> hosted;
    };

    // A picture the server serves, and the fault it plays instead when told to.
    struct ServedPicture {
        std::uint32_t version = 1;
        std::string link;  // banners only, as sent
        std::vector<std::uint8_t> jpeg;
        PictureFault fault = PictureFault::None;
    };
    enum class ProfileMode : std::uint8_t { Normal, Silent, WrongId, Duplicate, Late };

    void Serve();
    void HandleMessage(NSpMessage& message);
    void PlayerJoined(const NSpMessage& message);
    void PlayerLeft(const NSpMessage& message);
    void RunSignOnScript(const Client& client);
    std::vector<std::uint8_t> ScriptMessage(std::int32_t code, const Client& client,
                                            bool corrupt) const;
    void SendTo(std::span<const std::uint8_t> message);
    void RunDue();
    void DropIdleClients();
    void PumpBots();
    void BotSaw(Bot& bot, const NSpMessage& message);
    void BotSend(const Bot& bot, std::span<const std::uint8_t> message);
    bool AddBot(Bot bot, QJsonObject& answer);
    void ChangePassword(const Client& client, const NSpMessage& message);
    // What clients ask of the server itself (ServerRequests.cpp): profiles and their texts,
    // moderation and the staff's texts, checked against the sender's account.
    void ServeRequest(Client& client, const NSpMessage& message);
    void AnswerProfileRequest(const Client& asker, NSpPlayerID target);
    std::vector<std::uint8_t> ProfileReply(const Client& asker, const Client& target,
                                           NSpPlayerID claimedId) const;
    void StoreProfileText(const Client& client, std::int32_t code, const std::string& text);
    void Moderate(const Client& by, std::int32_t code, const std::string& targetName);
    void StaffText(const Client& by, std::int32_t code, const std::string& text);
    // Pictures (ServerPictures.cpp).
    bool MakeOwnPictures(std::string& error);
    void AnswerIconRequest(const Client& client, std::int16_t iconId);
    void AnswerBannerRequest(const Client& client, std::int16_t bannerId);
    std::vector<std::uint8_t> BannerInfoMessage(NSpPlayerID to, std::int16_t id,
                                                const ServedPicture& banner) const;
    std::vector<std::uint8_t> FaultyPayload(const ServedPicture& picture, std::size_t limit) const;
    bool PictureCommand(const QJsonObject& command, QJsonObject& answer);
    bool ProfileCommand(const QJsonObject& command, QJsonObject& answer);
    void Control(const std::string& line);
    void Answer(QJsonObject answer);
    std::optional<NSpPlayerID> Recipient(const QJsonObject& command) const;
    bool ControlCommand(const QJsonObject& command, QJsonObject& answer);
    bool BotCommand(const QJsonObject& command, QJsonObject& answer);
    Bot* FindBot(const std::string& name);
    const Client* FindClient(std::string_view name) const;

    ServerOptions options_;
    ServerAccounts accounts_;
    ServerLog log_;
    std::unique_ptr<NetSprocket> net_;
    NSpGameReference game_ = nullptr;
    std::unique_ptr<FaultListener> fault_;
    std::uint16_t port_ = 0;
    std::atomic<bool> running_{false};

    // Shared with the I/O thread.
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> denials_;  // name -> reason
    std::set<std::string, std::less<>> signedOn_;              // names signed on or joining
    std::map<std::string, PendingJoin, std::less<>> pending_;
    std::map<std::string, Logon, std::less<>> botLogons_;  // bots about to join
    NumVersion minimumVersion_{0, 0, 0, 0};
    std::atomic<std::uint32_t> premierRoomMask_{0};

    // The main loop's own.
    std::map<NSpPlayerID, Client> clients_;
    std::map<std::int32_t, StepControl> steps_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> due_;
    std::deque<std::string> controlLines_;  // guarded by mutex_
    bool controlEnded_ = false;             // guarded by mutex_
    std::unique_ptr<NetSprocket> botNet_;
    std::vector<Bot> bots_;
    // Profiles of bots that are members (no account holds them).
    std::map<std::string, MemberProfile, std::less<>> botProfiles_;
    // Application k's icon has id k.
    std::vector<ServedPicture> icons_;
    std::map<std::int16_t, ServedPicture> banners_;
    ProfileMode profileMode_ = ProfileMode::Normal;
    std::chrono::milliseconds profileDelay_{0};
};

// Whether a player of that role (none: a guest) may kick, ban, promote or demote a target of that
// role: an admiral any member or guest but an admiral (promoting members and captains, demoting
// captains), a captain only members and guests (kick and ban), nobody else anyone.
bool MayModerate(std::optional<MemberRole> by, std::int32_t code, std::optional<MemberRole> target);

// The application codes the server knows: application k owns group -10 - k.
const std::vector<ApplicationCode>& ServerApplications();

}  // namespace pallow::lobbyserver
