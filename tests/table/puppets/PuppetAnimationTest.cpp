/*
 * Drives seated puppets through poses, expressions, blinks, mouth movements, speech and chat
 * bubbles, then checks both the stored puppet state and the pixels that reach a recording window.
 * A synthetic puppet painted in solid colours is built as a plug-in and loaded into seats 2 to 4,
 * so one sampled pixel tells which layer of which seat lies on top. Ticks come from a fake clock
 * moved by hand and the random draws start from a fixed seed, so deadlines can be met to the tick.
 * The voice tests reuse the same table, overlay clips and texts on the puppet, and run SDL's dummy
 * or disk audio driver instead of a real device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/NetPlayers.h"
#include "platform/DirectSound.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/TickClock.h"
#include "table/TableTestSupport.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetFixture.h"
#include "table/scene/Location.h"
#include "table/scene/LocationFixture.h"

namespace pallow {
namespace {

using testing::BuildLocation;
using testing::FreshFolder;
using testing::LocationSource;
using testing::MakeWave;
using testing::PuppetPlugInSource;
using testing::TableLocation;
using testing::WindowImage;
namespace tf = testing::table_fixture;

// Every layer of the synthetic puppet is a solid colour of its own, red telling the layer and
// green the seat.
Rgb Colour(int layer, Seat seat) {
    return Rgb{static_cast<std::uint8_t>(layer), static_cast<std::uint8_t>(10 * seat), 99};
}
// The values go straight into the red byte, so they must stay distinct and below 256. Closed eyes
// of seat 2, for example, are {120, 20, 99}. The three expression values must also stay 10 apart,
// because the strip is painted with kExpr0 + 10 * c.
enum Layer {
    kBaseLayer = 20,
    kExpr0 = 40,
    kExpr1 = 50,
    kExpr2 = 60,
    kMouth1 = 80,
    kMouth2 = 90,
    kLooking = 110,
    kClosed = 120,
    kPose1 = 140,
    kPose2 = 150
};

// The base of each seat (40 x 40): the across puppet overlaps both side puppets.
constexpr int kBaseAt[5][2] = {{}, {}, {90, 80}, {120, 50}, {150, 80}};

// Resource ids step by 2 for each seat, so offsets 0, 2 and 4 give seats 2, 3 and 4.
Seat SeatOf(int offset) { return static_cast<Seat>(2 + offset / 2); }

LocationSource AnimatedPuppet() {
    LocationSource s = PuppetPlugInSource("Tess", "Test Puppet", "FEMALE");
    for (int offset : {0, 2, 4}) {
        const Seat seat = SeatOf(offset);
        const int x = kBaseAt[seat][0];
        const int y = kBaseAt[seat][1];
        // Stores a picture under an even id and its mask under the odd id after it: the base of
        // seat 3 is picture 5002 with mask 5003. The step of 2 between seats is what keeps these
        // pairs from colliding. The mask is filled with index 0, which is black, and the tests
        // expect the whole rectangle to show.
        auto layer = [&](int id, int w, int h, Rgb colour) {
            s.bitmaps[id + offset] = Picture24(w, h, colour);
            MaskPicture mask(w, h, 0);
            mask.SetPaletteEntry(0, Rgb{0, 0, 0});
            s.masks[id + 1 + offset] = mask;
        };
        layer(5000, 40, 40, Colour(kBaseLayer, seat));
        // Only the top left corner matters in this empty rectangle. It places the layer on the
        // table, while the size comes from the picture or from a cell of its strip.
        s.SetRect(5000 + offset, x, y, x, y);
        // Expression strip: three 20 x 20 cells side by side.
        layer(5100, 60, 20, {});
        for (int c = 0; c < 3; ++c)
            for (int yy = 0; yy < 20; ++yy)
                for (int xx = 0; xx < 20; ++xx)
                    s.bitmaps[5100 + offset].SetPixel(20 * c + xx, yy,
                                                      Colour(kExpr0 + 10 * c, seat));
        // Expression n shows cell n counted from 0, so expression 1 gives kExpr1 from the cell at
        // 20..40. Expression 0 draws no cell and leaves the base visible, which is why no test
        // looks for kExpr0.
        s.SetRect(5100 + offset, x + 10, y + 5, x + 10, y + 5);
        s.SetRect(6100 + offset, 0, 0, 20, 20);
        s.SetRect(6105 + offset, 20, 0, 40, 20);
        s.SetRect(6110 + offset, 40, 0, 60, 20);
        // Mouth strip: two 10 x 10 cells.
        layer(5400, 20, 10, Colour(kMouth1, seat));
        for (int yy = 0; yy < 10; ++yy)
            for (int xx = 10; xx < 20; ++xx)
                s.bitmaps[5400 + offset].SetPixel(xx, yy, Colour(kMouth2, seat));
        // Mouth frames count differently from expressions: frame 0 is no mouth at all, and frame 2
        // shows the second cell, kMouth2.
        s.SetRect(5400 + offset, x + 15, y + 28, x + 15, y + 28);
        s.SetRect(6400 + offset, 0, 0, 10, 10);
        s.SetRect(6410 + offset, 10, 0, 20, 10);
        layer(5200, 20, 8, Colour(kLooking, seat));
        layer(5210, 20, 8, Colour(kClosed, seat));
        // The looking and closed pictures share this one position, so either of them covers the
        // same 20 x 8 area. For seat 2 that is (100, 90) to (120, 98).
        s.SetRect(5200 + offset, x + 10, y + 10, x + 10, y + 10);
        // Tall poses reaching down over the player's hand.
        layer(5300, 40, 130, Colour(kPose1, seat));
        layer(5310, 40, 130, Colour(kPose2, seat));
        // For seat 2 the pose covers x 100..140 and y 80..210, far below its base, which ends at y
        // 120. That reach is what lets a test compare it with the cards.
        s.SetRect(5300 + offset, x + 10, y, x + 10, y);
    }
    return s;
}

class PuppetAnimationTest : public ::testing::Test {
  protected:
    // The globals, the seed and the clock are reset before anything is loaded, so no test inherits
    // a phase, a hand or a deadline from another. The location and the players are then linked in
    // both directions: the players draw through the location, and the location asks the players
    // for their layers. Composing comes last, so the window starts with puppets and cards already
    // on it.
    void SetUp() override {
        ResetGameState();
        ResetNetPlayerTable();
        ResetPreferences();
        SeedRandom(11);
        SetFakeTickClock(1000);
        gFirstSceneLoad = 1;
        // Puppets are drawn in this phase; with kPhaseIdle they are not, and every pixel check on
        // a puppet would find the background.
        gGamePhase = kPhaseBidding;
        folder_ = FreshFolder("program");
        BuildLocation(TableLocation(), folder_, "locTable.dll");
        BuildLocation(AnimatedPuppet(), folder_, "plaTess.dll");
        location_ = std::make_unique<LocationForm>(folder_);
        location_->SetPresenter(&window_);
        ASSERT_EQ(location_->LoadLocation("locTable.dll"), 0);
        players_ = std::make_unique<PlayersForm>(PuppetFolders(folder_, FreshFolder("cache")));
        for (Seat seat : {kSeatLeft, kSeatAcross, kSeatRight})
            ASSERT_EQ(players_->LoadSeatPuppet(seat, "plaTess.dll"), 0);
        players_->SetLocation(location_.get());
        location_->SetPuppetLayers(players_.get());
        gHands[1] = {0, 14, 28, 42, 51, 9};
        location_->SetOwnCardsShown(true);
        location_->ComposeTable();
    }
    void TearDown() override {
        // The location holds a plain pointer to the players. Members are destroyed in reverse
        // order of declaration, so the players go first, and without this line the location would
        // outlive them with a dangling pointer.
        location_->SetPuppetLayers(nullptr);
        ResetTickSource();
    }

    Rgb Shown(int x, int y) const { return window_.window.PixelAt(x, y); }
    PuppetRecord& Record(Seat seat) { return players_->PuppetOfSeat(seat); }

    // What the window shows equals a fresh composition of the whole table.
    void ExpectWindowShowsTheTable(const char* after) {
        EXPECT_TRUE(WindowShowsTheTable(window_, *location_)) << "after " << after;
    }

    // The order of declaration matters: the window outlives the location that presents to it, and
    // the location outlives the players that point to it.
    std::filesystem::path folder_;
    WindowImage window_;
    std::unique_ptr<LocationForm> location_;
    std::unique_ptr<PlayersForm> players_;
};

TEST_F(PuppetAnimationTest, TheAcrossPuppetLiesBehindTheSidesAndTheHandInFrontOfAll) {
    // Bases: seat 2 over seat 3 where they meet, seat 4 likewise.
    EXPECT_EQ(Shown(125, 85), Colour(kBaseLayer, kSeatLeft));
    EXPECT_EQ(Shown(155, 85), Colour(kBaseLayer, kSeatRight));
    EXPECT_EQ(Shown(140, 60), Colour(kBaseLayer, kSeatAcross));

    // The across puppet's pose changes where a side puppet overlaps it: the side stays in front.
    players_->SetPose(kSeatAcross, 1);
    EXPECT_EQ(Shown(125, 85), Colour(kBaseLayer, kSeatLeft));
    EXPECT_EQ(Shown(140, 60), Colour(kPose1, kSeatAcross));
    // A side puppet's pose lies over the across puppet, and the hand's first card over the pose.
    players_->SetPose(kSeatLeft, 2);
    EXPECT_EQ(Shown(125, 85), Colour(kPose2, kSeatLeft));
    // Both points lie inside the left puppet's pose, but only x = 130 is under the first card. The
    // pair shows that the hand covers the pose and that the pose really reaches down to the cards'
    // height.
    EXPECT_EQ(Shown(130, 205), tf::kFace);
    EXPECT_EQ(Shown(110, 205), Colour(kPose2, kSeatLeft));
    ExpectWindowShowsTheTable("poses");

    // The poses span the points sampled next, such as (135, 60) for the across puppet and (105,
    // 92) for the left one, so they are cleared before the smaller layers are checked.
    players_->SetPose(kSeatLeft, 0);
    players_->SetPose(kSeatAcross, 0);
    players_->SetExpression(kSeatAcross, 2);
    EXPECT_EQ(Shown(135, 60), Colour(kExpr2, kSeatAcross));
    players_->SetExpression(kSeatRight, 1);
    EXPECT_EQ(Shown(165, 90), Colour(kExpr1, kSeatRight));
    players_->SetExpression(kSeatRight, 0);
    players_->SetMouth(kSeatRight, 2);
    EXPECT_EQ(Shown(167, 110), Colour(kMouth2, kSeatRight));
    players_->SetEyes(kSeatLeft, kEyesClosed);
    EXPECT_EQ(Shown(105, 92), Colour(kClosed, kSeatLeft));
    ExpectWindowShowsTheTable("expressions, a mouth and closed eyes");

    // A layer change touches the window only inside its own rectangle.
    window_.shown.clear();
    players_->SetEyes(kSeatLeft, kEyesLooking);
    ASSERT_EQ(window_.shown.size(), 1u);
    // Seat 2's base at (90, 80) plus the eye offset of (10, 10) gives the corner (100, 90), and
    // the 20 x 8 picture gives the far corner (120, 98). A single entry also means the change was
    // presented in one piece.
    EXPECT_EQ(window_.shown[0], (Rect{100, 90, 120, 98}));
    players_->SetEyes(kSeatLeft, kEyesOpen);
    players_->SetMouth(kSeatRight, 0);
    ExpectWindowShowsTheTable("everything back to the bases");
}

TEST_F(PuppetAnimationTest, TheThirdExpressionCellOutsideTheStripDrawsOnlyWhatTheStripHolds) {
    // The third cell is the position rectangle itself, far outside the 60 x 20 strip.
    players_->SetExpression(kSeatLeft, 3);
    // The number is kept as given even though its cell lies outside the strip. Drawing the one
    // changed layer and composing the whole table must cut that cell in the same way, or the
    // window comparison fails.
    EXPECT_EQ(Record(kSeatLeft).expression, 3);
    ExpectWindowShowsTheTable("expression 3");
}

TEST_F(PuppetAnimationTest, NothingOfThePuppetsIsDrawnInASoloGamesFirstPhase) {
    gGamePhase = kPhaseIdle;
    // Assigning the phase redraws nothing by itself, so the table is composed again to remove the
    // puppets drawn in SetUp.
    location_->ComposeTable();
    EXPECT_EQ(Shown(140, 60), tf::kBackground);
    EXPECT_EQ(Shown(100, 100), tf::kBackground);
    window_.shown.clear();
    players_->SetExpression(kSeatAcross, 1);
    players_->SetPose(kSeatLeft, 1);
    players_->SetEyes(kSeatRight, kEyesClosed);
    EXPECT_TRUE(window_.shown.empty());
    EXPECT_EQ(Shown(140, 60), tf::kBackground);

    PointerTracking tracking;
    // The pointer rests above the across puppet for 800 ticks, far beyond the 15 after which a
    // visible puppet would look up.
    for (int i = 0; i < 400; ++i) {
        AdvanceFakeTickClock(2);
        players_->TrackPointerWithPuppets(160, 5, 320, tracking);
    }
    EXPECT_TRUE(window_.shown.empty());
    EXPECT_EQ(Record(kSeatAcross).eyeState, kEyesOpen);
}

TEST_F(PuppetAnimationTest, BlinksCloseBrieflyAndOpenForLonger) {
    players_->ScheduleBlink(kSeatLeft);
    // This reference stays bound to the live record, so the new blinkTime and eyeState can be read
    // after each call without fetching it again.
    PuppetRecord& r = Record(kSeatLeft);
    const std::uint32_t due = r.blinkTime;
    EXPECT_GE(due, 1000u + 60);
    EXPECT_LE(due, 1000u + 350);
    // One tick early must do nothing, and the exact tick must count as due. BlinkIfDue then
    // switches the eyes, redraws them and sets the next blinkTime itself, which is why the loop
    // below only has to move the clock to that time.
    SetFakeTickClock(due - 1);
    EXPECT_FALSE(players_->BlinkIfDue(kSeatLeft));
    SetFakeTickClock(due);
    EXPECT_TRUE(players_->BlinkIfDue(kSeatLeft));
    EXPECT_EQ(r.eyeState, kEyesClosed);
    EXPECT_EQ(Shown(105, 92), Colour(kClosed, kSeatLeft));
    EXPECT_GE(r.blinkTime - due, 4u);
    EXPECT_LE(r.blinkTime - due, 12u);

    // Opening: 240..480 ticks on three times in four, else 10..30.
    int longWaits = 0;
    for (int i = 0; i < 40; ++i) {
        SetFakeTickClock(r.blinkTime);
        ASSERT_TRUE(players_->BlinkIfDue(kSeatLeft));
        const std::uint32_t wait = r.blinkTime - static_cast<std::uint32_t>(TickCount2());
        if (r.eyeState == kEyesOpen) {
            EXPECT_TRUE((wait >= 240 && wait <= 480) || (wait >= 10 && wait <= 30)) << wait;
            if (wait >= 240) ++longWaits;
        } else {
            EXPECT_GE(wait, 4u);
            EXPECT_LE(wait, 12u);
        }
    }
    // The eyes start closed, so 40 alternating calls open them 20 times, and three long waits in
    // four make about 15. The bounds 9 to 19 leave room for chance but still demand at least one
    // short wait.
    EXPECT_GT(longWaits, 8);
    EXPECT_LT(longWaits, 20);
    EXPECT_EQ(Shown(105, 92),
              r.eyeState == kEyesOpen ? Colour(kBaseLayer, kSeatLeft) : Colour(kClosed, kSeatLeft));
}

TEST_F(PuppetAnimationTest, TalkingCyclesTheMouthAndStillBlinks) {
    players_->StartTalking(kSeatRight);
    EXPECT_TRUE(players_->IsTalking(kSeatRight));
    // Opening eyes closes the mouth; the blinks are watched in the test below.
    Record(kSeatRight).blinkTime = 1000000;
    std::vector<int> frames;
    std::vector<std::uint32_t> changes;
    int last = Record(kSeatRight).mouthFrame;
    // Moving one tick per call records each change at its exact tick; larger steps would blur the
    // 3 to 17 tick gaps checked below. Even at the slowest pace, 600 ticks hold about 35 changes,
    // hence the demand for more than 30.
    for (int t = 0; t < 600; ++t) {
        players_->AnimateTalking(kSeatRight);
        const PuppetRecord& r = Record(kSeatRight);
        if (r.mouthFrame != last) {
            frames.push_back(r.mouthFrame);
            changes.push_back(static_cast<std::uint32_t>(TickCount2()));
            last = r.mouthFrame;
        }
        AdvanceFakeTickClock(1);
    }
    ASSERT_GT(frames.size(), 30u);
    // Index 0 must be frame 1, then come 2 and 0, so the mouth runs 1, 2, 0 and round again with
    // no frame skipped.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], (i + 1) % 3);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 3u);
        EXPECT_LE(changes[i] - changes[i - 1], 17u);
    }
    players_->StopTalking(kSeatRight);
    EXPECT_FALSE(players_->IsTalking(kSeatRight));
    EXPECT_EQ(Record(kSeatRight).mouthFrame, 0);
}

TEST_F(PuppetAnimationTest, APuppetWithoutAMouthNeverChangesItsMouthButBlinks) {
    PuppetRecord& r = Record(kSeatAcross);
    // An empty strip stands for a puppet that has no mouth pictures. AnimateTalking must then
    // leave the frame at 0 but still run the blinks.
    r.mouthStrip = Picture24();
    players_->StartTalking(kSeatAcross);
    int blinks = 0;
    for (int t = 0; t < 400; ++t) {
        players_->AnimateTalking(kSeatAcross);
        EXPECT_EQ(r.mouthFrame, 0);
        // This counts ticks seen with the eyes closed, not separate blinks, so one blink adds
        // several.
        if (r.eyeState == kEyesClosed) ++blinks;
        AdvanceFakeTickClock(1);
    }
    EXPECT_GT(blinks, 0);
}

TEST_F(PuppetAnimationTest, HeldExpressionsReturnToNothingWhenTheHoldEnds) {
    players_->ShowExpressionFor(kSeatAcross, 1, 30);
    EXPECT_EQ(players_->ExpressionOf(kSeatAcross), 1);
    EXPECT_EQ(Shown(135, 60), Colour(kExpr1, kSeatAcross));
    AdvanceFakeTickClock(29);
    // The hold was set at tick 1000 for 30 ticks, so 1029 is too early and 1030 is due. The call
    // is more than a query: when it returns true it has also cleared the expression, redrawn the
    // puppet and ended the hold, so asking again gives false.
    EXPECT_FALSE(players_->ExpressionHoldExpired(kSeatAcross));
    AdvanceFakeTickClock(1);
    EXPECT_TRUE(players_->ExpressionHoldExpired(kSeatAcross));
    EXPECT_EQ(players_->ExpressionOf(kSeatAcross), 0);
    EXPECT_EQ(Shown(135, 60), Colour(kBaseLayer, kSeatAcross));
    EXPECT_FALSE(players_->ExpressionHoldExpired(kSeatAcross));

    // Without a time (or for no expression) nothing is held.
    players_->ShowExpressionFor(kSeatAcross, 2, 0);
    AdvanceFakeTickClock(10000);
    EXPECT_FALSE(players_->ExpressionHoldExpired(kSeatAcross));
    EXPECT_EQ(players_->ExpressionOf(kSeatAcross), 2);

    // Deadline-driven changes fall due once, then wait min..max.
    players_->SetExpressionDeadline(kSeatLeft, 50, 60);
    EXPECT_FALSE(players_->ChangeExpressionIfDue(kSeatLeft, 2, 100, 100));
    AdvanceFakeTickClock(60);
    EXPECT_TRUE(players_->ChangeExpressionIfDue(kSeatLeft, 2, 100, 100));
    EXPECT_EQ(players_->ExpressionOf(kSeatLeft), 2);
    AdvanceFakeTickClock(99);
    EXPECT_FALSE(players_->ChangeExpressionIfDue(kSeatLeft, 1, 100, 100));
}

TEST_F(PuppetAnimationTest, TheHoveredPuppetLooksUpAfterFifteenTicks) {
    PointerTracking tracking;
    // The pointer above the across puppet's eyes, in the middle third.
    players_->TrackPointerWithPuppets(160, 5, 320, tracking);
    EXPECT_EQ(tracking.hoveredSeat, kSeatAcross);
    EXPECT_EQ(tracking.pointerAbove, 1);
    AdvanceFakeTickClock(15);
    players_->TrackPointerWithPuppets(160, 5, 320, tracking);
    // After exactly 15 ticks the eyes are still open; the wait has to be exceeded, so the puppet
    // looks up at the 16th.
    EXPECT_EQ(Record(kSeatAcross).eyeState, 0);
    AdvanceFakeTickClock(1);
    players_->TrackPointerWithPuppets(160, 5, 320, tracking);
    EXPECT_EQ(Record(kSeatAcross).eyeState, kEyesLooking);
    EXPECT_EQ(Shown(135, 62), Colour(kLooking, kSeatAcross));
    EXPECT_EQ(Record(kSeatLeft).eyeState, 0);

    // Moving to the left third: the across puppet looks ahead again.
    players_->TrackPointerWithPuppets(20, 5, 320, tracking);
    EXPECT_EQ(tracking.hoveredSeat, kSeatLeft);
    EXPECT_EQ(Record(kSeatAcross).eyeState, 0);
    EXPECT_EQ(Shown(135, 62), Colour(kBaseLayer, kSeatAcross));

    // A puppet showing an expression, or one the sequencer animates, is left alone.
    players_->SetPuppetBusyQuery([](Seat seat) { return seat == kSeatLeft; });
    AdvanceFakeTickClock(30);
    players_->TrackPointerWithPuppets(20, 5, 320, tracking);
    EXPECT_EQ(Record(kSeatLeft).eyeState, 0);

    // Below the eyes: the flag clears and nobody is hovered.
    players_->TrackPointerWithPuppets(20, 230, 320, tracking);
    EXPECT_EQ(tracking.pointerAbove, 0);
    EXPECT_EQ(tracking.hoveredSeat, 255);
    ExpectWindowShowsTheTable("looking about");
}

TEST_F(PuppetAnimationTest, ThePointerTrackingEndsExpressionHolds) {
    PointerTracking tracking;
    players_->ShowExpressionFor(kSeatRight, 2, 20);
    AdvanceFakeTickClock(20);
    // At y = 230 the pointer is below the eyes and hovers over nobody, yet the same call still
    // ends holds that have run out.
    players_->TrackPointerWithPuppets(300, 230, 320, tracking);
    EXPECT_EQ(players_->ExpressionOf(kSeatRight), 0);
}

// --- Voices ---------------------------------------------------------------------------------

class PuppetVoiceTest : public PuppetAnimationTest {
  protected:
    static void SetUpTestSuite() {
        // SDL reads this variable when its audio starts, so it has to be set before
        // InitDirectSound.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        InitDirectSound();
    }
    static void TearDownTestSuite() {
        StopAllSounds();
        SetSoundSleepFunction([](int) {});
        ShutdownDirectSound();
    }
    void SetUp() override {
        // Sounds are stopped before and after each test because the device is shared by the whole
        // suite. The test with the three-minute clip, for one, ends while it is still playing.
        StopAllSounds();
        PuppetAnimationTest::SetUp();
    }
    void TearDown() override {
        StopAllSounds();
        PuppetAnimationTest::TearDown();
    }
    // Reloads seat 2..4 with the voices and texts given.
    void Voice(const std::map<int, std::vector<std::uint8_t>>& waves,
               const std::map<int, std::string>& strings) {
        // The clips and texts are added to the complete animated puppet, so the pixel layout stays
        // valid for voice tests. A failed ASSERT below leaves only this helper, and the calling
        // test goes on.
        LocationSource s = AnimatedPuppet();
        for (const auto& [id, wave] : waves) s.waves[id] = wave;
        for (const auto& [id, text] : strings) s.strings[id] = text;
        BuildLocation(s, folder_, "plaVoiced.dll");
        for (Seat seat : {kSeatLeft, kSeatAcross, kSeatRight})
            ASSERT_EQ(players_->LoadSeatPuppet(seat, "plaVoiced.dll"), 0);
    }
};

TEST_F(PuppetVoiceTest, ASeatNeverSaysTheSameClipTwiceInARow) {
    const auto clip = MakeWave(50);
    // Variants 1..9 of phrase 0: nine draws that all miss the other eight practically never
    // happen, so no clip follows itself.
    std::map<int, std::vector<std::uint8_t>> waves{{5010, clip}};
    for (int v = 1; v <= 9; ++v) waves[5000 + v] = clip;
    Voice(waves, {});
    std::int16_t previous = -1;
    std::set<int> heard;
    for (int i = 0; i < 40; ++i) {
        players_->SayPhrase(kSeatLeft, kPhrasePleased);
        const std::int16_t said = Record(kSeatLeft).lastVoiceClip;
        EXPECT_TRUE(said >= 5001 && said <= 5009) << said;
        EXPECT_NE(said, previous);
        heard.insert(said);
        previous = said;
        StopAllSounds();
    }
    EXPECT_GT(heard.size(), 5u);
    // A phrase with only its first variant is found every time.
    for (int i = 0; i < 5; ++i) {
        const std::int16_t channel = players_->SayPhrase(kSeatAcross, kPhraseRegret);
        // With a single variant the rule against repeats gives way: the same clip is said all five
        // times.
        EXPECT_EQ(Record(kSeatAcross).lastVoiceClip, 5010);
        if (IsSoundOn()) {
            EXPECT_GE(channel, 0);
        }
        StopAllSounds();
    }
    // No clip at all.
    EXPECT_EQ(players_->SayPhrase(kSeatRight, kPhraseGloat), -1);
    EXPECT_EQ(Record(kSeatRight).lastVoiceClip, -1);
}

TEST_F(PuppetVoiceTest, APhrasesTextGoesIntoTheBubbleAndTheHistory) {
    std::map<int, std::string> texts{{55120, "Two."}};
    // All ten variants hold the same words, so the result does not depend on which one is drawn.
    for (int v = 0; v < 10; ++v) texts[55060 + v] = "Well I never!";
    Voice({}, texts);
    players_->SayPhraseText(kSeatAcross, kPhraseExclaim);
    ASSERT_TRUE(Record(kSeatAcross).bubbleText);
    EXPECT_EQ(*Record(kSeatAcross).bubbleText, "Well I never!");
    // Five draws that miss fall back on variant 0.
    players_->SayPhraseText(kSeatLeft, 120);
    EXPECT_EQ(*Record(kSeatLeft).bubbleText, "Two.");
    // Nothing to say: no bubble.
    players_->SayPhraseText(kSeatRight, kPhrasePass);
    EXPECT_FALSE(Record(kSeatRight).bubbleText);
}

TEST_F(PuppetVoiceTest, RecentLinesJoinInOneBubbleAndTheHistoryKeepsThemApart) {
    gBubbleDuration = 270;
    players_->AddBubbleText(kSeatRight, "first");
    AdvanceFakeTickClock(100);
    players_->AddBubbleText(kSeatRight, "second");
    EXPECT_EQ(*Record(kSeatRight).bubbleText, "first\nsecond");
    // Too long to join: a new bubble.
    const std::string longLine(250, 'x');
    AdvanceFakeTickClock(100);
    players_->AddBubbleText(kSeatRight, longLine);
    EXPECT_EQ(*Record(kSeatRight).bubbleText, longLine);
    // Too late to join.
    AdvanceFakeTickClock(270);
    // The joined length would be 250 + 1 + 4 = 255 and would still fit, so only the time keeps the
    // lines apart. A line exactly gBubbleDuration ticks after the last one is already too late.
    players_->AddBubbleText(kSeatRight, "late");
    EXPECT_EQ(*Record(kSeatRight).bubbleText, "late");

    std::string line;
    ASSERT_TRUE(players_->BubbleHistoryLine(kSeatRight, 1, line));
    EXPECT_EQ(line, "late");
    ASSERT_TRUE(players_->BubbleHistoryLine(kSeatRight, 4, line));
    EXPECT_EQ(line, "first");
    EXPECT_FALSE(players_->BubbleHistoryLine(kSeatRight, 5, line));
    EXPECT_FALSE(players_->BubbleHistoryLine(kSeatRight, 0, line));
    EXPECT_FALSE(players_->BubbleHistoryLine(kSeatRight, 11, line));

    // Ten lines are kept, newest first.
    for (int i = 0; i < 12; ++i) players_->AddBubbleText(kSeatRight, "line " + std::to_string(i));
    const std::vector<std::string> history = players_->ChatHistory(kSeatRight);
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), "line 11");
    EXPECT_EQ(history.back(), "line 2");

    // An inactive seat records nothing.
    gGamePhase = kPhaseIdle;
    players_->AddBubbleText(kSeatLeft, "unseen");
    EXPECT_FALSE(Record(kSeatLeft).bubbleText);
}

// Each seat's voice comes from its side of the table: the left seat's from the left speaker only,
// the right seat's from the right one, the seat across from both. SDL's disk driver writes what
// the device plays.
TEST_F(PuppetVoiceTest, EachSeatSpeaksFromItsSideOfTheTable) {
    Voice({{5060, MakeWave(2205, 230)}}, {});
    StopAllSounds();
    SetSoundSleepFunction([](int) {});
    // The driver is chosen when audio starts, so the dummy device has to be shut down before the
    // variables for the disk driver can take effect.
    ShutdownDirectSound();
    const std::filesystem::path out = folder_ / "voices.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    struct Loudness {
        int left = 0;
        int right = 0;
    };
    std::map<Seat, Loudness> heard;
    for (Seat seat : {kSeatLeft, kSeatAcross, kSeatRight}) {
        // Audio is started afresh for each seat, which makes the disk driver begin the file again,
        // so each reading holds one voice only. The shutdown below comes before the file is read
        // so that everything has been written out.
        ASSERT_TRUE(InitDirectSound());
        ASSERT_GE(players_->SayPhrase(seat, kPhraseExclaim), 0) << int(seat);
        // SDL plays in real time on its own thread and the fake clock stands still here, so the
        // wait needs a real clock. The limit of five seconds keeps a clip that never ends from
        // hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (AnySoundPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ShutdownDirectSound();
        // Interleaved 16-bit stereo: left, right.
        std::ifstream in(out, std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
        Loudness& loudness = heard[seat];
        // A frame is four bytes, and the condition drops an incomplete one at the end. The bytes
        // are made unsigned before they are joined, or a negative low byte would spread its sign
        // over the high one. Bytes 0x00 0xEC give 0xEC00, which is -5120 as a 16-bit number and
        // counts as 5120.
        for (std::size_t i = 0; i + 3 < raw.size(); i += 4) {
            const auto sample = [&](std::size_t at) {
                return std::abs(
                    static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[at]) |
                                              (static_cast<std::uint8_t>(raw[at + 1]) << 8)));
            };
            loudness.left = std::max(loudness.left, sample(i));
            loudness.right = std::max(loudness.right, sample(i + 2));
        }
    }
    // Later tests in the suite expect an open device on the dummy driver, so it is put back here.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(InitDirectSound());
    EXPECT_GT(heard[kSeatLeft].left, 5000);
    EXPECT_EQ(heard[kSeatLeft].right, 0);
    EXPECT_EQ(heard[kSeatRight].left, 0);
    EXPECT_GT(heard[kSeatRight].right, 5000);
    EXPECT_GT(heard[kSeatAcross].left, 5000);
    EXPECT_GT(heard[kSeatAcross].right, 5000);
}

// The bubble's 255 are characters: accented text joins as long as plain text of as many letters.
TEST_F(PuppetVoiceTest, JoinedBubbleTextCountsCharactersNotBytes) {
    gBubbleDuration = 270;
    // 127 + 1 + 127 characters join; in UTF-8 the "é"s make 254 + 1 + 127 bytes.
    const std::string accented = [] {
        std::string text;
        for (int i = 0; i < 127; ++i) text += "\xC3\xA9";
        return text;
    }();
    const std::string plain(127, 'e');
    players_->AddBubbleText(kSeatRight, accented);
    AdvanceFakeTickClock(10);
    players_->AddBubbleText(kSeatRight, plain);
    EXPECT_EQ(*Record(kSeatRight).bubbleText, accented + "\n" + plain);
    // One character more does not join.
    AdvanceFakeTickClock(10);
    players_->AddBubbleText(kSeatRight, "x");
    EXPECT_EQ(*Record(kSeatRight).bubbleText, "x");
    // A text longer than the bubble is cut to 255 characters, never inside one.
    AdvanceFakeTickClock(300);
    // 3 x 127 = 381 characters are cut to 127 + 127 + 1 = 255, which is 510 bytes of UTF-8.
    players_->AddBubbleText(kSeatRight, accented + accented + accented);
    EXPECT_EQ(*Record(kSeatRight).bubbleText, accented + accented + "\xC3\xA9");
}

TEST_F(PuppetVoiceTest, ABlockingSpeechWhoseClipNeverEndsReturnsAfterItsBound) {
    if (!IsSoundOn()) GTEST_SKIP() << "no sound device";
    // Three minutes of sound: longer than the wait may last.
    Voice({{5060, MakeWave(11025 * 180)}}, {});
    int steps = 0;
    players_->SetSpeechSleep([&] {
        ++steps;
        // Nothing else moves the fake clock during the blocking call, so without this step the
        // wait would never reach its limit.
        AdvanceFakeTickClock(20);
    });
    players_->SetChatterDeadline(kSeatAcross, 0, 0);
    const std::uint64_t start = TickCount2();
    EXPECT_TRUE(players_->ChatterIfDue(kSeatAcross, kPhraseExclaim, 100, 100));
    const std::uint64_t waited = TickCount2() - start;
    EXPECT_GE(waited, kSpeechWaitLimit);
    // The clock moves 20 ticks at a time, so the wait can overshoot the limit by one step at most.
    EXPECT_LE(waited, kSpeechWaitLimit + 20);
    EXPECT_FALSE(players_->IsTalking(kSeatAcross));
    EXPECT_EQ(Record(kSeatAcross).mouthFrame, 0);
    // Giving up the wait ends the talking and closes the mouth but does not stop the clip.
    EXPECT_TRUE(AnySoundPlaying());
    // The next chatter is 100 ticks on.
    EXPECT_FALSE(players_->ChatterIfDue(kSeatAcross, kPhraseExclaim, 100, 100));
}

TEST(SeatChatColorTest, AcrossRedRightGreenOthersBlack) {
    // Red sits in the low byte of these colours and blue in the high one, so 0x0000FF is red.
    EXPECT_EQ(PlayersForm::SeatChatColor(3), 0x0000FFu);
    EXPECT_EQ(PlayersForm::SeatChatColor(4), 0x008000u);
    EXPECT_EQ(PlayersForm::SeatChatColor(2), 0u);
    EXPECT_EQ(PlayersForm::SeatChatColor(0), 0u);
}

}  // namespace
}  // namespace pallow
