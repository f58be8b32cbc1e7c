// pallow-sim: plays solo games headless through the hand engine, the local seat scripted from the
// computer player's own choices, and prints what happened as JSON. Every bid and card is checked
// against the rules; a violation ends the run with a non-zero exit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SimForms.h"
#include "SimOptions.h"
#include "engine/EngineForms.h"
#include "engine/HandEngine.h"
#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "resources/ProgramResources.h"
#include "rules/CardMemory.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"
#include "rules/StringSource.h"
#include "rules/Telepathy.h"
#include "rules/TickClock.h"

namespace pallow::sim {
namespace {

// The settings of one run. The skill and style arrays are indexed by seat number, so entry 0 is
// only filler.
struct Options {
    long games = 1;
    std::optional<long> hands;  // stop after this many hands instead of whole games
    std::uint64_t seed = 1;
    int skill[5] = {0, 4, 3, 3, 3};
    int style[5] = {0, 2, 2, 2, 2};
    GameRules rules;
    bool telepathy = false;
    bool trace = false;
    bool shuffleOnly = false;
};

// Totals of one seat over the whole run. In a partners game points and gamesWon are credited to
// each seat of the team, so partners show the same numbers there.
struct SeatStats {
    long bids[6] = {};  // by bid value 0, 2..5
    long made = 0;
    long set = 0;
    long points = 0;
    long gamesWon = 0;
};

constexpr std::string_view kProgram = "pallow-sim";

[[noreturn]] void Fail(const std::string& message) { FailOption(kProgram, message); }

void Usage() {
    std::fprintf(stderr,
                 "usage: pallow-sim [--games N | --hands N] [--seed S] [--skill a,b,c,d] "
                 "[--style a,b,c,d]\n  %s\n  [--telepathy] [--trace] [--shuffle-only]\n"
                 "--shuffle-only only shuffles and deals, --hands N (or --games N) times.\n",
                 kRulesOptionsUsage);
}

long ParseNumber(std::string_view option, const char* text, long low, long high) {
    // The sim:: prefix is needed: the plain name would find this wrapper, which takes no program
    // name.
    return sim::ParseNumber(kProgram, option, text, low, high);
}

void ParseSeats(std::string_view option, const char* text, int low, int high, int (&out)[5]) {
    // The span starts at out + 1 so that the first value goes to seat 1: "4,3,3,3" fills out[1] to
    // out[4] and leaves out[0] alone.
    ParseNumberList(kProgram, option, text, low, high, std::span<int>(out + 1, 4));
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    bool gamesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Null when the option is the last argument, which ParseNumber reports as a missing value.
        // Options without a value ignore it and don't advance i.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--games") {
            o.games = ParseNumber(arg, value, 1, 100000000);
            gamesGiven = true;
            ++i;
        } else if (arg == "--hands") {
            o.hands = ParseNumber(arg, value, 1, 1000000000);
            ++i;
        } else if (arg == "--seed") {
            o.seed = static_cast<std::uint64_t>(ParseNumber(arg, value, 0, 2147483647));
            ++i;
        } else if (arg == "--skill") {
            ParseSeats(arg, value, 1, 4, o.skill);
            ++i;
        } else if (arg == "--style") {
            ParseSeats(arg, value, 1, 3, o.style);
            ++i;
        } else if (ParseRulesOption(kProgram, arg, value, o.rules)) {
            ++i;
        } else if (arg == "--telepathy") {
            o.telepathy = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--shuffle-only") {
            o.shuffleOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            std::exit(0);
        } else {
            Usage();
            Fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // Tested after the loop, so the order of the two options doesn't matter. The separate flag is
    // needed because games has a default and can't show whether it was given.
    if (gamesGiven && o.hands) Fail("--games and --hands exclude each other");
    return o;
}

std::string JsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative without this cast and would
        // be taken for a control character.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else if (u >= 0x80) {
            // Phrase texts are Windows-1252; as Latin-1 code points they stay valid JSON.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes one number for each slot, empty ones included, so a card's place in the array is its
// slot.
std::string HandJson(const Hand& hand) {
    std::string out = "[";
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (slot > 0) out += ",";
        out += std::to_string(hand[slot]);
    }
    return out + "]";
}

int BidIndex(int bid) { return bid == 0 ? 0 : bid; }

// Holds the engine and its forms, plays through the shared game globals and gathers the
// statistics. Since those globals exist once, two simulators can't play side by side.
class Simulator {
  public:
    // The globals take the addresses of this object's members, so it must stay in place for as
    // long as the engine uses its forms.
    explicit Simulator(const Options& options) : o_(options) {
        frmGameHelpers = &helpers_;
        frmLocation = &location_;
        frmMorwickLocation = &panels_;
        frmPlayers = &players_;
        frmStatistics = &pad_;
        gMessageBoxes = &boxes_;
    }

    int Run() {
        // The resets run before the options are put into the globals, so they can't undo them.
        ResetGameState();
        ResetRules();
        ResetPreferences();
        ResetCardMemory();
        ResetNetPlayerTable();
        ResetNetGameState();
        SeedRandom(o_.seed);
        // Game time starts at 0 and is moved on by Step, apart from the real clock that times the
        // run for the summary.
        SetFakeTickClock(0);
        if (o_.telepathy) SetProgramStrings(&ProgramResources());  // the phrase lists
        // The rules go into both the current and the own copy, as the skills and styles do below,
        // so the two agree when a game starts.
        gRules = gOwnRules = o_.rules;
        for (int seat = 1; seat <= 4; ++seat) {
            gOwnSkills[seat] = gSkills[seat] = static_cast<std::uint8_t>(o_.skill[seat]);
            gOwnStyles[seat] = gStyles[seat] = static_cast<std::uint8_t>(o_.style[seat]);
        }
        gGameDelay = 0;
        gWaitForClickAfterTrick = 1;  // the scripted player clicks through every pause
        gTalkingPuppets = 1;

        const auto start = std::chrono::steady_clock::now();
        if (o_.shuffleOnly) {
            // Without --hands the number of games serves as the number of deals, 1 by default.
            const long hands = o_.hands.value_or(o_.games);
            for (long i = 0; i < hands; ++i) {
                ShuffleDeck(gDeck);
                DealHands(gDeck, gHands[1], gHands[2], gHands[3], gHands[4]);
            }
            // Lets the summary give the speed of shuffling and dealing; the games count stays 0.
            hands_ = hands;
        } else {
            while (o_.hands ? hands_ < *o_.hands : games_ < o_.games) PlayGame();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        PrintSummary(seconds);
        return 0;
    }

  private:
    // Ends the process with code 3, apart from 2 for bad options and 1 for an exception. No
    // summary is printed then. games_ counts finished games, so the one being played is one
    // higher.
    void Violation(const std::string& what) {
        std::fprintf(stderr, "pallow-sim: rules violation in game %ld hand %ld: %s\n", games_ + 1,
                     handInGame_, what.c_str());
        std::fflush(stdout);
        std::exit(3);
    }

    // The local seat's input, taken from the computer player's own choice for seat 1.
    TableInput LocalInput(TableInput& release) {
        release = TableInput::None();
        // Seat 1 answers only when the bid is its own and the panel is up. Until then the empty
        // input lets the engine go on by itself.
        if (gGamePhase == kPhaseBidding && engine_.HandStep == 0 && gBidder == 1 &&
            panels_.bidPanelShown) {
            const BidValue bid = ComputerBidSeat1();
            if (!IsLegalBid(1, bid)) Violation("seat 1 would bid " + std::to_string(bid));
            // A bid of 0 is keyed as P, another bid as its digit: 3 gives '0' + 3, the key 3.
            return TableInput::Key(static_cast<std::uint8_t>(bid == 0 ? 'P' : '0' + bid));
        }
        if (gGamePhase == kPhaseTrump && engine_.HandStep == 0 && gDeclarer == 1 &&
            panels_.trumpPanelShown) {
            const int suit = ComputerTrumpSeat1();
            if (suit < 0 || suit > 3) Violation("seat 1 names no trump suit");
            // The suit number picks the letter, 1 giving H, so the range check above has to come
            // first.
            return TableInput::Key(static_cast<std::uint8_t>("SHCD"[suit]));
        }
        if (gGamePhase == kPhasePlay && engine_.HandStep == 0 && gSeatToPlay == 1) {
            const int slot = ComputerPlaySeat1();
            // The range is tested first, so IsLegalPlay is never given a slot outside the hand.
            if (slot < 0 || slot >= kHandSize || !IsLegalPlay(gHands[1], slot)) {
                Violation("seat 1 would play slot " + std::to_string(slot));
            }
            // Aims at the middle of the card: slot 2 spans x 180 to 210 and y 400 to 450, so the
            // press lands at 195, 425.
            const Rect rect = OwnCardRect(slot);
            return TableInput::Press((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        }
        // At these steps a click moves the game on. The game over in particular needs one, because
        // StepSequence leaves it running.
        if (gGamePhase == kPhasePlay &&
            (engine_.HandStep == kPlayStepTrickPause || engine_.HandStep == kPlayStepResultPause ||
             engine_.HandStep == kPlayStepGameOver)) {
            return TableInput::Press(kEmptyX, kEmptyY);
        }
        return TableInput::None();
    }

    // Moves the game on by one engine step. Whatever the last step started is ended and the clock
    // advanced first, so the engine finds neither a running speech nor a wait in its way.
    void Step(const TableInput& input) {
        helpers_.StepSequence();
        AdvanceFakeTickClock(1000000);  // past every pacing wait
        engine_.StepGame(input);
    }

    // Plays one game and checks it from outside, by comparing the globals and the engine's step
    // before and after each call of Step. When the --hands limit is reached it returns in the
    // middle of a game, which then isn't counted in games_.
    void PlayGame() {
        handInGame_ = 1;
        bidOrder_.clear();
        engine_.StartSoloGame();
        int previousStep = engine_.HandStep;
        long steps = 0;
        while (gGamePhase != kPhaseGameOver) {
            // Stops a game that makes no progress, which would otherwise loop forever. The count
            // starts again with each game.
            if (++steps > 10000000) Violation("the game does not end");
            TableInput release;
            const TableInput input = LocalInput(release);

            // Copied before the step, since the step may pass the bidding to the next seat or
            // change the phase.
            const Seat bidder = gBidder;
            const BidValue before = gBids[bidder];
            const std::uint8_t phase = gGamePhase;
            // What the bidder may bid, taken before the step that may record the bid; only a
            // bidding step of a seat yet to bid can record one.
            bool legal[6] = {};
            if (phase == kPhaseBidding && before == kBidNotYet) {
                // 1 is left out because it is no bid, so legal[1] stays false.
                for (int bid : {0, 2, 3, 4, 5}) legal[bid] = IsLegalBid(bidder, bid);
            }

            Step(input);
            if (release.kind != TableInput::kNone) Step(release);

            // A bid was made in this step if the seat's entry has left kBidNotYet. The saved phase
            // is tested, not the current one, because the last bid may already have ended the
            // bidding.
            if (phase == kPhaseBidding && before == kBidNotYet && gBids[bidder] != kBidNotYet) {
                const int bid = gBids[bidder];
                // The range tests stand before the lookup, so legal is never read outside its six
                // entries.
                if (bid < 0 || bid > 5 || bid == 1 || !legal[bid]) {
                    Violation("seat " + std::to_string(bidder) + " bid " + std::to_string(bid));
                }
                ++stats_[bidder].bids[BidIndex(bid)];
                bidOrder_.push_back({bidder, bid});
                if (o_.telepathy) Thought(bidder, "bid");
            }
            // Catches the moment between choosing and placing, when the chosen slot can still be
            // tested against the hand it comes from.
            if (gGamePhase == kPhasePlay && previousStep == kPlayStepChooseCard &&
                engine_.HandStep == kPlayStepPlaceCard) {
                if (!IsLegalPlay(gHands[gSeatToPlay], engine_.ChosenSlot)) {
                    Violation("seat " + std::to_string(gSeatToPlay) + " played slot " +
                              std::to_string(engine_.ChosenSlot));
                }
                if (o_.telepathy) Thought(gSeatToPlay, "card");
            }
            // Only this change of step counts a hand. Later rounds of the result pause, or its
            // move to the tally, have another previousStep and don't count the hand twice.
            if (gGamePhase == kPhasePlay && previousStep == kPlayStepTrickWon &&
                (engine_.HandStep == kPlayStepResultPause ||
                 engine_.HandStep == kPlayStepScoreTally)) {
                HandScored();
                if (o_.hands && hands_ >= *o_.hands) return;  // the hand count is reached mid-game
            }
            // Has to follow the checks above, which compare the step before with the step after.
            previousStep = engine_.HandStep;
        }
        ++games_;
    }

    void Thought(Seat seat, const char* decision) {
        // Only the computer's seats 2 to 4 have thoughts to print; seat 1 is the local one. The
        // lines go to stderr, which leaves stdout to the summary.
        if (seat < 2 || seat > 4) return;
        const std::string* text = TelepathyText(seat);
        std::fprintf(stderr,
                     "{\"telepathy\":{\"game_number\":%ld,\"hand_number\":%ld,\"seat\":%d,"
                     "\"decision\":\"%s\",\"text\":%s}}\n",
                     games_ + 1, handInGame_, seat, decision,
                     JsonText(text ? *text : std::string()).c_str());
    }

    // Books a finished hand while the declarer, the scores and the tricks are still those of that
    // hand, so it must run before the next deal.
    void HandScored() {
        ++hands_;
        const bool partners = gRules.partners != 0;
        const Seat declarer = gDeclarer;
        // The engine has just scored the hand; the declaring side's score tells made from set.
        int declaredResult = 0;
        if (IsValidSeat(declarer)) {
            // HandScores is indexed by team, 0 or 1, in a partners game and by seat, 1 to 4,
            // otherwise.
            const int side = partners ? TeamOfSeat(declarer) : declarer;
            declaredResult = engine_.HandScores[static_cast<std::size_t>(side)];
        }
        // Only a score below zero counts as set; zero counts as made.
        if (declaredResult < 0) {
            ++stats_[declarer].set;
        } else {
            ++stats_[declarer].made;
        }
        for (int seat = 1; seat <= 4; ++seat) {
            stats_[seat].points +=
                partners ? engine_.HandScores[static_cast<std::size_t>(TeamOfSeat(seat))]
                         : engine_.HandScores[static_cast<std::size_t>(seat)];
        }
        if (engine_.GameOver) {
            if (partners) {
                // GameWon is told from the side of team 0: true credits the seats of team 0, false
                // those of team 1.
                const int team = engine_.GameWon ? 0 : 1;
                for (int seat = 1; seat <= 4; ++seat) {
                    if (TeamOfSeat(seat) == team) ++stats_[seat].gamesWon;
                }
            } else if (IsValidSeat(engine_.GameWinner)) {
                ++stats_[engine_.GameWinner].gamesWon;
            }
        }
        // The trace needs this hand's number and bids, so it comes before both are changed below.
        if (o_.trace) TraceHand(partners);
        ++handInGame_;
        bidOrder_.clear();
    }

    // Writes the hand as a single line of JSON on stderr, put together from the engine's record
    // and the globals.
    void TraceHand(bool partners) {
        std::string line = "{\"game_number\":" + std::to_string(games_ + 1) +
                           ",\"hand_number\":" + std::to_string(handInGame_) +
                           ",\"dealer\":" + std::to_string(gDealer) + ",\"hands\":[";
        for (int seat = 1; seat <= 4; ++seat) {
            if (seat > 1) line += ",";
            // Uses the hands as dealt, since the cards of gHands have been played by now.
            line += HandJson(engine_.HandsAsDealt[seat]);
        }
        line += "],\"bids\":[";
        for (std::size_t i = 0; i < bidOrder_.size(); ++i) {
            if (i > 0) line += ",";
            line += "[" + std::to_string(bidOrder_[i].first) + "," +
                    std::to_string(bidOrder_[i].second) + "]";
        }
        line += "],\"declarer\":" + std::to_string(gDeclarer) +
                ",\"bid\":" + std::to_string(gBids[gDeclarer]) +
                ",\"trump\":" + std::to_string(gTrump) + ",\"tricks\":[";
        // The leaders are worked out here: the declarer leads the first trick, and the winner of a
        // trick leads the next.
        Seat leader = gDeclarer;
        for (int trick = 0; trick < 6; ++trick) {
            if (trick > 0) line += ",";
            line += "{\"leader\":" + std::to_string(leader) + ",\"cards\":[";
            // Cards are listed by seat, not in the order played; the order follows from the
            // leader.
            for (int seat = 1; seat <= 4; ++seat) {
                if (seat > 1) line += ",";
                line += std::to_string(gTricks[trick][seat]);
            }
            line += "],\"winner\":" + std::to_string(gTrickWinners[trick]) + "}";
            leader = gTrickWinners[trick];
        }
        bool isFinal = false;
        const int high = partners ? TeamWithHigh(isFinal) : SeatWithHigh(isFinal);
        const int low = partners ? TeamWithLow(isFinal) : SeatWithLow(isFinal);
        const int jack = partners ? TeamWithJack(isFinal) : SeatWithJack(isFinal);
        const int game = partners ? TeamWithGame(isFinal) : SeatWithGame(isFinal);
        line += "],\"high\":" + std::to_string(high) + ",\"low\":" + std::to_string(low) +
                ",\"jack\":" + std::to_string(jack) + ",\"game\":" + std::to_string(game);
        // One range serves both lists below: two teams counted from 0, or four seats counted from
        // 1.
        const int first = partners ? 0 : 1;
        const int last = partners ? 1 : 4;
        line += ",\"scores\":[";
        for (int i = first; i <= last; ++i) {
            if (i > first) line += ",";
            line += std::to_string(engine_.HandScores[static_cast<std::size_t>(i)]);
        }
        line += "],\"totals\":[";
        for (int i = first; i <= last; ++i) {
            if (i > first) line += ",";
            line += std::to_string(gScores[i]);
        }
        line += "],\"game_to\":" + std::to_string(gRules.gameTo) +
                ",\"partners\":" + std::to_string(gRules.partners) + "}";
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    void PrintSummary(double seconds) {
        // A run too short for the clock to measure gives 0.0; a division by zero would print a
        // value that isn't valid JSON.
        const double perSecond = seconds > 0 ? static_cast<double>(hands_) / seconds : 0.0;
        std::printf("{\"games\":%ld,\"hands\":%ld,\"hands_per_second\":%.1f,\"seats\":[", games_,
                    hands_, perSecond);
        for (int seat = 1; seat <= 4; ++seat) {
            const SeatStats& s = stats_[seat];
            std::printf(
                "%s{\"seat\":%d,\"bids\":{\"0\":%ld,\"2\":%ld,\"3\":%ld,\"4\":%ld,\"5\":%ld},"
                "\"made\":%ld,\"set\":%ld,\"points\":%ld,\"games_won\":%ld}",
                seat > 1 ? "," : "", seat, s.bids[0], s.bids[2], s.bids[3], s.bids[4], s.bids[5],
                s.made, s.set, s.points, s.gamesWon);
        }
        std::printf("]}\n");
    }

    Options o_;
    SimGameHelpers helpers_;
    SimLocation location_;
    SimMorwickLocation panels_;
    SimPlayers players_;
    SimStatistics pad_;
    SimMessageBoxes boxes_;
    HandEngine engine_;
    // Indexed by seat number; the summary prints entries 1 to 4.
    SeatStats stats_[5];
    // Pairs of seat and bid in the order made, which gBids alone doesn't show. Emptied after each
    // scored hand and at the start of a game.
    std::vector<std::pair<int, int>> bidOrder_;
    long games_ = 0;
    long hands_ = 0;
    // Counts from 1 within each game, unlike hands_, which runs on over all games.
    long handInGame_ = 1;
};

}  // namespace
}  // namespace pallow::sim

int main(int argc, char** argv) {
    // Parsed outside the try block, as bad options exit with code 2 by themselves; an exception
    // from the simulator gives code 1.
    const pallow::sim::Options options = pallow::sim::ParseOptions(argc, argv);
    try {
        pallow::sim::Simulator simulator(options);
        return simulator.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pallow-sim: %s\n", e.what());
        return 1;
    }
}
