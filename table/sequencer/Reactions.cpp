/*
 * Chooses how the computer seats react when a card is committed or a trick is completed, and times
 * two idle behaviours by the tick clock. Reactions take two steps: a classifier reads the game
 * state and returns a code, then ReactToCard or ReactToTrick turns the code into a speaker, an
 * expression and a phrase for frmGameHelpers. ReactToCard leaves the reacting seat in
 * gCardReactor, which ReactToTrick reads before it lets a seat speak. The classifiers draw random
 * numbers, so a second call on the same state can return a different code.
 */
#include "table/sequencer/Reactions.h"

#include <array>

#include "common/ResourceIds.h"
#include "engine/EngineForms.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/TickClock.h"
#include "table/sequencer/ReactionTables.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow {

namespace {

constexpr int kRankDeuce = 0;
constexpr int kRankThree = 1;
constexpr int kRankFour = 2;

// Rewritten by each ReactToCard call, so it describes the latest card alone: if seat 2 reacts and
// seat 4 then plays without reacting, it is 0 again.
Seat gCardReactor = 0;
// The tick from which a pointer remark may be made; 0 means at once.
std::uint64_t gNextPointerRemark = 0;
// Start, second, third and end of the ambient animation; start 0: none drawn yet.
std::array<std::uint64_t, 4> gAmbientSchedule{};

// Both classifiers check this before they call Trump, which needs a real suit to build a card
// from.
bool HasTrump() { return gTrump <= 3; }
Card Trump(int rank) { return static_cast<Card>(MakeCard(rank, gTrump)); }
bool Partners() { return gRules.partners != 0; }

// The -2 keeps an invalid declarer from indexing gBids, and it fails the "at least 4" tests below.
BidValue DeclarerBid() { return IsValidSeat(gDeclarer) ? gBids[gDeclarer] : BidValue{-2}; }

// Seats 2 and 4 always oppose the player; seat 3 only in individual play.
bool IsOpponentOfPlayer(Seat seat) { return seat == 2 || seat == 4 || (seat == 3 && !Partners()); }

std::int16_t EitherPhrase(std::int16_t a, std::int16_t b) { return PercentChance(50) ? a : b; }

}  // namespace

// The ace tests come first and the later tests run only while no code is set, so a card draws at
// most one reaction.
ReactionCode ClassifyCardReaction(Seat s, const Trick& t) {
    if (!IsValidSeat(s) || !HasTrump()) return kReactNone;
    if (gTrickNumber == 0 && s == gDeclarer) return kReactNone;
    const bool partnerCase = s == 3 && Partners();
    const Card card = t[s];
    const Card ace = Trump(kRankAce);
    ReactionCode code = kReactNone;
    if (card == ace && s != gDeclarer && DeclarerBid() >= 4)
        code = partnerCase ? kReactPartnerAceAgainstBid : kReactAceAgainstBid;
    // This draw can replace the code set just above. ReactToCard handles both ace codes alike, so
    // what is shown stays the same.
    if (card == ace && PercentChance(5))
        code = partnerCase ? kReactPartnerAceRandom : kReactAceRandom;
    if (code == kReactNone && TrickHasCard(t, ace) &&
        (card == Trump(kRankQueen) || card == Trump(kRankKing)) && PercentChance(15))
        code = partnerCase ? kReactPartnerTrumpUnderAce : kReactTrumpUnderAce;
    if (code == kReactNone && card == Trump(kRankJack)) {
        // The winner is worked out from the cards in the trick as passed. With partners, a jack
        // beaten by the partner's own card is not lost: seat 2's jack under seat 4's ace gives no
        // code.
        const Seat winner = TrickWinner(t, gLeader);
        if (winner != s && !(Partners() && winner == PartnerSeat(s)))
            code = partnerCase ? kReactPartnerJackLost : kReactJackLost;
    }
    return code;
}

void ReactToCard(Seat seat, const Trick& trick) {
    gCardReactor = 0;
    const ReactionCode code = ClassifyCardReaction(seat, trick);
    if (code == kReactNone) return;
    std::uint8_t expression = kExpressionSad;
    std::int16_t phrase = 0;
    switch (code) {
        case kReactPartnerTrumpUnderAce:
        case kReactPartnerJackLost:
            phrase = EitherPhrase(-20, 20);
            break;
        case kReactPartnerAceRandom:
        case kReactPartnerAceAgainstBid:
            expression = kExpressionHappy;
            phrase = EitherPhrase(-10, 30);
            break;
        case kReactTrumpUnderAce:
        case kReactJackLost:
            phrase = EitherPhrase(10, 20);
            break;
        default:  // the ace of trump
            expression = kExpressionHappy;
            phrase = PercentChance(70) ? 30 : 1100;
            break;
    }
    FormOf(frmGameHelpers).StartGestureSpeech(seat, phrase, expression);
    gCardReactor = seat;
}

// The first matching test returns, so the order is the priority: a hurt bid, then the low trumps,
// then the trump jack, then the rare remarks. The trick number is checked because it indexes
// gTricks.
ReactionCode ClassifyTrickReaction(Seat w) {
    if (!IsValidSeat(w) || !HasTrump() || gTrickNumber < 0 || gTrickNumber >= kTrickRecords)
        return kReactNone;
    const Trick& t = gTricks[gTrickNumber];
    const bool partners = Partners();
    const bool localSide = w == 1 || (w == 3 && partners);
    // The value for the player, for the player's partner, for anyone else.
    const auto byWinner = [&](ReactionCode mine, ReactionCode partner, ReactionCode other) {
        if (w == 1) return mine;
        if (w == 3 && partners) return partner;
        return other;
    };
    const Card deuce = Trump(kRankDeuce);
    const BidValue bid = DeclarerBid();
    // The winner must be neither the declarer nor the declarer's partner. Losing any trick hurts a
    // bid of 5, while a bid of 4 is hurt when the lost trick holds the trump ace or deuce. A bid
    // of 4 that loses a trick with just the trump king falls through to the tests below.
    if (bid >= 4 && w != gDeclarer && !(partners && w == PartnerSeat(gDeclarer)) &&
        (bid == 5 || TrickHasCard(t, Trump(kRankAce)) || TrickHasCard(t, deuce))) {
        if (localSide) return kReactBidHurtByUs;
        if (partners && gDeclarer == 3) return kReactPartnerBidHurt;
        return kReactBidHurt;
    }
    if (TrickHasCard(t, deuce))
        return byWinner(kReactLowTakenByMe, kReactLowTakenByPartner, kReactLowTakenByOther);
    // The three counts while the deuce is unplayed; the four counts only while both the deuce and
    // the three are unplayed.
    if (!IsCardPlayed(deuce) &&
        (TrickHasCard(t, Trump(kRankThree)) ||
         (!IsCardPlayed(Trump(kRankThree)) && TrickHasCard(t, Trump(kRankFour)))) &&
        PercentChance(25))
        return byWinner(kReactLowOutTakenByMe, kReactLowOutTakenByPartner,
                        kReactLowOutTakenByOther);
    if (TrickHasCard(t, Trump(kRankJack)))
        return byWinner(kReactJackTakenByMe, kReactJackTakenByPartner, kReactJackTakenByOther);
    bool opponentTrump = false;
    bool opponentAce = false;
    for (Seat s = 2; s <= 4; ++s) {
        if (!IsOpponentOfPlayer(s)) continue;
        opponentTrump = opponentTrump || IsCardOfSuit(t[s], gTrump);
        // An ace of any suit counts here, unlike the trump ace tested above.
        opponentAce = opponentAce || CardRank(t[s]) == kRankAce;
    }
    // The draws follow one another: with both flags set, the trump code has a 3 percent chance and
    // the ace code 3 percent of the remaining 97.
    if (opponentTrump && PercentChance(3)) return kReactOpponentTrump;
    if (opponentAce && PercentChance(3)) return kReactOpponentAce;
    if (PercentChance(3)) return kReactIdleRemark;
    return kReactNone;
}

void ReactToTrick(Seat w) {
    const ReactionCode code = ClassifyTrickReaction(w);
    if (code == kReactNone) return;
    const bool partners = Partners();
    Seat speaker = 0;
    std::uint8_t expression = kExpressionHappy;
    std::int16_t phrase = 0;
    bool gesture = false;
    switch (code) {
        case kReactBidHurt:
            speaker = partners ? 3 : static_cast<Seat>(RandomRange(2, 4));
            expression = partners ? kExpressionSad : kExpressionHappy;
            phrase = partners ? EitherPhrase(-20, 20) : std::int16_t{30};
            gesture = true;
            break;
        case kReactPartnerBidHurt:
            speaker = 3;
            expression = kExpressionSad;
            phrase = EitherPhrase(10, 20);
            gesture = true;
            break;
        case kReactBidHurtByUs:
            // The declarer is a computer seat here, since this code is returned only when the
            // player's side took the trick from an opposing declarer.
            speaker = gDeclarer;
            expression = kExpressionSad;
            phrase = EitherPhrase(10, 20);
            gesture = true;
            break;
        case kReactLowTakenByMe:
        case kReactLowOutTakenByMe:
        case kReactJackTakenByMe:
            gesture = PercentChance(20);
            if (partners) {
                speaker = 3;
                expression = kExpressionHappy;
                phrase = PercentChance(25) ? (code == kReactJackTakenByMe ? 1120 : 1110) : -10;
            } else {
                speaker = static_cast<Seat>(RandomRange(2, 4));
                expression = kExpressionSad;
                phrase = 20;
            }
            break;
        case kReactLowTakenByPartner:
        case kReactLowOutTakenByPartner:
        case kReactJackTakenByPartner:
        case kReactLowTakenByOther:
        case kReactLowOutTakenByOther:
        case kReactJackTakenByOther: {
            // Relies on the numeric order of the codes: the partner's are 13 to 15 and the others'
            // 19 to 21.
            const bool byPartner = code <= kReactJackTakenByPartner;
            speaker = byPartner ? Seat{3} : w;
            expression = kExpressionHappy;
            const bool jack = code == kReactJackTakenByPartner || code == kReactJackTakenByOther;
            phrase = PercentChance(25) ? (jack ? 1120 : 1110) : EitherPhrase(0, 30);
            gesture = PercentChance(20);
            break;
        }
        default: {  // an opponent's ace or trump, or nothing special
            speaker = static_cast<Seat>(RandomRange(2, 4));
            const bool sameSide = speaker == w || (partners && speaker == PartnerSeat(w));
            expression = sameSide ? kExpressionHappy : kExpressionSad;
            phrase = kPhraseExclaim;
            break;
        }
    }
    // The seat that has just remarked on its own card keeps quiet about the trick.
    if (speaker < 2 || speaker > 4 || speaker == gCardReactor) return;
    TfrmGameHelpers& helpers = FormOf(frmGameHelpers);
    if (gesture)
        helpers.StartGestureSpeech(speaker, phrase, expression);
    else
        helpers.StartSpeech(speaker, phrase, expression);
}

Seat CardReactor() { return gCardReactor; }

// Also the first check in RemarkOnPointerAway, so both apply the same conditions.
bool PointerRemarkDue(GameHelpersForm& helpers) {
    return gGamePhase == kPhasePlay && !helpers.IsBusy() && TickCount() >= gNextPointerRemark;
}

void RemarkOnPointerAway(int pointerY, GameHelpersForm& helpers) {
    // A pointer at -15 is still too near; -16 passes.
    if (!PointerRemarkDue(helpers) || pointerY >= -15) return;
    if (RandomRange(0, 19) != 1) return;  // drawn again on the next tick
    helpers.RunSpeech(static_cast<Seat>(RandomRange(2, 4)), kPhraseExclaim);
    // The clock is read again after the blocking speech, so the pause of 240 to 480 ticks starts
    // when the clip has ended.
    gNextPointerRemark = TickCount() + 60 * static_cast<std::uint64_t>(RandomRange(4, 8));
}

void AnimateAmbientScenery(bool atEndOfHand) {
    auto& when = gAmbientSchedule;
    const std::uint64_t now = TickCount();
    // A start of 0 asks for a new schedule. At tick 1000, draws of 2, 5, 0 and 10 give 1240, 1275,
    // 1305 and 1345: frame 1 from 1240, frame 2 from 1275, frame 1 from 1305, and frame 0 at the
    // first call from 1345 on.
    if (when[0] == 0) {
        when[0] = now + 120 + 60 * static_cast<std::uint64_t>(RandomRange(0, 22));
        when[1] = when[0] + 30 + static_cast<std::uint64_t>(RandomRange(0, 10));
        when[2] = when[1] + 30 + static_cast<std::uint64_t>(RandomRange(0, 10));
        when[3] = when[2] + 30 + static_cast<std::uint64_t>(RandomRange(0, 10));
    }
    // The schedule keeps running while the scenery is held still. If its end passes meanwhile, the
    // next active call goes straight to frame 0.
    if (gGamePhase == kPhaseIdle || atEndOfHand) return;
    if (now < when[0]) return;
    TfrmLocation& location = FormOf(frmLocation);
    if (now < when[1]) {
        location.ShowAmbientFrame(1);
    } else if (now < when[2]) {
        location.ShowAmbientFrame(2);
    } else if (now < when[3]) {
        location.ShowAmbientFrame(1);
    } else {
        location.ShowAmbientFrame(0);
        // Makes the next call draw a fresh schedule.
        when.fill(0);
    }
}

void ResetReactions() {
    gCardReactor = 0;
    gNextPointerRemark = 0;
    gAmbientSchedule.fill(0);
}

}  // namespace pallow
