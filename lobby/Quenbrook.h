#pragma once
// The hidden lobby client: the connection to the lobby service and its state, signing on (to the
// main server, then to the backups in order), the logon's progress, the lobby's idle step with its
// keep-alive and timers, ping and ghost replies, the texts of NetSprocket's errors, signing off,
// and the pump that takes the lobby game's messages off the queue. It is a plain object: what it
// shows goes through LobbyUi, time through the lobby clock, settings through LobbySettings.
//
// Trust and the password: every connection is TLS, and the server's certificate is judged
// (LobbyServerTrust) before the logon is sent; a guest sends no password; a server may send the
// client elsewhere only to a dotted IPv4 address, at most three times per sign-on, and a "New
// Server:" is kept only once that server approved the logon.
//
// Boxes never block: one is open at a time and the texts of others wait their turn, while the
// idle step goes on.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "lobby/LobbyAsyncHandler.h"
#include "lobby/LobbyClock.h"
#include "lobby/LobbyRoomSet.h"
#include "lobby/LobbyServerTrust.h"
#include "lobby/LobbySettings.h"
#include "lobby/LobbyUi.h"
#include "lobby/wire/LobbyMessages.h"
#include "platform/NetSprocket.h"

namespace pallow {

// One row of the lobby's player list (and the client's own record).
struct LobbyPlayerRecord {
    std::string name;       // Windows-1252, at most 31 characters
    std::int16_t rank = 0;  // 0 = not ranked
    std::int32_t points = 0;
    NSpPlayerID playerId = 0;
    std::uint8_t busy = 0;
    ApplicationCode applicationCode{};
    std::uint32_t timeAdded = 0;  // lobby clock
    std::uint8_t rankKnown = 0;
};

// The lobby's sounds.
constexpr int kLobbySoundEntered = 31765;  // a player entered the room, or the sign-on completed
constexpr int kLobbySoundLeft = 31766;
constexpr int kLobbySoundChat = 31767;
constexpr int kLobbySoundNotice = 31768;
constexpr int kLobbySoundPage = 31769;
constexpr int kLobbySoundPrivateChat = 31770;

// Lobby-clock units: the keep-alive's period and the logon's time limit are "more than" this.
constexpr std::uint32_t kLobbyKeepAliveUnits = 10;
constexpr std::uint32_t kLogonTimeLimitUnits = 10;
// Ticks a pending administrator text and a banner wait.
constexpr std::uint64_t kAdminTextDelayTicks = 120;
constexpr std::uint64_t kBannerDelayTicks = 60;
// Texts of boxes waiting for the open one to close; more are dropped.
constexpr std::size_t kMaxWaitingBoxes = 16;

class TfrmQuenbrook {
  public:
    TfrmQuenbrook(NetSprocket& net, LobbyUi& ui, const LobbyClock& clock = ProgramLobbyClock(),
                  RegistryStore& registry = CurrentUserRegistry());
    ~TfrmQuenbrook();
    TfrmQuenbrook(const TfrmQuenbrook&) = delete;
    TfrmQuenbrook& operator=(const TfrmQuenbrook&) = delete;

    // --- Called from outside the lobby ---

    // 0 = ready; -2 = NetSprocket older than 1.7.1; -4 = a product title not of 1..31
    // characters; else NetSprocket's error from installing the asynchronous handler. Without a
    // program version the default one is sent.
    int InitLobbyClient(std::string_view productTitle, ApplicationCode gameCode,
                        std::optional<NumVersion> programVersion, std::int32_t callerValue,
                        bool observersAllowed, std::int16_t maxPlayers);
    // Signs on with the sign-on dialog, or directly with the given password (as the player type
    // the settings hold); true when the logon is under way.
    bool SignOn(std::string_view userName, std::string_view password, bool showDialog,
                bool gameLaunchAllowed);
    int SignOff();
    int CloseLobby();
    void LobbyIdle();
    void ShowLobbyWindow();
    void HideLobbyWindow();
    int GetUserName(std::string& name) const;
    int GetPassword(std::string& password) const;
    void SetLobbySoundsOn() { lobbySoundsOn = 1; }
    void SetLobbySoundsOff() { lobbySoundsOn = 0; }
    bool IsOnline() const { return online_; }

    // --- Inside the lobby ---

    // Connects to the server the settings name (then the backups); "Connection Failed." (or why
    // the server was not trusted) when none takes the join.
    bool ConnectToServer();
    // A join to this address, then to each backup in order on the same port, within one overall
    // deadline; true when one is under way.
    bool JoinLobbyServer(std::string_view address);
    void OpenLobbyWindow();
    int LeaveLobbyGame();
    int HideLobbyAndSaveBounds();
    void SendProfileRequestMessage(NSpPlayerID player);
    void KeepAlive();
    void SendKeepAliveMessage();
    void RunLobbyTimers();
    void ShowAdminText();
    void SendPongMessage(NSpPlayerID player);
    void SendGhostReplyMessage();
    void SendPlayerRankMessage(NSpPlayerID recipient);
    // Shows the error's text; 1 when the lobby connection must end.
    int ReportNetSprocketError(OSStatus code);
    void PlayLobbySound(int soundId);
    int OpenDocument(std::string_view address);
    // Sends one lobby message; without a game, or when the send fails, a plain box says so.
    OSStatus SendNetMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                            NSpFlags flags = kRegisteredSendFlag);
    // The starting room (0..7), or -1 with fewer than eight groups or every room full.
    std::int16_t FindRooms();
    void DrainGroupEvents();

    // The boxes: one open, the others' texts waiting.
    void ShowServerMessage(std::string_view text);
    void ShowBox(LobbyBoxKind kind, std::string_view text);
    // The window says the open box was closed; the next waiting one opens.
    void LobbyBoxClosed();
    bool IsBoxOpen() const { return boxOpen_; }
    std::size_t WaitingBoxes() const { return waitingBoxes_.size(); }

    // --- The hosted game and the reports ---
    void EnableGameLaunch();
    void DisableGameLaunch();
    // While hosting: the record's joinable flag and seat counts (kind 0 a human, 2 a computer),
    // announced to the room again each time.
    void SetGameJoinable(bool joinable);
    void AddSeatPlayer(int kind);
    void RemoveSeatPlayer(int kind);
    // Ends a network game started from the lobby: disposes of it and, when that worked, leaves
    // the busy group and withdraws the hosted game.
    int EndLobbyGame(NSpGameReference& game);
    void GameEnded();
    // To the current room (recipient 0) or a player.
    void SendHostedGameMessage(NSpPlayerID recipient);
    void SendHostedGameGoneMessage();
    void ClearHostedGameRecord();
    int SendTableStartReportMessage(const GameResultReport& report);
    // Nothing (1) while offline.
    int SendTableResultReportMessage(const GameResultReport& report,
                                     std::span<const std::uint8_t> extra);

    // --- The pump of the lobby game's messages ---
    void ProcessLobbyMessages();
    void HandleJoinDenied(const std::string& reason);
    void HandleSignOnAccepted(const SignOnAcceptedBody& body);

    // --- State ---
    NetSprocket& net;
    LobbyUi& ui;
    const LobbyClock& clock;
    LobbySettings settings;
    LobbyServerTrust trust;
    LobbyRoomSet rooms;
    LobbyAsyncContext async;

    std::string adminText;
    std::uint64_t adminTextTime = 0;  // ticks; 0 = nothing pending
    std::uint64_t bannerTime = 0;
    LobbyPlayerRecord ownPlayer;
    HostedGameRecord ownHostedGame;
    std::uint8_t gameLaunchAllowed = 1;
    std::uint8_t observersAllowed = 0;
    std::uint8_t addressTranslated = 0;
    std::uint8_t signOnComplete = 0;
    std::int16_t gamesInProgress = 0;
    std::uint8_t privateChatSound = 1;
    std::uint8_t lobbySoundsOn = 1;
    SocketAddressBytes seenAddress{};
    std::int16_t maxPlayers = 4;
    ApplicationCode applicationCode = kPallowGameCode;
    NumVersion lobbyProtocolVersion = kLobbyProtocolVersion;
    NumVersion programVersion = kDefaultProgramVersion;
    std::array<std::uint8_t, kGameJoinDataSize> peerJoinData{};
    std::uint32_t premierRoomMask = 0;
    std::array<std::string, kLobbyRoomCount> roomNames;
    NSpGameReference lobbyGame = nullptr;
    NSpGameReference hostedGame = nullptr;
    NSpPlayerID gameHostId = 0;
    std::uint16_t gamePort = 0;
    // The network game's hand-over callback.
    std::function<void(NSpGameReference game, int kind)> gameCallback;

    // The sign-on watch.
    bool logonClockRunning = false;
    std::uint32_t logonStartTime = 0;
    // The last keep-alive's turn on the lobby clock (0: none yet).
    std::uint32_t lastKeepAlive = 0;

    // Connecting: each attempt waits at most connectTimeoutSeconds, and the main server with all
    // its backups at most connectDeadline in all; the deadline's clock can be replaced in tests.
    std::uint32_t connectTimeoutSeconds = 10;
    std::chrono::milliseconds connectDeadline{20000};
    std::function<std::chrono::steady_clock::time_point()> connectClock;
    // The address of the server the last join went to.
    std::string connectedAddress;

    // Received messages refused by the sender table or their form.
    LobbyRefusalCounts refusals;
    std::uint64_t droppedBoxes = 0;

  private:
    struct PumpStop {
        bool stop = false;
        std::int32_t finalCode = 0;
        std::string finalText;
    };
    void Dispatch(const ReceivedLobbyMessage& message, PumpStop& pump);
    void WatchSignOn(PumpStop& pump);
    bool JoinOne(std::string_view address, std::chrono::steady_clock::time_point deadline,
                 std::span<const std::uint8_t> joinData);
    bool IsCaptain(NSpPlayerID player);
    std::chrono::steady_clock::time_point ConnectNow() const;
    void ResetConnectionState();

    LobbyAsyncInstallation installation_;
    bool online_ = false;
    bool approved_ = false;
    int redirects_ = 0;
    std::optional<std::string> pendingNewServer_;
    bool boxOpen_ = false;
    std::deque<std::pair<LobbyBoxKind, std::string>> waitingBoxes_;
};

}  // namespace pallow
