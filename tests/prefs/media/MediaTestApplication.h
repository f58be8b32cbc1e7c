#pragma once
// One application for the whole run of the media tests (offscreen), with a user folder of its
// own for the registry.

#include <filesystem>

namespace pallow::testing {

// The run's scratch folder (made before the first test).
const std::filesystem::path& MediaTestFolder();

}  // namespace pallow::testing
