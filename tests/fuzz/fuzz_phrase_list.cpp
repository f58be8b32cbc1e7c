// Any bytes as a phrase list (and as a plug-in string): looked up for several tokens, the copy
// stays within its bound and comes from the list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "rules/Phrases.h"
#include "rules/StringSource.h"

namespace {

// Every id holds the same text, so each band of the lookup reads the input.
class OneString : public pallow::StringSource {
  public:
    explicit OneString(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> LoadString(std::uint32_t, std::size_t) const override {
        return text_;
    }

  private:
    std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const OneString strings(input);
    pallow::SetProgramStrings(&strings);

    const std::size_t bounds[] = {0, 1, 7, pallow::kPhraseLength};
    const int tokens[] = {-1, 0, 1, 2, 9, 10, 20, 21, 40, 41, 61, 69, 79, 80, 100, 101};
    for (std::size_t bound : bounds) {
        for (int n : tokens) {
            const std::string sentinel = "sentinel";
            std::string destination = sentinel;
            pallow::LoadPhrase(destination, 201, n, bound);
            if (destination == sentinel) continue;  // no such token
            if (destination.size() > bound) __builtin_trap();
            if (input.find(destination) == std::string::npos) __builtin_trap();
        }
    }

    std::string text;
    const int length = pallow::LoadPlugInString(&strings, 1, text);
    if (length != static_cast<int>(text.size()) || text.size() > 254) __builtin_trap();
    const int kind = pallow::PlugInStringKind(&strings, pallow::kPlugInKindStringId);
    if (kind < 1 || kind > 4) __builtin_trap();

    pallow::SetProgramStrings(nullptr);
    return 0;
}
