#pragma once
// The build's check of a location: every rectangle the program reads is defined exactly once,
// and the elements the table draws fit the scene, keep clear of each other and of the
// opponents' puppets.

#include <map>
#include <string>
#include <vector>

#include "tools/locgen/LocationScript.h"

namespace pallow::locgen {

// The rectangle ids below 8000 that the program reads from every location.
std::vector<int> RequiredRectIds();

// Joins the script's rectangles with the generated ones; throws std::runtime_error listing
// every problem found. views is the number of view pictures the location has.
std::map<int, Rect> CheckLayout(const std::map<int, std::string>& script,
                                const std::map<int, Rect>& generated, int views);

}  // namespace pallow::locgen
