#pragma once
// The hidden form frmNetCommon: network game control. It starts and ends the network layer, takes
// over a game (from the lobby, or hosted or joined directly), decides on join requests, runs the
// commands that change a running game (leave, restart, add and remove players, readiness), and
// holds the message pump that hands received messages to their handlers one at a time while the
// table is idle.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetGameState.h"
#include "net/game/ChatLines.h"
#include "net/game/JoinApproval.h"
#include "net/game/PictureReceiveCache.h"
#include "net/game/ZKPuppetPull.h"
#include "net/wire/PeerMessages.h"
#include "platform/DibImage.h"
#include "platform/NetSprocket.h"
#include "rules/Cards.h"
#include "rules/Rules.h"

namespace pallow {

class HandEngine;
class LobbyPort;
class NetGameUi;
class NetworkHandPort;
class TfrmGameNetworking;
class TfrmPlugIns;
class PlayersForm;

// The game code of NSpInitialize: a number whose bytes read M, O, R, W in memory.
constexpr NSpGameID kPallowNetGameID = 0x57524F4Du;
constexpr std::uint32_t kNetQueueElements = 1024;
constexpr std::string_view kLobbyProductName = "Pallow";
// Bound of a direct join's wait for the host's answer.
constexpr std::chrono::seconds kJoinAnswerLimit{30};

// A network game's queued message, kept with the game it came in.
struct QueuedNetMessage {
    std::uint64_t session = 0;
    NSpMessagePtr message;
};

class TfrmNetCommon {
  public:
    TfrmNetCommon(HandEngine& engine, NetGameUi& ui, LobbyPort& lobby, TfrmPlugIns& plugIns);
    ~TfrmNetCommon();
    TfrmNetCommon(const TfrmNetCommon&) = delete;
    TfrmNetCommon& operator=(const TfrmNetCommon&) = delete;

    TfrmGameNetworking& GameNetworking() { return *gameNetworking_; }

    // --- Start and end ------------------------------------------------------------------------

    // At table start-up; programVersion is handed to the lobby client (0: none).
    void InitNetwork(std::uint32_t programVersion = 0);
    // True on failure.
    bool InitNetSprocket();
    void ShutdownNetwork();
    // The network idle step, after the game step of each timer tick.
    void PollNetwork();
    // While a game step or a handler waits (a modal box is up): received messages are only moved
    // into the queue, so that NetSprocket's own queue never fills.
    void DrainNetwork();

    // --- The direct entry ---------------------------------------------------------------------

    // Hosts a game for four on the port (0: any free port) with the password (UTF-8); 0 or
    // NetSprocket's error.
    OSStatus HostDirect(std::uint16_t port, const std::string& password);
    // Asks to join the game at the address; the answer is awaited by PollNetwork (IsJoining). 0 or
    // NetSprocket's error (after its box).
    OSStatus JoinDirect(const std::string& address, std::uint16_t port,
                        const std::string& password);
    bool IsJoining() const { return joinGame_ != nullptr; }
    // The port a game hosted here listens on; 0 when none.
    std::uint16_t HostedPort() const;

    // --- Queries ------------------------------------------------------------------------------

    bool IsNetworkGame() const;
    bool CanChat() const;
    bool IsLobbyActive() const;
    // Shows the status line (UTF-8) on the table; an empty text is ignored.
    void ShowStatusText(const std::string& text);
    void ClearStatusText();
    const std::string& StatusText() const { return statusText_; }

    // --- The lobby --------------------------------------------------------------------------

    void LobbyEventCallback(NSpGameReference game, int kind);
    void ConnectToLobby();
    void DisconnectFromLobby();

    // --- Taking over and ending a game ---------------------------------------------------------

    void StartNetworkSession(NSpGameReference game, bool host, bool viaLobby);
    void BeginNetworkGame();
    void TerminateNetworkGame();

    // --- Commands -----------------------------------------------------------------------------

    void LeaveGame();
    void RestartGame();
    // A computer player in the puppet plug-in's clothes, with the skill and style of the host's
    // seat it takes. Nothing when not hosting or the table is full.
    void AddComputerPlayer(const std::string& puppetFile);
    void AddComputerPlayerFromMenu(int item);
    // Nothing when not hosting or the seat holds no one but the host.
    void RemovePlayer(Seat seat);
    void RemovePlayerFromMenu(int item);
    void BroadcastPlayerConfiguration(int oldHumans, int oldComputers, bool restart);
    void SendPlayerList(std::uint8_t kind);
    void SendPlayerProfile(bool newJoiner);
    void SendPlayerReady();
    void ReadyForNextHand();
    void SendRatingPoints(std::int32_t rating);
    // Clears the humans' readiness, and what was heard of it.
    void ClearReadiness();

    // --- The hand (net/game/NetworkHand.cpp) ----------------------------------------------------

    // A bid of one of this machine's seats: to every player, and handled here at once. Nothing
    // when the seat may not bid it now.
    void SendBid(NSpPlayerID id, BidValue bid);
    // The host deals the next hand, the rules changed meanwhile coming into force first.
    void DealNextHand();
    // The host's rules as its Rules dialog accepted them: they become its own at once, and the
    // rules in force (told to the others) only between hands, else just before the next deal.
    void ChangeHostRules(const GameRules& rules);
    bool HasHeldRules() const { return rulesHeld_; }
    // The location's display name (UTF-8) to one player or all, from the host.
    void SendLocationMessage(NSpPlayerID recipient, const std::string& utf8Name);
    // A joiner takes the second copy of the hands before trick play; false when it may not now.
    bool HandleHandInfoMessage(const DealBody& hands);
    // Another machine's seat plays the card in the slot; false when that is not its move now.
    bool HandlePlayCardMessage(NSpPlayerID id, std::int16_t slot);

    // --- The pump and the handlers -------------------------------------------------------------

    void PumpMessages();
    void HandleGameRestartMessage(NSpPlayerID sender);
    void HandleGameTerminatedMessage();
    void HandleGameRulesMessage(const GameRules& rules);
    void HandleLocationMessage(const LocationBody& location);
    void HandleHumanPlayerJoinedMessage(const HumanPlayerNotice& notice);
    void HandleHumanPlayerDroppedMessage(const HumanPlayerNotice& notice);
    void HandlePlayerRemoveMessage(NSpPlayerID id);
    void HandlePlayerListMessage(const ReceivedPlayerList& list);
    void HandlePlayerProfileMessage(const ReceivedPlayerProfile& received);
    void HandleComputerPlayerJoinedMessage(const PlayerAddComputerBody& body);
    // Row builders: the new row, or -1 when the table is full or already has the id.
    int AddHumanNetPlayer(NSpPlayerID id, std::string_view name);
    int AddComputerNetPlayer(const PlayerAddComputerBody& body);
    void RefreshSeatPuppets();

    // --- Chat (net/game/NetChat.cpp) ------------------------------------------------------------

    // The local player's line (UTF-8): into both histories as "<name> text", to every player, and
    // an emoticon that speaks said by the player's own puppet voice. Nothing for an empty line.
    void SendChat(std::string_view utf8Text);
    // Another player's line (Windows-1252) from the seat: into both histories, maybe into the
    // seat's bubble, and the puppet's reaction to an emoticon.
    void ShowChatLine(Seat seat, std::string_view windowsText);
    void HandleChatMessage(NSpPlayerID sender, std::string_view macText);

    // --- Pictures and custom puppets (net/game/NetPictures.cpp) ----------------------------------

    // The player's picture in use, or its absence (null), to every player of a running game.
    void BroadcastMumkinImage(const DibImage* picture);
    // One picture message: the picture as a JPEG, or the message of a player without one.
    void SendMumkinImage(NSpPlayerID recipient, const DibImage* picture);
    // The picture in use to a newcomer or to all as this machine arrives; nothing without one.
    void SendOwnPicture(NSpPlayerID recipient);
    // A picture (or its absence) for the sender's seat: its face, cleared for a picture that is
    // damaged or larger than 64 x 80.
    void HandleMumkinImageMessage(NSpPlayerID sender, const MumkinImageBody& body);
    // The owner answers a request of another player at the table with the chunk it names.
    void HandleWantsZKPuppetMessage(NSpPlayerID sender, const WantsZKPuppetBody& body);
    // Starts the pull of a row's custom puppet pictures for a view, once per request flag.
    void NetworkGameMissingPlayerZKPuppet(int row, int view);
    // The requester keeps a chunk it asked for and asks for the next.
    void HandleZKPuppetMessage(NSpPlayerID sender, const ZKPuppetBody& body);
    // The pulls running, by owner.
    const std::map<NSpPlayerID, ZKPull>& Pulls() const { return pulls_; }

    // Messages refused by the checks, by code; received messages waiting in the queue.
    const std::map<std::int32_t, std::uint64_t>& DroppedCounts() const { return dropped_; }
    std::size_t QueuedCount() const { return queue_.size(); }
    bool TerminatePending() const { return terminate_; }
    // This machine's id in the running game (0: none).
    NSpPlayerID MyId() const { return gNetGame != nullptr ? myId_ : 0; }
    // The puppet files behind the Add Player items, in item order (see AddPlayerMenu.h).
    void SetAddPlayerFiles(std::vector<std::string> files) { addPlayerFiles_ = std::move(files); }
    const std::vector<std::string>& AddPlayerFiles() const { return addPlayerFiles_; }

    JoinGate& Gate() { return gate_; }

  private:
    static bool JoinRequestCallback(NSpGameReference game, const NSpJoinRequestMessage& request,
                                    void* context, Str255& outReason);
    void PollJoining();
    void EndJoining();
    void Dispatch(NSpMessage& message);
    void Drop(std::int32_t code) { ++dropped_[code]; }
    void FlushQueue();
    void PublishGate(int arrived = 0);
    PlayersForm& Players();
    void ResetZKPuppetFlags();
    void EndZKPull(NSpPlayerID owner);
    // The chunk into the picture cache, the whole picture after its last; false when a write or
    // the read back failed.
    bool StoreZKPuppetChunk(int row, Seat seat, const ZKPuppetBody& chunk, std::int32_t pictureId);
    void ShowNamed(std::string_view format, std::string_view windowsName);
    void StartNetworkGame();
    void SendNewJoinerGameInfo(NSpPlayerID joiner);
    // The messages of the hand: false when the message is not one of them.
    bool DispatchHandMessage(const NSpMessage& message);
    // The rules become the ones in force, the scores changing form with partnership play.
    void PutRulesInForce(const GameRules& rules);
    static bool IsWellFormedPlayerList(const PlayerListRecord& record);
    bool IsValidPlayerList(const PlayerListRecord& record) const;

    struct PendingReady {
        NSpPlayerID id = 0;
        std::uint64_t dueTick = 0;
    };

    HandEngine& engine_;
    NetGameUi& ui_;
    LobbyPort& lobby_;
    TfrmPlugIns& plugIns_;
    std::unique_ptr<TfrmGameNetworking> gameNetworking_;
    std::unique_ptr<NetworkHandPort> handPort_;
    // The host's own rules wait for the hand under way to end.
    bool rulesHeld_ = false;

    bool terminate_ = false;
    bool handling_ = false;  // a handler runs (and may wait in a box)
    std::string statusText_;
    std::deque<QueuedNetMessage> queue_;
    std::uint64_t session_ = 0;  // numbers the games taken over, to tell their messages apart
    std::map<std::int32_t, std::uint64_t> dropped_;
    std::vector<std::string> addPlayerFiles_;
    JoinGate& gate_;
    ChatEmoteMemory chatEmotes_;
    PictureReceiveCache pictures_;
    std::map<NSpPlayerID, ZKPull> pulls_;

    // This machine's player id in the running game, kept from its start: NetSprocket forgets it as
    // soon as the game has ended, while its last messages may still wait here.
    NSpPlayerID myId_ = 0;
    // A joiner is seated once the host's first list naming it has come; the host always is. Before
    // that, what the others say cannot be matched to the table yet.
    bool seated_ = false;
    // Players whose readiness this machine has heard of since the flags were last cleared. A list
    // made before the host handled someone's readiness may reach a joiner after it; it does not
    // take back what came before it.
    std::set<NSpPlayerID> readySeen_;
    // New computer players whose readiness waits for a short pause; the pump waits with them.
    std::deque<PendingReady> pendingReady_;

    NSpGameReference joinGame_ = nullptr;
    std::chrono::steady_clock::time_point joinStarted_;
};

extern TfrmNetCommon* frmNetCommon;

}  // namespace pallow
