// Scoring a hand, the result message of a solo hand, the game end with the solo record or the
// rating, the score pad's lines and hand row, and the conversion of the scores between
// partnership and individual play.

#include <algorithm>

#include "engine/HandEngine.h"
#include "engine/NetworkHandSteps.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"

namespace pallow {

namespace {

// ResultPause counts these ticks on timer 0 before it clears the opponents' expressions; the pause
// itself lasts until a press.
constexpr std::uint32_t kExpressionResetTicks = 240;
// A stored rating of 0 marks a player without a rating. UpdateRating counts such an opponent at
// this value, so the zero does not pull the average down.
constexpr std::int32_t kUnratedOpponent = 1600;
// RatingAfterGame never returns less than this, so a rated player cannot fall to 0, which would
// read as unrated.
constexpr std::int32_t kLowestRating = 100;

// Seat 1 is the local player and seat 3 the partner, who counts as local only in partnership play.
bool IsLocalSide(Seat seat, bool partners) { return seat == 1 || (partners && seat == 3); }

// Snapshot of gScores in the type that the scoring and panel calls take. With partners, slots 0
// and 1 hold the teams; individually, slots 1 to 4 hold the seats, so slot 1 changes meaning with
// the mode.
ScoreArray CurrentScores() {
    ScoreArray scores{};
    for (int i = 0; i < 5; ++i) scores[static_cast<std::size_t>(i)] = gScores[i];
    return scores;
}

}  // namespace

// Expects totals that already include handScores, which is why ScoreHand adds the hand first.
// Later rules overwrite earlier ones: the plain target comes first, then makeBidToWin, and a
// successful smudge has the last word. The winner seat is set for individual play only, and both
// won and winner count only when over is true.
GameEndDecision DecideGameEnd(const ScoreArray& totals, const ScoreArray& handScores, Seat declarer,
                              BidValue declarerBid) {
    GameEndDecision decision;
    const int gameTo = gRules.gameTo;
    if (gRules.partners) {
        const bool weDeclared = declarer == 1 || declarer == 3;
        const int us = totals[0];
        const int them = totals[1];
        if (gRules.makeBidToWin) {
            // Reaching the target is not enough here: the side must also have declared this hand
            // and scored in it. With gameTo 11, totals of 12 to 11 and a hand the other team
            // declared for 2 points, the first half fails, the second holds, and the game ends as
            // a loss for us.
            decision.over = (us >= gameTo && weDeclared && handScores[0] > 0) ||
                            (them >= gameTo && !weDeclared && handScores[1] > 0);
            decision.won = weDeclared;
        } else {
            // A tie at or above the target plays on: with gameTo 11, 11 to 11 continues, while 12
            // to 11 ends the game for the higher side.
            decision.over = !((us < gameTo && them < gameTo) || us == them);
            decision.won = us > them;
        }
        // A smudge that scored ends the game whatever the totals are, so this must come after the
        // target rules to override them.
        if (gRules.smudgeWinGame && declarerBid == kBidSmudge) {
            if (weDeclared && handScores[0] > 0) {
                decision.over = true;
                decision.won = true;
            } else if (!weDeclared && handScores[1] > 0) {
                decision.over = true;
                decision.won = false;
            }
        }
        return decision;
    }

    // Starting one below the target lets the first seat that reaches gameTo pass the strict
    // comparison. With gameTo 11 and totals 11, 12, 12, 9, seat 1 leads, seat 2 passes it, seat 3
    // ties and turns over off, and seat 4 changes nothing, so play goes on.
    int best = gameTo - 1;
    for (Seat seat = 1; seat <= 4; ++seat) {
        if (totals[seat] > best) {
            decision.over = true;
            decision.winner = seat;
            best = totals[seat];
        } else if (totals[seat] == best) {
            decision.over = false;  // a tie at the top goes on until a later seat passes both
        }
    }
    // After a tie winner still names the earlier of the tied seats, so over has to be tested along
    // with it.
    decision.won = decision.over && decision.winner == 1;
    // The rules below index the arrays by declarer, so without a valid one the plain result
    // stands.
    if (!IsValidSeat(declarer)) return decision;
    if (gRules.makeBidToWin) {
        // Replaces the result of the loop: only the declarer can win under this rule, even when
        // another seat has more. With gameTo 11, a declarer at 11 who scored this hand beats a
        // seat standing at 14.
        decision.over = totals[declarer] >= gameTo && handScores[declarer] >= 1;
        decision.winner = decision.over ? declarer : Seat{0};
        decision.won = decision.over && declarer == 1;
    }
    if (gRules.smudgeWinGame && declarerBid == kBidSmudge && handScores[declarer] > 0) {
        decision.over = true;
        decision.winner = declarer;
        decision.won = declarer == 1;
    }
    return decision;
}

std::int32_t RatingAfterGame(std::int32_t rating, std::int32_t opponentAverage, bool won) {
    // f = (average - rating) / 400 limited to -1..1; the change is (f + 1) * 16 or (f - 1) * 16,
    // truncated. Worked in integers, (difference + 400) / 25, so no rounding of 0.0025 can drop a
    // point at the exact multiples.
    const std::int64_t difference =
        std::clamp<std::int64_t>(std::int64_t{opponentAverage} - rating, -400, 400);
    // For a rating of 1600 against an average of 1700 the difference is 100: a win gives 500 / 25
    // = 20 and a loss gives -300 / 25 = -12.
    std::int64_t change = 0;
    if (won) {
        // At a difference of -400 the quotient is 0, so the limit still grants one point for a
        // win. The gain therefore lies between 1 and 32.
        change = std::max<std::int64_t>((difference + 400) / 25, 1);
    } else {
        // The mirror case: at a difference of +400 a loss would cost nothing without the limit, so
        // at least one point is taken.
        change = std::min<std::int64_t>((difference - 400) / 25, -1);
    }
    // The sum is made in 64 bits so that a rating near the top of the range cannot overflow before
    // both limits are applied.
    const std::int64_t result =
        std::max<std::int64_t>(std::int64_t{rating} + change, kLowestRating);
    return static_cast<std::int32_t>(std::min<std::int64_t>(result, INT32_MAX));
}

// Runs once per hand, when StepTrickPlay sees the sixth trick recorded. It keeps the totals from
// before the hand in OldScores, adds the hand to gScores, decides whether the game is over and
// chooses the next step. OldScores and HandScores must survive until the score tally and EndHand
// have read them.
void HandEngine::ScoreHand() {
    const bool partners = gRules.partners != 0;
    TfrmStatistics& pad = FormOf(frmStatistics);
    OldScores = {};
    HandScores = {};
    // Each point is asked once; every side's score is read from the same answers.
    const bool declarerValid = IsValidSeat(gDeclarer);
    if (partners) {
        // Teams are numbered 0 and 1 in these answers, while SeatPointHolders below uses seats 1
        // to 4. The index passed to HandScoreFrom must match the kind that was asked for.
        const PointHolders points = TeamPointHolders();
        for (int team = 0; team < 2; ++team) {
            OldScores[static_cast<std::size_t>(team)] = gScores[team];
            const bool declaring = declarerValid && TeamOfSeat(gDeclarer) == team;
            HandScores[static_cast<std::size_t>(team)] =
                static_cast<std::int16_t>(HandScoreFrom(points, team, declaring));
        }
        for (int team = 0; team < 2; ++team) {
            gScores[team] = static_cast<std::int16_t>(gScores[team] +
                                                      HandScores[static_cast<std::size_t>(team)]);
            pad.SetTeamScore(team, gScores[team]);
        }
    } else {
        const PointHolders points = SeatPointHolders();
        for (Seat seat = 1; seat <= 4; ++seat) {
            OldScores[seat] = gScores[seat];
            HandScores[seat] =
                static_cast<std::int16_t>(HandScoreFrom(points, seat, seat == gDeclarer));
            gScores[seat] = static_cast<std::int16_t>(gScores[seat] + HandScores[seat]);
            pad.SetPlayerScore(seat, gScores[seat]);
        }
    }

    // gBids is read only for a valid declarer; otherwise kBidNotYet keeps the smudge rule from
    // applying.
    const BidValue declarerBid = IsValidSeat(gDeclarer) ? gBids[gDeclarer] : kBidNotYet;
    const GameEndDecision decision =
        DecideGameEnd(CurrentScores(), HandScores, gDeclarer, declarerBid);
    // Stored rather than acted on, because the message, the tally and the score lines come first;
    // EndHand reads these three when it runs.
    GameOver = decision.over ? 1 : 0;
    GameWon = decision.won ? 1 : 0;
    GameWinner = decision.winner;

    // With the hand over, the points are shown even if the rules hide them during play. ResetHand
    // puts the settings of the rules back for the next hand.
    pad.SetShowPointsTaken(true);
    pad.SetShowGamePointsTaken(true);
    pad.RefreshScorePad();
    TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
    panels.SetShowContractPoints(true);
    panels.RefreshContractPanel();

    HandStep = kPlayStepScoreTally;
    // Steps back from 6 to 5, the index of the last trick played, which FinishGame then clears by
    // this number. When the game goes on, EndHand sets the number to 0.
    --gTrickNumber;

    if (!IsNetworkGame()) {
        ClearUndo();
        // The order of the test matters: ShowHandResult changes expressions and starts speech, so
        // it must not run when the game is over. If it has nothing to say, the step stays at the
        // tally and no pause follows.
        if (!GameOver && ShowHandResult()) HandStep = kPlayStepResultPause;
    }
}

// Judges the hand from the declarer's side alone, using the team's score in partnership play. A
// negative score means set, 4 or more means made four, and 0 to 3 gives kResultNone, which brings
// no message.
HandResult HandEngine::ClassifyHandResult() const {
    if (!IsValidSeat(gDeclarer)) return kResultNone;
    const bool partners = gRules.partners != 0;
    const int result =
        partners ? TeamHandScore(gDeclarer, PartnerSeat(gDeclarer)) : PlayerHandScore(gDeclarer);
    if (IsLocalSide(gDeclarer, partners)) {
        if (result < 0) return kResultWeWereSet;
        if (result >= 4) return kResultWeMadeFour;
        return kResultNone;
    }
    if (result < 0) return kResultTheyWereSet;
    if (result > 3) return kResultTheyMadeFour;
    return kResultNone;
}

// Returns true when a message and speech were started, which tells ScoreHand to wait in
// ResultPause. After a false return no expression or text has been touched and no expression is
// pending.
bool HandEngine::ShowHandResult() {
    const HandResult code = ClassifyHandResult();
    if (code == kResultNone) {
        PendingExpression = kExpressionNone;
        return false;
    }
    const bool partners = gRules.partners != 0;
    const bool smudge = gBids[gDeclarer] == kBidSmudge;
    const Seat declarer = gDeclarer;
    // Indexed by seat; only 2 to 4 are used, since the local player at seat 1 shows no expression
    // here.
    std::uint8_t expression[5] = {};
    Seat speaker = 2;
    std::int16_t phrase = 0;
    std::string text;

    const auto localSpeaker = [&] {
        return partners ? Seat{3} : static_cast<Seat>(RandomRange(2, 4));
    };
    // Individual play: a seat is pleased with its own contract and displeased with another's.
    const auto byDeclarer = [&](bool declaredMood, Seat seat) {
        // With declaredMood false the declarer gets the sad face and the others the happy one, as
        // after a set; with true it is the other way round.
        return (seat == declarer) == declaredMood ? kExpressionHappy : kExpressionSad;
    };

    switch (code) {
        case kResultWeWereSet:
            text = partners ? " We were set back!  Click to Continue..."
                            : " You were set back!  Click to Continue...";
            expression[2] = kExpressionHappy;
            expression[3] = partners ? kExpressionSad : kExpressionHappy;
            expression[4] = kExpressionHappy;
            speaker = localSpeaker();
            // Phrase 10 goes to a speaker whose own contract was set and 30 to one who played
            // against it. Seat 3 gets -20 instead when the contract was seat 1's.
            phrase = (partners && speaker == 3) ? (declarer == 1 ? -20 : 10) : 30;
            break;
        case kResultWeMadeFour:
            if (smudge) {
                text = partners ? " We made smudge!  Click to Continue..."
                                : " You made smudge!  Click to Continue...";
            } else {
                text = partners ? " We made four!  Click to Continue..."
                                : " You made four!  Click to Continue...";
            }
            expression[2] = kExpressionSad;
            expression[3] = partners ? kExpressionHappy : kExpressionSad;
            expression[4] = kExpressionSad;
            speaker = localSpeaker();
            // Same scheme for a made contract: 0 when the speaker declared, 20 when it played
            // against the declarer, and -10 when seat 3 speaks about seat 1's contract.
            phrase = (partners && speaker == 3) ? (declarer == 1 ? -10 : 0) : 20;
            break;
        case kResultTheyWereSet:
            text = " They were set back!  Click to Continue...";
            for (Seat seat = 2; seat <= 4; ++seat) {
                expression[seat] = partners ? (seat == 3 ? kExpressionHappy : kExpressionSad)
                                            : byDeclarer(false, seat);
            }
            speaker = static_cast<Seat>(RandomRange(2, 4));
            // With partners, seat 3 played against the declaring team and takes 30, while seats 2
            // and 4 belong to it and take 10 whichever of them declared.
            phrase = partners ? (speaker == 3 ? 30 : 10) : (speaker == declarer ? 10 : 30);
            break;
        // kResultNone has already returned above, so only this result is left for the default
        // branch.
        default:  // kResultTheyMadeFour
            text = smudge ? " They made smudge!  Click to Continue..."
                          : " They made four!  Click to Continue...";
            for (Seat seat = 2; seat <= 4; ++seat) {
                expression[seat] = partners ? (seat == 3 ? kExpressionSad : kExpressionHappy)
                                            : byDeclarer(true, seat);
            }
            speaker = static_cast<Seat>(RandomRange(2, 4));
            phrase = partners ? (speaker == 3 ? 20 : 0) : (speaker == declarer ? 0 : 20);
            break;
    }

    TfrmPlayers& players = FormOf(frmPlayers);
    for (Seat seat = 2; seat <= 4; ++seat) {
        // The speaker's face is left alone for now. It is held in PendingExpression, and
        // ResultPause sets it once the speech has ended, because StepGame runs no step while a
        // sequence is unfinished.
        if (seat != speaker) players.SetExpression(seat, expression[seat]);
    }
    PendingExpression = expression[speaker];
    ActingSeat = speaker;
    FormOf(frmLocation).ShowStatusText(text);
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (PercentChance(50)) {
        helpers.StartGestureSpeech(speaker, phrase, kExpressionNone);
    } else {
        helpers.StartSpeech(speaker, phrase, kExpressionNone);
    }
    return true;
}

// Runs repeatedly until the player presses. Only the press is consumed and moves on to the tally;
// time passing merely changes faces.
bool HandEngine::ResultPause(const TableInput& input) {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (input.kind == TableInput::kPress) {
        HandStep = kPlayStepScoreTally;
        FormOf(frmLocation).EraseStatusText();
        // EndHand waits on the same timer 0, so the time spent in this pause must not count toward
        // its delay.
        helpers.ClearTimer(0);
        return true;
    }
    if (!helpers.TimerExpired(0, kExpressionResetTicks)) {
        if (PendingExpression != kExpressionNone && ActingSeat >= 2 && ActingSeat <= 4) {
            FormOf(frmPlayers).SetExpression(ActingSeat, PendingExpression);
        }
        // Clearing the pending value makes the speaker's change happen once, on the first pass
        // after the speech.
        if (PendingExpression != kExpressionNone) {
            ActingSeat = kNoActingSeat;
            PendingExpression = kExpressionNone;
        }
    } else {
        ClearExpressionsOfOpponents();
    }
    return false;
}

// Writes the hand's points, a separator and then the new totals. gScores already contains the
// hand, so nothing is added here.
void HandEngine::AddHandLines(const ScoreArray& handScores, bool partners) {
    TfrmStatistics& pad = FormOf(frmStatistics);
    if (partners) {
        pad.AddTeamScoreLine(handScores[0], handScores[1]);
        pad.AddHandSeparator();
        pad.AddTeamScoreLine(gScores[0], gScores[1]);
    } else {
        pad.AddPlayerScoreLine(handScores[1], handScores[2], handScores[3], handScores[4]);
        pad.AddHandSeparator();
        pad.AddPlayerScoreLine(gScores[1], gScores[2], gScores[3], gScores[4]);
    }
    pad.RefreshScorePad();
}

// Closes the game in solo or network play while gScores still holds the final totals;
// EnterIdlePhase resets them later. The won flag may change below, so from there on it can be true
// although winner is another seat.
void HandEngine::FinishGame(bool won, Seat winner) {
    const bool partners = gRules.partners != 0;
    if (!partners && winner != 1) {
        // Finishing second, with only the winner ahead, counts as a win.
        int ahead = 0;
        for (Seat seat = 2; seat <= 4; ++seat) {
            // The winner counts as ahead even with a lower total, which makeBidToWin allows, and a
            // tie with seat 1 does not. Totals 9, 12, 7, 8 with winner 2 give one ahead and a win;
            // with seat 3 at 10 there are two and the loss stands.
            if (seat == winner || gScores[seat] > gScores[1]) ++ahead;
        }
        if (ahead <= 1) won = true;
    }

    ClearTrick(gTricks[std::clamp<int>(gTrickNumber, 0, kTrickRecords - 1)]);

    if (!IsNetworkGame()) {
        ++gSoloPlayed;
        if (won) {
            ++gSoloWon;
        } else {
            ++gSoloLost;
        }
        // A result of the same kind extends the streak and the other kind starts a new one at 1:
        // three wins followed by a loss leave a losing streak of 1.
        if ((gSoloStreakIsWins != 0) == won) {
            ++gSoloStreak;
        } else {
            gSoloStreak = 1;
            gSoloStreakIsWins = won ? 1 : 0;
        }
    } else if (network_ != nullptr) {
        // Ratings move only with at least two humans at the table, and a local player without a
        // rating stays without one.
        if (CountHumanNetPlayers() > 1 && GetNetPlayerRating(gLocalNetPlayer) != 0) {
            // The update has to come before the send, which reads the rating back from the player
            // table.
            UpdateRating(won);
            network_->SendRatingPoints(GetNetPlayerRating(gLocalNetPlayer));
        }
        // Each machine updates its own rating, but the table result goes out from the host alone,
        // so it is reported once.
        if (IsNetworkHost() && network_->IsLobbyGame()) {
            GameResultReport report = MakeGameResultReport();
            FillGameResultScores(report, partners, won, winner);
            network_->SendTableResultReport(report, partners ? 1 : 0);
        }
    }

    FormOf(frmMorwickLocation).UpdateScorePanel(CurrentScores(), partners);
    FormOf(frmLocation).ComposeTable();
    FormOf(frmGameHelpers).StartGameOver(won, winner);
}

// Averages the opponents' ratings and stores the local player's new one. Sending it is left to
// FinishGame.
void HandEngine::UpdateRating(bool won) {
    const int local = gLocalNetPlayer;
    const int count = gNetPlayerCount;
    const std::int32_t rating = GetNetPlayerRating(local);
    std::int64_t sum = 0;
    int opponents = 0;
    for (int row = 0; row < count; ++row) {
        if (row == local) continue;
        // Adding count keeps the left side of the remainder positive. For local row 0 of four, row
        // 2 gives 2 and is skipped, while rows 1 and 3 give 3 and 1 and are counted.
        if (count == 4 && (local - row + count) % 2 == 0) continue;  // the partner across
        const std::int32_t other = GetNetPlayerRating(row);
        // An opponent at 1500 and one without a rating average (1500 + 1600) / 2 = 1550.
        sum += other == 0 ? kUnratedOpponent : other;
        ++opponents;
    }
    if (opponents == 0) return;  // nobody to be rated against
    const auto average = static_cast<std::int32_t>(sum / opponents);
    SetNetPlayerRating(local, RatingAfterGame(rating, average, won));
}

// Brings the pad's hand row in line with the current bids and tricks. Outside the play phase only
// the bid part is refreshed, and the point fields keep what they had.
void HandEngine::RefreshHandRow() {
    TfrmStatistics& pad = FormOf(frmStatistics);
    const Seat bidder = FindHighBidder();
    pad.SetHighBidder(bidder);
    pad.SetHighBid(gBids[bidder]);
    if (gGamePhase != kPhasePlay) return;

    // Each point is worked out once, from one look at the tricks; the bidder's count and the game
    // points are read from the same answers.
    const bool partners = gRules.partners != 0;
    const PointHolders points = partners ? TeamPointHolders() : SeatPointHolders();
    pad.SetHighPoint(points.holder[0], points.isFinal[0]);
    pad.SetLowPoint(points.holder[1], points.isFinal[1]);
    pad.SetJackPoint(points.holder[2], points.isFinal[2]);
    pad.SetGamePoint(points.holder[3], points.isFinal[3]);
    pad.SetSmudgePoint(points.holder[4], points.isFinal[4]);
    // Must use the numbering of the holders: team 0 or 1 with partners, seat 1 to 4 otherwise.
    // Team 0 is a real side, so no side has to be -1.
    int bidderSide = -1;
    if (IsValidSeat(gDeclarer)) bidderSide = partners ? TeamOfSeat(gDeclarer) : gDeclarer;
    int finalPoints = 0;
    const int bidderPoints = CountPointsHeld(points, bidderSide, finalPoints);
    pad.SetPointsOfBidder(bidderPoints, finalPoints);

    // Game points are listed by seat in both modes, even when the holders above are teams.
    for (Seat seat = 1; seat <= 4; ++seat) {
        pad.SetGamePoints(seat, static_cast<std::int16_t>(points.gamePoints[seat]));
    }
}

// Rewrites gScores for the other mode. It does not switch gRules.partners itself, and
// RefreshHandRow at the end reads that rule, so the caller must have switched it for the row to
// match. Outside a game the old totals are dropped and the starting scores, with the solo
// handicap, take their place.
void HandEngine::ConvertScores(bool toPartnership) {
    const bool outsideGame = gGamePhase == kPhaseIdle || gGamePhase == kPhaseGameOver;
    const std::int16_t handicap =
        gGameMode == kSoloMode ? static_cast<std::int16_t>(gRules.handicap) : std::int16_t{0};
    TfrmStatistics& pad = FormOf(frmStatistics);
    if (toPartnership) {
        std::int16_t us = handicap;
        std::int16_t them = 0;
        if (!outsideGame) {
            // Integer division truncates toward zero: 7 and -2 give 2, 3 and -6 give -1.
            us = static_cast<std::int16_t>((gScores[1] + gScores[3]) / 2);
            them = static_cast<std::int16_t>((gScores[2] + gScores[4]) / 2);
            if (!pad.IsHistoryEmpty()) {
                pad.AddModeChangeSeparator();
                pad.AddTeamScoreLine(us, them);
            }
        }
        gScores[0] = us;
        gScores[1] = them;
        pad.SetTeamScore(0, us);
        pad.SetTeamScore(1, them);
    } else {
        std::int16_t seats[5] = {0, handicap, 0, 0, 0};
        if (!outsideGame) {
            // Both partners receive the full team score, so converting back returns the same
            // value: 9 becomes 9 and 9, and 18 / 2 is 9 again.
            seats[1] = seats[3] = gScores[0];
            seats[2] = seats[4] = gScores[1];
            if (!pad.IsHistoryEmpty()) {
                pad.AddModeChangeSeparator();
                pad.AddPlayerScoreLine(seats[1], seats[2], seats[3], seats[4]);
            }
        }
        // Slot 0 is no seat, so the old team total is removed from it.
        gScores[0] = 0;
        for (Seat seat = 1; seat <= 4; ++seat) {
            gScores[seat] = seats[seat];
            pad.SetPlayerScore(seat, seats[seat]);
        }
    }
    RefreshHandRow();
    FormOf(frmMorwickLocation).RefreshContractPanel();
}

}  // namespace pallow
