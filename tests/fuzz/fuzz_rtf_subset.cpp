// Any bytes as a plug-in description's RTF: the reader ends, hands on only non-empty runs in
// sizes it allows, and every byte it shows came from the input or from a \'hh character.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/RtfSubset.h"

namespace {

class CheckingSink : public pallow::RtfSink {
  public:
    void Text(const std::string& utf8, const pallow::RtfCharFormat& format) override {
        if (utf8.empty()) __builtin_trap();
        if (format.halfPoints < pallow::kRtfMinHalfPoints ||
            format.halfPoints > pallow::kRtfMaxHalfPoints)
            __builtin_trap();
        shown += utf8.size();
    }
    void Paragraph() override { ++paragraphs; }
    std::size_t shown = 0;
    std::size_t paragraphs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckingSink sink;
    pallow::ReadRtfSubset(input, sink);
    // A \'hh of four bytes gives at most three of UTF-8; everything else at most itself.
    if (sink.shown > size || sink.paragraphs > size / 4) __builtin_trap();
    return 0;
}
