// The puppets drawn layer by layer into the table's back buffer, the layer changes that repaint
// the table around a puppet, and the timers that make puppets blink, talk and change faces.

#include <chrono>
#include <thread>

#include "common/Rect.h"
#include "net/NetPlayers.h"
#include "platform/DirectSound.h"
#include "prefs/PlugInSettings.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/TickClock.h"
#include "table/puppets/Players.h"
#include "table/puppets/PuppetNames.h"
#include "table/sequencer/Reactions.h"

namespace pallow {

namespace {

// The rows at the bottom of the back buffer that a repaint behind a puppet leaves as they are.
constexpr int kUntouchedBottomRows = 19;
// The hovered puppet looks up after more than this many ticks.
constexpr std::uint32_t kHoverBeforeLooking = 15;

// The count is cut to 32 bits and wraps to 0, so its times are compared through Reached or by
// unsigned subtraction, not with < or >.
std::uint32_t Now() { return static_cast<std::uint32_t>(TickCount2()); }

// True once now has reached the time; the difference is taken modulo 2^32, so a deadline set
// just before the count wraps still falls due.
bool Reached(std::uint32_t now, std::uint32_t time) {
    // A time of 0xFFFFFFF0 and a now of 0x00000005 differ by 21, so the deadline has passed though
    // now is the smaller number. The sign decides, so a deadline must lie less than 2^31 ticks
    // away.
    return static_cast<std::int32_t>(now - time) >= 0;
}

bool IsPuppetSeat(Seat seat) { return seat >= 2 && seat <= 4; }

// Takes the corner from position and the extent from size: (100, 50) with a size 40 wide and 30
// high gives {100, 50, 140, 80}.
Rect PlaceAt(const Rect& position, const Rect& size) {
    return {position.left, position.top, position.left + size.Width(),
            position.top + size.Height()};
}

// Without the two tests, an empty rectangle at (0, 0) would stretch the repaint area to the corner
// of the table.
Rect UnionRects(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

// --- Seats ----------------------------------------------------------------------------------

bool PlayersForm::IsSeatActive(Seat seat) const {
    if (!IsPuppetSeat(seat)) return false;
    if (gGameMode == kNetworkMode) return SeatToNetPlayerIndex(seat) != -1;
    return gGamePhase != kPhaseIdle;
}

// Picks the seats that can show a player's own picture. Such a seat takes no poses and its eyes
// are kept open, so the methods that draw or change those layers ask this first.
bool PlayersForm::IsMumkinSeat(Seat seat) const {
    if (gGameMode != kNetworkMode || !IsSeatActive(seat)) return false;
    const int row = SeatToNetPlayerIndex(seat);
    if (row == -1 || GetNetPlayerSkill(row) != 0) return false;
    return PuppetNameOf(folders_, PuppetOfSeat(seat).plugInFile).find("Mumkin") !=
           std::string::npos;
}

// --- Rectangles -----------------------------------------------------------------------------

Rect PlayersForm::BaseRect(Seat seat) const {
    const PuppetRecord& r = PuppetOfSeat(seat);
    return PlaceAt(r.basePosition, r.baseSize);
}

Rect PlayersForm::PoseRect(Seat seat) const {
    const PuppetRecord& r = PuppetOfSeat(seat);
    return PlaceAt(r.posePosition, r.poseSize);
}

Rect PlayersForm::ExpressionRect(Seat seat, int expression) const {
    const PuppetRecord& r = PuppetOfSeat(seat);
    // The placement comes from cell 3 for every expression, the size from the expression's own
    // cell. Values outside 1 to 3 use cell 0, which keeps the index in range.
    const std::size_t cell = (expression >= 1 && expression <= 3) ? expression : 0;
    return PlaceAt(r.expressionCells[3], r.expressionCells[cell]);
}

Rect PlayersForm::MouthRect(Seat seat) const {
    const PuppetRecord& r = PuppetOfSeat(seat);
    return PlaceAt(r.mouthPosition, r.mouthCells[0]);
}

// Slot 1 is for closed eyes, slot 0 for the other states. Asking for open eyes therefore gives the
// rectangle of the looking eyes, which SetEyes repaints on opening and TrackPointerWithPuppets
// compares with the pointer.
Rect PlayersForm::EyesRect(Seat seat, int state) const {
    const PuppetRecord& r = PuppetOfSeat(seat);
    const std::size_t i = state == kEyesClosed ? 1 : 0;
    return PlaceAt(r.eyesPositions[i], r.eyesSizes[i]);
}

// faceRect is relative to the base picture. With the base at (200, 100), {10, 20, 60, 80} becomes
// {210, 120, 260, 180}.
Rect PlayersForm::FaceRect(Seat seat) const {
    const PuppetRecord& r = PuppetOfSeat(seat);
    const int dx = r.basePosition.left;
    const int dy = r.basePosition.top;
    return {r.faceRect.left + dx, r.faceRect.top + dy, r.faceRect.right + dx,
            r.faceRect.bottom + dy};
}

// --- Drawing one layer ----------------------------------------------------------------------

void PlayersForm::DrawBase(Seat seat) {
    if (!location_ || !IsSeatActive(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    location_->CompositeSprite(r.basePicture, r.baseMask, r.blendFlag != 0, BaseRect(seat),
                               r.basePicture.Bounds());
    // The player's picture goes on after the base, which would otherwise cover it. It is left off
    // during talking, so the mouth frames lie on the bare base.
    if (!r.talking) DrawNetworkFace(seat);
}

// The index counts from 0, so callers pass pose - 1. The base is not drawn here; callers put it
// down first when the pose is not a full frame.
void PlayersForm::DrawPoseFrame(Seat seat, int which) {
    if (!location_ || !IsSeatActive(seat) || IsMumkinSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    const Picture24& picture = which == 0 ? r.pose1Picture : r.pose2Picture;
    const MaskPicture& mask = which == 0 ? r.pose1Mask : r.pose2Mask;
    location_->CompositeSprite(picture, mask, r.blendFlag != 0, PoseRect(seat),
                               {0, 0, r.poseSize.Width(), r.poseSize.Height()});
}

void PlayersForm::DrawExpressionFrame(Seat seat, int expression) {
    if (expression < 1 || expression > 3) {
        DrawBase(seat);
        return;
    }
    if (!location_ || !IsSeatActive(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    // The third cell's rectangle may lie outside the strip; the compositor draws only what the
    // strip and its mask hold.
    location_->CompositeSprite(r.expressionStrip, r.expressionMask, r.blendFlag != 0,
                               ExpressionRect(seat, expression),
                               r.expressionCells[static_cast<std::size_t>(expression)]);
    // A player's picture stays whole on a picture puppet: the expression shows round it.
    if (!r.talking) DrawNetworkFace(seat);
}

void PlayersForm::DrawMouthFrame(Seat seat, int frame) {
    PuppetRecord& r = PuppetOfSeat(seat);
    if (r.mouthStrip.Width() == 0) return;
    // Frames count from 1 and cells from 0, so frame 2 comes from cell 1. Frame 0 is the mouth at
    // rest, which is the base.
    if (frame != 1 && frame != 2) {
        DrawExpressionFrame(seat, 0);
        return;
    }
    if (!location_ || !IsSeatActive(seat)) return;
    location_->CompositeSprite(r.mouthStrip, r.mouthMask, r.blendFlag != 0, MouthRect(seat),
                               r.mouthCells[static_cast<std::size_t>(frame - 1)]);
}

void PlayersForm::DrawEyes(Seat seat, int state) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (IsMumkinSeat(seat)) state = kEyesOpen;
    // Stored before the test for an active seat, so a change made while nothing can be drawn is
    // still there for the next DrawPuppet.
    r.eyeState = static_cast<std::uint8_t>(state);
    if (state != kEyesClosed && state != kEyesLooking) {
        DrawBase(seat);
        return;
    }
    if (!location_ || !IsSeatActive(seat)) return;
    const std::size_t i = state == kEyesClosed ? 1 : 0;
    location_->CompositeSprite(r.eyesPictures[i], r.eyesMasks[i], r.blendFlag != 0,
                               EyesRect(seat, state), r.eyesPictures[i].Bounds());
}

void PlayersForm::DrawNetworkFace(Seat seat) {
    if (!location_ || !gShowCustomPuppets || !IsMumkinSeat(seat)) return;
    const Picture24* face = SeatFace(seat);
    if (face == nullptr || face->IsEmpty()) return;
    const PuppetRecord& r = PuppetOfSeat(seat);
    const Rect to = FaceRect(seat);
    const int w = to.Width();
    const int h = to.Height();
    if (w <= 0 || h <= 0) return;
    // The frame starts filled with faceColour, and whatever the fitted picture does not cover
    // keeps that colour.
    Picture24 framed(w, h, ColorFromRef(r.faceColour));
    const Rect fit =
        FitRectCentered(Rect{0, 0, face->Width(), face->Height()}, Rect{0, 0, w, h}, kFitNeverGrow);
    StretchPicture(*face, framed, fit);
    // Without a face mask of its own the whole rectangle is opaque.
    const MaskPicture opaque(w, h, 0);
    const MaskPicture& mask = r.faceMask ? *r.faceMask : opaque;
    location_->CompositeSprite(framed, mask, r.blendFlag != 0, to, framed.Bounds());
}

// Draws the first layer that applies: pose, expression, mouth, eyes, then the bare base. With pose
// 1 and expression 2 the pose alone shows. A layer that is not a full frame needs the base under
// it, so the base is drawn before it.
void PlayersForm::DrawPuppet(Seat seat) {
    if (!location_ || !IsSeatActive(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    const bool mumkin = IsMumkinSeat(seat);
    if (mumkin) r.eyeState = kEyesOpen;
    if (!mumkin && (r.pose == 1 || r.pose == 2)) {
        // A full-frame flag counts only when the pose has a picture; with an empty one the base is
        // still drawn, so the seat is not left blank.
        const bool fullFrame = r.pose == 1 ? (r.pose1FullFrame && !r.pose1Picture.IsEmpty())
                                           : (r.pose2FullFrame && !r.pose2Picture.IsEmpty());
        if (!fullFrame) DrawBase(seat);
        DrawPoseFrame(seat, r.pose - 1);
    } else if (r.expression >= 1 && r.expression <= 3) {
        const bool fullFrame =
            r.expression == 3 || r.expressionFullFrame[static_cast<std::size_t>(r.expression - 1)];
        if (!fullFrame) DrawBase(seat);
        DrawExpressionFrame(seat, r.expression);
    } else if ((r.mouthFrame == 1 || r.mouthFrame == 2) && r.mouthStrip.Width() != 0) {
        if (!r.mouthFullFrame[0]) DrawBase(seat);
        DrawMouthFrame(seat, r.mouthFrame);
    } else if (r.eyeState == kEyesClosed || r.eyeState == kEyesLooking) {
        const bool fullFrame =
            r.eyeState == kEyesClosed ? r.eyeState1FullFrame : r.eyeState2FullFrame;
        if (!fullFrame) DrawBase(seat);
        DrawEyes(seat, r.eyeState);
    } else {
        DrawBase(seat);
    }
}

// --- What lies behind and in front of a puppet ----------------------------------------------

void PlayersForm::RedrawBehindPuppet(Seat seat) {
    // Paints from back to front. Callers set a ClipScope first, so this full-size drawing changes
    // just the area being repainted. The puppet and then RedrawInFrontOfPuppet must follow, or the
    // area lacks its upper layers.
    if (!location_) return;
    const Picture24& background = location_->Background();
    // With a background 600 rows high, rows 0 to 580 are copied. The max keeps a very low
    // background from giving a negative bottom.
    const Rect above{0, 0, background.Width(),
                     std::max(0, background.Height() - kUntouchedBottomRows)};
    location_->CopyPictureRect(background, above, above);
    if (location_->IsLocationLoaded()) {
        location_->DrawTrickPiles();
        const int n = gTrickNumber >= 0 && gTrickNumber < kTrickRecords ? gTrickNumber : 0;
        location_->DrawTrickCards(gTricks[static_cast<std::size_t>(n)]);
    }
    if (panels_) panels_->DrawContractPanel();
    // The puppet across lies furthest back, so it goes before the side puppets. When the seat is
    // the one across, no puppet is drawn here; RedrawInFrontOfPuppet adds both sides over it.
    if (seat == kSeatLeft) {
        DrawPuppet(kSeatAcross);
        DrawPuppet(kSeatRight);
    } else if (seat == kSeatRight) {
        DrawPuppet(kSeatAcross);
        DrawPuppet(kSeatLeft);
    }
}

void PlayersForm::RedrawInFrontOfPuppet(Seat seat) {
    // Runs once the puppet itself is drawn and lays back what overlaps it, ending with the panels
    // and the status text, which therefore stay on top.
    if (!location_) return;
    if (location_->IsLocationLoaded()) {
        location_->DrawOwnHand();
        if (gTutorCard != -1) location_->HighlightOwnCard(gTutorCard);
        location_->DrawAmbientFrame(3);
    }
    if (seat == kSeatAcross) {
        DrawPuppet(kSeatLeft);
        DrawPuppet(kSeatRight);
    }
    if (panels_) {
        panels_->DrawScorePanelIfShown();
        panels_->DrawBidPanelIfShown();
        panels_->DrawTrumpPanelIfShown();
    }
    if (location_->IsStatusTextShown()) location_->ShowStatusText();
}

// --- Changing one layer ---------------------------------------------------------------------

void PlayersForm::SetExpression(Seat seat, std::uint8_t expression) {
    // The record changes even when nothing can be drawn. Clearing the hold deadline cancels a
    // running ShowExpressionFor, so that method has to set its deadline after calling this one.
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    r.expression = expression;
    r.expressionHoldDeadline = 0;
    r.eyeState = kEyesOpen;
    r.mouthFrame = 0;
    if (!location_ || !IsSeatActive(seat)) return;
    const Rect target = BaseRect(seat);
    {
        ClipScope clip(location_->Scene(), target);
        // RedrawBehindPuppet leaves the bottom rows alone, so this copy clears the old puppet from
        // any part of the rectangle that reaches into them.
        location_->CopyPictureRect(location_->Background(), target, target);
        RedrawBehindPuppet(seat);
        if (expression >= 1 && expression <= 3) {
            const bool fullFrame =
                expression == 3 || r.expressionFullFrame[static_cast<std::size_t>(expression - 1)];
            if (!fullFrame) DrawBase(seat);
            DrawExpressionFrame(seat, expression);
        } else {
            DrawBase(seat);
        }
        RedrawInFrontOfPuppet(seat);
    }
    location_->ShowRect(target);
}

void PlayersForm::SetMouth(Seat seat, int frame) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (r.mouthStrip.Width() == 0) return;
    r.mouthFrame = static_cast<std::int16_t>(frame);
    r.eyeState = kEyesOpen;
    // A mouth at rest is drawn as the plain base, so the stored expression is dropped to match.
    if (frame == 0) r.expression = 0;
    if (!location_ || !IsSeatActive(seat)) return;
    const Rect target = MouthRect(seat);
    {
        ClipScope clip(location_->Scene(), target);
        // A full-frame mouth picture stands without the base, so the background is copied back
        // first; a partial one is laid on a fresh base.
        if (r.mouthFullFrame[0]) {
            location_->CopyPictureRect(location_->Background(), target, target);
            RedrawBehindPuppet(seat);
            DrawMouthFrame(seat, frame);
        } else {
            RedrawBehindPuppet(seat);
            if (frame != 0) {
                DrawBase(seat);
                DrawMouthFrame(seat, frame);
            } else {
                DrawExpressionFrame(seat, 0);
            }
        }
        RedrawInFrontOfPuppet(seat);
    }
    location_->ShowRect(target);
}

void PlayersForm::SetEyes(Seat seat, int state) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (IsMumkinSeat(seat)) state = kEyesOpen;
    // Read before it is overwritten, because the repaint area and the branch below depend on what
    // was drawn last.
    const int old = r.eyeState;
    r.eyeState = static_cast<std::uint8_t>(state);
    // Opening the eyes returns the puppet to its base, so the other layers are cleared too. During
    // talking, AnimateTalking then steps the mouth on from frame 0.
    if (state == kEyesOpen) {
        r.expression = 0;
        r.mouthFrame = 0;
        r.pose = 0;
    }
    if (!location_ || !IsSeatActive(seat)) return;
    Rect target = EyesRect(seat, state);
    // Opening eyes that were drawn closed at a place of their own covers that place too.
    if (state == kEyesOpen && old == kEyesClosed)
        target = UnionRects(target, EyesRect(seat, kEyesClosed));
    const bool fullFrame = (state == kEyesClosed && r.eyeState1FullFrame) ||
                           (state == kEyesLooking && r.eyeState2FullFrame);
    {
        ClipScope clip(location_->Scene(), target);
        // Full-frame eyes, and a change from looking eyes, rebuild the area from the background
        // up. Otherwise the eye picture goes straight onto what the back buffer holds; opening
        // repaints what lies behind, and DrawEyes adds the base.
        if (fullFrame || old == kEyesLooking) {
            location_->CopyPictureRect(location_->Background(), target, target);
            RedrawBehindPuppet(seat);
            if (state == kEyesOpen)
                DrawExpressionFrame(seat, 0);
            else
                DrawEyes(seat, state);
        } else {
            if (state == kEyesOpen) RedrawBehindPuppet(seat);
            DrawEyes(seat, state);
        }
        RedrawInFrontOfPuppet(seat);
    }
    location_->ShowRect(target);
}

void PlayersForm::SetPose(Seat seat, int pose) {
    // Unlike SetExpression, this refuses an inactive seat before the record changes, so no pose is
    // stored for it.
    if (!IsPuppetSeat(seat) || !IsSeatActive(seat) || IsMumkinSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    // A pose may reach beyond the base. Repainting both rectangles lets a return to pose 0 clear
    // what was drawn outside it.
    const Rect target = UnionRects(BaseRect(seat), PoseRect(seat));
    r.pose = static_cast<std::int16_t>(pose);
    r.mouthFrame = 0;
    r.eyeState = kEyesOpen;
    r.expression = 0;
    if (!location_) return;
    {
        ClipScope clip(location_->Scene(), target);
        location_->CopyPictureRect(location_->Background(), target, target);
        RedrawBehindPuppet(seat);
        // As the whole puppet is drawn: a pose that is not a full frame lies over the base, so
        // a later composition of the table shows the same.
        if (pose == 1 || pose == 2) {
            const bool fullFrame = pose == 1 ? (r.pose1FullFrame && !r.pose1Picture.IsEmpty())
                                             : (r.pose2FullFrame && !r.pose2Picture.IsEmpty());
            if (!fullFrame) DrawBase(seat);
            DrawPoseFrame(seat, pose - 1);
        } else {
            DrawBase(seat);
        }
        RedrawInFrontOfPuppet(seat);
    }
    location_->ShowRect(target);
}

// --- Timers ---------------------------------------------------------------------------------

void PlayersForm::StartTalking(Seat seat) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    const std::uint32_t now = Now();
    // Set before SetExpression, so DrawBase already leaves the player's picture off. The mouth
    // falls due at once, while the first blink waits 10 to 80 ticks.
    r.talking = 1;
    r.mouthFrame = 0;
    r.mouthStepTime = now;
    r.blinkTime = now + static_cast<std::uint32_t>(RandomRange(10, 80));
    r.closeEyesNext = 1;
    r.eyeState = kEyesOpen;
    SetExpression(seat, 0);
}

void PlayersForm::StopTalking(Seat seat) {
    if (!IsPuppetSeat(seat)) return;
    SetMouth(seat, 0);
    PuppetOfSeat(seat).talking = 0;
}

// One step of talking, to be called repeatedly as ChatterIfDue does. The eyes come first: opening
// them resets the mouth frame, and SetMouth marks them open, so when both are due the mouth has
// the last word.
void PlayersForm::AnimateTalking(Seat seat) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    std::uint32_t now = Now();
    if (Reached(now, r.blinkTime)) {
        const bool closing = r.closeEyesNext != 0;
        SetEyes(seat, closing ? kEyesClosed : kEyesOpen);
        r.closeEyesNext = closing ? 0 : 1;
        now = Now();
        std::int32_t next;
        // Eyes stay closed for 4 to 12 ticks. After opening, the next blink is 40 to 100 ticks off
        // in 70 cases of 100; otherwise it follows within 5 to 15, as a double blink.
        if (closing)
            next = RandomRange(4, 12);
        else
            next = PercentChance(70) ? RandomRange(40, 100) : RandomRange(5, 15);
        r.blinkTime = now + static_cast<std::uint32_t>(next);
    }
    if (Reached(now, r.mouthStepTime)) {
        // Frames run 0, 1, 2 and back to 0. Without mouth pictures SetMouth returns early and just
        // the step time moves on.
        SetMouth(seat, (r.mouthFrame + 1) % 3);
        r.mouthStepTime = Now() + static_cast<std::uint32_t>(RandomRange(3, 17));
    }
}

void PlayersForm::ScheduleBlink(Seat seat) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    r.blinkTime = Now() + static_cast<std::uint32_t>(RandomRange(60, 350));
    r.closeEyesNext = 1;
    // Marks the eyes open without painting them; a repaint happens here only if an expression has
    // to be put away.
    r.eyeState = kEyesOpen;
    if (r.expression != 0) SetExpression(seat, 0);
}

bool PlayersForm::BlinkIfDue(Seat seat) {
    if (!IsPuppetSeat(seat)) return false;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (!Reached(Now(), r.blinkTime)) return false;
    if (r.expression == 1 || r.expression == 2) SetExpression(seat, 0);
    const bool closing = r.closeEyesNext != 0;
    SetEyes(seat, closing ? kEyesClosed : kEyesOpen);
    r.closeEyesNext = closing ? 0 : 1;
    // The pattern of AnimateTalking at a slower pace: 240 to 480 ticks between blinks three times
    // in four, otherwise a second blink after 10 to 30.
    std::int32_t next;
    if (closing)
        next = RandomRange(4, 12);
    else
        next = PercentChance(75) ? RandomRange(240, 480) : RandomRange(10, 30);
    r.blinkTime = Now() + static_cast<std::uint32_t>(next);
    return true;
}

bool PlayersForm::ChatterIfDue(Seat seat, PuppetPhrase phrase, int min, int max) {
    if (!IsPuppetSeat(seat)) return false;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (!Reached(Now(), r.chatterDeadline)) return false;
    // A negative channel gives no clip to wait for. The deadline still moves on, so the phrase is
    // not tried again on every call.
    const int channel = SayPhrase(seat, phrase);
    if (channel >= 0) {
        StartTalking(seat);
        // The thread waits here without dispatching messages, animating the mouth, until the
        // clip ends or the limit is reached.
        const std::uint32_t start = Now();
        // The unsigned difference stays right if the tick count wraps during the clip.
        while (!IsSoundChannelIdle(channel) && Now() - start < kSpeechWaitLimit) {
            AnimateTalking(seat);
            if (speechSleep_)
                speechSleep_();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        StopTalking(seat);
    }
    // Counted from the end of the clip, so its length does not shorten the pause before the next
    // phrase.
    r.chatterDeadline = Now() + static_cast<std::uint32_t>(RandomRange(min, max));
    return true;
}

bool PlayersForm::ChangeExpressionIfDue(Seat seat, std::uint8_t expression, int min, int max) {
    if (!IsPuppetSeat(seat)) return false;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (!Reached(Now(), r.expressionChangeDeadline)) return false;
    SetExpression(seat, expression);
    r.expressionChangeDeadline = Now() + static_cast<std::uint32_t>(RandomRange(min, max));
    return true;
}

void PlayersForm::ShowExpressionFor(Seat seat, std::uint8_t expression, int ticks) {
    if (!IsPuppetSeat(seat)) return;
    PuppetRecord& r = PuppetOfSeat(seat);
    r.expression = expression;
    r.expressionHoldDeadline = 0;
    r.eyeState = kEyesOpen;
    r.mouthFrame = 0;
    SetExpression(seat, expression);
    if (expression != 0 && ticks > 0) {
        // At tick 1000 a hold of 60 ends at 1060. With ticks of 0 or less no deadline is set, and
        // the expression stays until another call changes it.
        r.expressionHoldDeadline = Now() + static_cast<std::uint32_t>(ticks);
        // 0 means no hold; a deadline landing on it is moved one tick on.
        if (r.expressionHoldDeadline == 0) r.expressionHoldDeadline = 1;
    }
}

bool PlayersForm::ExpressionHoldExpired(Seat seat) {
    if (!IsPuppetSeat(seat)) return false;
    PuppetRecord& r = PuppetOfSeat(seat);
    if (r.expressionHoldDeadline == 0 || !Reached(Now(), r.expressionHoldDeadline)) return false;
    // SetExpression also zeroes the deadline, so one hold reports true once.
    SetExpression(seat, 0);
    return true;
}

void PlayersForm::SetExpressionDeadline(Seat seat, int min, int max) {
    if (!IsPuppetSeat(seat)) return;
    PuppetOfSeat(seat).expressionChangeDeadline =
        Now() + static_cast<std::uint32_t>(RandomRange(min, max));
}

void PlayersForm::SetChatterDeadline(Seat seat, int min, int max) {
    if (!IsPuppetSeat(seat)) return;
    PuppetOfSeat(seat).chatterDeadline = Now() + static_cast<std::uint32_t>(RandomRange(min, max));
}

bool PlayersForm::IsTalking(Seat seat) const {
    return IsPuppetSeat(seat) && PuppetOfSeat(seat).talking != 0;
}

std::uint8_t PlayersForm::ExpressionOf(Seat seat) const {
    return IsPuppetSeat(seat) ? PuppetOfSeat(seat).expression : 0;
}

// --- Looking at the pointer -----------------------------------------------------------------

void PlayersForm::TrackPointerWithPuppets(int x, int y, int width, PointerTracking& state) {
    // A puppet takes part while its seat is active, its expression is neutral and the optional
    // puppetBusy_ callback does not claim it; the pointer thus leaves a shown expression alone.
    const auto isFree = [this](Seat seat) {
        return IsSeatActive(seat) && ExpressionOf(seat) == 0 && !(puppetBusy_ && puppetBusy_(seat));
    };
    const int third = width / 3;
    // With a width of 800 a third is 266: x below 266 picks the left seat, 266 to 531 the one
    // across, and the rest the right.
    const Seat candidate = x < third ? kSeatLeft : x < 2 * third ? kSeatAcross : kSeatRight;
    const std::uint32_t now = Now();
    if (y < EyesRect(candidate, kEyesOpen).top) {
        // Moving to another third opens the eyes of the puppet left behind and restarts the hover
        // time.
        if (candidate != state.hoveredSeat) {
            if (IsPuppetSeat(state.hoveredSeat) && isFree(state.hoveredSeat))
                SetEyes(state.hoveredSeat, kEyesOpen);
            state.hoveredSeat = static_cast<std::uint8_t>(candidate);
            state.hoverStart = now;
        }
        if (!state.pointerAbove) {
            for (Seat s = 2; s <= 4; ++s)
                if (isFree(s)) ScheduleBlink(s);
        }
        for (Seat s = 2; s <= 4; ++s) {
            if (!isFree(s)) continue;
            if (s == state.hoveredSeat) {
                // A blink that falls due goes first, and the look waits for a later call. A hover
                // begun at tick 100 leads to looking from tick 116. Eyes already looking are not
                // painted again.
                if (!BlinkIfDue(s) && Now() - state.hoverStart > kHoverBeforeLooking &&
                    PuppetOfSeat(s).eyeState != kEyesLooking)
                    SetEyes(s, kEyesLooking);
            } else {
                BlinkIfDue(s);
            }
        }
        state.pointerAbove = 1;
    } else {
        if (state.pointerAbove) {
            // ScheduleBlink marks a neutral puppet's eyes open without painting, so the SetEyes
            // call after this loop is what takes the look off the table.
            for (Seat s = 2; s <= 4; ++s)
                if (isFree(s)) ScheduleBlink(s);
            if (IsPuppetSeat(state.hoveredSeat) && isFree(state.hoveredSeat))
                SetEyes(state.hoveredSeat, kEyesOpen);
            state.pointerAbove = 0;
        } else {
            for (Seat s = 2; s <= 4; ++s)
                if (isFree(s)) BlinkIfDue(s);
        }
        // 255 matches no seat, so the next move above the eyes counts as a new hover with a fresh
        // start time.
        state.hoveredSeat = 255;
    }
    // Holds run out wherever the pointer is, and for busy puppets too.
    for (Seat s = 2; s <= 4; ++s) ExpressionHoldExpired(s);
}

// --- Reactions ------------------------------------------------------------------------------

void PlayersForm::ReactToCard(Seat seat, const Trick& trick) { pallow::ReactToCard(seat, trick); }

// The qualifier picks the free function; without it the name would find this member, which would
// call itself.
void PlayersForm::ReactToTrick(Seat winner) { pallow::ReactToTrick(winner); }

}  // namespace pallow
