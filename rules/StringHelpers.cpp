/*
 * Copies and joins strings; in the pointer forms a null on either side leaves the destination
 * unchanged, and only prepending limits the length.
 */
#include "rules/StringHelpers.h"

#include "common/TextCodec.h"

namespace pallow {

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
    // The cut comes after joining, so an overlong result loses the end of the old text before any
    // of the prefix.
    TruncateUtf8(buffer, kShortStringMax);
}

}  // namespace pallow
