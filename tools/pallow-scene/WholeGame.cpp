#include "tools/pallow-scene/WholeGame.h"

#include <cstdio>
#include <optional>

#include "app/Main.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "platform/DirectSound.h"
#include "prefs/Preferences.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"
#include "table/PlugIns.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/scene/MorwickLocation.h"
#include "table/scorepad/statistics.h"
#include "table/sequencer/ReactionTables.h"
#include "table/sequencer/SequencerBindings.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {

namespace {

namespace fs = std::filesystem;

// The main window's timer runs every 50 ms: three ticks of the clock, rounded up.
constexpr std::uint64_t kTicksPerStep = 4;
// Far more than the longest game takes (a hand needs a few hundred steps).
constexpr int kStepLimit = 200000;
// Steps with nothing to decide before the player clicks through the pause.
constexpr int kStepsBeforeClickThrough = 10;
// Steps of the game over's show before the player clicks through it: its banner has come up.
constexpr int kGameOverWatchSteps = 40;

// Nobody reads the boxes: each is answered with OK, its text kept on the standard error.
class OkMessageBoxes final : public MessageBoxes {
  public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "pallow-scene: message box: %s\n", text.c_str());
    }
};

// The table's forms wired to each other and to the engine's pointers the way the program wires
// them, and unwired in reverse.
class HeadlessTable {
  public:
    explicit HeadlessTable(const fs::path& folder)
        : location(folder),
          players(PuppetFolders(folder, folder / "cache")),
          panels(location),
          sequencerPuppets(players),
          stage(location),
          helpers(sequencerPuppets, stage),
          plugIns(players, &location) {
        location.SetPresenter(&window);
        frmLocation = &location;
        frmPlayers = &players;
        players.SetLocation(&location);
        location.SetPuppetLayers(&players);
        frmMorwickLocation = &panels;
        panels.SetPuppetLayers(&players);
        players.SetPanels(&panels);
        // No button is ever held, and a blocking presentation's sleep passes on the fake clock.
        stage.SetSleep([](int ms) {
            AdvanceFakeTickClock(
                static_cast<std::uint64_t>(ms > 0 ? ms : 0) * kTicksPerSecond / 1000 + 1);
        });
        frmGameHelpers = &helpers;
        players.SetPuppetBusyQuery([this](Seat seat) { return helpers.IsPuppetBusy(seat); });
        frmStatistics = &scorePad;
        // A new game seats the installed puppets again through the plug-in manager.
        frmPlugIns = &plugIns;
        gMessageBoxes = &boxes;
    }
    ~HeadlessTable() {
        gMessageBoxes = nullptr;
        frmPlugIns = nullptr;
        frmStatistics = nullptr;
        frmGameHelpers = nullptr;
        players.SetPuppetBusyQuery({});
        players.SetPanels(nullptr);
        frmMorwickLocation = nullptr;
        location.SetPuppetLayers(nullptr);
        frmPlayers = nullptr;
        frmLocation = nullptr;
    }
    HeadlessTable(const HeadlessTable&) = delete;
    HeadlessTable& operator=(const HeadlessTable&) = delete;

    HeadlessPresenter window;
    LocationForm location;
    PlayersForm players;
    MorwickLocationForm panels;
    PlayersSequencerPuppets sequencerPuppets;
    LocationSequencerStage stage;
    GameHelpersForm helpers;
    ScorePadWindow scorePad;
    TfrmPlugIns plugIns;
    OkMessageBoxes boxes;
};

// A point of the table that is no card, deck, ambient element or puppet: a click there only
// ends a pause.
std::optional<TableInput> NeutralPoint(HeadlessTable& table) {
    const int width = table.location.BackBuffer().Width();
    for (int y = 150; y < kTableAreaHeight; y += 10) {
        for (int x = 20; x < width; x += 10) {
            bool taken = table.location.GetDeckRect().ContainsInclusive(x, y) ||
                         table.location.GetAmbientRect().ContainsInclusive(x, y);
            for (int slot = 0; slot < kHandSize && !taken; ++slot)
                taken = table.location.GetOwnCardRect(slot).ContainsInclusive(x, y);
            for (Seat seat = 2; seat <= 4 && !taken; ++seat)
                taken = table.players.InfoHitRect(seat).ContainsInclusive(x, y) ||
                        table.players.BaseRect(seat).ContainsInclusive(x, y);
            if (!taken) return TableInput::Press(x, y);
        }
    }
    return std::nullopt;
}

// A point on the card of `slot` that no card of an earlier slot covers: the engine gives a
// click to the first card whose rectangle holds it.
std::optional<TableInput> PointOnOwnCard(LocationForm& location, int slot) {
    const Rect r = location.GetOwnCardRect(slot);
    for (int y = (r.top + r.bottom) / 2; y <= r.bottom; ++y) {
        for (int x = r.right; x >= r.left; --x) {
            bool covered = false;
            for (int earlier = 0; earlier < slot && !covered; ++earlier)
                covered = gHands[1][earlier] != kNoCard &&
                          location.GetOwnCardRect(earlier).ContainsInclusive(x, y);
            if (!covered) return TableInput::Press(x, y);
        }
    }
    return std::nullopt;
}

// The key that names a suit in the trump chooser.
std::uint8_t SuitKey(int suit) {
    switch (suit) {
        case kSpades:
            return 'S';
        case kHearts:
            return 'H';
        case kClubs:
            return 'C';
        default:
            return 'D';
    }
}

// The computer's seat-1 bid when it is allowed, else the first allowed of pass, 2, 3, 4, 5.
BidValue LocalBid() {
    const BidValue wanted = ComputerBidSeat1();
    if (IsLegalBid(1, wanted)) return wanted;
    for (BidValue bid : {kBidPass, BidValue{2}, BidValue{3}, BidValue{4}, kBidSmudge})
        if (IsLegalBid(1, bid)) return bid;
    return kBidPass;
}

// The player at the table: every input goes through the engine as the main window hands it on,
// and the sequencer is stepped after it.
class Player {
  public:
    Player(HeadlessTable& table, HandEngine& engine) : table_(table), engine_(engine) {}

    // One beat of the main window's timer.
    void Tick() {
        try {
            AnimateAmbientScenery(gGamePhase == kPhasePlay && engine_.HandStep == kPlayStepEndHand);
        } catch (const LocationError&) {
            // The location has no ambient element: the scenery stays still.
        }
        engine_.StepGame(TableInput::None());
        table_.helpers.StepSequence();
    }
    void Click(const TableInput& press) {
        if (!engine_.StepGame(press) && gGamePhase != kPhaseIdle && gGamePhase != kPhaseGameOver)
            engine_.ClickOnAmbient(press);
        engine_.StepGame(TableInput::Release(press.x, press.y));
        table_.helpers.StepSequence();
    }
    void Press(std::uint8_t key) {
        engine_.StepGame(TableInput::Key(key));
        table_.helpers.StepSequence();
    }

  private:
    HeadlessTable& table_;
    HandEngine& engine_;
};

void PlayUntilGameOver(HeadlessTable& table, HandEngine& engine, WholeGameResult& result) {
    Player player(table, engine);
    const std::optional<TableInput> neutral = NeutralPoint(table);
    if (!neutral) {
        result.failure = "the table has no free point to click through a pause";
        return;
    }
    // The first click on the table asks "Shall we play a game?"; the answer is Play.
    player.Click(*neutral);
    if (gGamePhase == kPhaseIdle) engine.StartSoloGame();

    std::uint8_t lastPhase = gGamePhase;
    int idleSteps = 0;
    int gameOverSteps = 0;
    for (; result.steps < kStepLimit && gGamePhase != kPhaseGameOver; ++result.steps) {
        AdvanceFakeTickClock(kTicksPerStep);
        player.Tick();
        if (gGamePhase == kPhaseBidding && lastPhase != kPhaseBidding) ++result.hands;
        lastPhase = gGamePhase;
        const bool ready = table.helpers.IsFinished();
        // The last hand's table before its end clears it: the piles and the final score.
        if (ready && engine.GameOver != 0 && gGamePhase == kPhasePlay &&
            engine.HandStep == kPlayStepEndHand)
            result.finalTable = table.location.BackBuffer();
        // The game over's show: the player watches its banner for a while before clicking on.
        if (table.helpers.Code() == kSequenceGameOver) {
            result.gameOverTable = table.location.BackBuffer();
            result.won = gSoloWon > 0;
            if (++gameOverSteps < kGameOverWatchSteps) continue;
        }

        if (ready && gGamePhase == kPhaseBidding && gBidder == 1 &&
            table.panels.IsBidPanelShown()) {
            const BidValue bid = LocalBid();
            player.Press(bid == kBidPass ? kKeyPass : static_cast<std::uint8_t>(kKeyZero + bid));
            ++result.bids;
            idleSteps = 0;
        } else if (ready && gGamePhase == kPhaseTrump && gDeclarer == 1 &&
                   engine.HandStep == kTrumpStepChoose) {
            const int suit = ComputerTrumpSeat1();
            if (suit < kSpades || suit > kDiamonds) {
                result.failure = "the local seat found no trump suit";
                return;
            }
            player.Press(SuitKey(suit));
            ++result.trumps;
            idleSteps = 0;
        } else if (ready && gGamePhase == kPhasePlay && gSeatToPlay == 1 &&
                   engine.HandStep == kPlayStepChooseCard) {
            const int slot = ComputerPlaySeat1();
            const std::optional<TableInput> click =
                slot >= 0 && slot < kHandSize ? PointOnOwnCard(table.location, slot) : std::nullopt;
            if (!click) {
                result.failure = "the local seat's card can't be clicked";
                return;
            }
            const Card before = gHands[1][slot];
            player.Click(*click);
            if (gHands[1][slot] == before && engine.HandStep == kPlayStepChooseCard) {
                result.failure = "the click on the local seat's card was refused";
                return;
            }
            ++result.cards;
            idleSteps = 0;
        } else if (++idleSteps >= kStepsBeforeClickThrough) {
            player.Click(*neutral);
            idleSteps = 0;
        }
    }
    result.over = gGamePhase == kPhaseGameOver;
    result.finalStatus = table.location.StatusText;
    if (!result.over) {
        result.failure = "the game did not end within " + std::to_string(kStepLimit) +
                         " steps (phase " + std::to_string(gGamePhase) + ", step " +
                         std::to_string(engine.HandStep) + ")";
    } else if (result.finalTable.IsEmpty()) {
        result.failure = "the last hand's table was never seen";
    }
}

}  // namespace

WholeGameResult PlayWholeSoloGame(const fs::path& location, const std::vector<std::string>& puppets,
                                  std::uint64_t seed) {
    WholeGameResult result;
    if (puppets.size() != 3) {
        result.failure = "three puppets are needed";
        return result;
    }
    ResetGameState();
    // The table's own start: the local seat's strategy, and no help in play.
    gOwnSkills[1] = 4;
    gOwnStyles[1] = 2;
    gTutorOnce = 0;
    gPlayForMe = 0;
    // Speech would wait for its clips in real time: the puppets say their lines in bubbles.
    gTalkingPuppets = 0;
    SetFakeTickClock(1000);
    InitDirectSound();
    try {
        HeadlessTable table(location.parent_path());
        for (Seat seat = 2; seat <= 4; ++seat) {
            const std::string& file = puppets[static_cast<std::size_t>(seat - 2)];
            if (table.players.LoadSeatPuppet(seat, file) != 0) {
                result.failure = "can't load " + file;
                break;
            }
        }
        if (result.failure.empty() &&
            table.location.LoadLocation(location.filename().string()) != 0)
            result.failure = "can't load " + location.filename().string();
        if (result.failure.empty()) {
            table.location.SetOwnCardsShown(true);
            gGamePhase = kPhaseIdle;
            gGameMode = kSoloMode;
            HandEngine engine;
            engine.ResetMatch();
            table.location.ComposeTable();
            table.location.ShowStatusText("Click here to begin");
            SeedRandom(seed);
            PlayUntilGameOver(table, engine, result);
        }
    } catch (const LocationError& error) {
        result.failure = error.what();
    } catch (const std::logic_error& error) {
        result.failure = error.what();
    }
    // Nobody listens to the sounds still playing: the device is let go without waiting.
    SetSoundSleepFunction([](int) {});
    ShutdownDirectSound();
    ResetTickSource();
    return result;
}

}  // namespace pallow
