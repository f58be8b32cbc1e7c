// The RTF subset of plug-in descriptions: what is shown, in which format, and what is dropped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RtfSubset.h"

namespace pallow {
namespace {

// The runs as text with marks: "*" bold, "/" italic, "<n>" a size other than 12 pt, "#rrggbb" a
// colour, "|" a paragraph.
class Recorder : public RtfSink {
  public:
    void Text(const std::string& utf8, const RtfCharFormat& format) override {
        std::string marks;
        if (format.bold) marks += "*";
        if (format.italic) marks += "/";
        if (format.halfPoints != kRtfDefaultHalfPoints)
            marks += "<" + std::to_string(format.halfPoints) + ">";
        if (format.colour) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", format.colour->red,
                          format.colour->green, format.colour->blue);
            marks += hex;
        }
        out += marks.empty() ? utf8 : "[" + marks + " " + utf8 + "]";
    }
    void Paragraph() override { out += "|"; }
    std::string out;
};

std::string Read(const std::string& rtf) {
    Recorder recorder;
    ReadRtfSubset(rtf, recorder);
    return recorder.out;
}

TEST(RtfSubsetTest, ReadsItsSubsetAndDropsTheRest) {
    const struct {
        const char* rtf;
        const char* shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"{\\rtf1 a\\par b}", "a|b"},
        {"\\b bold\\b0  plain", "[* bold] plain"},
        {"{\\i it}after", "[/ it]after"},
        {"\\fs40 big\\fs0 x\\fs9999 y", "[<40> big][<2> x][<400> y]"},
        {"{\\colortbl ;\\red1\\green2\\blue3;;}\\cf1 c\\cf2 auto\\cf9 none", "[#010203 c]autonone"},
        {"\\'e9\\'80\\'zz\\'4", "é€"},
        {"a\\\\b\\{c\\}d\\~e", "a\\b{c}d\u00a0e"},
        {"{\\*\\unknown hidden}{\\pict 89504e47}{\\info{\\title t}}shown", "shown"},
        {"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}}", "here"},
        {"{\\fonttbl{\\f0 Times;}}{\\stylesheet{\\s1 Heading;}}\\ul\\u8364? x", "? x"},
        {"<b>&amp;</b>", "<b>&amp;</b>"},
        {"\\parAnn", ""},  // one control word: a description's first word needs a blank before it
        {"\\par Ann", "|Ann"},
        {"unclosed {\\b group", "unclosed [* group]"},
        {"}}}extra closes", "extra closes"},
        {"line\r\nbreaks", "linebreaks"},
        {"\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.rtf), c.shown) << c.rtf;
}

TEST(RtfSubsetTest, VeryDeepGroupsAreReadAsTextOfTheirDepthLimit) {
    std::string deep = "\\b ";
    for (int i = 0; i < 5000; ++i) deep += "{";
    deep += "deep";
    for (int i = 0; i < 5000; ++i) deep += "}";
    deep += "\\b0 out";
    EXPECT_EQ(Read(deep), "[* deep]out");
}

}  // namespace
}  // namespace pallow
