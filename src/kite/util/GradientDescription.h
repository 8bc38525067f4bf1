#pragma once

#include <cstdint>
#include <vector>

#include "vellum/geom/Matrix.h"

namespace kite::util {

// What a gradient fill needs besides its colours: the gradient box, one opacity per colour and
// one position per colour on the scale 0 (start) to 255 (end).
struct GradientDescription {
  vellum::geom::Matrix matrix;
  std::vector<double> alpha;
  std::vector<int32_t> ratio;
};

}  // namespace kite::util
