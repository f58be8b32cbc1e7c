/*
 * Cuts numbered phrases out of string-table entries and reads single strings of plug-in modules.
 * LoadPhrase picks the entry with PhraseEntryId, loads it from ProgramStrings and lets FindToken
 * search it. The plug-in functions ask the module they are given and treat a null one like a
 * missing string.
 */
#include "rules/Phrases.h"

#include <optional>
#include <string_view>
#include <utility>

#include "common/TextCodec.h"

namespace pallow {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// The text of the first token numbered `number`, if any.
std::optional<std::string_view> FindToken(std::string_view list, std::string_view number) {
    // Each round looks at the text up to the next tilde. Without a tilde, substr takes the rest,
    // so the last token needs no closing separator.
    while (true) {
        const std::size_t tilde = list.find('~');
        const std::string_view token = list.substr(0, tilde);
        const std::size_t caret = token.find('^');
        // The whole text before the caret must match, so number 1 does not find "12^twelve".
        if (caret != std::string_view::npos && EqualIgnoringCase(token.substr(0, caret), number)) {
            return token.substr(caret + 1);
        }
        if (tilde == std::string_view::npos) return std::nullopt;
        list.remove_prefix(tilde + 1);
    }
}

}  // namespace

// Token 45 stands in id + 2. Zero and negative numbers fall to id itself, and numbers above 100 to
// id + 4.
std::uint32_t PhraseEntryId(std::uint32_t id, int n) {
    if (n <= 20) return id;
    if (n <= 40) return id + 1;
    if (n <= 60) return id + 2;
    if (n <= 79) return id + 3;
    return id + 4;
}

void LoadPhrase(std::string& destination, std::uint32_t id, int n, std::size_t maxLength) {
    const StringSource* strings = ProgramStrings();
    const std::optional<std::string> list =
        strings != nullptr ? strings->LoadString(PhraseEntryId(id, n), kPhraseEntryBufferSize)
                           : std::nullopt;
    if (!list) {
        destination.clear();
        return;
    }
    if (const auto text = FindToken(*list, std::to_string(n))) {
        destination.assign(*text);
        TruncateUtf8(destination, maxLength);
    }
}

int LoadPlugInString(const StringSource* module, std::uint32_t id, std::string& destination) {
    destination.clear();
    if (module == nullptr) return 0;
    if (auto text = module->LoadString(id + kPlugInStringBase, kPlugInStringBufferSize)) {
        destination = std::move(*text);
        // The bound is one less than the buffer size, which gives the limit of 254 bytes.
        TruncateUtf8(destination, kPlugInStringBufferSize - 1);
    }
    return static_cast<int>(destination.size());
}

int PlugInStringKind(const StringSource* module, std::uint32_t resourceId) {
    if (module == nullptr) return kPlugInKindOther;
    const auto text = module->LoadString(resourceId, kPlugInStringBufferSize);
    if (!text) return kPlugInKindOther;
    if (EqualIgnoringCase(*text, "female")) return kPlugInKindFemale;
    if (EqualIgnoringCase(*text, "male")) return kPlugInKindMale;
    if (EqualIgnoringCase(*text, "private")) return kPlugInKindPrivate;
    return kPlugInKindOther;
}

}  // namespace pallow
