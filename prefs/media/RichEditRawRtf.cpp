/*
 * Loads a stream or a text into a read-only text control, either as the RTF subset or as plain
 * text. LoadRtfText wraps its text in a stream and hands it to StreamIntoRichEdit, which does the
 * work. All bytes are read and checked before the document is touched, so a failed load changes
 * nothing. The content then goes in through one text cursor, with CursorSink turning the RTF
 * reader's callbacks into cursor insertions.
 */
#include "prefs/media/RichEditRawRtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <sstream>
#include <string>

#include "common/RtfSubset.h"

namespace pallow {

namespace {

constexpr std::string_view kRtfSignature = "{\\rtf";

// The subset's runs and paragraph marks written through a text cursor, as plain text.
class CursorSink final : public RtfSink {
  public:
    // Holds the cursor by reference, so the cursor must outlive the sink; the font is copied.
    CursorSink(QTextCursor& cursor, const QFont& base) : cursor_(cursor), base_(base) {}
    void Text(const std::string& utf8, const RtfCharFormat& format) override {
        QTextCharFormat chars;
        // Each run starts from the base font, so no bold, italic or size carries over from the run
        // before.
        QFont font = base_;
        font.setBold(format.bold);
        font.setItalic(format.italic);
        // RTF counts sizes in half points: 24 becomes 12.0 points.
        font.setPointSizeF(format.halfPoints / 2.0);
        chars.setFont(font);
        if (format.colour)
            chars.setForeground(
                QColor(format.colour->red, format.colour->green, format.colour->blue));
        cursor_.insertText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                           chars);
    }
    void Paragraph() override { cursor_.insertBlock(); }

  private:
    QTextCursor& cursor_;
    QFont base_;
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
    // This bars typing by the user but not edits through a QTextCursor, which is how the content
    // gets in.
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(BaseFont());
}

void LoadRtfText(TRichEditRawRtf& control, std::string_view text, bool selection) {
    std::string bytes(text);
    // The zero counts toward the stream limit, so the longest text that loads is one byte shorter
    // than kRichEditStreamMax.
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
        // The last, short read sets the fail state yet still delivers bytes, so they are appended
        // before the loop tests the stream again: 5000 bytes arrive as 4096 and 904.
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (stream.bad() || bytes.size() + got > kRichEditStreamMax)
            throw EOutOfResources(kStreamLoadError);
        bytes.append(chunk.data(), got);
    }
    // Everything from the first zero byte on is dropped, even if more text follows.
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);

    QTextCursor cursor = control.textCursor();
    if (!selection) {
        control.clear();
        // A fresh cursor at the start of the emptied document, in place of the one that held the
        // old selection.
        cursor = QTextCursor(control.document());
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (plainText || !std::string_view(bytes).starts_with(kRtfSignature)) {
        QTextCharFormat format;
        format.setFont(control.font());
        QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // Pairs go first; replacing single returns first would turn each "\r\n" into two line
        // breaks.
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A break goes only between lines, so the first line continues the block in which the
            // cursor stands.
            if (i > 0) cursor.insertBlock();
            cursor.insertText(lines[i], format);
        }
    } else {
        CursorSink sink(cursor, control.font());
        ReadRtfSubset(bytes, sink);
    }
    cursor.endEditBlock();
    // A whole new content is read from its top; a replaced selection leaves the caret after it.
    if (!selection) cursor.movePosition(QTextCursor::Start);
    // The cursor is a copy, so the control's own caret moves only when it is set here.
    control.setTextCursor(cursor);
}

}  // namespace pallow
