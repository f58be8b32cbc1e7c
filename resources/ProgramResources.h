#pragma once

#include "platform/ResourceModule.h"

namespace pallow {

// The program's own resource module, read from the resource image linked into the program the
// first time it is asked for. Throws std::runtime_error (with the reader's reason) when the
// image is damaged, which only a broken build can cause.
const ResourceModule& ProgramResources();

}  // namespace pallow
