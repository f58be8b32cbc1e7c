/*
 * These tests put the game's global state in place by hand, call the reaction functions and check
 * what comes back. ClassifyCardReaction and ClassifyTrickReaction return a code, while ReactToCard
 * and ReactToTrick go on to speak through frmGameHelpers, where a recorder is installed. Some
 * reactions are drawn at random, so those tests repeat a call hundreds of times under a fixed seed
 * and compare counts. The pointer and scenery tests depend on time and move the fake clock by one
 * tick per call.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/NullForms.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"
#include "table/sequencer/ReactionTables.h"
#include "table/sequencer/SequencerFakes.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {
namespace {

// Records the remarks the reactions start.
class RemarkRecorder : public NullGameHelpers {
  public:
    // The gesture flag tells which of the two speech entry points was used; seat, phrase and
    // expression are stored just as they were passed.
    struct Remark {
        bool gesture;
        Seat seat;
        std::int16_t phrase;
        std::uint8_t expression;
    };
    std::vector<Remark> remarks;

    void StartSpeech(Seat s, std::int16_t p, std::uint8_t e) override {
        remarks.push_back({false, s, p, e});
    }
    void StartGestureSpeech(Seat s, std::int16_t p, std::uint8_t e) override {
        remarks.push_back({true, s, p, e});
    }
};

// Records the ambient frames drawn.
class AmbientRecorder : public NullLocation {
  public:
    // Each entry pairs the tick of the call with the frame number, so a test can measure the
    // pauses as well as the order.
    std::vector<std::pair<std::uint64_t, int>> frames;
    void ShowAmbientFrame(int frame) override { frames.push_back({TickCount(), frame}); }
};

constexpr int kSpades = 0;
constexpr int kHearts = 1;
Card C(int rank, int suit) { return static_cast<Card>(MakeCard(rank, suit)); }
const Card kAce = C(kRankAce, kSpades);
const Card kJack = C(kRankJack, kSpades);
const Card kKing = C(kRankKing, kSpades);
// Rank 0 is the lowest rank, so this is the lowest trump while spades are trump.
const Card kDeuce = C(0, kSpades);
const Card kLowHeart = C(3, kHearts);

class ReactionsTest : public ::testing::Test {
  protected:
    // The resets come first because the assignments after them build on a blank state. The result
    // is trick 2 with spades as trump and seat 2 as declarer on a bid of 3; each test changes only
    // what its case needs. Trick 2 also keeps the tests clear of the special rule for the opening
    // trick.
    void SetUp() override {
        ResetGameState();
        ResetPreferences();
        ResetReactions();
        gRules = GameRules{};
        gGameMode = kSoloMode;
        gTrump = kSpades;
        gTrickNumber = 2;
        gDeclarer = 2;
        gBids[2] = 3;
        // The counts checked below come from random draws; the fixed seed makes them the same on
        // every run.
        SeedRandom(11);
        SetFakeTickClock(5000);
        frmGameHelpers = &recorder;
        frmLocation = &ambient;
    }
    // The two globals point at members of this fixture, so they are cleared before the recorders
    // are destroyed with it.
    void TearDown() override {
        frmGameHelpers = nullptr;
        frmLocation = nullptr;
        ResetTickSource();
    }
    // The current trick, led by `leader`.
    void SetTrick(const Trick& trick, Seat leader) {
        gTricks[gTrickNumber] = trick;
        gLeader = leader;
    }

    RemarkRecorder recorder;
    AmbientRecorder ambient;
};

TEST_F(ReactionsTest, CardReactionsByCase) {
    // A trick is indexed by seat: slot 0 is unused and -1 marks a seat that has not played. The
    // seat field names the player whose card is being judged.
    struct Case {
        const char* what;
        bool partners;
        Seat seat;
        Trick trick;
        Seat leader;
        ReactionCode expected;
    };
    // The second and fourth rows hold the same cards, seat 3's jack under seat 1's ace, and differ
    // only in the partners flag. Playing individually the jack is lost; in partnership seats 1 and
    // 3 are one side, so nothing is said.
    const Case cases[] = {
        {"jack lost to the player", false, 2, {-1, kAce, kJack, -1, -1}, 1, kReactJackLost},
        {"jack lost, seat 3 individually", false, 3, {-1, kAce, -1, kJack, -1}, 1, kReactJackLost},
        {"partner's jack lost to an opponent",
         true,
         3,
         {-1, -1, kAce, kJack, -1},
         2,
         kReactPartnerJackLost},
        {"jack under the partner's ace", true, 3, {-1, kAce, -1, kJack, -1}, 1, kReactNone},
        {"jack that wins", false, 4, {-1, kLowHeart, -1, -1, kJack}, 1, kReactNone},
        {"plain card", false, 4, {-1, kLowHeart, -1, -1, C(5, kHearts)}, 1, kReactNone},
    };
    for (const Case& c : cases) {
        gRules.partners = c.partners ? 1 : 0;
        gLeader = c.leader;
        EXPECT_EQ(ClassifyCardReaction(c.seat, c.trick), c.expected) << c.what;
    }
}

// Outside the opening trick a declarer's own ace of trump sometimes draws the random remark. One
// quiet call could therefore be chance, and the check is repeated 200 times.
TEST_F(ReactionsTest, TheDeclarersOpeningCardNeverDrawsAReaction) {
    gTrickNumber = 0;
    gDeclarer = 2;
    gLeader = 2;
    gBids[2] = 4;
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ClassifyCardReaction(2, Trick{-1, -1, kAce, -1, -1}), kReactNone);
    // Another seat's jack lost in that trick still counts.
    gLeader = 1;
    EXPECT_EQ(ClassifyCardReaction(4, Trick{-1, kAce, -1, -1, kJack}), kReactJackLost);
}

// The seat that plays the ace is seat 3 both times; what changes is whether seat 1 or seat 3
// itself is the declarer.
TEST_F(ReactionsTest, TheAceOfTrumpAgainstABidOfFourOrMore) {
    gDeclarer = 1;
    gBids[1] = 4;
    std::map<ReactionCode, int> seen;
    gRules.partners = 1;
    for (int i = 0; i < 400; ++i) ++seen[ClassifyCardReaction(3, Trick{-1, -1, -1, kAce, -1})];
    // Against the bid, or now and then the random ace remark instead.
    EXPECT_GT(seen[kReactPartnerAceAgainstBid], 300);
    // Indexing the map adds a zero for a code that never came up. The sum of 400 thus proves that
    // no third code was returned in the 400 calls.
    EXPECT_GT(seen[kReactPartnerAceRandom], 0);
    EXPECT_EQ(seen[kReactPartnerAceAgainstBid] + seen[kReactPartnerAceRandom], 400);
    // The declarer's own ace only draws the random remark.
    gDeclarer = 3;
    gBids[3] = 4;
    seen.clear();
    for (int i = 0; i < 400; ++i) ++seen[ClassifyCardReaction(3, Trick{-1, -1, -1, kAce, -1})];
    // Here silence is an allowed outcome too, but the reaction against the bid must not appear,
    // although the declarer's bid is again four.
    EXPECT_EQ(seen[kReactPartnerAceRandom] + seen[kReactNone], 400);
    EXPECT_GT(seen[kReactPartnerAceRandom], 0);
}

TEST_F(ReactionsTest, TrickReactionsByCase) {
    // The winner is a field of its own because ClassifyTrickReaction is told who took the trick.
    // It need not be the seat whose card would win: the second row names seat 3 although seat 1
    // holds the ace of trump.
    struct Case {
        const char* what;
        bool partners;
        Seat declarer;
        BidValue bid;
        Trick trick;
        Seat winner;
        ReactionCode expected;
    };
    // The three tricks differ only in seat 1's trump; the other seats hold low hearts, so the ace,
    // deuce or jack alone decides the case.
    const Trick withAce = {-1, kAce, kLowHeart, C(4, kHearts), C(5, kHearts)};
    const Trick withDeuce = {-1, kDeuce, kLowHeart, C(4, kHearts), C(5, kHearts)};
    const Trick withJack = {-1, kJack, kLowHeart, C(4, kHearts), C(5, kHearts)};
    // The bid matters before the cards do. With seat 2 declaring four in partnership, a trick won
    // by seat 1 hurts the bid, while one won by seat 4 stays on the declarer's side and falls
    // through to the reaction for the low card.
    const Case cases[] = {
        {"the player hurts a four", true, 2, 4, withAce, 1, kReactBidHurtByUs},
        {"the partner hurts a four", true, 2, 4, withAce, 3, kReactBidHurtByUs},
        {"the partner's smudge is hurt", true, 3, 5, withJack, 2, kReactPartnerBidHurt},
        {"a four is hurt by an opponent", true, 1, 4, withDeuce, 2, kReactBidHurt},
        {"the declarer's partner takes it", true, 2, 4, withDeuce, 4, kReactLowTakenByOther},
        {"an individual four hurt by seat 3", false, 2, 4, withAce, 3, kReactBidHurt},
        {"the player takes low", true, 2, 3, withDeuce, 1, kReactLowTakenByMe},
        {"the partner takes low", true, 2, 3, withDeuce, 3, kReactLowTakenByPartner},
        {"seat 3 takes low individually", false, 2, 3, withDeuce, 3, kReactLowTakenByOther},
        {"the player takes the jack", false, 2, 3, withJack, 1, kReactJackTakenByMe},
        {"the partner takes the jack", true, 2, 3, withJack, 3, kReactJackTakenByPartner},
        {"an opponent takes the jack", true, 2, 3, withJack, 4, kReactJackTakenByOther},
    };
    for (const Case& c : cases) {
        gRules.partners = c.partners ? 1 : 0;
        gDeclarer = c.declarer;
        // The bids are cleared for each row, otherwise the bid of an earlier row's declarer would
        // still stand beside the new one.
        for (Seat s = 1; s <= 4; ++s) gBids[s] = 0;
        gBids[c.declarer] = c.bid;
        gTricks[gTrickNumber] = c.trick;
        EXPECT_EQ(ClassifyTrickReaction(c.winner), c.expected) << c.what;
    }
}

// The trick holds no trump at all, which leaves only the remarks drawn by chance. The 3000 draws
// make a rare remark show up well over 40 times, and make a count of zero mean that it is ruled
// out.
TEST_F(ReactionsTest, SeatThreeCountsAsAnOpponentOnlyInIndividualPlay) {
    // Only seat 3 plays an ace (not a trump); the others play low hearts.
    gTricks[gTrickNumber] = {-1, kLowHeart, C(4, kHearts), C(kRankAce, 2), C(5, kHearts)};
    std::map<ReactionCode, int> seen;
    gRules.partners = 0;
    for (int i = 0; i < 3000; ++i) ++seen[ClassifyTrickReaction(1)];
    EXPECT_GT(seen[kReactOpponentAce], 40);
    gRules.partners = 1;
    seen.clear();
    for (int i = 0; i < 3000; ++i) ++seen[ClassifyTrickReaction(1)];
    EXPECT_EQ(seen[kReactOpponentAce], 0);
    EXPECT_GT(seen[kReactIdleRemark], 40);  // only the idle remark is left
}

TEST_F(ReactionsTest, RemarksGoToTheirSpeakersWithTheirExpressions) {
    gRules.partners = 1;
    gDeclarer = 2;
    gBids[2] = 4;
    gTricks[gTrickNumber] = {-1, kAce, kLowHeart, C(4, kHearts), C(5, kHearts)};
    ReactToTrick(1);  // the player hurt seat 2's four: the declarer regrets it
    ASSERT_EQ(recorder.remarks.size(), 1u);
    EXPECT_TRUE(recorder.remarks[0].gesture);
    EXPECT_EQ(recorder.remarks[0].seat, 2);
    EXPECT_EQ(recorder.remarks[0].expression, kExpressionSad);
    // Two phrases fit this reaction, so either is accepted.
    EXPECT_TRUE(recorder.remarks[0].phrase == 10 || recorder.remarks[0].phrase == 20);

    // The card reaction: the seat itself gestures and becomes the card reactor.
    recorder.remarks.clear();
    gBids[2] = 3;
    gLeader = 1;
    // Seat 4's jack falls to seat 1's ace. Seats 4 and 1 are opponents, so this is a lost jack and
    // the seat itself speaks.
    ReactToCard(4, Trick{-1, kAce, -1, -1, kJack});
    ASSERT_EQ(recorder.remarks.size(), 1u);
    EXPECT_TRUE(recorder.remarks[0].gesture);
    EXPECT_EQ(recorder.remarks[0].seat, 4);
    EXPECT_EQ(recorder.remarks[0].expression, kExpressionSad);
    EXPECT_EQ(CardReactor(), 4);
}

// The card reactor is state kept between calls: ReactToCard sets it to the seat that reacted or to
// 0, and ReactToTrick then withholds a remark that the same seat would make.
TEST_F(ReactionsTest, TheCardReactorKeepsQuietAboutTheTrickAndIsResetByTheNextCard) {
    gRules.partners = 0;
    gDeclarer = 1;
    gBids[1] = 4;
    ReactToCard(4, Trick{-1, kLowHeart, -1, -1, kAce});  // the ace against the four
    ASSERT_EQ(CardReactor(), 4);
    // Seat 4 takes the jack: its remark would be seat 4's own.
    gBids[1] = 3;
    gTricks[gTrickNumber] = {-1, kLowHeart, kJack, C(4, kHearts), kAce};
    recorder.remarks.clear();
    // Repeated so that a remark made only now and then would be caught as well.
    for (int i = 0; i < 50; ++i) ReactToTrick(4);
    EXPECT_TRUE(recorder.remarks.empty());

    // The trick in gTricks stays as it was, so the remark that follows can come only from the
    // reactor having gone back to 0.
    ReactToCard(3, Trick{-1, kLowHeart, -1, C(4, kHearts), -1});  // draws nothing
    EXPECT_EQ(CardReactor(), 0);
    ReactToTrick(4);
    ASSERT_EQ(recorder.remarks.size(), 1u);
    EXPECT_EQ(recorder.remarks[0].seat, 4);
    EXPECT_EQ(recorder.remarks[0].expression, kExpressionHappy);
}

TEST_F(ReactionsTest, PointerWellAboveTheWindowDrawsAnOccasionalExclamation) {
    // The log is declared first because both fakes keep a reference to it. The helpers object is
    // passed in directly, so the recorder installed by the fixture plays no part here.
    testing::SequencerLog log;
    testing::FakeSequencerPuppets puppets{log};
    testing::FakeSequencerStage stage{log};
    GameHelpersForm helpers{puppets, stage};
    gGamePhase = kPhasePlay;

    // At -15 no remark may come in 400 ticks; at -16, one pixel further up, they do.
    for (int i = 0; i < 400; ++i) {
        RemarkOnPointerAway(-15, helpers);
        AdvanceFakeTickClock(1);
    }
    EXPECT_TRUE(log.lines.empty());

    std::vector<std::uint64_t> times;
    for (int i = 0; i < 3000; ++i) {
        // A remark leaves a "text" line, so a longer list after the call marks this tick as the
        // time of one.
        const std::size_t before = log.With("text").size();
        RemarkOnPointerAway(-16, helpers);
        if (log.With("text").size() > before) times.push_back(TickCount());
        AdvanceFakeTickClock(1);
    }
    ASSERT_GE(times.size(), 2u);
    // The last three characters include the blank, so phrase 60 passes and a phrase such as 160
    // would not.
    for (const auto& line : log.With("text")) EXPECT_EQ(line.substr(line.size() - 3), " 60");
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 240u);
    // Between remarks none is due, wherever the pointer is: the window need not ask where.
    EXPECT_FALSE(PointerRemarkDue(helpers));
    // Another 480 ticks outlast whatever wait was still running. The remark is then due, so the
    // false result in the bidding phase below comes from the phase alone.
    AdvanceFakeTickClock(8 * 60);
    EXPECT_TRUE(PointerRemarkDue(helpers));

    gGamePhase = kPhaseBidding;
    EXPECT_FALSE(PointerRemarkDue(helpers));
    log.lines.clear();
    for (int i = 0; i < 600; ++i) {
        RemarkOnPointerAway(-100, helpers);
        AdvanceFakeTickClock(1);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ReactionsTest, AmbientSceneryRunsFramesOneTwoOneThenRestsAtLeastTwoSeconds) {
    gGamePhase = kPhasePlay;
    for (int i = 0; i < 6000; ++i) {
        AnimateAmbientScenery(false);
        AdvanceFakeTickClock(1);
    }
    ASSERT_FALSE(ambient.frames.empty());
    // The clock starts at 5000 and the first frame needs a rest of 120 ticks before it, so tick
    // 5120 is the earliest.
    EXPECT_GE(ambient.frames.front().first, 5000u + 120u);
    // Runs of frames: 1, 2, 1, 0, each once per tick inside its window.
    std::vector<int> runs;
    std::vector<std::uint64_t> ends;
    for (const auto& [tick, frame] : ambient.frames) {
        // Repeats of one frame collapse into a single entry: 1 1 2 2 1 0 becomes 1 2 1 0. Frame 0
        // closes a run, and its tick is kept as the run's end.
        if (runs.empty() || runs.back() != frame) runs.push_back(frame);
        if (frame == 0) ends.push_back(tick);
    }
    ASSERT_GE(ends.size(), 2u);
    // Only complete groups of four are compared; a run cut off by the end of the loop is left out.
    for (std::size_t i = 0; i + 4 <= runs.size(); i += 4)
        EXPECT_EQ((std::vector<int>(runs.begin() + i, runs.begin() + i + 4)),
                  (std::vector<int>{1, 2, 1, 0}));
    // The next run starts no earlier than 120 ticks after the previous end.
    for (const auto& [tick, frame] : ambient.frames)
        for (std::uint64_t end : ends)
            if (tick > end && frame == 1) {
                // Every later frame 1 is held against every earlier end. Distant pairs pass
                // easily, and the start of the very next run is the one that tests the limit.
                EXPECT_GE(tick - end, 120u) << tick;
            }

    ambient.frames.clear();
    gGamePhase = kPhaseIdle;
    for (int i = 0; i < 3000; ++i) {
        AnimateAmbientScenery(false);
        AdvanceFakeTickClock(1);
    }
    EXPECT_TRUE(ambient.frames.empty());
}

}  // namespace
}  // namespace pallow
