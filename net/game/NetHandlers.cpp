// The message pump and the handlers of the messages that manage the players and the game as a
// whole. Every message is decoded with its bounds checked and its sender compared with what it
// may say before a handler sees it; what fails is dropped and counted.

#include <algorithm>
#include <set>

#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/game/GameNetworking.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "net/game/NetGameUi.h"
#include "net/game/NetTexts.h"
#include "net/wire/WireText.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/TickClock.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"

namespace pallow {

namespace {

// The pause before a new computer player's readiness counts.
constexpr std::uint64_t kComputerJoinPause = 60;

// A puppet name off the wire (Mac Roman) as the program resolves names: UTF-8.
std::string ReceivedPuppetName(std::string_view mac) {
    // MacRomanToWindows rewrites its argument in place, so the view is copied into a string of its
    // own first.
    std::string text(mac);
    MacRomanToWindows(text);
    return Windows1252ToUtf8(text);
}

// Only 1 to 4 pass; 0, 5 or a negative number gives the default. The range is tested before the
// cast, since 257 narrowed to eight bits would come out as a valid 1.
std::uint8_t CheckedGender(std::int32_t gender) {
    return gender >= 1 && gender <= 4 ? static_cast<std::uint8_t>(gender) : kDefaultNetPlayerGender;
}

bool LocalReady() { return GetNetPlayerReady(gLocalNetPlayer) != 0; }

// Clears a flag on every way out of its scope, a throw included.
class FlagScope {
  public:
    // The flag is held by reference and so must outlive the scope. The destructor stores false,
    // not the former value, so a second scope nested on the same flag would clear it too early.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag at its own end while the first scope was still open.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

// --- The pump ------------------------------------------------------------------------------------

void TfrmNetCommon::DrainNetwork() {
    // Takes in everything that has arrived without handling any of it; PumpMessages works the
    // queue off in order of arrival.
    if (gNetGame == nullptr) return;
    // Human joiners whose notices were queued in this pass. They have no row in the table yet, so
    // PublishGate is told of them separately.
    int arrived = 0;
    const bool host = gNetHost != 0;
    while (NSpMessagePtr message = NSpMessage_Get(gNetGame)) {
        // Only the host counts joiners, and its own notice, which carries kNSpHostID, is left out.
        if (host && message->What() == HumanPlayerJoined) {
            const auto notice = DecodeHumanPlayerJoined(message->Bytes());
            if (notice && notice->id != kNSpHostID) ++arrived;
        }
        // The session number travels with the message, so that PumpMessages can tell one left over
        // from an earlier game.
        queue_.push_back({session_, std::move(message)});
    }
    PublishGate(arrived);
}

// Messages are taken off the network at every call, but handled only while the engine is at an
// idle step. Those that arrive at another time wait in queue_ for a later call.
void TfrmNetCommon::PumpMessages() {
    DrainNetwork();
    if (!engine_.IsIdleStep()) return;
    {
        // The inner block ends before the last PublishGate, so the gate is published with
        // handling_ already false.
        FlagScope handling(handling_);
        // All the conditions are tested again after each message, because a handler can set
        // terminate_, end the game or move the engine on. What is still queued then stays there.
        while (gNetGame != nullptr && !terminate_ && engine_.IsIdleStep()) {
            // A new computer player's readiness comes after its pause, before anything later.
            if (!pendingReady_.empty()) {
                // A pause that is not over ends the whole pass, which keeps the order between the
                // computer's readiness and the messages behind it. With dueTick 1060 nothing is
                // handled at tick 1059; at 1060 the readiness goes first and the queue follows.
                if (TickCount() < pendingReady_.front().dueTick) break;
                // The id is copied and the entry removed before the handler runs, so the same
                // readiness cannot be handled twice.
                const NSpPlayerID id = pendingReady_.front().id;
                pendingReady_.pop_front();
                gameNetworking_->HandlePlayerReadyMessage(id);
                continue;
            }
            if (queue_.empty()) break;
            // The entry is moved out of the queue before it is dispatched, so the queue may change
            // during the handler without touching this message.
            QueuedNetMessage entry = std::move(queue_.front());
            queue_.pop_front();
            if (entry.session != session_) continue;  // a message of a game that has ended
            Dispatch(*entry.message);
            // The handler may have ended the game, and then there is no game left to release the
            // message to.
            if (gNetGame != nullptr) NSpMessage_Release(gNetGame, entry.message);
        }
    }
    PublishGate();
}

bool TfrmNetCommon::IsWellFormedPlayerList(const PlayerListRecord& record) {
    // The host in its row 0, no one twice, humans by their ids and computers by pseudo ids.
    std::set<NSpPlayerID> ids;
    // An empty list passes this check; IsValidPlayerList refuses it, since no row of it holds this
    // machine.
    for (int k = 0; k < record.count; ++k) {
        const PlayerListEntry& entry = record.entries[static_cast<std::size_t>(k)];
        const bool computer = entry.skill != 0;
        // The host's id must stand in row 0 and nowhere else. A nonzero skill must go with a
        // negative id, so skill 3 with id 5 fails, as does skill 0 with id -2. Computers may use
        // only -4 to -2, and the insert fails on an id already met.
        if ((k == 0) != (entry.id == kNSpHostID) || computer != (entry.id < 0) ||
            (computer && (entry.id < -4 || entry.id > -2)) || !ids.insert(entry.id).second)
            return false;
    }
    return true;
}

// Kept apart from the check of form because Dispatch treats the two failures differently: a
// well-formed list without this machine is passed over quietly until the machine has been seated.
bool TfrmNetCommon::IsValidPlayerList(const PlayerListRecord& record) const {
    // Well formed, and it seats this machine.
    const NSpPlayerID me = myId_;
    if (!IsWellFormedPlayerList(record)) return false;
    for (int k = 0; k < record.count; ++k)
        if (record.entries[static_cast<std::size_t>(k)].id == me) return true;
    return false;
}

// The checks run from the outside in: the library's own notices, the right of the sender to speak,
// its place at the table, and last the decoding of the body. A handler therefore gets a decoded
// body from a sender already checked.
void TfrmNetCommon::Dispatch(NSpMessage& message) {
    // This is a view into the message, which PumpMessages keeps alive until Dispatch returns.
    const std::span<const std::uint8_t> bytes = message.Bytes();
    const std::int32_t code = message.What();
    const NSpPlayerID from = message.From();
    switch (code) {
        case HumanPlayerJoined:
            if (const auto notice = DecodeHumanPlayerJoined(bytes)) {
                HandleHumanPlayerJoinedMessage(*notice);
            } else {
                Drop(code);
            }
            return;
        case HumanPlayerDropped:
            if (const auto notice = DecodeHumanPlayerDropped(bytes)) {
                HandleHumanPlayerDroppedMessage(*notice);
            } else {
                Drop(code);
            }
            return;
        case GameTerminated:
            HandleGameTerminatedMessage();
            return;
        default:
            break;
    }
    if (code < 0) return;  // NetSprocket's other notices mean nothing to the game
    // Only the host, and the players at the table, speak; each only for itself.
    if (!IsAcceptableSender(code, bytes, from, kNSpHostID)) return Drop(code);
    if (from != kNSpHostID && FindNetPlayerById(from) == -1) {
        // Until the host's list seats this joiner its table is not the game's: the others'
        // readiness is kept for the list to come, the rest is theirs to repeat.
        if (seated_) return Drop(code);
        // HandlePlayerListMessage looks into readySeen_ when a join's list arrives, so a readiness
        // that came too early is not lost.
        if (code == kPlayerReadyMessage && DecodePlayerReadyMessage(bytes)) readySeen_.insert(from);
        return;
    }
    const bool host = IsNetworkHost();
    switch (code) {
        case kGameRestartMessage:
            if (!DecodeGameRestartMessage(bytes)) return Drop(code);
            HandleGameRestartMessage(from);
            return;
        case kRulesMessage: {
            const auto rules = DecodeRulesMessage(bytes);
            if (!rules) return Drop(code);
            // The host decodes the message as well, so a malformed one counts as dropped, but it
            // does not apply a good one to itself. The location below is treated the same way.
            if (!host) HandleGameRulesMessage(*rules);
            return;
        }
        case kLocationMessage: {
            const auto location = DecodeLocationMessage(bytes);
            if (!location) return Drop(code);
            if (!host) HandleLocationMessage(*location);
            return;
        }
        case kPlayerListMessage: {
            const auto list = DecodePlayerListMessage(bytes);
            // A player list is for guests only; on the host it counts as dropped even when it
            // decodes.
            if (!list || host) return Drop(code);
            if (!IsValidPlayerList(list->record)) {
                // A list of the players before this joiner arrived is no fault.
                if (seated_ || !IsWellFormedPlayerList(list->record)) Drop(code);
                return;
            }
            HandlePlayerListMessage(*list);
            return;
        }
        case kPlayerProfileMessage: {
            const auto profile = DecodePlayerProfileMessage(bytes);
            // Profiles are for the host alone, which passes their contents on to the others in its
            // next player list.
            if (!profile || !host) return Drop(code);
            HandlePlayerProfileMessage(*profile);
            return;
        }
        case kPlayerReadyMessage:
            // Readiness told to one machine only would start a deal there alone.
            if (!DecodePlayerReadyMessage(bytes) || message.Header().to != kNSpAllPlayers)
                return Drop(code);
            // Noted before it is handled, because a join's list that the host made earlier may
            // still arrive and show this player as not ready.
            readySeen_.insert(from);
            gameNetworking_->HandlePlayerReadyMessage(from);
            return;
        case kPlayerRemoveMessage: {
            const auto id = DecodePlayerRemoveMessage(bytes);
            // The host is never removed.
            if (!id || *id == kNSpHostID) return Drop(code);
            HandlePlayerRemoveMessage(*id);
            return;
        }
        case kPlayerAddComputerMessage: {
            const auto body = DecodePlayerAddComputerMessage(bytes);
            if (!body) return Drop(code);
            HandleComputerPlayerJoinedMessage(*body);
            return;
        }
        case kRatingPointsMessage: {
            const auto rating = DecodeRatingPointsMessage(bytes);
            if (!rating) return Drop(code);
            gameNetworking_->HandleRatingPointsMessage(from, *rating);
            return;
        }
        case kChatMessage: {
            const auto text = DecodeChatMessage(bytes);
            if (!text) return Drop(code);
            HandleChatMessage(from, *text);
            return;
        }
        case kMumkinImageMessage: {
            const auto picture = DecodeMumkinImageMessage(bytes);
            if (!picture) return Drop(code);
            HandleMumkinImageMessage(from, *picture);
            return;
        }
        case kPlayerWantsZKPuppetMessage: {
            const auto request = DecodeWantsZKPuppetMessage(bytes);
            if (!request) return Drop(code);
            HandleWantsZKPuppetMessage(from, *request);
            return;
        }
        case kPlayerZKPuppetMessage: {
            const auto chunk = DecodeZKPuppetMessage(bytes);
            if (!chunk) return Drop(code);
            HandleZKPuppetMessage(from, *chunk);
            return;
        }
        default:
            // The hand's messages have handlers of their own; any other code means nothing here.
            DispatchHandMessage(message);
            return;
    }
}

// --- The game as a whole -------------------------------------------------------------------------

void TfrmNetCommon::HandleGameRestartMessage(NSpPlayerID sender) {
    // Without a game under way there is nothing to restart.
    if (gGamePhase == kPhaseIdle) return;
    ClearReadiness();
    gGamePhase = kPhaseNetPreGame;
    StartNetworkGame();
    FormOf(frmLocation).ComposeTable();
    ShowNamed(net_texts::kRestarted, GetNetPlayerName(FindNetPlayerById(sender)));
}

void TfrmNetCommon::HandleGameTerminatedMessage() {
    // Set first: the pump's loop ends after this handler, and the messages still queued are not
    // handled while the flag stands.
    terminate_ = true;
    Players().ClearFaceCache();
    ClearNetPlayerPuppets();
    gNetPlayerCount = 0;
    engine_.EnterIdlePhase(kPhaseIdle);
    FormOf(frmStatistics).RefreshScorePad();
    FormOf(frmLocation).ComposeTable();
    if (lobby_.IsOnline()) lobby_.ShowLobbyWindow();
    // The message comes last, when the table has been emptied and drawn again and the lobby's
    // window is up.
    ui_.ShowMessage(
        std::string(gNetHost != 0 ? net_texts::kHostTerminated : net_texts::kHostDisappeared));
}

void TfrmNetCommon::HandleGameRulesMessage(const GameRules& rules) {
    // This and padFollowsRules compare with the old rules, so both must be read before gRules is
    // overwritten.
    const bool wasPartners = gRules.partners != 0;
    TfrmStatistics& pad = FormOf(frmStatistics);
    const bool padFollowsRules = pad.GetShowPointsTaken() == (gRules.showPoints != 0);
    gRules = rules;
    // Scores are converted only when play changes between partners and no partners; converting
    // them at every rules message would change scores that already have the right form.
    if (wasPartners != (gRules.partners != 0)) engine_.ConvertScores(gRules.partners != 0);
    // The pad follows the new rules only if it agreed with the old ones. With points shown by the
    // rules and by the pad, new rules that hide them hide them on the pad too; a pad already set
    // differently from the rules keeps its setting.
    if (padFollowsRules) {
        pad.SetShowPointsTaken(gRules.showPoints != 0);
        pad.SetShowGamePointsTaken(gRules.showGamePoints != 0);
        TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
        panels.SetShowContractPoints(gRules.showPoints != 0);
        pad.RefreshScorePad();
        panels.RefreshContractPanel();
    }
    bool show = false;
    // Past the pre-game phase the player is asked about the changed rules at every such message,
    // whatever gShowRulesWhenJoining says. That setting governs only the question put before play.
    if (SignedGamePhase() > kPhaseNetPreGame) {
        show = ui_.AskQuestion(std::string(net_texts::kRulesChanged),
                               {std::string(net_texts::kYes), std::string(net_texts::kNo)}, 0) == 0;
    } else if (gShowRulesWhenJoining != 0) {
        const int answer =
            ui_.AskQuestion(std::string(net_texts::kSeeRules),
                            {std::string(net_texts::kYes), std::string(net_texts::kNo),
                             std::string(net_texts::kDontAsk)},
                            0);
        // The answer is the index of the button: 0 shows the rules, 1 does not, and 2 does not and
        // also turns the question off for later joins.
        if (answer == 2) gShowRulesWhenJoining = 0;
        show = answer == 0;
    }
    if (show) ui_.ShowRulesDialog();
}

void TfrmNetCommon::HandleLocationMessage(const LocationBody& location) {
    // The host's location is followed only if this player allows it; an empty name leaves the
    // present location.
    if (gAllowHostLocation == 0 || location.name.empty()) return;
    plugIns_.SelectLocation(ReceivedPuppetName(location.name));
}

// --- Players arriving and going ------------------------------------------------------------------

int TfrmNetCommon::AddHumanNetPlayer(NSpPlayerID id, std::string_view name) {
    // A full table or an id that already has a row gives -1 and changes nothing, so a repeated
    // notice cannot seat a player twice.
    if (gNetPlayerCount >= kMaxNetPlayers || FindNetPlayerById(id) != -1) return -1;
    // The new row goes at the end: with two players it is row 2, and the count becomes 3 once the
    // row is filled.
    const int row = gNetPlayerCount;
    NetPlayerInfo info;
    info.id = id;
    CopyNetPlayerText(name, info.name);
    // The question marks stand in for initials and puppet until the player's profile, or a list
    // from the host, brings the real ones.
    CopyNetPlayerText("???", info.initials);
    CopyNetPlayerText("???", info.puppet);
    info.gender = kDefaultNetPlayerGender;
    SetNetPlayerInfo(row, info);
    ++gNetPlayerCount;
    // Face slots belong to human players; AddComputerNetPlayer reserves none, and the handlers of
    // departures release one only for a row whose skill is 0.
    Players().ReserveFaceSlot(id);
    return row;
}

int TfrmNetCommon::AddComputerNetPlayer(const PlayerAddComputerBody& body) {
    if (gNetPlayerCount >= kMaxNetPlayers || FindNetPlayerById(body.pseudoId) != -1) return -1;
    std::string file = ReceivedPuppetName(body.puppet);
    // The name is resolved in place against the puppets of this machine, and everything below is
    // looked up under the resolved name.
    plugIns_.ResolvePuppetName(file);
    const int row = gNetPlayerCount;
    NetPlayerInfo info;
    info.id = body.pseudoId;
    // Name and initials go into the table as Windows-1252, while the puppet's name stays UTF-8,
    // the form in which puppets are resolved.
    CopyNetPlayerText(Utf8ToWindows1252(plugIns_.PuppetName(file)), info.name);
    CopyNetPlayerText(Utf8ToWindows1252(plugIns_.PuppetShortName(file)), info.initials);
    CopyNetPlayerText(file, info.puppet);
    info.gender = plugIns_.PuppetGender(file);
    info.skill = body.skill;
    info.style = body.style;
    // The row is marked ready at once; the handling of that readiness waits for the entry
    // HandleComputerPlayerJoinedMessage puts into pendingReady_.
    info.ready = 1;
    SetNetPlayerInfo(row, info);
    ++gNetPlayerCount;
    return row;
}

void TfrmNetCommon::HandleHumanPlayerJoinedMessage(const HumanPlayerNotice& notice) {
    const NSpPlayerID me = myId_;
    // A notice about someone else adds a row. The notice about this machine itself starts its
    // introduction on a guest, and fills row 0 on the host.
    if (notice.id != me) {
        const int row = AddHumanNetPlayer(notice.id, notice.name);
        if (row < 0 || !IsNetworkHost()) return;  // joiners learn of it from the next list
        if (gNetViaLobby != 0) {
            // The lobby offers the game only while a seat is free, so the player who fills the
            // table closes it.
            lobby_.SetGameJoinable(gNetPlayerCount < kMaxNetPlayers);
            lobby_.AddSeatPlayer(kLobbySeatHuman);
        }
        ShowNamed(!LocalReady()                      ? net_texts::kJoinedClick
                  : gNetPlayerCount < kMaxNetPlayers ? net_texts::kJoinedWaitJoin
                                                     : net_texts::kJoinedWaitReady,
                  notice.name);
        ui_.NetPlayerJoined(row);
        return;
    }
    if (!IsNetworkHost()) {
        // The host answers a newcomer's profile with the player list that seats it, so this
        // message is what leads to a place at the table.
        SendPlayerProfile(true);
        return;
    }
    NSpPlayerInfoPtr info;
    // If the library gives no information, the id and name already in row 0 stay. The name is
    // copied into a string before the information is released.
    if (NSpPlayer_GetInfo(gNetGame, me, info) == 0 && info) {
        std::string name(PStrText(info->name));
        MacRomanToWindows(name);
        SetNetPlayerId(0, me);
        SetNetPlayerName(0, name);
        NSpPlayer_ReleaseInfo(gNetGame, info);
    }
    SetNetPlayerInitials(0, Utf8ToWindows1252(gPlayerIdentity.initials));
    SetNetPlayerPuppet(0, PersonaPuppet());
    SetNetPlayerSkill(0, 0);
    SetNetPlayerStyle(0, 0);
    SetNetPlayerRating(0, 0);
    SetNetPlayerReady(0, 0);
    ShowStatusText(std::string(net_texts::kHostWaiting));
}

void TfrmNetCommon::HandleHumanPlayerDroppedMessage(const HumanPlayerNotice& notice) {
    // A player taken out by a remove message has no row any more, so a drop notice that follows
    // for the same id does nothing.
    const int row = FindNetPlayerById(notice.id);
    if (row == -1 || row == gLocalNetPlayer) return;
    // The name goes with the row: it is taken first.
    const std::string tableName = GetNetPlayerName(row);
    if (IsNetworkHost() && gNetViaLobby != 0) lobby_.RemoveSeatPlayer(kLobbySeatHuman);
    // The skill must be read while the row still exists; it tells a human, who has a face slot,
    // from a computer.
    if (GetNetPlayerSkill(row) == 0) Players().ReleaseFaceSlot(notice.id);
    RemoveNetPlayerById(notice.id);
    if (gNetViaLobby != 0) lobby_.SetGameJoinable(true);
    // Before play the phase stays and only the status text changes. During a game one departure
    // ends it: the phase goes back to pre-game and a new game is set up.
    if (gGamePhase == kPhaseNetPreGame) {
        ShowNamed(LocalReady() ? net_texts::kLeftWaitJoin : net_texts::kLeftClick, tableName);
    } else {
        gGamePhase = kPhaseNetPreGame;
        ClearReadiness();
        StartNetworkGame();
        ShowNamed(net_texts::kLeftGameOver, notice.name);
    }
    // The marks of earlier requests are cleared before the seats are refreshed, because a player's
    // row, and with it the seat and the view needed, may have changed.
    ResetZKPuppetFlags();
    RefreshSeatPuppets();
    // The Puppets dialog reads the seats' puppets: it is told once they are in place.
    ui_.NetPlayerLeft(row);
}

void TfrmNetCommon::HandlePlayerRemoveMessage(NSpPlayerID id) {
    // This machine is the one removed: its table is emptied and the pump stopped, and nothing
    // below applies.
    if (id == myId_) {
        terminate_ = true;
        gNetPlayerCount = 0;
        Players().ClearFaceCache();
        ClearNetPlayerPuppets();
        engine_.EnterIdlePhase(kPhaseIdle);
        const std::string text(net_texts::kRemovedYou);
        ShowStatusText(text);
        ui_.ShowMessage(text);
        if (lobby_.IsOnline()) lobby_.ShowLobbyWindow();
        return;
    }
    const int row = FindNetPlayerById(id);
    if (row == -1 || row == gLocalNetPlayer) return;
    // Name and kind are read before RemoveNetPlayer takes the row away; they are needed for the
    // face slot, the lobby's seat and the status text.
    const std::string name = GetNetPlayerName(row);
    const bool human = GetNetPlayerSkill(row) == 0;
    if (human) Players().ReleaseFaceSlot(id);
    RemoveNetPlayer(row);
    if (gNetViaLobby != 0) {
        lobby_.SetGameJoinable(true);
        if (IsNetworkHost()) lobby_.RemoveSeatPlayer(human ? kLobbySeatHuman : kLobbySeatComputer);
    }
    std::string_view format;
    SetAllNetPlayersReady();
    ClearReadiness();
    ResetZKPuppetFlags();
    if (gGamePhase == kPhaseNetPreGame) {
        format = !LocalReady()                      ? net_texts::kRemovedClick
                 : gNetPlayerCount < kMaxNetPlayers ? net_texts::kRemovedWaitJoin
                                                    : net_texts::kRemovedWaitReady;
    } else {
        gGamePhase = kPhaseNetPreGame;
        StartNetworkGame();
        format = net_texts::kRemovedStartOver;
    }
    ShowNamed(format, name);
    RefreshSeatPuppets();
    // A guest's Puppets dialog shows the seating without the removed player. On the host the
    // removal comes from its own command (the Puppets dialog's OK among them), never while the
    // dialog waits for the table.
    if (!IsNetworkHost()) ui_.NetPlayerLeft(row);
}

void TfrmNetCommon::HandleComputerPlayerJoinedMessage(const PlayerAddComputerBody& body) {
    const int row = AddComputerNetPlayer(body);
    // When the table is full or the pseudo id is taken, no readiness is queued either.
    if (row < 0) return;
    if (IsNetworkHost()) {
        if (gNetViaLobby != 0) {
            lobby_.SetGameJoinable(gNetPlayerCount < kMaxNetPlayers);
            lobby_.AddSeatPlayer(kLobbySeatComputer);
        }
    } else {
        ShowNamed(!LocalReady()                      ? net_texts::kJoinedClick
                  : gNetPlayerCount < kMaxNetPlayers ? net_texts::kJoinedWaitJoin
                                                     : net_texts::kJoinedWaitReady,
                  GetNetPlayerName(row));
    }
    RefreshSeatPuppets();
    // A guest's Puppets dialog follows the host's seating (the host's cannot be open here).
    if (!IsNetworkHost()) ui_.NetSeatingChanged();
    // Its readiness counts after a short pause, which holds the pump (nothing waits meanwhile).
    pendingReady_.push_back({body.pseudoId, TickCount() + kComputerJoinPause});
}

// --- The table of players from the host ----------------------------------------------------------

void TfrmNetCommon::HandlePlayerListMessage(const ReceivedPlayerList& list) {
    const PlayerListRecord& record = list.record;
    // From now on Dispatch counts messages of senders without a row as dropped instead of passing
    // over them.
    seated_ = true;
    // A new seating clears the humans' readiness on the host before it is sent.
    if (record.kind == 1 || record.kind == 2) readySeen_.clear();
    const NSpPlayerID me = myId_;
    // This machine's own puppet, skill and rating stay; its row may have moved, or have held
    // someone else until now.
    NetPlayerInfo own;
    // Own data must be saved before the loop overwrites the rows. If this machine moves from row 1
    // to row 3, another player's entry has replaced row 1 by the time k reaches 3.
    const int ownRow = FindNetPlayerById(me);
    if (ownRow >= 0) {
        GetNetPlayerInfo(ownRow, own);
    } else {
        CopyNetPlayerText(PersonaPuppet(), own.puppet);
        own.style = kDefaultNetPlayerStyle;
    }
    gNetPlayerCount = static_cast<std::int16_t>(record.count);
    ResetZKPuppetFlags();
    for (int k = 0; k < record.count; ++k) {
        const PlayerListEntry& entry = record.entries[static_cast<std::size_t>(k)];
        const bool local = entry.id == me;
        SetNetPlayerId(k, entry.id);
        SetNetPlayerName(k, entry.name);
        SetNetPlayerInitials(k, entry.initials);
        // The skill first: a row that held a computer until now must not keep a human ready.
        SetNetPlayerSkill(k, local ? std::uint8_t{0} : entry.skill);
        // A join's list may have been made before the host handled a readiness that already
        // came here.
        const bool heard =
            record.kind == 0 && gGamePhase == kPhaseNetPreGame && readySeen_.contains(entry.id);
        SetNetPlayerReady(k, entry.ready != 0 || heard ? 1 : 0);
        const std::string puppet = ReceivedPuppetName(entry.puppet);
        // The full form of the list brings gender and picture ids; for the short form the gender
        // is looked up from the puppet on this machine and the ids are set to 0.
        if (list.full) {
            SetNetPlayerGender(k, CheckedGender(entry.gender));
            for (int view = 0; view < kNetPuppetViews; ++view)
                SetNetPlayerPuppetId(k, view,
                                     record.contentIdsValid != 0
                                         ? entry.contentIds[static_cast<std::size_t>(view)]
                                         : 0);
        } else {
            SetNetPlayerGender(k, plugIns_.PuppetGender(puppet));
            for (int view = 0; view < kNetPuppetViews; ++view) SetNetPlayerPuppetId(k, view, 0);
        }
        if (local) {
            // The local row is moved along here, before LocalReady and the seats are used below,
            // since both depend on it.
            gLocalNetPlayer = static_cast<std::int16_t>(k);
            SetNetPlayerPuppet(k, NetPlayerText(own.puppet));
            SetNetPlayerStyle(k, own.style);
            SetNetPlayerRating(k, own.rating);
            continue;
        }
        SetNetPlayerPuppet(k, puppet);
        SetNetPlayerStyle(k, entry.style);
        SetNetPlayerRating(k, entry.rating);
        if (entry.skill == 0) Players().ReserveFaceSlot(entry.id);
    }
    // Worked out only after the loop, when the rows and the local row are those of the new list.
    const int hostSeat = NetPlayerIndexToSeat(FindNetPlayerById(kNSpHostID));
    const bool full = gNetPlayerCount == kMaxNetPlayers;
    const std::string hostName = GetNetPlayerName(FindNetPlayerById(kNSpHostID));
    switch (record.kind) {
        // The search goes back from the last row over the computers. With host, human and computer
        // in rows 0 to 2 it passes row 2 and stops at row 1; row 0 ends it in any case.
        case 0: {
            // The newest player is the last human: a computer added meanwhile may come after it.
            int newest = gNetPlayerCount - 1;
            while (newest > 0 && GetNetPlayerSkill(newest) != 0) --newest;
            if (newest == gLocalNetPlayer) {
                ShowStatusText(
                    std::string(full ? net_texts::kClickWhenReady : net_texts::kWaitOthersClick));
                // The newcomer sends its picture to everyone, while those already seated send
                // theirs to the newcomer alone, so each pair exchanges pictures once.
                SendOwnPicture(kNSpAllPlayers);
            } else {
                ShowNamed(!LocalReady() ? net_texts::kJoinedClick
                          : full        ? net_texts::kJoinedWaitReady
                                        : net_texts::kJoinedWaitOthers,
                          GetNetPlayerName(newest));
                SendOwnPicture(GetNetPlayerId(newest));
            }
            if (full && hostSeat > 0) gDealer = static_cast<Seat>(hostSeat);
            ui_.AllowApply(true);
            break;
        }
        case 1:
            ShowNamed(net_texts::kSeatingChanged, hostName);
            break;
        case 2:
            // This kind of list asks for a fresh readiness, so the local flag is cleared whatever
            // the entry said.
            SetNetPlayerReady(gLocalNetPlayer, 0);
            // The text depends on the old phase and must be chosen before the phase is set below;
            // afterwards a game in progress could no longer be told from pre-game.
            ShowNamed(gGamePhase != kPhaseNetPreGame ? net_texts::kSeatingRestart
                                                     : net_texts::kSeatingClick,
                      hostName);
            gGamePhase = kPhaseNetPreGame;
            StartNetworkGame();
            if (full && hostSeat > 0) gDealer = static_cast<Seat>(hostSeat);
            FormOf(frmLocation).ComposeTable();
            break;
        default:
            break;
    }
    RefreshSeatPuppets();
    ui_.NetSeatingChanged();
}

void TfrmNetCommon::HandlePlayerProfileMessage(const ReceivedPlayerProfile& received) {
    const PlayerProfileBody& profile = received.profile;
    const int row = FindNetPlayerById(profile.playerId);
    if (row == -1) return;
    const std::string puppet = ReceivedPuppetName(profile.puppet);
    SetNetPlayerInitials(row, profile.initials);
    SetNetPlayerPuppet(row, puppet);
    SetNetPlayerRating(row, profile.rating);
    if (received.full) {
        SetNetPlayerGender(row, CheckedGender(profile.gender));
        for (int view = 0; view < kNetPuppetViews; ++view)
            SetNetPlayerPuppetId(row, view,
                                 profile.contentIdsValid > 0
                                     ? profile.contentIds[static_cast<std::size_t>(view)]
                                     : 0);
    } else {
        SetNetPlayerGender(row, plugIns_.GenderFromNameTable(puppet));
        for (int view = 0; view < kNetPuppetViews; ++view) SetNetPlayerPuppetId(row, view, 0);
    }
    if (profile.newJoiner == 1) {
        // The list goes first. Until it has arrived the newcomer may have no row for the host, and
        // HandleMumkinImageMessage ignores a picture whose sender has no seat.
        SendPlayerList(0);
        SendNewJoinerGameInfo(profile.playerId);
        SendOwnPicture(profile.playerId);
    } else {
        // Kind 3 has no case of its own in HandlePlayerListMessage: guests take over the rows and
        // refresh the seats, with no status text and no restart.
        SendPlayerList(3);
    }
    RefreshSeatPuppets();
    ui_.NetPlayerInfoChanged(row);
}

// --- The seats -----------------------------------------------------------------------------------

void TfrmNetCommon::RefreshSeatPuppets() {
    // The pulls of players who have gone end with them.
    std::erase_if(pulls_, [](const auto& pull) { return FindNetPlayerById(pull.first) == -1; });
    // All seats are changed inside one update of the plug-ins, which EndUpdate closes after the
    // loop.
    plugIns_.BeginUpdate();
    for (int row = 0; row < gNetPlayerCount && row < kMaxNetPlayers; ++row) {
        if (row == gLocalNetPlayer) continue;
        const int seat = NetPlayerIndexToSeat(row);
        // Seats below 2 are not filled from the other players' rows.
        if (seat < 2) continue;
        bool isZK = false;
        const bool installed =
            plugIns_.ChangePuppetPlugInByNetPlayer(static_cast<Seat>(seat), row, &isZK);
        if (!installed) SetNetPlayerPuppetMissing(row, 1);
        // A custom puppet not here: its owner's pictures are pulled for the seat's view.
        if (!installed && isZK && GetNetPlayerSkill(row) == 0 && !IsZKPuppetRequestDone(row))
            NetworkGameMissingPlayerZKPuppet(row, TfrmPlugIns::SeatView(static_cast<Seat>(seat)));
        // A computer's skill and style are copied from its row to its seat, so they follow it when
        // the seating changes.
        if (GetNetPlayerSkill(row) != 0) {
            gSkills[seat] = GetNetPlayerSkill(row);
            gStyles[seat] = GetNetPlayerStyle(row);
        }
    }
    plugIns_.EndUpdate();
    FormOf(frmStatistics).RefreshScorePad();
}

void TfrmNetCommon::ResetZKPuppetFlags() {
    // Only humans with a custom puppet are reset, the kind of row for which RefreshSeatPuppets
    // starts a pull; the rest keep their flags.
    for (int row = 0; row < gNetPlayerCount && row < kMaxNetPlayers; ++row) {
        if (GetNetPlayerSkill(row) == 0 && TfrmPlugIns::IsZKPuppet(GetNetPlayerPuppet(row)))
            SetNetPlayerZKRequested(row, 0);
    }
}

}  // namespace pallow
