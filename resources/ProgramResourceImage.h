#pragma once

#include <cstdint>
#include <span>

namespace pallow {

// The program's own resource module as the bytes of a resource-only PE image.
std::span<const std::uint8_t> ProgramResourceImage();

}  // namespace pallow
