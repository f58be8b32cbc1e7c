#include "prefs/media/RichEditRawRtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/TextCodec.h"

namespace pallow {

namespace {

constexpr std::string_view kRtfSignature = "{\\rtf";
// Deeper groups are read as if they were not groups (their braces only counted).
constexpr std::size_t kMaxGroupDepth = 100;

// Destinations whose groups hold no text to show.
constexpr std::array<std::string_view, 14> kSkippedDestinations = {
    "info",    "pict",      "object",    "stylesheet",        "header",  "footer",    "footnote",
    "fldinst", "themedata", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl"};

struct CharState {
    bool bold = false;
    bool italic = false;
    int halfPoints = 24;  // \fs: 12 points
    int colour = 0;       // \cf: 0 the automatic colour
    enum class Destination { Text, FontTable, ColourTable, Skip } destination = Destination::Text;
};

class RtfReader {
  public:
    RtfReader(QTextCursor& cursor, const QFont& base) : cursor_(cursor), base_(base) {}

    void Read(std::string_view rtf) {
        text_ = rtf;
        states_.push_back(CharState{});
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
                    ControlWord();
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
    CharState& State() { return states_.back(); }

    void OpenGroup() {
        Flush();
        if (states_.size() >= kMaxGroupDepth) {
            ++ignoredDepth_;
            return;
        }
        states_.push_back(State());
        pendingDestination_ = true;
    }

    void CloseGroup() {
        Flush();
        if (ignoredDepth_ > 0) {
            --ignoredDepth_;
            return;
        }
        if (State().destination == CharState::Destination::ColourTable) EndColour();
        if (states_.size() > 1) states_.pop_back();
        pendingDestination_ = false;
    }

    void ControlWord() {
        if (at_ >= text_.size()) return;
        const char first = text_[at_];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++at_;
            ControlSymbol(first);
            return;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])) &&
               at_ - start < 32)
            ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        std::optional<int> parameter;
        bool negative = false;
        if (at_ < text_.size() && text_[at_] == '-') {
            negative = true;
            ++at_;
        }
        long value = 0;
        int digits = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            if (digits < 9) value = value * 10 + (text_[at_] - '0');
            ++digits;
            ++at_;
        }
        if (digits > 0) parameter = static_cast<int>(negative ? -value : value);
        if (at_ < text_.size() && text_[at_] == ' ') ++at_;  // the delimiter belongs to the word
        Apply(word, parameter);
    }

    void ControlSymbol(char symbol) {
        switch (symbol) {
            case '\\':
            case '{':
            case '}':
                Literal(symbol);
                break;
            case '~':
                Character(U'\u00A0');
                break;
            case '\'': {
                // Two hexadecimal digits: a Windows-1252 byte.
                if (at_ + 2 > text_.size()) {
                    at_ = text_.size();
                    return;
                }
                const int high = HexDigit(text_[at_]);
                const int low = HexDigit(text_[at_ + 1]);
                at_ += 2;
                if (high < 0 || low < 0) return;
                Character(Windows1252ToUnicode(static_cast<unsigned char>(high * 16 + low)));
                break;
            }
            case '*':
                // An ignorable destination: the whole group goes.
                if (pendingDestination_) State().destination = CharState::Destination::Skip;
                break;
            default:
                break;  // other symbols (\-, \_, \|, \:) are dropped
        }
    }

    void Apply(std::string_view word, std::optional<int> parameter) {
        const bool first = pendingDestination_;
        pendingDestination_ = false;
        CharState& state = State();
        if (state.destination == CharState::Destination::Skip) return;
        if (first) {
            if (word == "fonttbl") {
                state.destination = CharState::Destination::FontTable;
                return;
            }
            if (word == "colortbl") {
                state.destination = CharState::Destination::ColourTable;
                colours_.clear();
                colour_ = {};
                return;
            }
            if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
                kSkippedDestinations.end()) {
                state.destination = CharState::Destination::Skip;
                return;
            }
        }
        if (state.destination == CharState::Destination::ColourTable) {
            const int v = std::clamp(parameter.value_or(0), 0, 255);
            if (word == "red") colour_.red = v;
            if (word == "green") colour_.green = v;
            if (word == "blue") colour_.blue = v;
            colour_.set = true;
            return;
        }
        if (state.destination != CharState::Destination::Text) return;
        if (word == "par") {
            Flush();
            cursor_.insertBlock();
        } else if (word == "b") {
            Flush();
            state.bold = parameter.value_or(1) != 0;
        } else if (word == "i") {
            Flush();
            state.italic = parameter.value_or(1) != 0;
        } else if (word == "fs") {
            Flush();
            state.halfPoints = std::clamp(parameter.value_or(24), 2, 400);
        } else if (word == "cf") {
            Flush();
            state.colour = std::max(0, parameter.value_or(0));
        }
        // Every other control word is dropped.
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void Literal(char c) {
        pendingDestination_ = false;
        CharState& state = State();
        if (state.destination == CharState::Destination::ColourTable) {
            if (c == ';') EndColour();
            return;
        }
        if (state.destination != CharState::Destination::Text || ignoredDepth_ > 0) return;
        run_ += c;
    }

    void Character(char32_t c) {
        if (State().destination != CharState::Destination::Text || ignoredDepth_ > 0) return;
        Flush();
        const char32_t one[] = {c};
        cursor_.insertText(QString::fromUcs4(one, 1), Format());
    }

    void EndColour() {
        // An entry with no colour words is the automatic colour.
        colours_.push_back(
            colour_.set ? std::optional<QColor>(QColor(colour_.red, colour_.green, colour_.blue))
                        : std::nullopt);
        colour_ = {};
    }

    QTextCharFormat Format() {
        const CharState& state = State();
        QTextCharFormat format;
        QFont font = base_;
        font.setBold(state.bold);
        font.setItalic(state.italic);
        font.setPointSizeF(state.halfPoints / 2.0);
        format.setFont(font);
        const auto index = static_cast<std::size_t>(state.colour);
        if (state.colour > 0 && index < colours_.size() && colours_[index])
            format.setForeground(*colours_[index]);
        return format;
    }

    // The text read since the last change, as plain text: program and plug-in texts are UTF-8.
    void Flush() {
        if (run_.empty()) return;
        cursor_.insertText(QString::fromUtf8(run_.data(), static_cast<qsizetype>(run_.size())),
                           Format());
        run_.clear();
    }

    struct PendingColour {
        int red = 0, green = 0, blue = 0;
        bool set = false;
    };

    QTextCursor& cursor_;
    QFont base_;
    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<CharState> states_;
    std::size_t ignoredDepth_ = 0;
    bool pendingDestination_ = false;
    std::vector<std::optional<QColor>> colours_;
    PendingColour colour_;
    std::string run_;
};

QFont BaseFont() {
    QFont font("DejaVu Serif");
    font.setStyleHint(QFont::Serif);
    font.setPointSize(12);
    return font;
}

}  // namespace

TRichEditRawRtf::TRichEditRawRtf(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(BaseFont());
}

void LoadRtfText(TRichEditRawRtf& control, std::string_view text, bool selection) {
    std::string bytes(text);
    bytes.push_back('\0');
    std::istringstream stream(bytes);
    StreamIntoRichEdit(control, stream, selection, false, false);
}

void StreamIntoRichEdit(TRichEditRawRtf& control, std::istream& stream, bool selection,
                        bool plainRtf, bool plainText) {
    (void)plainRtf;
    std::string bytes;
    std::array<char, 4096> chunk{};
    while (stream) {
        stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (stream.bad() || bytes.size() + got > kRichEditStreamMax)
            throw EOutOfResources(kStreamLoadError);
        bytes.append(chunk.data(), got);
    }
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);

    QTextCursor cursor = control.textCursor();
    if (!selection) {
        control.clear();
        cursor = QTextCursor(control.document());
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (plainText || !std::string_view(bytes).starts_with(kRtfSignature)) {
        QTextCharFormat format;
        format.setFont(control.font());
        QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) cursor.insertBlock();
            cursor.insertText(lines[i], format);
        }
    } else {
        RtfReader(cursor, control.font()).Read(bytes);
    }
    cursor.endEditBlock();
    control.setTextCursor(cursor);
}

}  // namespace pallow
