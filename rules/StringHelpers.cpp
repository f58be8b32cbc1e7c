/*
 * Copies, joins and shortens strings; the Safe variants take pointers and do nothing if either is
 * null.
 */
#include "rules/StringHelpers.h"

namespace pallow {

void TruncateUtf8(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return;
    // The byte at cut is the first one dropped. Cutting "abc" plus a two-byte character to 4 bytes
    // lands on its second byte, so cut moves to 3 and "abc" remains.
    std::size_t cut = maxBytes;
    // Back off over continuation bytes so the last character stays whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

void CopyString(const std::string& source, std::string& destination) { destination = source; }

void SafeCopyString(const std::string* source, std::string* destination) {
    if (source && destination) *destination = *source;
}

void SafeCopyString2(const std::string* source, std::string* destination) {
    SafeCopyString(source, destination);
}

void AppendString(std::string& destination, const std::string& source) { destination += source; }

void SafeAppendString(std::string* destination, const std::string* source) {
    if (source && destination) *destination += *source;
}

void PrependString(std::string& buffer, const std::string& prefix) {
    buffer = prefix + buffer;
    // Over the limit, the end of the old text is lost first, not the prefix.
    TruncateUtf8(buffer, kShortStringMax);
}

}  // namespace pallow
