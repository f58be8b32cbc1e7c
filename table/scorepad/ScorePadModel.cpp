/*
 * Turns the values stored for the current hand into the text and colour of the pad's labels, and
 * keeps the running list of score lines. The setters just store; the labels change when Refresh
 * recomputes them and hands back the one view the model keeps. Team and seat scores share the
 * first slots of one array, so they must be stored for the same partners mode that is later passed
 * to Refresh. History takes a separate path: each adding call ends in AddHistoryLine, which drops
 * old lines before appending and reports how many, so that a displayed list can drop the same
 * rows.
 */
#include "table/scorepad/ScorePadModel.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "common/TextCodec.h"
#include "rules/GameState.h"

namespace pallow {

namespace {

// True for the C0 and C1 control characters, delete, and the Unicode line and paragraph separators
// U+2028 and U+2029.
bool BreaksTheLine(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// Saturates instead of wrapping: 40000 is kept as 32767, where a plain cast would turn it into a
// negative number.
std::int16_t ClampToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::string Decimal(int value) { return std::to_string(value); }

// Zero counts as not negative, so it is black.
PadColour ScoreColour(std::int16_t score) { return score < 0 ? kPadRed : kPadBlack; }

// Clamping keeps an out-of-range winner out of range; a plain cast would turn 65537 into the valid
// seat 1.
PadPoint MakePoint(int winner, bool flag) {
    return PadPoint{ClampToInt16(winner), static_cast<std::uint8_t>(flag ? 1 : 0)};
}

}  // namespace

// The widths pad each number on the left, so the columns line up only in a fixed-width font. The
// result is always 19 characters, well inside the buffer.
std::string TeamScoreLine(std::int16_t us, std::int16_t them) {
    char line[32];
    std::snprintf(line, sizeof line, "%7d%12d", static_cast<int>(us), static_cast<int>(them));
    return line;
}

std::string PlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                            std::int16_t seat4) {
    // The longest 16-bit value, -32768, takes 6 characters and overflows its column of 5, so four
    // of them need 24 plus the terminator.
    char line[32];
    std::snprintf(line, sizeof line, "%5d%5d%5d%5d", static_cast<int>(seat1),
                  static_cast<int>(seat2), static_cast<int>(seat3), static_cast<int>(seat4));
    return line;
}

std::string CutName(std::string_view name, std::size_t characters) {
    std::u32string codePoints;
    if (auto decoded = DecodeUtf8(name)) {
        codePoints = std::move(*decoded);
    } else {
        for (const char byte : name)
            codePoints.push_back(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    }
    // The cut counts code points, not bytes, so a multi-byte character is never split.
    if (codePoints.size() > characters) codePoints.resize(characters);
    std::string out;
    // Each control character is replaced one for one after the cut, so it still uses up one of the
    // allowed characters.
    for (const char32_t c : codePoints) AppendUtf8(out, BreaksTheLine(c) ? U' ' : c);
    return out;
}

std::string SeatNameLabel(std::string_view name, bool nameLabel) {
    // The suffix comes after the cut and is never cut itself; an empty name gives just " :".
    std::string text = CutName(name);
    if (nameLabel) text += " :";
    return text;
}

// These captions are set once here because Refresh changes only their enabled state, never their
// text.
ScorePadModel::ScorePadModel() {
    view_.THigh.text = kPadHigh;
    view_.TLow.text = kPadLow;
    view_.TJack.text = kPadJack;
    view_.TGame.text = kPadGame;
    view_.TUs.text = kPadTeam;
    view_.TThem.text = kPadTeam;
    ResetHandData();
}

void ScorePadModel::SetPlayerScore(Seat seat, std::int16_t score) {
    if (IsValidSeat(seat)) scores_[seat] = score;
}

void ScorePadModel::SetTeamScore(int team, std::int16_t score) {
    // Team 1 and seat 1 both use slot 1, so in each mode the last of the two setters to run
    // decides what is shown there.
    if (team == 0 || team == 1) scores_[static_cast<std::size_t>(team)] = score;
}

void ScorePadModel::SetGamePoints(Seat seat, std::int16_t points) {
    // Seat 1 goes to slot 6 and seat 4 to slot 9, apart from the scores in slots 0 to 4.
    if (IsValidSeat(seat)) scores_[static_cast<std::size_t>(seat) + 5] = points;
}

// Stored without a range check; the code that reads the bidder tests it with IsValidSeat, and 0
// stands for no bidder.
void ScorePadModel::SetHighBidder(Seat seat) { bidder_ = seat; }
void ScorePadModel::SetHighBid(BidValue bid) { bid_ = bid; }

void ScorePadModel::SetPointsOfBidder(int points, int finalPoints) {
    bidderPoints_ = ClampToInt16(points);
    bidderFinalPoints_ = ClampToInt16(finalPoints);
}

void ScorePadModel::SetHighPoint(int winner, bool flag) { high_ = MakePoint(winner, flag); }
void ScorePadModel::SetLowPoint(int winner, bool flag) { low_ = MakePoint(winner, flag); }
void ScorePadModel::SetJackPoint(int winner, bool flag) { jack_ = MakePoint(winner, flag); }
void ScorePadModel::SetGamePoint(int winner, bool flag) { game_ = MakePoint(winner, flag); }
void ScorePadModel::SetSmudgePoint(int winner, bool flag) { smudge_ = MakePoint(winner, flag); }

void ScorePadModel::SetShowPointsTaken(bool show) { showPointsTaken_ = show ? 1 : 0; }
void ScorePadModel::SetShowGamePointsTaken(bool show) { showGamePointsTaken_ = show ? 1 : 0; }

// Leaves the show flags, the history and the computed labels alone, so the old hand stays in the
// view until the next Refresh.
void ScorePadModel::ResetHandData() {
    for (std::size_t i = 0; i <= 4; ++i) scores_[i] = 0;
    for (std::size_t i = 6; i <= 9; ++i) scores_[i] = 0;
    bidder_ = 0;
    bid_ = kBidNotYet;
    bidderPoints_ = 0;
    bidderFinalPoints_ = 0;
    high_ = low_ = jack_ = game_ = smudge_ = PadPoint{};
}

// The meaning of winner depends on the mode: 1 is a team with partners and a seat without. With no
// valid bidder no side matches, so no point turns green.
bool ScorePadModel::HeldByBidderSide(int winner, bool partners) const {
    if (!IsValidSeat(bidder_)) return false;
    return partners ? winner == TeamOfSeat(bidder_) : winner == bidder_;
}

PadLabel ScorePadModel::PointLabel(const PadPoint& point, bool partners,
                                   const std::array<std::string, 5>& seatNames) const {
    PadLabel label;
    // A winner that does not fit the mode counts as undecided: 3 is a seat without partners, but
    // no team with them.
    const bool known =
        partners ? (point.winner == 0 || point.winner == 1) : IsValidSeat(point.winner);
    if (!showPointsTaken_ || !known) {
        label.text = "  ";
        return label;
    }
    // The stored flag plays no part here; only the holder and the bidder decide the colour.
    label.colour = HeldByBidderSide(point.winner, partners) ? kPadGreen : kPadBlack;
    if (partners) {
        label.text = point.winner == 0 ? " Us" : " Them";
    } else {
        label.text = SeatNameLabel(seatNames[static_cast<std::size_t>(point.winner)], false);
    }
    return label;
}

// The returned reference is to the model's own view, which the next call overwrites; copy it to
// compare two states.
const ScorePadView& ScorePadModel::Refresh(bool partners, std::uint8_t phase,
                                           const std::array<std::string, 5>& seatNames) {
    const bool inPlay = phase == kPhasePlay;
    auto name = [&](int seat) {
        return SeatNameLabel(seatNames[static_cast<std::size_t>(seat)], true);
    };
    auto score = [&](PadLabel& label, std::int16_t value) {
        label.text = Decimal(value);
        label.colour = ScoreColour(value);
    };

    // Scores.
    ScorePadView& v = view_;
    if (partners) {
        v.Score1.text = kPadUs;
        v.Score2.text = kPadThem;
        v.Score1.enabled = v.Score2.enabled = true;
        score(v.ScoreUs, scores_[0]);
        score(v.ScoreThem, scores_[1]);
        v.Score3.text = name(3);
        v.Score4.text = name(4);
        // With partners, the names of seats 3 and 4 stay readable but greyed, and their score
        // labels are emptied, since the team scores cover all four seats.
        v.Score3.enabled = v.Score4.enabled = false;
        v.ScoreSeat3 = PadLabel{};  // empty, in black
        v.ScoreSeat4 = PadLabel{};
    } else {
        v.Score1.text = name(1);
        v.Score2.text = name(2);
        v.Score3.text = name(3);
        v.Score4.text = name(4);
        v.Score1.enabled = v.Score2.enabled = v.Score3.enabled = v.Score4.enabled = true;
        score(v.ScoreUs, scores_[1]);
        score(v.ScoreThem, scores_[2]);
        score(v.ScoreSeat3, scores_[3]);
        score(v.ScoreSeat4, scores_[4]);
    }

    // The bid line.
    const bool showPoints = showPointsTaken_ != 0;
    if (bid_ == kBidNotYet) {
        // Only visibility changes here; the hidden labels keep their old text until a bid is
        // stored.
        v.SandUs.visible = v.SandbagsUs.visible = false;
    } else {
        v.SandUs.visible = v.SandbagsUs.visible = true;
        v.SandUs.text = IsValidSeat(bidder_) ? name(bidder_) : std::string(" :");
        if (bid_ == kBidPass) {
            v.SandbagsUs.text = " pass";
        } else if (inPlay && showPoints) {
            // With 3 points against a bid of 4 this reads "3 /4".
            v.SandbagsUs.text = Decimal(bidderPoints_) + " /" + Decimal(bid_);
        } else {
            v.SandbagsUs.text = Decimal(bid_);
        }
        PadColour colour = kPadBlack;
        if (inPlay && showPoints) {
            // Red is tested first, so points below the bid win over any final count. For a bid of
            // 4: 3 points are red, 4 points with 3 final stay black, and 4 points with 4 final are
            // green.
            if (bidderPoints_ < bid_) {
                colour = kPadRed;
            } else if (bidderFinalPoints_ >= bid_) {
                colour = kPadGreen;
            }
        }
        v.SandbagsUs.colour = colour;
    }

    // Points.
    v.THigh.enabled = v.TLow.enabled = v.TJack.enabled = v.TGame.enabled = showPoints;
    v.High = PointLabel(high_, partners, seatNames);
    v.Low = PointLabel(low_, partners, seatNames);
    v.Jack = PointLabel(jack_, partners, seatNames);
    v.Game = PointLabel(game_, partners, seatNames);

    // Game points taken.
    const bool showGamePoints = showGamePointsTaken_ != 0;
    v.You.text = name(1);
    v.Obrik.text = name(2);
    v.Velsa.text = name(3);
    v.Dranko.text = name(4);
    for (PadLabel* label : {&v.You, &v.Obrik, &v.Velsa, &v.Dranko, &v.TUs, &v.TThem})
        label->enabled = showGamePoints;
    // Ordered by seat, with an empty element 0 so that the seat number is the index.
    PadLabel* const points[] = {nullptr, &v.TrickYou, &v.TrickObrik, &v.TrickVelsa, &v.TrickDranko};
    if (inPlay && showGamePoints) {
        for (std::size_t seat = 1; seat <= 4; ++seat)
            points[seat]->text = Decimal(scores_[seat + 5]);
        if (partners) {
            // Slots 6 and 8 are seats 1 and 3, slots 7 and 9 seats 2 and 4. The sums are computed
            // as int, so two large 16-bit values cannot wrap.
            v.TrickTeamUs.text = Decimal(scores_[6] + scores_[8]);
            v.TrickTeamThem.text = Decimal(scores_[7] + scores_[9]);
        }
    } else {
        for (std::size_t seat = 1; seat <= 4; ++seat) points[seat]->text.clear();
        v.TrickTeamUs.text.clear();
        v.TrickTeamThem.text.clear();
    }
    return view_;
}

std::size_t ScorePadModel::AddHistoryLine(std::string_view text) {
    std::size_t removed = 0;
    // The test runs before the append, so the history can reach 1001 lines; the next call then
    // removes 20 and appends one, leaving 982. Trimming in blocks means most calls remove nothing.
    if (history_.size() > kHistoryMaxLines) {
        removed = std::min(kHistoryTrimLines, history_.size());
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(removed));
    }
    history_.emplace_back(text);
    return removed;
}

std::size_t ScorePadModel::AddTeamScoreLine(std::int16_t us, std::int16_t them) {
    return AddHistoryLine(TeamScoreLine(us, them));
}

std::size_t ScorePadModel::AddPlayerScoreLine(std::int16_t seat1, std::int16_t seat2,
                                              std::int16_t seat3, std::int16_t seat4) {
    return AddHistoryLine(PlayerScoreLine(seat1, seat2, seat3, seat4));
}

std::size_t ScorePadModel::AddHandSeparator() { return AddHistoryLine(kHandSeparatorLine); }

std::size_t ScorePadModel::AddGameSeparator() {
    // Either of the two appends may trim, so both counts are added. With 1000 lines stored, the
    // first removes none and the second 20.
    const std::size_t removed = AddHistoryLine(kGameSeparatorLine);
    return removed + AddHistoryLine(kGameSeparatorBlankLine);
}

std::size_t ScorePadModel::AddModeChangeSeparator() {
    return AddHistoryLine(kModeChangeSeparatorLine);
}

}  // namespace pallow
