#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite {

// The picture a sprite shows when it has no graphic of its own: a 16 by 16 emblem, a green
// diamond between four corner pieces of different colours, opaque but for the four corner
// pixels. Made with any size, which the decoded picture then replaces.
class GraphicDefault : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicDefault)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite__KtSprite_GraphicDefault";
  static constexpr int32_t SIZE = 16;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite
