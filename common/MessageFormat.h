#pragma once
// The system's message texts filled in with their arguments.

#include <initializer_list>
#include <string>
#include <string_view>

namespace pallow {

// The format with each "%s" replaced by the next argument, in order; a "%s" beyond the arguments
// stays as it is. The arguments are never read as formats.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args);

// The text with every "%#s" replaced by the name, as plain text: the name is never a format.
std::string NameText(std::string_view format, std::string_view name);

}  // namespace pallow
