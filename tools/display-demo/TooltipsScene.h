#pragma once

#include <cstdint>

#include "kite/KtState.h"

namespace displayDemo {

// The tooltips scene: tooltip boxes with and without title, body, paddings and border, shown
// against plain widgets on each side (left, right, above, below) and one off a corner, which
// has no arrow. Everything lies in the window's top-left PICTURE_WIDTH × PICTURE_HEIGHT and
// nothing moves, so a frame can be compared with a picture.
class TooltipsState : public kite::KtState {
  VELLUM_CLASS(TooltipsState)
 public:
  static constexpr int32_t PICTURE_WIDTH = 480;
  static constexpr int32_t PICTURE_HEIGHT = 360;

  void create() override;
};

}  // namespace displayDemo
