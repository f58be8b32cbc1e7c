// Whole solo games from the first deal to the game over, under several rules records and seeds,
// with a scripted local player that bids and names trump by keys and clicks, clicks legal cards and
// clicks through the pauses, now and then undoing a trick or letting the computer play for it.
// Every step is checked against the invariants of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/EngineFakes.h"
#include "prefs/Preferences.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace pallow::test {
namespace {

// One row of the table of games. The name becomes part of the generated test name, so it must be
// unique and hold only letters, digits and underscores. The three bytes after the rules are copied
// into engine globals before the game starts.
struct GameCase {
    const char* name;
    GameRules rules;
    std::uint8_t waitForClick;
    std::uint8_t talking;
    std::uint8_t tutor;
};

// The arguments are all plain ints taken by position, so two swapped flags still compile. In the
// fourth row, MakeRules(11, -1, 0, 1, 0, 0, 1, 0, 1, 1) sets a game to 11, handicap -1, no
// partners, smudgeAllowed, makeBidToWin, smudgeWinGame and positiveScoreForSmudge. A field of
// GameRules that is not assigned here keeps its default.
GameRules MakeRules(int gameTo, int handicap, int partners, int smudgeAllowed, int needFour,
                    int offleading, int makeBidToWin, int dealerSteal, int smudgeWinGame,
                    int positiveForSmudge) {
    GameRules rules;
    rules.gameTo = gameTo;
    rules.handicap = handicap;
    rules.partners = static_cast<std::uint8_t>(partners);
    rules.smudgeAllowed = static_cast<std::uint8_t>(smudgeAllowed);
    rules.needFourForSmudge = static_cast<std::uint8_t>(needFour);
    rules.offleading = static_cast<std::uint8_t>(offleading);
    rules.makeBidToWin = static_cast<std::uint8_t>(makeBidToWin);
    rules.dealerSteal = static_cast<std::uint8_t>(dealerSteal);
    rules.smudgeWinGame = static_cast<std::uint8_t>(smudgeWinGame);
    rules.positiveScoreForSmudge = static_cast<std::uint8_t>(positiveForSmudge);
    return rules;
}

// The suite takes its range from the size of this array, so a new row is played without further
// changes. The handicaps include zero, positive and negative values, in both partner and
// individual games.
const GameCase kCases[] = {
    {"DefaultPartners", MakeRules(11, 0, 1, 1, 0, 0, 0, 0, 0, 0), 1, 1, 0},
    {"Individual", MakeRules(11, 0, 0, 1, 0, 0, 0, 0, 0, 0), 0, 0, 0},
    {"PartnersOffleadingStealNeedFour", MakeRules(11, 1, 1, 1, 1, 1, 0, 1, 0, 0), 1, 0, 1},
    {"IndividualMakeBidSmudgeWinsPositive", MakeRules(11, -1, 0, 1, 0, 0, 1, 0, 1, 1), 0, 1, 0},
    {"PartnersMakeBidSmudgeWins15", MakeRules(15, -3, 1, 1, 0, 0, 1, 0, 1, 0), 0, 1, 1},
    {"IndividualNoSmudgeOffleading21", MakeRules(21, 5, 0, 0, 0, 1, 0, 1, 0, 0), 1, 0, 0},
};

// Asks the rules about seat 1 against the bids as they stand now, so the result holds only until
// the next bid. The value 0 is the pass, and 1 is left out because it is not a bid. The fixed
// ascending order keeps the script's random picks repeatable.
std::vector<int> LegalBids() {
    std::vector<int> bids;
    for (int bid : {0, 2, 3, 4, 5}) {
        if (IsLegalBid(1, bid)) bids.push_back(bid);
    }
    return bids;
}

// Returns positions in the hand, not cards, because the caller turns a position into a click
// through OwnCardRect. Empty positions are skipped before the rules are asked.
std::vector<int> LegalSlots() {
    std::vector<int> slots;
    for (int slot = 0; slot < kHandSize; ++slot) {
        if (gHands[1][slot] != kNoCard && IsLegalPlay(gHands[1], slot)) slots.push_back(slot);
    }
    return slots;
}

// Judges the phases seen before and after one round of the test loop, and staying in a phase is
// fine. The game over falls to the default, so nothing may follow it.
bool PhaseChangeAllowed(int from, int to) {
    if (from == to) return true;
    switch (from) {
        case kPhaseIdle:
            return to == kPhaseDeal;
        case kPhaseDeal:
            return to == kPhaseBidding;
        case kPhaseBidding:
            return to == kPhaseTrump || to == kPhasePlay;
        case kPhaseTrump:
            return to == kPhasePlay;
        case kPhasePlay:
            // Play has three ways out: the next hand's deal, an undo that goes back to the
            // bidding, and the end of the game.
            return to == kPhaseDeal || to == kPhaseBidding || to == kPhaseGameOver;
        default:
            return false;
    }
}

// The parameter is the index into kCases followed by the seed.
class WholeSoloGames : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WholeSoloGames, PlaysWholeSoloGamesToTheGameOver) {
    const GameCase& game = kCases[std::get<0>(GetParam())];
    const int seed = std::get<1>(GetParam());
    EngineFixture fx;
    // The engine's random numbers and the script's come from separate generators, both derived
    // from the seed, so a failing case can be replayed. Seed 2 starts the script with 15839.
    SeedRandom(static_cast<std::uint64_t>(seed));
    std::mt19937 script(static_cast<std::uint32_t>(seed * 7919 + 1));
    // Every call uses up one script number. The conditions below call it last, so a number is
    // drawn only when the tests before it hold; reordering them changes all later choices of a
    // seed.
    const auto chance = [&](int percent) { return static_cast<int>(script() % 100) < percent; };
    gRules = gOwnRules = game.rules;
    gWaitForClickAfterTrick = game.waitForClick;
    gTalkingPuppets = game.talking;
    gTutor = game.tutor;
    gGameDelay = static_cast<std::int16_t>(seed % 5);
    // Kept for the comparison after the game, since letting the computer play may change the delay
    // on the way.
    const std::int16_t startDelay = gGameDelay;

    const bool partners = game.rules.partners != 0;
    fx.engine.StartSoloGame();
    ASSERT_EQ(gGamePhase, kPhaseDeal);
    ASSERT_EQ(gDealer, 1);

    // A running score kept apart from the engine's. Partner games use entries 0 and 1, individual
    // games entries 1 to 4, so the handicap goes to entry 0 or entry 1. The row with partners and
    // handicap -3 starts with expected[0] at -3.
    ScoreArray expected{};
    if (partners) {
        expected[0] = static_cast<std::int16_t>(game.rules.handicap);
    } else {
        expected[1] = static_cast<std::int16_t>(game.rules.handicap);
    }
    int previousPhase = gGamePhase;
    int previousStep = fx.engine.HandStep;
    Seat previousDealer = gDealer;
    // Starts at one because StartSoloGame has already begun the first deal.
    int hands = 1;
    int undosThisHand = 0;
    int scoredHands = 0;
    bool illegalBidTried = false;

    for (int stepCount = 0; gGamePhase != kPhaseGameOver; ++stepCount) {
        // Turns a game that hangs into a failure instead of an endless loop.
        ASSERT_LT(stepCount, 60000) << "the game did not end";
        // Rounds in which the player has nothing to do pass this empty input, which lets the
        // engine carry on by itself.
        TableInput input = TableInput::None();
        bool undo = false;
        bool ambient = false;
        TableInput release = TableInput::None();

        // The scripted local player.
        if (gGamePhase == kPhaseBidding && fx.engine.HandStep == 0 && gBidder == 1 &&
            fx.panels.bidPanelShown) {
            const std::vector<int> legal = LegalBids();
            ASSERT_FALSE(legal.empty());
            std::vector<int> illegal;
            for (int bid : {0, 2, 3, 4, 5}) {
                if (std::find(legal.begin(), legal.end(), bid) == legal.end())
                    illegal.push_back(bid);
            }
            // Half of the bids follow the computer's advice for seat 1, the others are drawn from
            // the legal ones.
            int bid = chance(50) ? ComputerBidSeat1() : legal[script() % legal.size()];
            // An illegal bid is tried at most once a game. The engine has to leave seat 1 without
            // a bid then; if it took the bid, the legality check after the step would fail.
            if (!illegalBidTried && !illegal.empty() && chance(20)) {
                bid = illegal[script() % illegal.size()];
                illegalBidTried = true;
            }
            if (chance(60)) {
                input = TableInput::Key(static_cast<std::uint8_t>(bid == 0 ? 'P' : '0' + bid));
            } else {
                const Rect button = BidButtonRect(bid);
                input = TableInput::Press(CentreX(button), CentreY(button));
                // A bid button needs the press and the release, which go out as two steps. Cards
                // are played with the press alone.
                release = TableInput::Release(CentreX(button), CentreY(button));
            }
        } else if (gGamePhase == kPhaseTrump && fx.engine.HandStep == 0 && gDeclarer == 1 &&
                   fx.panels.trumpPanelShown) {
            const int suit = ComputerTrumpSeat1();
            // The suit number is an index into the letters, so it must be 0 to 3; suit 2 sends the
            // key C.
            input = TableInput::Key(static_cast<std::uint8_t>("SHCD"[suit]));
        } else if (gGamePhase == kPhasePlay && fx.engine.HandStep == 0 && gSeatToPlay == 1 &&
                   !gDemonstration) {
            // The limit of three undos a hand keeps the script from replaying the same tricks
            // without end.
            if (fx.engine.UndoCount() > 0 && undosThisHand < 3 && chance(4)) {
                undo = true;
            } else if (gTrickNumber < 5 && chance(3)) {
                ambient = true;
                input = TableInput::Press(CentreX(kAmbientRect), CentreY(kAmbientRect));
            } else {
                const std::vector<int> legal = LegalSlots();
                ASSERT_FALSE(legal.empty());
                const int slot = legal[script() % legal.size()];
                input = TableInput::Press(CentreX(OwnCardRect(slot)), CentreY(OwnCardRect(slot)));
            }
        } else if (gGamePhase == kPhasePlay && (fx.engine.HandStep == kPlayStepTrickPause ||
                                                fx.engine.HandStep == kPlayStepResultPause ||
                                                fx.engine.HandStep == kPlayStepGameOver)) {
            input = TableInput::Press(kEmptyX, kEmptyY);
        }

        // Taken before the step, because a bid changes both whose turn it is and what is legal.
        // Entry 1 is a filler that lets the bid itself be the index.
        const Seat bidder = gBidder;
        const bool bidderLegal[6] = {IsLegalBid(bidder, 0), false,
                                     IsLegalBid(bidder, 2), IsLegalBid(bidder, 3),
                                     IsLegalBid(bidder, 4), IsLegalBid(bidder, 5)};
        const BidValue bidBefore = gBids[bidder];

        if (undo) {
            // An undo takes the place of the step in this round, and the checks below then run on
            // the restored state.
            fx.engine.Undo();
            ++undosThisHand;
        } else {
            const bool consumed = fx.Step(input);
            if (ambient) {
                // The step must leave a click on the ambient area alone, so the test passes it on
                // to ClickOnAmbient itself.
                ASSERT_FALSE(consumed);
                fx.engine.ClickOnAmbient(input);
                EXPECT_TRUE(fx.engine.IsPlayingForMe());
            }
            if (release.kind != TableInput::kNone) fx.Step(release);
        }

        // A bid made in this step was legal when it was made.
        if (bidBefore == kBidNotYet && gBids[bidder] != kBidNotYet) {
            const int bid = gBids[bidder];
            // Also guards the index into bidderLegal on the next line.
            ASSERT_TRUE(bid == 0 || (bid >= 2 && bid <= 5)) << bid;
            EXPECT_TRUE(bidderLegal[bid]) << "seat " << int(bidder) << " bid " << bid;
        }
        // A card committed in this step is legal now (nothing has moved since).
        if (gGamePhase == kPhasePlay && previousStep == kPlayStepChooseCard &&
            fx.engine.HandStep == kPlayStepPlaceCard) {
            EXPECT_TRUE(IsLegalPlay(gHands[gSeatToPlay], fx.engine.ChosenSlot));
        }

        // The phase path, the deal's rotation.
        ASSERT_TRUE(PhaseChangeAllowed(previousPhase, gGamePhase))
            << previousPhase << " -> " << int(gGamePhase);
        if (gGamePhase == kPhaseDeal && previousPhase == kPhasePlay) {
            EXPECT_EQ(gDealer, NextSeat(previousDealer));
            // Changes only when a new hand is dealt, so after an undo it still names the dealer of
            // the current hand.
            previousDealer = gDealer;
            ++hands;
            undosThisHand = 0;
        }
        if (gGamePhase == kPhaseBidding && previousPhase == kPhasePlay) {
            EXPECT_EQ(gDealer, previousDealer);  // undo back to the bidding keeps the dealer
            EXPECT_FALSE(fx.engine.IsPlayingForMe());
        }

        // 24 distinct cards while a hand is on.
        const bool handOn = gGamePhase == kPhaseDeal || gGamePhase == kPhaseBidding ||
                            gGamePhase == kPhaseTrump ||
                            (gGamePhase == kPhasePlay && fx.engine.HandStep != kPlayStepGameOver);
        if (handOn) {
            // The count and the set are both needed: one card lost and another doubled would still
            // count 24, but the set would hold only 23. Played cards stay in gTricks, so after two
            // full tricks there are 16 in the hands and 8 in the tricks.
            std::set<int> cards;
            int count = 0;
            for (int seat = 1; seat <= 4; ++seat) {
                for (Card card : gHands[seat]) {
                    if (card != kNoCard) {
                        cards.insert(card);
                        ++count;
                    }
                }
            }
            for (int trick = 0; trick < 6; ++trick) {
                for (int seat = 1; seat <= 4; ++seat) {
                    if (gTricks[trick][seat] != kNoCard) {
                        cards.insert(gTricks[trick][seat]);
                        ++count;
                    }
                }
            }
            ASSERT_EQ(count, 24);
            ASSERT_EQ(cards.size(), 24u);
        }

        // The trick number against the tricks recorded.
        if (gGamePhase == kPhasePlay) {
            int recorded = 0;
            for (int seat = 1; seat <= 4; ++seat) recorded += gTricksWon[seat];
            // Relies on the numeric order of the play steps. Up to the result pause the tricks
            // recorded equal the trick number, as with 2 and 2 during the third trick. After the
            // last trick the number stays at 5 while six are recorded.
            if (fx.engine.HandStep < kPlayStepResultPause) {
                ASSERT_GE(gTrickNumber, 0);
                ASSERT_LE(gTrickNumber, 5);
                ASSERT_EQ(recorded, gTrickNumber);
            } else if (fx.engine.HandStep != kPlayStepGameOver) {
                ASSERT_EQ(gTrickNumber, 5);
                ASSERT_EQ(recorded, 6);
            }
        }

        // A hand scored in this step: the totals are the start plus the sum of the hand results.
        if (gGamePhase == kPhasePlay && previousStep == kPlayStepTrickWon &&
            (fx.engine.HandStep == kPlayStepResultPause ||
             fx.engine.HandStep == kPlayStepScoreTally)) {
            ++scoredHands;
            // All five entries are added, but only those the kind of game uses are compared.
            for (int i = 0; i < 5; ++i)
                expected[static_cast<std::size_t>(i)] +=
                    fx.engine.HandScores[static_cast<std::size_t>(i)];
            for (int i = partners ? 0 : 1; i <= (partners ? 1 : 4); ++i) {
                ASSERT_EQ(gScores[i], expected[static_cast<std::size_t>(i)]) << "entry " << i;
            }
            // No undo reaches back past a scored hand, so expected never has to be rolled back.
            EXPECT_EQ(fx.engine.UndoCount(), 0);
            EXPECT_FALSE(gDemonstration);  // play-for-me stops after the fifth trick
        }

        previousPhase = gGamePhase;
        previousStep = fx.engine.HandStep;
    }

    // Each hand dealt was scored exactly once, undone tricks included.
    EXPECT_EQ(scoredHands, hands);
    EXPECT_EQ(fx.helpers.gameOvers, 1);
    EXPECT_EQ(gSoloPlayed, 1u);
    // One game gives one win or one loss, and a streak of length one whose kind matches the
    // result.
    EXPECT_EQ(gSoloWon + gSoloLost, 1u);
    EXPECT_EQ(gSoloStreak, 1u);
    EXPECT_EQ(gSoloStreakIsWins, gSoloWon);
    EXPECT_EQ(fx.helpers.lastGameOverWon, gSoloWon == 1);
    EXPECT_EQ(gGameDelay,
              startDelay);  // whatever play-for-me did, the pacing is the player's again
    // A click in the game-over phase belongs to the main window (a new game); the step leaves it.
    EXPECT_FALSE(fx.Step(TableInput::Press(kEmptyX, kEmptyY)));
}

// Six rows with three seeds each make 18 games, named like DefaultPartners_seed1.
INSTANTIATE_TEST_SUITE_P(RulesAndSeeds, WholeSoloGames,
                         ::testing::Combine(::testing::Range(0,
                                                             static_cast<int>(std::size(kCases))),
                                            ::testing::Values(1, 2, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kCases[std::get<0>(info.param)].name) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace pallow::test
