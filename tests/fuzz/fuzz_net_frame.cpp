// Any bytes as they come in on a NetSprocket connection: split into frames and decoded, or refused,
// never read outside; every frame that decodes encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/NetFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    for (;;) {
        const pallow::FrameSplit split = pallow::SplitFrame(input);
        if (split.status != pallow::FrameSplit::Status::Complete) break;
        if (split.consumed > input.size() ||
            split.frame.size() + pallow::kFrameLengthSize != split.consumed)
            __builtin_trap();
        if (auto frame = pallow::DecodeFrame(split.frame)) {
            const std::vector<std::uint8_t> again = pallow::EncodeFrame(*frame);
            if (again.size() != split.consumed ||
                !std::equal(again.begin(), again.end(), input.begin()))
                __builtin_trap();
        }
        input = input.subspan(split.consumed);
    }
    return 0;
}
