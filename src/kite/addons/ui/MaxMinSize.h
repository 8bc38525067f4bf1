#pragma once

#include <limits>

namespace kite::addons::ui {

// The size limits of a layout element; an unlimited maximum is +infinity.
struct MaxMinSize {
  double min_width = 0;
  double min_height = 0;
  double max_width = std::numeric_limits<double>::infinity();
  double max_height = std::numeric_limits<double>::infinity();
};

}  // namespace kite::addons::ui
