#pragma once
// TRichEditRawRtf: the read-only rich text control of the About the Plugins window, which loads
// RTF or plain text from a stream or a text. The RTF it reads is the small subset of
// common/RtfSubset.h, written into the document through a text cursor as plain text runs and
// paragraphs: nothing read is ever taken as HTML or markup of any other kind.

#include <QTextEdit>
#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string_view>

namespace pallow {

// The most bytes one stream-in reads; a longer stream fails.
constexpr std::size_t kRichEditStreamMax = 1u << 20;
inline constexpr const char* kStreamLoadError = "Failed to load stream.";

// The window library's out-of-resources error.
class EOutOfResources : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TRichEditRawRtf : public QTextEdit {
  public:
    explicit TRichEditRawRtf(QWidget* parent = nullptr);
};

// The text up to its end (a terminating zero ends it too) streamed in as RTF: replacing the whole
// content, or only the selection when `selection` is set.
void LoadRtfText(TRichEditRawRtf& control, std::string_view text, bool selection);
// Streams in as RTF, or as plain text when `plainText` is set (text that does not start as RTF
// does is taken as plain text too). `plainRtf` keeps only what every language's RTF shares,
// which the subset read here already is. Throws EOutOfResources with kStreamLoadError when the
// stream fails while read or holds more than kRichEditStreamMax bytes; the content is then left
// as it was.
void StreamIntoRichEdit(TRichEditRawRtf& control, std::istream& stream, bool selection,
                        bool plainRtf, bool plainText);

}  // namespace pallow
