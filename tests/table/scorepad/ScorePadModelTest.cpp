// The score pad without its window: the history lines, the kept data, and the text and colour of
// every label in each phase.

#include <gtest/gtest.h>

#include <string>

#include "rules/GameState.h"
#include "table/scorepad/ScorePadModel.h"

namespace pallow {
namespace {

using Names = std::array<std::string, 5>;
// Indexed by seat, 1 to 4; entry 0 is a filler, because seat 0 stands for nobody. "Obrik" has
// exactly five letters and "Dranko" six, so of these names the five-character cut changes the last
// one alone, to "Drank".
const Names kSoloNames = {"", "You", "Obrik", "Velsa", "Dranko"};

// --- history ---------------------------------------------------------------------------------

TEST(ScorePadHistoryTest, LinesHaveTheirFixedFormats) {
    // These literals pin the padding down to the space, since the history is plain text whose
    // columns line up by character count alone.
    EXPECT_EQ(TeamScoreLine(7, -4), "      7          -4");
    // Four right-aligned columns of five characters make a line of 20.
    EXPECT_EQ(PlayerScoreLine(3, -2, 11, 0), "    3   -2   11    0");
    // The width of five is a minimum: "-32768" needs six characters and takes them, so it runs
    // straight into "32767" and the later columns move one place to the right.
    EXPECT_EQ(PlayerScoreLine(-32768, 32767, 0, 0), "-3276832767    0    0");  // no cut

    ScorePadModel pad;
    EXPECT_TRUE(pad.IsHistoryEmpty());
    pad.AddTeamScoreLine(7, -4);
    pad.AddHandSeparator();
    pad.AddPlayerScoreLine(3, -2, 11, 0);
    pad.AddGameSeparator();
    pad.AddModeChangeSeparator();
    // Five calls give six entries, because a game separator adds its line of equals signs and then
    // a line with one space.
    const std::deque<std::string> expected = {
        "      7          -4",
        std::string(25, '-'),
        "    3   -2   11    0",
        std::string(24, '='),
        " ",
        "- - - - - - - - - - - - - - - - - - - - - - - -",
    };
    EXPECT_EQ(pad.History(), expected);
    // 24 dashes with 23 spaces between them make 47 characters.
    EXPECT_EQ(pad.History().back().size(), 47u);
    pad.ClearHistory();
    EXPECT_TRUE(pad.IsHistoryEmpty());
}

// The trim looks at the size before the new line goes in, and acts when more than 1000 lines are
// already there. The return value is the number of lines dropped from the front, which a list
// mirroring the history needs in order to drop the same ones.
TEST(ScorePadHistoryTest, MoreThanAThousandLinesLoseTheOldestTwenty) {
    ScorePadModel pad;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(pad.AddHistoryLine(std::to_string(i)), 0u);
    // This call finds exactly 1000 lines, which is not yet too many, so the history can stand at
    // 1001.
    EXPECT_EQ(pad.AddHistoryLine("1000"), 0u);
    ASSERT_EQ(pad.History().size(), 1001u);

    // Finds 1001 lines, drops "0" to "19" and leaves 981; the new line makes 982, with "20" now in
    // front.
    EXPECT_EQ(pad.AddHistoryLine("1001"), 20u);
    ASSERT_EQ(pad.History().size(), 982u);
    EXPECT_EQ(pad.History().front(), "20");
    EXPECT_EQ(pad.History().back(), "1001");

    // A game separator's two lines each count: the first line finds 1001 and trims.
    ScorePadModel full;
    for (int i = 0; i < 1001; ++i) full.AddHistoryLine("x");
    // The line of equals signs trims 1001 to 981 and makes 982; the blank line then finds 982,
    // trims nothing and makes 983. The result is the sum for both lines.
    EXPECT_EQ(full.AddGameSeparator(), 20u);
    EXPECT_EQ(full.History().size(), 983u);
    EXPECT_EQ(full.History().back(), " ");
}

// --- kept data -------------------------------------------------------------------------------

TEST(ScorePadDataTest, StartsResetAndIgnoresSeatsAndTeamsOutOfRange) {
    ScorePadModel pad;
    EXPECT_TRUE(pad.GetShowPointsTaken());
    EXPECT_TRUE(pad.GetShowGamePointsTaken());
    // "No bid yet" has its own value, distinct from a pass, and a point nobody holds has winner
    // -1, because 0 is a valid team.
    EXPECT_EQ(pad.Bid(), kBidNotYet);
    EXPECT_EQ(pad.Bidder(), 0);
    EXPECT_EQ(pad.HighPoint().winner, -1);
    EXPECT_EQ(pad.SmudgePoint().winner, -1);

    pad.SetTeamScore(1, 9);
    pad.SetPlayerScore(4, -3);
    pad.SetGamePoints(1, 12);
    // From here on the indexes are out of range: seats run from 1 to 4 and teams from 0 to 1. The
    // value 50 appears nowhere in the expected array, so a stray write would show up.
    pad.SetPlayerScore(0, 50);
    pad.SetPlayerScore(5, 50);
    pad.SetTeamScore(2, 50);
    pad.SetTeamScore(-1, 50);
    pad.SetGamePoints(0, 50);
    pad.SetGamePoints(5, 50);
    // One array holds the scores and the game points: team 1 lands at index 1, seat 4's score at
    // index 4 and seat 1's game points at index 6.
    const std::array<std::int16_t, 10> expected = {0, 9, 0, 0, -3, 0, 12, 0, 0, 0};
    EXPECT_EQ(pad.Scores(), expected);

    // Values beyond the range stop at its ends. A plain cast would wrap instead: 100000 would
    // become -31072, a made bid turned into a negative count.
    pad.SetPointsOfBidder(100000, -100000);  // kept as 16-bit values
    EXPECT_EQ(pad.BidderPoints(), 32767);
    EXPECT_EQ(pad.BidderFinalPoints(), -32768);

    pad.SetHighBidder(2);
    pad.SetHighBid(4);
    pad.SetHighPoint(1, true);
    // The reset reaches further than the bid and the points: the scores set above (9, -3 and 12)
    // go back to zero too, so a caller that wants to keep them must set them again.
    pad.ResetHandData();
    EXPECT_EQ(pad.Scores(), (std::array<std::int16_t, 10>{}));
    EXPECT_EQ(pad.Bid(), kBidNotYet);
    EXPECT_EQ(pad.Bidder(), 0);
    EXPECT_EQ(pad.HighPoint().winner, -1);
    EXPECT_EQ(pad.HighPoint().flag, 0);
}

// --- scores ----------------------------------------------------------------------------------

TEST(ScorePadScoresTest, PartnersShowTheTeamsAndGreySeatsThreeAndFour) {
    ScorePadModel pad;
    pad.SetTeamScore(0, -3);
    pad.SetTeamScore(1, 8);
    // The names come in with the call and the scores from the model; the first argument, partners
    // or not, decides what the four score rows mean.
    const ScorePadView& v = pad.Refresh(true, kPhaseBidding, kSoloNames);
    EXPECT_EQ(v.Score1.text, " Us :");
    EXPECT_EQ(v.Score2.text, " Them :");
    // The colour follows the sign of the score: below zero is red, anything else black.
    EXPECT_EQ(v.ScoreUs.text, "-3");
    EXPECT_EQ(v.ScoreUs.colour, kPadRed);
    EXPECT_EQ(v.ScoreThem.text, "8");
    EXPECT_EQ(v.ScoreThem.colour, kPadBlack);
    // With partners, rows three and four keep their names but are disabled, and their values are
    // empty and black, so no seat score can be taken for a team's.
    EXPECT_EQ(v.Score3.text, "Velsa :");
    EXPECT_EQ(v.Score4.text, "Drank :");
    EXPECT_FALSE(v.Score3.enabled);
    EXPECT_FALSE(v.Score4.enabled);
    EXPECT_EQ(v.ScoreSeat3.text, "");
    EXPECT_EQ(v.ScoreSeat4.text, "");
    EXPECT_EQ(v.ScoreSeat3.colour, kPadBlack);
}

TEST(ScorePadScoresTest, IndividualPlayShowsFourNamedScores) {
    ScorePadModel pad;
    pad.SetTeamScore(0, 40);  // a team score is not a seat's
    // Entry 0 is a filler so that the index equals the seat number.
    const std::int16_t scores[] = {0, 5, -1, 0, -12};
    for (Seat seat = 1; seat <= 4; ++seat) pad.SetPlayerScore(seat, scores[seat]);
    // The refresh with partners disables rows three and four; the second refresh must enable them
    // again, which a test starting straight in individual play would not notice.
    pad.Refresh(true, kPhaseIdle, kSoloNames);  // then the rules change
    const ScorePadView& v = pad.Refresh(false, kPhaseIdle, kSoloNames);
    EXPECT_EQ(v.Score1.text, "You :");
    EXPECT_EQ(v.Score2.text, "Obrik :");
    EXPECT_EQ(v.Score3.text, "Velsa :");
    EXPECT_EQ(v.Score4.text, "Drank :");
    for (const PadLabel* name : {&v.Score1, &v.Score2, &v.Score3, &v.Score4})
        EXPECT_TRUE(name->enabled);
    // The two labels that show the team scores in partner play carry seats 1 and 2 here.
    EXPECT_EQ(v.ScoreUs.text, "5");
    EXPECT_EQ(v.ScoreThem.text, "-1");
    EXPECT_EQ(v.ScoreSeat3.text, "0");
    EXPECT_EQ(v.ScoreSeat4.text, "-12");
    EXPECT_EQ(v.ScoreUs.colour, kPadBlack);
    EXPECT_EQ(v.ScoreThem.colour, kPadRed);
    EXPECT_EQ(v.ScoreSeat3.colour, kPadBlack);  // zero is not below zero
    EXPECT_EQ(v.ScoreSeat4.colour, kPadRed);
}

// --- bid line --------------------------------------------------------------------------------

TEST(ScorePadBidTest, HiddenBeforeTheFirstBidAndPassShownAsWord) {
    ScorePadModel pad;
    // The reference stays bound to the model's own view, so the later refreshes need not be
    // assigned: v shows their result. Copying the view here would freeze it at this first state.
    const ScorePadView& v = pad.Refresh(true, kPhaseBidding, kSoloNames);
    EXPECT_FALSE(v.SandUs.visible);
    EXPECT_FALSE(v.SandbagsUs.visible);

    pad.SetHighBidder(2);
    // A pass counts as a bid for visibility: the line appears, with the word in place of a number.
    pad.SetHighBid(kBidPass);
    pad.Refresh(true, kPhaseBidding, kSoloNames);
    EXPECT_TRUE(v.SandUs.visible);
    EXPECT_TRUE(v.SandbagsUs.visible);
    EXPECT_EQ(v.SandUs.text, "Obrik :");
    EXPECT_EQ(v.SandbagsUs.text, " pass");

    // The bidder is still seat 2, so it is the bid value that decides whether the line shows.
    pad.SetHighBid(kBidNotYet);  // a new hand hides it again
    pad.Refresh(true, kPhaseDeal, kSoloNames);
    EXPECT_FALSE(v.SandbagsUs.visible);
}

// During play the text is the points, " /" and the bid. The colour takes two steps: points below
// the bid are red; once they reach it, the final points decide between black (still below the bid)
// and green. With a bid of 3, points and final points of 2 and 1 give red, 3 and 2 black, 3 and 3
// green.
TEST(ScorePadBidTest, DuringTrickPlayShowsPointsOverBidInItsColour) {
    struct Case {
        std::uint8_t phase;
        bool showPoints;
        int points, finalPoints;
        BidValue bid;
        const char* text;
        PadColour colour;
    };
    // The trump case has points 2 and the game-over case points 1, yet both show the bid alone in
    // black, so it is the phase that switches the points on, not their being nonzero. A smudge bid
    // is written as the number 5.
    const Case cases[] = {
        {kPhaseBidding, true, 0, 0, 3, "3", kPadBlack},  // before play: the bid alone
        {kPhaseTrump, true, 2, 2, 3, "3", kPadBlack},
        {kPhasePlay, true, 2, 1, 3, "2 /3", kPadRed},    // below the bid
        {kPhasePlay, true, 3, 2, 3, "3 /3", kPadBlack},  // reached, not yet sure
        {kPhasePlay, true, 3, 3, 3, "3 /3", kPadGreen},  // made
        {kPhasePlay, true, 4, 4, 3, "4 /3", kPadGreen},
        {kPhasePlay, true, 0, 0, kBidSmudge, "0 /5", kPadRed},
        {kPhasePlay, false, 1, 0, 3, "3", kPadBlack},  // points not shown
        {kPhaseGameOver, true, 1, 0, 3, "3", kPadBlack},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that no colour or text from the case before can carry
        // over.
        ScorePadModel pad;
        pad.SetHighBidder(4);
        pad.SetHighBid(c.bid);
        pad.SetPointsOfBidder(c.points, c.finalPoints);
        pad.SetShowPointsTaken(c.showPoints);
        const ScorePadView& v = pad.Refresh(false, c.phase, kSoloNames);
        EXPECT_EQ(v.SandUs.text, "Drank :");
        // The phase is a std::uint8_t, which a stream would print as a character; the cast makes
        // the failure message show its number.
        EXPECT_EQ(v.SandbagsUs.text, c.text) << int(c.phase) << " " << c.points;
        EXPECT_EQ(v.SandbagsUs.colour, c.colour) << int(c.phase) << " " << c.points;
    }
}

// --- points ----------------------------------------------------------------------------------

TEST(ScorePadPointsTest, PartnersNameTheTeamsGreenForTheBiddersSide) {
    ScorePadModel pad;
    // Seats 1 and 3 form team 0, seats 2 and 4 team 1. The points below name a team as winner, so
    // the bidder's seat must be turned into its team before the two are compared.
    pad.SetHighBidder(3);  // team 0 bid
    pad.SetHighBid(3);
    pad.SetHighPoint(0, false);
    pad.SetLowPoint(1, true);  // the flag passed does not colour the point
    // An undecided point shows two spaces and not an empty text.
    pad.SetJackPoint(-1, false);
    pad.SetGamePoint(0, true);
    // High and Game belong to team 0, the bidder's team, and turn green; Low belongs to team 1 and
    // stays black.
    const ScorePadView& v = pad.Refresh(true, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.High.text, " Us");
    EXPECT_EQ(v.High.colour, kPadGreen);
    EXPECT_EQ(v.Low.text, " Them");
    EXPECT_EQ(v.Low.colour, kPadBlack);
    EXPECT_EQ(v.Jack.text, "  ");
    EXPECT_EQ(v.Game.text, " Us");
    EXPECT_EQ(v.Game.colour, kPadGreen);
    for (const PadLabel* caption : {&v.THigh, &v.TLow, &v.TJack, &v.TGame})
        EXPECT_TRUE(caption->enabled);
    EXPECT_EQ(v.THigh.text, "High :");
    EXPECT_EQ(v.TGame.text, "Game:");

    // Nothing about the points changes here, only the bidder. The refresh works the colours out
    // anew from the two, so they swap.
    pad.SetHighBidder(2);  // now team 1 bid: Low is theirs
    pad.Refresh(true, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.Low.colour, kPadGreen);
    EXPECT_EQ(v.High.colour, kPadBlack);

    // Hiding the points blanks the decided ones as well and disables their captions; the winners
    // themselves stay in the model.
    pad.SetShowPointsTaken(false);
    pad.Refresh(true, kPhasePlay, kSoloNames);
    for (const PadLabel* point : {&v.High, &v.Low, &v.Jack, &v.Game}) {
        EXPECT_EQ(point->text, "  ");
    }
    for (const PadLabel* caption : {&v.THigh, &v.TLow, &v.TJack, &v.TGame})
        EXPECT_FALSE(caption->enabled);
}

TEST(ScorePadPointsTest, IndividualPlayNamesTheSeatWithoutColon) {
    ScorePadModel pad;
    pad.SetHighBidder(4);
    pad.SetHighBid(2);
    // In individual play the winner is a seat number, where with partners it was a team index; the
    // same setters take both, so the meaning depends on the rules in force at the refresh.
    pad.SetHighPoint(4, false);
    pad.SetLowPoint(2, false);
    pad.SetJackPoint(3, false);
    pad.SetGamePoint(9, false);  // no such seat: undecided
    const ScorePadView& v = pad.Refresh(false, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.High.text, "Drank");
    EXPECT_EQ(v.High.colour, kPadGreen);
    EXPECT_EQ(v.Low.text, "Obrik");
    EXPECT_EQ(v.Low.colour, kPadBlack);
    EXPECT_EQ(v.Jack.text, "Velsa");  // seat 3 is no partner of seat 4 here
    EXPECT_EQ(v.Jack.colour, kPadBlack);
    EXPECT_EQ(v.Game.text, "  ");

    // High is still held by seat 4, but with bidder 0 there is no seat to match, so the green
    // goes.
    pad.SetHighBidder(0);  // no bidder: nobody's side
    pad.Refresh(false, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.High.colour, kPadBlack);
}

TEST(ScorePadPointsTest, GamePointsDuringTrickPlayOnly) {
    ScorePadModel pad;
    const std::int16_t points[] = {0, 10, 4, 2, 7};
    // Points are kept by seat, and the team totals come from adding partners: seats 1 and 3 give
    // 10 + 2 = 12, seats 2 and 4 give 4 + 7 = 11.
    for (Seat seat = 1; seat <= 4; ++seat) pad.SetGamePoints(seat, points[seat]);
    const ScorePadView& v = pad.Refresh(true, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.TrickYou.text, "10");
    EXPECT_EQ(v.TrickObrik.text, "4");
    EXPECT_EQ(v.TrickVelsa.text, "2");
    EXPECT_EQ(v.TrickDranko.text, "7");
    EXPECT_EQ(v.TrickTeamUs.text, "12");
    EXPECT_EQ(v.TrickTeamThem.text, "11");
    EXPECT_EQ(v.You.text, "You :");
    EXPECT_EQ(v.Dranko.text, "Drank :");
    EXPECT_EQ(v.TUs.text, "Team :");
    for (const PadLabel* name : {&v.You, &v.Obrik, &v.Velsa, &v.Dranko, &v.TUs, &v.TThem})
        EXPECT_TRUE(name->enabled);

    // Without partners the team totals are left as they were.
    pad.SetGamePoints(1, 0);
    pad.Refresh(false, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.TrickYou.text, "0");
    // Seat 1 now has 0, so a new sum would be 2; the 12 is the text of the earlier refresh.
    EXPECT_EQ(v.TrickTeamUs.text, "12");

    // Outside trick play all six values are blanked, the team totals too, even though individual
    // play did not update them above.
    pad.Refresh(false, kPhaseDeal, kSoloNames);
    for (const PadLabel* value : {&v.TrickYou, &v.TrickObrik, &v.TrickVelsa, &v.TrickDranko,
                                  &v.TrickTeamUs, &v.TrickTeamThem})
        EXPECT_EQ(value->text, "");

    // Switching the display off also disables the names, in the very phase that showed the values
    // before.
    pad.SetShowGamePointsTaken(false);
    pad.Refresh(true, kPhasePlay, kSoloNames);
    EXPECT_EQ(v.TrickYou.text, "");
    EXPECT_EQ(v.TrickTeamUs.text, "");
    for (const PadLabel* name : {&v.You, &v.Obrik, &v.Velsa, &v.Dranko, &v.TUs, &v.TThem})
        EXPECT_FALSE(name->enabled);
}

// --- names -----------------------------------------------------------------------------------

TEST(ScorePadNamesTest, CutToFiveCharactersNeverInsideOne) {
    struct Case {
        std::string name, shown;
    };
    // The cut counts characters, not bytes: the five shown in the first accented case take seven
    // bytes. Text that is not valid UTF-8 is read as Windows-1252 as a whole, so the three
    // surrogate bytes become three characters and leave room for both z's. "Mar\xed" and "a" are
    // separate literals because the hex escape would otherwise swallow the a.
    const Case cases[] = {
        {"Dranko", "Drank"},
        {"Bo", "Bo"},
        {"", ""},
        {"Zo\u00eb \u00c5ngstr\u00f6m", "Zo\u00eb \u00c5"},  // two-byte letters
        {"\u65e5\u672c\u8a9e\u306e\u540d\u524d", "\u65e5\u672c\u8a9e\u306e\u540d"},
        {"\U0001F0A1\U0001F0A2\U0001F0A3\U0001F0A4\U0001F0A5\U0001F0A6",
         "\U0001F0A1\U0001F0A2\U0001F0A3\U0001F0A4\U0001F0A5"},  // four bytes each
        {"<b>Bob</b>", "<b>Bo"},                                 // markup stays text
        {"Jos\xe9 Mar\xed"
         "a",
         "Jos\u00e9 "},  // network text, Windows-1252
        {"\x80uro!!", "\u20acuro!"},
        {"\x81x", "\ufffdx"},                        // undefined in the code page
        {"A\nB\tC", "A B C"},                        // stays on one line
        {"\xed\xa0\x80zz", "\u00ed\u00a0\u20aczz"},  // a surrogate is not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(CutName(c.name), c.shown) << c.name;

    // The ending " :" is added after the cut and does not count towards the five characters.
    EXPECT_EQ(SeatNameLabel("Dranko", true), "Drank :");
    EXPECT_EQ(SeatNameLabel("Dranko", false), "Drank");
}

TEST(ScorePadNamesTest, ReceivedNamesReachEveryLabelCut) {
    ScorePadModel pad;
    // The last name starts with the single byte C9 followed by an r, which is not valid UTF-8, so
    // it must come out as a Windows-1252 letter. The second holds markup that must reach the
    // labels as ordinary characters.
    const Names names = {"", "Ma\u00ebl-\u00c9lise", "<i>x</i>", "Chlo\u00e9", "\xc9ric"};
    pad.SetHighBidder(2);
    pad.SetHighBid(4);
    pad.SetHighPoint(1, false);
    const ScorePadView& v = pad.Refresh(false, kPhasePlay, names);
    EXPECT_EQ(v.Score1.text, "Ma\u00ebl- :");
    EXPECT_EQ(v.Score2.text, "<i>x< :");
    EXPECT_EQ(v.Score3.text, "Chlo\u00e9 :");
    EXPECT_EQ(v.Score4.text, "\u00c9ric :");
    EXPECT_EQ(v.SandUs.text, "<i>x< :");
    EXPECT_EQ(v.High.text, "Ma\u00ebl-");
    EXPECT_EQ(v.Obrik.text, "<i>x< :");
}

}  // namespace
}  // namespace pallow
