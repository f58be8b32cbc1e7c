/*
 * Checks how the rules dialog's model turns a GameRules into control states and back again. A test
 * puts rules in WorkingCopy, calls FormShow to fill the controls, changes some of them and calls
 * Button2Click, which hands the outcome to a RulesChangeTarget if it differs from the rules in
 * force. Most tests use a target that merely records; the last uses ImmediateRulesChange, which
 * updates gOwnRules and gRules, redraws and sends. Those two globals are shared by all the tests,
 * so the fixture resets them before each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "prefs/dialogs/RulesModel.h"

namespace pallow {
namespace {

// Takes the place of the network, keeping a copy of the rules for each send so that both their
// number and their contents can be checked.
class RecordingSender final : public RulesSender {
  public:
    void SendRules(const GameRules& rules) override { sent.push_back(rules); }
    std::vector<GameRules> sent;
};

// An empty list after "Ok" means that the model found nothing to accept.
class RecordingTarget final : public RulesChangeTarget {
  public:
    void AcceptRules(const GameRules& rules) override { accepted.push_back(rules); }
    std::vector<GameRules> accepted;
};

class RulesModelTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetRules(); }
    // WorkingCopy has to be filled before FormShow, which reads the controls' states from it. With
    // maySet false the model shows the rules as a joiner sees them.
    RulesModel Shown(const GameRules& rules, bool maySet) {
        RulesModel model;
        model.WorkingCopy = rules;
        model.FormShow(maySet);
        return model;
    }
};

TEST(RulesListsTest, ItemsAndValuesMapBothWays) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GameToOfIndex(i), kGameToValues[static_cast<std::size_t>(i)]);
        EXPECT_EQ(GameToIndexOf(kGameToValues[static_cast<std::size_t>(i)]), i);
    }
    // The steps are uneven, two points at the ends but one around zero, so an index can't be
    // computed from the value: index 1 is -3, index 3 is 0 and index 4 is 1.
    const std::int32_t handicaps[] = {-5, -3, -1, 0, 1, 3, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(HandicapOfIndex(i), handicaps[i]) << kHandicapItems[static_cast<std::size_t>(i)];
        EXPECT_EQ(HandicapIndexOf(handicaps[i]), i);
    }
    // Values between the items and beyond the last one give -1, which the dialog shows as no
    // selection.
    for (const std::int32_t missing : {-4, -2, 2, 4, 6}) EXPECT_EQ(HandicapIndexOf(missing), -1);
    for (const std::int32_t missing : {0, 12, 25}) EXPECT_EQ(GameToIndexOf(missing), -1);
}

// Every control shows its field and "Ok" writes it back.
TEST_F(RulesModelTest, EveryControlShowsAndSetsItsField) {
    // One control to change, and a test of the accepted rules that tells whether the matching
    // field followed.
    struct Case {
        const char* name;
        std::function<void(RulesControls&)> change;
        std::function<bool(const GameRules&)> written;
    };
    // Each change must move its control away from what the starting rules show, or "Ok" would find
    // no difference and accept nothing. Lists are set by index: gameTo 2 stands for 21 points,
    // handicap 6 for 5.
    const Case cases[] = {
        {"game to", [](auto& c) { c.gameTo = 2; }, [](auto& r) { return r.gameTo == 21; }},
        {"handicap None", [](auto& c) { c.handicap = 3; }, [](auto& r) { return r.handicap == 0; }},
        {"handicap 5 points", [](auto& c) { c.handicap = 6; },
         [](auto& r) { return r.handicap == 5; }},
        {"handicap -3 points", [](auto& c) { c.handicap = 1; },
         [](auto& r) { return r.handicap == -3; }},
        {"partners", [](auto& c) { c.partners = false; }, [](auto& r) { return r.partners == 0; }},
        {"offleading", [](auto& c) { c.offleading = true; },
         [](auto& r) { return r.offleading == 1; }},
        {"show points", [](auto& c) { c.showPoints = false; },
         [](auto& r) { return r.showPoints == 0; }},
        {"show game points", [](auto& c) { c.showGamePoints = false; },
         [](auto& r) { return r.showGamePoints == 0; }},
        {"make bid", [](auto& c) { c.makeBidToWin = true; },
         [](auto& r) { return r.makeBidToWin == 1; }},
        {"dealer steal", [](auto& c) { c.dealerSteal = true; },
         [](auto& r) { return r.dealerSteal == 1; }},
        {"smudge", [](auto& c) { c.smudgeAllowed = false; },
         [](auto& r) { return r.smudgeAllowed == 0; }},
        {"need four", [](auto& c) { c.needFourForSmudge = true; },
         [](auto& r) { return r.needFourForSmudge == 1; }},
        {"smudge wins", [](auto& c) { c.smudgeWinGame = true; },
         [](auto& r) { return r.smudgeWinGame == 1; }},
        {"positive score", [](auto& c) { c.positiveScoreForSmudge = true; },
         [](auto& r) { return r.positiveScoreForSmudge == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target;
        GameRules start;
        // A handicap of 1 is item 4, so the handicap cases, which pick items 3, 6 and 1, all make
        // a real change.
        start.handicap = 1;
        gRules = start;  // the rules in force, which "Ok" compares with
        RulesModel model = Shown(start, true);
        EXPECT_EQ(model.controls.gameTo, 0);
        EXPECT_EQ(model.controls.handicap, 4);
        EXPECT_TRUE(model.controls.partners);
        EXPECT_TRUE(model.controls.smudgeAllowed);
        c.change(model.controls);
        model.Button2Click(target);
        // Stops this test here if nothing was accepted, since the next line reads the first
        // element.
        ASSERT_EQ(target.accepted.size(), 1u);
        EXPECT_TRUE(c.written(target.accepted[0]));
    }
}

TEST_F(RulesModelTest, OkWithoutAChangeAcceptsAndSendsNothing) {
    RecordingTarget target;
    RulesModel model = Shown(gOwnRules, true);
    model.Button2Click(target);
    EXPECT_TRUE(target.accepted.empty());
    // A change and back again is no change either.
    model.controls.offleading = true;
    // "Ok" compares values when it is clicked; having touched a control does not count as a
    // change.
    model.controls.offleading = false;
    model.Button2Click(target);
    EXPECT_TRUE(target.accepted.empty());
}

TEST_F(RulesModelTest, AJoinerSeesTheRulesButChangesNothing) {
    RecordingTarget target;
    GameRules host;
    host.gameTo = 21;
    host.offleading = 1;
    RulesModel model = Shown(host, false);
    EXPECT_FALSE(model.ControlsEnabled());
    EXPECT_FALSE(model.SmudgeOptionsEnabled());
    EXPECT_EQ(model.controls.gameTo, 2);
    EXPECT_TRUE(model.controls.offleading);
    // Set directly, past the disabled controls: "Ok" itself must refuse a joiner's change and
    // leave WorkingCopy as the host's rules.
    model.controls.gameTo = 0;
    model.Button2Click(target);
    EXPECT_TRUE(target.accepted.empty());
    EXPECT_EQ(model.WorkingCopy.gameTo, 21);
}

TEST_F(RulesModelTest, TheSmudgeOptionsFollowTheSmudgeBox) {
    RulesModel model = Shown(GameRules{}, true);
    EXPECT_TRUE(model.SmudgeOptionsEnabled());
    // The argument is the box's new state, and the options follow at once, before any "Ok".
    model.smudgeAllowedClick(false);
    EXPECT_FALSE(model.SmudgeOptionsEnabled());
    model.smudgeAllowedClick(true);
    EXPECT_TRUE(model.SmudgeOptionsEnabled());
}

// A stored value the lists lack shows no item and survives "Ok".
TEST_F(RulesModelTest, AValueOutsideTheListsKeepsItsValue) {
    GameRules odd;
    // A handicap of 2 falls between the items for 1 and 3, and 25 is no item of the other list, so
    // both show as -1.
    odd.handicap = 2;
    odd.gameTo = 25;
    RecordingTarget target;
    RulesModel model = Shown(odd, true);
    EXPECT_EQ(model.controls.handicap, -1);
    EXPECT_EQ(model.controls.gameTo, -1);
    // An unrelated change is needed to make "Ok" accept at all; the -1 of the two lists must then
    // not overwrite the stored 2 and 25.
    model.controls.dealerSteal = true;
    model.Button2Click(target);
    ASSERT_EQ(target.accepted.size(), 1u);
    EXPECT_EQ(target.accepted[0].handicap, 2);
    EXPECT_EQ(target.accepted[0].gameTo, 25);
}

TEST_F(RulesModelTest, AcceptedRulesBecomeOwnAndInForceAndGoToTheOtherPlayers) {
    RecordingSender sender;
    std::vector<bool> conversions;
    int displays = 0;
    // Takes the conversion callback, the display callback and the sender. All three refer to
    // locals of this test, which therefore have to outlive the change object.
    ImmediateRulesChange change(
        {[&](bool partners) { conversions.push_back(partners); }, [&] { ++displays; }, &sender});
    RulesModel model = Shown(gOwnRules, true);
    model.controls.partners = false;
    model.controls.gameTo = 1;
    model.Button2Click(change);
    EXPECT_EQ(gOwnRules.partners, 0);
    EXPECT_EQ(gRules.partners, 0);
    EXPECT_EQ(gRules.gameTo, 15);
    // The score layout changes with the partnership, here as on every other machine.
    EXPECT_EQ(conversions, std::vector<bool>{false});
    EXPECT_EQ(displays, 1);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].gameTo, 15);

    // Another change that leaves the partnership: no conversion. None sent without a sender.
    ImmediateRulesChange solo(
        {[&](bool partners) { conversions.push_back(partners); }, [&] { ++displays; }, nullptr});
    // gOwnRules now holds the first change, so this model opens without partners and showPoints is
    // the one field that differs.
    RulesModel again = Shown(gOwnRules, true);
    again.controls.showPoints = false;
    again.Button2Click(solo);
    EXPECT_EQ(gRules.showPoints, 0);
    // Both counts still stand at one from the first change.
    EXPECT_EQ(conversions.size(), 1u);
    EXPECT_EQ(sender.sent.size(), 1u);
}

}  // namespace
}  // namespace pallow
