// Network game control: the network layer's start and end, taking a game over, the direct entry,
// join requests and the commands of a running game. The pump and the handlers are in
// NetHandlers.cpp.

#include "net/game/NetCommon.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "common/ByteReader.h"
#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/GameNetworking.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetGameUi.h"
#include "net/game/NetTexts.h"
#include "net/game/NetworkHand.h"
#include "net/wire/WireText.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"

namespace pallow {

// Set by the constructor; the destructor clears it only if it still points at the instance being
// destroyed.
TfrmNetCommon* frmNetCommon = nullptr;

namespace {

// A name NetSprocket gives (length-prefixed Mac Roman) in the table's Windows-1252.
std::string WindowsNameOf(const Str31& name) {
    std::string text(PStrText(name));
    MacRomanToWindows(text);
    return text;
}

// A UTF-8 text of ours as NetSprocket takes names and passwords: Mac Roman, length-prefixed.
Str31 WireStr31(const std::string& utf8) {
    // Goes by way of Windows-1252 because the Mac Roman conversion works on that text, in place.
    std::string text = Utf8ToWindows1252(utf8);
    WindowsToMacRoman(text);
    return MakeStr31(text);
}

}  // namespace

TfrmNetCommon::TfrmNetCommon(HandEngine& engine, NetGameUi& ui, LobbyPort& lobby,
                             TfrmPlugIns& plugIns)
    : engine_(engine), ui_(ui), lobby_(lobby), plugIns_(plugIns), gate_(ProgramJoinGate()) {
    // The order matters: the hand port below takes a reference to this object, and the engine is
    // given the port only when it is complete.
    gameNetworking_ = std::make_unique<TfrmGameNetworking>(*this, engine_, lobby_);
    frmNetCommon = this;
    frmGameNetworking = gameNetworking_.get();
    handPort_ = std::make_unique<NetworkHandPort>(*this, *gameNetworking_, lobby_);
    engine_.SetNetworkSteps(handPort_.get());
}

TfrmNetCommon::~TfrmNetCommon() {
    // Detached before anything else, since the engine was given a plain pointer to handPort_,
    // which is destroyed with this object.
    engine_.SetNetworkSteps(nullptr);
    EndJoining();
    // The global would dangle once the member is destroyed. The comparison leaves alone a pointer
    // that a newer instance has put there.
    if (frmGameNetworking == gameNetworking_.get()) frmGameNetworking = nullptr;
    if (frmNetCommon == this) frmNetCommon = nullptr;
}

PlayersForm& TfrmNetCommon::Players() { return plugIns_.Players(); }

// --- Start and end -------------------------------------------------------------------------------

void TfrmNetCommon::InitNetwork(std::uint32_t programVersion) {
    gNetGame = nullptr;
    gNetViaLobby = 0;
    gNetPlayerCount = 0;
    gGamePhase = kPhaseIdle;
    terminate_ = false;
    for (int row = 0; row < kMaxNetPlayers; ++row) InitNetPlayer(row);
    // True means failure, so the lobby is started only on false.
    const bool failed = InitNetSprocket();
    if (!failed) {
        // Without a lobby client the network is still there: games are hosted and joined
        // directly.
        lobby_.InitLobbyClient(
            kLobbyProductName, kPallowNetGameID, programVersion, kMaxNetPlayers,
            [this](NSpGameReference game, int kind) { LobbyEventCallback(game, kind); });
    }
    // The commands below test this flag first, so after a failed start they return without
    // touching NetSprocket.
    gNetworkAvailable = failed ? 0 : 1;
    lobby_.SetLobbySoundsOn(gSoundEffects != 0);
}

bool TfrmNetCommon::InitNetSprocket() {
    NSpGetVersion();
    const OSStatus status = NSpInitialize(0, 0, kNetQueueElements, kPallowNetGameID, 0);
    // The program's instance outlives a window: a second start finds it ready.
    if (status != 0 && status != kNSpAlreadyInitializedErr) return true;
    // The context is the program's gate and not this object: the handler runs on the I/O thread
    // and may be asked after this object is gone. A nonzero result counts as a failure.
    return NSpInstallJoinRequestHandler(&TfrmNetCommon::JoinRequestCallback, &gate_) != 0;
}

void TfrmNetCommon::ShutdownNetwork() {
    EndJoining();
    // Must run while gNetworkAvailable is still set, because TerminateNetworkGame returns at once
    // when it is 0. The flag is therefore cleared only at the end.
    TerminateNetworkGame();
    if (gNetworkAvailable != 0) lobby_.CloseLobby();
    gGameMode = kSoloMode;
    gNetGame = nullptr;
    gNetworkAvailable = 0;
    gNetPlayerCount = 0;
}

void TfrmNetCommon::PollNetwork() {
    if (gNetworkAvailable == 0) return;
    if (handling_) {
        // A box of a handler is up: its loop runs the timer. Nothing is handled meanwhile.
        DrainNetwork();
        return;
    }
    // Lines the I/O thread left in the gate are shown here, on the main thread, since the join
    // callback does not touch the windows itself.
    for (const std::string& text : gate_.TakeStatus()) ShowStatusText(text);
    if (IsJoining()) PollJoining();
    // A game reference that outlived network mode is ended before any of its messages are handled.
    if (gNetGame != nullptr && gGameMode != kNetworkMode) TerminateNetworkGame();
    if (gNetGame != nullptr && !terminate_) PumpMessages();
    // Tested again after the pump: an ending asked for through this flag waits until PumpMessages
    // has returned, so the game is not disposed of in the middle of its messages.
    if (terminate_) {
        if (gNetGame != nullptr) TerminateNetworkGame();
        terminate_ = false;
    }
    lobby_.LobbyIdle();
}

// --- The direct entry ----------------------------------------------------------------------------

OSStatus TfrmNetCommon::HostDirect(std::uint16_t port, const std::string& password) {
    if (gNetworkAvailable == 0) return kNSpNotInitializedErr;
    // One game at a time: a running game or a join still waiting for its answer blocks a new one.
    if (gNetGame != nullptr || IsJoining()) return kNSpInvalidParameterErr;
    NSpProtocolListReference protocols = nullptr;
    OSStatus status = NSpProtocolList_New(NSpProtocol_CreateIP(port, 0, 0), &protocols);
    if (status != 0) return status;
    // Used twice below, as the name of the game and as the host's name in it.
    const Str31 name = WireStr31(gPlayerIdentity.name);
    NSpGameReference game = nullptr;
    status = NSpGame_Host(&game, protocols, kMaxNetPlayers, name, WireStr31(password), name, 0,
                          kNSpClientServer, 0);
    // Disposed of before the status is looked at, so the list is released whether hosting
    // succeeded or not.
    NSpProtocolList_Dispose(protocols);
    if (status != 0) return status;
    StartNetworkSession(game, true, false);
    return 0;
}

OSStatus TfrmNetCommon::JoinDirect(const std::string& address, std::uint16_t port,
                                   const std::string& password) {
    if (gNetworkAvailable == 0) return kNSpNotInitializedErr;
    if (gNetGame != nullptr || IsJoining()) return kNSpInvalidParameterErr;
    NSpAddressReference where =
        NSpCreateIPAddressReference(address.c_str(), std::to_string(port).c_str());
    if (where == nullptr) return kNSpInvalidAddressErr;
    NSpGameReference game = nullptr;
    // A direct join sends no custom data. The connection itself is bounded by NetSprocket's
    // connect time-out; the host's answer is awaited by PollNetwork.
    const OSStatus status =
        NSpGame_Join(&game, where, WireStr31(gPlayerIdentity.name), WireStr31(password), 0, {}, 0);
    // The address is released on success and failure alike, so the early return below leaks
    // nothing.
    NSpReleaseAddressReference(where);
    if (status != 0) return status;
    // The game stays in joinGame_ and out of gNetGame until the host approves, so the rest of the
    // program still sees no network game. PollJoining takes it from here.
    joinGame_ = game;
    // Starts the wait that PollJoining measures against kJoinAnswerLimit; a steady clock is
    // unaffected by changes to the system time.
    joinStarted_ = std::chrono::steady_clock::now();
    ShowStatusText(std::string(net_texts::kJoining));
    return 0;
}

void TfrmNetCommon::PollJoining() {
    // At most one message is taken per poll, and every path below releases it.
    NSpMessagePtr message = NSpMessage_Get(joinGame_);
    if (message) {
        const std::int32_t what = message->What();
        if (what == kNSpJoinApproved) {
            // The reference moves to a local and joinGame_ is cleared before the session starts.
            // Otherwise a later EndJoining would dispose of the game now being played.
            NSpGameReference game = joinGame_;
            NSpMessage_Release(game, message);
            joinGame_ = nullptr;
            StartNetworkSession(game, false, false);
            return;
        }
        if (what == kNSpJoinDenied || what == kNSpError || what == kNSpGameTerminated) {
            // The text for a lost connection stands unless a denial brings a reason that can be
            // read and is not empty.
            std::string text(net_texts::kJoinLost);
            if (what == kNSpJoinDenied) {
                ByteReader reader(message->Bytes(), kNSpJoinDeniedReason);
                std::string reason = reader.PascalString(kNSpStr255Size);
                MacRomanToWindows(reason);
                if (reader.ok() && !reason.empty()) text = Windows1252ToUtf8(reason);
            }
            // Released while joinGame_ is still valid, because EndJoining disposes of the game and
            // clears the reference.
            NSpMessage_Release(joinGame_, message);
            // The attempt is over before the message box opens. Should the box's loop run the
            // timer, PollNetwork finds no join under way and does not report it twice.
            EndJoining();
            ShowStatusText(text);
            ui_.ShowMessage(text);
            return;
        }
        // Any other message is dropped, and the time limit below still applies, so unrelated
        // traffic does not prolong the wait.
        NSpMessage_Release(joinGame_, message);
    }
    if (std::chrono::steady_clock::now() - joinStarted_ > kJoinAnswerLimit) {
        EndJoining();
        ShowStatusText(std::string(net_texts::kJoinNoAnswer));
        ui_.ShowMessage(std::string(net_texts::kJoinNoAnswer));
    }
}

void TfrmNetCommon::EndJoining() {
    // Makes a second call harmless, which the destructor and ShutdownNetwork rely on when no join
    // is under way.
    if (joinGame_ == nullptr) return;
    NSpGame_Dispose(joinGame_, 0);
    joinGame_ = nullptr;
}

std::uint16_t TfrmNetCommon::HostedPort() const {
    // 0 stands for no hosted game, including on a machine that joined one.
    return gNetGame != nullptr && gNetHost != 0 ? ProgramNetSprocket().HostPort(gNetGame) : 0;
}

// --- Join requests (the I/O thread) --------------------------------------------------------------

bool TfrmNetCommon::JoinRequestCallback(NSpGameReference game, const NSpJoinRequestMessage& request,
                                        void* context, Str255& outReason) {
    // Runs on the I/O thread, so it works only with the gate, the request and the information of
    // the game, and reads none of the game globals.
    auto& gate = *static_cast<JoinGate*>(context);
    NSpGameInfo info;
    // Without game information the gate gets a null pointer, which DecideJoin treats as a password
    // that does not match.
    const bool known = NSpGame_GetInfo(game, &info) == 0;
    const JoinDecision decision = gate.Decide(request, known ? &info : nullptr);
    if (!decision.approve) {
        outReason = MakeStr255(decision.reason);
        if (decision.announce) {
            std::string name(PStrText(request.name));
            MacRomanToWindows(name);
            gate.PostStatus(NameText(net_texts::kJoinAttempt, Windows1252ToUtf8(name)));
        }
    }
    return decision.approve;
}

void TfrmNetCommon::PublishGate(int arrived) {
    // Joiners already queued take their rows before their notice is handled.
    int rows = gNetPlayerCount;
    // Only a host has joiners to count. With two rows in the table and one joiner's notice in the
    // queue, three rows are published, so the row is not promised to someone else in the meantime.
    if (gNetGame != nullptr && gNetHost != 0) {
        for (const QueuedNetMessage& entry : queue_) {
            // A message queued under an earlier session number says nothing about this table.
            if (entry.session != session_ || entry.message->What() != HumanPlayerJoined) continue;
            const auto notice = DecodeHumanPlayerJoined(entry.message->Bytes());
            // The host's own notice is left out because BeginNetworkGame has already counted its
            // row.
            if (notice && notice->id != kNSpHostID) ++rows;
        }
    }
    // With no game the idle phase is published, and DecideJoin refuses anything but the pre-game
    // phase.
    gate_.Publish(gNetGame != nullptr ? gGamePhase : std::uint8_t{kPhaseIdle}, rows, arrived);
}

// --- Queries -------------------------------------------------------------------------------------

bool TfrmNetCommon::IsNetworkGame() const { return gNetGame != nullptr; }

bool TfrmNetCommon::CanChat() const { return gNetGame != nullptr && gNetPlayerCount > 1; }

bool TfrmNetCommon::IsLobbyActive() const { return gNetworkAvailable != 0 && lobby_.IsOnline(); }

void TfrmNetCommon::ShowStatusText(const std::string& text) {
    // An empty text leaves the line as it is; removing it takes ClearStatusText.
    if (text.empty()) return;
    // Kept even when there is no table window to show it in.
    statusText_ = text;
    if (frmLocation != nullptr) frmLocation->ShowStatusText(text);
}

void TfrmNetCommon::ClearStatusText() {
    statusText_.clear();
    if (frmLocation != nullptr) frmLocation->EraseStatusText();
}

void TfrmNetCommon::ShowNamed(std::string_view format, std::string_view windowsName) {
    ShowStatusText(NameText(format, Windows1252ToUtf8(windowsName)));
}

// --- The lobby -----------------------------------------------------------------------------------

void TfrmNetCommon::LobbyEventCallback(NSpGameReference game, int kind) {
    switch (kind) {
        case kLobbyCallbackHosted:
        case kLobbyCallbackJoined:
            // Hosted and joined games take the same path and differ only in the host flag. The
            // last argument marks the game as the lobby's, which decides later how it is disposed
            // of.
            StartNetworkSession(game, kind == kLobbyCallbackHosted, true);
            ui_.ShowMainWindow();
            break;
        case kLobbyCallbackShowTable:
            ui_.ShowMainWindow();
            break;
        case kLobbyCallbackHideLobby:
            lobby_.HideLobbyWindow();
            break;
        default:
            break;
    }
}

void TfrmNetCommon::ConnectToLobby() {
    if (gNetworkAvailable == 0) return;
    if (gPlayerIdentity.personaOffered == 0) {
        // Set before the question is put, so it is not asked again whichever button is chosen.
        gPlayerIdentity.personaOffered = 1;
        const int answer =
            ui_.AskQuestion(std::string(net_texts::kPersonaQuestion),
                            {std::string(net_texts::kCustomize), std::string(net_texts::kNope)}, 0);
        // Answer 0 is the first button in the list, the one that leads to the preferences.
        if (answer == 0) ui_.ShowPreferences(kIdentityPreferencesPage);
    }
    if (lobby_.IsOnline()) {
        lobby_.ShowLobbyWindow();
        return;
    }
    // The last argument allows a game window only while no game is running.
    if (!lobby_.SignOn(gPlayerIdentity.name, gPlayerIdentity.lobbyPassword, gNetGame == nullptr)) {
        // No lobby to sign on to: a game is hosted or joined directly.
        ui_.ShowDirectConnection();
        return;
    }
    // The name and password are read back after signing on, so the stored identity follows what
    // the lobby accepted.
    SetPlayerName(lobby_.GetUserName());
    SetLobbyPassword(lobby_.GetPassword());
}

void TfrmNetCommon::DisconnectFromLobby() {
    if (gNetworkAvailable == 0 || !lobby_.IsOnline()) return;
    if (!ui_.ConfirmLeaveNetworkGame("leave it")) return;
    // Only a lobby game ends with the lobby; one hosted or joined directly goes on. It is ended
    // before signing off because the lobby client itself disposes of it.
    if (gNetViaLobby != 0) TerminateNetworkGame();
    lobby_.SignOff();
}

// --- Taking over and ending a game ---------------------------------------------------------------

void TfrmNetCommon::StartNetworkSession(NSpGameReference game, bool host, bool viaLobby) {
    // Takes over a game that is already open, whether direct or from the lobby. What belonged to
    // the previous game is emptied first, then the globals are pointed at the new one, and
    // BeginNetworkGame sets up the table last.
    ui_.ClearChatHistory();
    chatEmotes_ = {};
    pictures_.Clear();
    pulls_.clear();
    if (gHideLobbyForNewGames != 0) lobby_.HideLobbyWindow();
    gNetGame = game;
    gNetViaLobby = viaLobby ? 1 : 0;
    gNetHost = host ? 1 : 0;
    myId_ = NSpPlayer_GetMyID(game);
    if (!host) ui_.AllowApply(false);
    if (lobby_.IsOnline()) lobby_.DisableGameLaunch();
    // The messages of an earlier game never reach this one.
    FlushQueue();
    // Queue entries carry the number they were queued under, and PublishGate and SendPlayerList
    // skip those whose number differs.
    ++session_;
    // Closes the gate: requests are refused until PublishGate, near the end of BeginNetworkGame,
    // reports the pre-game phase.
    gate_.Reset();
    terminate_ = false;
    // The host sits at its table from the start; a joiner begins unseated.
    seated_ = host;
    pendingReady_.clear();
    rulesHeld_ = false;
    BeginNetworkGame();
}

void TfrmNetCommon::BeginNetworkGame() {
    // Every row fresh: a row left from an earlier game must not lend a joiner its skill.
    for (int row = 0; row < kMaxNetPlayers; ++row) InitNetPlayer(row);
    // Host and joiner alike begin with one row, row 0, as their own. Only the host fills it in
    // below.
    gNetPlayerCount = 1;
    gLocalNetPlayer = 0;
    gGameMode = kNetworkMode;
    gGamePhase = kPhaseNetPreGame;
    Players().ClearFaceCache();
    ClearNetPlayerPuppets();
    ClearReadiness();
    if (gNetHost != 0) {
        NSpPlayerInfoPtr info;
        // The information block is NetSprocket's: the name is copied out of it, and it is released
        // once the row is stored.
        if (NSpPlayer_GetInfo(gNetGame, kNSpHostID, info) == 0 && info) {
            NetPlayerInfo row;
            row.id = kNSpHostID;
            CopyNetPlayerText(WindowsNameOf(info->name), row.name);
            CopyNetPlayerText(Utf8ToWindows1252(gPlayerIdentity.initials), row.initials);
            CopyNetPlayerText(PersonaPuppet(), row.puppet);
            row.gender = gPlayerGender;
            for (int view = 0; view < kNetPuppetViews; ++view)
                row.contentIds[static_cast<std::size_t>(view)] = Players().PuppetId(0, view);
            SetNetPlayerInfo(0, row);
            NSpPlayer_ReleaseInfo(gNetGame, info);
        }
    }
    StartNetworkGame();
    FormOf(frmLocation).ComposeTable();
    // The gate opens only now, when the phase and the first row are in place for the I/O thread to
    // be judged by.
    PublishGate();
    ui_.UpdateMainMenu();
}

void TfrmNetCommon::StartNetworkGame() {
    ui_.ShowNetworkChat();
    engine_.StartNetworkGame();
}

void TfrmNetCommon::ClearReadiness() {
    // The flags in the rows and the set of ids seen ready are cleared together, so neither keeps a
    // readiness the other has lost.
    ClearHumanReadyFlags();
    readySeen_.clear();
}

void TfrmNetCommon::TerminateNetworkGame() {
    if (gNetworkAvailable == 0) return;
    // The host's rules and computer players were in force only for its game.
    gRules = gOwnRules;
    rulesHeld_ = false;
    // Entries 0 through 4 are restored, along with the rules above, even when no game is open.
    for (int seat = 0; seat <= 4; ++seat) {
        gSkills[seat] = gOwnSkills[seat];
        gStyles[seat] = gOwnStyles[seat];
    }
    // This part needs an open game and clears gNetGame, so a second call skips it and only repeats
    // the restoring of settings and the closing of the chat.
    if (gNetGame != nullptr) {
        terminate_ = false;
        // Exactly one side disposes of the game: the lobby for its own games, this method for
        // direct ones.
        if (gNetViaLobby != 0) {
            lobby_.EndLobbyGame(gNetGame);
        } else {
            NSpGame_Dispose(gNetGame, kNSpGameFlag_ForceTerminateGame);
        }
        gNetGame = nullptr;
        gNetViaLobby = 0;
        gNetHost = 0;
        if (lobby_.IsOnline()) lobby_.EnableGameLaunch();
        // Comes after gNetGame is cleared, so FlushQueue only discards the entries and does not
        // hand messages back to a game that has been disposed of.
        FlushQueue();
        pendingReady_.clear();
        gate_.Reset();
        gNetPlayerCount = 0;
        ClearNetPlayerPuppets();
        Players().ClearFaceCache();
        pictures_.Clear();
        pulls_.clear();
        // Solo before the idle phase, so that the table tells the solo record and not a host's
        // wait.
        gGameMode = kSoloMode;
        engine_.EnterIdlePhase(kPhaseIdle);
        // Needs the own skills and styles restored above and solo mode already set, so that the
        // seats show the solo players again.
        RefreshSeatPuppets();
        FormOf(frmGameHelpers).StopSequence();
        ui_.AllowApply(true);
    }
    ui_.EndNetworkChat();
    ui_.UpdateMainMenu();
}

void TfrmNetCommon::FlushQueue() {
    while (!queue_.empty()) {
        // Moved out before the pop, which would otherwise destroy the message while it still has
        // to be released.
        NSpMessagePtr message = std::move(queue_.front().message);
        queue_.pop_front();
        if (gNetGame != nullptr) NSpMessage_Release(gNetGame, message);
    }
}

// --- Commands ------------------------------------------------------------------------------------

void TfrmNetCommon::LeaveGame() {
    if (gNetworkAvailable == 0 || gNetGame == nullptr) return;
    TerminateNetworkGame();
    if (lobby_.IsOnline()) lobby_.ShowLobbyWindow();
}

void TfrmNetCommon::RestartGame() {
    if (gNetworkAvailable == 0 || !IsNetworkHost()) return;
    FormOf(frmGameHelpers).StopSequence();
    // Only the notice goes out here; this method changes neither the phase nor the rows.
    NSHSendGameRestartMessage(gNetGame, kNSpAllPlayers);
}

void TfrmNetCommon::AddComputerPlayer(const std::string& puppetFile) {
    if (!IsNetworkHost() || gNetPlayerCount >= kMaxNetPlayers) return;
    PlayerAddComputerBody body;
    // Computer players get negative ids, which sets them apart from the connected humans that
    // RemovePlayer drops by id > 0. The first free id is taken: with -2 and -4 in use, the new
    // player becomes -3. Three are enough, since the host holds the fourth row.
    for (const NSpPlayerID id : {-2, -3, -4}) {
        if (FindNetPlayerById(id) == -1) {
            body.pseudoId = id;
            break;
        }
    }
    // The host's own choice for the seat the new row takes.
    const int seat = gNetPlayerCount == 1 ? 2 : gNetPlayerCount == 2 ? 3 : 4;
    // A skill of 0 marks a human row, so the clamp raises it to at least 1.
    body.skill = std::clamp<std::uint8_t>(gSkills[seat], 1, 4);
    body.style = std::clamp<std::uint8_t>(gStyles[seat], 1, 3);
    body.puppet = Utf8ToWindows1252(plugIns_.PuppetName(puppetFile));
    NSHSendPlayerAddComputerMessage(gNetGame, body);
    // Handled here exactly as every joiner reads it off the wire.
    if (const auto received =
            DecodePlayerAddComputerMessage(BuildPlayerAddComputerMessage(kNSpAllPlayers, body)))
        HandleComputerPlayerJoinedMessage(*received);
}

void TfrmNetCommon::AddComputerPlayerFromMenu(int item) {
    // The item is a position in addPlayerFiles_, so a negative one or one past the end is ignored.
    if (item < 0 || item >= static_cast<int>(addPlayerFiles_.size())) return;
    AddComputerPlayer(addPlayerFiles_[static_cast<std::size_t>(item)]);
}

void TfrmNetCommon::RemovePlayer(Seat seat) {
    if (!IsNetworkHost()) return;
    const int row = SeatToNetPlayerIndex(seat);
    // The host's own row is no one to remove.
    if (row < 0 || row == gLocalNetPlayer) return;
    // Read while the row still exists; after the removal below, the row may be gone or belong to
    // someone else.
    const NSpPlayerID id = GetNetPlayerId(row);
    NSHSendPlayerRemoveMessage(gNetGame, id);
    HandlePlayerRemoveMessage(id);
    // A removed human no longer holds a place in the game: its connection goes after the notice.
    if (id > 0) ProgramNetSprocket().DropPlayer(gNetGame, id, true);
}

void TfrmNetCommon::RemovePlayerFromMenu(int item) {
    if (item < 0) return;
    // Seat 1 is the local player and has no item, so item 0 stands for seat 2 and item 2 for seat
    // 4.
    RemovePlayer(static_cast<Seat>(item + 2));
}

void TfrmNetCommon::BroadcastPlayerConfiguration(int oldHumans, int oldComputers, bool restart) {
    if (gNetworkAvailable == 0 || !IsNetworkHost()) return;
    if (gNetViaLobby != 0) {
        // The lobby's record is emptied using the counts from before the change and refilled below
        // from the rows as they are now.
        for (int i = 0; i < oldHumans; ++i) lobby_.RemoveSeatPlayer(kLobbySeatHuman);
        for (int i = 0; i < oldComputers; ++i) lobby_.RemoveSeatPlayer(kLobbySeatComputer);
    }
    // Everyone is set ready and then the humans are cleared, which leaves just the computer
    // players ready.
    SetAllNetPlayersReady();
    ClearReadiness();
    ResetZKPuppetFlags();
    // Sent after the readiness is reset, so the list carries the new flags. Kind 2 marks a
    // restart, kind 1 any other change.
    SendPlayerList(restart ? 2 : 1);
    if (gNetViaLobby != 0) {
        // Starts at row 1 because row 0 is the host's own.
        for (int row = 1; row < gNetPlayerCount; ++row)
            lobby_.AddSeatPlayer(GetNetPlayerSkill(row) != 0 ? kLobbySeatComputer
                                                             : kLobbySeatHuman);
        lobby_.SetGameJoinable(gNetPlayerCount < kMaxNetPlayers);
    }
    // Back in the pre-game phase, the next full and ready table picks its first dealer and bidder
    // anew in HandlePlayerReadyMessage.
    gGamePhase = kPhaseNetPreGame;
    StartNetworkGame();
    FormOf(frmLocation).ComposeTable();
    ShowStatusText(std::string(net_texts::kConfigurationChanged));
    RefreshSeatPuppets();
}

void TfrmNetCommon::SendPlayerList(std::uint8_t kind) {
    if (gNetworkAvailable == 0 || !IsNetworkHost()) return;
    // Readiness that came in but waits in the queue counts: it was passed on to the players
    // before this list, but not to one who was not yet in the game.
    DrainNetwork();
    std::set<NSpPlayerID> queuedReady;
    for (const QueuedNetMessage& entry : queue_) {
        if (entry.session != session_) continue;
        const std::int32_t what = entry.message->What();
        // Readiness from before a restart no longer counts. For a queue holding ready from A, the
        // restart, then ready from B, only B is left in the set.
        if (what == kGameRestartMessage && entry.message->From() == kNSpHostID) queuedReady.clear();
        if (what == kPlayerReadyMessage) queuedReady.insert(entry.message->From());
    }
    PlayerListRecord record;
    record.count = gNetPlayerCount;
    record.kind = kind;
    record.contentIdsValid = 1;
    for (int row = 0; row < gNetPlayerCount && row < kMaxNetPlayers; ++row) {
        PlayerListEntry& entry = record.entries[static_cast<std::size_t>(row)];
        entry.name = GetNetPlayerName(row);
        entry.initials = GetNetPlayerInitials(row);
        // The puppet travels under its name, as the file is this machine's own.
        entry.puppet = Utf8ToWindows1252(plugIns_.PuppetName(GetNetPlayerPuppet(row)));
        entry.id = GetNetPlayerId(row);
        entry.skill = GetNetPlayerSkill(row);
        entry.style = GetNetPlayerStyle(row);
        entry.rating = GetNetPlayerRating(row);
        // Ready if either the row or the queue says so.
        entry.ready = GetNetPlayerReady(row) != 0 || queuedReady.contains(entry.id) ? 1 : 0;
        entry.gender = GetNetPlayerGender(row);
        for (int view = 0; view < kNetPuppetViews; ++view)
            entry.contentIds[static_cast<std::size_t>(view)] = GetNetPlayerPuppetId(row, view);
    }
    NSHSendPlayerListMessage(gNetGame, kNSpAllPlayers, record);
}

void TfrmNetCommon::SendPlayerProfile(bool newJoiner) {
    if (gNetGame == nullptr) return;
    PlayerProfileBody profile;
    profile.playerId = myId_;
    profile.initials = Utf8ToWindows1252(gPlayerIdentity.initials);
    profile.puppet = Utf8ToWindows1252(plugIns_.PuppetName(PersonaPuppet()));
    profile.rating = 0;
    profile.newJoiner = newJoiner ? 1 : 0;
    profile.contentIdsValid = 1;
    profile.gender = gPlayerGender;
    for (int view = 0; view < kNetPuppetViews; ++view)
        profile.contentIds[static_cast<std::size_t>(view)] = Players().PuppetId(0, view);
    NSHSendPlayerProfileMessage(gNetGame, profile);
    // A joiner's own row keeps its puppet through the host's lists: it follows the persona here,
    // so this machine's table reads as the host's does.
    if (const int own = FindNetPlayerById(myId_); own >= 0 && !IsNetworkHost())
        SetNetPlayerPuppet(own, PersonaPuppet());
}

void TfrmNetCommon::SendPlayerReady() {
    if (gNetGame == nullptr) return;
    // Sent before it is handled here, because on the host the handler may deal at once, and the
    // others should have this readiness before the deal.
    NSHSendPlayerReadyMessage(gNetGame, kNSpAllPlayers);
    readySeen_.insert(myId_);
    gameNetworking_->HandlePlayerReadyMessage(myId_);
}

void TfrmNetCommon::ReadyForNextHand() { SendPlayerReady(); }

void TfrmNetCommon::SendRatingPoints(std::int32_t rating) {
    if (gNetGame == nullptr) return;
    NSHSendRatingPointsMessage(gNetGame, kNSpAllPlayers, rating);
}

void TfrmNetCommon::SendNewJoinerGameInfo(NSpPlayerID joiner) {
    // The location and the rules go to the new joiner alone; the other players get nothing from
    // this call.
    SendLocationMessage(joiner, ui_.LocationName());
    NSHSendRulesMessage(gNetGame, joiner, gRules);
}

}  // namespace pallow
