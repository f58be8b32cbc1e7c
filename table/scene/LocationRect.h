#pragma once
// Layout rectangles of a location: their text (read by the common parser) and the error of a
// rectangle or bitmap the location lacks.

#include <stdexcept>

#include "common/LocationRect.h"

namespace pallow {

// A rectangle or bitmap the location lacks or holds in a bad form. The drawing or hit test that
// asked for it is abandoned; the program goes on.
class LocationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace pallow
