#pragma once
// Bounded string helpers for code that works with the fixed text fields of formats and records.

#include <cstddef>
#include <string>

namespace pallow {

constexpr std::size_t kShortStringMax = 255;

void CopyString(const std::string& source, std::string& destination);
// Copies only when neither side is missing.
void SafeCopyString(const std::string* source, std::string* destination);
void SafeCopyString2(const std::string* source, std::string* destination);
void AppendString(std::string& destination, const std::string& source);
void SafeAppendString(std::string* destination, const std::string* source);
// The buffer becomes prefix + its old text, kept within 255 characters.
void PrependString(std::string& buffer, const std::string& prefix);

}  // namespace pallow
