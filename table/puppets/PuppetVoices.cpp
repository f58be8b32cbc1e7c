// The puppets' voices: a recorded clip of a phrase chosen without repeating the seat's last one,
// the phrase's text as a fallback, and the speech bubbles with their history of ten texts.

#include "common/TextCodec.h"
#include "platform/DirectSound.h"
#include "prefs/PersonaPuppet.h"
#include "prefs/Preferences.h"
#include "rules/Phrases.h"
#include "rules/Random.h"
#include "rules/TickClock.h"
#include "table/puppets/Players.h"
#include "table/scene/SoundEffects.h"
#include "table/windows/FormBubble.h"

namespace pallow {

namespace {

constexpr int kPhraseResourceBase = 5000;  // WAVE 5000 + id + v; string 55000 + id + v
constexpr int kVariants = 10;
// A draw that hits a missing clip or the seat's last clip is used up, so these nine tries can all
// fail even when another clip exists.
constexpr int kFreshDraws = 9;
constexpr int kRepeatDraws = 5;
constexpr int kTextDraws = 5;
constexpr std::size_t kBubbleTextMax = 255;
constexpr std::uint8_t kStyleSpeech = 0;
// A puppet without an anchor of its own has its bubble this far in from the base's right edge
// (and 5 pixels in from the window's left edge on the left seat); a given anchor is raised by 25.
constexpr int kAnchorInFromRight = 30;
constexpr int kAnchorLeftSeatX = 5;
constexpr int kAnchorRaise = 25;

// A null module or a negative id counts as a clip that isn't there, so SayPhrase can go through
// its tries without checking either. The span doesn't own the bytes it points to.
std::optional<std::span<const std::uint8_t>> FindWave(const ResourceModule* module, int id) {
    if (module == nullptr || id < 0) return std::nullopt;
    return module->LoadRawResource("WAVE", static_cast<std::uint32_t>(id));
}

// Any seat other than left and across falls through to the right bubble, so the seat has to be
// known to be 2 to 4 before this is asked. The result can be null, which both callers test.
TfrmBubble* BubbleOfSeat(Seat seat) {
    if (seat == kSeatLeft) return bubLeft;
    if (seat == kSeatAcross) return bubCenter;
    return bubRight;
}

}  // namespace

// The result is borrowed: for seats 2 to 4 it belongs to the seat's record, for seat 0 to
// personaModule_. A later call for seat 0 can replace that module, so don't keep the pointer.
const ResourceModule* PlayersForm::PhraseModule(Seat seat) {
    if (seat != 0) return (seat >= 2 && seat <= 4) ? PuppetOfSeat(seat).resourceModule : nullptr;
    // The player's own network puppet: a custom puppet speaks with its base plug-in.
    const std::string reference(PersonaPuppet());
    // The opened module is reused while the reference stays the same. After a failed opening
    // personaModule_ is null, so the next call tries again.
    if (!personaModule_ || personaModuleRef_ != reference) {
        personaModule_.reset();
        personaModuleRef_ = reference;
        std::filesystem::path file;
        if (IsZKPuppet(reference)) {
            const PuppetLocation base = folders_.Locate(
                gPlayerGender == kPuppetMale ? kMaleBasePuppetFile : kFemaleBasePuppetFile);
            if (base.place == PuppetPlace::PlugIn) file = base.path;
        } else {
            const PuppetLocation plugIn = folders_.Locate(reference);
            if (plugIn.place == PuppetPlace::PlugIn) file = plugIn.path;
        }
        std::string error;
        if (!file.empty()) personaModule_ = ResourceModule::OpenFile(file, error);
    }
    return personaModule_.get();
}

// Returns the channel the sound plays on, or -1 when the seat is not valid or no clip is found.
// The clips of a phrase are a block of ten ids: phrase 20 has base 5020 and clips 5020 to 5029, of
// which a plug-in may hold just some.
std::int16_t PlayersForm::SayPhrase(Seat seat, PuppetPhrase phrase) {
    const bool puppetSeat = seat >= 2 && seat <= 4;
    if (!puppetSeat && seat != 0) return -1;
    const ResourceModule* module = PhraseModule(seat);
    const int base = kPhraseResourceBase + phrase;
    const int last = puppetSeat ? PuppetOfSeat(seat).lastVoiceClip : -1;

    std::optional<std::span<const std::uint8_t>> wave;
    int v = 0;
    for (int draw = 0; draw < kFreshDraws && !wave; ++draw) {
        v = RandomRange(0, kVariants - 1);
        if (base + v != last) wave = FindWave(module, base + v);
    }
    // The first loop refuses a clip just when the last one lies in this phrase's block, for
    // example 5023 with base 5020. These draws allow it again, so a phrase with a single clip can
    // still be spoken twice running.
    if (!wave && last >= base && last < base + kVariants) {
        for (int draw = 0; draw < kRepeatDraws && !wave; ++draw) {
            v = RandomRange(0, kVariants - 1);
            wave = FindWave(module, base + v);
        }
    }
    if (!wave) {
        // Random draws can miss every clip there is, so variant 0 is tried by itself. v must be
        // reset with it, because base + v is stored below as the seat's last clip.
        v = 0;
        wave = FindWave(module, base);
    }
    if (!wave) return -1;

    const int pan = seat == kSeatLeft ? kPanLeft : seat == kSeatRight ? kPanRight : kPanCentre;
    const int channel = PlaySoundResource(*wave, pan);
    if (puppetSeat) PuppetOfSeat(seat).lastVoiceClip = static_cast<std::int16_t>(base + v);
    return static_cast<std::int16_t>(channel);
}

// Uses the same numbering as the clips, base plus a variant from 0 to 9, but keeps no record of
// the last text, so a text may repeat. When five draws find nothing, variant 0 is tried before
// giving up silently.
void PlayersForm::SayPhraseText(Seat seat, PuppetPhrase phrase) {
    if (seat < 2 || seat > 4) return;
    const ResourceModule* module = PuppetOfSeat(seat).resourceModule;
    if (module == nullptr) return;
    const int base = kPhraseResourceBase + phrase;
    std::string text;
    for (int draw = 0; draw < kTextDraws && text.empty(); ++draw) {
        const int id = base + RandomRange(0, kVariants - 1);
        if (id >= 0) LoadPlugInString(module, static_cast<std::uint32_t>(id), text);
    }
    if (text.empty() && base >= 0) LoadPlugInString(module, static_cast<std::uint32_t>(base), text);
    if (!text.empty()) AddBubbleText(seat, text);
}

void PlayersForm::AddBubbleText(Seat seat, const std::string& text) {
    if (!IsSeatActive(seat)) return;
    if (gBubbleSounds) {
        if (frmGameHelpers)
            frmGameHelpers->PlaySoundEffect(kSoundBubble);
        else
            PlaySoundEffect(kSoundBubble);
    }
    PuppetRecord& r = PuppetOfSeat(seat);
    const std::uint32_t now = static_cast<std::uint32_t>(TickCount2());
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // is 32 ticks. The duration is tested for being positive first, since a negative one would
    // turn into a huge limit in the cast.
    const bool recent = r.bubbleShown && gBubbleDuration > 0 &&
                        now - r.bubbleTime < static_cast<std::uint32_t>(gBubbleDuration);
    // The limit counts characters, as the one-byte code page the text is kept in would.
    if (r.bubbleText && recent &&
        CharacterCount(*r.bubbleText) + 1 + CharacterCount(text) <= kBubbleTextMax) {
        *r.bubbleText += '\n';
        *r.bubbleText += text;
    } else {
        // Reached when the old bubble has expired or the joined text would be too long: 200
        // characters, a line break and 60 more make 261, over 255, so the new text replaces the
        // old.
        r.bubbleText = FirstCharacters(text, kBubbleTextMax);
    }
    r.bubbleShown = 1;
    r.bubbleTime = now;
    r.bubbleHistory.Add(text);
    // Without a mainActive_ callback the window counts as active. While it is inactive the text,
    // time and history are still updated and just the display is left out.
    if (!mainActive_ || mainActive_()) {
        HideBubble(seat);
        ShowBubble(seat, *r.bubbleText);
    }
}

void PlayersForm::ShowBubble(Seat seat, const std::string& text) {
    if (!IsSeatActive(seat)) return;
    TfrmBubble* bubble = BubbleOfSeat(seat);
    if (bubble == nullptr) return;
    const Rect at = SpeechBubbleAnchor(seat);
    bubble->ShowText(at.left, at.top, text, PuppetOfSeat(seat).bubbleTime, kStyleSpeech);
}

void PlayersForm::HideBubble(Seat seat) {
    if (TfrmBubble* bubble = BubbleOfSeat(seat)) bubble->hide();
}

Rect PlayersForm::SpeechBubbleAnchor(Seat seat) const {
    const Rect& anchor = PuppetOfSeat(seat).speechBubbleAnchor;
    int x, y;
    // An anchor whose left and top are both 0 counts as not given. One at (200, 100) gives the
    // point (200, 75); without one, a base ending at 600 gives x = 570 on the across and right
    // seats.
    if (anchor.left != 0 || anchor.top != 0) {
        x = anchor.left;
        y = anchor.top - kAnchorRaise;
    } else {
        const Rect base = BaseRect(seat);
        x = seat == kSeatLeft ? kAnchorLeftSeatX : base.right - kAnchorInFromRight;
        y = base.top;
    }
    // The result is a point written as a rectangle without size; ShowBubble reads its left and
    // top.
    return {x, y, x, y};
}

bool PlayersForm::BubbleHistoryLine(Seat seat, int n, std::string& line) const {
    return PuppetOfSeat(seat).bubbleHistory.Line(n, line);
}

std::vector<std::string> PlayersForm::ChatHistory(Seat seat) const {
    return PuppetOfSeat(seat).bubbleHistory.Lines();
}

std::uint32_t PlayersForm::SeatChatColor(Seat seat) {
    if (seat == kSeatAcross) return 0x0000FF;
    if (seat == kSeatRight) return 0x008000;
    return 0;
}

}  // namespace pallow
