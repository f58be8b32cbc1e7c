/*
 * Carries a rules record between its working copy, the dialog's controls and the rules in force.
 * FormShow turns the record into check marks and list items, and Button2Click turns them back and
 * passes the record to a target if it differs from gRules. ImmediateRulesChange is the target that
 * puts the record in force at once.
 */
#include "prefs/dialogs/RulesModel.h"

#include <algorithm>

namespace pallow {

namespace {

template <std::size_t N>
int IndexIn(const std::array<std::int32_t, N>& values, std::int32_t value) {
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

// A rule missing from this comparison could be changed in the dialog and then be dropped at "Ok"
// as no change.
bool SameRules(const GameRules& a, const GameRules& b) {
    return a.gameTo == b.gameTo && a.handicap == b.handicap && a.partners == b.partners &&
           a.smudgeAllowed == b.smudgeAllowed && a.needFourForSmudge == b.needFourForSmudge &&
           a.offleading == b.offleading && a.makeBidToWin == b.makeBidToWin &&
           a.dealerSteal == b.dealerSteal && a.smudgeWinGame == b.smudgeWinGame &&
           a.positiveScoreForSmudge == b.positiveScoreForSmudge && a.showPoints == b.showPoints &&
           a.showGamePoints == b.showGamePoints;
}

std::uint8_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace

int GameToIndexOf(std::int32_t gameTo) { return IndexIn(kGameToValues, gameTo); }

int HandicapIndexOf(std::int32_t handicap) { return IndexIn(kHandicapValues, handicap); }

// Out of range gives the nearest item: -1 gives 11, 7 gives 21.
std::int32_t GameToOfIndex(int index) {
    return kGameToValues[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

// Item 1 gives 2 - 5 = -3 and item 5 gives 10 - 7 = 3; the two formulas skip 0, which item 3
// supplies.
std::int32_t HandicapOfIndex(int index) {
    index = std::clamp(index, 0, 6);
    if (index <= 2) return index * 2 - 5;
    if (index == 3) return 0;
    return index * 2 - 7;
}

void ImmediateRulesChange::AcceptRules(const GameRules& rules) {
    // Must be worked out before the copies below overwrite gRules, or the switch would go
    // unnoticed.
    const bool partnersChanged = (rules.partners != 0) != (gRules.partners != 0);
    CopyRules(rules, gOwnRules);
    CopyRules(gOwnRules, gRules);
    // Runs with the new rules already in force; the argument is the new mode, not the old one.
    if (partnersChanged && hooks_.convertScores) hooks_.convertScores(gRules.partners != 0);
    if (hooks_.showDisplayFlags) hooks_.showDisplayFlags();
    if (hooks_.sender != nullptr) hooks_.sender->SendRules(rules);
}

void RulesModel::FormShow(bool maySetRules) {
    maySetRules_ = maySetRules;
    const GameRules& r = WorkingCopy;
    controls.partners = r.partners != 0;
    controls.offleading = r.offleading != 0;
    controls.showPoints = r.showPoints != 0;
    controls.showGamePoints = r.showGamePoints != 0;
    controls.makeBidToWin = r.makeBidToWin != 0;
    controls.dealerSteal = r.dealerSteal != 0;
    controls.smudgeAllowed = r.smudgeAllowed != 0;
    controls.needFourForSmudge = r.needFourForSmudge != 0;
    controls.smudgeWinGame = r.smudgeWinGame != 0;
    controls.positiveScoreForSmudge = r.positiveScoreForSmudge != 0;
    // A value the list lacks shows no item, so the list never claims another value.
    controls.gameTo = GameToIndexOf(r.gameTo);
    controls.handicap = HandicapIndexOf(r.handicap);
}

void RulesModel::Button2Click(RulesChangeTarget& target) {
    if (!maySetRules_) return;
    GameRules& r = WorkingCopy;
    r.partners = Flag(controls.partners);
    r.offleading = Flag(controls.offleading);
    r.showPoints = Flag(controls.showPoints);
    r.showGamePoints = Flag(controls.showGamePoints);
    r.makeBidToWin = Flag(controls.makeBidToWin);
    r.dealerSteal = Flag(controls.dealerSteal);
    r.smudgeAllowed = Flag(controls.smudgeAllowed);
    r.needFourForSmudge = Flag(controls.needFourForSmudge);
    r.smudgeWinGame = Flag(controls.smudgeWinGame);
    r.positiveScoreForSmudge = Flag(controls.positiveScoreForSmudge);
    // The range is tested first because GameToOfIndex clamps: without the test, no selection (-1)
    // would turn an unlisted value into 11.
    if (controls.gameTo >= 0 && controls.gameTo < static_cast<int>(kGameToValues.size()))
        r.gameTo = GameToOfIndex(controls.gameTo);
    if (controls.handicap >= 0 && controls.handicap < static_cast<int>(kHandicapValues.size()))
        r.handicap = HandicapOfIndex(controls.handicap);
    // Compared with the rules in force, not with what the copy held when the dialog opened.
    if (SameRules(r, gRules)) return;
    target.AcceptRules(r);
}

}  // namespace pallow
