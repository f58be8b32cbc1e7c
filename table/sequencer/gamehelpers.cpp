/*
 * Runs one timed presentation at a time as a small state machine: a start method stores its data
 * and sets code_, and repeated StepSequence calls move it forward until code_ falls back to
 * kSequenceNone. The timed steps share stepCounter_ and nextStepTime_, and return early until the
 * clock reaches that time, so stepping too often does no harm. Starting a clip, gesture, reveal,
 * score change or game over goes through SetCode, which first cleans up whatever was running. The
 * previous-trick display is kept apart in previousTrickShown_, but also counts as busy. The
 * blocking runs, waits and info bubble hold the thread themselves and are bounded by counts as
 * well as by the clock or button.
 */
#include "table/sequencer/gamehelpers.h"

#include <algorithm>
#include <cstdio>

#include "common/ResourceIds.h"
#include "common/TextCodec.h"
#include "prefs/Preferences.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/Scoring.h"
#include "rules/Telepathy.h"
#include "rules/TickClock.h"
#include "table/ShellFunctions.h"
#include "table/scene/SoundEffects.h"

namespace pallow {

namespace {

constexpr int kBlockingSleepMs = 5;     // between the steps of a blocking run
constexpr int kButtonSleepMs = 20;      // while the info bubble waits for the button
constexpr int kButtonWaitLimit = 3000;  // 60 s of 20 ms sleeps: a stuck button can't hang us
constexpr std::size_t kInfoTextLimit = 255;

bool IsSoloGame() { return gGameMode == kSoloMode; }

}  // namespace

GameHelpersForm::GameHelpersForm(SequencerPuppets& puppets, SequencerStage& stage)
    : puppets_(puppets), stage_(stage) {}

// --- Starting --------------------------------------------------------------------------------

void GameHelpersForm::SetCode(SequenceCode code) {
    // Cleanup depends on the old code_, so it must run before the new one is stored. It also
    // resets speechChannel_ to -1 when something was running, so a caller may assign a new channel
    // only after SetCode.
    StopSequence();
    code_ = code;
}

// Tries a voice clip first and falls back to the text bubble when voices are off or no channel is
// given. The text path leaves code_ alone, so a running sequence goes on and there is nothing to
// wait for. Seats outside 2..4 are ignored.
void GameHelpersForm::StartSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) {
    if (!IsOpponent(seat)) return;
    const int channel = gTalkingPuppets ? puppets_.SayPhrase(seat, phrase) : -1;
    if (channel < 0) {
        puppets_.SayPhraseText(seat, phrase);
        return;
    }
    // During the game-over show a new speech only replaces the speaker. Going through SetCode here
    // would end the show.
    if (code_ == kSequenceGameOver) {
        if (IsOpponent(gameOverSpeaker_) && puppets_.IsTalking(gameOverSpeaker_))
            puppets_.StopTalking(gameOverSpeaker_);
        gameOverSpeaker_ = seat;
    } else {
        // A clip that ended left its channel to the new one: stopping the old speech must not
        // silence the clip that has just begun there.
        if (speechChannel_ == channel) speechChannel_ = -1;
        // Seats 2, 3 and 4 map to speech codes 1, 2 and 3; StepSpeech and StopSequence get the
        // seat back as code_ + 1.
        SetCode(static_cast<SequenceCode>(kSequenceSpeechLeft + seat - 2));
    }
    pendingExpression_ = expression;
    puppets_.StartTalking(seat);
    // Must stay after SetCode, whose cleanup would otherwise reset the channel.
    speechChannel_ = channel;
}

// Only arms the gesture; the phrase is spoken by StepGesture after the last pose. Seats 2, 3 and 4
// map to codes 4, 5 and 6, so the seat is code_ - 2. A phrase of -1 gives a gesture without
// speech.
void GameHelpersForm::StartGestureSpeech(Seat seat, std::int16_t phrase, std::uint8_t expression) {
    if (!IsOpponent(seat)) return;
    SetCode(static_cast<SequenceCode>(kSequenceGestureLeft + seat - 2));
    stepCounter_ = 0;
    gesturePhrase_ = phrase;
    pendingExpression_ = expression;
}

void GameHelpersForm::StartDealReveal(const Hand& hand, bool withDealSound) {
    SetCode(kSequenceDealReveal);
    // Step 0 is the deal sound and steps from 1 on are cards, so starting at 1 skips the sound and
    // its pause.
    stepCounter_ = withDealSound ? 0 : 1;
    revealCards_ = hand;
}

// Keeps copies of both score sets, since the steps compare them seat by seat long after this call
// has returned.
void GameHelpersForm::StartScoreChange(const ScoreArray& oldScores, const ScoreArray& newScores) {
    oldScores_ = oldScores;
    newScores_ = newScores;
    SetCode(kSequenceScoreChange);
    stepCounter_ = 0;
}

// Sets up the banner frames, the phrase of each opponent and the first speaker. SetCode comes
// first because stopping an earlier game-over show erases the status text, which is written again
// at the end.
void GameHelpersForm::StartGameOver(bool localSideWon, Seat winner) {
    SetCode(kSequenceGameOver);
    const std::uint64_t now = TickCount();
    bannerFirst_ = localSideWon ? kBannerWonFirst : kBannerLostFirst;
    bannerLast_ = localSideWon ? kBannerWonLast : kBannerLostLast;
    stepCounter_ = bannerFirst_;
    bannerDirection_ = 1;
    nextStepTime_ = now + static_cast<std::uint64_t>(std::max<int>(0, RandomDelay() * 3 / 2));
    localSideWon_ = localSideWon ? 1 : 0;
    winningSeat_ = winner;

    stage_.PlayMainChannelSound(localSideWon ? kSoundGameWon : kSoundGameLost);
    // These short deadlines make the puppets react almost at once; later steps draw longer ones.
    for (Seat s = 2; s <= 4; ++s) {
        puppets_.SetExpressionDeadline(s, 0, 4);
        puppets_.SetChatterDeadline(s, 5, 10);
    }
    gameOverPhrases_.fill(0);
    // With partners, seats 2 and 4 are the other side and seat 3 shares the local result. If the
    // local side won, 2 and 4 get the losing phrase and 3 the winning one.
    if (gRules.partners) {
        const std::int16_t phrase = localSideWon ? kPhraseGameLost : kPhraseGameWon;
        gameOverPhrases_[2] = phrase;
        gameOverPhrases_[4] = phrase;
        gameOverPhrases_[3] = localSideWon ? kPhraseGameWon : kPhraseGameLost;
        gameOverSpeaker_ = PercentChance(50) ? 2 : 4;
    } else {
        // Without partners only the winning seat gets the winning phrase. When the local player
        // won, no seat in 2..4 should match and all three say they lost.
        for (Seat s = 2; s <= 4; ++s)
            gameOverPhrases_[s] = s == winner ? kPhraseGameWon : kPhraseGameLost;
        gameOverSpeaker_ = static_cast<Seat>(RandomRange(2, 4));
    }
    ShowStatus(localSideWon ? " GAME OVER! You won! Click to Continue..."
                            : " GAME OVER! You lost. Click to Continue...");
}

// The array is indexed directly by seat, so entries 0 and 1 stay 0; a seat past the end also gives
// 0.
std::int16_t GameHelpersForm::GameOverPhrase(Seat seat) const {
    return seat < gameOverPhrases_.size() ? gameOverPhrases_[seat] : 0;
}

// --- Ending and querying -----------------------------------------------------------------------

void GameHelpersForm::StopSequence() {
    // Undoes what the interrupted sequence left on the screen or in the sound channels. Sequences
    // that end by themselves set code_ directly and skip this, so revealed cards and the score
    // panel stay up after a normal finish and are removed only on an interruption.
    switch (code_) {
        case kSequenceSpeechLeft:
        case kSequenceSpeechAcross:
        case kSequenceSpeechRight:
            if (speechChannel_ >= 0) stage_.StopSoundChannel(speechChannel_);
            puppets_.StopTalking(static_cast<Seat>(code_ + 1));
            break;
        case kSequenceGestureLeft:
        case kSequenceGestureAcross:
        case kSequenceGestureRight:
            if (speechChannel_ >= 0) stage_.StopSoundChannel(speechChannel_);
            puppets_.SetPose(static_cast<Seat>(code_ - 2), 0);
            break;
        case kSequenceDealReveal:
            for (int slot = 0; slot < kHandSize; ++slot) stage_.RemoveOwnCard(slot);
            stage_.ComposeTable();
            break;
        case kSequenceScoreChange:
            stage_.HideScorePanel();
            break;
        case kSequenceGameOver:
            stage_.EraseStatusText();
            if (IsOpponent(gameOverSpeaker_) && puppets_.IsTalking(gameOverSpeaker_))
                puppets_.StopTalking(gameOverSpeaker_);
            for (Seat s = 2; s <= 4; ++s)
                if (puppets_.ExpressionOf(s) != kExpressionNone)
                    puppets_.SetExpression(s, kExpressionNone);
            break;
        case kSequenceNone:
        default:
            // With no sequence running, the only thing left to stop is the previous-trick display.
            // Since every SetCode passes through here, that flag and a running sequence never hold
            // together.
            previousTrickShown_ = 0;
            break;
    }
    if (code_ != kSequenceNone) speechChannel_ = -1;
    code_ = kSequenceNone;
}

bool GameHelpersForm::IsBusy() { return code_ != kSequenceNone || previousTrickShown_ != 0; }

// Tells the hand engine whether it may go on. This is not a pure query, as it may also reset
// nextStepTime_.
bool GameHelpersForm::IsFinished() {
    // A step time too far ahead would stall the sequence. With the clock at 1000, a time of 1500
    // is beyond 1240 and becomes 0, so the next step runs at once; 1200 is kept.
    if (nextStepTime_ > TickCount() + kStepTimeLimit) nextStepTime_ = 0;
    if (code_ == kSequenceNone) return previousTrickShown_ == 0;
    // The game-over show has no end of its own: it counts as finished whenever no puppet talks,
    // while code_ stays set and IsBusy stays true until a click or a new sequence stops it.
    if (code_ == kSequenceGameOver) {
        for (Seat s = 2; s <= 4; ++s)
            if (puppets_.IsTalking(s)) return false;
        return true;
    }
    return false;
}

// Returns true when the click was used up, either to dismiss the previous trick or to end the
// game-over show. During other sequences it returns false and changes nothing.
bool GameHelpersForm::HandleClick(const TableInput& input) {
    if (input.kind != TableInput::kPress) return false;
    if (previousTrickShown_) {
        previousTrickShown_ = 0;
        // ShowPreviousTrick overwrote the four slots, so the current trick is drawn again from the
        // records. The range test guards the array when no valid trick number is set.
        if (gTrickNumber >= 0 && gTrickNumber < kTrickRecords) {
            const Trick& trick = gTricks[gTrickNumber];
            for (Seat s = 1; s <= 4; ++s) {
                if (trick[s] == kNoCard)
                    stage_.ClearTrickSlot(s);
                else
                    stage_.ShowTrickCard(s, trick[s]);
            }
        }
        return true;
    }
    if (code_ == kSequenceGameOver) {
        StopSequence();
        return true;
    }
    return false;
}

bool GameHelpersForm::IsPuppetBusy(Seat seat) {
    return code_ == kSequenceGameOver || (IsOpponent(seat) && puppets_.IsTalking(seat));
}

// --- Stepping --------------------------------------------------------------------------------

void GameHelpersForm::StepSequence() {
    // There is no clock test here; each step method decides for itself whether anything is due.
    switch (code_) {
        case kSequenceSpeechLeft:
        case kSequenceSpeechAcross:
        case kSequenceSpeechRight:
            StepSpeech();
            break;
        case kSequenceGestureLeft:
        case kSequenceGestureAcross:
        case kSequenceGestureRight:
            StepGesture();
            break;
        case kSequenceDealReveal:
            StepDealReveal();
            break;
        case kSequenceScoreChange:
            StepScoreChange();
            break;
        case kSequenceGameOver:
            StepGameOver();
            break;
        default:
            break;
    }
}

// Paced by the sound channel rather than by nextStepTime_: the mouth moves while the clip plays,
// and the first step after it ends closes the sequence. code_ is cleared directly because the
// clean-up is already done here.
void GameHelpersForm::StepSpeech() {
    const auto seat = static_cast<Seat>(code_ + 1);
    if (speechChannel_ >= 0 && stage_.IsSoundChannelPlaying(speechChannel_)) {
        puppets_.AnimateTalking(seat);
        return;
    }
    puppets_.StopTalking(seat);
    code_ = kSequenceNone;
    speechChannel_ = -1;
    // Only happy and sad are shown after the clip, for 60 ticks; other values leave the face as it
    // is.
    if (pendingExpression_ == kExpressionHappy || pendingExpression_ == kExpressionSad)
        puppets_.ShowExpressionFor(seat, pendingExpression_, 60);
    pendingExpression_ = 0;
}

// Steps 0 to 3 show the poses, and step 4 restores the plain puppet and hands over to the speech,
// if there is one. The random gap is 8 to 21 ticks, or 1 to 5 when the game delay is zero.
void GameHelpersForm::StepGesture() {
    const auto seat = static_cast<Seat>(code_ - 2);
    const std::uint64_t now = TickCount();
    if (now < nextStepTime_) return;
    nextStepTime_ =
        now + static_cast<std::uint64_t>(gGameDelay != 0 ? RandomRange(8, 21) : RandomRange(1, 5));
    static constexpr int kPoses[4] = {1, 2, 1, 3};  // pose 3 has no picture: the plain puppet
    if (stepCounter_ >= 0 && stepCounter_ < 4) {
        puppets_.SetPose(seat, kPoses[stepCounter_]);
    } else {
        puppets_.SetPose(seat, 0);
        const std::int16_t phrase = gesturePhrase_;
        // Cleared once taken, so the phrase is not spoken twice.
        gesturePhrase_ = -1;
        if (phrase == -1) {
            code_ = kSequenceNone;
        } else {
            const int channel = gTalkingPuppets ? puppets_.SayPhrase(seat, phrase) : -1;
            if (channel < 0) {
                code_ = kSequenceNone;
                puppets_.SayPhraseText(seat, phrase);
            } else {
                speechChannel_ = channel;
                puppets_.StartTalking(seat);
                // Turns the gesture code into the speech code of the same seat, for example 5 into
                // 2 for seat 3. SetCode would not do here: its cleanup would stop the channel that
                // has just started.
                code_ = static_cast<SequenceCode>(code_ - 3);
            }
        }
    }
    ++stepCounter_;
}

// Step 0 plays the deal sound and waits 60 ticks, steps 1 to kHandSize each show one card, and the
// step after that ends the sequence. The last card therefore keeps its full delay before the
// engine goes on.
void GameHelpersForm::StepDealReveal() {
    const std::uint64_t now = TickCount();
    if (now < nextStepTime_) return;
    if (stepCounter_ <= 0) {
        stage_.PlayMainChannelSound(kSoundDeal);
        nextStepTime_ = now + 60;
    } else if (stepCounter_ <= kHandSize) {
        const int slot = stepCounter_ - 1;
        const Card card = revealCards_[static_cast<std::size_t>(slot)];
        // An empty slot shows nothing but still takes its turn, with sound and delay.
        if (card != kNoCard) stage_.ShowOwnCard(card, slot);
        stage_.PlayMainChannelSound(kSoundCard);
        nextStepTime_ = now + static_cast<std::uint64_t>(std::max<int>(0, gGameDelay + 5));
    } else {
        code_ = kSequenceNone;
    }
    ++stepCounter_;
}

// Flashes the changed scores one after another. Step 0 shows the old scores; then each entry takes
// four steps: blank, old, blank, new. Entries are 0..1 for partners and 1..4 otherwise.
void GameHelpersForm::StepScoreChange() {
    const std::uint64_t now = TickCount();
    if (now < nextStepTime_) return;
    const bool partners = gRules.partners != 0;
    const int lo = partners ? 0 : 1;
    const int hi = partners ? 1 : 4;
    int k = stepCounter_;
    // Derives the entry from the step. Without partners, steps 1 to 4 give entry 1 and steps 5 to
    // 8 give entry 2; step 17 gives entry 5, which is past the end and finishes the sequence.
    int c = k == 0 ? lo : lo + (k - 1) / 4;
    // With flashing off, it jumps to the last step of the last entry (16, or 8 with partners),
    // which shows all the new scores at once and then takes the normal way out.
    if (!gFlashScoreboard && k == 0) {
        c = hi;
        k = 4 * (hi - lo + 1);
    }
    if (c > hi) {
        code_ = kSequenceNone;
        return;
    }
    ScoreArray shown{};
    // Entries before the current one have had their turn and show the new score; later ones still
    // show the old.
    for (int i = lo; i <= hi; ++i) shown[i] = i < c ? newScores_[i] : oldScores_[i];
    if (k > 0) {
        if (k % 2 == 1)
            shown[c] = kBlankScore;
        else if (k % 4 == 2)
            shown[c] = oldScores_[c];
        else
            shown[c] = newScores_[c];
    }
    stage_.UpdateScorePanel(shown, partners);
    if (k % 4 == 1)
        stage_.PlaySoundEffect(newScores_[c] > oldScores_[c] ? kSoundScoreUp : kSoundScoreDown);
    nextStepTime_ = now + 12;
    // An entry is complete, so unchanged ones are skipped by moving the step on by four for each.
    // If only entry 3 changed, step 0 moves k to 8, and the next step, 9, belongs to entry 3. The
    // entry and k must move together, because the entry is worked out from the step next time.
    if (k % 4 == 0) {
        if (k != 0) ++c;
        while (c <= hi && oldScores_[c] == newScores_[c]) {
            ++c;
            k += 4;
        }
        // Nothing is left to flash, so the final scores stay for 52 ticks in all before the
        // sequence ends.
        if (c > hi) nextStepTime_ += 40;
    }
    stepCounter_ = static_cast<std::int16_t>(k + 1);
}

// One round of the show: choose target faces, perhaps let a puppet speak, animate the puppets,
// then advance the banner. Only the banner waits for nextStepTime_; the puppets have deadlines of
// their own.
void GameHelpersForm::StepGameOver() {
    const bool partners = gRules.partners != 0;
    std::array<std::uint8_t, 5> target{};
    for (Seat s = 2; s <= 4; ++s) {
        // A puppet that shows an expression aims back at none, so each face alternates between
        // plain and its happy or sad look.
        if (puppets_.ExpressionOf(s) != kExpressionNone) {
            target[s] = kExpressionNone;
        } else if (localSideWon_) {
            target[s] = (s == 3 && partners) ? kExpressionHappy : kExpressionSad;
        } else if (partners) {
            target[s] = s == 3 ? kExpressionSad : kExpressionHappy;
        } else {
            target[s] = s == winningSeat_ ? kExpressionHappy : kExpressionSad;
        }
    }

    if (!IsOpponent(gameOverSpeaker_)) gameOverSpeaker_ = 2;
    if (IsSoloGame() && gTalkingPuppets) {
        if (puppets_.IsTalking(gameOverSpeaker_)) {
            puppets_.StopTalking(gameOverSpeaker_);
            puppets_.SetExpressionDeadline(gameOverSpeaker_, 100, 200);
        }
        // The speaker moves on at every step, even if nobody is due to talk. With partners it
        // swaps between 2 and 4, so a speaker of 3 goes to 2; otherwise the coin picks one of the
        // two other seats.
        const bool coin = PercentChance(50);
        if (partners) {
            gameOverSpeaker_ = gameOverSpeaker_ == 2 ? 4 : 2;
        } else if (gameOverSpeaker_ == 2) {
            gameOverSpeaker_ = coin ? 3 : 4;
        } else if (gameOverSpeaker_ == 4) {
            gameOverSpeaker_ = coin ? 2 : 3;
        } else {
            gameOverSpeaker_ = coin ? 2 : 4;
        }
        if (puppets_.ChatterIfDue(gameOverSpeaker_, gameOverPhrases_[gameOverSpeaker_], 180, 300)) {
            // After one puppet has spoken, all three wait again, so they don't talk straight after
            // each other.
            for (Seat s = 2; s <= 4; ++s) puppets_.SetChatterDeadline(s, 200, 380);
        }
    } else if (!IsSoloGame()) {
        if (puppets_.IsTalking(gameOverSpeaker_)) puppets_.StopTalking(gameOverSpeaker_);
    }

    for (Seat s = 2; s <= 4; ++s) {
        if (puppets_.IsTalking(s)) {
            puppets_.AnimateTalking(s);
        } else if (PercentChance(70)) {
            // Most changes hold the new face for 60 to 150 ticks; the other 30 percent draw a
            // quick follow-up after 10 to 20.
            puppets_.ChangeExpressionIfDue(s, target[s], 60, 150);
        } else {
            puppets_.ChangeExpressionIfDue(s, target[s], 10, 20);
        }
    }

    // Read only now because ChatterIfDue may have blocked for a whole clip, and an earlier reading
    // would be stale.
    const std::uint64_t now = TickCount();
    if (now > nextStepTime_) {
        nextStepTime_ = now + static_cast<std::uint64_t>(RandomRange(3, 8));
        stage_.ShowGameOverBanner(stepCounter_);
        // The frames bounce between the first and the last without showing an end twice.
        int next = stepCounter_ + bannerDirection_;
        // With frames 300 to 303, the step after 303 would be 304, so the direction turns and 302
        // follows; going down, 299 becomes 301. The min and max keep the frame in range even if
        // first and last were equal.
        if (next > bannerLast_) {
            bannerDirection_ = -1;
            next = std::max<int>(bannerFirst_, bannerLast_ - 1);
        } else if (next < bannerFirst_) {
            bannerDirection_ = 1;
            next = std::min<int>(bannerLast_, bannerFirst_ + 1);
        }
        stepCounter_ = static_cast<std::int16_t>(next);
    }
}

// --- Blocking runs ---------------------------------------------------------------------------

bool GameHelpersForm::RunUntilFinished() {
    const std::uint64_t start = TickCount();
    // A clock that stands still (a fake one nobody advances) must not hang us either.
    const std::uint64_t maxSteps = kBlockingRunLimit * 20;
    for (std::uint64_t steps = 0; !IsFinished(); ++steps) {
        if (steps >= maxSteps || TickCount() - start > kBlockingRunLimit) {
            // Stopping on a timeout puts the screen and sound in order, so the caller can go on
            // despite the false result.
            StopSequence();
            return false;
        }
        StepSequence();
        if (IsFinished()) break;
        stage_.Sleep(kBlockingSleepMs);
    }
    return true;
}

// If no clip plays, the phrase appears as text and no speech sequence starts, so from idle this
// returns true without waiting.
bool GameHelpersForm::RunSpeech(Seat seat, std::int16_t phrase) {
    StartSpeech(seat, phrase, kExpressionNone);
    return RunUntilFinished();
}

bool GameHelpersForm::RunGestureSpeech(Seat seat, std::int16_t phrase) {
    StartGestureSpeech(seat, phrase, kExpressionNone);
    return RunUntilFinished();
}

// Waits on the clock but also limits the number of readings: for 17 ticks it gives up after 180
// sleeps, so a clock that stands still cannot hold the thread for good.
void GameHelpersForm::WaitTicks(std::uint32_t ticks) {
    if (ticks == 0) return;
    const std::uint64_t until = TickCount() + ticks;
    // Each sleep lasts at least a third of a tick, so this many readings cover the wait.
    const std::uint64_t maxReadings = static_cast<std::uint64_t>(ticks) * 10 + 10;
    for (std::uint64_t n = 0; TickCount() < until && n < maxReadings; ++n)
        stage_.Sleep(kBlockingSleepMs);
}

void GameHelpersForm::MouthBurst(Seat seat) {
    if (!IsOpponent(seat)) return;
    // The expression is cleared first so that the mouth frames are drawn on a plain face; the last
    // frame, 0, is left showing. The three waits block the thread for 9 to 51 ticks in all.
    puppets_.SetExpression(seat, kExpressionNone);
    for (int frame : {1, 2, 0}) {
        puppets_.SetMouth(seat, frame);
        WaitTicks(static_cast<std::uint32_t>(RandomRange(3, 17)));
    }
}

// --- Services --------------------------------------------------------------------------------

void GameHelpersForm::ShowStatus(const std::string& text) {
    if (gShowStatusMessages) stage_.ShowStatusText(text);
}

void GameHelpersForm::PlaySoundEffect(std::int16_t waveId) { stage_.PlaySoundEffect(waveId); }

void GameHelpersForm::PlayMainChannelSound(std::int16_t waveId) {
    stage_.PlayMainChannelSound(waveId);
}

void GameHelpersForm::RestoreSeatPuppets(bool keepPicturePuppets) {
    ::pallow::RestoreSeatPuppets(keepPicturePuppets);
}

// Stops any sequence before drawing, because its cleanup could change the table. The flag is set
// last, since StopSequence clears it when idle. HandleClick puts the current trick back.
void GameHelpersForm::ShowPreviousTrick(const Trick& trick) {
    StopSequence();
    for (Seat s = 1; s <= 4; ++s) {
        if (trick[s] == kNoCard)
            stage_.ClearTrickSlot(s);
        else
            stage_.ShowTrickCard(s, trick[s]);
    }
    ShowStatus("Previous Trick, Click to Continue...");
    previousTrickShown_ = 1;
}

// --- The player-information bubble -------------------------------------------------------------

std::string GameHelpersForm::NetworkInfoText(Seat seat) {
    const std::string display = puppets_.SeatName(seat, kSeatNameFull);
    const std::string both = display + " (aka " + puppets_.SeatName(seat, kSeatNameShort) + ")";
    const std::string kind = puppets_.IsComputerSeat(seat) ? "Computer" : "Human";
    const BidValue bid = gBids[seat];
    std::string bidText;
    // The bid value doubles as a state: -2 means no bid yet, 0 a pass and 5 the bid with its own
    // name; other values are shown as numbers.
    if (bid == -2)
        bidText = "waiting to bid";
    else if (bid == 0)
        bidText = "passed";
    else if (bid == 5)
        bidText = "bid Smudge";
    else
        bidText = "bid " + std::to_string(bid);

    std::string text;
    switch (gGamePhase) {
        case kPhaseIdle:
        case kPhaseNetPreGame:
        case kPhaseDeal:
        case kPhaseGameOver:
            text = both + ", " + kind + ".";
            break;
        case kPhaseBidding:
        case kPhaseTrump:
            text = both + ", " + kind + ", " + bidText + ".";
            break;
        // From here on the hand is being played, so the points won are added, for the team or for
        // the single player.
        default: {
            int finalCount = 0;
            if (gRules.partners) {
                const int points = TeamPointsWon(seat, 0, finalCount);
                text = both + ", " + kind + ", " + bidText +
                       (points > 0 ? ", team holds " + std::to_string(points) + " points."
                                   : ", team holds no points.");
            } else {
                const int points = PlayerPointsWon(seat, finalCount);
                if (points > 0)
                    text = display + ", " + kind + ", " + bidText + ", holds " +
                           std::to_string(points) + " points.";
                else
                    text = both + ", " + kind + ", " + bidText + ", holds no points.";
            }
            break;
        }
    }
    // The limits count characters, as the one-byte code page the texts are kept in would.
    text = FirstCharacters(text, kInfoTextLimit);

    const std::vector<std::string> history = puppets_.ChatHistory(seat);
    if (!history.empty()) {
        text += "\r\rPrevious chat:\r";
        std::string line = history.front();
        const std::size_t length = CharacterCount(text);
        // The length already includes the chat heading. With 57 characters so far and a first line
        // of 200, the sum 274 is over 255, so 233 - 57 = 176 characters are kept, and with the
        // five of \". . .\" the text ends at 238. From a length of 233 on, only the dots are
        // added.
        if (length + CharacterCount(line) + 17 > 255) {
            const std::size_t keep = length < 233 ? 233 - length : 0;
            line = FirstCharacters(line, keep) + ". . .";
        }
        text += line;
        for (std::size_t i = 1; i < history.size(); ++i) {
            // Later lines go in whole or not at all, and the first that doesn't fit ends the list,
            // so the chat shown has no gaps.
            if (CharacterCount(text) + 1 + CharacterCount(history[i]) > 254) break;
            text += "\r" + history[i];
        }
    }
    text = FirstCharacters(text, kInfoTextLimit);
    return text;
}

// In a solo game the bubble needs telepathy and shows the seat's thoughts; in a network game it
// describes the seat's player, and empty seats are skipped.
void GameHelpersForm::ShowPlayerInfo(int x, int y) {
    const bool solo = IsSoloGame();
    if (solo && !gTelepathy) return;
    for (Seat s = 2; s <= 4; ++s) {
        if (!solo && !puppets_.SeatHoldsPlayer(s)) continue;
        if (!puppets_.InfoHitRect(s).ContainsInclusive(x, y)) continue;
        const Rect anchor = puppets_.InfoBubbleAnchor(s);
        std::string text;
        if (solo) {
            // Without a thought the text stays empty, and the bubble is still shown.
            const std::string* thought = TelepathyText(s);
            if (thought != nullptr) text = *thought;
        } else {
            text = NetworkInfoText(s);
        }
        ShowInfoBubble(text, anchor.left, anchor.top);
    }
}

// Keeps the bubble up only while the button is held; if it is already up, the bubble is hidden
// right after being shown. Hiding is outside the loop, so it also happens when the wait limit is
// reached.
void GameHelpersForm::ShowInfoBubble(const std::string& text, int x, int y) {
    if (gBubbleSounds) stage_.PlaySoundEffect(kSoundBubble);
    stage_.ShowInfoBubble(text, x, y);
    for (int n = 0; n < kButtonWaitLimit && stage_.IsPrimaryButtonDown(); ++n)
        stage_.Sleep(kButtonSleepMs);
    stage_.HideInfoBubble();
}

}  // namespace pallow
