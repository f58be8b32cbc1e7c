#pragma once
// The Rules dialog as plain data: a working copy of a rules record, the controls that show it,
// and what "Ok" does with it. The window (Tfrmgamerules) only mirrors it.
//
//   model.WorkingCopy = IsSoloOrHost() ? gOwnRules : gRules;
//   model.FormShow(IsSoloOrHost());
//   ... the controls change model.controls ...
//   model.Button2Click(target);   // "Ok"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "rules/Rules.h"

namespace pallow {

inline constexpr std::array<std::int32_t, 3> kGameToValues = {11, 15, 21};
inline constexpr std::array<std::string_view, 3> kGameToItems = {"11 points", "15 points",
                                                                 "21 points"};
inline constexpr std::array<std::int32_t, 7> kHandicapValues = {-5, -3, -1, 0, 1, 3, 5};
inline constexpr std::array<std::string_view, 7> kHandicapItems = {
    "-5 points", "-3 points", "-1 points", "None", "1 points", "3 points", "5 points"};

// The list item of a value, -1 when the list has none for it; and back (the item's value, or
// nothing outside the list).
int GameToIndexOf(std::int32_t gameTo);
int HandicapIndexOf(std::int32_t handicap);
std::int32_t GameToOfIndex(int index);
// Items 0..2 give item * 2 - 5, item 3 none (0), items 4..6 item * 2 - 7.
std::int32_t HandicapOfIndex(int index);

struct RulesControls {
    int gameTo = -1;  // the selected item, -1 none
    int handicap = -1;
    bool partners = false;
    bool offleading = false;
    bool showPoints = false;
    bool showGamePoints = false;
    bool makeBidToWin = false;
    bool dealerSteal = false;
    bool smudgeAllowed = false;
    bool needFourForSmudge = false;
    bool smudgeWinGame = false;
    bool positiveScoreForSmudge = false;

    bool operator==(const RulesControls&) const = default;
};

// Sends a rules record to every player of the network game (the Rules message).
class RulesSender {
  public:
    virtual ~RulesSender() = default;
    virtual void SendRules(const GameRules& rules) = 0;
};

// What becomes of rules the player changed and accepted.
class RulesChangeTarget {
  public:
    virtual ~RulesChangeTarget() = default;
    virtual void AcceptRules(const GameRules& rules) = 0;
};

// The change taking effect at once: the rules become the player's own and the rules in force,
// the scores change form when partnership play was switched (so the score layout stays that of
// the rules), the display flags reach the score pad and the contract panel, and the rules go to
// the other players when there is a sender (a network game's; none in solo play).
class ImmediateRulesChange final : public RulesChangeTarget {
  public:
    struct Hooks {
        std::function<void(bool toPartnership)> convertScores;
        std::function<void()> showDisplayFlags;
        RulesSender* sender = nullptr;
    };
    explicit ImmediateRulesChange(Hooks hooks) : hooks_(std::move(hooks)) {}
    void AcceptRules(const GameRules& rules) override;

  private:
    Hooks hooks_;
};

class RulesModel {
  public:
    // Filled by whoever opens the dialog, before it is shown.
    GameRules WorkingCopy;
    RulesControls controls;

    // Fills the controls from the working copy. A value the lists lack leaves that list without
    // a selection. `maySetRules`: solo play or the host of a network game.
    void FormShow(bool maySetRules);
    // The smudge box was clicked.
    void smudgeAllowedClick(bool checked) { controls.smudgeAllowed = checked; }

    bool ControlsEnabled() const { return maySetRules_; }
    bool SmudgeOptionsEnabled() const { return maySetRules_ && controls.smudgeAllowed; }

    // "Ok": a joiner changes nothing; otherwise the controls are read into the working copy (a
    // list without a selection keeps the copy's value) and, when the rules differ from those in
    // force, handed to the target.
    void Button2Click(RulesChangeTarget& target);

  private:
    bool maySetRules_ = false;
};

}  // namespace pallow
