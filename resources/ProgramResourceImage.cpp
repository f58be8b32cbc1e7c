/*
 * Wraps the linked-in bytes between the begin and end symbols as a read-only span, copying
 * nothing.
 */
#include "resources/ProgramResourceImage.h"

extern "C" const std::uint8_t pallow_resource_image_begin[];
extern "C" const std::uint8_t pallow_resource_image_end[];

namespace pallow {

std::span<const std::uint8_t> ProgramResourceImage() {
    return {pallow_resource_image_begin, pallow_resource_image_end};
}

}  // namespace pallow
