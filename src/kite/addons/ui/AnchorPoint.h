#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace kite::addons::ui {

// One axis of an anchor: the point of the destination to aim at (`side`), the side of the
// thing put there (`flush`) and pixels added on this axis.
class AnchorPoint : public vellum::core::Object {
 public:
  void init(double offset, const std::string& side, const std::string& flush);

  double offset = 0;
  std::string side;
  std::string flush;
};

}  // namespace kite::addons::ui
