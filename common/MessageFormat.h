#pragma once
// The system's message texts filled in with their arguments.

#include <initializer_list>
#include <string>
#include <string_view>

namespace pallow {

// The format with each "%s" replaced by the next argument, in order; a "%s" beyond the arguments
// stays as it is. The arguments are never read as formats.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace pallow
