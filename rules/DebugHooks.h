#pragma once
// Debug hooks the network code calls with texts such as "Sending PlayCard message.".

#include <cstdint>
#include <string_view>

namespace pallow {

void LogHook(int level, std::string_view text);
void AssertHook(bool condition, std::string_view text);
void LogSentMessage(std::string_view text, std::int32_t length);
void LogReceivedMessage(std::string_view text, std::int32_t sender);
void LogTrace(std::string_view text);

}  // namespace pallow
