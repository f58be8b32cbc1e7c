#include "rules/DebugHooks.h"

namespace pallow {

// Intentionally empty: hooks the network code reports to, with nothing listening in a release.
void LogHook(int, std::string_view) {}
void AssertHook(bool, std::string_view) {}
void LogSentMessage(std::string_view, std::int32_t) {}
void LogReceivedMessage(std::string_view, std::int32_t) {}
void LogTrace(std::string_view) {}

}  // namespace pallow
