// Parses arbitrary bytes as a registry file; whatever is accepted must write out as a file that
// reads back as the same tree and stays within the bound the reader keeps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto tree = pallow::ParseRegistryFile(input, error);
    if (!tree) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = pallow::FormatRegistryFile(*tree);
    if (written.size() > pallow::kMaxRegistryFileSize) std::abort();
    const auto reread = pallow::ParseRegistryFile(written, error);
    if (!reread || !(*reread == *tree)) std::abort();
    // The writer's own output is a fixed point.
    if (pallow::FormatRegistryFile(*reread) != written) std::abort();
    return 0;
}
