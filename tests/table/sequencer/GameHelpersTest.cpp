/*
 * Drives the table's sequences (dealing, score changes, speech, game over) tick by tick on a fake
 * clock. The form under test acts through fake puppets and a fake stage, which write their calls,
 * with the tick in front, to one shared log. A test starts a sequence, steps it while moving the
 * clock, and compares the log, so that both the order and the time of an effect are fixed. The
 * blocking runs are the exception: there the clock moves on during the call. Rules, speed and
 * options are globals, set before the start.
 */
#include <gtest/gtest.h>

#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"
#include "table/sequencer/SequencerFakes.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {
namespace {

using testing::FakeSequencerPuppets;
using testing::FakeSequencerStage;
using testing::SequencerLog;
using Lines = std::vector<std::string>;

// Not zero, so that a clock that jumps back still has room, and so that logged times are easy to
// read as an offset from 1000.
constexpr std::uint64_t kStart = 1000;

class GameHelpersTest : public ::testing::Test {
  protected:
    // Speed, rules and options are globals that outlive a test, so they are put back each time.
    // The fixed seed makes the random delays and choices the same in every run.
    void SetUp() override {
        ResetGameState();
        ResetPreferences();
        gRules = GameRules{};
        gGameMode = kSoloMode;
        SeedRandom(7);
        SetFakeTickClock(kStart);
    }
    void TearDown() override { ResetTickSource(); }

    // Steps once per tick until the sequence is finished (or the limit): the tick it finished.
    std::uint64_t StepUntilFinished(int limit = 2000) {
        // The check after the step leaves the loop before the clock moves, so the tick returned is
        // that of the finishing step and not one later. The limit stops a sequence that never
        // finishes from hanging the test.
        for (int i = 0; i < limit && !form.IsFinished(); ++i) {
            form.StepSequence();
            if (form.IsFinished()) break;
            AdvanceFakeTickClock(1);
        }
        return TickCount();
    }
    // For sequences that do not end by themselves. The clock ends up n ticks further on, whatever
    // the form's state.
    void StepTicks(int n) {
        for (int i = 0; i < n; ++i) {
            form.StepSequence();
            AdvanceFakeTickClock(1);
        }
    }

    // The order matters: the fakes hold references to the log and the form to the fakes, so
    // members are built in this order and destroyed in reverse.
    SequencerLog log;
    FakeSequencerPuppets puppets{log};
    FakeSequencerStage stage{log};
    GameHelpersForm form{puppets, stage};
};

TEST_F(GameHelpersTest, DealRevealPlaysTheDealSoundThenShowsEachCardAtGameSpeed) {
    gGameDelay = 2;  // 7 ticks between cards
    // The empty slot sits in the middle, at index 2, so that the cards after it prove that slot
    // numbers and times do not close up.
    const Hand hand = {3, 14, kNoCard, 27, 40, 51};
    form.StartDealReveal(hand, true);
    EXPECT_TRUE(form.IsBusy());
    EXPECT_FALSE(form.IsFinished());
    const std::uint64_t end = StepUntilFinished();

    // The deal sound takes 60 ticks, then six slots follow 7 ticks apart, from 1060 to 1095.
    EXPECT_EQ(log.With("main"),
              (Lines{"1000 main 9128", "1060 main 9129", "1067 main 9129", "1074 main 9129",
                     "1081 main 9129", "1088 main 9129", "1095 main 9129"}));
    // The empty slot keeps its sound but shows nothing.
    EXPECT_EQ(log.With("own"), (Lines{"1060 own 3 0", "1067 own 14 1", "1081 own 27 3",
                                      "1088 own 40 4", "1095 own 51 5"}));
    // The last slot gets its full 7 ticks as well: 1095 + 7 = 1102.
    EXPECT_EQ(end, 1102u);
    EXPECT_FALSE(form.IsBusy());

    // Without the deal sound the first card comes at once.
    log.lines.clear();
    form.StartDealReveal(hand, false);
    form.StepSequence();
    // The clock still stands at 1102. The full log, unlike the filtered ones, also fixes the order
    // within a tick: the card is shown before its sound.
    EXPECT_EQ(log.lines, (Lines{"1102 own 3 0", "1102 main 9129"}));
}

TEST_F(GameHelpersTest, ScoreChangeFlashesEachChangedEntryBlankOldBlankNew) {
    gRules.partners = 1;
    // Old scores first, then new ones. With partners just the first two entries count. A changed
    // entry takes four steps of 12 ticks, blank, old, blank, new, so 7 to 11 runs from 1012 to
    // 1048 and 3 to 1 from 1060 to 1096. An underscore in the log is a blank.
    form.StartScoreChange({7, 3, 0, 0, 0}, {11, 1, 0, 0, 0});
    const std::uint64_t end = StepUntilFinished();
    EXPECT_EQ(log.With("scores"),
              (Lines{"1000 scores P 7 3", "1012 scores P _ 3", "1024 scores P 7 3",
                     "1036 scores P _ 3", "1048 scores P 11 3", "1060 scores P 11 _",
                     "1072 scores P 11 3", "1084 scores P 11 _", "1096 scores P 11 1"}));
    // One sound per entry, at its first blank: up for a gain, down for a loss.
    EXPECT_EQ(log.With("sound"), (Lines{"1012 sound 9135", "1060 sound 9134"}));
    // After the last new value come one more step of 12 ticks and a hold of 40, ending at 1148.
    EXPECT_EQ(end, 1096u + 12 + 40);
}

TEST_F(GameHelpersTest, ScoreChangeWithNothingChangedEndsAfterFiftyTwoTicksInSilence) {
    for (std::uint8_t partners : {0, 1}) {
        gRules.partners = partners;
        log.lines.clear();
        // Read afresh on each round, because the first round has moved the clock.
        const std::uint64_t start = TickCount();
        form.StartScoreChange({4, 4, 5, 6, 7}, {4, 4, 5, 6, 7});
        // The same 12 + 40 ticks as after a flash: the scores are drawn once and held, so that
        // players can read them.
        EXPECT_EQ(StepUntilFinished(), start + 52) << int(partners);
        EXPECT_TRUE(log.With("sound").empty());
        EXPECT_EQ(log.With("scores").size(), 1u);
    }
}

TEST_F(GameHelpersTest, IndividualScoreChangeSkipsUnchangedSeatsInSeatOrder) {
    gRules.partners = 0;
    // Index 0 is not a seat here. Seats 2 and 4 change, from 2 to 5 and from 4 to 2, and seat 4
    // starts directly after seat 2's four steps; the unchanged seat 3 costs no time.
    form.StartScoreChange({0, 1, 2, 3, 4}, {0, 1, 5, 3, 2});
    StepUntilFinished();
    EXPECT_EQ(log.With("scores"),
              (Lines{"1000 scores I 1 2 3 4", "1012 scores I 1 _ 3 4", "1024 scores I 1 2 3 4",
                     "1036 scores I 1 _ 3 4", "1048 scores I 1 5 3 4", "1060 scores I 1 5 3 _",
                     "1072 scores I 1 5 3 4", "1084 scores I 1 5 3 _", "1096 scores I 1 5 3 2"}));
    EXPECT_EQ(log.With("sound"), (Lines{"1012 sound 9135", "1060 sound 9134"}));
}

TEST_F(GameHelpersTest, ScoreChangeWithoutFlashingShowsTheNewScoresAtOnce) {
    gRules.partners = 0;
    // The old scores are never drawn, but the hold of 52 ticks remains.
    gFlashScoreboard = 0;
    form.StartScoreChange({0, 1, 2, 3, 4}, {0, 1, 5, 3, 2});
    EXPECT_EQ(StepUntilFinished(), kStart + 52);
    EXPECT_EQ(log.With("scores"), (Lines{"1000 scores I 1 5 3 2"}));
}

TEST_F(GameHelpersTest, GestureWithoutPhraseEndsAfterTheFifthStepAtPoseZero) {
    gGameDelay = 0;
    form.StartGestureSpeech(2, -1, kExpressionHappy);
    StepUntilFinished();
    Lines poses;
    // The tick in front is cut off, so that the test fixes the order of the poses and not their
    // speed.
    for (const auto& line : log.With("pose")) poses.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(poses, (Lines{"pose 2 1", "pose 2 2", "pose 2 1", "pose 2 3", "pose 2 0"}));
    // A phrase of -1 means no speech: neither a clip nor a bubble text is asked for, and the
    // gesture's last step ends the sequence.
    EXPECT_TRUE(log.With("say").empty());
    EXPECT_TRUE(log.With("text").empty());
    EXPECT_EQ(form.Code(), kSequenceNone);
}

TEST_F(GameHelpersTest, GestureThenSpeechShowsThePendingExpressionWhenTheClipEnds) {
    // Phrase 20 has a clip that plays on channel 3, and the stage reports that channel as busy
    // until tick 1500.
    puppets.clips[20] = 3;
    stage.channelEnds[3] = kStart + 500;
    form.StartGestureSpeech(4, 20, kExpressionSad);
    // The code starts as the gesture; the speech follows within the same sequence, so a caller
    // waits just once.
    EXPECT_EQ(form.Code(), kSequenceGestureRight);
    StepUntilFinished();
    EXPECT_EQ(TickCount(), kStart + 500);
    EXPECT_GT(puppets.animated[4], 0);
    // The expression given at the start is held back until the clip is over, since the mouth uses
    // the face while the puppet talks.
    EXPECT_EQ(log.With("show"), (Lines{"1500 show 4 2 60"}));
    EXPECT_FALSE(puppets.talking[4]);

    // No clip: the text goes to the bubble and nothing is left running.
    log.lines.clear();
    // Phrase 30 has no clip entry, so the sequence ends after the gesture, and there is no clip
    // end that would bring up the expression.
    form.StartGestureSpeech(3, 30, kExpressionHappy);
    StepUntilFinished();
    EXPECT_EQ(log.With("text").size(), 1u);
    EXPECT_TRUE(log.With("show").empty());
}

TEST_F(GameHelpersTest, SpeechWithoutClipOrWithVoicesOffOnlyFillsTheBubble) {
    form.StartSpeech(3, 30, kExpressionHappy);
    EXPECT_EQ(log.With("text"), (Lines{"1000 text 3 30"}));
    // With no clip there is nothing to wait for, so no sequence is left behind and the engine can
    // go on at once.
    EXPECT_FALSE(form.IsBusy());

    puppets.clips[30] = 1;
    // The clip exists now, but with the voices off it must not even be requested, as that would
    // start it playing.
    gTalkingPuppets = 0;
    form.StartSpeech(3, 30, kExpressionHappy);
    EXPECT_TRUE(log.With("say").size() == 1);  // the first call only: no clip asked for now
    EXPECT_FALSE(form.IsBusy());

    gTalkingPuppets = 1;
    stage.channelEnds[1] = kStart + 40;
    form.StartSpeech(3, 30, kExpressionHappy);
    EXPECT_EQ(form.Code(), kSequenceSpeechAcross);
    EXPECT_EQ(form.SpeechChannel(), 1);
    EXPECT_EQ(StepUntilFinished(), kStart + 40);
    EXPECT_EQ(log.With("show"), (Lines{"1040 show 3 1 60"}));
}

TEST_F(GameHelpersTest, StopSequenceCleansUpAfterEachKindOfSequence) {
    puppets.clips[10] = 2;
    stage.channelEnds[2] = kStart + 1000;

    form.StartSpeech(2, 10, 0);
    log.lines.clear();
    form.StopSequence();
    // Sound first, then the mouth: both have to be stopped, or the clip would play on behind a
    // still face.
    EXPECT_EQ(log.lines, (Lines{"1000 stop-channel 2", "1000 quiet 2"}));

    form.StartGestureSpeech(3, 10, 0);
    log.lines.clear();
    form.StopSequence();
    // Stopped during the gesture, so the speech has not begun: the pose goes back to 0 and no
    // channel is touched.
    EXPECT_EQ(log.lines, (Lines{"1000 pose 3 0"}));

    form.StartDealReveal(Hand{1, 2, 3, 4, 5, 6}, true);
    log.lines.clear();
    form.StopSequence();
    // All six slots are removed although no card had been shown yet; the picture is then composed
    // once, not once per slot.
    EXPECT_EQ(log.lines, (Lines{"1000 remove 0", "1000 remove 1", "1000 remove 2", "1000 remove 3",
                                "1000 remove 4", "1000 remove 5", "1000 compose"}));

    form.StartScoreChange({}, {});
    log.lines.clear();
    form.StopSequence();
    EXPECT_EQ(log.lines, (Lines{"1000 score-hide"}));

    form.StartGameOver(true, 0);
    // Set after the start, so that the faces are under the test's control. Seats 2 and 4 have an
    // expression and are reset to 0; seat 3 is already at 0 and gets no call.
    puppets.expression = {0, 0, 2, 0, 1};
    // The speaker is chosen by the form, so the test asks for it; just this one puppet has to be
    // quieted.
    puppets.talking[form.GameOverSpeaker()] = true;
    log.lines.clear();
    form.StopSequence();
    EXPECT_EQ(log.lines[0], "1000 status-erase");
    EXPECT_EQ(log.With("quiet").size(), 1u);
    EXPECT_EQ(log.With("face"), (Lines{"1000 face 2 0", "1000 face 4 0"}));
    EXPECT_EQ(form.Code(), kSequenceNone);

    // Starting a sequence stops the running one first.
    form.StartDealReveal(Hand{1, 2, 3, 4, 5, 6}, true);
    log.lines.clear();
    // The single compose belongs to the interrupted deal, which proves that its cleanup ran before
    // the new sequence took over.
    form.StartScoreChange({}, {});
    EXPECT_EQ(log.With("compose").size(), 1u);
}

TEST_F(GameHelpersTest, GameOverRunsUntilAClickAndASpeechJoinsIt) {
    gRules.partners = 1;
    gGameDelay = 0;  // RandomDelay 4: the banner starts after 6 ticks
    form.StartGameOver(true, 0);
    EXPECT_EQ(log.With("main"), (Lines{"1000 main 9500"}));
    EXPECT_EQ(log.With("status"), (Lines{"1000 status  GAME OVER! You won! Click to Continue..."}));
    // The human's team won, so seats 2 and 4 on the other team get the phrase for losers.
    EXPECT_EQ(form.GameOverPhrase(2), kPhraseGameLost);
    EXPECT_EQ(form.GameOverPhrase(4), kPhraseGameLost);
    EXPECT_TRUE(form.IsBusy());
    // Busy and finished can both be true here: busy says that something is running, finished that
    // the engine need not wait for it. Code that treats one as the opposite of the other would
    // stall at the end of a game.
    EXPECT_TRUE(form.IsFinished());  // nobody talks: the engine may go on

    StepTicks(600);
    EXPECT_EQ(form.Code(), kSequenceGameOver);
    const Lines banners = log.With("banner");
    ASSERT_GE(banners.size(), 8u);
    EXPECT_EQ(banners[0], "1007 banner 300");
    Lines frames;
    // Just the frame number after the last space is compared: the banner swings from 300 up to 303
    // and back without showing an end frame twice.
    for (std::size_t i = 0; i < 8; ++i)
        frames.push_back(banners[i].substr(banners[i].rfind(' ') + 1));
    EXPECT_EQ(frames, (Lines{"300", "301", "302", "303", "302", "301", "300", "301"}));

    // A speech joins the game over: the speaker changes, the sequence stays.
    puppets.clips[60] = 1;
    // Counted from the present tick, because 600 ticks have passed and a time based on the start
    // would already be over.
    stage.channelEnds[1] = TickCount() + 100;
    form.StartSpeech(3, 60, 0);
    EXPECT_EQ(form.Code(), kSequenceGameOver);
    EXPECT_EQ(form.GameOverSpeaker(), 3);
    EXPECT_FALSE(form.IsFinished());  // seat 3 talks

    // Only a press ends it.
    EXPECT_FALSE(form.HandleClick(TableInput::Move(5, 5)));
    EXPECT_FALSE(form.HandleClick(TableInput::Key('A')));
    // The result tells whether the click was used up. This press ends the game over; the same
    // press again finds nothing running and is left for others.
    EXPECT_TRUE(form.HandleClick(TableInput::Press(5, 5)));
    EXPECT_FALSE(form.IsBusy());
    EXPECT_FALSE(form.HandleClick(TableInput::Press(5, 5)));
}

TEST_F(GameHelpersTest, IndividualGameOverGivesTheWinnersPhraseAndChattersInSoloPlay) {
    gRules.partners = 0;
    form.StartGameOver(false, 4);
    EXPECT_EQ(log.With("status"),
              (Lines{"1000 status  GAME OVER! You lost. Click to Continue..."}));
    EXPECT_EQ(form.GameOverPhrase(4), kPhraseGameWon);
    EXPECT_EQ(form.GameOverPhrase(2), kPhraseGameLost);
    EXPECT_EQ(form.GameOverPhrase(3), kPhraseGameLost);
    // Indexed by seat. Only the puppets, seats 2 to 4, are due; the flags of entry 0 and of the
    // human's seat 1 stay off.
    puppets.chatterDue = {false, false, true, true, true};
    StepTicks(30);
    // Each seat chatters once it is its turn; every chatter pushes all three deadlines on.
    EXPECT_EQ(log.With("chatter ").size(), 3u);
    // Three deadlines are set at the start and three more after each of the three chatters: 3 + 9
    // = 12.
    EXPECT_EQ(log.With("chatter-deadline").size(), 3u + 3u * 3u);
}

TEST_F(GameHelpersTest, PreviousTrickViewHoldsTheEngineUntilALeftClick) {
    gTrickNumber = 2;
    // This is the trick now on the table, indexed by seat; leaving the view draws it again from
    // here, so it must be in place before the click.
    gTricks[2] = Trick{kNoCard, 8, kNoCard, kNoCard, 30};
    form.ShowPreviousTrick(Trick{kNoCard, 1, 2, kNoCard, 4});
    EXPECT_EQ(log.lines,
              (Lines{"1000 trick 1 1", "1000 trick 2 2", "1000 trick 3 clear", "1000 trick 4 4",
                     "1000 status Previous Trick, Click to Continue..."}));
    EXPECT_TRUE(form.IsBusy());
    // Unlike the game over, this view makes the engine wait, since otherwise the next card would
    // land in the old trick.
    EXPECT_FALSE(form.IsFinished());
    // A release is not a click: the button that opened the view comes up while it is already
    // showing.
    EXPECT_FALSE(form.HandleClick(TableInput::Release(1, 1)));

    log.lines.clear();
    EXPECT_TRUE(form.HandleClick(TableInput::Press(1, 1)));  // used: not the engine's
    EXPECT_EQ(log.lines, (Lines{"1000 trick 1 8", "1000 trick 2 clear", "1000 trick 3 clear",
                                "1000 trick 4 30"}));
    EXPECT_TRUE(form.IsFinished());

    // StopSequence with nothing running ends the view without drawing.
    form.ShowPreviousTrick(Trick{kNoCard, 1, 2, 3, 4});
    log.lines.clear();
    // No redraw in this case, whereas the click above put the current trick back on the table.
    form.StopSequence();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(form.IsBusy());
}

TEST_F(GameHelpersTest, StatusLineOnlyWhenInformationalMessagesAreWanted) {
    gShowStatusMessages = 0;
    form.ShowStatus("hello");
    EXPECT_TRUE(log.lines.empty());
    gShowStatusMessages = 1;
    form.ShowStatus("hello");
    EXPECT_EQ(log.lines, (Lines{"1000 status hello"}));
}

TEST_F(GameHelpersTest, AStepTimeFarAheadIsDroppedSoNothingStalls) {
    form.StartScoreChange({1, 1, 0, 0, 0}, {2, 1, 0, 0, 0});
    // Plans the next step for 1012. Once the clock stands at 100, that would mean 912 ticks of
    // standing still.
    form.StepSequence();    // next step at 1012
    SetFakeTickClock(100);  // the clock jumped back
    EXPECT_FALSE(form.IsFinished());
    EXPECT_EQ(form.NextStepTime(), 0u);
    // With the planned time at 0 the step runs immediately and plans the next one from the new
    // clock: 100 + 12 = 112.
    form.StepSequence();
    EXPECT_EQ(form.NextStepTime(), 112u);
}

TEST_F(GameHelpersTest, BlockingRunsWaitOnTheClockAndAreBounded) {
    // Channel 0 is a real channel, so a check for a clip must not treat 0 as "none".
    puppets.clips[60] = 0;
    stage.channelEnds[0] = kStart + 90;
    // Returns true when the speech came to its own end; the cut-off run below returns false.
    EXPECT_TRUE(form.RunSpeech(2, 60));
    EXPECT_EQ(TickCount(), kStart + 90);
    EXPECT_FALSE(form.IsBusy());

    // A clip that never ends is cut off at the bound.
    stage.channelEnds[0] = ~std::uint64_t{0};
    EXPECT_FALSE(form.RunGestureSpeech(3, 60));
    // The second run starts at 1090, where the first one ended. The 2 leaves room for the tick in
    // which the limit is noticed.
    EXPECT_LE(TickCount(), kStart + 90 + kBlockingRunLimit + 2);
    EXPECT_FALSE(form.IsBusy());
    // Cutting off includes the cleanup: the mouth must not go on moving after the call has given
    // up.
    EXPECT_FALSE(puppets.talking[3]);

    // WaitTicks returns at once for 0 and after n ticks otherwise.
    const int before = stage.sleeps;
    form.WaitTicks(0);
    EXPECT_EQ(stage.sleeps, before);
    const std::uint64_t t = TickCount();
    form.WaitTicks(9);
    EXPECT_EQ(TickCount(), t + 9);
}

TEST_F(GameHelpersTest, MouthBurstOpensAndClosesTheMouthWithWaits) {
    // The expression is set beforehand to show that the burst leaves the face at 0 and does not
    // bring the old one back.
    puppets.expression[2] = 1;
    form.MouthBurst(2);
    const Lines mouths = log.With("mouth");
    ASSERT_EQ(mouths.size(), 3u);
    EXPECT_EQ(puppets.expression[2], 0);
    // The waits are checked as a range from 9 to 51 ticks, not as an exact length.
    EXPECT_GE(TickCount(), kStart + 9);
    EXPECT_LE(TickCount(), kStart + 51);
}

TEST_F(GameHelpersTest, RandomDelayFollowsTheGameSpeed) {
    gGameDelay = 0;
    // At the fastest speed the delay is a constant 4, with nothing random in it.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(form.RandomDelay(), 4);
    gGameDelay = 4;
    for (int i = 0; i < 50; ++i) {
        const int d = form.RandomDelay();
        // At speed 4 the delay is 6 plus a multiple of 4, at most 16 * 4 + 6 = 70 ticks.
        EXPECT_EQ((d - 6) % 4, 0);
        EXPECT_LE(d, 16 * 4 + 6);
    }
}

TEST_F(GameHelpersTest, PlayerInfoInSoloPlayShowsTelepathyOnlyWhenItIsOn) {
    // The point 120,60 used below lies inside this rectangle, so seat 3 is the one asked about.
    puppets.hit[3] = {100, 50, 140, 90};
    gTelepathy = 0;
    form.ShowPlayerInfo(120, 60);
    EXPECT_TRUE(log.lines.empty());

    gTelepathy = 1;
    stage.buttonHeldPolls = 4;
    form.ShowPlayerInfo(120, 60);
    ASSERT_EQ(log.With("bubble ").size(), 1u);
    // rfind with position 0 can match at the very start only, so this checks the beginning of the
    // line and leaves the bubble's text open.
    EXPECT_EQ(log.With("bubble ")[0].rfind("1000 bubble 105,70 ", 0), 0u);
    EXPECT_EQ(log.With("sound"), (Lines{"1000 sound 9136"}));
    // The bubble stays for as long as the button is down: four polls with 20 ms each make 80 ms,
    // and then it is hidden.
    EXPECT_EQ(stage.sleptMs, 4 * 20);  // 20 ms sleeps while the button is held
    EXPECT_EQ(log.lines.back().substr(log.lines.back().find(' ') + 1), "bubble-hide");

    // A button that never comes up can't keep us forever.
    stage.buttonHeldPolls = 1 << 30;
    stage.sleeps = 0;
    gBubbleSounds = 0;
    form.ShowPlayerInfo(120, 60);
    // The wait gives up after 3000 sleeps, which at 20 ms each is one minute.
    EXPECT_EQ(stage.sleeps, 3000);
}

TEST_F(GameHelpersTest, NetworkInfoTextByPhaseWithChatHistory) {
    gGameMode = kNetworkMode;
    gRules.partners = 1;
    puppets.computer[2] = true;
    // A bid of -2 reads as "waiting to bid", but just in the bidding phase: during the deal the
    // text leaves bids out altogether.
    gBids[2] = -2;
    gGamePhase = kPhaseDeal;
    EXPECT_EQ(form.NetworkInfoText(2), "Obrik (aka O), Computer.");
    gGamePhase = kPhaseBidding;
    EXPECT_EQ(form.NetworkInfoText(2), "Obrik (aka O), Computer, waiting to bid.");
    // A bid of 5 is spelled out as Smudge, lower ones as numbers.
    gBids[4] = 5;
    EXPECT_EQ(form.NetworkInfoText(4), "Dranko (aka D), Human, bid Smudge.");
    gBids[4] = 3;
    gGamePhase = kPhasePlay;
    gTrump = 0;
    // With partners the points are the team's, so the wording changes with the rules, as the next
    // check shows.
    EXPECT_EQ(form.NetworkInfoText(4), "Dranko (aka D), Human, bid 3, team holds no points.");
    gRules.partners = 0;
    EXPECT_EQ(form.NetworkInfoText(4), "Dranko (aka D), Human, bid 3, holds no points.");

    // Newest line first. Carriage returns separate the lines, and two of them set off the heading.
    puppets.history[4] = {"newest", "older"};
    EXPECT_EQ(form.NetworkInfoText(4),
              "Dranko (aka D), Human, bid 3, holds no points.\r\rPrevious chat:\rnewest\rolder");
    // A long newest line is cut to fit with ". . ."; later lines stay within 254 characters.
    puppets.history[4] = {std::string(300, 'x'), "more"};
    // The sentence has 46 characters and the heading with its breaks 17, so 63 come before the
    // chat. The cut at 233 therefore keeps 170 x's; ". . ." and the second line bring the total to
    // 243, under the limit of 254.
    const std::string text = form.NetworkInfoText(4);
    EXPECT_LE(text.size(), 254u);
    EXPECT_NE(text.find("x. . .\rmore"), std::string::npos);
    EXPECT_EQ(text.find(". . ."), 233u);  // the text and the kept part of the line
    // The limits count characters: accented ones are cut at the same place.
    std::string accented;
    // Each of these letters takes two bytes in UTF-8, so a cut that counted bytes would come far
    // too early and could split a letter.
    for (int i = 0; i < 300; ++i) accented += "\u00E9";
    puppets.history[4] = {accented, "more"};
    const std::string cut = form.NetworkInfoText(4);
    // find gives a position in bytes, so the part before the dots is counted in characters to
    // compare it with 233.
    EXPECT_EQ(CharacterCount(cut.substr(0, cut.find(". . ."))), 233u);
    EXPECT_NE(cut.find("\u00E9. . .\rmore"), std::string::npos);

    // Only seats that hold a player answer a click.
    puppets.hit[4] = {0, 0, 10, 10};
    // The point lies inside seat 4's rectangle, but the seat is empty, so no bubble opens.
    form.ShowPlayerInfo(5, 5);
    EXPECT_TRUE(log.With("bubble ").empty());
    puppets.holdsPlayer[4] = true;
    form.ShowPlayerInfo(5, 5);
    EXPECT_EQ(log.With("bubble ").size(), 1u);
}

TEST_F(GameHelpersTest, ThePuppetIsBusyWhileItTalksOrTheGameOverRuns) {
    EXPECT_FALSE(form.IsPuppetBusy(2));
    puppets.talking[2] = true;
    EXPECT_TRUE(form.IsPuppetBusy(2));
    puppets.talking[2] = false;
    // Seat 3 is silent, yet it counts as busy: the running game over claims the puppets, not just
    // the one speaking.
    form.StartGameOver(false, 2);
    EXPECT_TRUE(form.IsPuppetBusy(3));
}

}  // namespace
}  // namespace pallow
