#pragma once

#include <cstdint>

#include "vellum/display/BlendMode.h"

namespace kite::editors {

// What an entity sprite keeps of one stacked colour-layer sprite: the layer's base tint, which
// the sprite's own tint multiplies, its own opacity factor and its blend mode. Plain values.
struct LayerSpriteProperty {
  uint32_t color = 0xFFFFFFFF;
  double alpha = 1;
  vellum::display::BlendMode blend = vellum::display::BlendMode::Normal;
};

}  // namespace kite::editors
