// pallow-peer: one machine of a network game without a window. It hosts or joins a game directly,
// takes its seat through the same network game control and hand engine as the program (on the
// headless forms of pallow-sim), clicks ready as a player would, plays its seat by the computer
// player's choice for seat 1 given as keys and clicks, and answers boxes by a fixed policy. Each
// status line goes to stdout as "status <text>"; the last line of stdout is a JSON summary. With
// --trace every scored hand is a line of pallow-sim's trace, seats numbered as the host's table
// rows. A refusal, the loss of the game or a move against the rules ends it non-zero, with the
// reason as the last line on stderr.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "PeerHostile.h"
#include "PeerTrace.h"
#include "PeerUi.h"
#include "common/TextCodec.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "net/PeerSenders.h"
#include "net/game/LobbyPort.h"
#include "net/game/NetCommon.h"
#include "platform/CacheFolder.h"
#include "platform/ShellFolders.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/PlayerIdentity.h"
#include "prefs/PlugInSettings.h"
#include "prefs/Preferences.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"
#include "table/PlugIns.h"
#include "table/puppets/Mumkins.h"
#include "table/puppets/Players.h"
#include "tools/pallow-sim/SimForms.h"
#include "tools/pallow-sim/SimOptions.h"

namespace pallow::peer {
namespace {

constexpr std::string_view kProgram = "pallow-peer";
// Exit codes past the options' 2.
constexpr int kExitGameLost = 3;
constexpr int kExitRefused = 4;
constexpr int kExitTimedOut = 5;
constexpr int kExitRulesViolation = 6;
// The fake clock's ticks per step with --fast.
constexpr std::uint64_t kFastTicksPerStep = 6;

volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

[[noreturn]] void Fail(const std::string& message) { sim::FailOption(kProgram, message); }

// What a machine does once the table is full, in order (the host's seats filled, or a joiner
// seated at a full table); readiness waits for them.
struct Action {
    enum Kind {
        kLeave,
        kRestart,
        kRemove,
        kAddComputer,
        kChat,
        kClearPicture,
        kPicture,
        kPersona
    } kind;
    int row = 0;       // kRemove
    std::string text;  // kChat: the line (UTF-8); kPicture: the picture file; kPersona: the puppet
};

struct Options {
    std::optional<std::uint16_t> hostPort;
    std::string joinAddress;
    std::uint16_t joinPort = 0;
    std::string name = "Peer";
    std::string initials;
    std::string persona;
    std::string password;
    int humans = 1;
    int computers = 0;
    std::uint64_t seed = 1;
    long games = 1;
    GameRules rules;
    int skill = 4;
    int style = 2;
    int computerSkills[3] = {3, 3, 3};  // the host's own choice for seats 2, 3, 4
    int computerStyles[3] = {2, 2, 2};
    bool fast = false;
    std::string traceFile;
    bool untilSeated = false;
    // Seated, and then the other players' custom puppets arrived: no pull runs any more and no
    // seat shows the stand-in.
    bool untilPulled = false;
    std::vector<Action> actions;
    // The host changes the rules while this hand of the first game is played.
    long changeRulesHand = 0;
    std::vector<std::pair<std::string, std::string>> ruleChanges;  // option name, value
    GameRules changedRules;
    // In this hand of the first game, at a turn of its own inside a trick, the peer stops dead.
    long freezeHand = 0;
    // The host fills the seats of players who left with computers.
    bool refill = false;
    // Moves no honest machine makes, before its own (and this many chat lines).
    bool hostile = false;
    int chatFlood = 0;
    long timeoutSeconds = 120;
    std::string picture;   // the player's picture, as the picture puppet's
    std::string plugIns;   // the folder of the plug-ins and "Plug Ins" (the program's)
    std::string facesOut;  // where the seats' faces are written as they change
};

void Usage() {
    std::fprintf(
        stderr,
        "usage: pallow-peer (--host PORT | --join ADDR:PORT) [--name NAME] [--initials I]\n"
        "  [--persona FILE] [--password P] [--humans N] [--computers K]\n"
        "  [--computer-skills a,b,c] [--computer-styles a,b,c] [--seed S] [--games G]\n"
        "  %s\n"
        "  [--skill S] [--style T] [--fast] [--trace FILE] [--until seated|pulled]\n"
        "  [--then ACTION,...] [--timeout SECONDS] [--picture FILE] [--plug-ins DIR]\n"
        "  [--faces-out DIR] [--change-rules HAND:NAME=VALUE,...] [--freeze-at HAND]\n"
        "  [--refill] [--hostile] [--chat-flood N]\n"
        "ACTION: leave, restart, remove:ROW, add-computer, chat:TEXT, clear-picture,\n"
        "  picture:FILE, persona:FILE (once the table is full; a chat line goes up to the\n"
        "  next comma)\n"
        "--change-rules: the host's new rules (names of the rules options without --), given\n"
        "  while that hand of the first game is played; --games G plays G whole games\n",
        sim::kRulesOptionsUsage);
}

long Number(std::string_view option, const char* text, long low, long high) {
    return sim::ParseNumber(kProgram, option, text, low, high);
}

void ParseThree(std::string_view option, const char* text, int low, int high, int (&out)[3]) {
    sim::ParseNumberList(kProgram, option, text, low, high, out);
}

std::vector<Action> ParseActions(const char* text) {
    if (text == nullptr) Fail("--then needs a list of actions");
    std::vector<Action> actions;
    const std::string list(text);
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item == "leave") {
            actions.push_back({Action::kLeave, 0, {}});
        } else if (item == "restart") {
            actions.push_back({Action::kRestart, 0, {}});
        } else if (item == "add-computer") {
            actions.push_back({Action::kAddComputer, 0, {}});
        } else if (item.rfind("chat:", 0) == 0) {
            actions.push_back({Action::kChat, 0, item.substr(5)});
        } else if (item == "clear-picture") {
            actions.push_back({Action::kClearPicture, 0, {}});
        } else if (item.rfind("picture:", 0) == 0) {
            actions.push_back({Action::kPicture, 0, item.substr(8)});
        } else if (item.rfind("persona:", 0) == 0) {
            actions.push_back({Action::kPersona, 0, item.substr(8)});
        } else if (item.rfind("remove:", 0) == 0) {
            actions.push_back(
                {Action::kRemove, static_cast<int>(Number("remove", item.c_str() + 7, 1, 3)), {}});
        } else {
            Fail("unknown action '" + item + "'");
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return actions;
}

// "HAND:name=value,...": the rules given from then on, by the rules options' names.
void ParseRulesChange(const char* text, Options& o) {
    if (text == nullptr) Fail("--change-rules needs HAND:NAME=VALUE,...");
    const std::string spec(text);
    const std::size_t colon = spec.find(':');
    if (colon == std::string::npos) Fail("--change-rules needs HAND:NAME=VALUE,...");
    o.changeRulesHand = Number("--change-rules", spec.substr(0, colon).c_str(), 1, 1000);
    std::size_t start = colon + 1;
    while (start < spec.size()) {
        const std::size_t comma = spec.find(',', start);
        const std::string item =
            spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) Fail("--change-rules: '" + item + "' needs a value");
        o.ruleChanges.emplace_back("--" + item.substr(0, equals), item.substr(equals + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const auto text = [&]() -> std::string {
            if (value == nullptr) Fail(std::string(arg) + " needs a value");
            ++i;
            return value;
        };
        if (arg == "--host") {
            o.hostPort = static_cast<std::uint16_t>(Number(arg, value, 0, 65535));
            ++i;
        } else if (arg == "--join") {
            const std::string where = text();
            const std::size_t colon = where.rfind(':');
            if (colon == std::string::npos || colon == 0) Fail("--join needs ADDR:PORT");
            o.joinAddress = where.substr(0, colon);
            o.joinPort = static_cast<std::uint16_t>(
                Number("--join", where.substr(colon + 1).c_str(), 1, 65535));
        } else if (arg == "--name") {
            o.name = text();
        } else if (arg == "--initials") {
            o.initials = text();
        } else if (arg == "--persona") {
            o.persona = text();
        } else if (arg == "--password") {
            o.password = text();
        } else if (arg == "--humans") {
            o.humans = static_cast<int>(Number(arg, value, 1, 4));
            ++i;
        } else if (arg == "--computers") {
            o.computers = static_cast<int>(Number(arg, value, 0, 3));
            ++i;
        } else if (arg == "--computer-skills") {
            ParseThree(arg, value, 1, 4, o.computerSkills);
            ++i;
        } else if (arg == "--computer-styles") {
            ParseThree(arg, value, 1, 3, o.computerStyles);
            ++i;
        } else if (arg == "--seed") {
            o.seed = static_cast<std::uint64_t>(Number(arg, value, 0, 2147483647));
            ++i;
        } else if (arg == "--games") {
            o.games = Number(arg, value, 1, 1000000);
            ++i;
        } else if (arg == "--skill") {
            o.skill = static_cast<int>(Number(arg, value, 1, 4));
            ++i;
        } else if (arg == "--style") {
            o.style = static_cast<int>(Number(arg, value, 1, 3));
            ++i;
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--trace") {
            o.traceFile = text();
        } else if (arg == "--until") {
            const std::string until = text();
            if (until != "seated" && until != "pulled") Fail("--until takes 'seated' or 'pulled'");
            o.untilSeated = true;
            o.untilPulled = until == "pulled";
        } else if (arg == "--then") {
            o.actions = ParseActions(value);
            ++i;
        } else if (arg == "--picture") {
            o.picture = text();
        } else if (arg == "--plug-ins") {
            o.plugIns = text();
        } else if (arg == "--faces-out") {
            o.facesOut = text();
        } else if (arg == "--change-rules") {
            ParseRulesChange(value, o);
            ++i;
        } else if (arg == "--freeze-at") {
            o.freezeHand = Number(arg, value, 1, 1000);
            ++i;
        } else if (arg == "--refill") {
            o.refill = true;
        } else if (arg == "--hostile") {
            o.hostile = true;
        } else if (arg == "--chat-flood") {
            o.chatFlood = static_cast<int>(Number(arg, value, 0, 100000));
            ++i;
        } else if (arg == "--timeout") {
            o.timeoutSeconds = Number(arg, value, 1, 86400);
            ++i;
        } else if (sim::ParseRulesOption(kProgram, arg, value, o.rules)) {
            ++i;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            std::exit(0);
        } else {
            Usage();
            Fail("unknown option '" + std::string(arg) + "'");
        }
    }
    if (o.hostPort.has_value() == !o.joinAddress.empty()) Fail("give one of --host and --join");
    // The changed rules are the game's with the changes on top.
    o.changedRules = o.rules;
    for (const auto& [name, value] : o.ruleChanges)
        if (!sim::ParseRulesOption(kProgram, name, value.c_str(), o.changedRules))
            Fail("--change-rules: no rule '" + name.substr(2) + "'");
    if (o.hostPort && o.humans + o.computers > kMaxNetPlayers)
        Fail("--humans and --computers seat at most four");
    return o;
}

std::string CountsJson(const std::map<std::int32_t, std::uint64_t>& counts) {
    std::string out = "{";
    for (const auto& [code, count] : counts) {
        if (out.size() > 1) out += ",";
        out += "\"" + std::to_string(code) + "\":" + std::to_string(count);
    }
    return out + "}";
}

std::string RulesJson(const GameRules& r) {
    return "{\"game_to\":" + std::to_string(r.gameTo) +
           ",\"handicap\":" + std::to_string(r.handicap) +
           ",\"partners\":" + std::to_string(r.partners) +
           ",\"smudge_allowed\":" + std::to_string(r.smudgeAllowed) +
           ",\"need_four_for_smudge\":" + std::to_string(r.needFourForSmudge) +
           ",\"offleading\":" + std::to_string(r.offleading) +
           ",\"make_bid_to_win\":" + std::to_string(r.makeBidToWin) +
           ",\"dealer_steal\":" + std::to_string(r.dealerSteal) +
           ",\"smudge_win_game\":" + std::to_string(r.smudgeWinGame) +
           ",\"positive_score_for_smudge\":" + std::to_string(r.positiveScoreForSmudge) + "}";
}

std::string SeatBytesJson(const std::uint8_t (&values)[5]) {
    std::string out = "[";
    for (int seat = 1; seat <= 4; ++seat) {
        if (seat > 1) out += ",";
        out += std::to_string(values[seat]);
    }
    return out + "]";
}

// The headless seats answer with the players' names in a network game.
class PeerPlayers final : public sim::SimPlayers {
  public:
    explicit PeerPlayers(PlayersForm& players) : players_(players) {}
    std::string SeatName(Seat seat, int mode) override { return players_.SeatName(seat, mode); }

  private:
    PlayersForm& players_;
};

// The table's status line, told on stdout as it is shown: several may come in one poll.
class PeerLocation final : public sim::SimLocation {
  public:
    void ShowStatusText(const std::string& text) override {
        SimLocation::ShowStatusText(text);
        std::printf("status %s\n", text.c_str());
        std::fflush(stdout);
        if (shown) shown();
    }
    std::function<void()> shown;
};

// A face as a binary PPM file, for a test to compare with the picture sent.
void WritePpm(const Picture24& picture, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "P6\n" << picture.Width() << " " << picture.Height() << "\n255\n";
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.PixelAt(x, y);
            out.put(static_cast<char>(c.red));
            out.put(static_cast<char>(c.green));
            out.put(static_cast<char>(c.blue));
        }
    }
}

PuppetFolders FoldersIn(const std::filesystem::path& programFolder) {
    const std::string cacheRoot = UserCacheFolderPath();
    std::filesystem::path cache;
    if (!cacheRoot.empty()) cache = std::filesystem::path(cacheRoot) / "Plug Ins" / "Cache";
    return PuppetFolders(programFolder, std::move(cache));
}

class Peer {
  public:
    explicit Peer(const Options& options)
        : o_(options),
          players_(FoldersIn(options.plugIns.empty() ? ProgramFolderPath()
                                                     : std::filesystem::path(options.plugIns))),
          plugIns_(players_, nullptr),
          seats_(players_),
          net_(engine_, ui_, lobby_, plugIns_) {
        frmGameHelpers = &helpers_;
        frmLocation = &location_;
        // Seated: the table is full and everyone is ready, the moment the deal begins.
        location_.shown = [this] {
            if (o_.untilSeated && !seated_ && gNetGame != nullptr &&
                gNetPlayerCount == kMaxNetPlayers && AllReady()) {
                seated_ = true;
                summary_ = Summary();
            }
        };
        // A box that ends the game opens before the game's settings go.
        ui_.beforeBox = [this] {
            if (gNetGame != nullptr && inGame_) NoteGameSettings();
        };
        frmMorwickLocation = &panels_;
        frmPlayers = &seats_;
        frmStatistics = &pad_;
        gMessageBoxes = &boxes_;
        frmPlugIns = &plugIns_;
        frmMumkins = &mumkins_;
        // A picture changed during the game goes to every player, as the window's does.
        mumkins_.SetPictureChangedListener(
            [this] { net_.BroadcastMumkinImage(mumkins_.SelectedPicture()); });
    }
    ~Peer() {
        frmPlugIns = nullptr;
        frmMumkins = nullptr;
    }

    int Run() {
        Setup();
        if (o_.hostPort) {
            if (net_.HostDirect(*o_.hostPort, o_.password) != 0)
                return Finish(kExitRefused,
                              "could not host on port " + std::to_string(*o_.hostPort));
            std::printf("listening 127.0.0.1:%u\n", static_cast<unsigned>(net_.HostedPort()));
            std::fflush(stdout);
        } else if (net_.JoinDirect(o_.joinAddress, o_.joinPort, o_.password) != 0) {
            return Finish(kExitRefused, "Could not connect to " + o_.joinAddress + ":" +
                                            std::to_string(o_.joinPort) + ".");
        }
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(o_.timeoutSeconds);
        for (;;) {
            if (gStopRequested != 0) {
                // The report tells the game as it was, then the game is left.
                if (summary_.empty()) summary_ = Summary();
                if (gNetGame != nullptr) net_.LeaveGame();
                return Finish(0);
            }
            Step();
            if (const std::optional<int> code = Decide()) return *code;
            if (std::chrono::steady_clock::now() > deadline)
                return Finish(kExitTimedOut, "pallow-peer: timed out");
            std::this_thread::sleep_for(std::chrono::milliseconds(o_.fast ? 1 : 10));
        }
    }

  private:
    void Setup() {
        ResetGameState();
        ResetRules();
        ResetPreferences();
        ResetNetPlayerTable();
        ResetNetGameState();
        ResetSentMessageCounts();
        SeedRandom(o_.seed);
        if (o_.fast) SetFakeTickClock(0);
        gRules = gOwnRules = o_.rules;
        gOwnSkills[1] = gSkills[1] = static_cast<std::uint8_t>(o_.skill);
        gOwnStyles[1] = gStyles[1] = static_cast<std::uint8_t>(o_.style);
        for (int seat = 2; seat <= 4; ++seat) {
            gOwnSkills[seat] = gSkills[seat] =
                static_cast<std::uint8_t>(o_.computerSkills[seat - 2]);
            gOwnStyles[seat] = gStyles[seat] =
                static_cast<std::uint8_t>(o_.computerStyles[seat - 2]);
        }
        gGameDelay = 0;
        SetPlayerName(o_.name);
        SetPlayerInitials(o_.initials.empty() ? o_.name.substr(0, 3) : o_.initials);
        std::string persona =
            o_.persona.empty() ? std::string(kDefaultPersonaPuppetFile) : o_.persona;
        const std::string fallback(kDefaultPersonaPuppetFile);
        if (!players_.ValidatePlugInPath(persona, &fallback, true))
            Fail("no puppet plug-in is installed beside the program");
        SetPersonaPuppet(persona);
        mumkins_.PersonaChanged();
        if (!o_.picture.empty() && mumkins_.SetPictureFromFile(o_.picture) != 0)
            Fail("cannot take the picture " + o_.picture);
        if (!o_.traceFile.empty()) {
            // One line per hand once hands are played; none while the table is being seated.
            trace_.open(o_.traceFile, std::ios::trunc);
            if (!trace_) Fail("cannot write " + o_.traceFile);
        }
        if (o_.hostile) hostile_.emplace(o_.chatFlood);
        net_.InitNetwork(0);
        if (gNetworkAvailable == 0) Fail("the network layer did not start");
    }

    void Step() {
        if (frozen_) return;  // stopped dead: nothing is stepped, nothing is read
        helpers_.StepSequence();
        // A tenth of a second per step: the waits pass as fast as the messages allow.
        if (o_.fast) AdvanceFakeTickClock(kFastTicksPerStep);
        Observe();
        const TableInput input = LocalInput();
        Moment before = Moment::Now(engine_);
        engine_.StepGame(input);
        AfterStep(before, true);
        before = Moment::Now(engine_);
        net_.PollNetwork();
        AfterStep(before, false);
        TellSeatChanges();
    }

    // What a step may change, taken before it: the bidder and its legal bids, the step.
    struct Moment {
        std::uint8_t phase = 0;
        std::int16_t step = 0;
        Seat bidder = 0;
        bool bidding = false;
        bool legal[6] = {};
        static Moment Now(const HandEngine& engine) {
            Moment m;
            m.phase = gGamePhase;
            m.step = engine.HandStep;
            m.bidder = gBidder;
            m.bidding =
                gGamePhase == kPhaseBidding && IsValidSeat(gBidder) && gBids[gBidder] == kBidNotYet;
            if (m.bidding)
                for (int bid : {0, 2, 3, 4, 5}) m.legal[bid] = IsLegalBid(gBidder, bid);
            return m;
        }
    };

    [[noreturn]] void Violation(const std::string& what) {
        std::fprintf(stderr, "pallow-peer: rules violation in game %ld hand %ld: %s\n", gameNumber_,
                     handInGame_ + 1, what.c_str());
        std::fflush(stderr);
        std::printf("%s\n", Summary().c_str());
        std::fflush(stdout);
        std::exit(kExitRulesViolation);
    }

    // Every bid and card taken on this machine, its own or another's, by the rules; the hand
    // scored into the trace; the game's end.
    void AfterStep(const Moment& before, bool engineStep) {
        if (before.bidding && gBids[before.bidder] != kBidNotYet) {
            const int bid = gBids[before.bidder];
            if (bid < 0 || bid > 5 || bid == 1 || !before.legal[bid])
                Violation("seat " + std::to_string(HostSeatOf(before.bidder)) + " bid " +
                          std::to_string(bid));
        }
        if (gGamePhase == kPhasePlay && before.phase == kPhasePlay &&
            before.step == kPlayStepChooseCard && engine_.HandStep == kPlayStepPlaceCard &&
            !IsLegalPlay(gHands[engine_.ActingSeat], engine_.ChosenSlot))
            Violation("seat " + std::to_string(HostSeatOf(engine_.ActingSeat)) + " played slot " +
                      std::to_string(engine_.ChosenSlot));
        if (!engineStep) {
            Observe();
            return;
        }
        if (before.phase == kPhasePlay && before.step == kPlayStepTrickWon &&
            engine_.HandStep == kPlayStepScoreTally)
            HandScored();
        if (before.step != kPlayStepGameOver && engine_.HandStep == kPlayStepGameOver &&
            gamesDone_ >= o_.games && summary_.empty())
            summary_ = Summary();  // the table as the last game ended
        Observe();
    }

    // A game begins at its first deal after the seating phase.
    void Observe() {
        if (gGamePhase == kPhaseNetPreGame) gameStarting_ = true;
        if (gGamePhase == kPhaseDeal || gGamePhase == kPhaseBidding) {
            if (gameStarting_) {
                gameStarting_ = false;
                ++gameNumber_;
                handInGame_ = 0;
            }
            playBegun_ = true;
        }
    }

    void HandScored() {
        ++hands_;
        ++handInGame_;
        if (engine_.GameOver) ++gamesDone_;
        if (trace_.is_open()) {
            trace_ << HandTraceLine(engine_, gameNumber_, handInGame_) << "\n";
            trace_.flush();
        }
    }

    // The local seat's input, from the computer player's own choice for seat 1, as keys and
    // clicks; the hostile peer says its false things first.
    TableInput LocalInput() {
        if (!inGame_ || frozen_) return TableInput::None();
        if (gGamePhase == kPhaseBidding && engine_.HandStep == 0 && gBidder == 1 &&
            panels_.bidPanelShown && helpers_.IsFinished()) {
            if (hostile_) hostile_->BeforeOwnBid();
            const BidValue bid = ComputerBidSeat1();
            return TableInput::Key(static_cast<std::uint8_t>(bid == 0 ? 'P' : '0' + bid));
        }
        if (gGamePhase == kPhaseTrump && engine_.HandStep == 0 && gDeclarer == 1 &&
            panels_.trumpPanelShown && helpers_.IsFinished()) {
            const int suit = ComputerTrumpSeat1();
            if (suit < 0 || suit > 3) Violation("seat 1 names no trump suit");
            return TableInput::Key(static_cast<std::uint8_t>("SHCD"[suit]));
        }
        if (gGamePhase == kPhasePlay && engine_.HandStep == 0 && gSeatToPlay == 1 &&
            helpers_.IsFinished()) {
            if (hostile_) hostile_->BeforeOwnCard();
            const int slot = ComputerPlaySeat1();
            if (slot < 0 || slot >= kHandSize) Violation("seat 1 plays no card");
            const Rect rect = sim::OwnCardRect(slot);
            return TableInput::Press((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        }
        // The game over waits for a click.
        if (gGamePhase == kPhasePlay && engine_.HandStep == kPlayStepGameOver)
            return TableInput::Press(sim::kEmptyX, sim::kEmptyY);
        return TableInput::None();
    }

    // What the seats show here, told on stdout as it changes: "puppet <seat> <file>" and
    // "face <seat> <width>x<height>" or "face <seat> none" (the face also written to a file).
    void TellSeatChanges() {
        for (Seat seat = 2; seat <= 4; ++seat) {
            const std::string& file = players_.PlugInFileOfSeat(seat);
            if (file != seatPuppets_[seat]) {
                seatPuppets_[seat] = file;
                std::printf("puppet %d %s\n", seat, file.c_str());
            }
            const Picture24* face = players_.SeatFace(seat);
            const std::string shown = face == nullptr ? std::string("none")
                                                      : std::to_string(face->Width()) + "x" +
                                                            std::to_string(face->Height());
            const bool changed = shown != seatFaces_[seat] ||
                                 (face != nullptr && face->Row(0) != seatFacePixels_[seat]);
            if (!changed) continue;
            seatFaces_[seat] = shown;
            seatFacePixels_[seat] = face != nullptr ? face->Row(0) : nullptr;
            std::printf("face %d %s\n", seat, shown.c_str());
            if (face != nullptr && !o_.facesOut.empty()) {
                std::filesystem::create_directories(o_.facesOut);
                WritePpm(*face, std::filesystem::path(o_.facesOut) /
                                    ("face-" + std::to_string(seat) + "-" +
                                     std::to_string(++faceFiles_) + ".ppm"));
            }
        }
        std::fflush(stdout);
    }

    // What happens next; an exit code once the run is over.
    std::optional<int> Decide() {
        if (net_.IsJoining()) return std::nullopt;
        if (gNetGame == nullptr) {
            // A joiner's game ends with the host's leaving once its games are played.
            if (left_ || (seated_ && o_.untilSeated) || (!o_.untilSeated && gamesDone_ >= o_.games))
                return Finish(0);
            const std::string reason = ui_.LastMessage();
            return Finish(inGame_ ? kExitGameLost : kExitRefused,
                          reason.empty() ? "pallow-peer: the game ended" : reason);
        }
        inGame_ = true;
        const NSpPlayerID me = net_.MyId();
        const bool host = IsNetworkHost();
        if (host && !computersAdded_ && CountHumanNetPlayers() >= o_.humans &&
            net_.TerminatePending() == false) {
            const auto& puppets = plugIns_.InstalledPuppets();
            for (int k = 0; k < o_.computers && !puppets.empty(); ++k)
                net_.AddComputerPlayer(puppets[static_cast<std::size_t>(k) % puppets.size()].file);
            computersAdded_ = true;
        }
        // The host is seated once its players are in and each has introduced itself (and so
        // been told the rules); a joiner once the host's list names it.
        const bool here = host ? computersAdded_ && AllIntroduced() : FindNetPlayerById(me) != -1;
        const bool full = gNetPlayerCount == kMaxNetPlayers;
        // The others ready once they are seated, and the host only after it told every newcomer
        // its rules.
        const bool settled = here && full && OthersReady();
        if (here) NoteGameSettings();
        if (!actionsDone_ && !o_.actions.empty()) {
            // Readiness waits for the actions.
            if (settled) {
                actionsDone_ = true;
                RunActions();
            }
            return std::nullopt;
        }
        if (frozen_) return std::nullopt;
        if (host && o_.refill && playBegun_ && gGamePhase == kPhaseNetPreGame) Refill();
        // A new persona is in the host's table, and back here, before the player is ready.
        if (personaNotices_ && ui_.TableNotices() == *personaNotices_) return std::nullopt;
        if (gGamePhase == kPhaseNetPreGame && here && GetNetPlayerReady(gLocalNetPlayer) == 0)
            ClickReady();
        if (o_.untilSeated) {
            // Only seated: no hand is played to its end here.
        } else if (Freeze()) {
            return std::nullopt;
        } else if (host) {
            ChangeRulesWhenDue();
            if (gGamePhase == kPhaseGameOver) {
                if (gamesDone_ >= o_.games) {
                    // Everything the others need was sent before this machine saw the end.
                    if (summary_.empty()) summary_ = Summary();
                    left_ = true;
                    net_.LeaveGame();
                    return std::nullopt;
                }
                if (restartedAfter_ != gamesDone_) {
                    restartedAfter_ = gamesDone_;
                    net_.RestartGame();
                }
            }
        }
        // The host's last ready has reached everyone before the game's end does.
        if (seated_ && host && PullsDone()) {
            if (o_.untilPulled) summary_ = Summary();
            net_.LeaveGame();
        }
        return std::nullopt;
    }

    // In the given hand of the first game, at the local seat's turn after a card of the trick:
    // the peer stops doing anything (until it is killed).
    bool Freeze() {
        if (o_.freezeHand == 0 || gameNumber_ != 1 || handInGame_ + 1 != o_.freezeHand ||
            gGamePhase != kPhasePlay || engine_.HandStep != 0 || gSeatToPlay != 1 ||
            gTrickNumber < 1 || CountCardsInTrick(gTricks[gTrickNumber]) == 0)
            return false;
        frozen_ = true;
        std::printf("frozen\n");
        std::fflush(stdout);
        return true;
    }

    // The host's new rules, given in the middle of a hand: they come into force at the next deal.
    void ChangeRulesWhenDue() {
        if (o_.changeRulesHand == 0 || rulesChanged_ || gameNumber_ != 1 ||
            handInGame_ + 1 != o_.changeRulesHand || gGamePhase != kPhasePlay || gTrickNumber < 1 ||
            gTrickNumber > 4)
            return;
        rulesChanged_ = true;
        net_.ChangeHostRules(o_.changedRules);
        std::printf("rules changed%s\n", net_.HasHeldRules() ? ", held" : "");
        std::fflush(stdout);
    }

    // Computers in the seats of players who left, once hands were played.
    void Refill() {
        const auto& puppets = plugIns_.InstalledPuppets();
        while (gNetPlayerCount < kMaxNetPlayers && !puppets.empty()) {
            const int before = gNetPlayerCount;
            net_.AddComputerPlayer(
                puppets[static_cast<std::size_t>(gNetPlayerCount) % puppets.size()].file);
            if (gNetPlayerCount == before) break;
        }
    }

    bool PullsDone() const {
        if (!o_.untilPulled) return true;
        if (!net_.Pulls().empty()) return false;
        for (Seat seat = 2; seat <= 4; ++seat)
            if (SameTextIgnoringCase(players_.PlugInFileOfSeat(seat), kSubstitutePuppetFile))
                return false;
        return true;
    }

    // The rules and skills in force while seated, for the report.
    void NoteGameSettings() {
        gameRules_ = gRules;
        gameSkills_ = SeatBytesJson(gSkills);
    }

    // A human who has not sent its profile yet still has the initials it joined with.
    static bool AllIntroduced() {
        for (int row = 0; row < gNetPlayerCount && row < kMaxNetPlayers; ++row)
            if (GetNetPlayerSkill(row) == 0 && GetNetPlayerInitials(row) == "???") return false;
        return true;
    }

    static bool OthersReady() {
        for (int row = 0; row < kMaxNetPlayers; ++row)
            if (row != gLocalNetPlayer && GetNetPlayerReady(row) == 0) return false;
        return true;
    }

    static bool AllReady() {
        for (int row = 0; row < kMaxNetPlayers; ++row)
            if (GetNetPlayerReady(row) == 0) return false;
        return true;
    }

    // As a player clicks on the table: the engine takes nothing in this phase, so the click
    // reports ready.
    void ClickReady() {
        if (engine_.StepGame(TableInput::Press(sim::kEmptyX, sim::kEmptyY))) return;
        net_.SendPlayerReady();
    }

    void RunActions() {
        for (const Action& action : o_.actions) {
            switch (action.kind) {
                case Action::kLeave:
                    left_ = true;
                    net_.LeaveGame();
                    return;
                case Action::kRestart:
                    net_.RestartGame();
                    break;
                case Action::kRemove:
                    if (IsNetworkHost())
                        net_.RemovePlayer(static_cast<Seat>(NetPlayerIndexToSeat(action.row)));
                    break;
                case Action::kAddComputer: {
                    const auto& puppets = plugIns_.InstalledPuppets();
                    if (!puppets.empty()) net_.AddComputerPlayer(puppets.front().file);
                    break;
                }
                case Action::kChat:
                    net_.SendChat(action.text);
                    break;
                case Action::kClearPicture:
                    mumkins_.ClearPicture();
                    break;
                case Action::kPicture:
                    if (mumkins_.SetPictureFromFile(action.text) != 0)
                        Fail("cannot take the picture " + action.text);
                    break;
                case Action::kPersona:
                    ChangePersona(action.text);
                    break;
            }
        }
    }

    // As the puppet menu's My Puppet does: the new persona, told to the host.
    void ChangePersona(const std::string& file) {
        std::string persona = file;
        if (!players_.ValidatePlugInPath(persona, nullptr, true) ||
            !SameTextIgnoringCase(persona, file))
            Fail("the puppet " + file + " is not installed");
        SetPersonaPuppet(persona);
        personaNotices_ = ui_.TableNotices();
        net_.SendPlayerProfile(false);
        mumkins_.PersonaChanged();
    }

    int Finish(int code, const std::string& reason = {}) {
        std::printf("%s\n", (summary_.empty() ? Summary() : summary_).c_str());
        std::fflush(stdout);
        if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
        return code;
    }

    std::string Summary() {
        std::string players = "[";
        std::string totals = "[";
        std::string ratings = "[";
        for (int row = 0; row < gNetPlayerCount && row < kMaxNetPlayers; ++row) {
            if (row > 0) {
                players += ",";
                totals += ",";
                ratings += ",";
            }
            const bool computer = GetNetPlayerSkill(row) != 0;
            players += "{\"id\":" + std::to_string(GetNetPlayerId(row)) +
                       ",\"name\":" + JsonText(Windows1252ToUtf8(GetNetPlayerName(row))) +
                       ",\"initials\":" + JsonText(Windows1252ToUtf8(GetNetPlayerInitials(row))) +
                       ",\"puppet\":" + JsonText(plugIns_.PuppetName(GetNetPlayerPuppet(row))) +
                       ",\"kind\":" + (computer ? "\"computer\"" : "\"human\"") +
                       ",\"skill\":" + std::to_string(GetNetPlayerSkill(row)) + "}";
            const int seat = NetPlayerIndexToSeat(row);
            totals +=
                std::to_string(gRules.partners != 0 ? gScores[TeamOfSeat(seat)] : gScores[seat]);
            ratings += std::to_string(GetNetPlayerRating(row));
        }
        const GameRules& inForce = gameRules_ ? *gameRules_ : gRules;
        return "{\"players\":" + players + "],\"local\":" + std::to_string(gLocalNetPlayer) +
               ",\"hands\":" + std::to_string(hands_) + ",\"totals\":" + totals +
               "],\"ratings\":" + ratings + "],\"sent\":" + CountsJson(SentMessageCounts()) +
               ",\"dropped\":" + CountsJson(net_.DroppedCounts()) +
               ",\"status\":" + JsonText(location_.status) +
               ",\"game_rules\":" + RulesJson(inForce) + ",\"rules\":" + RulesJson(gRules) +
               ",\"own_rules\":" + RulesJson(gOwnRules) + ",\"game_skills\":" + gameSkills_ +
               ",\"skills\":" + SeatBytesJson(gSkills) +
               ",\"own_skills\":" + SeatBytesJson(gOwnSkills) + ",\"boxes\":" + ui_.BoxesJson() +
               ",\"chat\":" + TextsJson(ui_.ChatLines()) + ",\"seats\":" + SeatsJson() +
               ",\"games\":" + std::to_string(gamesDone_) +
               (hostile_ ? ",\"hostile\":" + hostile_->Json() : std::string()) + "}";
    }

    static std::string TextsJson(const std::vector<std::string>& texts) {
        std::string out = "[";
        for (const std::string& text : texts) {
            if (out.size() > 1) out += ",";
            out += JsonText(text);
        }
        return out + "]";
    }

    // Seats 2..4 as shown here: the puppet, the face's size (or null) and the bubble's texts.
    std::string SeatsJson() {
        std::string out = "[";
        for (Seat seat = 2; seat <= 4; ++seat) {
            if (seat > 2) out += ",";
            const Picture24* face = players_.SeatFace(seat);
            out += "{\"seat\":" + std::to_string(seat) +
                   ",\"puppet\":" + JsonText(players_.PlugInFileOfSeat(seat)) + ",\"face\":" +
                   (face == nullptr ? std::string("null")
                                    : "\"" + std::to_string(face->Width()) + "x" +
                                          std::to_string(face->Height()) + "\"") +
                   ",\"bubbles\":" + TextsJson(players_.ChatHistory(seat)) + "}";
        }
        return out + "]";
    }

    Options o_;
    sim::SimGameHelpers helpers_;
    PeerLocation location_;
    sim::SimMorwickLocation panels_;
    sim::SimStatistics pad_;
    sim::SimMessageBoxes boxes_;
    PlayersForm players_;
    TfrmPlugIns plugIns_;
    PeerPlayers seats_;
    HandEngine engine_;
    PeerUi ui_;
    NullLobby lobby_;
    TfrmNetCommon net_;
    TfrmMumkins mumkins_;
    std::string seatPuppets_[5];
    std::string seatFaces_[5];
    const std::uint8_t* seatFacePixels_[5] = {};
    int faceFiles_ = 0;
    std::ofstream trace_;
    std::string summary_;
    std::optional<GameRules> gameRules_;
    std::string gameSkills_ = "[]";
    bool inGame_ = false;
    bool computersAdded_ = false;
    bool actionsDone_ = false;
    bool seated_ = false;
    bool left_ = false;
    std::optional<int> personaNotices_;  // the table notices before the persona changed
    long hands_ = 0;
    // The games of this run: numbered from their first deal; the hands scored in the current one.
    long gameNumber_ = 0;
    long handInGame_ = 0;
    long gamesDone_ = 0;
    long restartedAfter_ = 0;
    bool gameStarting_ = true;
    bool playBegun_ = false;
    bool frozen_ = false;
    bool rulesChanged_ = false;
    std::optional<HostileScript> hostile_;
};

}  // namespace
}  // namespace pallow::peer

int main(int argc, char** argv) {
    const pallow::peer::Options options = pallow::peer::ParseOptions(argc, argv);
    std::signal(SIGTERM, pallow::peer::RequestStop);
    std::signal(SIGINT, pallow::peer::RequestStop);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        pallow::peer::Peer peer(options);
        return peer.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallow-peer: %s\n", e.what());
        return 1;
    }
}
