#pragma once
// What the score pad shows, without a window: the values the hand engine stores into the pad, the
// text and colour of every label computed from them, and the scrolling history of scores. The
// window (table/statistics.h) only copies this onto its labels and its list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "rules/Cards.h"

namespace pallow {

// Colours as the window library's colour values: 0x00BBGGRR.
using PadColour = std::uint32_t;
constexpr PadColour kPadBlack = 0x00000000;
constexpr PadColour kPadRed = 0x000000FF;    // below the bid, negative scores
constexpr PadColour kPadGreen = 0x00008000;  // bid made, point held by the bidder's side
constexpr PadColour kPadBlue = 0x00FF0000;   // headings

constexpr std::uint8_t PadRed(PadColour c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t PadGreen(PadColour c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t PadBlue(PadColour c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

// The fixed captions.
inline constexpr std::string_view kPadHeadingScore = "SCORE";
inline constexpr std::string_view kPadHeadingBid = "BID";
inline constexpr std::string_view kPadHeadingPoints = "POINTS";
inline constexpr std::string_view kPadHeadingTricks = "TRICKS/BIDS";
inline constexpr std::string_view kPadUs = " Us :";
inline constexpr std::string_view kPadThem = " Them :";
inline constexpr std::string_view kPadHigh = "High :";
inline constexpr std::string_view kPadLow = "Low :";
inline constexpr std::string_view kPadJack = "Jack :";
inline constexpr std::string_view kPadGame = "Game:";
inline constexpr std::string_view kPadTeam = "Team :";

// History lines.
inline constexpr std::string_view kHandSeparatorLine = "-------------------------";
inline constexpr std::string_view kGameSeparatorLine = "========================";
inline constexpr std::string_view kGameSeparatorBlankLine = " ";
inline constexpr std::string_view kModeChangeSeparatorLine =
    "- - - - - - - - - - - - - - - - - - - - - - - -";
// A history holding more than this many lines loses its oldest kHistoryTrimLines first.
constexpr std::size_t kHistoryMaxLines = 1000;
constexpr std::size_t kHistoryTrimLines = 20;

// Characters of a seat's name the pad shows.
constexpr std::size_t kPadNameCharacters = 5;

// "%7d%12d" and "%5d%5d%5d%5d".
std::string TeamScoreLine(std::int16_t us, std::int16_t them);
std::string PlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                            std::int16_t seat4);

// The first `characters` characters of a name, as UTF-8. A name that is well-formed UTF-8 is cut
// by code points; any other name is read as Windows-1252 (the program's network text), one
// character a byte. Control characters become blanks, so a name stays on its line.
std::string CutName(std::string_view name, std::size_t characters = kPadNameCharacters);
// A seat's name on the pad: the name cut to five characters, then " :" for a name label.
std::string SeatNameLabel(std::string_view name, bool nameLabel);

// One label as shown. Texts are plain text, never markup.
struct PadLabel {
    std::string text;
    PadColour colour = kPadBlack;
    bool enabled = true;
    bool visible = true;
};

// Every label that RefreshScorePad rewrites, by its component name. A label a refresh does not
// touch keeps what it showed.
struct ScorePadView {
    PadLabel Score1, ScoreUs, Score2, ScoreThem;
    PadLabel Score3, ScoreSeat3, Score4, ScoreSeat4;  // seats 3 and 4: names and scores
    PadLabel SandUs, SandbagsUs;                      // the high bidder and the bid line
    PadLabel THigh, High, TLow, Low, TJack, Jack, TGame, Game;
    PadLabel You, TrickYou, Velsa, TrickVelsa, TUs, TrickTeamUs;
    PadLabel Obrik, TrickObrik, Dranko, TrickDranko, TThem, TrickTeamThem;
};

// Who holds a point so far: with partners the team 0 or 1, else the seat; -1 undecided. The flag
// is kept as the caller gives it (the engine passes whether the holder is final); the colour of
// the point comes from the kept bidder instead, see Refresh.
struct PadPoint {
    std::int16_t winner = -1;
    std::uint8_t flag = 0;
};

class ScorePadModel {
  public:
    // Both show flags set, the hand data reset, an empty history.
    ScorePadModel();

    // Kept data. Seats outside 1..4 and teams other than 0 and 1 are ignored.
    void SetPlayerScore(Seat seat, std::int16_t score);
    void SetTeamScore(int team, std::int16_t score);
    void SetGamePoints(Seat seat, std::int16_t points);
    void SetHighBidder(Seat seat);
    void SetHighBid(BidValue bid);
    void SetPointsOfBidder(int points, int finalPoints);
    void SetHighPoint(int winner, bool flag);
    void SetLowPoint(int winner, bool flag);
    void SetJackPoint(int winner, bool flag);
    void SetGamePoint(int winner, bool flag);
    void SetSmudgePoint(int winner, bool flag);  // kept, never shown
    void SetShowPointsTaken(bool show);
    void SetShowGamePointsTaken(bool show);
    bool GetShowPointsTaken() const { return showPointsTaken_ != 0; }
    bool GetShowGamePointsTaken() const { return showGamePointsTaken_ != 0; }
    // Scores and game points 0, no bidder, no bid, no points of the bidder, every point undecided.
    void ResetHandData();

    // [0..4] the scores (partners: [0] seats 1 and 3, [1] seats 2 and 4; else [1..4] by seat),
    // [6..9] the game points of seats 1..4.
    const std::array<std::int16_t, 10>& Scores() const { return scores_; }
    Seat Bidder() const { return bidder_; }
    BidValue Bid() const { return bid_; }
    std::int16_t BidderPoints() const { return bidderPoints_; }
    std::int16_t BidderFinalPoints() const { return bidderFinalPoints_; }
    const PadPoint& HighPoint() const { return high_; }
    const PadPoint& LowPoint() const { return low_; }
    const PadPoint& JackPoint() const { return jack_; }
    const PadPoint& GamePoint() const { return game_; }
    const PadPoint& SmudgePoint() const { return smudge_; }

    // Rewrites every label from the kept data. `phase` is the game phase (trick play shows the
    // points); `seatNames[1..4]` are the seats' display names as the puppet seats give them.
    const ScorePadView& Refresh(bool partners, std::uint8_t phase,
                                const std::array<std::string, 5>& seatNames);
    const ScorePadView& View() const { return view_; }

    // History. Each adding call returns how many of the oldest lines it removed first.
    std::size_t AddHistoryLine(std::string_view text);
    std::size_t AddTeamScoreLine(std::int16_t us, std::int16_t them);
    std::size_t AddPlayerScoreLine(std::int16_t seat1, std::int16_t seat2, std::int16_t seat3,
                                   std::int16_t seat4);
    std::size_t AddHandSeparator();
    std::size_t AddGameSeparator();
    std::size_t AddModeChangeSeparator();
    void ClearHistory() { history_.clear(); }
    bool IsHistoryEmpty() const { return history_.empty(); }
    const std::deque<std::string>& History() const { return history_; }

  private:
    PadLabel PointLabel(const PadPoint& point, bool partners,
                        const std::array<std::string, 5>& seatNames) const;
    bool HeldByBidderSide(int winner, bool partners) const;

    std::array<std::int16_t, 10> scores_{};
    Seat bidder_ = 0;
    BidValue bid_ = kBidNotYet;
    std::int16_t bidderPoints_ = 0;
    std::int16_t bidderFinalPoints_ = 0;
    PadPoint high_, low_, jack_, game_, smudge_;
    std::uint8_t showPointsTaken_ = 1;
    std::uint8_t showGamePointsTaken_ = 1;

    ScorePadView view_;
    std::deque<std::string> history_;
};

}  // namespace pallow
