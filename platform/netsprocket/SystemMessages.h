#pragma once
// The bodies of the system messages the NetSprocket layer queues itself, laid out as
// NetSprocketLayout.h has them (this machine's byte order), without their header.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/NetSprocket.h"

namespace pallow::netsprocket {

std::vector<std::uint8_t> PlayerJoinedBody(std::uint32_t players, NSpPlayerID id,
                                           NSpPlayerType type, std::string_view name);
std::vector<std::uint8_t> PlayerLeftBody(std::uint32_t players, NSpPlayerID id,
                                         std::string_view name);
std::vector<std::uint8_t> GroupEventBody(NSpGroupID group, NSpPlayerID player);
std::vector<std::uint8_t> ErrorBody(OSStatus error);
std::vector<std::uint8_t> JoinDeniedBody(std::string_view reason);

}  // namespace pallow::netsprocket
