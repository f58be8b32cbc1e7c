// The bidding and trump phases: the local player's bid and suit from keys and the panel buttons,
// Tutor's advice, the computer seats' pacing, recording a bid, the high bidder and naming trump.

#include <string>

#include "common/ResourceIds.h"
#include "engine/HandEngine.h"
#include "engine/NetworkHandSteps.h"
#include "net/NetPlayers.h"
#include "prefs/Preferences.h"
#include "rules/ComputerSeats.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace pallow {

namespace {

// Lies outside the suits 0 to 3, so one byte can carry either a suit or "nothing chosen yet".
constexpr std::uint8_t kNoSuit = 255;
constexpr std::uint32_t kTutorRefreshTicks = 30;

constexpr int kBidButtons[] = {kBidPass, kBidTwo, kBidThree, kBidFour, kBidSmudge};

// Indexed by suit, like the two tables below; all three must keep one suit order, and IsSuit
// guards each index.
const char* const kSuitTrumpTexts[4] = {" Spades are trump.", " Hearts are trump.",
                                        " Clubs are trump.", " Diamonds are trump."};
const char* const kSuitTutorTexts[4] = {" Please select trump, tutor recommends Spades.",
                                        " Please select trump, tutor recommends Hearts.",
                                        " Please select trump, tutor recommends Clubs.",
                                        " Please select trump, tutor recommends Diamonds."};
constexpr std::int16_t kSuitPhrases[4] = {1270, 1260, 1240, 1250};

bool IsSuit(int suit) { return suit >= 0 && suit <= 3; }

}  // namespace

// Polled with the pending input, one step per call. While the bidder is not a local seat the first
// step does nothing, and the phase waits until something else moves HandStep on, as RecordBid
// does.
bool HandEngine::StepBidding(const TableInput& input) {
    bool consumed = false;
    if (HandStep == kBidStepGetBid) {
        if (IsLocalSeat(gBidder)) {
            const Seat seat = gBidder;
            const BidValue bid = GetBidChoice(seat, input, consumed);
            if (bid != kBidNotYet) {
                if (!IsNetworkGame()) {
                    RecordSoloBid(seat, bid);
                } else if (network_ != nullptr) {
                    network_->SendBid(seat, bid);
                } else {
                    RecordBid(seat, bid);  // no one to tell
                }
                // Repeats what RecordBid sets, so that after SendBid too the same seat is not
                // asked again on the next call.
                HandStep = kBidStepAdvance;
            }
        }
    } else if (HandStep == kBidStepAdvance) {
        consumed = true;
        if (!IsNetworkGame()) {
            CloseSoloBidding();
        } else {
            CloseNetBidding();
        }
    }
    return consumed;
}

// Drawn afresh on every poll, but TimerExpired uses the value just when it arms the slot, so the
// first poll's draw decides the wait. At gGameDelay 2 a RandomDelay of 16 gives 16 + 20 = 36 ticks
// with talking puppets and 16 * 3 / 4 = 12 without.
std::uint16_t HandEngine::ComputerChoiceWait() const {
    if (IsNetworkGame()) return static_cast<std::uint16_t>(RandomRange(45, 120));
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (gTalkingPuppets) {
        const int wait = helpers.RandomDelay() + 10 * gGameDelay;
        // A negative gGameDelay can push the sum below 0, and the cast would turn that into a very
        // long wait: -4 would become 65532.
        return static_cast<std::uint16_t>(wait < 0 ? 0 : wait);
    }
    return static_cast<std::uint16_t>(helpers.RandomDelay() * 3 / 4);
}

// Returns kBidNotYet until the seat has decided. Seat 1 answers through the panel or, in a solo
// demonstration, at once by the computer's choice; another seat answers when countdown slot 0 runs
// out, and its bid is worked out only then.
BidValue HandEngine::GetBidChoice(Seat seat, const TableInput& input, bool& consumed) {
    consumed = false;
    const bool solo = !IsNetworkGame();
    if (seat == 1) {
        if (solo && gDemonstration) {
            consumed = true;
            return ComputerBidSeat1();
        }
        // The call that opens the panel takes no input, so a press is first tested against the
        // buttons on a later call.
        if (!EnsureBidPanel()) return kBidNotYet;
        if (solo) ShowBidPrompt();
        const BidValue bid = GetHumanBid(input, consumed);
        if (bid == kBidNotYet) return kBidNotYet;
        if (IsLegalBid(1, bid)) {
            AcceptHumanBid();
            return bid;
        }
        FormOf(frmGameHelpers).PlaySoundEffect(kSoundRefusal);
        if (solo && bid == kBidSmudge && !gRules.smudgeAllowed) ShowSmudgeRefusal();
        return kBidNotYet;
    }

    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (solo) helpers.ShowStatus(SeatStatusText(seat, " is bidding..."));
    if (!helpers.TimerExpired(0, ComputerChoiceWait())) return kBidNotYet;
    consumed = true;
    return ComputerBid(seat);
}

// ShowMessage returns when the user has closed the box, so inModalBox_ marks that whole time.
// Without the catch, an exception would leave the flag set after the box is gone.
void HandEngine::ShowSmudgeRefusal() {
    inModalBox_ = true;
    try {
        FormOf(gMessageBoxes)
            .ShowMessage(
                "Smudge bids are not allowed.  To enable smudge bids, open the rules dialog under "
                "the Game menu.");
    } catch (...) {
        inModalBox_ = false;
        throw;
    }
    inModalBox_ = false;
}

// A button bid takes two events: a press starts tracking the button, and a release over that same
// button returns its bid, while a release elsewhere cancels it. Keys bid at once. Input that finds
// nothing to do here is reported as not consumed.
BidValue HandEngine::GetHumanBid(const TableInput& input, bool& consumed) {
    consumed = true;
    TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
    switch (input.kind) {
        case TableInput::kKey:
            if (input.key == kKeyPass || input.key == kKeyZero) return kBidPass;
            if (input.key >= '2' && input.key <= '5') return static_cast<BidValue>(input.key - '0');
            consumed = false;
            return kBidNotYet;
        case TableInput::kPress:
            for (int bid : kBidButtons) {
                if (panels.GetBidButtonRect(bid).ContainsInclusive(input.x, input.y)) {
                    // Followed until the button is released: moves light it or not.
                    trackedBidButton_ = bid;
                    panels.HighlightBidButton(bid);
                    return kBidNotYet;
                }
            }
            consumed = panels.GetBidPanelRect().ContainsInclusive(input.x, input.y);
            return kBidNotYet;
        case TableInput::kMove:
            // Negative means no button is held; pass is button 0 and has to count as tracked.
            if (trackedBidButton_ < 0) break;
            if (panels.GetBidButtonRect(trackedBidButton_).ContainsInclusive(input.x, input.y)) {
                panels.HighlightBidButton(trackedBidButton_);
            } else {
                panels.UnhighlightBidButton();
            }
            return kBidNotYet;
        case TableInput::kRelease: {
            if (trackedBidButton_ < 0) break;
            const int bid = trackedBidButton_;
            trackedBidButton_ = -1;
            panels.UnhighlightBidButton();
            if (panels.GetBidButtonRect(bid).ContainsInclusive(input.x, input.y)) {
                return static_cast<BidValue>(bid);
            }
            return kBidNotYet;
        }
        default:
            break;
    }
    consumed = false;
    return kBidNotYet;
}

bool HandEngine::EnsureBidPanel() {
    TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
    if (panels.IsBidPanelShown()) return true;
    panels.ShowBidPanel();
    return false;
}

void HandEngine::AcceptHumanBid() {
    TfrmLocation& table = FormOf(frmLocation);
    if (gSoundEffects) table.PlayLocationSound(0);
    TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
    panels.HideBidPanel();
    table.EraseStatusText();
    panels.RefreshContractPanel();
    table.ShowAmbientFrame(3);
}

void HandEngine::ShowBidPrompt() {
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (!gTutor) {
        helpers.ShowStatus(" Place your bid.");
        return;
    }
    // Slot 1 limits how often the advice is worked out, apart from slot 0, which paces the
    // computer seats. A call that finds the slot disarmed only arms it, so advice follows 30 ticks
    // later.
    if (!helpers.TimerExpired(1, kTutorRefreshTicks)) return;
    const BidValue advice = ComputerBidSeat1();
    if (advice == kBidPass) {
        helpers.ShowStatus("Place your bid, Tutor recommends you pass.");
    } else if (advice == kBidSmudge) {
        helpers.ShowStatus("Place your bid, Tutor recommends smudge.");
    } else {
        helpers.ShowStatus("Place your bid, Tutor recommends " + std::to_string(advice) + ".");
    }
}

// Stores the bid before any speech starts. Bids above three are spoken with a gesture, and when
// seat 1 makes one in a partners game, the seat across exclaims about three times in four.
void HandEngine::RecordSoloBid(Seat seat, BidValue bid) {
    RecordBid(seat, bid);
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (seat >= 2 && seat <= 4) {
        std::int16_t phrase = static_cast<std::int16_t>(kPhraseBidBase + 10 * bid);
        if (bid == kBidPass) phrase = kPhrasePass;
        if (bid == kBidSmudge) phrase = kPhraseSmudgeBid;
        if (bid > kBidThree) {
            helpers.StartGestureSpeech(seat, phrase, kExpressionNone);
        } else {
            helpers.StartSpeech(seat, phrase, kExpressionNone);
        }
    } else if (seat == 1 && bid > kBidThree && gRules.partners && PercentChance(75)) {
        helpers.StartGestureSpeech(kSeatAcross, kPhraseExclaim, kExpressionNone);
    }
}

void HandEngine::RecordBid(Seat seat, BidValue bid) {
    if (!IsValidSeat(seat)) return;
    // Must come before FindHighBidder, which reads gBids: the pad's high bid changes only if this
    // new bid takes the lead.
    gBids[seat] = bid;
    ActingSeat = seat;
    TfrmStatistics& pad = FormOf(frmStatistics);
    if (FindHighBidder() == seat) {
        pad.SetHighBidder(seat);
        pad.SetHighBid(bid);
    }
    FormOf(frmMorwickLocation).RefreshContractPanel();
    pad.RefreshScorePad();
    HandStep = kBidStepAdvance;
}

bool HandEngine::NextBidder() {
    gBidder = NextSeat(gBidder);
    for (int seat = 1; seat <= 4; ++seat) {
        if (gBids[seat] == kBidNotYet) return false;
    }
    return true;
}

// While a bid is outstanding this just passes the turn on and resets the step. After the last bid
// the declarer becomes leader and next to play, and gRules.offleading decides between a separate
// trump phase and immediate play.
void HandEngine::CloseSoloBidding() {
    if (NextBidder()) {
        // Clearing gTutor here also means that ShowTrumpPrompt gives no advice in the trump phase
        // that may follow.
        if (gTutorOnce) {
            gTutorOnce = 0;
            gTutor = 0;
        }
        gDeclarer = FindHighBidder();
        gLeader = gSeatToPlay = gDeclarer;
        if (gRules.offleading) {
            gGamePhase = kPhaseTrump;
            if (gDeclarer == 1 && !gDemonstration) {
                FormOf(frmMorwickLocation).ShowTrumpPanel();
                FormOf(frmLocation).ShowStatusText(" Please select the trump suit.");
            }
        } else {
            gGamePhase = kPhasePlay;
        }
        FormOf(frmStatistics).RefreshScorePad();
        if (gGamePhase == kPhasePlay) {
            AddUndoMark();
            FormOf(frmMorwickLocation).RefreshContractPanel();
            SetTurnPrompt(true);
        }
    }
    HandStep = 0;
}

// Looks at the seats from the one after the dealer round to the dealer. Because of >=, an equal
// bid goes to the later seat: with 2, pass, 3 and 3 in that order, the third seat leads at first,
// then the dealer's 3 takes over.
Seat HandEngine::FindHighBidder() const {
    int best = kBidNotYet;
    Seat bestSeat = 1;
    Seat seat = gDealer;
    for (int i = 0; i < 4; ++i) {
        seat = NextSeat(seat);
        if (gBids[seat] >= best) {
            best = gBids[seat];
            bestSeat = seat;
        }
    }
    return bestSeat;
}

Seat HandEngine::GetDeclarer() const { return gDeclarer; }

// Works like StepBidding, but the second step can take several calls: CloseSoloTrump returns false
// while its pause runs, and HandStep stays put.
bool HandEngine::StepTrump(const TableInput& input) {
    bool consumed = false;
    if (HandStep == kTrumpStepChoose) {
        if (IsLocalSeat(gDeclarer)) {
            const Seat seat = gDeclarer;
            const std::uint8_t suit = GetTrumpChoice(seat, input, consumed);
            if (suit != kNoSuit) {
                if (!IsNetworkGame()) {
                    AnnounceTrump(seat, suit);
                } else if (network_ != nullptr) {
                    network_->SendTrump(seat, suit);
                } else {
                    SetTrump(suit);  // no one to tell
                }
                HandStep = kTrumpStepAnnounced;
            }
        }
    } else if (HandStep == kTrumpStepAnnounced) {
        if (!IsNetworkGame()) {
            consumed = CloseSoloTrump();
        } else {
            consumed = CloseNetTrump();
        }
    }
    return consumed;
}

// A computer answer outside 0 to 3 becomes kNoSuit, which leaves the step where it is, so the seat
// is asked again, for seats other than 1 after a new countdown. Seat 1's panel stays open until a
// suit is picked.
std::uint8_t HandEngine::GetTrumpChoice(Seat seat, const TableInput& input, bool& consumed) {
    consumed = false;
    const bool solo = !IsNetworkGame();
    if (seat == 1) {
        if (solo && gDemonstration) {
            consumed = true;
            const int suit = ComputerTrumpSeat1();
            return IsSuit(suit) ? static_cast<std::uint8_t>(suit) : kNoSuit;
        }
        if (solo) ShowTrumpPrompt();
        const std::uint8_t suit = GetHumanTrump(input, consumed);
        if (suit != kNoSuit) FormOf(frmMorwickLocation).HideTrumpPanel();
        return suit;
    }

    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (solo) helpers.ShowStatus(SeatStatusText(seat, " is picking trump..."));
    if (!helpers.TimerExpired(0, ComputerChoiceWait())) return kNoSuit;
    consumed = true;
    const int suit = ComputerTrump(seat);
    return IsSuit(suit) ? static_cast<std::uint8_t>(suit) : kNoSuit;
}

// A press on a suit button counts at once, without waiting for the release as a bid does. A press
// elsewhere on the panel is consumed without choosing; one outside it is not.
std::uint8_t HandEngine::GetHumanTrump(const TableInput& input, bool& consumed) {
    consumed = true;
    if (input.kind == TableInput::kKey) {
        switch (input.key) {
            case 'S':
                return kSpades;
            case 'H':
                return kHearts;
            case 'C':
                return kClubs;
            case 'D':
                return kDiamonds;
            default:
                consumed = false;
                return kNoSuit;
        }
    }
    if (input.kind == TableInput::kPress) {
        TfrmMorwickLocation& panels = FormOf(frmMorwickLocation);
        for (int suit = 0; suit < 4; ++suit) {
            if (panels.GetSuitButtonRect(suit).ContainsInclusive(input.x, input.y)) {
                return static_cast<std::uint8_t>(suit);
            }
        }
        consumed = panels.GetTrumpPanelRect().ContainsInclusive(input.x, input.y);
        return kNoSuit;
    }
    consumed = false;
    return kNoSuit;
}

void HandEngine::ShowTrumpPrompt() {
    if (!gTutor) {
        FormOf(frmLocation).ShowStatusText(" Please select the trump suit.");
        return;
    }
    // Same throttle as in ShowBidPrompt: slot 1 keeps the recommendation from being worked out on
    // every poll.
    if (!FormOf(frmGameHelpers).TimerExpired(1, kTutorRefreshTicks)) return;
    const int suit = ComputerTrumpSeat1();
    if (IsSuit(suit)) FormOf(frmLocation).ShowStatusText(kSuitTutorTexts[suit]);
}

void HandEngine::AnnounceTrump(Seat seat, std::uint8_t suit) {
    if (!IsSuit(suit)) return;
    SetTrump(suit);
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    helpers.ShowStatus(kSuitTrumpTexts[suit]);
    if (seat != 1) helpers.StartSpeech(seat, kSuitPhrases[suit], kExpressionNone);
}

void HandEngine::SetTrump(std::uint8_t suit) {
    gTrump = suit;
    FormOf(frmMorwickLocation).RefreshContractPanel();
    HandStep = kTrumpStepAnnounced;
}

// Holds the announcement on screen for 15 ticks per speed step, 45 at gGameDelay 3, unless a
// talking puppet has just spoken the suit. Slot 0 is free for this, since a computer seat's
// countdown ended when it chose. A negative speed counts as 0.
bool HandEngine::CloseSoloTrump() {
    if (!gTalkingPuppets || gDeclarer == 1) {
        const auto wait = static_cast<std::uint32_t>(15 * (gGameDelay < 0 ? 0 : gGameDelay));
        if (!FormOf(frmGameHelpers).TimerExpired(0, wait)) return false;
    }
    gGamePhase = kPhasePlay;
    HandStep = kPlayStepChooseCard;
    gTrumpNamed = 1;
    AddUndoMark();
    SetTurnPrompt(true);
    return true;
}

}  // namespace pallow
