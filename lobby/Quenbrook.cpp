/*
 * Carries the lobby client from set-up through sign-on and the idle step to sign-off.
 * InitLobbyClient comes first, SignOn joins the main server or a backup, LobbyIdle is then called
 * again and again to do the work, and SignOff or CloseLobby ends it. The open game is held in
 * lobbyGame and mirrored in async.lobbyGame for the message handler, so joining and leaving must
 * keep the two in step. Notices pass through ShowBox, which lets one box be open at a time.
 */
#include "lobby/Quenbrook.h"

#include <algorithm>

#include "lobby/LobbyTexts.h"
#include "lobby/wire/LobbyText.h"
#include "net/PeerSenders.h"
#include "rules/TickClock.h"
#include "table/ShellFunctions.h"

namespace pallow {

namespace {

constexpr NSpFlags kForceTerminate = kNSpGameFlag_ForceTerminateGame;

// The text of a message's code, for the failure box.
std::int32_t CodeOf(std::span<const std::uint8_t> message) {
    // A message shorter than its header gives 0 rather than a read past the end of the span.
    return message.size() >= kNSpMessageHeaderSize ? LoadMessageHeader(message).what : 0;
}

}  // namespace

// The parameters hide the members of the same name, so net(net) fills the member from the
// argument. Members are built in the order the class declares them, whatever the order here; keep
// that in mind before moving rooms or async, as async is given rooms.
TfrmQuenbrook::TfrmQuenbrook(NetSprocket& net, LobbyUi& ui, const LobbyClock& clock,
                             RegistryStore& registry)
    : net(net),
      ui(ui),
      clock(clock),
      settings(registry),
      trust(registry),
      rooms(net),
      async(net, rooms) {}

TfrmQuenbrook::~TfrmQuenbrook() {
    // The handler goes before the game, so that disposing of the game does not call into an object
    // being destroyed.
    installation_.Uninstall();
    if (lobbyGame != nullptr) net.NSpGame_Dispose(lobbyGame, kForceTerminate);
}

// --- Set-up --------------------------------------------------------------------------------------

int TfrmQuenbrook::InitLobbyClient(std::string_view productTitle, ApplicationCode gameCode,
                                   std::optional<NumVersion> version, std::int32_t callerValue,
                                   bool observers, std::int16_t players) {
    lobbyProtocolVersion = kLobbyProtocolVersion;
    const NumVersion netVersion = net.NSpGetVersion();
    // minorAndBugRev packs the minor version in the high four bits and the bug version in the low
    // four, so 0x71 stands for 7.1: 1.7.0 is refused, 1.7.1 and anything from 2 up pass.
    if (netVersion.majorRev == 0 || (netVersion.majorRev == 1 && netVersion.minorAndBugRev < 0x71))
        return -2;
    programVersion = version.value_or(kDefaultProgramVersion);
    peerJoinData = BuildGameJoinData(GameJoinData{programVersion});
    async.callerValue = callerValue;
    // From here on the handler is installed, even if the title check below returns -4; the
    // destructor takes it out again. A failed installation returns its own status, so callers can
    // meet codes other than -2 and -4.
    if (const OSStatus result = installation_.Install(net, async); result != 0) return result;
    settings.LoadLobbySettings(ui.DesktopBounds());
    if (productTitle.empty() || productTitle.size() > kMaxLogonTextLength) return -4;
    settings.productTitle = std::string(productTitle);
    applicationCode = gameCode;
    ownPlayer.applicationCode = gameCode;
    observersAllowed = observers ? 1 : 0;
    maxPlayers = players;
    settings.LoadServerSettings();
    ClearHostedGameRecord();
    async.groupEvents.Clear();
    async.groupEvents.TakeResync();
    return 0;
}

// --- Signing on ----------------------------------------------------------------------------------

bool TfrmQuenbrook::SignOn(std::string_view userName, std::string_view password, bool showDialog,
                           bool launchAllowed) {
    gameLaunchAllowed = launchAllowed ? 1 : 0;
    // The name is set first because the search for a saved logon below uses the stored copy.
    settings.SetLogonUserName(userName);
    std::string offered;
    if (showDialog) {
        if (const auto found =
                settings.FindSavedLogon(settings.productTitle, settings.logonUserName)) {
            const SavedLogon& saved = settings.savedLogons[*found];
            if (saved.remember) offered = saved.password;
        }
    }
    // This forgets the handle without disposing of anything, so an earlier game must have been
    // left through LeaveLobbyGame before signing on again.
    lobbyGame = nullptr;
    bool signedOn = false;
    if (showDialog) {
        SignOnDialogSetup setup;
        setup.userName = settings.logonUserName;
        setup.guest = settings.useGuestLogon;
        setup.offeredPassword = offered;
        // The box starts ticked exactly when there is a password to offer. The dialog can change
        // setup, which is why remember is read again after it has run.
        setup.remember = !offered.empty();
        settings.SetLogonPassword(offered);
        signedOn = ui.RunSignOnDialog(setup);
        if (signedOn) settings.SaveLogon(setup.remember ? 1 : 0);
        // Both local copies are wiped whether or not the dialog succeeded. The copy in settings
        // stays, since JoinOne reads it for each server it tries.
        WipeText(setup.offeredPassword);
        WipeText(offered);
    } else {
        settings.SetLogonPassword(password);
        signedOn = ConnectToServer();
    }
    if (signedOn) {
        online_ = true;
        ui.SetOnline(true);
    }
    return signedOn;
}

bool TfrmQuenbrook::ConnectToServer() {
    // What an earlier attempt left is dropped, or an old certificate refusal could be reported as
    // the reason for a new failure.
    redirects_ = 0;
    pendingNewServer_.reset();
    trust.ClearRefusal();
    const bool joined = JoinLobbyServer(settings.serverAddress);
    if (!joined) {
        lobbyGame = nullptr;
        ShowServerMessage(trust.Refused() ? trust.RefusalText()
                                          : ConnectionFailedText(kSupportWebAddress));
    }
    return joined;
}

// An empty connectClock means the steady clock, which does not jump when the system time is
// changed.
std::chrono::steady_clock::time_point TfrmQuenbrook::ConnectNow() const {
    return connectClock ? connectClock() : std::chrono::steady_clock::now();
}

void TfrmQuenbrook::ResetConnectionState() {
    approved_ = false;
    logonClockRunning = false;
    signOnComplete = 0;
    async.waitingForRoom.store(1, std::memory_order_release);
    async.serverTables.store(0, std::memory_order_release);
    pictures.ForgetRequests();
}

bool TfrmQuenbrook::JoinOne(std::string_view address,
                            std::chrono::steady_clock::time_point deadline,
                            std::span<const std::uint8_t> joinData) {
    // The deadline is shared by the whole round of servers, so a late backup gets just what the
    // earlier ones left, and none is tried once it has passed.
    const auto left = deadline - ConnectNow();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    const auto leftSeconds = std::chrono::ceil<std::chrono::seconds>(left).count();
    // Rounding up keeps a short remainder from becoming 0 seconds: 200 ms left gives 1, and 2.3 s
    // gives 3 unless connectTimeoutSeconds is lower. That limit must be at least 1, as clamp needs
    // its bounds in order.
    net.NSpSetConnectTimeout(static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(leftSeconds, 1, connectTimeoutSeconds)));
    const std::string host(address);
    const std::string port = std::to_string(settings.serverPort);
    NSpAddressReference reference = NSpCreateIPAddressReference(host.c_str(), port.c_str());
    if (reference == nullptr) return false;
    // The certificate check belongs to one host, so it is made anew for each address tried.
    SetCertificateCheck(reference, trust.CheckFor(host));
    // Name and password are converted to Mac Roman before going into a Str31, which has room for
    // at most 31 bytes.
    const Str31 name = MakeStr31(WindowsToMacRomanText(settings.logonUserName));
    std::string password =
        WindowsToMacRomanText(LogonPasswordToSend(settings.playerType, settings.logonPassword));
    Str31 passwordField = MakeStr31(password);
    WipeText(password);
    NSpGameReference game = nullptr;
    const OSStatus result =
        net.NSpGame_Join(&game, reference, name, passwordField, settings.playerType, joinData, 0);
    // The password field is cleared and the reference released before the result is looked at, so
    // a failed join does both as well.
    std::fill(passwordField.begin(), passwordField.end(), std::uint8_t{0});
    NSpReleaseAddressReference(reference);
    if (result != 0 || game == nullptr) return false;
    lobbyGame = game;
    // The handler learns of the game once the join has succeeded. connectedAddress records the
    // server that answered, which may be a backup.
    async.lobbyGame.store(game, std::memory_order_release);
    connectedAddress = host;
    return true;
}

bool TfrmQuenbrook::JoinLobbyServer(std::string_view address) {
    // Fixed once, before the first attempt; computing it per server would let the total wait grow
    // with the number of backups.
    const auto deadline = ConnectNow() + connectDeadline;
    const auto joinData =
        BuildLobbyJoinData(LobbyJoinData{applicationCode, lobbyProtocolVersion, programVersion});
    // The state is reset once, ahead of the main server, and not between backups. These are tried
    // in their listed order until one joins.
    ResetConnectionState();
    if (JoinOne(address, deadline, joinData)) return true;
    for (const std::string& backup : settings.backupServers) {
        if (JoinOne(backup, deadline, joinData)) return true;
    }
    return false;
}

// --- The lobby window
// ------------------------------------------------------------------------------

void TfrmQuenbrook::OpenLobbyWindow() {
    // The names are fetched on the first opening and kept afterwards; an empty first name is the
    // sign that they are still missing.
    if (roomNames[0].empty()) roomNames = ui.RoomNames();
    ui.ShowLobbyWindow();
}

void TfrmQuenbrook::ShowLobbyWindow() {
    if (adminTextTime != 0) adminTextTime += kAdminTextDelayTicks;
    ui.ShowLobbyWindow();
}

void TfrmQuenbrook::HideLobbyWindow() { ui.HideLobbyWindow(); }

int TfrmQuenbrook::HideLobbyAndSaveBounds() {
    ClearLists();
    ui.ClearChat();
    ui.HideLobbyWindow();
    ui.HideBanner();
    settings.SaveWindowBounds(ui.WindowBounds());
    return 0;
}

int TfrmQuenbrook::GetUserName(std::string& name) const {
    name = settings.logonUserName;
    return 0;
}

int TfrmQuenbrook::GetPassword(std::string& password) const {
    password = settings.logonPassword;
    return 0;
}

// --- Signing off ---------------------------------------------------------------------------------

int TfrmQuenbrook::LeaveLobbyGame() {
    if (lobbyGame == nullptr) return -1;
    rooms.Reset();
    // The handler loses the game before it is disposed of, so it cannot pick up a handle that is
    // going away. If disposal fails, the handle goes back and lobbyGame is kept, so leaving can be
    // tried again.
    async.lobbyGame.store(nullptr, std::memory_order_release);
    const OSStatus result = net.NSpGame_Dispose(lobbyGame, kForceTerminate);
    if (result == 0) {
        lobbyGame = nullptr;
    } else {
        async.lobbyGame.store(lobbyGame, std::memory_order_release);
    }
    logonClockRunning = false;
    // Cleared even when disposal failed, which stops the keep-alive messages.
    approved_ = false;
    return result;
}

int TfrmQuenbrook::SignOff() {
    online_ = false;
    ui.SetOnline(false);
    const int result = LeaveLobbyGame();
    // Offline, the window is hidden and emptied even when there was no game to leave.
    HideLobbyAndSaveBounds();
    return result;
}

int TfrmQuenbrook::CloseLobby() {
    online_ = false;
    ui.SetOnline(false);
    // The result is ignored, unlike in SignOff: closing goes on with no game to leave (-1) or a
    // failed disposal.
    LeaveLobbyGame();
    HideLobbyAndSaveBounds();
    // The logons are written before the wipe, so that the wipe cannot empty what is being saved.
    settings.SaveLogons();
    settings.WipePasswords();
    return 0;
}

// --- The idle step -------------------------------------------------------------------------------

void TfrmQuenbrook::LobbyIdle() {
    // Messages come first, so a sign-on they complete is followed up in this same step.
    ProcessLobbyMessages();
    if (signOnComplete != 0) {
        // The list is emptied before ListRoomMembers fills it, or players already there could
        // appear twice. Clearing signOnComplete at the end makes the block run once per sign-on.
        ClearPlayerList();
        SendPlayerRankMessage(rooms.CurrentRoomId());
        ListRoomMembers();
        PlayLobbySound(kLobbySoundEntered);
        RefreshRoomList();
        signOnComplete = 0;
        ++signOnsCompleted;
    }
    // The exchange reads and clears in one step, so a notice raised in between is not lost. The
    // profile test further down asks boxOpen_ before its own exchange; the other way round, a
    // request would be used up while a box is open.
    if (async.alternateServer.exchange(0, std::memory_order_acq_rel) != 0)
        ShowServerMessage(kAlternateServerText);
    WatchProfileRequest();
    // The profile window is a box of its own: it waits for the open one.
    if (!boxOpen_ && async.profileWindowRequested.exchange(0, std::memory_order_acq_rel) != 0)
        ui.OpenProfileWindow(async.profile.Record());
    DrainGroupEvents();
    KeepAlive();
    RunLobbyTimers();
}

void TfrmQuenbrook::KeepAlive() {
    const std::uint32_t now = clock.Now();
    // Exactly kLobbyKeepAliveUnits is not yet due; the message goes when more than that has
    // passed.
    if (LobbyClockElapsed(now, lastKeepAlive) <= kLobbyKeepAliveUnits) return;
    SendKeepAliveMessage();
    lastKeepAlive = now;
}

void TfrmQuenbrook::SendKeepAliveMessage() {
    // Before its approval a join cannot send; the turn is taken all the same.
    if (lobbyGame != nullptr && approved_) SendNetMessage(lobbyGame, BuildKeepAliveMessage());
}

void TfrmQuenbrook::RunLobbyTimers() {
    const std::uint64_t now = TickCount();
    if (adminTextTime != 0 && now - adminTextTime > kAdminTextDelayTicks &&
        ui.IsLobbyWindowActive()) {
        ShowAdminText();
        adminTextTime = 0;
    }
    // A time of 0 means no banner is pending, and setting it back to 0 makes the banner show once.
    if (bannerTime != 0 && now - bannerTime > kBannerDelayTicks) {
        ui.ShowBanner();
        bannerTime = 0;
    }
}

void TfrmQuenbrook::ShowAdminText() {
    // The text is kept while the window is hidden and cleared once shown, so it does not appear
    // twice.
    if (adminText.empty() || !ui.IsLobbyWindowVisible()) return;
    PlayLobbySound(kLobbySoundNotice);
    ShowServerMessage(adminText);
    adminText.clear();
}

// --- Senders -------------------------------------------------------------------------------------

OSStatus TfrmQuenbrook::SendNetMessage(NSpGameReference game, std::span<const std::uint8_t> message,
                                       NSpFlags flags) {
    // A null game opens a box, so the senders below test lobbyGame first and stay silent when
    // offline.
    if (game == nullptr) {
        ShowBox(LobbyBoxKind::Plain, kNullGameSendFailureText);
        return 1;
    }
    const OSStatus result = net.NSpMessage_Send(game, message, flags);
    // The failure is both shown and returned; callers need not show a box of their own.
    if (result != 0) ShowBox(LobbyBoxKind::Plain, SendFailureText(CodeOf(message), result));
    return result;
}

void TfrmQuenbrook::SendPongMessage(NSpPlayerID player) {
    if (lobbyGame != nullptr) SendNetMessage(lobbyGame, BuildPongMessage(player));
}

void TfrmQuenbrook::SendGhostReplyMessage() {
    if (lobbyGame != nullptr) SendNetMessage(lobbyGame, BuildGhostReplyMessage());
}

void TfrmQuenbrook::SendProfileRequestMessage(NSpPlayerID player) {
    if (lobbyGame == nullptr) return;
    // Named and cleared before the request goes, so a reply that comes at once is kept.
    async.profile.Request(player);
    SendNetMessage(lobbyGame, BuildProfileRequestMessage(player));
}

void TfrmQuenbrook::SendPlayerRankMessage(NSpPlayerID recipient) {
    // Guests send no rank.
    if (lobbyGame == nullptr || settings.playerType == kGuestPlayerType) return;
    SendNetMessage(lobbyGame, BuildPlayerRankMessage(
                                  recipient, PlayerRankBody{ownPlayer.rank, ownPlayer.points}));
}

// --- Errors, sounds, documents, boxes ------------------------------------------------------------

int TfrmQuenbrook::ReportNetSprocketError(OSStatus code) {
    const NetSprocketErrorReport report = NetSprocketErrorText(code);
    // The text and the end of the connection are independent: a code without text may still return
    // 1.
    if (report.text) ShowServerMessage(*report.text);
    return report.endsConnection ? 1 : 0;
}

void TfrmQuenbrook::PlayLobbySound(int soundId) {
    // A page or a private chat is heard even with the window in the background. Other sounds need
    // the active window and lobbySoundsOn, except the notice, which plays with sounds switched
    // off.
    const bool always = soundId == kLobbySoundPage || soundId == kLobbySoundPrivateChat;
    if (always ||
        (ui.IsLobbyWindowActive() && (lobbySoundsOn != 0 || soundId == kLobbySoundNotice)))
        ui.PlayWaveResource(soundId);
}

int TfrmQuenbrook::OpenDocument(std::string_view address) {
    // Addresses come from the server and other players: only web pages and mail open.
    if (!IsWebAddress(address)) return 1;
    ui.OpenDocument(address);
    return 0;
}

void TfrmQuenbrook::ShowServerMessage(std::string_view text) {
    ShowBox(LobbyBoxKind::ServerMessage, text);
}

void TfrmQuenbrook::ShowBox(LobbyBoxKind kind, std::string_view text) {
    if (boxOpen_) {
        // Waiting boxes keep their order; once kMaxWaitingBoxes are queued, a further one is
        // counted and its text is lost.
        if (waitingBoxes_.size() < kMaxWaitingBoxes) {
            waitingBoxes_.emplace_back(kind, std::string(text));
        } else {
            ++droppedBoxes;
        }
        return;
    }
    // Set before OpenBox, so a box asked for while that call runs is queued instead of opening on
    // top.
    boxOpen_ = true;
    ui.OpenBox(kind, text);
}

void TfrmQuenbrook::LobbyBoxClosed() {
    // This has to be cleared before ShowBox below, which would otherwise put the text back in the
    // queue. With notices A, B and C, closing A opens B, and C waits until B is closed.
    boxOpen_ = false;
    if (waitingBoxes_.empty()) return;
    auto [kind, text] = std::move(waitingBoxes_.front());
    waitingBoxes_.pop_front();
    ShowBox(kind, text);
}

}  // namespace pallow
