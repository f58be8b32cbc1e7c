#pragma once
// The text of a layout rectangle: four decimal integers separated by single commas in the order
// top, left, bottom, right ("231,250,333,361" is left 250, top 231, right 361, bottom 333).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "table/scene/Scene.h"

namespace pallow {

// A field may carry leading blanks and a sign; an empty field, a fifth field, any other
// character or a value outside 32 bits gives nothing.
std::optional<SceneRect> ParseLocationRect(std::string_view text);

// A rectangle or bitmap the location lacks or holds in a bad form. The drawing or hit test that
// asked for it is abandoned; the program goes on.
class LocationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pallow
