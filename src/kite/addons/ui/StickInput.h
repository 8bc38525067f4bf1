#pragma once

#include <cstdint>

#include "kite/addons/ui/XY.h"
#include "vellum/core/Object.h"

namespace kite::addons::ui {

// One direction of one analog stick: the stick's logical id, the axis and its half.
class StickInput : public vellum::core::Object {
 public:
  void init(int32_t id_ = 0, XY axis_ = XY::X, bool positive_ = false) {
    id = id_;
    axis = axis_;
    positive = positive_;
  }

  int32_t id = 0;
  XY axis = XY::X;
  bool positive = false;
};

}  // namespace kite::addons::ui
