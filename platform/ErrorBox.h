#pragma once
// Modal error boxes of the lower layers. The window layer installs a handler that shows a real
// box; until then (and in tools) the text goes to standard error.

#include <functional>
#include <string>

namespace pallow {

using ErrorBoxHandler = std::function<void(const std::string& text)>;

void ShowErrorBox(const std::string& text);
// Installs a handler and returns the previous one (an empty handler restores standard error).
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

}  // namespace pallow
