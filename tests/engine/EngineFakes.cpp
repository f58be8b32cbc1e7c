/*
 * Stands in for the windows, sounds and boxes the engine talks to, so a test can drive a hand
 * without a screen or real time. The fakes record what the engine asks for, and a running sequence
 * or a shown previous trick counts as busy until a step, a click or a stop ends it. The fixture
 * resets the shared game state, points the global interfaces at its own fakes and starts a fake
 * clock. Its step then ends the running sequence, jumps the clock and calls the engine, in that
 * order.
 */
#include "engine/EngineFakes.h"

#include <cstdio>

#include "net/NetGameState.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/CardMemory.h"
#include "rules/GameState.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"

namespace pallow::test {

namespace {

Rect Moved(Rect rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace

// Slots are 40 apart and cards 30 wide, so slot 2 spans 180 to 210 and a gap of 10 belongs to no
// card.
Rect OwnCardRect(int slot) { return {100 + 40 * slot, 400, 130 + 40 * slot, 450}; }

// The offsets are relative to the bid panel's corner. A bid without a button, such as 1, gets an
// empty rectangle at -10.
Rect BidButtonRect(int bid) {
    const int left = kBidPanelRect.left;
    const int top = kBidPanelRect.top;
    switch (bid) {
        case 0:
            return Moved({10, 65, 106, 91}, left, top);
        case 2:
            return Moved({12, 35, 37, 61}, left, top);
        case 3:
            return Moved({46, 35, 71, 61}, left, top);
        case 4:
            return Moved({80, 35, 105, 61}, left, top);
        case 5:
            return Moved({10, 4, 106, 30}, left, top);
        default:
            return {-10, -10, -10, -10};
    }
}

// Suits run down the left column and up the right one: 0 above 1, then 2 below 3.
Rect SuitButtonRect(int suit) {
    const int left = kTrumpPanelRect.left;
    const int top = kTrumpPanelRect.top;
    switch (suit) {
        case 0:
            return Moved({12, 5, 41, 35}, left, top);
        case 1:
            return Moved({12, 48, 41, 78}, left, top);
        case 2:
            return Moved({55, 48, 84, 78}, left, top);
        case 3:
            return Moved({55, 5, 84, 35}, left, top);
        default:
            return {-10, -10, -10, -10};
    }
}

int CentreX(const Rect& rect) { return (rect.left + rect.right) / 2; }
int CentreY(const Rect& rect) { return (rect.top + rect.bottom) / 2; }

bool FakeGameHelpers::HandleClick(const TableInput& input) {
    const bool click = input.kind == TableInput::kPress;
    // The shown trick takes the click first, so with a game over also up it needs a second click
    // or key to end.
    if (previousTrickShown && (click || input.kind == TableInput::kKey)) {
        previousTrickShown = false;
        return true;
    }
    if (sequence == Sequence::kGameOver && (click || input.kind == TableInput::kKey)) {
        StopSequence();
        return true;
    }
    return false;
}

bool FakeGameHelpers::IsFinished() {
    // A game over is finished and busy at once, so the two queries are not opposites.
    if (sequence == Sequence::kGameOver) return true;  // nobody talks in the fake game over
    return sequence == Sequence::kNone && !previousTrickShown;
}

bool FakeGameHelpers::IsBusy() { return sequence != Sequence::kNone || previousTrickShown; }

void FakeGameHelpers::StopSequence() {
    // A running sequence is stopped first and leaves the shown trick up; only a stop with nothing
    // running takes the trick away.
    if (sequence == Sequence::kNone) previousTrickShown = false;
    sequence = Sequence::kNone;
}

void FakeGameHelpers::StartDealReveal(const Hand&, bool) { sequence = Sequence::kDealReveal; }

void FakeGameHelpers::StartScoreChange(const ScoreArray&, const ScoreArray&) {
    sequence = Sequence::kScoreChange;
    ++scoreChanges;
}

void FakeGameHelpers::StartSpeech(Seat, std::int16_t phrase, std::uint8_t) {
    phrases.push_back(phrase);
    // The phrase is recorded even during a game over, but speech does not replace that sequence;
    // gesture speech does.
    if (sequence != Sequence::kGameOver) sequence = Sequence::kSpeech;
}

void FakeGameHelpers::StartGestureSpeech(Seat, std::int16_t phrase, std::uint8_t) {
    phrases.push_back(phrase);
    sequence = Sequence::kGesture;
}

void FakeGameHelpers::StartGameOver(bool localSideWon, Seat winner) {
    sequence = Sequence::kGameOver;
    ++gameOvers;
    lastGameOverWon = localSideWon;
    lastGameOverWinner = winner;
}

void FakeGameHelpers::ShowStatus(const std::string& text) { status = text; }
void FakeGameHelpers::PlaySoundEffect(std::int16_t waveId) { sounds.push_back(waveId); }
void FakeGameHelpers::PlayMainChannelSound(std::int16_t waveId) { sounds.push_back(waveId); }

void FakeGameHelpers::ShowPreviousTrick(const Trick& trick) {
    StopSequence();
    previousTrick = trick;
    previousTrickShown = true;
}

void FakeGameHelpers::StepSequence() {
    // A game over outlasts steps and waits for a click, a key or a stop.
    if (sequence != Sequence::kGameOver) sequence = Sequence::kNone;
}

void FakeLocation::ShowOwnCard(Card, int slot) {
    if (slot >= 0 && slot < 6) ownShown[static_cast<std::size_t>(slot)] = true;
}

void FakeLocation::RemoveOwnCard(int slot) {
    if (slot >= 0 && slot < 6) ownShown[static_cast<std::size_t>(slot)] = false;
}

void FakeLocation::ShowTrickCard(Seat position, Card card) {
    // Positions 1 to 4 index the array directly; others are ignored.
    if (position >= 1 && position <= 4) trickSlots[position] = card;
}

void FakeStatistics::AddTeamScoreLine(std::int16_t us, std::int16_t them) {
    char line[64];
    std::snprintf(line, sizeof line, "%7d%12d", us, them);
    history.emplace_back(line);
}

void FakeStatistics::AddPlayerScoreLine(std::int16_t a, std::int16_t b, std::int16_t c,
                                        std::int16_t d) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d%5d%5d%5d", a, b, c, d);
    history.emplace_back(line);
}

void FakeMessageBoxes::ShowMessage(const std::string& text) {
    // Recorded before the callback runs, so a box opened from inside it is counted too, after this
    // one.
    shown.push_back(text);
    if (whileOpen) whileOpen();
}

EngineFixture::EngineFixture() {
    ResetGameState();
    ResetRules();
    ResetPreferences();
    ResetCardMemory();
    ResetNetPlayerTable();
    ResetNetGameState();
    SetFakeTickClock(1000);
    frmGameHelpers = &helpers;
    frmLocation = &location;
    frmMorwickLocation = &panels;
    frmPlayers = &players;
    frmStatistics = &pad;
    gMessageBoxes = &boxes;
}

// The globals are cleared because they point into this object, so two fixtures must not overlap in
// lifetime.
EngineFixture::~EngineFixture() {
    frmGameHelpers = nullptr;
    frmLocation = nullptr;
    frmMorwickLocation = nullptr;
    frmPlayers = nullptr;
    frmStatistics = nullptr;
    gMessageBoxes = nullptr;
    ResetTickSource();
}

void EngineFixture::JumpClock() { AdvanceFakeTickClock(100000); }

bool EngineFixture::Step(const TableInput& input) {
    helpers.StepSequence();
    JumpClock();
    return engine.StepGame(input);
}

bool EngineFixture::StepUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each step, so none is taken if it already holds, and once
    // more after the last.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

}  // namespace pallow::test
