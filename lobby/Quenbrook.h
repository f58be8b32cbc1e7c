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
#include "lobby/LobbyChatRules.h"
#include "lobby/LobbyClock.h"
#include "lobby/LobbyLists.h"
#include "lobby/LobbyRoomSet.h"
#include "lobby/LobbyServerTrust.h"
#include "lobby/LobbySettings.h"
#include "lobby/LobbyTables.h"
#include "lobby/LobbyUi.h"
#include "lobby/OnlineCache.h"
#include "lobby/wire/LobbyMessages.h"
#include "platform/NetSprocket.h"

namespace pallow {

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
    // Opens an http, https or mailto address; 1 (nothing opened) for any other.
    int OpenDocument(std::string_view address);
    // Sends one lobby message; without a game, or when the send fails, a plain box says so.
    OSStatus SendNetMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                            NSpFlags flags = kRegisteredSendFlag);

    // --- Rooms, their players and the group events ---

    // The starting room (0..7): the first the client may enter (a guest skips the members'
    // rooms) with at most 39 players; -1 with fewer than eight groups or none to enter.
    std::int16_t FindRooms();
    // Empties the lists, enters room i and lists its players; the room list waits for the
    // client's own entry. A room the layer cannot ask for puts the client back into the old one.
    // 0 = asked for.
    int ChangeRoom(int index);
    // The room chooser picked room i: a members' room refused to a guest, a full room refused,
    // else the room changed.
    void RoomListChange(int index);
    void RefreshRoomList();
    // The room list waits for the client's own entry (false) or not.
    void EnableRoomList(bool enabled);
    void DrainGroupEvents();
    void HandlePlayerAddedToGroup(NSpGroupID group, NSpPlayerID player);
    void HandlePlayerRemovedFromGroup(NSpGroupID group, NSpPlayerID player);
    // A row for a player of the room, unless it has one or runs no application the server lists.
    void ListPlayer(NSpPlayerID player, bool isMe);
    // Lists the current room's players; NetSprocket's result.
    int ListRoomMembers();
    std::optional<PlayerRankBody> TakePendingRank(NSpPlayerID player);
    // The player's row, its game and its waiting ranks go.
    void RemovePlayer(NSpPlayerID player, bool disconnected);
    // The row goes with the leave sound and (for another player) a notice.
    void RemovePlayerRow(NSpPlayerID player, bool disconnected);
    void SetPlayerBusy(NSpPlayerID player, bool busy);
    void ClearPlayerList();
    void ClearLists();
    bool IsPlayerInGroup(NSpPlayerID player, NSpGroupID group);
    // The code of the first listed application whose group holds the player.
    std::optional<ApplicationCode> GetPlayerApplication(NSpPlayerID player);
    // A line of the chat memo; a join or leave notice is left out in a room of more than 25.
    void AddChatText(std::string_view text, bool notice);
    // The colour of a player's name: captain, admiral, busy.
    ColorRef PlayerColour(const LobbyPlayerRow& row);
    bool IsMember() const { return settings.playerType == kPremierMemberPlayerType; }

    // --- Chat, muting and paging ---

    // The chat line as typed (Windows-1252): a command, or a line for the room.
    void HandleChatLine(std::string_view line);
    // Sends a text (Windows-1252, through the profanity filter) with a lobby game and a current
    // room only; a room line goes to the current room, with its own copy back to the sender, and
    // is refused while chat is blocked. 1 when nothing was sent.
    OSStatus SendTextMessage(std::string_view text, std::int32_t code, NSpPlayerID destination);
    // The player whose name (and a blank) begins the argument; 0 with its text in the memo.
    NSpPlayerID FindPlayerByName(std::string_view argument, std::size_t& length, bool withBlank);
    bool IsMuted(NSpPlayerID player) const { return mutes.IsMuted(player); }
    // False when the mute list is full.
    bool SetMuted(NSpPlayerID player, bool muted) { return mutes.SetMuted(player, muted); }
    // Whether a room line now is refused (this attempt counts).
    bool IsFlooding();
    void SendPageMessage(NSpPlayerID player);
    void HandlePage(NSpPlayerID sender);
    // A room or private line (unless its sender is muted) in the memo with its sound.
    void HandleChatMessage(std::int32_t code, NSpPlayerID from, const std::string& macText);
    // A player's name as the lobby game knows it (Windows-1252); none when it cannot be read.
    std::optional<std::string> PlayerNameOf(NSpPlayerID player);

    // --- Icons and banners ---

    // A picture file (".jpg", ".jpeg" or ".bmp" in any case) within the limits; none for a missing
    // file or another name, and for one that cannot be read, which a box names.
    std::optional<DibImage> LoadImageFile(const std::string& path,
                                          const OnlinePictureLimits& limits);
    bool LoadIcon(int iconId);
    // The picture of the first application whose icon it is.
    void SetIconImage(int iconId, DibImage picture);
    bool IsListedIcon(int iconId) const;
    bool LoadBanner(int bannerId);
    void SendIconRequestMessage(int iconId);
    void SendBannerRequestMessage(int bannerId);
    void HandleIconList(const IconListBody& icons);
    // The picture of an answer that was asked for, decoded within the limits and written to
    // the path; none when refused (counted) or not written (a box says so).
    std::optional<DibImage> TakePicture(bool asked, const std::optional<std::string>& path,
                                        std::span<const std::uint8_t> jpeg,
                                        const OnlinePictureLimits& limits, int id);
    void StoreIcon(const IconDataBody& icon);
    void HandleBannerInfo(const BannerInfoBody& banner);
    void StoreBanner(const BannerDataBody& banner);
    // The banner's link becomes this and the banner shows once its wait is over.
    void ShowBannerLater(std::string_view link);
    // Whether a click on the banner would open its link (the hand cursor shows then).
    bool BannerHasLink() const;
    void BannerClick();

    // --- Profiles ---

    // The player list's double-click with the players selected: the profile of exactly one is
    // asked for, and its window opens when the reply comes.
    void RequestProfile(std::span<const NSpPlayerID> selected);
    // From the idle step: a reply that has not come after its wait is given up.
    void WatchProfileRequest();
    // A moderation action (ProfileForm.h) on the player of that name (Windows-1252).
    OSStatus SendModerationMessage(std::string_view targetName, int action);
    NSpPlayerID MyId();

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
    // Ends a network game started from the lobby: disposes of it, forgets it and, also when the
    // disposal failed, leaves the busy group and withdraws the hosted game; NetSprocket's result.
    int EndLobbyGame(NSpGameReference& game);
    void GameEnded();
    // To the current room (recipient 0) or a player.
    void SendHostedGameMessage(NSpPlayerID recipient);
    void SendHostedGameGoneMessage();
    void ClearHostedGameRecord();
    // The game row of the record's host added or brought up to date.
    void UpdateGameRow(const HostedGameRecord& record, bool isOwn);
    void RemoveGameRow(NSpPlayerID hostId);
    // The server's name of an application, and its place in the server's table.
    bool GetApplicationName(const ApplicationCode& code, std::string& name) const;
    std::optional<std::size_t> FindApplication(const ApplicationCode& code) const;
    int SendTableStartReportMessage(const GameResultReport& report);
    // Nothing (1) while offline.
    int SendTableResultReportMessage(const GameResultReport& report,
                                     std::span<const std::uint8_t> extra);

    // --- The pump of the lobby game's messages ---
    void ProcessLobbyMessages();
    void HandleJoinDenied(const std::string& reason);
    void HandleSignOnAccepted(const SignOnAcceptedBody& body);
    void HandleApplicationList(const ApplicationListBody& body);
    void HandleGameNameList(const GameNameListBody& body);
    void HandlePlayerPoints(NSpPlayerID from, std::uint32_t points);
    void HandlePlayerRank(NSpPlayerID from, const PlayerRankBody& rank);
    // The server asks for a new password: its dialog, unless it is up already.
    void HandleChooseNewPassword();
    // The dialog's OK with the typed password (Windows-1252): a refusal's text and false, or the
    // password sent and true. It becomes the logon password only when it went out.
    bool ChooseNewPassword(std::string_view password);
    void NewPasswordLater();
    bool IsNewPasswordOpen() const { return newPasswordOpen_; }
    OSStatus SendNewPasswordMessage(std::string_view password);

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
    std::uint32_t signOnsCompleted = 0;  // since the client was made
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

    // The lobby window's lists and the tables the server fills.
    LobbyLists lists;
    std::array<LobbyRoomItem, kLobbyRoomCount> roomItems{};
    bool roomListEnabled = false;
    LobbyApplicationTable applications;
    LobbyGameNameTable gameNames;
    PendingRankQueue pendingRanks;

    // The profile asked for and not yet come, and when it was asked for.
    bool profileWaiting = false;
    std::uint32_t profileRequestTime = 0;

    // The icons and banners.
    OnlineCache pictures;

    // Chat.
    LobbyMuteList mutes;
    LobbyFloodGuard flood;

    // Received messages refused by the sender table or their form.
    LobbyRefusalCounts refusals;
    std::uint64_t droppedBoxes = 0;
    // Requests for a new password that came while its dialog was up.
    std::uint64_t droppedPasswordRequests = 0;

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
    std::chrono::steady_clock::time_point ConnectNow() const;
    void ResetConnectionState();
    void ReturnToOldRoom();

    LobbyAsyncInstallation installation_;
    bool online_ = false;
    bool approved_ = false;
    int redirects_ = 0;
    std::optional<std::string> pendingNewServer_;
    bool boxOpen_ = false;
    std::deque<std::pair<LobbyBoxKind, std::string>> waitingBoxes_;
    // The room a change left, until the client's own entry into the new room (none: -1 inside).
    std::optional<std::int16_t> roomChangeFrom_;
    bool roomEntryPending_ = false;
    bool newPasswordOpen_ = false;
};

}  // namespace pallow
