/*
 * Both fakes append to a SequencerLog that the test owns, so calls to puppets and stage stand in
 * one list in the order they were made. A test sets the public fields beforehand, and the query
 * methods answer from them, mostly without writing a line. Nothing here runs on real time: of
 * these methods only the stage's Sleep moves the clock.
 */
#pragma once
// Recording fakes of what the sequencer drives, on the fake tick clock: every call is written to
// one log with the tick it happened at, so a test reads a sequence's timing off the log.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rules/TickClock.h"
#include "table/sequencer/gamehelpers.h"

namespace pallow::testing {

// A line reads as tick, blank, event, for instance "5000 say 2 60" for seat 2 and phrase 60 at
// tick 5000.
struct SequencerLog {
    std::vector<std::string> lines;
    void Add(const std::string& what) { lines.push_back(std::to_string(TickCount()) + " " + what); }
    // The lines that begin (after the tick) with the prefix.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            const auto blank = line.find(' ');
            // The comparison starts after the first blank, which in "5000 text 2 60" is position
            // 5. It is a plain prefix match: "face" also finds the "face-deadline" lines, while
            // "face " with a blank does not.
            if (line.compare(blank + 1, prefix.size(), prefix) == 0) out.push_back(line);
        }
        return out;
    }
};

class FakeSequencerPuppets : public SequencerPuppets {
  public:
    // The log is held by reference and must outlive the fake.
    explicit FakeSequencerPuppets(SequencerLog& log) : log_(log) {}

    std::map<std::int16_t, int> clips;  // phrase -> channel; absent: no clip
    // The arrays are indexed by seat, 1 to 4; slot 0 stays unused.
    std::array<bool, 5> talking{};
    std::array<std::uint8_t, 5> expression{};
    std::array<int, 5> pose{};
    std::array<bool, 5> chatterDue{};
    std::array<Rect, 5> hit{};
    std::array<bool, 5> holdsPlayer{};
    std::array<bool, 5> computer{};
    std::array<std::vector<std::string>, 5> history;

    int SayPhrase(Seat s, std::int16_t p) override {
        const auto it = clips.find(p);
        log_.Add("say " + std::to_string(s) + " " + std::to_string(p));
        // The call is logged whether or not there is a clip. With the map left empty, every phrase
        // answers -1.
        return it == clips.end() ? -1 : it->second;
    }
    void SayPhraseText(Seat s, std::int16_t p) override {
        log_.Add("text " + std::to_string(s) + " " + std::to_string(p));
    }
    void StartTalking(Seat s) override {
        talking[s] = true;
        log_.Add("talk " + std::to_string(s));
    }
    void StopTalking(Seat s) override {
        // Only a seat that was talking leaves a line, so stopping a silent seat does not show in
        // the log.
        if (talking[s]) log_.Add("quiet " + std::to_string(s));
        talking[s] = false;
    }
    bool IsTalking(Seat s) override { return talking[s]; }
    // Counted instead of logged, so a test reads the number of calls from animated.
    void AnimateTalking(Seat s) override { ++animated[s]; }
    void SetPose(Seat s, int p) override {
        pose[s] = p;
        log_.Add("pose " + std::to_string(s) + " " + std::to_string(p));
    }
    void SetMouth(Seat s, int f) override {
        log_.Add("mouth " + std::to_string(s) + " " + std::to_string(f));
    }
    void SetExpression(Seat s, std::uint8_t e) override {
        expression[s] = e;
        log_.Add("face " + std::to_string(s) + " " + std::to_string(e));
    }
    std::uint8_t ExpressionOf(Seat s) override { return expression[s]; }
    // The duration is only logged. The fake runs no timer, so the expression stays until another
    // call changes it.
    void ShowExpressionFor(Seat s, std::uint8_t e, int ticks) override {
        expression[s] = e;
        log_.Add("show " + std::to_string(s) + " " + std::to_string(e) + " " +
                 std::to_string(ticks));
    }
    // The flag works once: a call that finds it set clears it, logs and returns true, and the next
    // returns false until the test sets it again. The two interval arguments are ignored.
    bool ChatterIfDue(Seat s, std::int16_t p, int, int) override {
        if (!chatterDue[s]) return false;
        chatterDue[s] = false;
        log_.Add("chatter " + std::to_string(s) + " " + std::to_string(p));
        return true;
    }
    // Reports that no change was due, so spontaneous changes of expression never disturb a test's
    // log.
    bool ChangeExpressionIfDue(Seat, std::uint8_t, int, int) override { return false; }
    // The two bounds are logged as a range, such as "face-deadline 2 60..120"; no random time is
    // drawn from them.
    void SetExpressionDeadline(Seat s, int lo, int hi) override {
        log_.Add("face-deadline " + std::to_string(s) + " " + std::to_string(lo) + ".." +
                 std::to_string(hi));
    }
    void SetChatterDeadline(Seat s, int lo, int hi) override {
        log_.Add("chatter-deadline " + std::to_string(s) + " " + std::to_string(lo) + ".." +
                 std::to_string(hi));
    }
    Rect InfoHitRect(Seat s) override { return hit[s]; }
    // Only the corner is filled in: a hit rectangle at 100,50 gives the anchor 105,70 with right
    // and bottom 0.
    Rect InfoBubbleAnchor(Seat s) override { return {hit[s].left + 5, hit[s].top + 20, 0, 0}; }
    std::string SeatName(Seat s, int mode) override {
        // The initials Y, O, V and D differ, so even the short form tells the seats apart.
        static const char* names[5] = {"", "You", "Obrik", "Velsa", "Dranko"};
        return mode == kSeatNameShort ? std::string(1, names[s][0]) : names[s];
    }
    std::vector<std::string> ChatHistory(Seat s) override { return history[s]; }
    bool SeatHoldsPlayer(Seat s) override { return holdsPlayer[s]; }
    bool IsComputerSeat(Seat s) override { return computer[s]; }

    std::array<int, 5> animated{};

  private:
    SequencerLog& log_;
};

class FakeSequencerStage : public SequencerStage {
  public:
    explicit FakeSequencerStage(SequencerLog& log) : log_(log) {}

    // An entry of 0 means silent, since no tick count is below 0.
    std::array<std::uint64_t, 5> channelEnds{};  // a channel plays until this tick
    int buttonHeldPolls = 0;                     // IsPrimaryButtonDown is true this often
    int sleeps = 0;
    int sleptMs = 0;

    void ShowStatusText(const std::string& t) override { log_.Add("status " + t); }
    void EraseStatusText() override { log_.Add("status-erase"); }
    void ShowOwnCard(Card c, int slot) override {
        log_.Add("own " + std::to_string(c) + " " + std::to_string(slot));
    }
    void RemoveOwnCard(int slot) override { log_.Add("remove " + std::to_string(slot)); }
    void ComposeTable() override { log_.Add("compose"); }
    void ShowTrickCard(Seat p, Card c) override {
        log_.Add("trick " + std::to_string(p) + " " + std::to_string(c));
    }
    void ClearTrickSlot(Seat p) override { log_.Add("trick " + std::to_string(p) + " clear"); }
    void UpdateScorePanel(const ScoreArray& s, bool partners) override {
        std::string text = partners ? "scores P" : "scores I";
        // Partners use entries 0 and 1, individual play uses 1 to 4. Partner scores of 7 and blank
        // are logged as "scores P 7 _".
        for (int i = partners ? 0 : 1; i <= (partners ? 1 : 4); ++i)
            text += " " + (s[i] == kBlankScore ? std::string("_") : std::to_string(s[i]));
        log_.Add(text);
    }
    void HideScorePanel() override { log_.Add("score-hide"); }
    void ShowGameOverBanner(std::int16_t id) override { log_.Add("banner " + std::to_string(id)); }
    void PlaySoundEffect(std::int16_t id) override { log_.Add("sound " + std::to_string(id)); }
    void PlayMainChannelSound(std::int16_t id) override { log_.Add("main " + std::to_string(id)); }
    bool IsSoundChannelPlaying(int ch) override { return TickCount() < channelEnds[ch]; }
    void StopSoundChannel(int ch) override {
        // An end of 0 makes the channel silent at once. Unlike StopTalking, the call is logged
        // even if nothing was playing.
        channelEnds[ch] = 0;
        log_.Add("stop-channel " + std::to_string(ch));
    }
    void ShowInfoBubble(const std::string& t, int x, int y) override {
        log_.Add("bubble " + std::to_string(x) + "," + std::to_string(y) + " " + t);
    }
    void HideInfoBubble() override { log_.Add("bubble-hide"); }
    bool IsPrimaryButtonDown() override {
        // Each poll uses up one count: a value of 2 answers true, true, then false, so a loop
        // waiting for the release comes to an end.
        if (buttonHeldPolls <= 0) return false;
        --buttonHeldPolls;
        return true;
    }
    // A sleep lets the fake clock move on by at least one tick.
    void Sleep(int ms) override {
        // The clock moves one tick whatever ms is. Three calls of Sleep(10) leave sleeps at 3,
        // sleptMs at 30 and the clock three ticks on. Without the tick, a loop that sleeps until a
        // deadline would never finish.
        ++sleeps;
        sleptMs += ms;
        AdvanceFakeTickClock(1);
    }

  private:
    SequencerLog& log_;
};

}  // namespace pallow::testing
