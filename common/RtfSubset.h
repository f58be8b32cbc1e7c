#pragma once
// A reader of the small subset of RTF that plug-in descriptions may hold: paragraphs (\par),
// bold (\b), italic (\i), font size (\fs, in half points), colour from the colour table (\cf)
// and Windows-1252 characters (\'hh); the control symbols \\, \{, \} and \~ give their
// characters. The font and colour tables are read for their entries; every other control word
// is dropped, and groups of other destinations ({\*...}, \info, \pict, \stylesheet, ...) are
// skipped whole. What it reads is handed on as plain text runs and paragraph marks, so nothing
// of it can become markup of any other kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pallow {

struct RtfColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RtfColour&) const = default;
};

constexpr int kRtfDefaultHalfPoints = 24;
constexpr int kRtfMinHalfPoints = 2;
constexpr int kRtfMaxHalfPoints = 400;

struct RtfCharFormat {
    bool bold = false;
    bool italic = false;
    int halfPoints = kRtfDefaultHalfPoints;  // kRtfMinHalfPoints .. kRtfMaxHalfPoints
    std::optional<RtfColour> colour;         // none: the automatic colour
    bool operator==(const RtfCharFormat&) const = default;
};

class RtfSink {
  public:
    virtual ~RtfSink() = default;
    // A run of text (UTF-8, never empty) in one format.
    virtual void Text(const std::string& utf8, const RtfCharFormat& format) = 0;
    virtual void Paragraph() = 0;
};

// Reads the whole text; it never fails (what it doesn't know it drops). Literal text is taken
// as UTF-8, as the program's own and the plug-ins' strings are.
void ReadRtfSubset(std::string_view rtf, RtfSink& sink);

}  // namespace pallow
