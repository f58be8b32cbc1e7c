/*
 * Walks the text once, character by character, and hands runs of text and paragraph marks to the
 * sink. A stack of GroupState holds the format and destination of the open groups: an opening
 * brace pushes a copy, a closing one pops it, so changes end with their group. Visible characters
 * gather in run_, and Flush sends them with the state on top of the stack, so it has to run before
 * that state's format changes. The colour table fills colours_ as it is read, and Format looks
 * colours up there.
 */
#include "common/RtfSubset.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/TextCodec.h"

namespace pallow {

namespace {

// Deeper groups are read as if they were not groups: their braces are only counted, and their
// text and words belong to the deepest group kept.
constexpr std::size_t kMaxGroupDepth = 100;
// A control word is at most this many letters; a longer run of letters is cut into words.
constexpr std::size_t kMaxWordLength = 32;

// Destinations whose groups hold no text to show.
constexpr std::array<std::string_view, 14> kSkippedDestinations = {
    "info",    "pict",      "object",    "stylesheet",        "header",  "footer",    "footnote",
    "fldinst", "themedata", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl"};

// What the contents of a group are for; only Text reaches the sink. Inner groups inherit the
// value, so everything nested in a Skip group stays hidden too.
enum class Destination { Text, FontTable, ColourTable, Skip };

struct GroupState {
    bool bold = false;
    bool italic = false;
    int halfPoints = kRtfDefaultHalfPoints;
    int colour = 0;  // \cf: 0 the automatic colour
    Destination destination = Destination::Text;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
  public:
    Reader(std::string_view text, RtfSink& sink) : text_(text), sink_(sink) {}

    void Read() {
        // The base state outside all groups. CloseGroup never pops it, so State() has an element
        // even after surplus closing braces.
        states_.push_back(GroupState{});
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            switch (c) {
                case '{':
                    OpenGroup();
                    break;
                case '}':
                    CloseGroup();
                    break;
                case '\\':
                    Control();
                    break;
                case '\r':
                case '\n':
                    break;  // line breaks of the file are no part of the text
                default:
                    Literal(c);
                    break;
            }
        }
        Flush();
    }

  private:
    GroupState& State() { return states_.back(); }
    bool Showing() { return State().destination == Destination::Text; }

    void OpenGroup() {
        Flush();
        pendingDestination_ = false;
        // The base state counts too, so at most 99 nested groups are kept. Once one brace is
        // ignored, those inside it must be as well, or the closing braces would pop the wrong
        // states.
        if (states_.size() >= kMaxGroupDepth || ignoredDepth_ > 0) {
            ++ignoredDepth_;
            return;
        }
        states_.push_back(State());
        // Set only for a group that was pushed: its first control word may name a destination.
        pendingDestination_ = true;
    }

    void CloseGroup() {
        // Flushed before the pop, so the run gets the inner group's format.
        Flush();
        pendingDestination_ = false;
        if (ignoredDepth_ > 0) {
            --ignoredDepth_;
            return;
        }
        // A last colour entry without its semicolon still counts.
        if (State().destination == Destination::ColourTable && colour_.set) EndColour();
        if (states_.size() > 1) states_.pop_back();
    }

    void Control() {
        if (at_ >= text_.size()) return;
        if (!IsLetter(text_[at_])) {
            Symbol(text_[at_++]);
            return;
        }
        // Takes letters, an optional minus, digits and one blank: "\fs28 Hi" gives the word fs and
        // the parameter 28, and leaves "Hi" as text.
        const std::size_t start = at_;
        while (at_ < text_.size() && IsLetter(text_[at_]) && at_ - start < kMaxWordLength) ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        std::optional<int> parameter;
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        if (negative) ++at_;
        long value = 0;
        int digits = 0;
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            // Nine digits fit in an int; further ones are consumed but don't count, so the value
            // can't overflow.
            if (digits < 9) value = value * 10 + (text_[at_] - '0');
            ++digits;
            ++at_;
        }
        if (digits > 0) parameter = static_cast<int>(negative ? -value : value);
        // The blank that ends a control word belongs to it.
        if (at_ < text_.size() && text_[at_] == ' ') ++at_;
        Word(word, parameter);
    }

    void Symbol(char symbol) {
        switch (symbol) {
            case '\\':
            case '{':
            case '}':
                Literal(symbol);
                break;
            case '~':
                Character(0xA0);
                break;
            case '\'': {
                pendingDestination_ = false;
                // Two characters are needed; a shorter rest of the text is dropped. A pair that
                // isn't hexadecimal is passed over without output.
                if (at_ + 2 > text_.size()) {
                    at_ = text_.size();
                    return;
                }
                const int high = HexDigit(text_[at_]);
                const int low = HexDigit(text_[at_ + 1]);
                at_ += 2;
                if (high >= 0 && low >= 0) Character(static_cast<unsigned char>(high * 16 + low));
                break;
            }
            case '*':
                // An ignorable destination: the whole group goes.
                if (pendingDestination_) State().destination = Destination::Skip;
                break;
            default:
                break;  // other symbols (\-, \_, \|, \:) are dropped
        }
    }

    void Word(std::string_view word, std::optional<int> parameter) {
        // Read and cleared together, so a later word in the same group is not taken for a
        // destination even if it is named like one.
        const bool first = pendingDestination_;
        pendingDestination_ = false;
        GroupState& state = State();
        if (state.destination == Destination::Skip) return;
        if (first) {
            if (word == "fonttbl") {
                state.destination = Destination::FontTable;
                return;
            }
            if (word == "colortbl") {
                state.destination = Destination::ColourTable;
                // A later table replaces an earlier one instead of adding to it.
                colours_.clear();
                colour_ = {};
                return;
            }
            if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
                kSkippedDestinations.end()) {
                state.destination = Destination::Skip;
                return;
            }
        }
        if (state.destination == Destination::ColourTable) {
            // Colour words add up until a semicolon stores the entry. In "{\colortbl;\red255;}"
            // the first semicolon stores the automatic colour as entry 0 and the second stores red
            // as entry 1, which \cf1 picks.
            const auto v = static_cast<std::uint8_t>(std::clamp(parameter.value_or(0), 0, 255));
            if (word == "red") colour_.value.red = v;
            if (word == "green") colour_.value.green = v;
            if (word == "blue") colour_.value.blue = v;
            colour_.set = true;
            return;
        }
        // Words inside the font table end here; its plain text is dropped in Literal.
        if (state.destination != Destination::Text) return;
        if (word == "par") {
            Flush();
            sink_.Paragraph();
        } else if (word == "b") {
            Flush();
            // \b alone turns bold on and \b0 turns it off; \i works the same way.
            state.bold = parameter.value_or(1) != 0;
        } else if (word == "i") {
            Flush();
            state.italic = parameter.value_or(1) != 0;
        } else if (word == "fs") {
            Flush();
            state.halfPoints = std::clamp(parameter.value_or(kRtfDefaultHalfPoints),
                                          kRtfMinHalfPoints, kRtfMaxHalfPoints);
        } else if (word == "cf") {
            Flush();
            state.colour = std::max(0, parameter.value_or(0));
        }
        // Every other control word is dropped.
    }

    void Literal(char c) {
        pendingDestination_ = false;
        if (State().destination == Destination::ColourTable) {
            if (c == ';') EndColour();
            return;
        }
        if (Showing()) run_ += c;
    }

    // A Windows-1252 character.
    void Character(unsigned char byte) {
        if (!Showing()) return;
        // Literal bytes are taken as UTF-8 already, but this one comes from the code page and
        // needs converting before it can join the run.
        run_ += Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    }

    void EndColour() {
        // An entry with no colour words is the automatic colour.
        colours_.push_back(colour_.set ? std::optional<RtfColour>(colour_.value) : std::nullopt);
        colour_ = {};
    }

    RtfCharFormat Format() {
        const GroupState& state = State();
        RtfCharFormat format;
        format.bold = state.bold;
        format.italic = state.italic;
        format.halfPoints = state.halfPoints;
        const auto index = static_cast<std::size_t>(state.colour);
        // Number 0 and numbers past the end of the table leave the colour empty, which means
        // automatic.
        if (state.colour > 0 && index < colours_.size()) format.colour = colours_[index];
        return format;
    }

    // A change of format or a paragraph ends the run of text read so far.
    void Flush() {
        // Keeps the promise that the sink never gets an empty run, as Flush is also called where
        // no text has gathered.
        if (run_.empty()) return;
        sink_.Text(run_, Format());
        run_.clear();
    }

    struct PendingColour {
        RtfColour value;
        // Tells an entry of explicit black from one with no colour words, as both hold the value
        // 0, 0, 0.
        bool set = false;
    };

    std::string_view text_;
    RtfSink& sink_;
    std::size_t at_ = 0;
    std::vector<GroupState> states_;
    // Open braces beyond the groups kept; states_ neither grows nor shrinks until this is back to
    // 0.
    std::size_t ignoredDepth_ = 0;
    bool pendingDestination_ = false;
    std::vector<std::optional<RtfColour>> colours_;
    PendingColour colour_;
    std::string run_;
};

}  // namespace

void ReadRtfSubset(std::string_view rtf, RtfSink& sink) { Reader(rtf, sink).Read(); }

}  // namespace pallow
