// The test keys of a debug build: with Caps Lock and Num Lock both on, keys make the puppets
// speak, gesture and pull faces, chat, ask Tutor for one suggestion and clear the won-trick
// piles, without a game step. Speech and gestures run to their end before the key returns.

#include <QApplication>

#include "app/Main.h"
#include "app/TestChatLines.h"
#include "common/ResourceIds.h"
#include "engine/EngineForms.h"
#include "net/game/NetCommon.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "table/puppets/Players.h"
#include "table/scene/Location.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {

namespace {

constexpr int kKeyTab = 0x09;
constexpr int kKeySpace = 0x20;
constexpr int kKeySlash = 0x2F;
constexpr int kKeyQuestion = 0x3F;

// The digit keys say phrase 100 + 10 × digit.
constexpr std::int16_t kDigitPhraseBase = 100;
constexpr std::int16_t kPhraseNinety = 90;

// One of the remarks 0, 10, .. 60 (pleased to exclamation).
std::int16_t RandomRemark() { return static_cast<std::int16_t>(10 * RandomRange(0, 6)); }

// The opponent seat after `seat`, 4 wrapping to 2.
Seat NextOpponent(Seat seat) { return seat >= 4 ? Seat{2} : static_cast<Seat>(seat + 1); }

}  // namespace

void Tfrmmain::HandleTestKey(int virtualKey) {
    if (!FormsReady() || forms_.helpers == nullptr || forms_.players == nullptr || closed_ ||
        inStep_)
        return;
    GameHelpersForm& helpers = *forms_.helpers;
    PlayersForm& players = *forms_.players;
    // Quiet first, then the phrase, as the digit keys, N and P do.
    const auto sayWithoutExpression = [&](std::int16_t phrase) {
        players.SetExpression(testSeat_, kExpressionNone);
        helpers.RunSpeech(testSeat_, phrase);
    };
    // A speech runs to its end here: no timer step, click or key may enter meanwhile.
    inStep_ = true;
    try {
        if (virtualKey >= '0' && virtualKey <= '9') {
            sayWithoutExpression(
                static_cast<std::int16_t>(kDigitPhraseBase + 10 * (virtualKey - '0')));
        } else {
            switch (virtualKey) {
                case kKeyTab:
                    QApplication::beep();
                    break;
                case kKeySpace:
                case kKeySlash:
                case kKeyQuestion:
                    if (engine_.IsPlayingForMe() || gTutor != 0) break;
                    gTutorOnce = 1;
                    gTutor = 1;
                    forms_.location->EraseStatusText();
                    engine_.SetTurnPrompt(false);
                    break;
                case 'A':
                case 'B':
                    for (Seat seat = 2; seat <= 4; ++seat)
                        players.SetExpression(
                            seat, virtualKey == 'A' ? kExpressionHappy : kExpressionSad);
                    break;
                case 'C':
                case 'D':
                case 'E':
                    helpers.RunGestureSpeech(static_cast<Seat>(2 + virtualKey - 'C'), kPhraseNone);
                    break;
                case 'F':
                case 'G':
                case 'H':
                    helpers.RunSpeech(static_cast<Seat>(2 + virtualKey - 'F'), RandomRemark());
                    break;
                case 'I':
                case 'J':
                case 'K':
                    testSeat_ = static_cast<Seat>(2 + virtualKey - 'I');
                    helpers.RunGestureSpeech(testSeat_, kPhraseNone);
                    break;
                case 'L':
                    helpers.RunGestureSpeech(testSeat_,
                                             PercentChance(50) ? kPhraseExclaim : kPhraseGameLost);
                    break;
                case 'M':
                    helpers.MouthBurst(testSeat_);
                    break;
                case 'N':
                    sayWithoutExpression(RandomRemark());
                    break;
                case 'O': {
                    Seat first = static_cast<Seat>(RandomRange(2, 4));
                    const auto second = static_cast<Seat>(RandomRange(2, 4));
                    if (first == second) first = NextOpponent(first);
                    helpers.RunSpeech(first, RandomRemark());
                    helpers.RunSpeech(second, RandomRemark());
                    break;
                }
                case 'P':
                    sayWithoutExpression(kPhraseNinety);
                    break;
                case 'Z':
                    forms_.location->EraseTrickPiles();
                    break;
                case 'Q':
                case 'R':
                case 'S':
                    // A chat line from seat 2, 3 or 4, shown as another player's would be.
                    if (const auto line = PickTestChatLine(virtualKey);
                        line && forms_.netCommon != nullptr)
                        forms_.netCommon->ShowChatLine(line->seat, line->text);
                    break;
                default:
                    break;
            }
        }
    } catch (const LocationError& error) {
        inStep_ = false;
        ShowError(error.what());
        return;
    }
    inStep_ = false;
}

}  // namespace pallow
